// The reader's two optional modes: cached meta information (one field list
// per class, computed once per file) must read the same objects as the
// reading without it; blind objects let a file name classes the program
// does not know, rebuilt from the file's description, and refuse
// descriptions whose sizes do not fit their types.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/services/igStringRefPool.h"
#include "game/app/DefaultSettingsText.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"
#include "tests/engine/core/services/igFreshCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::testing {

namespace {

// Sets the reader options for the life of the value, through the override
// a read takes its cache setting from.
struct ReadOptions {
  ReadOptions(bool cache, bool blind) {
    igIGBFile::_optionsRead = true;
    igIGBFile::_overrideCacheMetaInfo = true;
    igIGBFile::_cacheMetaInfoOption = cache;
    igIGBFile::_blindObjects = blind;
  }
  ~ReadOptions() {
    igIGBFile::_overrideCacheMetaInfo = false;
    igIGBFile::_cacheMetaInfoOption = true;
    igIGBFile::_blindObjects = false;
  }
};

// A pointer as the slot that holds what it points at ("-" for null, "?"
// for an address no slot holds).
std::string slotText(const std::map<const void*, int>& slots, const void* pointer) {
  if (!pointer) return "-";
  auto found = slots.find(pointer);
  return found == slots.end() ? "?" : std::to_string(found->second);
}

std::string bytesText(const void* bytes, int size) {
  std::string text;
  char hex[4];
  for (int k = 0; k < size; ++k) {
    std::snprintf(hex, sizeof hex, "%02x", static_cast<const unsigned char*>(bytes)[k]);
    text += hex;
  }
  return text;
}

// What the directory holds, independent of addresses: each slot's object
// (its class and every field, references as slots) or block (its bytes,
// reference elements as slots).
std::string describe(igIGBFile* directory) {
  std::map<const void*, int> slots;
  for (int i = 0; i < directory->getCount(); ++i) slots.emplace(directory->getRef(i), i);
  std::string text;
  const int first = igMetaObject::getObjectFieldCount();
  for (int i = 0; i < directory->getCount(); ++i) {
    igDirEntry* entry = directory->getEntry(i);
    void* ref = entry ? entry->_ref : nullptr;
    text += std::to_string(i) + ": ";
    if (!ref) {
      text += "empty\n";
    } else if (entry->isOfType(igMemoryDirEntry::getClassMeta())) {
      auto* block = static_cast<igMemoryDirEntry*>(entry);
      if (!block->hasReferences()) text += "block " + bytesText(ref, block->_memSize);
      for (int k = 0; block->hasReferences() && k < block->_memSize / 4; ++k)
        text += slotText(slots, static_cast<void**>(ref)[k]) + " ";
    } else {
      auto* object = static_cast<igObject*>(ref);
      igMetaObject* meta = object->getMeta();
      text += meta->getName();
      for (int f = first; f < meta->getMetaFieldCount(); ++f) {
        igMetaField* field = meta->getMetaField(f);
        text += std::string(" ") + (field->getFieldName() ? field->getFieldName() : "") + "=";
        const void* at = field->getFieldAddress(object);
        if (field->isOfType(igStringMetaField::getClassMeta())) {
          const char* string = static_cast<const igStringRef*>(at)->getString();
          text += string ? std::string("'") + string + "'" : "null";
        } else if (field->isOfType(igRefMetaField::getClassMeta())) {
          for (int k = 0; k < field->_size / 4; ++k) text += slotText(slots, static_cast<void* const*>(at)[k]) + ",";
        } else {
          text += bytesText(at, field->_size);
        }
      }
    }
    text += "\n";
  }
  return text;
}

// What a read of the bytes gives: readFile's result and the description of
// the directory (empty when the read failed).
std::string readAndDescribe(const std::string& bytes, bool cache, bool blind, int* result) {
  ReadOptions options(cache, blind);
  igIGBFile* directory = igReadIGBBytes(bytes, result);
  std::string text;
  if (*result >= 0) text = describe(directory);
  igbgen::releaseReadDirectory(directory);
  return text;
}

// A node list with every kind of the node's fields, its blocks and texts,
// and a list holding the nodes, written by the engine's writer.
std::string nodeFile(bool swap) {
  igSmartPointer<igIGBFile> directory;
  directory.adopt(igIGBFile::instantiateFromPool(nullptr));
  igSmartPointer<igObjectList> list;
  list.adopt(igObjectList::instantiateFromPool(nullptr));
  igIGBTestNode* previous = nullptr;
  for (int n = 0; n < 3; ++n) {
    auto* node = igIGBTestNode::instantiateFromPool(nullptr);
    node->_value = 10 * n + 1;
    node->_half = static_cast<int16_t>(-n);
    node->_label.adopt(igInternShared(n == 1 ? "" : "label"));
    if (previous) {
      node->_next = previous;
      previous->addRef();
    }
    list->append(node);
    previous = node;
    node->release();
  }
  directory->addObject(list, "nodes");
  directory->_endianSwap = swap;
  return igWriteIGBBytes(directory);
}

// A file of one object of a class the program does not know, whose parent
// is the two-int class igIGBMatchBase: the values of the parent's two fields
// and the child's descriptors (type, internal index, size) after the
// parent's.
std::string blindFile(const std::vector<int16_t>& ownDescriptors, int ownValues, const char* name = "igIGBBlindChild",
                      const char* parentName = nullptr) {
  igIGBBuilder file;
  const int base = file.addProgramClass(parentName ? parentName : "igIGBMatchBase", igIGBBuilder::kObject);
  const int intType = file.typeIndexOf("igIntMetaField");
  igIGBBuilder::Class child{name, 1, 0, 2 + ownValues, base, 4 + ownValues};
  child.descriptorShorts = {static_cast<int16_t>(intType), 2, 4, static_cast<int16_t>(intType), 3, 4};
  child.descriptorShorts.insert(child.descriptorShorts.end(), ownDescriptors.begin(), ownDescriptors.end());
  file.classes.push_back(child);
  const int childIndex = static_cast<int>(file.classes.size()) - 1;
  file.addObjectEntry(childIndex);
  std::vector<int32_t> values = {5, 6};
  for (int k = 0; k < ownValues; ++k) values.push_back(0);
  file.objects.push_back({childIndex, values});
  return file.bytes();
}

}  // namespace

// The options come from the CORE section of the settings the Core starts
// with; without them blind objects are off and a reader keeps its own
// cache setting.
TEST(IGBReadOptionsTest, TheOptionsComeFromTheCoreSettings) {
  igRunInFreshCore([] {
    std::string findings;
    // After a read, as the options are taken then.
    int result = 0;
    igbgen::releaseReadDirectory(igReadIGBBytes(std::string(), &result));
    if (igIGBFile::_blindObjects || igIGBFile::_overrideCacheMetaInfo || !igIGBFile::_cacheMetaInfoOption)
      findings += "the defaults are blindObjects false, overrideCacheMetaInfo false, cacheMetaInfo true\n";
    return findings;
  });
  const std::string text = std::string(kDefaultSettingsText) +
                           "\n[CORE]\nblindObjects = true\noverrideCacheMetaInfo = true\ncacheMetaInfo = false\n";
  igRunInFreshCore(text.c_str(), [] {
    std::string findings;
    // The first read takes them.
    int result = 0;
    igbgen::releaseReadDirectory(igReadIGBBytes(std::string(), &result));
    if (!igIGBFile::_blindObjects) findings += "blindObjects is not on\n";
    if (!igIGBFile::_overrideCacheMetaInfo) findings += "overrideCacheMetaInfo is not on\n";
    if (igIGBFile::_cacheMetaInfoOption) findings += "cacheMetaInfo is not off\n";
    return findings;
  });
}

// Files of the writer (both byte orders) and files of classes grown or
// shrunk since they were written read to the same objects with the cache,
// and a file before version 4 (no field maps) reads without it.
TEST(IGBReadOptionsTest, ReadsWithTheCacheEqualThoseWithout) {
  igStartIGBReadModel();
  igObjectList::registerClass();
  std::vector<std::pair<std::string, std::string>> files = {{"writer's file", nodeFile(false)},
                                                            {"writer's file, swapped", nodeFile(true)}};
  for (int childStored : {3, 4, 5}) {
    igIGBBuilder file;
    const int base = file.addProgramClass("igIGBMatchBase", igIGBBuilder::kObject);
    const int child = file.addProgramClass("igIGBMatchChild", base);
    file.classes[child].stored = childStored;
    std::vector<int32_t> values;
    for (int k = 0; k < childStored; ++k) values.push_back(k + 1);
    file.addObjectEntry(child);
    file.objects.push_back({child, values});
    files.push_back({"child of " + std::to_string(childStored) + " values", file.bytes()});
  }
  files.push_back({"version 3", igVersion3File(false).bytes(false)});
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    int plain = 0;
    int cached = 0;
    const std::string without = readAndDescribe(bytes, false, false, &plain);
    const std::string with = readAndDescribe(bytes, true, false, &cached);
    EXPECT_GT(plain, 0);
    EXPECT_EQ(cached, plain);
    EXPECT_FALSE(without.empty());
    EXPECT_EQ(with, without);
  }
}

// Blind objects on, a file whose classes are all known reads as with them
// off; a class the program does not know is rebuilt under its parent (the
// object holds the parent's values), registered, and serves later files.
TEST(IGBReadOptionsTest, UnknownClassesAreRebuiltWithBlindObjects) {
  igStartIGBReadModel();
  igObjectList::registerClass();
  {
    int plain = 0;
    int blind = 0;
    const std::string bytes = nodeFile(false);
    EXPECT_EQ(readAndDescribe(bytes, false, true, &blind), readAndDescribe(bytes, false, false, &plain));
    EXPECT_EQ(blind, plain);
  }
  const int intType = igIGBBuilder().typeIndexOf("igIntMetaField");
  const int arrayType = igIGBBuilder().typeIndexOf("igIntArrayMetaField");
  // Own fields: an int at internal index 4, an array of two ints at 7 (two
  // fillers before it).
  const std::string bytes = blindFile({static_cast<int16_t>(intType), 4, 4, static_cast<int16_t>(arrayType), 7, 8}, 2);
  {
    ReadOptions off(false, false);
    int result = 0;
    igbgen::releaseReadDirectory(igReadIGBBytes(bytes, &result));
    EXPECT_EQ(result, -1) << "without blind objects the class is refused";
    EXPECT_EQ(igMetaObject::findMetaObject("igIGBBlindChild"), nullptr);
  }
  for (bool cache : {false, true}) {
    ReadOptions on(cache, true);
    int result = 0;
    igIGBFile* directory = igReadIGBBytes(bytes, &result);
    ASSERT_EQ(result, 1);
    auto* object = static_cast<igIGBMatchBase*>(directory->getRef(0));
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->isOfType(igIGBMatchBase::getClassMeta()));
    EXPECT_EQ(object->_a, 5);
    EXPECT_EQ(object->_b, 6);
    igbgen::releaseReadDirectory(directory);
  }
  igMetaObject* rebuilt = igMetaObject::findMetaObject("igIGBBlindChild");
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->_parent, igIGBMatchBase::getClassMeta());
  EXPECT_TRUE(rebuilt->isComplete());
  struct Added {
    const char* name;
    int internalIndex;
    int size;
    bool persistent;
  };
  const Added expected[] = {
      {"Generated", 4, 4, true}, {"fakeField", 5, 1, false}, {"fakeField", 6, 1, false}, {"Generated", 7, 8, true}};
  const int first = igIGBMatchBase::getClassMeta()->getMetaFieldCount();
  ASSERT_EQ(rebuilt->getMetaFieldCount(), first + 4);
  int end = static_cast<int>(sizeof(igIGBMatchBase));
  for (int k = 0; k < 4; ++k) {
    igMetaField* field = rebuilt->getMetaField(first + k);
    SCOPED_TRACE(k);
    EXPECT_STREQ(field->getFieldName(), expected[k].name);
    EXPECT_EQ(field->_internalIndex, expected[k].internalIndex);
    EXPECT_EQ(field->_size, expected[k].size);
    EXPECT_EQ(field->_persistent, expected[k].persistent);
    EXPECT_GE(field->_offset, end) << "fields follow one another";
    end = field->_offset + field->_size;
  }
  EXPECT_GE(rebuilt->_sizeofSize, end);
  EXPECT_EQ(rebuilt->_sizeofSize % rebuilt->_requiredAlignment, 0);
}

// A rebuilt field takes its size from the file: a size its type cannot have
// (smaller than an int, not a whole number of array elements), a type the
// program does not know and an abstract parent fail the read, and each
// failed read gives back what it took.
TEST(IGBReadOptionsTest, BlindDescriptionsThatDoNotFitAreRefused) {
  igStartIGBReadModel();
  igObjectList::registerClass();
  const igIGBBuilder types;
  const auto type = [&](const char* name) { return static_cast<int16_t>(types.typeIndexOf(name)); };
  struct Case {
    const char* what;
    std::vector<int16_t> descriptors;
    const char* parent;
    bool reads;
  };
  const Case cases[] = {
      {"an int of 4 bytes", {type("igIntMetaField"), 4, 4}, nullptr, true},
      {"an int of 1 byte", {type("igIntMetaField"), 4, 1}, nullptr, false},
      {"an int of 8 bytes", {type("igIntMetaField"), 4, 8}, nullptr, false},
      {"an int array of 12 bytes", {type("igIntArrayMetaField"), 4, 12}, nullptr, true},
      {"an int array of 6 bytes", {type("igIntArrayMetaField"), 4, 6}, nullptr, false},
      {"a field of no bytes", {type("igBoolMetaField"), 4, 0}, nullptr, false},
      {"a type index past the types", {static_cast<int16_t>(types.typeNames.size() + 3), 4, 4}, nullptr, false},
      {"an abstract parent", {type("igIntMetaField"), 4, 4}, "igMetaField", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadOptions on(false, true);
    // A class rebuilt once is known from then on: each case names its own.
    const std::string name = "igIGBBlindCase" + std::to_string(n++);
    const std::string bytes = blindFile(c.descriptors, 1, name.c_str(), c.parent);
    igExpectNoGrowth([&] {
      int result = 0;
      igbgen::releaseReadDirectory(igReadIGBBytes(bytes, &result));
      EXPECT_EQ(result >= 0, c.reads);
    });
  }
}

}  // namespace Gap::Core::testing
