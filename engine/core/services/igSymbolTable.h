// A table of address ranges, each with a name and a source file name kept in
// two string tables, and a hash index over addresses that finds the symbol
// containing an address. Four words per symbol in `_symbols`: name offset
// (-1 for none), start address, size, source file offset (-1 for none).
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igIntListNoClean;
class igStringTable;
class igUnsignedIntListNoClean;

class igSymbolTable : public igObject {
  IG_DECLARE_META(igSymbolTable)

 public:
  void setCapacity(int capacity) { _capacity = capacity; }
  void setHashCapacity(int capacity) { _hashCapacity = capacity; }
  // The addresses the hash spreads over its slots.
  void setAddressRange(uint32_t low, uint32_t high);
  // Reserves the symbols, builds the hash index and readies the two string
  // tables.
  void initialize();

  // --- Virtual operations after igObject's ---------------------------------
  virtual int getSymbolCount();
  // A count whose word count would be negative is ignored. Answers 0.
  virtual int setSymbolCount(int n);
  // Copies the symbol's name and source file name (empty for none; `file`
  // may be null) into the buffers, always zero-terminated, and gives its
  // address and size: 0. Out of range: buffers and outputs cleared, 1.
  virtual int getSymbol(int index, char* name, int nameSize, uint32_t* address, uint32_t* size, char* file,
                        int fileSize);
  // The index of a symbol containing the address, or -1.
  virtual int findSymbol(uint32_t address);
  // `extra` is set to 0; then getSymbol of the symbol containing the
  // address, or 1 when there is none.
  virtual int lookupSymbol(uint32_t address, char* name, int nameSize, uint32_t* symbolAddress, uint32_t* size,
                           char* file, int fileSize, uint32_t* extra);
  virtual int findOrAddSymbol(const char* name, uint32_t address, uint32_t size, const char* file);
  // Appends the symbol and answers its index.
  virtual int addSymbol(const char* name, uint32_t address, uint32_t size, const char* file);
  virtual uint32_t hashAddress(uint32_t address);
  // Enters the symbol in the hash index; when the slots probed are all
  // taken, the index is rebuilt with twice the slots (entering every symbol)
  // and the answer is false.
  virtual bool addToHash(uint32_t address, uint32_t size, int index);
  virtual void rebuildHash(int n);

  // Reflected fields, in registration order.
  int _capacity;
  int _hashCapacity;
  uint32_t _lowAddress;
  uint32_t _highAddress;
  uint32_t _hashIncrement;
  igUnsignedIntListNoClean* _symbols;
  igIntListNoClean* _hashIndex;
  igStringTable* _symbolNames;
  igStringTable* _sourceFileNames;

 private:
  const uint32_t* record(int index) const;
  bool contains(int index, uint32_t address) const;
  int hashSlotCount() const;
  // False when a part is missing (a table read from a file may lack one).
  bool isComplete() const;
};

static_assert(sizeof(igSymbolTable) == 44, "header and nine fields");

}  // namespace Gap::Core
