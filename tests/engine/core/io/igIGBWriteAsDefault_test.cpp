// A class's write rule: the fields it names go to files as their defaults,
// what they point to stays out of the file, and the object is left as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igWriteAsDefault.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::testing {

// A node whose block and short are not written while its value is negative.
class igIGBWithheldNode : public igIGBTestNode {
  IG_DECLARE_META(igIGBWithheldNode)
};

namespace {
// The answer depends on the object as well as the field: with _value -1 both named fields are
// withheld, with 0 or more neither is. The name is tested first because strcmp cannot take a null
// pointer.
bool withholds(igObject* object, igMetaField* field) {
  const char* name = field->getFieldName();
  return static_cast<igIGBWithheldNode*>(object)->_value < 0 && name &&
         (std::strcmp(name, "_numbers") == 0 || std::strcmp(name, "_half") == 0);
}
// Runs as the class's field setup, which ties the rule to igIGBWithheldNode alone. The fields it
// names are inherited from igIGBTestNode, whose own meta object is not given the rule.
void setupWithheldNode() { igSetWriteAsDefaultRule(&igIGBWithheldNode::_Meta, &withholds); }
}  // namespace

IG_DEFINE_META(igIGBWithheldNode, igIGBTestNode, .fieldSetup = &setupWithheldNode)

namespace {

// Unusual values, so that finding the first one among the file's bytes means the block was stored
// and not that some size or index happened to match.
const int32_t kNumbers[] = {0x5a5a0001, 0x5a5a0002, 0x5a5a0003};

TEST(igIGBWriteAsDefaultTest, FieldsTheRuleNamesAreWrittenAsTheirDefaults) {
  igStartIGBWriteModel();
  // The positive value is the control: the same class and contents must then be written in full.
  for (const int value : {-1, 1}) {
    for (const bool swap : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "value " << value << (swap ? ", swapped" : ""));
      auto* node = static_cast<igIGBWithheldNode*>(igMetaObject::createInstance(igIGBWithheldNode::getClassMeta()));
      node->_value = value;
      node->_half = 5;
      node->_numbers = static_cast<int32_t*>(igMalloc(sizeof kNumbers));
      std::memcpy(node->_numbers, kNumbers, sizeof kNumbers);
      int written = 0;
      const std::string bytes = igbgen::writeObjectBytes(node, "node", swap, &written);
      ASSERT_GT(written, 0);
      const bool withheld = value < 0;
      int32_t first = kNumbers[0];
      // The search needs the integer as the file stores it. On a little-endian host 0x5a5a0001 is
      // 01 00 5a 5a in a plain file and 5a 5a 00 01 in a swapped one.
      if (swap) first = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(first)));
      // Both sides are booleans, so this checks two things: the bytes are absent when withheld and
      // present otherwise.
      EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(&first), 4)) == std::string::npos, withheld)
          << "the block is in the file only when written";
      EXPECT_EQ(node->_half, 5) << "the object is unchanged";
      ASSERT_NE(node->_numbers, nullptr);
      EXPECT_EQ(std::memcmp(node->_numbers, kNumbers, sizeof kNumbers), 0);

      int result = 0;
      igIGBFile* directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "withheld.igb", &result);
      ASSERT_NE(directory, nullptr);
      EXPECT_GT(result, 0);
      igIGBWithheldNode* read = nullptr;
      for (int i = 0; i < directory->getEntryCount() && !read; ++i) {
        // The entry's kind is checked before the cast, since the reference of a memory entry is a
        // block and not an igObject.
        if (!directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
        auto* object = static_cast<igObject*>(directory->getRef(i));
        if (object && object->isOfType(igIGBWithheldNode::getClassMeta()))
          read = static_cast<igIGBWithheldNode*>(object);
      }
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->_value, value);
      // The node held 5 when written, so a 0 here shows that the file carried the default and not
      // the object's value.
      EXPECT_EQ(read->_half, withheld ? 0 : 5);
      if (withheld) {
        EXPECT_EQ(read->_numbers, nullptr);
      } else {
        ASSERT_NE(read->_numbers, nullptr);
        EXPECT_EQ(std::memcmp(read->_numbers, kNumbers, sizeof kNumbers), 0);
      }
      igbgen::releaseReadDirectory(directory);
      node->release();
    }
  }
}

}  // namespace
}  // namespace Gap::Core::testing
