/*
 * Checks meta fields that describe a whole record as a list of sub-fields. A table first pins the
 * layout of six record kinds; the later tests then use single kinds to check byte swapping, the
 * packed and raw forms, comparing, copying, resetting and text. Records are made by the fixture's
 * kit, and their values live in the plain byte buffers a_ and b_, a_ mostly as the source and b_
 * as the target. Many expected sizes and offsets follow from pointers that take 4 bytes in these
 * records.
 */
#include "engine/core/object/igCompoundMetaField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/gfx/igRenderListMapList.h"
#include "engine/gfx/igTrackedElementList.h"
#include "tests/engine/core/object/igMetaFieldTestKit.h"

namespace Gap::Core::testing {
namespace {

using Bytes = std::vector<unsigned char>;
// Two of the record kinds are the graphics library's.
using Gfx::igRenderListMapMetaField;
using Gfx::igTrackedElementMetaField;

// Each record kind: its size, alignment and sub-fields (name, kind, offset).
struct SubFieldCase {
  const char* name;
  // A function instead of a meta object, so that it is looked up in the checking loop, after the
  // record has been made.
  igMetaObject* (*kind)();
  int offset;
};

struct RecordCase {
  const char* name;
  igCompoundMetaField* (*make)(igFieldKit& kit);
  igMetaObject* (*meta)();
  unsigned short size;
  int alignment;
  std::vector<SubFieldCase> subFields;
};

// Gives the record kinds one common signature, so that their makers fit into the table as plain
// function pointers.
template <class T>
igCompoundMetaField* makeRecord(igFieldKit& kit) {
  return kit.make<T>(0);
}

template <class T>
igMetaObject* metaOf() {
  return T::getClassMeta();
}

class CompoundMetaFieldTest : public ::testing::Test {
 protected:
  template <class T>
  T* record() {
    return kit_.make<T>(0);
  }
  static uint32_t word(const unsigned char* bytes, int offset) {
    // Goes through memcpy because a byte buffer may not be read as an integer through a cast
    // pointer.
    uint32_t value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
  }
  static void put(unsigned char* bytes, int offset, uint32_t value) { std::memcpy(bytes + offset, &value, 4); }

  igFieldKit kit_;
  // The largest record here takes 24 bytes and needs 8-byte alignment; the space behind a record
  // serves for guard values. Starting from zero also makes padding bytes compare equal.
  alignas(8) unsigned char a_[48] = {};
  alignas(8) unsigned char b_[48] = {};
};

TEST_F(CompoundMetaFieldTest, EachRecordKindBuildsItsSubFields) {
  // Offsets follow the alignment of each sub-field: in the render list map the two flags end at
  // byte 11, so the next integer moves to 12. The statistic record ends at byte 23 and is rounded
  // up to 24, a multiple of its alignment of 8.
  const RecordCase cases[] = {
      {"dependency",
       &makeRecord<igDependencyMetaField>,
       &metaOf<igDependencyMetaField>,
       8,
       4,
       {{"_before", &metaOf<igRawRefMetaField>, 0}, {"_after", &metaOf<igRawRefMetaField>, 4}}},
      {"IGB meta info",
       &makeRecord<igIGBMetaInfoStructMetaField>,
       &metaOf<igIGBMetaInfoStructMetaField>,
       16,
       4,
       {{"_persistentCount", &metaOf<igIntMetaField>, 0},
        {"_constructCount", &metaOf<igIntMetaField>, 4},
        {"_resetCount", &metaOf<igIntMetaField>, 8},
        {"_mfList", &metaOf<igObjectRefMetaField>, 12}}},
      {"memory descriptor",
       &makeRecord<igMemoryDescriptorMetaField>,
       &metaOf<igMemoryDescriptorMetaField>,
       4,
       4,
       {{"_sizeAndStatus", &metaOf<igUnsignedIntMetaField>, 0}}},
      {"tracked element",
       &makeRecord<igTrackedElementMetaField>,
       &metaOf<igTrackedElementMetaField>,
       12,
       4,
       {{"which", &metaOf<igIntMetaField>, 0},
        {"place", &metaOf<igIntMetaField>, 4},
        {"arg0", &metaOf<igIntMetaField>, 8}}},
      {"render list map",
       &makeRecord<igRenderListMapMetaField>,
       &metaOf<igRenderListMapMetaField>,
       16,
       4,
       {{"_addr", &metaOf<igRawRefMetaField>, 0},
        {"_handle", &metaOf<igIntMetaField>, 4},
        {"_type", &metaOf<igCharMetaField>, 8},
        {"_bOffset", &metaOf<igBoolMetaField>, 9},
        {"_bConditionalJump", &metaOf<igBoolMetaField>, 10},
        {"_blendMatricesCount", &metaOf<igIntMetaField>, 12}}},
      {"statistic data",
       &makeRecord<igStatisticDataMetaField>,
       &metaOf<igStatisticDataMetaField>,
       24,
       8,
       {{"_initValue", &metaOf<igLongMetaField>, 0},
        {"_value", &metaOf<igRawRefMetaField>, 8},
        {"_group", &metaOf<igEnumMetaField>, 12},
        {"_enum", &metaOf<igIntMetaField>, 16},
        {"_bPerFrame", &metaOf<igBoolMetaField>, 20},
        {"_bMsecs", &metaOf<igBoolMetaField>, 21},
        {"_bAdditive", &metaOf<igBoolMetaField>, 22}}},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    igCompoundMetaField* field = c.make(kit_);
    EXPECT_EQ(field->_size, c.size);
    EXPECT_EQ(field->getElementSize(), c.size);
    EXPECT_EQ(field->getAlignment(), c.alignment);
    ASSERT_NE(field->_fieldList, nullptr);
    EXPECT_EQ(field->_fieldList->getMeta(), igMetaFieldList::_Meta);
    // Stops the test on a mismatch, since the loop below indexes the expected list with the
    // field's own count.
    ASSERT_EQ(field->getSubFieldCount(), static_cast<int>(c.subFields.size()));
    for (int i = 0; i < field->getSubFieldCount(); ++i) {
      igMetaField* sub = field->getSubField(i);
      EXPECT_STREQ(sub->getFieldName(), c.subFields[i].name);
      EXPECT_EQ(sub->getMeta(), c.subFields[i].kind());
      EXPECT_EQ(sub->_offset, c.subFields[i].offset);
    }
    // The type instance has to be complete as well: same kind, same number of sub-fields.
    igMetaField* instance = field->getTypeInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getMeta(), c.meta());
    EXPECT_EQ(static_cast<igCompoundMetaField*>(instance)->getSubFieldCount(), static_cast<int>(c.subFields.size()));
    EXPECT_EQ(c.meta()->_parent, igCompoundMetaField::_Meta);
  }
  EXPECT_TRUE(igCompoundMetaField::_Meta->_abstractState);
}

TEST_F(CompoundMetaFieldTest, DependencyPairsSwapWordByWord) {
  igMetaField* pairs = igDependencyMetaField::getClassTypeInstance();
  ASSERT_NE(pairs, nullptr);
  Bytes data(24);
  for (int i = 0; i < 24; ++i) data[i] = static_cast<unsigned char>(i);
  // The 3 counts records, not bytes: three pairs of two words make 24 bytes. Word 1 goes from 4 5
  // 6 7 to 7 6 5 4.
  pairs->endianSwap(data.data(), 3);
  for (int w = 0; w < 6; ++w)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(data[4 * w + j], 4 * w + 3 - j) << "word " << w;
}

TEST_F(CompoundMetaFieldTest, RecordsPackThePersistentValues) {
  auto* map = record<igRenderListMapMetaField>();
  EXPECT_EQ(map->getFileSize(a_), 24) << "the sum of the sub-fields' own record sizes";
  put(a_, 0, 0);  // a null pointer is written as -1
  put(a_, 4, 0x01020304);
  a_[8] = 0x7F;
  a_[9] = 1;
  a_[10] = 0;
  put(a_, 12, 5);
  // The filler makes a byte that was not written stand out against the expected values.
  Bytes out(24, 0xCC);
  EXPECT_EQ(map->writeField(a_, out.data(), nullptr, true), 16) << "4 + 4 + 1 + 1 + 1 + 4, padded";
  // Packed values follow each other without gaps, so the final integer starts at byte 11 and not
  // at 12 as in memory. Byte 15 is padding and is left out of the comparison.
  const Bytes expected = {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 0x7F, 1, 0, 0, 0, 0, 5};
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 15), expected) << "each value reversed by itself";

  EXPECT_EQ(map->readField(b_, out.data(), nullptr, true), 16);
  // The comparison starts behind the pointer, which went out as -1.
  EXPECT_EQ(std::memcmp(a_ + 4, b_ + 4, 12), 0);

  map->getSubField(1)->_persistent = false;  // `_handle` leaves the record
  // Without the 4 bytes of `_handle`, 11 bytes remain, padded to 12.
  EXPECT_EQ(map->writeField(a_, out.data(), nullptr, false), 12);
  EXPECT_EQ(out[4], 0x7F) << "`_type` follows `_addr` directly";
  // Restored first, so that the 0 below comes from the record's own flag alone.
  map->getSubField(1)->_persistent = true;
  map->_persistent = false;
  EXPECT_EQ(map->writeField(a_, out.data(), nullptr, false), 0);
}

TEST_F(CompoundMetaFieldTest, StatisticRecordPacksTo24Bytes) {
  auto* statistic = record<igStatisticDataMetaField>();
  EXPECT_EQ(statistic->getFileSize(a_), 32);
  const uint64_t initial = 0x0102030405060708ull;
  std::memcpy(a_, &initial, 8);
  put(a_, 12, 3);
  put(a_, 16, 9);
  a_[20] = 1;
  a_[22] = 1;
  Bytes out(32, 0xCC);
  EXPECT_EQ(statistic->writeField(a_, out.data(), nullptr, false), 24) << "8 + 4 + 4 + 4 + 1 + 1 + 1, padded";
  // Without swapping, values keep their little-endian order. The four 0xFF bytes are the null
  // `_value`, and the last three bytes are the flags at 20 to 22, of which the middle one was left
  // at 0.
  const Bytes expected = {8, 7, 6, 5, 4, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 9, 0, 0, 0, 1, 0, 1};
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 23), expected);
  EXPECT_EQ(statistic->readField(b_, out.data(), nullptr, false), 24);
  EXPECT_EQ(std::memcmp(a_, b_, 8), 0);
  // Bytes 8 to 11, the pointer, are skipped; 11 bytes from offset 12 cover the group, the enum and
  // the three flags.
  EXPECT_EQ(std::memcmp(a_ + 12, b_ + 12, 11), 0);
}

TEST_F(CompoundMetaFieldTest, RawMemoryKeepsEachValueAtItsOffset) {
  auto* tracked = record<igTrackedElementMetaField>();
  put(a_, 0, 0x11);
  put(a_, 4, 0x22);
  put(a_, 8, 0x33);
  Bytes out(12, 0);
  // The swap reverses each word in place, so the low byte of the first value, 0x11, lands in byte
  // 3.
  EXPECT_EQ(tracked->writeRawFieldMem(a_, out.data(), nullptr, true), 12);
  EXPECT_EQ(out[3], 0x11);
  EXPECT_EQ(out[7], 0x22);
  EXPECT_EQ(out[11], 0x33);
  EXPECT_EQ(tracked->readRawFieldMem(b_, out.data(), nullptr, true), 12);
  EXPECT_EQ(word(b_, 8), 0x33u);
  tracked->endianSwapField(a_);
  // Swaps the record in memory itself: 0x00000022 reads as 0x22000000 afterwards.
  EXPECT_EQ(word(a_, 4), 0x22000000u);
}

TEST_F(CompoundMetaFieldTest, ComparedCopiedAndResetSubFieldBySubField) {
  auto* tracked = record<igTrackedElementMetaField>();
  put(a_, 0, 1);
  put(a_, 4, 2);
  put(a_, 8, 3);
  std::memcpy(b_, a_, 12);
  for (int method : {0, 1, 2, 3}) EXPECT_TRUE(tracked->isAlikeField(a_, b_, method)) << method;
  EXPECT_EQ(tracked->differs(a_, b_), 0);
  put(b_, 8, 4);
  for (int method : {0, 1, 2}) EXPECT_FALSE(tracked->isAlikeField(a_, b_, method)) << method;
  // Method 3 reports a match whatever the values are, here 3 against 4.
  EXPECT_TRUE(tracked->isAlikeField(a_, b_, 3));
  EXPECT_EQ(tracked->differs(a_, b_), -1);

  struct Case {
    int method;
    uint32_t third;  // b_'s third value after copying a_ into it
  };
  // Before each copy the target's third value is 4 and the source's is 3. Methods 0 to 2 copy it,
  // 3 resets it to the default 0, and 4 leaves the target alone.
  const Case copies[] = {{0, 3}, {1, 3}, {2, 3}, {3, 0}, {4, 4}};
  for (const Case& c : copies) {
    put(b_, 8, 4);
    put(b_, 12, 0xEE);
    tracked->copyField(b_, a_, c.method);
    EXPECT_EQ(word(b_, 8), c.third) << "copy method " << c.method;
    EXPECT_EQ(word(b_, 12), 0xEEu) << "nothing past the record";
  }
  // Method 4 would leave the value at 0 if the sub-field were asked; the record passes its own
  // method down, so 2 arrives.
  tracked->getSubField(1)->_deepCopyMethod = 4;  // sub-fields' own policies are not asked
  put(b_, 4, 0);
  tracked->copyDeep(b_, a_);
  EXPECT_EQ(word(b_, 4), 2u);

  static_cast<igIntMetaField*>(tracked->getSubField(0))->setDefault(42);
  tracked->resetField(b_);
  EXPECT_EQ(word(b_, 0), 42u);
  // No default was set for this sub-field, so the 2 copied above falls back to 0.
  EXPECT_EQ(word(b_, 4), 0u);
}

TEST_F(CompoundMetaFieldTest, RecordText) {
  auto* tracked = record<igTrackedElementMetaField>();
  struct Case {
    const char* text;
    int consumed;
    uint32_t values[3];  // starting from 7, 8, 9
  };
  // The opening brace is optional, and values missing from the text keep what they had. Surplus
  // ones are skipped up to the closing brace: the third text fills three values, ignores the 4 and
  // still consumes all 11 characters.
  const Case cases[] = {
      {"{ 5 6 }", 7, {5, 6, 9}}, {"5", 1, {5, 8, 9}}, {"  1\t2 3 4 }", 11, {1, 2, 3}},
      {"{", 1, {7, 8, 9}},       {"", 0, {7, 8, 9}},
  };
  for (const Case& c : cases) {
    put(a_, 0, 7);
    put(a_, 4, 8);
    put(a_, 8, 9);
    EXPECT_EQ(tracked->fromString(a_, c.text, nullptr), c.consumed) << c.text;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(word(a_, 4 * i), c.values[i]) << c.text << " value " << i;
  }
  put(a_, 0, 1);
  put(a_, 4, 2);
  put(a_, 8, 3);
  EXPECT_STREQ(tracked->toString(a_, nullptr).getString(), " {  1 2 3  } ");

  auto* dependency = record<igDependencyMetaField>();
  // Each empty text still brings its separator: two blanks after the brace, one for each of the
  // two sub-fields and one before the closing brace make five.
  EXPECT_STREQ(dependency->toString(a_, nullptr).getString(), " {     } ") << "sub-fields without text";

  ::testing::internal::CaptureStdout();
  // Printing has no line for the record itself, just one per sub-field, each starting with the
  // given indent.
  tracked->printField(a_, 0, "\t");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\twhich = 1\n\tplace = 2\n\targ0 = 3\n");
}

}  // namespace
}  // namespace Gap::Core::testing
