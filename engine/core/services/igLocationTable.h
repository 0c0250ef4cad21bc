// A cache of the symbol information of code addresses: five words per entry
// (address, symbol-name offset, offset into the symbol, source-file offset,
// line) with the names in two string tables, so that it can be written with
// the event tracker and read without the program's symbols. Tables read from
// files are not trusted: offsets outside the names read as missing names.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igUnsignedIntListNoClean;
class igIntListNoClean;
class igStringTable;

class igLocationTable : public igObject {
  IG_DECLARE_META(igLocationTable)

 public:
  void setCapacity(int entries) { _capacity = entries; }
  void setHashCapacity(int slots) { _hashCapacity = slots; }
  // Reserves the entries and the symbol names, builds the hash index.
  void initialize();
  // Empties and frees the entries, the index and both name tables.
  void clear();
  bool isEnabled() const { return _capacity != 0; }

  // --- Virtual operations after igObject's ---------------------------------
  virtual int getCount();
  // 0; the list holds 5n words afterwards (a negative n changes nothing).
  virtual int setCount(int n);
  // 0, or 1 for an index outside the entries. Texts are copied, cut to their
  // sizes (a missing text gives the empty text); null outputs are skipped.
  virtual int getLocation(int index, unsigned int* address, char* symbol, int symbolSize, int* offset, char* file,
                          int fileSize, int* line);
  // The entry of the address, or -1.
  virtual int findIndex(unsigned int address);
  // 0 when the address has an entry (outputs as getLocation), else 1.
  virtual int lookup(unsigned int address, char* symbol, int symbolSize, int* offset, char* file, int fileSize,
                     int* line);
  virtual int findOrAdd(unsigned int address, const char* symbol, int offset, const char* file, int line);
  // The entry of the address, made when there is none (-1 when the words
  // cannot grow).
  virtual int add(unsigned int address, const char* symbol, int offset, const char* file, int line);
  // The address modulo `_hashCapacity` (0 when that is 0).
  virtual unsigned int hashAddress(unsigned int address);
  // 1 when entered or without an index; 0 when rebuilt with twice the slots.
  virtual int insertHash(unsigned int address, int index);
  virtual void rebuildHashIndex(int size);

  // Reflected fields, in registration order.
  // Entries to reserve; 0: the table is not enabled.
  int _capacity = 0;
  // Slots of the hash index, also the modulus of the hash.
  int _hashCapacity = 0;
  // Entry i occupies words 5i to 5i+4.
  igUnsignedIntListNoClean* _locations = nullptr;
  // Slots holding an entry index or -1.
  igIntListNoClean* _hashIndex = nullptr;
  igStringTable* _symbolNames = nullptr;
  igStringTable* _sourceFileNames = nullptr;

 private:
  int slotCount() const;
  const unsigned int* entry(int index) const;
  bool placeInSlots(unsigned int address, int index);
};

static_assert(sizeof(igLocationTable) == 32, "header and six fields");

}  // namespace Gap::Core
