// Reads a 32-bit ELF program file: its header, section headers, section
// names and symbols, in either byte order; prints them, and enters the
// symbols with readable names in a symbol table. Not written to IGB files.
//
// Every count, offset and string index comes from the file and is checked
// against the bytes present: ranges past the file's end fail the read, names
// whose index lies outside their table print as empty.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/io/igProgramFile.h"

namespace Gap::Core {

// The ELF32 file header, as the format lays it out.
struct igElfHeader {
  uint8_t e_ident[16];
  uint16_t e_type;
  uint16_t e_machine;
  uint32_t e_version;
  uint32_t e_entry;
  uint32_t e_phoff;
  uint32_t e_shoff;
  uint32_t e_flags;
  uint16_t e_ehsize;
  uint16_t e_phentsize;
  uint16_t e_phnum;
  uint16_t e_shentsize;
  uint16_t e_shnum;
  uint16_t e_shstrndx;
};
static_assert(sizeof(igElfHeader) == 52, "the ELF32 file header");

// An ELF32 section header (the first 40 bytes of each e_shentsize record).
struct igElfSectionHeader {
  uint32_t sh_name;
  uint32_t sh_type;
  uint32_t sh_flags;
  uint32_t sh_addr;
  uint32_t sh_offset;
  uint32_t sh_size;
  uint32_t sh_link;
  uint32_t sh_info;
  uint32_t sh_addralign;
  uint32_t sh_entsize;
};
static_assert(sizeof(igElfSectionHeader) == 40, "the ELF32 section header");

// An ELF32 symbol.
struct igElfSymbol {
  uint32_t st_name;
  uint32_t st_value;
  uint32_t st_size;
  uint8_t st_info;
  uint8_t st_other;
  uint16_t st_shndx;
};
static_assert(sizeof(igElfSymbol) == 16, "the ELF32 symbol");

// One value of a name table and its text.
struct igElfName {
  uint32_t value;
  const char* text;
};

class igElfFile : public igProgramFile {
  IG_DECLARE_META(igElfFile)

 public:
  // Bytes of the 32-bit ELF file header.
  static constexpr int kHeaderSize = 52;
  static constexpr uint32_t kSymbolSize = 16;
  static constexpr uint32_t kSectionHeaderTypeSymbols = 2;  // SHT_SYMTAB
  static constexpr uint32_t kSectionHeaderTypeStrings = 3;  // SHT_STRTAB
  // Readable names are built in buffers this big.
  static constexpr int kNameBufferSize = 256;

  // The ELF name tables of the dumps: values without an entry print as "".
  static const std::span<const igElfName> kClassNames;
  static const std::span<const igElfName> kDataNames;
  static const std::span<const igElfName> kTypeNames;
  static const std::span<const igElfName> kMachineNames;
  static const std::span<const igElfName> kSectionTypeNames;
  static const std::span<const igElfName> kSectionFlagNames;
  static const std::span<const igElfName> kBindingNames;
  static const std::span<const igElfName> kSymbolTypeNames;

  // --- igProgramFile's operations -------------------------------------------
  // The base reset, then the header and the table fields zeroed (the tables
  // are not freed).
  void reset() override;
  // Opens the file, reads and checks its header and reads the section headers
  // and their names. Tables of an earlier open are given back first.
  int open(const char* name) override;
  // Frees the tables, then closes as the base does.
  int close() override;
  // The symbols and their strings, from the first symbol-table section.
  int loadSymbols() override;
  int fillSymbolTable(igSymbolTable* table, bool functionsOnly) override;
  // Member names in the qualified style "name__Q<n><len><text>...": the
  // qualification, then the member (constructors, destructors and the
  // operators of the operator table by their C++ names). Any other name is
  // copied. Always 0.
  int demangle(const char* name, char* out, int outSize) override;
  void dumpHeader() override;
  void dumpSectionHeaders() override;
  void dumpSymbols() override;

  // --- Plain operations ---------------------------------------------------------
  // Copies section header `index` into `header`; false when there is none.
  bool getSection(int index, igElfSectionHeader& header) const;
  // The index of the n-th (from 0) section of that type; -1 when none.
  int findSection(uint32_t type, int n) const;
  // Copies symbol `index` into `symbol`; false when there is none.
  bool getSymbol(int index, igElfSymbol& symbol) const;
  // The name of a section (from the section-name strings); "" when none.
  const char* getSectionName(const igElfSectionHeader& header) const;
  // The name of a symbol (from the symbol strings); "" when none.
  const char* getSymbolName(const igElfSymbol& symbol) const;
  static const char* lookupName(uint32_t value, std::span<const igElfName> table);
  // The texts of the table's entries whose bits the value has, in table
  // order, joined with ", ", into the buffer (cut to fit).
  static const char* flagsToText(uint32_t value, std::span<const igElfName> table, char* buffer, int size);
  void swapHeader();
  void swapSectionHeaders();
  void swapSymbols();
  // Expands a template's argument text ("PQ23Gfx6Canvas" -> "Gfx::Canvas*")
  // into out (at most size - 1 characters and a zero); answers the
  // characters written.
  static int demangleTemplateArguments(const char* text, char* out, int size);

  // Reflected fields, in registration order; the tables once read.
  igElfHeader _header = {};
  int _sectionHeaderStringTableSize = 0;
  char* _sectionHeaderStringTable = nullptr;
  int _sectionHeaderCount = 0;
  void* _sectionHeaders = nullptr;
  int _symbolStringTableSize = 0;
  char* _symbolStringTable = nullptr;
  int _symbolCount = 0;
  void* _symbols = nullptr;

 private:
  void freeTables();
  // Empties the table fields without freeing the tables.
  void forgetTables();
  // True when the file's byte order is not this machine's.
  bool needsSwap() const;
  // Reads a section's bytes into a new zero-ended string table.
  int readStrings(const igElfSectionHeader& section, char*& table, int& size);
  // Prints the message with the name, closes and answers 1.
  int fail(const char* format);
};

static_assert(sizeof(igElfFile) == 16 + 52 + 8 * 4, "program file, header and eight words");

}  // namespace Gap::Core
