// One fresh object of every creatable, persistent Core class that is not
// run-time machinery (which no file holds), each written alone into an IGB
// file by the engine's writer, must give the same bytes as when
// fixtures/every_core_class.txt was written: a change of any class's
// stored fields (order, kind, size, default) changes its file. The fixture
// keeps, per class, the file's size and a 64-bit FNV-1a hash of its bytes.
//
// One file per class: a file's string table is ordered by the strings'
// addresses, so a file of many classes would change with any change of the
// string pool's order. For the same reason the record descriptors are left
// out: their sub-field names are texts of the program image, whose order any
// build may change (the catalogue shows them).
//
// A file also follows the heap's layout: the writer orders the entries by
// their objects' addresses, so where the allocator places the objects of a
// class's graph (a pool's cache of freed blocks hands them back in another
// order than its bins) changes the file without any change of fields.
//
// The fixture is written only on purpose, after a change that is meant to
// change the files:
//
//   KORU2_UPDATE_IGB_FIXTURE=1 core_tests --gtest_filter='IGBEveryClass*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"
#include "tests/engine/core/object/igEveryClass.h"
#include "tests/test_paths.h"

namespace Gap::Core::testing {

namespace {

std::filesystem::path fixturePath() {
  return koru2SourcePath("tests/engine/core/io") / "fixtures" / "every_core_class.txt";
}

// The Core classes written, by name.
std::vector<igMetaObject*> writtenClasses() {
  std::vector<igMetaObject*> classes;
  for (igMetaObject* meta : igRegisteredClasses()) {
    const char* library = igLibraryOf(meta);
    if (library && std::strcmp(library, "core") == 0 && !meta->_abstractState && meta->_persistent &&
        !meta->isRunTimeOnly() && !meta->isOfType(igCompoundMetaField::getClassMeta()))
      classes.push_back(meta);
  }
  std::sort(classes.begin(), classes.end(),
            [](igMetaObject* a, igMetaObject* b) { return std::strcmp(a->getName(), b->getName()) < 0; });
  return classes;
}

// "<size> <hash>" of the file of one fresh object of the class, alone in
// its directory.
std::string writeOne(igMetaObject* meta, std::string* findings) {
  igObject* object = igMetaObject::createInstance(meta);
  if (!object) {
    *findings += std::string(meta->getName()) + ": no object was created\n";
    return "";
  }
  igIGBFile* file = igIGBFile::instantiateFromPool(nullptr);
  file->addObject(object, meta->getName());
  object->release();
  int result = 0;
  const std::string bytes = igWriteIGBBytes(file, &result);
  file->release();
  if (result <= 0) *findings += std::string(meta->getName()) + ": the writer answered " + std::to_string(result) + "\n";
  uint64_t hash = 0xcbf29ce484222325u;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3u;
  char text[48];
  std::snprintf(text, sizeof text, "%zu %016" PRIx64, bytes.size(), hash);
  return text;
}

TEST(IGBEveryClass, OneObjectOfEveryCoreClassWritesTheFixtureBytes) {
  igRunWithEveryClass([] {
    igIGBSinkFile::registerClass();
    std::string findings;
    std::map<std::string, std::string> written;
    for (igMetaObject* meta : writtenClasses()) written[meta->getName()] = writeOne(meta, &findings);
    const char* update = std::getenv("KORU2_UPDATE_IGB_FIXTURE");
    if (update && std::strcmp(update, "1") == 0) {
      std::filesystem::create_directories(fixturePath().parent_path());
      std::ofstream out(fixturePath(), std::ios::binary);
      for (const auto& [name, file] : written) out << name << " " << file << "\n";
      return findings;
    }
    std::map<std::string, std::string> expected;
    std::ifstream in(fixturePath(), std::ios::binary);
    for (std::string name, size, hash; in >> name >> size >> hash;) expected[name] = size + " " + hash;
    for (const auto& [name, file] : expected) {
      const auto found = written.find(name);
      if (found == written.end())
        findings += name + ": in the fixture, not written\n";
      else if (found->second != file)
        findings += name + ": written " + found->second + ", the fixture has " + file + " (size, hash)\n";
    }
    for (const auto& [name, file] : written)
      if (!expected.count(name)) findings += name + ": written, not in the fixture\n";
    return findings;
  });
}

}  // namespace

}  // namespace Gap::Core::testing
