/*
 * Opens a 32-bit ELF file, copies its tables into memory and turns its symbols into readable
 * names. open() reads the header, then the section headers, then the section names; loadSymbols()
 * depends on all three to locate the symbols and their strings. Tables are put into this machine's
 * byte order as soon as they are read, so the lookups and dumps work on native values.
 * fillSymbolTable() loads symbols on demand, measures their address range, and passes each entered
 * name through demangle(). The object owns its tables: freeTables() releases them, while
 * forgetTables() just clears the fields.
 */
#include "engine/core/io/igElfFile.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "engine/core/io/igFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igSymbolTable.h"

namespace Gap::Core {

namespace {

// Symbols and sections are read from the running program, never from a data file.
void setupElfFileClass() { igElfFile::_Meta->_persistent = false; }

constexpr uint8_t kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
constexpr int kClassIndex = 4;    // EI_CLASS
constexpr int kDataIndex = 5;     // EI_DATA
constexpr int kVersionIndex = 6;  // EI_VERSION
constexpr uint8_t kDataLittleEndian = 1;
constexpr uint8_t kDataBigEndian = 2;
constexpr uint32_t kSymbolTypeFunction = 2;  // STT_FUNC
// Bindings 0, 1 and 2 pass a "less than" test against this; the processor-specific values 13 to 15
// do not.
constexpr uint32_t kBindingLimit = 3;        // locals, globals and weak symbols
// Serves three purposes: a symbol value that counts as no address, the starting value for the
// search of the lowest address, and the top end of the address range.
constexpr uint32_t kNoAddress = 0xFFFFFFFFu;
// The bounds of the symbol table's address range are rounded to multiples of this.
constexpr uint32_t kAddressGrain = 1024;
// Template arguments nest at most this deep; deeper ones are skipped.
constexpr int kTemplateDepthLimit = 16;

constexpr igElfName kClassRows[] = {{0, "ELFCLASSNONE"}, {1, "ELFCLASS32"}, {2, "ELFCLASS64"}};
constexpr igElfName kDataRows[] = {{0, "ELFDATANONE"}, {1, "ELFDATA2LSB"}, {2, "ELFDATA2MSB"}};
constexpr igElfName kTypeRows[] = {{0, "ET_NONE"}, {1, "ET_REL"},         {2, "ET_EXEC"},       {3, "ET_DYN"},
                                   {4, "ET_CORE"}, {0xff00, "ET_LOPROC"}, {0xffff, "ET_HIPROC"}};
// Machine 0 prints as the file type's "none".
constexpr igElfName kMachineRows[] = {{0, "ET_NONE"}, {1, "EM_M32"},  {2, "EM_SPARC"},
                                      {3, "EM_386"},  {4, "EM_68K"},  {5, "EM_88K"},
                                      {7, "EM_860"},  {8, "EM_MIPS"}, {10, "EM_MIPS_RS4_BE"}};
constexpr igElfName kSectionTypeRows[] = {{0, "SHT_NULL"},
                                          {1, "SHT_PROGBITS"},
                                          {2, "SHT_SYMTAB"},
                                          {3, "SHT_STRTAB"},
                                          {4, "SHT_RELA"},
                                          {5, "SHT_HASH"},
                                          {6, "SHT_DYNAMIC"},
                                          {7, "SHT_NOTE"},
                                          {8, "SHT_NOBITS"},
                                          {9, "SHT_REL"},
                                          {10, "SHT_SHLIB"},
                                          {11, "SHT_DYNSYM"},
                                          {0x70000000, "SHT_LOPROC"},
                                          {0x7fffffff, "SHT_HIPROC"},
                                          {0x80000000, "SHT_LOUSER"},
                                          {0xffffffff, "SHT_HIUSER"}};
// The last row is a mask of four bits, so one set bit among them is enough for flagsToText() to
// print SHF_MASKPROC.
constexpr igElfName kSectionFlagRows[] = {
    {0x1, "SHF_WRITE"}, {0x2, "SHF_ALLOC"}, {0x4, "SHF_EXECINSTR"}, {0xf0000000, "SHF_MASKPROC"}};
constexpr igElfName kBindingRows[] = {
    {0, "STB_LOCAL"}, {1, "STB_GLOBAL"}, {2, "STB_WEAK"}, {13, "STB_LOPROC"}, {15, "STB_HIPROC"}};
constexpr igElfName kSymbolTypeRows[] = {{0, "STT_NOTYPE"}, {1, "STT_OBJECT"},  {2, "STT_FUNC"},   {3, "STT_SECTION"},
                                         {4, "STT_FILE"},   {13, "STT_LOPROC"}, {15, "STT_HIPROC"}};

// Dump lines show a field's value in hex from this column on (after the
// line's indent): the file header's, and the sections' and symbols'.
constexpr int kHeaderValueColumn = 16;
constexpr int kRecordValueColumn = 17;

// One dump line: the field's name and its value.
struct HexLine {
  const char* label;
  uint32_t value;
};

void printHexLines(std::initializer_list<HexLine> lines, int column) {
  // The column is the minimum width of the left-aligned label. With column 17, "sh_addr:" has 8
  // characters, so 9 spaces follow before the value.
  for (const HexLine& line : lines) igStdOutPrintf("        %-*s0x%08x\n", column, line.label, line.value);
}

// The demangler's operator codes; constructors and destructors have no text.
struct OperatorCode {
  const char* code;
  const char* text;
};
// Each code is four characters long, which demangle() relies on when it compares. A null text
// means that the class name has to be written instead, with '~' before it for "__dt".
constexpr OperatorCode kOperatorCodes[] = {{"__as", "operator="},  {"__eq", "operator=="}, {"__ne", "operator!="},
                                           {"__gt", "operator>"},  {"__ge", "operator>="}, {"__lt", "operator<"},
                                           {"__le", "operator<="}, {"__rf", "operator&"},  {"__pt", "operator*"},
                                           {"__ls", "operator<<"}, {"__rs", "operator>>"}, {"__ct", nullptr},
                                           {"__dt", nullptr}};

// Goes through memcpy because a record may start at an address that is not aligned for the type:
// the spacing of section headers comes from the file.
uint16_t load16(const uint8_t* at) {
  uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

uint32_t load32(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Reverses the two bytes in place. Applying it twice restores the old value, so each record must
// be swapped exactly once after reading.
void swap16At(void* at) {
  const uint16_t value = __builtin_bswap16(load16(static_cast<const uint8_t*>(at)));
  std::memcpy(at, &value, sizeof value);
}

void swap32At(void* at) {
  const uint32_t value = __builtin_bswap32(load32(static_cast<const uint8_t*>(at)));
  std::memcpy(at, &value, sizeof value);
}

// The zero-ended string at `index` of a table of `size` bytes (which a zero
// byte follows); "" when the index lies outside it.
const char* stringAt(const char* table, int size, uint32_t index) {
  // The size is tested before the cast, since a negative one would become a huge unsigned limit.
  // An index inside the table still finds an end, because readStrings() puts a zero after the last
  // byte.
  if (!table || size <= 0 || index >= static_cast<uint32_t>(size)) return "";
  return table + index;
}

// Output of the demangler: characters while places remain, always ended.
class NameWriter {
 public:
  // Needs a buffer of at least one byte, which the callers check first. One place is held back for
  // the closing zero: a size of 256 leaves room for 255 characters.
  NameWriter(char* out, int size) : _out(out), _limit(size - 1) { _out[0] = '\0'; }
  // The closing zero is written here, so the buffer is complete once the writer goes out of scope,
  // whichever return was taken. Until then the text may have no end.
  ~NameWriter() { _out[_length] = '\0'; }
  NameWriter(const NameWriter&) = delete;
  NameWriter& operator=(const NameWriter&) = delete;

  void put(char c) {
    // Characters beyond the limit are dropped without an error, so callers can keep writing and
    // get a cut name.
    if (_length < _limit) _out[_length++] = c;
  }
  void put(const char* text, int length) {
    for (int i = 0; i < length; ++i) put(text[i]);
  }
  void put(const char* text) { put(text, static_cast<int>(std::strlen(text))); }
  int length() const { return _length; }
  int left() const { return _limit - _length; }

 private:
  char* _out;
  int _limit;
  int _length = 0;
};

// A length-prefixed component at `text` (at most `end`): its length in `length`
// and the position of its characters; null when no digits stand there. The
// length is cut to the characters present.
const char* readComponent(const char* text, const char* end, int& length) {
  // Reading "6Canvas" gives length 6 and a pointer to 'C'. With "9abc" the length is cut from 9 to
  // 3, so callers can add it to the pointer without passing the end.
  if (text >= end || *text < '0' || *text > '9') return nullptr;
  int64_t value = 0;
  while (text < end && *text >= '0' && *text <= '9') {
    // Capping at 1 << 30 on every digit keeps a long run of digits from overflowing, and the
    // result still fits an int.
    value = std::min<int64_t>(value * 10 + (*text - '0'), 1 << 30);
    ++text;
  }
  length = static_cast<int>(std::min<int64_t>(value, end - text));
  return text;
}

// Declared ahead because the two functions call each other: a component can hold template
// arguments, and those are made of components again.
void expandArguments(const char* text, const char* end, NameWriter& out, int depth);

// A component, with a template's argument text expanded between '<' and '>'.
void writeComponent(const char* text, int length, NameWriter& out, int depth) {
  // "Array<PQ23Gfx6Canvas>" becomes "Array<Gfx::Canvas*>": the text before '<' is copied, the part
  // between the brackets is expanded, and the brackets are written back.
  const char* end = text + length;
  const char* open = static_cast<const char*>(std::memchr(text, '<', static_cast<size_t>(length)));
  if (!open) {
    out.put(text, length);
    return;
  }
  out.put(text, static_cast<int>(open - text));
  const char* close = end;
  while (close > open + 1 && close[-1] != '>') --close;
  // The scan stops at the last '>' in the component, so brackets of nested templates stay inside
  // the argument text. Without any '>', everything after '<' is taken as arguments.
  const char* argumentsEnd = close > open + 1 && close[-1] == '>' ? close - 1 : end;
  out.put('<');
  // Depth grows by one with each nested template, which bounds the recursion for names taken from
  // the file. At the limit the brackets are printed empty.
  if (depth < kTemplateDepthLimit) expandArguments(open + 1, argumentsEnd, out, depth + 1);
  out.put('>');
}

void expandArguments(const char* text, const char* end, NameWriter& out, int depth) {
  // 'P' comes before the type it applies to but '*' is printed after it, so pointers are counted
  // until the qualified name is out. "PPQ23Gfx6Canvas" gives "Gfx::Canvas**".
  int pointers = 0;
  while (text < end) {
    const char c = *text++;
    if (c == 'P') {
      ++pointers;
    } else if (c == 'Q' && text < end && *text >= '1' && *text <= '9') {
      // A single digit tells how many components follow. In "Q23Gfx6Canvas" the count is 2, then
      // "3Gfx" and "6Canvas" are read.
      const int count = *text++ - '0';
      for (int i = 0; i < count; ++i) {
        int length = 0;
        const char* component = readComponent(text, end, length);
        // When fewer components are present than announced, the ones found are kept and the
        // pointer marks still follow them.
        if (!component) break;
        if (i > 0) out.put("::");
        writeComponent(component, length, out, depth);
        text = component + length;
      }
      for (; pointers > 0; --pointers) out.put('*');
    }
  }
}

}  // namespace

// The spans view the row arrays above and take their length from them, so adding a row needs no
// change here.
const std::span<const igElfName> igElfFile::kClassNames = kClassRows;
const std::span<const igElfName> igElfFile::kDataNames = kDataRows;
const std::span<const igElfName> igElfFile::kTypeNames = kTypeRows;
const std::span<const igElfName> igElfFile::kMachineNames = kMachineRows;
const std::span<const igElfName> igElfFile::kSectionTypeNames = kSectionTypeRows;
const std::span<const igElfName> igElfFile::kSectionFlagNames = kSectionFlagRows;
const std::span<const igElfName> igElfFile::kBindingNames = kBindingRows;
const std::span<const igElfName> igElfFile::kSymbolTypeNames = kSymbolTypeRows;

// The header and the addresses of the tables are opaque blocks.
IG_FIELDS(igElfFile) = {
    IG_FIELD(igStructMetaField, _header).transient(),
    IG_FIELD(igIntMetaField, _sectionHeaderStringTableSize).transient(),
    IG_FIELD(igStructMetaField, _sectionHeaderStringTable).transient(),
    IG_FIELD(igIntMetaField, _sectionHeaderCount).transient(),
    IG_FIELD(igStructMetaField, _sectionHeaders).transient(),
    IG_FIELD(igIntMetaField, _symbolStringTableSize).transient(),
    IG_FIELD(igStructMetaField, _symbolStringTable).transient(),
    IG_FIELD(igIntMetaField, _symbolCount).transient(),
    IG_FIELD(igStructMetaField, _symbols).transient(),
};

IG_DEFINE_META(igElfFile, igProgramFile, .fields = &igElfFile::_fields, .fieldSetup = &setupElfFileClass,
               .libraryGuard = &igCoreLibraryGuard)

// --- Opening and closing --------------------------------------------------------------------

void igElfFile::reset() {
  igProgramFile::reset();
  _header = {};
  forgetTables();
}

void igElfFile::freeTables() {
  // Null entries are skipped, so this also works on an object that has read some of its tables or
  // none.
  for (void* table : {static_cast<void*>(_sectionHeaders), static_cast<void*>(_sectionHeaderStringTable),
                      static_cast<void*>(_symbolStringTable), _symbols})
    if (table) igFree(table);
  // Clearing the pointers right after freeing allows repeated calls: an open() that fails runs
  // this through close(), and the next open() runs it again.
  forgetTables();
}

void igElfFile::forgetTables() {
  _sectionHeaderStringTableSize = 0;
  _sectionHeaderStringTable = nullptr;
  _sectionHeaderCount = 0;
  _sectionHeaders = nullptr;
  _symbolStringTableSize = 0;
  _symbolStringTable = nullptr;
  _symbolCount = 0;
  _symbols = nullptr;
}

int igElfFile::close() {
  freeTables();
  return igProgramFile::close();
}

int igElfFile::fail(const char* format) {
  // The format must take exactly one string, the file's name. Since close() also frees the tables,
  // callers must not touch them after a failure.
  igStdOutPrintf(format, nameText());
  igStdOutFlush();
  close();
  return 1;
}

bool igElfFile::needsSwap() const {
  // The order mark is a single byte, so it reads the same before and after swapHeader(), and this
  // can be asked at any time once the header is read. A mark other than this machine's own, 0
  // included, counts as foreign.
  const uint8_t own = std::endian::native == std::endian::big ? kDataBigEndian : kDataLittleEndian;
  return _header.e_ident[kDataIndex] != own;
}

int igElfFile::readStrings(const igElfSectionHeader& section, char*& table, int& size) {
  // One zero byte more than the section holds ends its last string.
  if (section.sh_size >= 0x7FFFFFFFu) return fail("Error reading: %s\n");
  // The limit above keeps the size within an int and lets the extra byte be added without
  // wrapping.
  size = static_cast<int>(section.sh_size);
  // Both references are bound to fields of this object, so a buffer that was allocated before a
  // failed read is still freed by the next freeTables().
  table = static_cast<char*>(igMallocFromPool(section.sh_size + 1, getMemoryPool()));
  if (!table) {
    igStdOutPrintf("Error allocating buffer size 0x%x in: %s\n", section.sh_size + 1, nameText());
    igStdOutFlush();
    close();
    return 1;
  }
  // Placed before the read, which fills just the sh_size bytes in front of it.
  table[size] = '\0';
  void* buffer = table;
  return readAt(section.sh_offset, section.sh_size, buffer);
}

int igElfFile::open(const char* name) {
  // Must come before the fields are overwritten below, or the tables of an earlier open would be
  // lost without being freed.
  freeTables();
  if (igProgramFile::open(name) != 0) return 1;
  if (_file->read(&_header, kHeaderSize, 1) != 1) return fail("Error reading: %s\n");
  // The offsets and counts tested below need native order. The signature can still be compared
  // afterwards, because swapHeader() leaves e_ident alone.
  if (needsSwap()) swapHeader();
  if (std::memcmp(_header.e_ident, kElfMagic, sizeof kElfMagic) != 0) return fail("Invalid file signature: %s\n");
  if (_header.e_shoff == 0) return fail("No section headers in: %s\n");
  // Records too small for a section header cannot be read as one.
  if (_header.e_shnum > 0 && _header.e_shentsize < sizeof(igElfSectionHeader)) return fail("Error reading: %s\n");
  // Both factors are 16-bit, so the product fits: at most 65535 * 65535 = 4294836225, below 2^32.
  // The cast makes the multiplication unsigned; as int it could overflow.
  const uint32_t bytes = static_cast<uint32_t>(_header.e_shnum) * _header.e_shentsize;
  if (readAt(_header.e_shoff, bytes, _sectionHeaders) != 0) return 1;
  // Set after the read succeeded and before the swap: swapSectionHeaders() and getSection() both
  // go by this count.
  _sectionHeaderCount = _header.e_shnum;
  if (needsSwap()) swapSectionHeaders();
  igElfSectionHeader names;
  // Index 0 means that the file has no section names. In that case, or when the section is of
  // another type, open() still succeeds and section names come out empty.
  if (_header.e_shstrndx != 0 && getSection(_header.e_shstrndx, names) && names.sh_type == kSectionHeaderTypeStrings)
    return readStrings(names, _sectionHeaderStringTable, _sectionHeaderStringTableSize);
  return 0;
}

// --- Tables ------------------------------------------------------------------------------------

bool igElfFile::getSection(int index, igElfSectionHeader& header) const {
  if (index < 0 || index >= _sectionHeaderCount || !_sectionHeaders) return false;
  const auto* bytes = static_cast<const uint8_t*>(_sectionHeaders);
  // Records are spaced by the size the file gives, not by the size of the struct. With e_shentsize
  // 48, section 2 starts at byte 96 and its first 40 bytes are copied.
  std::memcpy(&header, bytes + static_cast<size_t>(index) * _header.e_shentsize, sizeof header);
  return true;
}

// n goes down only on a section of the right type, because the tests before it cut the condition
// short. With n = 1 the first match lowers it to 0 and the second is returned.
int igElfFile::findSection(uint32_t type, int n) const {
  igElfSectionHeader header;
  for (int i = 0; i < _sectionHeaderCount; ++i)
    if (getSection(i, header) && header.sh_type == type && n-- == 0) return i;
  return -1;
}

bool igElfFile::getSymbol(int index, igElfSymbol& symbol) const {
  if (index < 0 || index >= _symbolCount || !_symbols) return false;
  std::memcpy(&symbol, static_cast<const uint8_t*>(_symbols) + static_cast<size_t>(index) * kSymbolSize, sizeof symbol);
  return true;
}

const char* igElfFile::getSectionName(const igElfSectionHeader& header) const {
  return stringAt(_sectionHeaderStringTable, _sectionHeaderStringTableSize, header.sh_name);
}

const char* igElfFile::getSymbolName(const igElfSymbol& symbol) const {
  return stringAt(_symbolStringTable, _symbolStringTableSize, symbol.st_name);
}

const char* igElfFile::lookupName(uint32_t value, std::span<const igElfName> table) {
  // The first matching row wins.
  for (const igElfName& entry : table)
    if (entry.value == value) return entry.text;
  return "";
}

// A value of 0x6 with the section flag table gives "SHF_ALLOC, SHF_EXECINSTR". Bits without a row
// leave no trace in the text.
const char* igElfFile::flagsToText(uint32_t value, std::span<const igElfName> table, char* buffer, int size) {
  if (!buffer || size <= 0) return "";
  NameWriter out(buffer, size);
  for (const igElfName& entry : table) {
    if ((value & entry.value) == 0) continue;
    // The separator depends on what has been written so far, not on the row number, so the first
    // text found gets none before it.
    if (out.length() > 0) out.put(", ");
    out.put(entry.text);
  }
  return buffer;
}

void igElfFile::swapHeader() {
  // The 16-bit and 32-bit fields need different swaps, hence two lists. A field added to the
  // header must go into the list of its width.
  for (uint16_t* field : {&_header.e_type, &_header.e_machine, &_header.e_ehsize, &_header.e_phentsize,
                          &_header.e_phnum, &_header.e_shentsize, &_header.e_shnum, &_header.e_shstrndx})
    *field = __builtin_bswap16(*field);
  for (uint32_t* field : {&_header.e_version, &_header.e_entry, &_header.e_phoff, &_header.e_shoff, &_header.e_flags})
    *field = __builtin_bswap32(*field);
}

void igElfFile::swapSectionHeaders() {
  // As a public method this can be called with no tables read, and a record shorter than 40 bytes
  // would make the swap run into the next one.
  if (!_sectionHeaders || _header.e_shentsize < sizeof(igElfSectionHeader)) return;
  auto* bytes = static_cast<uint8_t*>(_sectionHeaders);
  for (int i = 0; i < _sectionHeaderCount; ++i) {
    uint8_t* record = bytes + static_cast<size_t>(i) * _header.e_shentsize;
    // All ten fields are 32-bit words, so the record is swapped word by word. Bytes beyond the
    // first 40 of a longer record keep the file's order.
    for (size_t word = 0; word < sizeof(igElfSectionHeader); word += 4) swap32At(record + word);
  }
}

void igElfFile::swapSymbols() {
  if (!_symbols) return;
  auto* bytes = static_cast<uint8_t*>(_symbols);
  for (int i = 0; i < _symbolCount; ++i) {
    uint8_t* record = bytes + static_cast<size_t>(i) * kSymbolSize;
    // Fields are swapped one at a time because their widths differ; st_info and st_other are
    // single bytes and have no order.
    swap32At(record + offsetof(igElfSymbol, st_name));
    swap32At(record + offsetof(igElfSymbol, st_value));
    swap32At(record + offsetof(igElfSymbol, st_size));
    swap16At(record + offsetof(igElfSymbol, st_shndx));
  }
}

// --- Symbols --------------------------------------------------------------------------------

int igElfFile::loadSymbols() {
  // Uses the section headers, so open() must have succeeded before.
  const int symbols = findSection(kSectionHeaderTypeSymbols, 0);
  if (symbols < 0) return fail("No symbol section in: %s\n");
  // The neighbour that holds the symbols' names; one of the size of the
  // section names is taken to be those.
  igElfSectionHeader strings;
  bool found = false;
  // For a symbol section at index 5 the order is 6, 4, 7. Candidates outside the section list,
  // such as -1 when the symbols come first, are refused by getSection().
  for (int candidate : {symbols + 1, symbols - 1, symbols + 2}) {
    if (getSection(candidate, strings) && strings.sh_type == kSectionHeaderTypeStrings &&
        strings.sh_size != static_cast<uint32_t>(_sectionHeaderStringTableSize)) {
      found = true;
      break;
    }
  }
  if (!found) return fail("Can't find symbol string table in: %s\n");
  igElfSectionHeader table;
  getSection(symbols, table);
  // A second load replaces the first.
  if (_symbolStringTable) igFree(_symbolStringTable);
  // Pointers and count are cleared below before anything is read, so a failure there cannot make
  // freeTables() free the old tables a second time.
  if (_symbols) igFree(_symbols);
  _symbolStringTable = nullptr;
  _symbols = nullptr;
  _symbolCount = 0;
  if (readStrings(strings, _symbolStringTable, _symbolStringTableSize) != 0) return 1;
  // The division drops an incomplete record at the end: 40 bytes hold 2 symbols and the last 8 are
  // not read. Multiplying back cannot exceed sh_size.
  const uint32_t count = table.sh_size / kSymbolSize;
  if (readAt(table.sh_offset, count * kSymbolSize, _symbols) != 0) return 1;
  // Follows the successful read, so a failed one leaves no symbols counted, and comes before the
  // swap, which loops up to this count.
  _symbolCount = static_cast<int>(count);
  if (needsSwap()) swapSymbols();
  return 0;
}

int igElfFile::fillSymbolTable(igSymbolTable* table, bool functionsOnly) {
  if (!table) return 1;
  // Symbols that are already loaded are reused; a count of 0 triggers the load. The second test
  // catches a symbol section without a whole record.
  if (_symbolCount == 0 && loadSymbols() != 0) return 1;
  if (_symbolCount == 0) {
    igStdOutPrintf("No symbols in: %s", nameText());
    igStdOutFlush();
    return 1;
  }
  const auto isEntered = [functionsOnly](const igElfSymbol& symbol) {
    // st_info packs the binding in its upper four bits and the type in the lower four. For 0x12
    // the binding is 1 (global) and the type 2 (function), so the symbol is entered.
    return !functionsOnly || (symbol.st_info / 16 < kBindingLimit && symbol.st_info % 16 == kSymbolTypeFunction);
  };
  int count = 0;
  uint32_t low = kNoAddress;
  uint32_t high = 0;
  igElfSymbol symbol{};
  for (int i = 0; i < _symbolCount; ++i) {
    if (!getSymbol(i, symbol)) continue;
    // Values 0 and 0xFFFFFFFF do not stand for an address and must not stretch the range measured
    // below.
    const bool valued = symbol.st_value != 0 && symbol.st_value != kNoAddress;
    if (functionsOnly && !(valued && isEntered(symbol))) continue;
    ++count;
    if (!valued) continue;
    low = std::min(low, symbol.st_value);
    high = std::max(high, symbol.st_value);
  }
  // Without an address the range is empty.
  if (low > high) low = high = 0;
  // The low bound is rounded down and the end lies one grain above the rounded-down highest
  // address, so that address is inside. Symbols from 0x1234 to 0x5678 give the range 0x1000 to
  // 0x5800.
  const uint32_t lowGrain = low - low % kAddressGrain;
  const uint32_t highGrain = high - high % kAddressGrain;
  // The range ends at the top of the address space rather than wrapping.
  const uint32_t end = highGrain > kNoAddress - kAddressGrain ? kNoAddress : highGrain + kAddressGrain;
  // Sizes and range are handed over before initialize(), and symbols are added after it. The hash
  // gets four places per counted symbol, for example 400 for 100.
  table->setCapacity(count);
  table->setHashCapacity(count * 4);
  table->setAddressRange(lowGrain, end);
  table->initialize();
  char readable[kNameBufferSize];
  for (int i = 0; i < _symbolCount; ++i) {
    getSymbol(i, symbol);
    if (!isEntered(symbol)) continue;
    // One buffer serves all symbols in turn; a readable name is cut to 255 characters.
    demangle(getSymbolName(symbol), readable, sizeof readable);
    table->addSymbol(readable, symbol.st_value, symbol.st_size, nullptr);
  }
  return 0;
}

// --- Readable names -----------------------------------------------------------------------

int igElfFile::demangleTemplateArguments(const char* text, char* out, int size) {
  if (!out || size <= 0) return 0;
  NameWriter writer(out, size);
  if (text) expandArguments(text, text + std::strlen(text), writer, 0);
  // The length is taken before the writer's destructor adds the closing zero, which is not
  // counted.
  return writer.length();
}

int igElfFile::demangle(const char* name, char* out, int outSize) {
  if (!out || outSize <= 0) return 0;
  // Created before the null test, so a null name still leaves an empty string in the buffer.
  NameWriter writer(out, outSize);
  if (!name) return 0;
  // The search starts at the second character so that the leading underscores of an operator code
  // are not taken for the separator: in "__ct__Q23Gfx6Canvas" it finds the pair at position 4. The
  // test for an empty name keeps the search from starting beyond its closing zero.
  const char* separator = name[0] ? std::strstr(name + 1, "__") : nullptr;
  if (!separator) {
    writer.put(name);
    return 0;
  }
  // Length of the member's name. For "draw__Q23Gfx6Canvas" it is 4, and the result is
  // "Gfx::Canvas::draw": the qualification is written first, then the member.
  const int member = static_cast<int>(separator - name);
  const char* end = name + std::strlen(name);
  const char* text = separator + 2;
  // The qualification: each component followed by "::"; the last one names
  // the class.
  const char* className = nullptr;
  int classLength = 0;
  if (text[0] == 'Q' && text[1] >= '1' && text[1] <= '9') {
    const int count = text[1] - '0';
    text += 2;
    for (int i = 0; i < count; ++i) {
      int length = 0;
      const char* component = readComponent(text, end, length);
      if (!component) break;
      writeComponent(component, length, writer, 0);
      // Three places cover the two colons and at least one character after them, so a cut name
      // does not end in a bare or half separator.
      if (writer.left() >= 3) writer.put("::");
      const char* open = static_cast<const char*>(std::memchr(component, '<', static_cast<size_t>(length)));
      className = component;
      // The class name stops before any template arguments: the constructor of "Array<...>" is
      // written as "Array".
      classLength = open ? static_cast<int>(open - component) : length;
      text = component + length;
    }
  }
  if (member > 2 && name[0] == '_' && name[1] == '_') {
    for (const OperatorCode& op : kOperatorCodes) {
      // The lengths must agree as well, so a member that merely begins with an operator code, such
      // as "__eqx", falls through and is copied as it stands.
      if (static_cast<int>(std::strlen(op.code)) != member || std::strncmp(name, op.code, 4) != 0) continue;
      if (op.text) {
        writer.put(op.text);
      } else if (className) {
        // className is the last component read, so "__dt__Q23Gfx6Canvas" ends up as
        // "Gfx::Canvas::~Canvas".
        if (std::strcmp(op.code, "__dt") == 0) writer.put('~');
        writer.put(className, classLength);
      } else {
        // No class to name the constructor or destructor after.
        writer.put(name, member);
      }
      return 0;
    }
  }
  writer.put(name, member);
  return 0;
}

// --- Dumps ---------------------------------------------------------------------------------------

void igElfFile::dumpHeader() {
  // Shows the header as held in memory, so multi-byte fields appear in native order even for a
  // file of the other byte order.
  const igElfHeader& h = _header;
  igStdOutPrintf("    ELF header:\n");
  igStdOutPrintf("        e_ident[EI_NIDENT]:\n");
  igStdOutPrintf("            EI_MAG0:    0x%2x\n", h.e_ident[0]);
  igStdOutPrintf("            EI_MAG1:    '%c'\n", h.e_ident[1]);
  igStdOutPrintf("            EI_MAG2:    '%c'\n", h.e_ident[2]);
  igStdOutPrintf("            EI_MAG3:    '%c'\n", h.e_ident[3]);
  igStdOutPrintf("            EI_CLASS:   %s\n", lookupName(h.e_ident[kClassIndex], kClassNames));
  igStdOutPrintf("            EI_DATA:    %s\n", lookupName(h.e_ident[kDataIndex], kDataNames));
  igStdOutPrintf("            EI_VERSION: %d\n", h.e_ident[kVersionIndex]);
  igStdOutPrintf("            EI_PAD:\n");
  igStdOutPrintf("        e_type:\t        %s\n", lookupName(h.e_type, kTypeNames));
  igStdOutPrintf("        e_machine:      %s\n", lookupName(h.e_machine, kMachineNames));
  igStdOutPrintf("        e_version:      %d\n", static_cast<int>(h.e_version));
  printHexLines({{"e_entry:", h.e_entry},
                 {"e_phoff:", h.e_phoff},
                 {"e_shoff:", h.e_shoff},
                 {"e_flags:", h.e_flags},
                 {"e_ehsize:", h.e_ehsize},
                 {"e_phentsize:", h.e_phentsize},
                 {"e_phnum:", h.e_phnum},
                 {"e_shentsize:", h.e_shentsize},
                 {"e_shnum:", h.e_shnum},
                 {"e_shstrndx:", h.e_shstrndx}},
                kHeaderValueColumn);
  igStdOutPrintf("\n");
  igStdOutFlush();
}

void igElfFile::dumpSectionHeaders() {
  igStdOutPrintf("    Section headers:  %d (0x%x)\n", _sectionHeaderCount, _sectionHeaderCount);
  // Scratch space for flagsToText(), which returns this same buffer; the text must be printed
  // before the next section overwrites it.
  char flags[kNameBufferSize];
  igElfSectionHeader s;
  for (int i = 0; i < _sectionHeaderCount; ++i) {
    getSection(i, s);
    igStdOutPrintf("    Section header [%d]:\n", i);
    igStdOutPrintf("        sh_name:\t     0x%x \"%s\"\n", s.sh_name, getSectionName(s));
    igStdOutPrintf("        sh_type:\t     %s\n", lookupName(s.sh_type, kSectionTypeNames));
    igStdOutPrintf("        sh_flags:        0x%08x (%s)\n", s.sh_flags,
                   flagsToText(s.sh_flags, kSectionFlagNames, flags, sizeof flags));
    printHexLines({{"sh_addr:", s.sh_addr},
                   {"sh_offset:", s.sh_offset},
                   {"sh_size:", s.sh_size},
                   {"sh_link:", s.sh_link},
                   {"sh_info:", s.sh_info},
                   {"sh_addralign:", s.sh_addralign},
                   {"sh_entsize:", s.sh_entsize}},
                  kRecordValueColumn);
    igStdOutPrintf("\n");
  }
  igStdOutFlush();
}

void igElfFile::dumpSymbols() {
  // Loads nothing itself: without an earlier loadSymbols() the count is 0 and just this line is
  // printed.
  igStdOutPrintf("    Symbols:  %d (0x%x)\n", _symbolCount, _symbolCount);
  igElfSymbol s;
  igElfSectionHeader section;
  for (int i = 0; i < _symbolCount; ++i) {
    getSymbol(i, s);
    // st_shndx need not refer to a real section; an index outside the section headers gives an
    // empty name here.
    const char* sectionName = getSection(s.st_shndx, section) ? getSectionName(section) : "";
    igStdOutPrintf("    Symbol [%d]:\n", i);
    igStdOutPrintf("        st_name:\t     0x%x \"%s\"\n", s.st_name, getSymbolName(s));
    printHexLines({{"st_value:", s.st_value}, {"st_size:", s.st_size}, {"st_info:", s.st_info}}, kRecordValueColumn);
    // The same split of st_info as in fillSymbolTable(): the quotient by 16 is the binding, the
    // remainder the type.
    igStdOutPrintf("            bind:            %s\n", lookupName(s.st_info / 16u, kBindingNames));
    igStdOutPrintf("            type:            %s\n", lookupName(s.st_info % 16u, kSymbolTypeNames));
    printHexLines({{"st_other:", s.st_other}}, kRecordValueColumn);
    igStdOutPrintf("        st_shndx:        0x%08x \"%s\"\n", s.st_shndx, sectionName);
    igStdOutPrintf("\n");
  }
  igStdOutFlush();
}

}  // namespace Gap::Core
