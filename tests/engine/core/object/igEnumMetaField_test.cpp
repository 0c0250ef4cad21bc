/*
 * Checks how an enum-typed field stores, parses, prints and byte-swaps its value, and how the meta
 * enum behind it maps names to values. One shared meta enum with a duplicate value and an unnamed
 * value feeds the tests. The fixture builds fields at offset 8 of a raw byte buffer that plays the
 * object, so a test can write through the field and read the bytes back, or the other way round.
 * The field reaches its meta enum through a getter function, and a null getter leaves it with
 * numbers alone. The fixture registers igMetaEnum before each test body asks for the enum.
 */
#include "engine/core/object/igEnumMetaField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "tests/engine/core/object/igMetaFieldTestKit.h"

namespace Gap::Core::testing {
namespace {

// kRed 1, kGreen 12, kCrimson 1 (a second name for 1), an unnamed 7.
igMetaEnum* getTestColorMetaEnum() {
  // The pointer is kept across tests, so each call after the first returns the same object and
  // tests can compare it by address. It adds no reference of its own: the count is expected to be
  // 1, held by the Core's list, so the pointer is good only as long as that list keeps the enum.
  static igMetaEnum* metaEnum = nullptr;
  if (!metaEnum) {
    // Row order matters. kRed stands before kCrimson, so looking up the shared value 1 gives kRed
    // at index 0, while looking up the name kCrimson still gives index 2. The row with a null name
    // covers a value that is present but cannot be printed.
    static const igMetaEnumRow rows[] = {{"kRed", 1}, {"kGreen", 12}, {"kCrimson", 1}, {nullptr, 7}};
    metaEnum = igMetaEnum::create("IG_TEST_COLOR", rows);
  }
  return metaEnum;
}

// Fixture whose byte buffer stands for an object that contains the field under test. GoogleTest
// builds a new fixture for each test, so the buffer starts at zero and no value leaks from one
// test to the next.
class EnumMetaFieldTest : public ::testing::Test {
 protected:
  // Runs before the test body, so the class is registered by the time getTestColorMetaEnum first
  // calls create.
  void SetUp() override { igMetaEnum::registerClass(); }

  // Makes a field at offset 8, the same default offset that at and put use, so the three agree
  // without passing it around. Passing nullptr as the getter gives a field with no meta enum. If
  // the default offset changes in one of them, it has to change in the others.
  igEnumMetaField* field(igMetaEnumGetter getter = &getTestColorMetaEnum) {
    return kit_.make<igEnumMetaField>(8, [getter](igEnumMetaField* f) { f->_getMetaEnumFunction = getter; });
  }
  // Copies the four bytes out with memcpy, because reading the byte array through an int pointer
  // would break the aliasing rules. The offset counts from the start of the buffer, not from the
  // field, and must be at most 28 for the four bytes to lie inside the 32.
  int at(int offset = 8) const {
    int value;
    std::memcpy(&value, holder_ + offset, 4);
    return value;
  }
  void put(int value, int offset = 8) { std::memcpy(holder_ + offset, &value, 4); }

  igFieldKit kit_;
  // Room for eight ints. The largest use is the array test, whose three elements take bytes 8 to
  // 19.
  alignas(8) unsigned char holder_[32] = {};
};

TEST_F(EnumMetaFieldTest, MetaEnumLooksNamesAndValuesUpInDeclarationOrder) {
  igMetaEnum* colors = getTestColorMetaEnum();
  ASSERT_NE(colors, nullptr);
  EXPECT_STREQ(colors->_name.getString(), "IG_TEST_COLOR");
  EXPECT_EQ(colors->getCount(), 4);
  EXPECT_EQ(colors->getRefCount(), 1) << "the Core's list is the only owner";
  __internalObjectList* kept = igCoreState::getInstance()->_metaEnums;
  // Only presence is checked, not a position, since the list may hold other enums created earlier.
  EXPECT_GE(kept->indexOf(colors), 0);
  EXPECT_EQ(colors->_names->getMeta(), igStringRefList::_Meta);
  EXPECT_EQ(colors->_values->getMeta(), igIntList::_Meta);

  struct NameCase {
    const char* name;
    int result;
    int value;  // after the call; starts at -5
    int index;
  };
  // A result of 0 means found and 1 means not found. The start value -5 belongs to no row, so its
  // survival for kBlue and for a null name shows that a failed lookup leaves the output alone.
  const NameCase names[] = {
      {"kRed", 0, 1, 0}, {"kGreen", 0, 12, 1}, {"kCrimson", 0, 1, 2}, {"kBlue", 1, -5, -1}, {nullptr, 1, -5, -1}};
  for (const NameCase& c : names) {
    int value = -5;
    EXPECT_EQ(colors->getValue(c.name, &value), c.result) << (c.name ? c.name : "null");
    EXPECT_EQ(value, c.value) << (c.name ? c.name : "null");
    EXPECT_EQ(colors->indexOfName(c.name), c.index) << (c.name ? c.name : "null");
  }

  struct ValueCase {
    int value;
    const char* name;
    int index;
  };
  // A null name has two meanings here, and the index tells them apart: 7 is a real row without a
  // name, so its index is 3, while 99 is in no row and gives -1. EXPECT_STREQ treats two null
  // pointers as equal, so the null cases need no branch of their own.
  const ValueCase values[] = {{1, "kRed", 0}, {12, "kGreen", 1}, {7, nullptr, 3}, {99, nullptr, -1}};
  for (const ValueCase& c : values) {
    EXPECT_STREQ(colors->getName(c.value).getString(), c.name) << c.value;
    EXPECT_EQ(colors->indexOfValue(c.value), c.index) << c.value;
  }

  struct IndexCase {
    int index;
    const char* name;
    int value;
  };
  // Index 3 is the unnamed row and still gives its value 7. Indices 4 and -1 lie just outside the
  // four rows on either side and give a null name and the value 0, so a 0 alone does not prove
  // that a row exists.
  const IndexCase indices[] = {{0, "kRed", 1}, {2, "kCrimson", 1}, {3, nullptr, 7}, {4, nullptr, 0}, {-1, nullptr, 0}};
  for (const IndexCase& c : indices) {
    EXPECT_STREQ(colors->getNameByIndex(c.index).getString(), c.name) << c.index;
    EXPECT_EQ(colors->getValueByIndex(c.index), c.value) << c.index;
  }
  // The reference is held in a local so that its count is still included when the header is read.
  // The temporaries from the loops above are gone by now, which leaves this one and the list's.
  igStringRef name = colors->getName(12);
  EXPECT_EQ(name.getHeader()->refCount, 2) << "the caller's count and the list's";
}

// Runs each text through the parser, then prints the stored value back, so one row covers both
// directions. The trip need not return the same text: kCrimson stores 1, and 1 prints as kRed, the
// first row with that value.
TEST_F(EnumMetaFieldTest, TextIsANumberOrAnEnumeratorName) {
  igEnumMetaField* colors = field();
  igEnumMetaField* unnamed = field(nullptr);
  struct Case {
    igEnumMetaField* field;
    const char* text;
    int consumed;
    int value;            // after the parse; starts at 3
    const char* printed;  // the value as text afterwards
  };
  // The consumed count is the length of the whole text, even when the number ends earlier: "40
  // trailing" stores 40 and reports 11, not 2. Numbers need not belong to the enum, so 40 is
  // stored but prints as null. Unknown names and empty text report 0 and keep the old value.
  // Without a meta enum "kRed" is refused while "5" still works.
  const Case cases[] = {
      {colors, "kGreen", 6, 12, "kGreen"}, {colors, "kCrimson", 8, 1, "kRed"},       {colors, "12", 2, 12, "kGreen"},
      {colors, "7", 1, 7, nullptr},        {colors, "40 trailing", 11, 40, nullptr}, {colors, "kBlue", 0, 3, nullptr},
      {colors, "", 0, 3, nullptr},         {unnamed, "kRed", 0, 3, nullptr},         {unnamed, "5", 1, 5, nullptr},
  };
  for (const Case& c : cases) {
    // Set again for every case, since a rejected text must leave 3 in place and the previous case
    // may have stored something else. No row has the value 3, so it also prints as null.
    put(3);
    EXPECT_EQ(c.field->setValueFromString(holder_, c.text, nullptr), c.consumed) << c.text;
    EXPECT_EQ(at(), c.value) << c.text;
    EXPECT_STREQ(c.field->getValueAsString(holder_, nullptr).getString(), c.printed) << c.text;
  }
  // fromString is given the address of the value itself, hence the added 8, whereas
  // setValueFromString takes the start of the object and applies the field's offset. Null text
  // consumes nothing.
  EXPECT_EQ(colors->fromString(holder_ + 8, nullptr, nullptr), 0);
}

TEST_F(EnumMetaFieldTest, StoredAsAnIntInRecords) {
  igEnumMetaField* colors = field();
  EXPECT_EQ(colors->getSize(), 4);
  EXPECT_EQ(colors->getAlignment(), 4);
  EXPECT_EQ(colors->getMetaEnum(), getTestColorMetaEnum());
  ASSERT_NE(colors->getTypeInstance(), nullptr);
  EXPECT_EQ(colors->getTypeInstance()->getMeta(), igEnumMetaField::_Meta);

  // The default is handed over by address and reaches the object only when resetField copies it to
  // offset 8.
  int value = 12;
  colors->setDefault(&value);
  colors->resetField(holder_);
  EXPECT_EQ(at(), 12);
  unsigned char record[4];
  // The last argument asks for reversed bytes. On a little-endian machine 12 lies in memory as 0C
  // 00 00 00, so the record receives 00 00 00 0C and its last byte is 12.
  EXPECT_EQ(colors->writeField(holder_, record, nullptr, true), 4);
  EXPECT_EQ(record[3], 12) << "reversed as one word";
  // Clears the value so that the 12 checked below can only have come from the record. Reading with
  // the same reversal undoes the one made by the write.
  put(0);
  EXPECT_EQ(colors->readField(holder_, record, nullptr, true), 4);
  EXPECT_EQ(at(), 12);

  // Looks up the getter member as a field of igEnumMetaField's own class description. It is marked
  // as not persistent, and its offset of 48 is pinned, so moving the member within the class makes
  // this test fail.
  igMetaField* getter = igEnumMetaField::_Meta->getMetaFieldByName("_getMetaEnumFunction");
  ASSERT_NE(getter, nullptr);
  EXPECT_FALSE(getter->_persistent);
  EXPECT_EQ(getter->_offset, 48);
}

TEST_F(EnumMetaFieldTest, ArraysReverseEachValueAndConvertElementZero) {
  // Three elements of 4 bytes give the expected size of 12. The count and the getter are both set
  // in the callback, as the class inherits its enum handling from igEnumMetaField.
  auto* row = kit_.make<igEnumArrayMetaField>(8, [](igEnumArrayMetaField* f) {
    f->_num = 3;
    f->_getMetaEnumFunction = &getTestColorMetaEnum;
  });
  EXPECT_EQ(row->_size, 12);
  EXPECT_EQ(row->getTypeInstance()->getMeta(), igEnumArrayMetaField::_Meta);
  EXPECT_EQ(igEnumArrayMetaField::_Meta->_parent, igEnumMetaField::_Meta);
  // The three elements sit at offsets 8, 12 and 16. Each is reversed within its own four bytes and
  // keeps its place: 12, which is 0x0000000C, becomes 0x0C000000 at offset 12. Reversing the 12
  // bytes as one run would have swapped the first and last elements too.
  put(0x01020304, 8);
  put(12, 12);
  put(0x0A0B0C0D, 16);
  row->endianSwapField(holder_);
  EXPECT_EQ(at(8), 0x04030201);
  EXPECT_EQ(at(12), 0x0C000000);
  EXPECT_EQ(at(16), 0x0D0C0B0A);
  // The swap left 0x04030201 in element 0, which names no row, so a known value is put back before
  // the text calls. Element 1 keeps its swapped value and serves below to show that parsing
  // touches nothing past the first element.
  put(12, 8);
  EXPECT_STREQ(row->getValueAsString(holder_, nullptr).getString(), "kGreen");
  EXPECT_EQ(row->setValueFromString(holder_, "kRed", nullptr), 4);
  EXPECT_EQ(at(8), 1);
  EXPECT_EQ(at(12), 0x0C000000) << "element 0 only";
  // 16384 elements of 4 bytes make 65536, whose low 16 bits are all zero, and the size is expected
  // to read 0.
  EXPECT_EQ(kit_.make<igEnumArrayMetaField>(8, [](igEnumArrayMetaField* f) { f->_num = 16384; })->_size, 0);
}

}  // namespace
}  // namespace Gap::Core::testing
