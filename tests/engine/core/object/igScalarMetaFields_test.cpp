/*
 * Runs the scalar field descriptors and their array forms against raw byte buffers and checks
 * size, reset, copy, compare, record and text behaviour. The table from kinds() feeds the scalar
 * tests: each takes a row, makes a descriptor at offset kAt through the fixture's kit, puts bytes
 * into holder a_ or b_, calls one operation and compares the bytes left there. kArrayKinds does
 * the same for arrays of three elements. The holders are filled with 0xEE beforehand, so a missing
 * write or one past the value shows up. The last test uses real objects, because that kind of
 * reset needs a virtual table. Expected bytes are written in little-endian memory order.
 */
#include "engine/core/object/igScalarMetaFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igFieldTable.h"
#include "tests/engine/core/object/igMetaFieldTestKit.h"

namespace Gap::Core::testing {

// A class that declares an array too large for a field, then an int.
class igTestTooLarge : public igObject {
  IG_DECLARE_META(igTestTooLarge)

 public:
  // 16384 ints of 4 bytes are 65536 bytes, one more than the largest value a 16-bit field size can
  // hold.
  int _huge[16384];
  int _after;
};

// The refused field stands before the accepted one on purpose for the test: if names or offsets
// were matched by position after the refusal, _after would end up with the wrong ones.
IG_FIELDS(igTestTooLarge) = {
    IG_FIELD(igIntArrayMetaField, _huge),
    IG_FIELD(igIntMetaField, _after),
};
IG_DEFINE_META(igTestTooLarge, igObject, .fields = &igTestTooLarge::_fields)

namespace {

using Bytes = std::vector<unsigned char>;

// A multiple of 8, so that in the 8-aligned buffers the value is aligned for the 8-byte kinds too.
// The bytes in front of it stand where an object's own header would be.
constexpr int kAt = 8;  // offset of the value in the test holders

// A successful parse reports the length of the whole text, not just of the part that was
// understood: "12abc" stores 12 and returns 5, and "-2 tail" stores -2 and returns 7.
struct ParseCase {
  const char* text;
  int consumed;    // 0: the parse fails and the value keeps `Kind::sample`
  Bytes expected;  // the value after a successful parse
};

// The printing test also uses the first entry of each list for printField, through front(), so a
// kind must have at least one.
struct PrintCase {
  Bytes value;
  const char* text;
};

// One scalar kind: how to make it, its value's layout, and its text forms.
struct Kind {
  const char* name;
  igMetaField* (*make)(igFieldKit& kit);
  // A function and not a stored pointer, so the meta object is looked up when a test asks for it
  // and not while the table is being built.
  igMetaObject* (*meta)();
  unsigned short size;
  int alignment;
  Bytes sample;   // a value ...
  Bytes other;    // ... a different one ...
  // For the one-byte kinds this equals the sample, as there is nothing to reverse.
  Bytes swapped;  // ... and the sample byte-reversed
  std::vector<ParseCase> parses;
  std::vector<PrintCase> prints;
  // The byte buffers start with fill and not with a virtual table pointer, so such a reset would
  // follow a garbage address. Tests on raw buffers must check this flag before they reset the
  // field.
  bool resetFromVTable = false;  // its reset reads the holder's virtual table
};

// Gives each descriptor class a plain function of one common signature, so that classes with
// different types can sit in one table.
template <class T>
igMetaField* makeAt(igFieldKit& kit) {
  return kit.make<T>(kAt);
}

template <class T>
igMetaObject* metaOf() {
  return T::getClassMeta();
}

// Copies the low bytes of the value as they lie in memory, so it yields little-endian order only
// on a little-endian host. le(0xFFFE, 2) gives FE FF. The size must not exceed 8, the bytes in
// value.
Bytes le(uint64_t value, int size) {
  Bytes out(size);
  std::memcpy(out.data(), &value, size);
  return out;
}
// Goes through the bit pattern so that the bytes are exact: 2.0f is 0x40000000, stored as 00 00 00
// 40, which is why its swapped form starts with 0x40.
Bytes f32(float value) { return le(std::bit_cast<uint32_t>(value), 4); }
Bytes f64(double value) { return le(std::bit_cast<uint64_t>(value), 8); }

// The table is built on the first call and then shared by reference, so a new row is picked up by
// each test that loops over it.
const std::vector<Kind>& kinds() {
  // Narrow kinds keep the low bits of a parsed number: "300" is 0x12C, so a char stores 0x2C,
  // which is 44. Printing reads the stored bits as signed for some kinds: a char byte of 200 shows
  // as 200 - 256 = -56, and an unsigned short of 40000 as 40000 - 65536 = -25536. A bool takes
  // true and false in any of the listed cases, or a number, where non-zero means true. A double
  // prints with six significant digits, so 0.123456789 becomes 0.123457.
  static const std::vector<Kind> table = {
      {"bool",
       &makeAt<igBoolMetaField>,
       &metaOf<igBoolMetaField>,
       1,
       1,
       {1},
       {0},
       {1},
       {{"true", 4, {1}},
        {"TRUE", 4, {1}},
        {"True", 4, {1}},
        {"False", 5, {0}},
        {"2", 1, {1}},
        {"-1", 2, {1}},
        {"0", 1, {0}},
        {"truex", 5, {1}},
        {"yes", 0, {}},
        {"tru", 0, {}},
        {"", 0, {}}},
       {{{1}, "true"}, {{0}, "false"}, {{7}, "true"}}},
      {"char",
       &makeAt<igCharMetaField>,
       &metaOf<igCharMetaField>,
       1,
       1,
       {5},
       {6},
       {5},
       {{"300", 3, {44}}, {"-3", 2, {0xFD}}, {"x", 0, {}}},
       {{{200}, "-56"}, {{127}, "127"}}},
      {"unsigned char",
       &makeAt<igUnsignedCharMetaField>,
       &metaOf<igUnsignedCharMetaField>,
       1,
       1,
       {5},
       {6},
       {5},
       {{"200", 3, {200}}, {"300", 3, {44}}, {"x", 0, {}}},
       {{{200}, "200"}}},
      {"short",
       &makeAt<igShortMetaField>,
       &metaOf<igShortMetaField>,
       2,
       2,
       le(0x0102, 2),
       le(0x0103, 2),
       {0x01, 0x02},
       {{"-2 tail", 7, le(0xFFFE, 2)}, {"x", 0, {}}},
       {{le(0xFFFE, 2), "-2"}}},
      {"unsigned short",
       &makeAt<igUnsignedShortMetaField>,
       &metaOf<igUnsignedShortMetaField>,
       2,
       2,
       le(0x0102, 2),
       le(0x0103, 2),
       {0x01, 0x02},
       {{"40000", 5, le(40000, 2)}, {"x", 0, {}}},
       // The signed format shows values above 32767 as negative numbers.
       {{le(40000, 2), "-25536"}, {le(300, 2), "300"}}},
      {"int",
       &makeAt<igIntMetaField>,
       &metaOf<igIntMetaField>,
       4,
       4,
       le(0x01020304, 4),
       le(0x01020305, 4),
       {0x01, 0x02, 0x03, 0x04},
       {{"12abc", 5, le(12, 4)}, {"-7", 2, le(0xFFFFFFF9u, 4)}, {"abc", 0, {}}, {"", 0, {}}},
       {{le(0xFFFFFFF9u, 4), "-7"}}},
      {"unsigned int",
       &makeAt<igUnsignedIntMetaField>,
       &metaOf<igUnsignedIntMetaField>,
       4,
       4,
       le(0x01020304, 4),
       le(0x01020305, 4),
       {0x01, 0x02, 0x03, 0x04},
       {{"4000000000", 10, le(4000000000u, 4)}, {"abc", 0, {}}},
       {{le(4000000000u, 4), "4000000000"}}},
      {"long",
       &makeAt<igLongMetaField>,
       &metaOf<igLongMetaField>,
       8,
       8,
       le(0x0102030405060708ull, 8),
       le(0x0102030405060709ull, 8),
       {1, 2, 3, 4, 5, 6, 7, 8},
       {{"-5000000000", 11, le(static_cast<uint64_t>(-5000000000ll), 8)}, {"z", 0, {}}},
       {{le(static_cast<uint64_t>(-5000000000ll), 8), "-5000000000"}}},
      {"unsigned long",
       &makeAt<igUnsignedLongMetaField>,
       &metaOf<igUnsignedLongMetaField>,
       8,
       8,
       le(0x0102030405060708ull, 8),
       le(0x0102030405060709ull, 8),
       {1, 2, 3, 4, 5, 6, 7, 8},
       {{"5000000000", 10, le(5000000000ull, 8)}, {"z", 0, {}}},
       // The signed format shows the top bit as a sign.
       {{le(0xFFFFFFFFFFFFFFFFull, 8), "-1"}}},
      {"float",
       &makeAt<igFloatMetaField>,
       &metaOf<igFloatMetaField>,
       4,
       4,
       f32(2.0f),
       f32(3.0f),
       {0x40, 0x00, 0x00, 0x00},
       {{"1.5", 3, f32(1.5f)}, {"-0.25x", 6, f32(-0.25f)}, {"x", 0, {}}},
       {{f32(1.5f), "1.500000"}}},
      {"double",
       &makeAt<igDoubleMetaField>,
       &metaOf<igDoubleMetaField>,
       8,
       8,
       f64(2.0),
       f64(3.0),
       {0x40, 0, 0, 0, 0, 0, 0, 0},
       {{"0.1", 3, f64(0.1)}, {"1e20", 4, f64(1e20)}, {"x", 0, {}}},
       {{f64(0.1), "0.1"}, {f64(1e20), "1e+20"}, {f64(0.123456789), "0.123457"}}},
      {"virtual function",
       &makeAt<igVirtualCFuncMetaField>,
       &metaOf<igVirtualCFuncMetaField>,
       4,
       4,
       le(0x01020304, 4),
       le(0x01020305, 4),
       {0x01, 0x02, 0x03, 0x04},
       {{"0x0000abcd", 10, le(0xABCD, 4)}, {"abcd", 0, {}}},
       {{le(0xABCD, 4), "0x0000abcd"}},
       true},
  };
  return table;
}

class ScalarMetaFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  // Fills both holders with a byte that no sample value contains, so a value still reading 0xEE
  // was not written. Tests call it again between steps to remove earlier results.
  void clear() {
    std::memset(a_, 0xEE, sizeof a_);
    std::memset(b_, 0xEE, sizeof b_);
  }
  // Writes just the value's own bytes, so the fill around it stays in place for checks on
  // overruns.
  static void put(unsigned char* holder, const Bytes& value) { std::memcpy(holder + kAt, value.data(), value.size()); }
  static Bytes at(const unsigned char* holder, std::size_t size) { return Bytes(holder + kAt, holder + kAt + size); }

  // Makes the descriptors the tests use. The tests take plain pointers from it and do not release
  // them.
  igFieldKit kit_;
  alignas(8) unsigned char a_[64];
  alignas(8) unsigned char b_[64];
};

TEST_F(ScalarMetaFieldTest, EveryKindHasItsSizeAlignmentAndTypeInstance) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    igMetaField* field = kind.make(kit_);
    EXPECT_EQ(field->getSize(), kind.size);
    EXPECT_EQ(field->_size, kind.size);
    EXPECT_EQ(field->getElementSize(), kind.size);
    EXPECT_EQ(field->getAlignment(), kind.alignment);
    EXPECT_EQ(field->getComponentCount(), 1);

    // The type instance is one descriptor that stands for the whole class. It is entered in a
    // shared list at its own internal index, and an ordinary field reports that same index as its
    // type index, so the two lookups have to agree.
    igMetaField* instance = field->getTypeInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getMeta(), kind.meta());
    EXPECT_EQ(igMetaField::getTypeInstanceList()->get(instance->_internalIndex), instance);
    EXPECT_EQ(instance->_typeIndex, instance->_internalIndex);
    EXPECT_EQ(field->getTypeIndex(), instance->_internalIndex);
    EXPECT_EQ(kind.meta()->_parent, igMetaField::_Meta);
  }
}

TEST_F(ScalarMetaFieldTest, ResetCopyAndCompareWorkOnTheValuesBytes) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    igMetaField* field = kind.make(kit_);
    const std::size_t n = kind.size;

    // Skipped for the kind whose reset reads a virtual table, since a_ holds only fill bytes.
    if (!kind.resetFromVTable) {
      clear();
      field->resetField(a_);
      EXPECT_EQ(at(a_, n), Bytes(n, 0)) << "a default never set is zero";
      EXPECT_EQ(a_[kAt + n], 0xEE) << "nothing beyond the value";

      field->setDefault(kind.sample.data());
      // Methods 0 and 2 both have to restore the default. A different value is put in first, so a
      // reset that did nothing would be noticed.
      for (int method : {0, 2}) {
        field->_resetMethod = static_cast<int8_t>(method);
        put(a_, kind.other);
        field->resetField(a_);
        EXPECT_EQ(at(a_, n), kind.sample) << "reset method " << method;
      }
    }
    // Copy method 3 resets the destination (that kind's reset is tested below).
    field->_resetMethod = kind.resetFromVTable ? 3 : 0;
    // With reset method 3 a reset leaves the field alone, so the fill remains after copy method 3.
    // The other kinds get the sample, which was stored as their default above.
    const Bytes afterReset = kind.resetFromVTable ? Bytes(n, 0xEE) : kind.sample;

    struct CopyCase {
      int method;
      Bytes expected;
    };
    // Methods 0, 1 and 2 bring over the source's bytes, 3 resets the destination without using the
    // source, and 4 leaves the destination as it was.
    const CopyCase copies[] = {{0, kind.other}, {1, kind.other}, {2, kind.other}, {3, afterReset}, {4, Bytes(n, 0xEE)}};
    for (const CopyCase& c : copies) {
      clear();
      put(b_, kind.other);
      field->copyField(a_, b_, c.method);
      EXPECT_EQ(at(a_, n), c.expected) << "copy method " << c.method;
    }
    // shallowCopyField and deepCopyField take no method argument but read it from these two
    // members. Both values chosen here copy the bytes, so both calls must give the sample.
    field->_shallowCopyMethod = 1;
    field->_deepCopyMethod = 0;
    clear();
    put(b_, kind.sample);
    field->shallowCopyField(a_, b_);
    EXPECT_EQ(at(a_, n), kind.sample);
    // Puts a different value back, because the shallow copy has already left the sample there and
    // the deep copy would otherwise prove nothing.
    put(a_, kind.other);
    field->deepCopyField(a_, b_);
    EXPECT_EQ(at(a_, n), kind.sample);

    put(a_, kind.sample);
    put(b_, kind.sample);
    for (int method : {0, 1, 2, 3}) EXPECT_TRUE(field->isAlikeField(a_, b_, method)) << method;
    EXPECT_EQ(field->differs(a_, b_), 0);
    put(b_, kind.other);
    for (int method : {0, 1, 2}) EXPECT_FALSE(field->isAlikeField(a_, b_, method)) << method;
    // Compare method 3 does not look at the values: it answers true for equal and for different
    // ones alike.
    EXPECT_TRUE(field->isAlikeField(a_, b_, 3));
    EXPECT_NE(field->differs(a_, b_), 0);
  }
}

TEST_F(ScalarMetaFieldTest, RecordsPadToFourBytesAndReverseWholeValues) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    igMetaField* field = kind.make(kit_);
    const std::size_t n = kind.size;
    // Rounds up to the next multiple of four: sizes 1 and 2 give 4, while 4 and 8 stay as they
    // are.
    const int padded = (kind.size + 3) & ~3;

    Bytes value = kind.sample;
    // endianSwap takes the address of the value itself, whereas endianSwapField further down takes
    // the holder and adds the field's offset.
    field->endianSwap(value.data(), 1);
    EXPECT_EQ(value, kind.swapped);

    put(a_, kind.sample);
    EXPECT_EQ(field->getFileSize(a_), padded);
    // Sixteen bytes leave room beyond the largest scalar record, which is 8.
    Bytes record(16, 0xCC);
    EXPECT_EQ(field->writeField(a_, record.data(), nullptr, true), padded);
    EXPECT_EQ(Bytes(record.begin(), record.begin() + n), kind.swapped);
    EXPECT_EQ(at(a_, n), kind.sample) << "writing leaves the object alone";
    // Reading with the swap flag undoes the reversal done by the write, so the value makes a full
    // round trip into the other holder. No directory is needed for scalars.
    EXPECT_EQ(field->readField(b_, record.data(), nullptr, true), padded);
    EXPECT_EQ(at(b_, n), kind.sample);

    EXPECT_EQ(field->writeField(a_, record.data(), nullptr, false), padded);
    EXPECT_EQ(Bytes(record.begin(), record.begin() + n), kind.sample);

    put(a_, kind.sample);
    field->endianSwapField(a_);
    EXPECT_EQ(at(a_, n), kind.swapped);
  }
}

// A file's byte becomes a bool of 0 or 1: any other value in a bool is
// undefined for the program that tests it.
TEST_F(ScalarMetaFieldTest, BoolsReadAnyNonZeroByteAsTrue) {
  igMetaField* field = kit_.make<igBoolMetaField>(kAt);
  for (unsigned char byte : {0x00, 0x01, 0x02, 0x80, 0xFF}) {
    // The value takes the first byte and filler takes the other three. The read still reports 4,
    // the padded size, so that a caller advances to the next field.
    const Bytes record = {byte, 0xCC, 0xCC, 0xCC};
    EXPECT_EQ(field->readField(b_, record.data(), nullptr, false), 4);
    EXPECT_EQ(at(b_, 1), Bytes{static_cast<unsigned char>(byte != 0)}) << int{byte};
  }
}

TEST_F(ScalarMetaFieldTest, TextFormsOfEachKind) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    igMetaField* field = kind.make(kit_);
    const std::size_t n = kind.size;
    for (const ParseCase& c : kind.parses) {
      // Restores a known value before each text, so the check after a failed parse can tell that
      // the field was left untouched.
      put(a_, kind.sample);
      EXPECT_EQ(field->setValueFromString(a_, c.text, nullptr), c.consumed) << '"' << c.text << '"';
      EXPECT_EQ(at(a_, n), c.consumed ? c.expected : kind.sample) << '"' << c.text << '"';
    }
    // fromString is given the address of the value and not of the holder, hence the added kAt.
    EXPECT_EQ(field->fromString(a_ + kAt, nullptr, nullptr), 0) << "no text";
    for (const PrintCase& c : kind.prints) {
      put(a_, c.value);
      EXPECT_STREQ(field->getValueAsString(a_, nullptr).getString(), c.text);
    }
    put(a_, kind.prints.front().value);
    ::testing::internal::CaptureStdout();
    // The last argument is put in front of the line, so a tab has to come before the field name.
    // Output must be fetched before the next kind starts a new capture, as GoogleTest allows one
    // at a time.
    field->printField(a_, 0, "\t");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string("\t_v = ") + kind.prints.front().text + "\n");
  }
}

TEST_F(ScalarMetaFieldTest, TypedDefaultsStoreTheValue) {
  struct Case {
    const char* name;
    igMetaField* field;
    Bytes expected;
  };
  // No offset is passed, so the kit's default one applies. It has to match kAt, because at() reads
  // the result from there.
  igBoolMetaField* boolean = kit_.make<igBoolMetaField>();
  boolean->setDefault(true);
  igCharMetaField* character = kit_.make<igCharMetaField>();
  character->setDefault(int8_t{-2});
  igUnsignedShortMetaField* unsignedShort = kit_.make<igUnsignedShortMetaField>();
  unsignedShort->setDefault(uint16_t{0xBEEF});
  igLongMetaField* longField = kit_.make<igLongMetaField>();
  longField->setDefault(int64_t{-3});
  igFloatMetaField* floatField = kit_.make<igFloatMetaField>();
  floatField->setDefault(0.5f);
  // The element count is not set here, so the array keeps its default of one and the typed default
  // of a single int fills it completely.
  igIntArrayMetaField* single = kit_.make<igIntArrayMetaField>();
  single->setDefault(17);
  const Case cases[] = {
      {"bool", boolean, {1}},
      {"char", character, {0xFE}},
      {"unsigned short", unsignedShort, le(0xBEEF, 2)},
      {"long", longField, le(static_cast<uint64_t>(-3ll), 8)},
      {"float", floatField, f32(0.5f)},
      {"array of one", single, le(17, 4)},
  };
  for (const Case& c : cases) {
    clear();
    // The reset goes through the base class pointer, so it depends only on the default bytes that
    // the typed setter stored: -2 as a char must come out as 0xFE.
    c.field->resetField(a_);
    EXPECT_EQ(at(a_, c.expected.size()), c.expected) << c.name;
  }
}

TEST_F(ScalarMetaFieldTest, TextListsStopAtTheSecondScalar) {
  igIntMetaField* field = kit_.make<igIntMetaField>(0);
  int values[2] = {0, 0};
  // A scalar parse consumes all the text it gets, so nothing is left for the second value and the
  // list as a whole returns 0. The first value has been stored by then and is not rolled back.
  EXPECT_EQ(field->fromStringList("1", values, 2, nullptr), 0) << "the first value takes the whole text";
  EXPECT_EQ(values[0], 1);
  const int three[3] = {1, 2, 3};
  // Values are joined without a separator, so the text of a list cannot be split back into its
  // numbers: "123" would parse as one value.
  EXPECT_STREQ(field->toStringList(const_cast<int*>(three), 3, nullptr).getString(), "123");
}

// --- Arrays -----------------------------------------------------------------------

struct ArrayKind {
  const char* name;
  igMetaField* (*make)(igFieldKit& kit, int num);
  igMetaObject* (*meta)();
  // The scalar class that the array class derives from, checked as its direct parent.
  igMetaObject* (*elementMeta)();
  unsigned short elementSize;
  // The bytes count up from 1, so a short is 0x0201 = 513 and an int is 0x04030201 = 67305985. The
  // same four bytes as a float are about 1.5e-36, which six decimals show as 0.000000.
  const char* firstElementText;  // element 0 of `ascending` as text
};

template <class T>
igMetaField* makeArray(igFieldKit& kit, int num) {
  // The count is set in the kit's callback, where the field still has its own type. The tests find
  // _size already matching it, for example 12 for three ints.
  return kit.make<T>(kAt, [num](T* field) { field->_num = num; });
}

const ArrayKind kArrayKinds[] = {
    {"bool", &makeArray<igBoolArrayMetaField>, &metaOf<igBoolArrayMetaField>, &metaOf<igBoolMetaField>, 1, "true"},
    {"char", &makeArray<igCharArrayMetaField>, &metaOf<igCharArrayMetaField>, &metaOf<igCharMetaField>, 1, "1"},
    {"unsigned char", &makeArray<igUnsignedCharArrayMetaField>, &metaOf<igUnsignedCharArrayMetaField>,
     &metaOf<igUnsignedCharMetaField>, 1, "1"},
    {"short", &makeArray<igShortArrayMetaField>, &metaOf<igShortArrayMetaField>, &metaOf<igShortMetaField>, 2, "513"},
    {"unsigned short", &makeArray<igUnsignedShortArrayMetaField>, &metaOf<igUnsignedShortArrayMetaField>,
     &metaOf<igUnsignedShortMetaField>, 2, "513"},
    {"int", &makeArray<igIntArrayMetaField>, &metaOf<igIntArrayMetaField>, &metaOf<igIntMetaField>, 4, "67305985"},
    {"unsigned int", &makeArray<igUnsignedIntArrayMetaField>, &metaOf<igUnsignedIntArrayMetaField>,
     &metaOf<igUnsignedIntMetaField>, 4, "67305985"},
    {"long", &makeArray<igLongArrayMetaField>, &metaOf<igLongArrayMetaField>, &metaOf<igLongMetaField>, 8,
     "578437695752307201"},
    {"unsigned long", &makeArray<igUnsignedLongArrayMetaField>, &metaOf<igUnsignedLongArrayMetaField>,
     &metaOf<igUnsignedLongMetaField>, 8, "578437695752307201"},
    {"float", &makeArray<igFloatArrayMetaField>, &metaOf<igFloatArrayMetaField>, &metaOf<igFloatMetaField>, 4,
     "0.000000"},
    {"double", &makeArray<igDoubleArrayMetaField>, &metaOf<igDoubleArrayMetaField>, &metaOf<igDoubleMetaField>, 8,
     "5.4476e-270"},
};

TEST_F(ScalarMetaFieldTest, ArraysWorkOnTheWholeBlockAndReverseEachElement) {
  for (const ArrayKind& kind : kArrayKinds) {
    SCOPED_TRACE(kind.name);
    igMetaField* field = kind.make(kit_, 3);
    const std::size_t n = 3u * kind.elementSize;
    EXPECT_EQ(field->_size, n);
    EXPECT_EQ(field->getElementSize(), n) << "the stride of a list of arrays is the whole array";
    EXPECT_EQ(kind.meta()->_parent, kind.elementMeta());
    ASSERT_NE(field->getTypeInstance(), nullptr);
    EXPECT_EQ(field->getTypeInstance()->getMeta(), kind.meta());
    EXPECT_EQ(field->getTypeInstance()->_size, kind.elementSize) << "the type instance has one element";

    Bytes ascending(n);
    for (std::size_t i = 0; i < n; ++i) ascending[i] = static_cast<unsigned char>(i + 1);
    Bytes reversed = ascending;
    // Reverses within each element and keeps the elements in order: three shorts 1 2 3 4 5 6
    // become 2 1 4 3 6 5.
    for (std::size_t e = 0; e < n; e += kind.elementSize)
      std::reverse(reversed.begin() + static_cast<long>(e), reversed.begin() + static_cast<long>(e + kind.elementSize));

    field->setDefault(ascending.data());
    clear();
    field->resetField(a_);
    EXPECT_EQ(at(a_, n), ascending);
    EXPECT_EQ(a_[kAt + n], 0xEE);

    clear();
    field->copyField(b_, a_, 0);
    EXPECT_EQ(at(b_, n), Bytes(n, 0xEE));
    put(a_, ascending);
    field->copyField(b_, a_, 2);
    EXPECT_EQ(at(b_, n), ascending);
    EXPECT_TRUE(field->isAlikeExactlyField(a_, b_));
    // Changes one bit in the last byte of the block, so a comparison that covered just the first
    // element would miss it.
    b_[kAt + n - 1] ^= 0x40;
    EXPECT_FALSE(field->isAlikeExactlyField(a_, b_)) << "the last element counts";

    Bytes record(n + 8, 0xCC);
    // Padding applies once to the whole block and not to each element: three bools take 3 bytes
    // and 4 in the record, three shorts take 6 and 8.
    EXPECT_EQ(field->getFileSize(a_), static_cast<int>((n + 3) & ~3u));
    EXPECT_EQ(field->writeField(a_, record.data(), nullptr, true), static_cast<int>((n + 3) & ~3u));
    EXPECT_EQ(Bytes(record.begin(), record.begin() + static_cast<long>(n)), reversed);
    EXPECT_EQ(field->readField(b_, record.data(), nullptr, true), static_cast<int>((n + 3) & ~3u));
    // For bools the record holds 1, 2, 3, and each byte is reduced on its own, so the block reads
    // back as 1, 1, 1.
    Bytes readBack = ascending;
    // A bool holds 0 or 1, whatever byte the file had.
    if (kind.meta() == igBoolArrayMetaField::getClassMeta())
      for (unsigned char& byte : readBack) byte = byte != 0;
    EXPECT_EQ(at(b_, n), readBack);

    EXPECT_STREQ(field->getValueAsString(a_, nullptr).getString(), kind.firstElementText) << "element 0 only";
    put(a_, ascending);
    EXPECT_GT(field->setValueFromString(a_, "0", nullptr), 0);
    Bytes expected = ascending;
    std::fill(expected.begin(), expected.begin() + kind.elementSize, 0);
    EXPECT_EQ(at(a_, n), expected) << "only element 0 is parsed";
  }
}

TEST_F(ScalarMetaFieldTest, ArraysWhoseBytesReach65536HaveNoSize) {
  struct Case {
    const char* name;
    igMetaField* field;
    unsigned short size;
  };
  const Case cases[] = {
      {"16383 ints", makeArray<igIntArrayMetaField>(kit_, 16383), 65532},
      {"16384 ints", makeArray<igIntArrayMetaField>(kit_, 16384), 0},
      {"16385 ints", makeArray<igIntArrayMetaField>(kit_, 16385), 0},
      {"65535 chars", makeArray<igCharArrayMetaField>(kit_, 65535), 65535},
      {"65536 chars", makeArray<igCharArrayMetaField>(kit_, 65536), 0},
      {"8192 doubles", makeArray<igDoubleArrayMetaField>(kit_, 8192), 0},
      {"no element", makeArray<igShortArrayMetaField>(kit_, 0), 0},
      {"-1 elements", makeArray<igShortArrayMetaField>(kit_, -1), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.field->getSize(), c.size) << c.name;
    EXPECT_EQ(c.field->_size, c.size) << c.name;
  }
  // A descriptor without a size touches nothing.
  clear();
  // Index 1 is the array of 16384 ints, so the order of the table above matters here. Even a null
  // default is accepted, as there are no bytes to take from it.
  cases[1].field->setDefault(nullptr);
  cases[1].field->resetField(a_);
  EXPECT_EQ(a_[kAt], 0xEE);
  EXPECT_EQ(cases[1].field->getFileSize(a_), 0);
}

TEST_F(ScalarMetaFieldTest, ClassesRefuseArraysTooLargeForAField) {
  // The capture must be in place before getClassMeta, because the report appears while the class's
  // fields are being set up.
  igReportCapture reports;
  igMetaObject* meta = igTestTooLarge::getClassMeta();
  const std::vector<std::string> texts = reports.take();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("igTestTooLarge::_huge"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("not added"), std::string::npos) << texts[0];
  EXPECT_EQ(meta->getMetaFieldByName("_huge"), nullptr);
  // Only one field is added to those each object has, so the refused one leaves no empty entry
  // behind.
  EXPECT_EQ(meta->getMetaFieldCount(), igMetaObject::getObjectFieldCount() + 1);
  igMetaField* after = meta->getMetaFieldByName("_after");
  ASSERT_NE(after, nullptr) << "the fields after it keep their names";
  // The offset still counts the bytes of the refused array, since it is the member's real place in
  // the C++ object.
  EXPECT_EQ(after->_offset, igOffsetOf(&igTestTooLarge::_after));
}

TEST_F(ScalarMetaFieldTest, ArrayClassesDeclareNumWithDefaultOne) {
  igMetaObject* meta = igIntArrayMetaField::getClassMeta();
  igMetaField* num = meta->getMetaFieldByName("_num");
  ASSERT_NE(num, nullptr);
  EXPECT_EQ(num->getMeta(), igIntMetaField::_Meta);
  EXPECT_EQ(num->_offset, 48) << "after the descriptor base's members";
  EXPECT_EQ(num->_parentMetaObject, meta);
  int value = 0;
  // _default points to the raw bytes of the default, so the int is copied out and not read through
  // a cast pointer.
  std::memcpy(&value, num->_default, 4);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(meta->getMetaField(meta->getMetaFieldCount() - 1), num) << "placed after the inherited fields";
}

TEST_F(ScalarMetaFieldTest, CharArrayDefaultsAreSetElementByElement) {
  auto* field = static_cast<igCharArrayMetaField*>(makeArray<igCharArrayMetaField>(kit_, 4));
  field->setDefaultElement(0, 'a');
  field->setDefaultElement(3, 'd');
  field->setDefaultElement(4, 'x');  // beyond the block: ignored
  clear();
  field->resetField(a_);
  // Elements that were not set stay zero. The fifth byte lies behind the four-element block and
  // must still be fill. The extra parentheses keep the macro from splitting the list at its
  // commas.
  EXPECT_EQ(at(a_, 5), (Bytes{'a', 0, 0, 'd', 0xEE}));
}

// --- Virtual-function address --------------------------------------------------------

// Two classes whose userIsAlikeDeep (virtual operation 5) differ.
class igOwnerA : public igObject {
 public:
  int userIsAlikeDeep(igObject*) override { return 11; }
  // Receives the address that the reset finds. It is 32 bits wide, so calling through it works
  // only while the code lies in the low 4 GiB of the address space.
  uint32_t _function = 0;
};
class igOwnerB : public igOwnerA {
 public:
  int userIsAlikeDeep(igObject*) override { return 22; }
};

TEST_F(ScalarMetaFieldTest, VirtualFunctionResetTakesTheObjectsOwnImplementation) {
  igOwnerA a;
  igOwnerB b;
  // Measured on a live object, since a class with virtual functions is not standard layout. The
  // derived class inherits the member, so one descriptor serves both objects.
  const int offset = static_cast<int>(reinterpret_cast<char*>(&a._function) - reinterpret_cast<char*>(&a));
  igVirtualCFuncMetaField* field = kit_.make<igVirtualCFuncMetaField>(offset);
  // The default is a byte offset into the virtual table and not an address: operation 5 lies at 20
  // with 4-byte pointers and at 40 with 8-byte ones.
  const uint32_t slot = 5 * sizeof(void*);
  field->setDefault(&slot);
  using Function = int (*)(igObject * self, igObject * other);
  for (int method : {0, 2}) {
    field->_resetMethod = static_cast<int8_t>(method);
    a._function = b._function = 0;
    field->resetField(&a);
    field->resetField(&b);
    // Checked before the calls: with one shared descriptor and default, different addresses can
    // only come from each object's own virtual table.
    ASSERT_NE(a._function, b._function);
    // Calls the member function as a plain one with the object as first argument, which relies on
    // a calling convention that passes it that way. Both overrides ignore the other argument, so
    // null is fine.
    EXPECT_EQ(reinterpret_cast<Function>(a._function)(&a, nullptr), 11);
    EXPECT_EQ(reinterpret_cast<Function>(b._function)(&b, nullptr), 22);
  }
  field->resetFromDefault(nullptr);  // no object: nothing happens
  field->resetFromDefaultBits(nullptr);
}

}  // namespace
}  // namespace Gap::Core::testing
