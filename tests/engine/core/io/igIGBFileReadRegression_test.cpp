// Damaged files, found by fuzzing the IGB reader (kept next to this source)
// or built to the same effect: each must give back every byte of pool memory
// the read took, including objects that the file makes hold each other. The
// blocks no field holds belong to the reader, who frees them with the
// directory (igbgen::releaseReadDirectory).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/math/igMathSetup.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"
#include "tests/test_paths.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::testing {

namespace {

std::string fuzzFile(const char* name) {
  const std::filesystem::path path = koru2SourcePath("tests/engine/core/io/fuzz_regressions") / name;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int readAndRelease(const std::string& bytes) {
  int result = 0;
  igbgen::releaseReadDirectory(igReadIGBBytes(bytes, &result));
  return result;
}

// Reads the bytes twice and expects the second read to give back all it took.
void expectNoPoolGrowth(const std::string& bytes, bool readSucceeds) {
  igExpectNoGrowth([&] { EXPECT_EQ(readAndRelease(bytes) >= 0, readSucceeds); });
}

}  // namespace

// A read that fails after memory blocks were made but before the object
// record that takes a block was read (or when that record is bad) must still
// free the block; a list whose block holds the list itself is refused; a
// flag byte of 255 is read as true (undefined in a bool otherwise); a list
// whose data names an object entry reads with no data, leaving the block to
// the reader.
TEST(IGBReadRegressionTest, FuzzedFilesGiveBackEveryBlock) {
  igStartIGBReadModel();
  igObjectList::registerClass();
  Gap::Math::registerMathTypes();
  struct Case {
    const char* name;
    bool readSucceeds;
  };
  for (const Case& test :
       {Case{"leak-objectlist-record-swapped.igb", false}, Case{"leak-block-record-of-wrong-class.igb", false},
        Case{"leak-block-truncated-object-section.igb", false}, Case{"cycle-objectlist-holds-itself.igb", false},
        Case{"cycle-objectlist-holds-itself-2.igb", false}, Case{"bool-flag-byte-255.igb", true},
        Case{"leak-list-data-names-object-entry.igb", true},
        Case{"doublefree-two-lists-own-one-block-read-fails.igb", false}}) {
    SCOPED_TRACE(test.name);
    const std::string bytes = fuzzFile(test.name);
    ASSERT_FALSE(bytes.empty());
    expectNoPoolGrowth(bytes, test.readSucceeds);
  }
}

// What objects hold, as a file says it: nodes (whose `_next` counts its
// target) and object lists (whose block of object references is counted
// when its entry says so).
TEST(IGBReadRegressionTest, WhatTheObjectsHoldMustBeGivenBackWhenTheyGo) {
  igStartIGBReadModel();
  igObjectList::registerClass();
  struct Case {
    const char* name;
    // The _next of node entries 0 and 1.
    int next0, next1;
    // Memory entries 4 and 5: counted, and the entry their word names (-1 none).
    bool counted4;
    int word4, word5;
    // The _data of list entries 2 and 3.
    int data2, data3;
    bool readSucceeds;
    // List 3's record claims more elements than its block holds, so the
    // read fails among the records, before the blocks are read.
    bool overfull3 = false;
  };
  const Case cases[] = {
      {"a node holds the next, a list a node", 1, -1, true, 0, -1, 4, 5, true},
      {"a node holds itself", 0, -1, true, -1, -1, 4, 5, false},
      {"two nodes hold each other", 1, 0, true, -1, -1, 4, 5, false},
      {"a list holds itself through its block", -1, -1, true, 2, -1, 4, 5, false},
      {"two lists hold each other", -1, -1, true, 3, 2, 4, 5, false},
      {"a node holds a list that holds the node", 2, -1, true, 0, -1, 4, 5, false},
      {"two lists own one block", -1, -1, true, 0, -1, 4, 4, false},
      {"two lists own one block and the second's record fails", -1, -1, true, -1, -1, 4, 4, false, true},
      {"a list gives back a count its block never took", -1, -1, false, 0, -1, 4, 5, false},
      {"a list's data names a node: the counted block is the reader's", -1, -1, true, 0, -1, 0, 5, true},
      {"no list holds either block", -1, -1, true, 1, 0, -1, -1, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    igIGBBuilder file;
    const int node = file.addProgramClass("igIGBTestNode", igIGBBuilder::kNamedObject);
    const int dataList = file.addProgramClass("igDataList", igIGBBuilder::kObject);
    const int list = file.addProgramClass("igObjectList", dataList);
    const int objectRef = file.typeIndexOf("igObjectRefMetaField");
    file.addObjectEntry(node);
    file.addObjectEntry(node);
    file.addObjectEntry(list);
    file.addObjectEntry(list);
    file.addMemoryEntry(4, objectRef, test.counted4);
    file.addMemoryEntry(4, objectRef, true);
    // _name, _next, _label, _value, _half, _numbers, _bytes
    file.objects.push_back({node, {-1, test.next0, -1, 0, 0, -1, -1}});
    file.objects.push_back({node, {-1, test.next1, -1, 0, 0, -1, -1}});
    // _count, _capacity, _data: one element when the data names a block.
    for (int data : {test.data2, test.data3}) {
      int count = data >= 4 ? 1 : 0;
      if (test.overfull3 && file.objects.size() == 3) count = 2;
      file.objects.push_back({list, {count, count, data}});
    }
    for (int32_t word : {test.word4, test.word5}) file.memory.append(reinterpret_cast<const char*>(&word), 4);
    expectNoPoolGrowth(file.bytes(), test.readSucceeds);
  }
}

// A list of strings takes its block of string words from the file, where
// each word names a string of the file's table: the read turns each word
// into its string in place, never taking the word itself for a string.
TEST(IGBReadRegressionTest, AStringListReadsItsStringsInEitherByteOrder) {
  igStartIGBReadModel();
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    igExpectNoGrowth([&] {
      auto* written = igStringRefList::instantiateFromPool(nullptr);
      for (const char* text : {"alpha", "beta", "alpha"}) written->append(igPooledString(text));
      int result = 0;
      const std::string bytes = igbgen::writeObjectBytes(written, "names", swap, &result);
      written->release();
      ASSERT_GT(result, 0);
      igIGBFile* directory = igReadIGBBytes(bytes, &result);
      ASSERT_GE(result, 0);
      igStringRefList* read = nullptr;
      for (int i = 0; i < directory->getEntryCount() && !read; ++i) {
        if (!directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
        auto* object = static_cast<igObject*>(directory->getRef(i));
        if (object && object->isOfType(igStringRefList::getClassMeta())) read = static_cast<igStringRefList*>(object);
      }
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->getCount(), 3);
      EXPECT_STREQ(read->get(0).getString(), "alpha");
      EXPECT_STREQ(read->get(1).getString(), "beta");
      EXPECT_STREQ(read->get(2).getString(), "alpha");
      igbgen::releaseReadDirectory(directory);
    });
  }
}

}  // namespace Gap::Core::testing
