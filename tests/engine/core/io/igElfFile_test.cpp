// ELF program files: our own 32-bit object (fixtures/elf/elf_symbols.o, built
// from elf_symbols.c beside it) and its byte-swapped twin read into symbol
// tables and dumped; damaged copies of it fail with their messages; and the
// demangler's names.
#include "engine/core/io/igElfFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/io/igFile.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igSymbolTable.h"
#include "tests/engine/core/io/igFileTestSupport.h"
#include "tests/test_paths.h"

namespace Gap::Core::testing {
namespace {

// Drives one ELF reader through in-memory files: the fixture's bytes are read once per test,
// edited or byte-swapped as plain strings, registered under a single name and opened from there.
// The helpers that find sections and symbols work on the native byte order alone, so edits are
// made on that form. Opening reads the header and section tables; symbols come in later, through
// loadSymbols or fillSymbolTable, and the dumps print what has been read. Messages are checked by
// capturing standard output around a call. The last tests need no valid file and give the
// demangler names directly.
constexpr const char* kName = "prog.elf";
// Where the fixture keeps its tables (as readelf shows them).
constexpr int kSectionCount = 10;
// Indices into the section headers, counted from zero. Section 8 holds the symbols' names; the
// sections' own names are in section 9, which the tests give as a plain number.
constexpr int kSymbolSection = 7;
constexpr int kStringSection = 8;

// A file that can't be opened gives an empty string rather than an error, so callers that need the
// fixture check the size first.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fixtureBytes() { return fileBytes(koru2SourcePath("tests/engine/core/io/fixtures/elf/elf_symbols.o")); }

// Copies through memcpy because a field's offset in the string need not be aligned for its type.
// The value comes out in the host's byte order, and the offset isn't checked: four bytes must
// exist from there on.
uint32_t get32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}
uint16_t get16(const std::string& bytes, size_t at) {
  uint16_t value = 0;
  std::memcpy(&value, bytes.data() + at, 2);
  return value;
}
// Overwrites in place and never grows the string, so the field must already lie inside it.
void put32(std::string& bytes, size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }
void put16(std::string& bytes, size_t at, uint16_t value) { std::memcpy(bytes.data() + at, &value, 2); }
void swap32(std::string& bytes, size_t at) { put32(bytes, at, __builtin_bswap32(get32(bytes, at))); }
void swap16(std::string& bytes, size_t at) { put16(bytes, at, __builtin_bswap16(get16(bytes, at))); }

// Offsets in the little-endian fixture.
size_t sectionAt(const std::string& bytes, int index) { return get32(bytes, 32) + 40u * index; }
// The field at 16 in a section header is the section's file offset, and a symbol record takes 16
// bytes, so symbol 4 starts 64 bytes into the table. Gives a sensible answer for the native order
// only, since the offsets are read unswapped.
size_t symbolAt(const std::string& bytes, int index) {
  return get32(bytes, sectionAt(bytes, kSymbolSection) + 16) + 16u * index;
}

// The same object in most-significant-first order: every field of the
// header, the section headers and the symbols reversed.
std::string swapped(std::string bytes) {
  // Every offset and count needed below is read before anything is reversed; read afterwards, they
  // would come out byte-swapped and send the loops outside the string.
  const size_t sections = get32(bytes, 32);
  const int count = get16(bytes, 48);
  // Offsets 16 and 20 in a section header are the section's file offset and its size in bytes.
  const size_t symbols = get32(bytes, sections + 40 * kSymbolSection + 16);
  const size_t symbolBytes = get32(bytes, sections + 40 * kSymbolSection + 20);
  // A symbol has three 4-byte fields, two single bytes at 12 and 13, and a 2-byte section index at
  // 14. The single bytes have no order to reverse and are left as they are. A trailing piece
  // shorter than 16 bytes would be left alone.
  for (size_t at = symbols; at + 16 <= symbols + symbolBytes; at += 16) {
    swap32(bytes, at);
    swap32(bytes, at + 4);
    swap32(bytes, at + 8);
    swap16(bytes, at + 14);
  }
  // A section header is ten 4-byte fields, so the whole 40 bytes can be reversed word by word.
  for (int i = 0; i < count; ++i)
    for (size_t word = 0; word < 40; word += 4) swap32(bytes, sections + 40 * i + word);
  // The header's 2-byte fields, from the type at 16 to the index of the section names at 50. The
  // 4-byte ones follow; together they cover bytes 16 to 51, all of the header after its 16
  // identification bytes.
  for (size_t at : {16, 18, 40, 42, 44, 46, 48, 50}) swap16(bytes, at);
  for (size_t at : {20, 24, 28, 32, 36}) swap32(bytes, at);
  // The data-encoding byte of the identification: 2 means most significant byte first. The reader
  // must go by this byte, as nothing else tells the twin from the native file.
  bytes[5] = 2;
  return bytes;
}

// One entry as the symbol table gives it back. The defaulted comparison covers all three fields,
// so whole lists can be compared in one expectation.
struct Symbol {
  std::string name;
  uint32_t address;
  uint32_t size;
  bool operator==(const Symbol&) const = default;
};

// Reads the entries back by index, so the result keeps the table's own order and the tests can
// name an entry by its position.
std::vector<Symbol> symbolsOf(igSymbolTable* table) {
  std::vector<Symbol> symbols;
  for (int i = 0; i < table->getSymbolCount(); ++i) {
    // Room for 255 characters and the closing zero, the length at which the demangler cuts a name.
    char name[256];
    Symbol symbol;
    table->getSymbol(i, name, sizeof name, &symbol.address, &symbol.size, nullptr, 0);
    symbol.name = name;
    symbols.push_back(symbol);
  }
  return symbols;
}

// While a test runs, the file class's proxy points at memory files, so the reader's ordinary open
// finds the bytes a test registered and no disk file is involved.
class ElfFileTest : public FileTestBase {
 protected:
  void SetUp() override {
    // Registered before the base counts the live objects: the classes'
    // descriptors stay.
    igStartObjectListModel();
    igElfFile::registerClass();
    igSymbolTable::registerClass();
    FileTestBase::SetUp();
    // Kept so that TearDown can put it back: the proxy belongs to the class, not to the test, and
    // would otherwise stay changed for later tests in the process.
    _proxy = igFile::getClassMeta()->_abstractProxy;
    igFile::getClassMeta()->_abstractProxy = &igProxyTo<igMemoryFile>;
    // The reader's messages must reach standard output, or the capture in `printed` would come
    // back empty.
    igSetStdOutEcho(true);
  }
  void TearDown() override {
    igFile::getClassMeta()->_abstractProxy = _proxy;
    FileTestBase::TearDown();
  }

  // A new ELF file on the bytes, opened; its answer in `result`.
  igElfFile* openBytes(const std::string& bytes, int* result = nullptr) {
    // Each image goes under the same name, so the one before is withdrawn first. An object opened
    // earlier stays in use after that: the dump test prints from the first object once the twin
    // has taken its name.
    unregister();
    addFile(kName, bytes);
    auto* elf = make<igElfFile>();
    const int answer = elf->open(kName);
    // The answer is stored only when asked for; zero means opened, and a test that passes no
    // pointer relies on its later expectations.
    if (result) *result = answer;
    return elf;
  }
  void unregister() {
    for (const std::string& name : registered_) igMemoryFile::unregisterMemoryFile(name.c_str());
    registered_.clear();
  }
  igSymbolTable* table() { return make<igSymbolTable>(); }

  // What the body prints on the standard-output channel.
  static std::string printed(const std::function<void()>& body) {
    ::testing::internal::CaptureStdout();
    body();
    return ::testing::internal::GetCapturedStdout();
  }

  // The state shared by an object after close and after a failed open or load: no file, no name,
  // no tables, and counts back at zero so that no loop runs over a table that is gone.
  static void expectClosed(igElfFile* elf) {
    EXPECT_EQ(elf->_file, nullptr);
    EXPECT_EQ(elf->_fileName.getString(), nullptr);
    EXPECT_EQ(elf->_sectionHeaders, nullptr);
    EXPECT_EQ(elf->_sectionHeaderCount, 0);
    EXPECT_EQ(elf->_sectionHeaderStringTable, nullptr);
    EXPECT_EQ(elf->_symbols, nullptr);
    EXPECT_EQ(elf->_symbolCount, 0);
  }

  // The file class's proxy from before the test.
  igAbstractProxy _proxy = nullptr;
};

// Runs the same expectations on both byte orders, so a field the reader forgets to reverse shows
// up in the swapped pass only.
TEST_F(ElfFileTest, OurObjectAndItsSwappedTwinGiveTheSameSymbols) {
  const std::string native = fixtureBytes();
  // 52 bytes is the size of a 32-bit ELF header. A missing file reads as an empty string and stops
  // here, before the offset helpers would read past its end.
  ASSERT_GT(native.size(), 52u) << "fixture missing";
  // The functions lie end to end in .text: helper covers 0x00 to 0x04, first starts at 0x05, and
  // weakOne ends at 0x2e + 6 = 0x34, the section's size in the dump test. Rebuilding the fixture
  // with other code changes these numbers. Names are expected in demangled form.
  const std::vector<Symbol> functions = {
      {"helper", 0x00, 5},
      {"first", 0x05, 6},
      {"Gfx::Canvas::draw", 0x0b, 11},
      {"Gfx::Canvas::Canvas", 0x16, 6},
      {"Gfx::Canvas::~Canvas", 0x1c, 6},
      {"Gfx::Canvas::operator==", 0x22, 6},
      {"init", 0x28, 6},
      {"weakOne", 0x2e, 6},
  };
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    int result = -1;
    igElfFile* elf = openBytes(swap ? swapped(native) : native, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(elf->_header.e_type, 1);
    EXPECT_EQ(elf->_header.e_machine, 3);
    EXPECT_EQ(elf->_sectionHeaderCount, kSectionCount);
    // The second argument counts matches from zero. The string sections are 8 and 9, so match 1 is
    // section 9; there is a single symbol section, so asking for match 1 of that type gives -1.
    EXPECT_EQ(elf->findSection(igElfFile::kSectionHeaderTypeSymbols, 0), kSymbolSection);
    EXPECT_EQ(elf->findSection(igElfFile::kSectionHeaderTypeStrings, 1), 9);
    EXPECT_EQ(elf->findSection(igElfFile::kSectionHeaderTypeSymbols, 1), -1);
    igElfSectionHeader text;
    ASSERT_TRUE(elf->getSection(1, text));
    EXPECT_STREQ(elf->getSectionName(text), ".text");
    // An index equal to the count is already out of range and is refused.
    EXPECT_FALSE(elf->getSection(kSectionCount, text));

    igSymbolTable* all = table();
    // No loadSymbols call comes before: filling the table reads the symbols itself. With false
    // every record is entered, the empty one at index 0 included, hence 11.
    ASSERT_EQ(elf->fillSymbolTable(all, false), 0);
    EXPECT_EQ(elf->_symbolCount, 11);
    const std::vector<Symbol> every = symbolsOf(all);
    ASSERT_EQ(every.size(), 11u);
    EXPECT_EQ(every[1], (Symbol{"elf_symbols.c", 0, 0})) << "the file symbol";
    // In a relocatable object a symbol's address counts from the start of its section, which is
    // why gCount and helper can both be at 0.
    EXPECT_EQ(every[5], (Symbol{"gCount", 0, 4})) << "an object";

    igSymbolTable* only = table();
    ASSERT_EQ(elf->fillSymbolTable(only, true), 0);
    EXPECT_EQ(symbolsOf(only), functions) << "functions only: locals and weak ones stay, objects and files go";
    // The recorded range is wider than the code: the last function ends at 0x34, which is 52,
    // while the high address is 1024.
    EXPECT_EQ(only->_lowAddress, 0u);
    EXPECT_EQ(only->_highAddress, 1024u);
    // draw starts at 0x0b and is 11 bytes long, so it covers 0x0b to 0x15. 0x0c falls inside, and
    // the answer is draw's position in the list of functions, not its index in the file.
    EXPECT_EQ(only->findSymbol(0x0c), 2) << "an address inside draw";
  }
}

TEST_F(ElfFileTest, DumpsPrintTheHeaderSectionsAndSymbols) {
  const std::string native = fixtureBytes();
  igElfFile* elf = openBytes(native);
  // Opening alone leaves the symbol count at zero, so the symbols have to be loaded before
  // dumpSymbols has records to print.
  ASSERT_EQ(elf->loadSymbols(), 0);
  const std::string header = printed([elf] { elf->dumpHeader(); });
  EXPECT_EQ(header,
            "    ELF header:\n"
            "        e_ident[EI_NIDENT]:\n"
            "            EI_MAG0:    0x7f\n"
            "            EI_MAG1:    'E'\n"
            "            EI_MAG2:    'L'\n"
            "            EI_MAG3:    'F'\n"
            "            EI_CLASS:   ELFCLASS32\n"
            "            EI_DATA:    ELFDATA2LSB\n"
            "            EI_VERSION: 1\n"
            "            EI_PAD:\n"
            "        e_type:\t        ET_REL\n"
            "        e_machine:      EM_386\n"
            "        e_version:      1\n"
            "        e_entry:        0x00000000\n"
            "        e_phoff:        0x00000000\n"
            "        e_shoff:        0x00000230\n"
            "        e_flags:        0x00000000\n"
            "        e_ehsize:       0x00000034\n"
            "        e_phentsize:    0x00000000\n"
            "        e_phnum:        0x00000000\n"
            "        e_shentsize:    0x00000028\n"
            "        e_shnum:        0x0000000a\n"
            "        e_shstrndx:     0x00000009\n"
            "\n");
  // Each record dump: its heading, one record in full (after its name's
  // string index) and a line of another record.
  struct RecordDump {
    // A pointer to the dump method lets one table drive the native object and the twin alike.
    void (igElfFile::*dump)();
    const char* heading;
    std::string record;
    const char* line;
  };
  // Where a name sits in its string table depends on how the fixture was built, so the expected
  // index is read from the fixture's bytes. It prints without leading zeros, unlike the other
  // fields.
  const auto index = [](uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return std::string(text);
  };
  // The numbers decode as the dump spells them out: flags 6 are 2 (allocated) plus 4 (executable),
  // and a symbol's info byte 0x12 holds the binding 1 (global) in its upper half and the type 2
  // (function) in its lower half.
  const RecordDump dumps[] = {
      {&igElfFile::dumpSectionHeaders, "    Section headers:  10 (0xa)\n",
       "    Section header [1]:\n"
       "        sh_name:\t     " +
           index(get32(native, sectionAt(native, 1))) +
           " \".text\"\n"
           "        sh_type:\t     SHT_PROGBITS\n"
           "        sh_flags:        0x00000006 (SHF_ALLOC, SHF_EXECINSTR)\n"
           "        sh_addr:         0x00000000\n"
           "        sh_offset:       0x00000034\n"
           "        sh_size:         0x00000034\n"
           "        sh_link:         0x00000000\n"
           "        sh_info:         0x00000000\n"
           "        sh_addralign:    0x00000001\n"
           "        sh_entsize:      0x00000000\n"
           "\n",
       "        sh_type:\t     SHT_SYMTAB\n"},
      {&igElfFile::dumpSymbols, "    Symbols:  11 (0xb)\n",
       "    Symbol [4]:\n"
       "        st_name:\t     " +
           index(get32(native, symbolAt(native, 4))) +
           " \"draw__Q23Gfx6CanvasFv\"\n"
           "        st_value:        0x0000000b\n"
           "        st_size:         0x0000000b\n"
           "        st_info:         0x00000012\n"
           "            bind:            STB_GLOBAL\n"
           "            type:            STT_FUNC\n"
           "        st_other:        0x00000000\n"
           "        st_shndx:        0x00000001 \".text\"\n"
           "\n",
       // A symbol of no such section.
       "        st_shndx:        0x0000fff1 \"\"\n"},
  };
  // The twin prints the same, but for its byte order.
  igElfFile* twin = openBytes(swapped(native));
  ASSERT_EQ(twin->loadSymbols(), 0);
  std::string twinHeader = printed([twin] { twin->dumpHeader(); });
  const size_t data = twinHeader.find("ELFDATA2MSB");
  // Without this stop, the replace below would throw on a position that wasn't found.
  ASSERT_NE(data, std::string::npos);
  // Both byte-order names are 11 characters long, so swapping one for the other leaves the rest of
  // the header text in place.
  EXPECT_EQ(twinHeader.replace(data, 11, "ELFDATA2LSB"), header);
  for (const RecordDump& d : dumps) {
    SCOPED_TRACE(d.heading);
    const std::string text = printed([elf, &d] { (elf->*d.dump)(); });
    // Searching backwards from position 0 can match at the very start only, so this checks that
    // the dump begins with its heading.
    EXPECT_EQ(text.rfind(d.heading, 0), 0u) << text;
    EXPECT_NE(text.find(d.record), std::string::npos) << text;
    EXPECT_NE(text.find(d.line), std::string::npos) << text;
    EXPECT_EQ(printed([twin, &d] { (twin->*d.dump)(); }), text);
  }
}

// A damaged copy of the fixture fails at open or at loading its symbols,
// with its message, and leaves the object closed.
TEST_F(ElfFileTest, DamagedFilesFailWithTheirMessage) {
  const std::string native = fixtureBytes();
  const size_t symtab = sectionAt(native, kSymbolSection);
  const size_t strtab = sectionAt(native, kStringSection);
  // The size of the section-name table, taken from the undamaged bytes; one case below gives it to
  // the symbols' string table as well.
  const uint32_t nameTableSize = get32(native, sectionAt(native, 9) + 20);
  // `damage` edits a private copy, `atOpen` says whether open or the later symbol load has to
  // fail, and `message` is the entire output expected, so an additional line fails the case too.
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    bool atOpen;
    std::string message;
  };
  // Each case spoils one field and leaves the checks before it passing, so the message shows which
  // step stopped. A section count of 0xFFFF asks for 65535 * 40 = 2621400 bytes, more than the
  // file has. Giving both string tables the same size leaves the loader without one for symbols,
  // as it accepts none that is as big as the section names.
  const std::vector<Case> cases = {
      {"signature ELG", [](std::string& b) { b[3] = 'G'; }, true, "Invalid file signature: prog.elf\n"},
      {"shorter than a header", [](std::string& b) { b.resize(30); }, true, "Error reading: prog.elf\n"},
      {"no section headers", [](std::string& b) { put32(b, 32, 0); }, true, "No section headers in: prog.elf\n"},
      {"section headers past the end", [](std::string& b) { put32(b, 32, 0x7FFFFFF0); }, true,
       "Error seeking to offset 0x7ffffff0 in: prog.elf\n"},
      {"more section headers than bytes", [](std::string& b) { put16(b, 48, 0xFFFF); }, true,
       "Error reading: prog.elf\n"},
      {"section header records too small", [](std::string& b) { put16(b, 46, 8); }, true, "Error reading: prog.elf\n"},
      {"section names past the end", [&](std::string& b) { put32(b, sectionAt(b, 9) + 20, 0xFFFFFF00); }, true,
       "Error reading: prog.elf\n"},
      {"no symbol section", [&](std::string& b) { put32(b, symtab + 4, 1); }, false,
       "No symbol section in: prog.elf\n"},
      {"symbol strings as big as the section names", [&](std::string& b) { put32(b, strtab + 20, nameTableSize); },
       false, "Can't find symbol string table in: prog.elf\n"},
      {"symbols past the end", [&](std::string& b) { put32(b, symtab + 16, 0x10000); }, false,
       "Error seeking to offset 0x10000 in: prog.elf\n"},
      {"more symbols than bytes", [&](std::string& b) { put32(b, symtab + 20, 0xFFFFFFF0); }, false,
       "Error reading: prog.elf\n"},
      {"symbol strings past the end", [&](std::string& b) { put32(b, strtab + 16, 0xFFFFFFF0); }, false,
       "Error seeking to offset 0xfffffff0 in: prog.elf\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new copy for each case, so that damage doesn't add up.
    std::string bytes = native;
    c.damage(bytes);
    int result = 0;
    igElfFile* elf = nullptr;
    std::string text = printed([&] { elf = openBytes(bytes, &result); });
    if (!c.atOpen) {
      // Damage to the symbol data must go unnoticed by open, which doesn't read that part; the
      // load below then has to report it.
      ASSERT_EQ(result, 0) << text;
      // Replaces the text captured from open, so the comparison covers the output of the failing
      // call alone.
      text = printed([&] { result = elf->fillSymbolTable(table(), true); });
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(text, c.message);
    expectClosed(elf);
  }
  EXPECT_EQ(printed([this] { openBytes("", nullptr); }), "Error reading: prog.elf\n");
  auto* missing = make<igElfFile>();
  EXPECT_EQ(printed([missing] { EXPECT_EQ(missing->open("absent.elf"), 1); }), "Unable to open: absent.elf\n");
  expectClosed(missing);
}

TEST_F(ElfFileTest, NamesOutsideTheirTablesReadAsEmpty) {
  std::string bytes = fixtureBytes();
  // Symbol 4 is draw, and section 1 is .text; both name indices now point far beyond their string
  // tables. Symbol 3, first, gets a section index of 0xFFF0 where the file has 10 sections.
  put32(bytes, symbolAt(bytes, 4), 0xFFFFFF00);
  put32(bytes, sectionAt(bytes, 1), 0x7FFFFFFF);
  put16(bytes, symbolAt(bytes, 3) + 14, 0xFFF0);
  igElfFile* elf = openBytes(bytes);
  igSymbolTable* symbols = table();
  ASSERT_EQ(elf->fillSymbolTable(symbols, true), 0);
  // The entry stays in its place with its address and size; just the name is lost. Index 2 because
  // the empty record and the file symbol, which come before the functions, are left out.
  EXPECT_EQ(symbolsOf(symbols)[2], (Symbol{"", 0x0b, 11}));
  const std::string dump = printed([elf] {
    elf->dumpSectionHeaders();
    elf->dumpSymbols();
  });
  // The dump prints the index as stored in the file, followed by an empty name.
  EXPECT_NE(dump.find("sh_name:\t     0x7fffffff \"\"\n"), std::string::npos);
  EXPECT_NE(dump.find("st_name:\t     0xffffff00 \"\"\n"), std::string::npos);
  EXPECT_NE(dump.find("st_shndx:        0x0000fff0 \"\"\n"), std::string::npos);
}

TEST_F(ElfFileTest, AnEmptySymbolTableHasNoSymbolsAndStaysOpen) {
  std::string bytes = fixtureBytes();
  // 15 bytes is one short of a single 16-byte record, so the count comes to zero.
  put32(bytes, sectionAt(bytes, kSymbolSection) + 20, 15);
  igElfFile* elf = openBytes(bytes);
  int result = 0;
  // This message ends without a line break, unlike the others.
  EXPECT_EQ(printed([&] { result = elf->fillSymbolTable(table(), false); }), "No symbols in: prog.elf");
  EXPECT_EQ(result, 1);
  // The call answers 1 just as a failed load does, but the file is still open here, so the caller
  // still has to close it.
  EXPECT_NE(elf->_file, nullptr);
  EXPECT_EQ(elf->close(), 0);
  expectClosed(elf);
}

TEST_F(ElfFileTest, OpeningAgainReplacesTheTables) {
  const std::string bytes = fixtureBytes();
  igElfFile* elf = openBytes(bytes);
  ASSERT_EQ(elf->loadSymbols(), 0);
  // A second load on the same open file must succeed and take the place of the first one's tables.
  ASSERT_EQ(elf->loadSymbols(), 0);
  ASSERT_EQ(elf->open(kName), 0);
  // Opening again without closing drops the loaded symbols, while the section count is 10 once
  // more rather than 20.
  EXPECT_EQ(elf->_symbolCount, 0);
  EXPECT_EQ(elf->_sectionHeaderCount, kSectionCount);
  // The test's pool would report any table not given back at the end.
}

// After the double underscore, Q and a digit give the number of nested names, each preceded by its
// length: Q23Gfx6Canvas is two names, Gfx (3) and Canvas (6). What follows, such as Fv, doesn't
// appear in the result.
TEST_F(ElfFileTest, TheDemanglerMakesNamesReadable) {
  struct Case {
    const char* mangled;
    const char* readable;
  };
  // Just the Q form adds a qualifier: init__3GfxFv gives plain init, and __ct__3FooFv stays __ct
  // because no class name was taken. An operator code that isn't known is kept as written. In
  // 17List<PQ23Gfx3Box> the 17 covers the angle brackets too; P becomes a trailing star, and a
  // constructor repeats the class name without its arguments. A plain type argument such as i
  // leaves nothing between the brackets.
  const Case cases[] = {
      {"draw__Q23Gfx6CanvasFv", "Gfx::Canvas::draw"},
      {"__ct__Q23Gfx6CanvasFv", "Gfx::Canvas::Canvas"},
      {"__dt__Q23Gfx6CanvasFv", "Gfx::Canvas::~Canvas"},
      {"__eq__Q23Gfx6CanvasFRC6Canvas", "Gfx::Canvas::operator=="},
      {"init__3GfxFv", "init"},
      {"plain", "plain"},
      {"_start", "_start"},
      {"", ""},
      {"__as__Q13FooFRC3Foo", "Foo::operator="},
      {"__ls__Q13FooFi", "Foo::operator<<"},
      {"__ct__3FooFv", "__ct"},
      {"__xx__Q13FooFv", "Foo::__xx"},
      {"add__Q23Gfx17List<PQ23Gfx3Box>Fv", "Gfx::List<Gfx::Box*>::add"},
      {"__ct__Q23Gfx17List<PQ23Gfx3Box>Fv", "Gfx::List<Gfx::Box*>::List"},
      {"get__Q23Map16Map<Q23Key4K<i>>Fv", "Map::Map<Key::K<>>::get"},
      // Lengths beyond the name are cut at its end.
      {"f__Q21A9Bc", "A::Bc::f"},
      {"f__Q3", "f"},
      {"f__Q21A", "A::f"},
  };
  auto* elf = make<igElfFile>();
  for (const Case& c : cases) {
    char out[igElfFile::kNameBufferSize];
    // Names that aren't mangled, the empty one included, also answer 0 and are copied through.
    EXPECT_EQ(elf->demangle(c.mangled, out, sizeof out), 0);
    EXPECT_STREQ(out, c.readable) << c.mangled;
  }
  char args[64];
  EXPECT_EQ(igElfFile::demangleTemplateArguments("PPQ23Gfx6Canvas", args, sizeof args), 13);
  // Each leading P adds one star after the name, so two give a pointer to a pointer.
  EXPECT_STREQ(args, "Gfx::Canvas**");

  // A long name is cut at 255 characters; a small buffer keeps its zero.
  const std::string member(300, 'm');
  char out[igElfFile::kNameBufferSize];
  elf->demangle((member + "__Q13FooFv").c_str(), out, sizeof out);
  EXPECT_EQ(std::strlen(out), 255u);
  EXPECT_EQ(std::string(out, 5), "Foo::");
  char small[8];
  // Filled with x so that a closing zero can come from the demangler alone; 7 characters and the
  // zero use up the 8 bytes.
  std::memset(small, 'x', sizeof small);
  elf->demangle("draw__Q23Gfx6CanvasFv", small, sizeof small);
  EXPECT_STREQ(small, "Gfx::Ca");
  // Deep template nesting stops expanding rather than recursing without end.
  std::string deep = "x";
  // Each pass wraps the text so far in one more template class, 200 levels in all. The test asks
  // only that the call returns with a terminated text inside the buffer, not where the expansion
  // stops.
  for (int i = 0; i < 200; ++i) deep = "Q1" + std::to_string(deep.size() + 2) + "T<" + deep + ">";
  elf->demangle(("f__" + deep).c_str(), out, sizeof out);
  EXPECT_LE(std::strlen(out), 255u);
}

// The fuzz harness's seeds and the inputs it found: each is read, dumped,
// entered in symbol tables and demangled as the harness does.
TEST_F(ElfFileTest, FuzzRegressionInputsReadSafely) {
  const std::filesystem::path folder = koru2SourcePath("tests/engine/core/io/elf_fuzz_regressions");
  // The stored twin must match what `swapped` makes of the current fixture, so a change to either
  // one means writing this seed again.
  EXPECT_EQ(fileBytes(folder / "elf_symbols_swapped.o"), swapped(fixtureBytes())) << "the twin seed";
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = fileBytes(entry.path());
    ++inputs;
    // The output is thrown away: these inputs have no expected text, and what counts is that every
    // call returns and leaves terminated strings.
    printed([&] {
      // Starts as failed, so the dumps run only when open has reported success. The demangler and
      // close run in both cases.
      int result = 1;
      igElfFile* elf = openBytes(bytes, &result);
      if (result == 0) {
        elf->dumpHeader();
        elf->dumpSectionHeaders();
        // A load that fails closes the object, so for some inputs the second fill and the symbol
        // dump can meet an object without file or tables and must cope with that.
        elf->fillSymbolTable(table(), false);
        elf->fillSymbolTable(table(), true);
        elf->dumpSymbols();
      }
      char out[igElfFile::kNameBufferSize];
      // 600 bytes is well over the output buffer's size, so long names get cut. The call sees the
      // text up to its first zero byte.
      const std::string name = bytes.substr(0, 600);
      elf->demangle(name.c_str(), out, sizeof out);
      EXPECT_LT(std::strlen(out), sizeof out);
      igElfFile::demangleTemplateArguments(name.c_str(), out, sizeof out);
      EXPECT_LT(std::strlen(out), sizeof out);
      elf->close();
    });
  }
  // Keeps the test from passing on an empty folder, where the loop would check nothing.
  EXPECT_GE(inputs, 2);
}

}  // namespace
}  // namespace Gap::Core::testing
