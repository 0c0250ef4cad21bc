// Files of the engine's own writer (one of them then altered) that showed
// faults once read and used as the game uses them; they are kept in
// fixtures/. Each runs in a fresh Core with every class of every library
// registered, so that a crash fails the test instead of ending the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemoryPool.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/object/igEveryClass.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"
#include "tests/test_paths.h"
#include "tools/fuzz/enginePools.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::testing {

namespace {

std::string fixtureBytes(const char* name) {
  std::ifstream in(koru2SourcePath("tests/engine/core/io/fixtures") / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file read from the fixture (its reports kept in igCapturedReports),
// and readFile's result in `result`.
igIGBFile* readFixture(const char* name, int* result) {
  const std::string bytes = fixtureBytes(name);
  igCapturedReports captured;
  igIGBFile* directory = bytes.empty() ? nullptr : igReadIGBBytes(bytes, result, name);
  return directory;
}

// The pools whose heap is damaged, a line each.
std::string damagedHeaps() {
  std::string findings;
  for (igMemoryPool* pool : fuzzpools::pools())
    if (pool->checkHeap()) findings += std::string("the heap of pool ") + pool->getName() + " is damaged\n";
  return findings;
}

// A file that puts an object of another class into a reference, or run-time
// machinery into the file, fails its read with a report that names it.
TEST(IGBEngineFiles, FilesHoldingWhatNoFileMayHoldFailTheRead) {
  igRunWithEveryClass([] {
    const struct {
      const char* file;
      const char* report;
    } kCases[] = {
        {"reference-of-wrong-class.igb",
         "igSorter::_dlistFirst: the file gives a igNonRefCountedAttrList where a igDisplayListAttr belongs"},
        {"sorter-list-of-wrong-class.igb",
         "igSorter::_dlistFirst: the file gives a igNonRefCountedAttrList where a igDisplayListAttr belongs"},
        // The file holds the context's timer and pools as well: the first of
        // them in the file fails the read.
        {"console-context-in-file.igb", "which is made at run time only and never read from a file"},
    };
    std::string findings;
    for (const auto& c : kCases) {
      int result = 0;
      igbgen::releaseReadDirectory(readFixture(c.file, &result));
      if (result >= 0) findings += std::string(c.file) + ": read (" + std::to_string(result) + " entries)\n";
      if (igCapturedReports::joinedTexts().find(c.report) == std::string::npos)
        findings += std::string(c.file) + ": no report \"" + c.report + "\" in:\n" + igCapturedReports::joinedTexts();
    }
    return findings + damagedHeaps();
  });
}

// Each named object of the file is deep-copied; the copies and the file are
// released and the pools' heaps must be sound: a multi list's copy has
// storage of its own, and copies share the class descriptions, whose
// references to each other form cycles.
TEST(IGBEngineFiles, DeepCopiesOfObjectsReadFromFilesLeaveThePoolHeapsSound) {
  igRunWithEveryClass([] {
    std::string findings;
    for (const char* file : {"image-converter-deep-copy.igb", "attr-pool-deep-copy.igb"}) {
      int result = 0;
      igIGBFile* directory = readFixture(file, &result);
      if (result <= 0) findings += std::string(file) + ": the read failed:\n" + igCapturedReports::joinedTexts();
      std::vector<igObject*> copies;
      for (int i = 0; directory && i < directory->getCount(); ++i) {
        igDirEntry* entry = directory->getEntry(i);
        if (!entry->getName() || !entry->isOfType(igObjectDirEntry::getClassMeta())) continue;
        if (auto* object = static_cast<igObject*>(directory->getRef(i))) copies.push_back(object->createCopy(1));
      }
      if (copies.empty()) findings += std::string(file) + ": nothing was copied\n";
      for (igObject* copy : copies) igObject::releaseIfSet(copy);
      igbgen::releaseReadDirectory(directory);
      const std::string damage = damagedHeaps();
      if (!damage.empty()) findings += std::string(file) + ": " + damage;
    }
    return findings;
  });
}

}  // namespace

}  // namespace Gap::Core::testing
