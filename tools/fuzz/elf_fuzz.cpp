// libFuzzer harness of the ELF program-file reader: each input is read as a
// program file through a memory file: opened (header, section headers and
// their names), its symbols loaded and entered in symbol tables (all of them,
// then the functions alone), its header, sections and symbols dumped, and its
// first bytes made readable by the demangler as a name and as template
// arguments. Every name the reader hands out must lie inside its table.
//
// After every input the pools must hold what they held before and their
// heaps must be sound (tools/fuzz/enginePools.h).
//
// The seeds are the files of the regression folder (our own 32-bit object and
// its byte-swapped twin among them); ELF_FUZZ_WRITE_SEEDS=<folder> therefore
// writes none and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/io/igElfFile.h"
#include "engine/core/io/igFile.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igSymbolTable.h"
#include "tools/fuzz/engineHarness.h"

namespace {

using namespace Gap::Core;

constexpr const char* kHarness = "elf_fuzz";
constexpr const char* kName = "fuzz.elf";
// The bytes of an input demangled as a name.
constexpr std::size_t kNameBytes = 600;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", kHarness, what);
  std::abort();
}

// A name the reader handed out lies, with its zero, inside its table (or is
// the empty text of a name it has none for).
void checkName(const char* name, const char* table, int size) {
  if (!name) fail("a name is null");
  if (*name == '\0') return;
  if (!table || name < table || name >= table + size) fail("a name lies outside its table");
  if (std::strlen(name) > static_cast<std::size_t>(table + size - name)) fail("a name runs past its table");
}

void checkNames(igElfFile* elf) {
  igElfSectionHeader section;
  for (int i = 0; i < elf->_sectionHeaderCount; ++i)
    if (elf->getSection(i, section))
      checkName(elf->getSectionName(section), elf->_sectionHeaderStringTable, elf->_sectionHeaderStringTableSize);
  igElfSymbol symbol;
  for (int i = 0; i < elf->_symbolCount; ++i)
    if (elf->getSymbol(i, symbol))
      checkName(elf->getSymbolName(symbol), elf->_symbolStringTable, elf->_symbolStringTableSize);
}

void fillTable(igElfFile* elf, bool functionsOnly) {
  igSymbolTable* table = igSymbolTable::instantiateFromPool(nullptr);
  if (!table) fail("no symbol table");
  elf->fillSymbolTable(table, functionsOnly);
  table->release();
}

void demangleInput(igElfFile* elf, const uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size < kNameBytes ? size : kNameBytes);
  for (int capacity : {igElfFile::kNameBufferSize, 8, 1}) {
    char out[igElfFile::kNameBufferSize];
    std::memset(out, 'x', sizeof out);
    elf->demangle(name.c_str(), out, capacity);
    if (std::strlen(out) >= static_cast<std::size_t>(capacity)) fail("a readable name overruns its buffer");
    const int written = igElfFile::demangleTemplateArguments(name.c_str(), out, capacity);
    if (written < 0 || written >= capacity || std::strlen(out) != static_cast<std::size_t>(written))
      fail("template arguments overrun their buffer");
  }
}

void readOnce(const uint8_t* data, std::size_t size) {
  igMemoryFile::registerMemoryFile(kName, const_cast<uint8_t*>(data), static_cast<unsigned int>(size));
  igElfFile* elf = igElfFile::instantiateFromPool(nullptr);
  if (!elf) fail("no ELF file object");
  if (elf->open(kName) == 0) {
    checkNames(elf);
    elf->dumpHeader();
    elf->dumpSectionHeaders();
    fillTable(elf, false);
    checkNames(elf);
    fillTable(elf, true);
    elf->dumpSymbols();
  }
  demangleInput(elf, data, size);
  elf->release();
  igMemoryFile::unregisterMemoryFile(kName);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzharness::startEngine(kHarness);
  igSetReportHandler(&fuzzharness::dropReport);
  // The dumps format their lines only while the echo is on: the echoes are
  // turned on again, and the harness's standard output goes nowhere.
  if (!std::freopen("/dev/null", "w", stdout)) fail("the standard output cannot be dropped");
  igSetStdOutEcho(true);
  igSetStdErrEcho(true);
  igMemoryFile::registerClass();
  igElfFile::registerClass();
  igSymbolTable::registerClass();
  // Every file the reader makes is a memory file.
  igFile::getClassMeta()->_abstractProxy = &igProxyTo<igMemoryFile>;
  if (std::getenv("ELF_FUZZ_WRITE_SEEDS")) {
    std::fprintf(stderr, "%s: the seeds are the regression folder's files\n", kHarness);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzharness::runInput(kHarness, [&] { readOnce(data, size); });
  return 0;
}
