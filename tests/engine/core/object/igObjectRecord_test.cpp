/*
 * Checks how objects are written to and read from file records, in both byte orders and in two
 * layouts. A current record is a class index and its size, followed by the values, and a separate
 * list per class says which fields they belong to; an old record adds a field count and puts a
 * numbered header before each value. RecordBytes builds the expected or damaged bytes by hand, and
 * the fixture's helpers write, read and release the objects. A reading test creates the object for
 * reading, reads the record, then calls initializeReadInstance before it looks at the fields,
 * because defaults are only checked after that step.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igDirectory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaFieldInfo.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igRecordFieldList.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igStringMetaField.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {

using Bytes = std::vector<unsigned char>;

// --- Classes ----------------------------------------------------------------------------

// Two stored ints around one that is not persistent; counts its hooks.
class igRecordPair : public igObject {
  IG_DECLARE_META(igRecordPair)

 public:
  // Counts calls so the tests can tell that writing runs the hook once and that a failed read does
  // not run the one below.
  void userPreWrite() override { ++preWrites; }
  void userPostRead() override { ++postReads; }

  int _first;
  int _transient;
  int _second;

  // Shared by all instances, so the fixture sets both counters back to 0 before each test.
  static inline int preWrites = 0;
  static inline int postReads = 0;
};

// One field of each fixed-size kind, and a run-time field.
class igRecordKinds : public igObject {
  IG_DECLARE_META(igRecordKinds)

 public:
  bool _flag;
  int8_t _tiny;
  int16_t _short;
  int32_t _int;
  float _float;
  // The explicit alignment keeps the offset the same on 32-bit targets whose ABI aligns 64-bit
  // members to 4 bytes only.
  alignas(8) uint64_t _long;
  int32_t _ints[3];
  int16_t _shorts[2];
};

// The last three members take 8 + 12 + 4 = 24 bytes, so a size of 48 puts `_long` at offset 24.
static_assert(sizeof(igRecordKinds) == 48);

// Serves both as the base whose field comes first in a child's record and as the class that
// igRecordPlatform is written as.
class igRecordParent : public igObject {
  IG_DECLARE_META(igRecordParent)

 public:
  int _p;
};

class igRecordChild : public igRecordParent {
  IG_DECLARE_META(igRecordChild)

 public:
  int _c;
};

// Written as an igRecordParent (its write proxy).
class igRecordPlatform : public igRecordChild {
  IG_DECLARE_META(igRecordPlatform)
};

// A class whose instances write no record.
class igRecordVolatile : public igObject {
  IG_DECLARE_META(igRecordVolatile)

 public:
  int _value;
};

// A pooled string followed by an int.
class igRecordNamed : public igObject {
  IG_DECLARE_META(igRecordNamed)

 public:
  // In a file with inline strings this value has no fixed size, so the place of `_after` in the
  // record depends on the length read here.
  igStringRef _name;
  int _after;
};

namespace {

// The run-time field `_hidden` lives in the prefix in front of the object,
// not in a member, so no row can describe it: it is appended after the rows
// through the object model's own calls (marked run-time before its setup,
// which places it in the prefix).
void appendHiddenField() {
  igMetaObject* meta = igRecordKinds::_Meta;
  // The count before the append is the index the new field will get.
  const int hidden = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igIntMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  meta->getMetaField(hidden)->_isRunTime = true;
  static const char* const names[] = {"_hidden"};
  const int offsets[] = {0};
  // Setup starts at the new field, so the one-entry name and offset arrays line up with it and the
  // table's rows are left alone.
  meta->setupMetaFields(names, nullptr, offsets, hidden);
}

// Stores the address of the getter, not its result, so the parent's meta object is obtained
// through a call.
void setupPlatformAttributes() { igRecordPlatform::_Meta->_writeProxy = &igRecordParent::getClassMeta; }

// Applies to the class as a whole: `_value` is an ordinary field, yet instances have a record size
// of 0.
void setupVolatileAttributes() { igRecordVolatile::_Meta->_persistent = false; }

}  // namespace

// The three defaults differ, so a test can tell which field kept its own. Stored fields are
// numbered without the transient one: `_first` is 0 and `_second` is 1.
IG_FIELDS(igRecordPair) = {
    IG_FIELD(igIntMetaField, _first).value(11),
    IG_FIELD(igIntMetaField, _transient).value(33).transient(),
    IG_FIELD(igIntMetaField, _second).value(22),
};
IG_DEFINE_META(igRecordPair, igObject, .fields = &igRecordPair::_fields)
IG_FIELDS(igRecordKinds) = {
    IG_FIELD(igBoolMetaField, _flag),
    IG_FIELD(igCharMetaField, _tiny),
    IG_FIELD(igShortMetaField, _short),
    IG_FIELD(igIntMetaField, _int),
    IG_FIELD(igFloatMetaField, _float),
    IG_FIELD(igUnsignedLongMetaField, _long),
    // The element counts come from the members' array types.
    IG_FIELD(igIntArrayMetaField, _ints),
    IG_FIELD(igShortArrayMetaField, _shorts),
};
// The setup hook adds `_hidden` behind the eight rows, which keep the stored numbers 0 to 7.
IG_DEFINE_META(igRecordKinds, igObject, .fields = &igRecordKinds::_fields, .fieldSetup = &appendHiddenField)
IG_FIELDS(igRecordParent) = {
    IG_FIELD(igIntMetaField, _p).value(5),
};
IG_DEFINE_META(igRecordParent, igObject, .fields = &igRecordParent::_fields)
IG_FIELDS(igRecordChild) = {
    IG_FIELD(igIntMetaField, _c).value(6),
};
// Only `_c` is listed; `_p` comes from the parent and is written before it.
IG_DEFINE_META(igRecordChild, igRecordParent, .fields = &igRecordChild::_fields)
IG_DEFINE_META(igRecordPlatform, igRecordChild, .fieldSetup = &setupPlatformAttributes)
IG_FIELDS(igRecordVolatile) = {
    IG_FIELD(igIntMetaField, _value).value(1),
};
IG_DEFINE_META(igRecordVolatile, igObject, .fields = &igRecordVolatile::_fields, .fieldSetup = &setupVolatileAttributes)
IG_FIELDS(igRecordNamed) = {
    IG_FIELD(igStringMetaField, _name),
    IG_FIELD(igIntMetaField, _after).value(44),
};
IG_DEFINE_META(igRecordNamed, igObject, .fields = &igRecordNamed::_fields)

namespace {

// --- Record bytes -------------------------------------------------------------------------

// Builds record bytes in either byte order, each value padded to 4 bytes.
class RecordBytes {
 public:
  explicit RecordBytes(bool bigEndian) : _big(bigEndian) {}
  // Machine-order bytes to change.
  explicit RecordBytes(const Bytes& bytes) : _big(false), _bytes(bytes) {}

  RecordBytes& word(uint32_t value) { return put(value, 4).pad(); }
  RecordBytes& half(uint16_t value) { return put(value, 2).pad(); }
  RecordBytes& byte(uint8_t value) { return put(value, 1).pad(); }
  // Eight bytes keep the 4-byte alignment, so no padding is needed.
  RecordBytes& quad(uint64_t value) { return put(value, 8); }
  // Values packed without padding between them (array elements).
  RecordBytes& halves(std::initializer_list<uint16_t> values) {
    // Each element is put by itself, so in big-endian order the bytes turn within an element while
    // the elements keep their order.
    for (uint16_t value : values) put(value, 2);
    return pad();
  }
  // The length word is not part of this; callers put it first. "hello" takes 8 bytes, three of
  // them padding.
  RecordBytes& text(const char* text, int length) {
    _bytes.insert(_bytes.end(), text, text + length);
    return pad();
  }
  // An old-version field header: field number, then 16 unused bits.
  RecordBytes& fieldHeader(int number) {
    // The unused half is filled with a nonzero pattern, so a reader that took all 32 bits as the
    // field number would find no such field.
    put(static_cast<uint16_t>(number), 2);
    return put(0xABCD, 2);
  }
  // Sets word `index` (class index 0, record size 1, field count 2).
  RecordBytes& setWord(int index, uint32_t value) {
    // The word is built in a second builder of the same byte order and copied over the old one;
    // `index` must name a word that already exists.
    RecordBytes word(_big);
    word.put(value, 4);
    std::memcpy(_bytes.data() + 4 * index, word._bytes.data(), 4);
    return *this;
  }
  // Stores the current length, so it has to come after the last value has been added.
  RecordBytes& sizeWord() { return setWord(1, static_cast<uint32_t>(_bytes.size())); }
  // The first n bytes, the record size saying so.
  RecordBytes& cut(std::size_t n) {
    // n need not be a multiple of 4: cutting at 14 leaves half of a 4-byte value.
    _bytes.resize(n);
    return sizeWord();
  }
  const Bytes& bytes() const { return _bytes; }

 private:
  RecordBytes& put(uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
      // For 0x1234 in two bytes, big-endian shifts by 8 then 0 and gives 12 34; little-endian
      // shifts by 0 then 8 and gives 34 12.
      const int shift = 8 * (_big ? size - 1 - i : i);
      _bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
    return *this;
  }
  // Pads by the total length, which works because each finished piece ends on a multiple of 4.
  RecordBytes& pad() {
    while (_bytes.size() % 4) _bytes.push_back(0);
    return *this;
  }

  // False means little-endian, which the tests treat as the machine's own order: they compare
  // unswapped records with it.
  bool _big;
  Bytes _bytes;
};

// --- Fixture -------------------------------------------------------------------------------

class ObjectRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartObjectListModel();
    // SetUp runs for each test, but classes are registered once per process, so the flag is
    // static.
    static bool registered = false;
    if (!registered) {
      registered = true;
      igRecordPair::registerClass();
      igRecordKinds::registerClass();
      igRecordParent::registerClass();
      igRecordChild::registerClass();
      igRecordPlatform::registerClass();
      igRecordVolatile::registerClass();
      igRecordNamed::registerClass();
      igMetaFieldInfo::registerClass();
    }
    igRecordPair::preWrites = 0;
    igRecordPair::postReads = 0;
    // Taken after registration, so that objects the registration leaves alive do not count against
    // the test.
    alive_ = igCoreState::_objectsAlive;
  }
  void TearDown() override {
    // The objects and the meta list have to go before the count is compared, since they were made
    // after it was taken.
    for (igObject* object : objects_) object->release();
    igObject::releaseIfSet(metaList_);
    EXPECT_EQ(igCoreState::_objectsAlive, alive_) << "live objects must balance";
  }

  template <class T>
  T* create() {
    // The fixture holds the creating reference and gives it up in TearDown; tests must not release
    // the object themselves.
    auto* object = static_cast<T*>(igMetaObject::createInstance(T::getClassMeta()));
    objects_.push_back(object);
    return object;
  }
  // An object as the file reader makes it before reading its record.
  template <class T>
  T* createForRead() {
    // The values are not final yet: readRecord or its old-version counterpart and then
    // initializeReadInstance have to follow.
    auto* object = static_cast<T*>(igMetaObject::createInstanceForRead(T::getClassMeta(), nullptr));
    objects_.push_back(object);
    return object;
  }
  // A meta-object list as the file layer keeps one.
  igMetaObjectList* metaList() {
    // Made on first use and kept, so several writes in one test share the same class indexes.
    if (!metaList_)
      metaList_ = static_cast<igMetaObjectList*>(igMetaObject::createInstance(igMetaObjectList::getClassMeta()));
    return metaList_;
  }

  static Bytes write(igObject* object, igMetaObjectList* list, bool swap) {
    // The filler makes a byte that the writer leaves out, padding included, show up as 0xEE in the
    // comparison.
    Bytes out(static_cast<std::size_t>(object->getRecordSize()), 0xEE);
    EXPECT_EQ(object->writeRecord(out.data(), nullptr, list, swap), static_cast<int>(out.size()));
    return out;
  }

  // Reads with the file's field list `numbers` for class index 0; the record
  // is copied into a block of exactly its size, so reading past it is caught.
  static int read(igObject* object, const Bytes& record, const std::vector<int16_t>& numbers, bool swap) {
    // The list only points into `numbers`, which must stay alive until the read is done.
    const igRecordFieldList list{numbers.data(), static_cast<int>(numbers.size())};
    Bytes exact(record);
    const int result = object->readRecord(exact.data(), static_cast<int>(exact.size()), nullptr, &list, 1, swap);
    EXPECT_EQ(exact, record) << "the record bytes are left as they were";
    // Runs after a failed read as well; the result returned is still that of readRecord.
    object->initializeReadInstance(nullptr);
    return result;
  }
  // Needs no field list, as the record carries its own field numbers.
  static int readOld(igObject* object, const Bytes& record, bool swap, igDirectory* file = nullptr) {
    Bytes exact(record);
    const int result = object->readRecordWithFieldHeaders(exact.data(), static_cast<int>(exact.size()), file, swap);
    EXPECT_EQ(exact, record);
    object->initializeReadInstance(nullptr);
    return result;
  }

  // Old-version field numbers count igObject's fields and skip run-time ones.
  static int numberOf(igMetaObject* meta, const char* name) { return meta->getMetaFieldByName(name)->_internalIndex; }

  std::vector<igObject*> objects_;
  igMetaObjectList* metaList_ = nullptr;
  int64_t alive_ = 0;
};

// The wider integers mostly have different bytes, so a missing or wrong reversal changes the
// value; -5 is the byte 0xFB in the expected record.
void fillKinds(igRecordKinds* object) {
  object->_flag = true;
  object->_tiny = -5;
  object->_short = 0x1234;
  object->_int = 0x01020304;
  object->_float = 1.5f;
  object->_long = 0x0102030405060708ull;
  object->_ints[0] = 1;
  object->_ints[1] = 2;
  object->_ints[2] = 0x0A0B0C0D;
  object->_shorts[0] = 0x1122;
  object->_shorts[1] = 0x3344;
}

Bytes kindsRecord(bool bigEndian) {
  RecordBytes record(bigEndian);
  // The size is 8 bytes of header, five padded values of 4, then 8 for the long, 12 for the ints
  // and 4 for the shorts: 52 in all. The class index is 0, as it is when no meta list is given.
  record.word(0).word(52).byte(1).byte(0xFB).half(0x1234).word(0x01020304).word(std::bit_cast<uint32_t>(1.5f));
  record.quad(0x0102030405060708ull).word(1).word(2).word(0x0A0B0C0D).halves({0x1122, 0x3344});
  return record.bytes();
}

// An old-version record of class index 0 with two field headers: field
// `firstNumber` holds 1 and field `secondNumber` holds 2.
Bytes oldTwoFieldRecord(bool bigEndian, int firstNumber, int secondNumber) {
  RecordBytes record(bigEndian);
  // The size is 0 until sizeWord fills it in. Three header words and two fields of 4 + 4 bytes
  // give 28: the first header is at 12, its value at 16, the second header at 20 and its value at
  // 24.
  record.word(0).word(0).word(2).fieldHeader(firstNumber).word(1).fieldHeader(secondNumber).word(2);
  return record.sizeWord().bytes();
}

// --- Writing ---------------------------------------------------------------------------------

TEST_F(ObjectRecordTest, TwoStoredIntsMakeASixteenByteRecord) {
  auto* object = create<igRecordPair>();
  object->_first = 100;
  object->_second = 200;
  // Two header words and two ints; `_transient` takes no room.
  EXPECT_EQ(object->getRecordSize(), 16);
  EXPECT_EQ(write(object, nullptr, false), RecordBytes(false).word(0).word(16).word(100).word(200).bytes());
  // The size was asked for twice by now, so a count of 1 also shows that asking does not run the
  // hook.
  EXPECT_EQ(igRecordPair::preWrites, 1);
}

TEST_F(ObjectRecordTest, EveryValueIsWrittenInTheFilesByteOrder) {
  auto* object = create<igRecordKinds>();
  fillKinds(object);
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "machine order");
    unsigned char before[sizeof(igRecordKinds)];
    // Compares the object's whole memory, so swapping a value in place and forgetting to swap it
    // back would be noticed.
    std::memcpy(before, object, sizeof before);
    // Bytes, booleans and the padding stay as they are; every wider value
    // (each array element by itself) is reversed.
    EXPECT_EQ(write(object, nullptr, swap), kindsRecord(swap));
    EXPECT_EQ(std::memcmp(before, object, sizeof before), 0) << "writing leaves the object alone";
  }
}

TEST_F(ObjectRecordTest, AClassAndItsMissingAncestorsEnterTheMetaList) {
  igMetaObjectList* list = metaList();
  igMetaObject* parent = igRecordParent::getClassMeta();
  const int parentCount = parent->getRefCount();

  const Bytes child = write(create<igRecordChild>(), list, false);
  // The list starts empty, so igObject gets 0, the parent 1 and the child 2, which is the class
  // word. The inherited 5 comes before the child's own 6.
  EXPECT_EQ(child, RecordBytes(false).word(2).word(16).word(5).word(6).bytes());
  ASSERT_EQ(list->getCount(), 3);
  EXPECT_EQ(list->get(0), igObject::getClassMeta());
  EXPECT_EQ(list->get(1), parent);
  EXPECT_EQ(list->get(2), igRecordChild::getClassMeta());
  EXPECT_EQ(parent->getRefCount(), parentCount + 1) << "the list retains its classes";

  // The first byte is the low byte of the class index, enough for an index this small in machine
  // order.
  EXPECT_EQ(write(create<igRecordChild>(), list, false)[0], 2) << "a second object reuses the index";
  EXPECT_EQ(write(create<igRecordParent>(), list, false)[0], 1);
  EXPECT_EQ(list->getCount(), 3);
  EXPECT_EQ(igMetaObject::getFileMetaIndex(list, nullptr), -1);
}

TEST_F(ObjectRecordTest, AWriteProxyNamesTheClassAndItsFields) {
  auto* object = create<igRecordPlatform>();
  object->_p = 70;
  object->_c = 71;
  // Eight bytes of header and `_p`; the 71 in `_c` is dropped because the parent has no such
  // field.
  EXPECT_EQ(object->getRecordSize(), 12);
  EXPECT_EQ(write(object, metaList(), false), RecordBytes(false).word(1).word(12).word(70).bytes());
  EXPECT_EQ(metaList()->get(1), igRecordParent::getClassMeta());
}

TEST_F(ObjectRecordTest, AClassThatIsNotPersistentHasNoRecord) {
  auto* object = create<igRecordVolatile>();
  EXPECT_EQ(object->getRecordSize(), 0);
  // Taken as a record, these bytes would state a negative size. The reads below still return 0
  // rather than -1, so the class is checked before the bytes are.
  Bytes untouched(16, 0xEE);
  EXPECT_EQ(object->writeRecord(untouched.data(), nullptr, metaList(), false), 0);
  EXPECT_EQ(untouched, Bytes(16, 0xEE));
  EXPECT_EQ(metaList()->getCount(), 0);
  EXPECT_EQ(object->readRecord(untouched.data(), 16, nullptr, nullptr, 0, false), 0);
  EXPECT_EQ(object->readRecordWithFieldHeaders(untouched.data(), 16, nullptr, false), 0);
}

// --- Reading the current version ---------------------------------------------------------

TEST_F(ObjectRecordTest, RecordsRoundTripInBothByteOrders) {
  auto* source = create<igRecordKinds>();
  fillKinds(source);
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "machine order");
    auto* copy = createForRead<igRecordKinds>();
    // The eight numbers cover the stored fields; `_hidden` has none, so it is neither in the list
    // nor in the 52 bytes.
    EXPECT_EQ(read(copy, write(source, nullptr, swap), {0, 1, 2, 3, 4, 5, 6, 7}, swap), 52);
    EXPECT_EQ(copy->isAlikeExactly(source), 1);
  }
}

TEST_F(ObjectRecordTest, FieldsTheFileDoesNotHoldKeepTheirDefaults) {
  // Holds a single value; the list passed with it decides which field receives the 500.
  const Bytes record = RecordBytes(false).word(0).word(12).word(500).bytes();
  struct Case {
    const char* what;
    std::vector<int16_t> numbers;
    int first;
    int second;
  };
  const Case cases[] = {
      {"only the second stored field, from offset 8", {1}, 11, 500},
      {"only the first", {0}, 500, 22},
      {"nothing", {}, 11, 22},
      {"numbers no field reaches", {7, 9}, 11, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    igRecordPair::postReads = 0;
    auto* object = createForRead<igRecordPair>();
    // A value that is neither the default nor in the record, so the 33 expected below can only
    // come from the defaults being applied after creation.
    object->_transient = -1;
    EXPECT_EQ(read(object, record, c.numbers, false), 12);
    EXPECT_EQ(object->_first, c.first);
    EXPECT_EQ(object->_second, c.second);
    EXPECT_EQ(object->_transient, 33) << "a field that is not persistent is never read";
    // The hook runs even when no field was taken from the record.
    EXPECT_EQ(igRecordPair::postReads, 1);
  }
}

TEST_F(ObjectRecordTest, ValuesBeyondTheLastWantedFieldAreSkippedByTheRecordSize) {
  const Bytes record = RecordBytes(false).word(0).word(20).word(1).word(2).word(3).bytes();
  auto* object = createForRead<igRecordPair>();
  // The list covers the values 1 and 2, yet the result is the stated 20 bytes, not the 16
  // consumed, so a caller can step to the next record.
  EXPECT_EQ(read(object, record, {0, 1}, false), 20);
  EXPECT_EQ(object->_first, 1);
  EXPECT_EQ(object->_second, 2);
}

TEST_F(ObjectRecordTest, MalformedRecordsFailAndLeaveInitialValues) {
  const Bytes good = RecordBytes(false).word(0).word(16).word(1).word(2).bytes();
  struct Case {
    const char* what;
    Bytes record;
    const igRecordFieldList* lists;  // null: the fixture's list {0, 1}
    int classCount;
    int first;  // value after the failed read
  };
  const std::vector<int16_t> numbers = {0, 1};
  const igRecordFieldList list{numbers.data(), 2};
  // One byte less than the two header words.
  Bytes cutHeader(good.begin(), good.begin() + 7);
  // Damage to the header is found before a value is stored, so `_first` keeps 11. With a size of
  // 14, `_first` at 8 to 12 still fits and is read as 1, while `_second` at 12 to 16 does not. The
  // two last cases differ in whether the bytes behind offset 14 exist.
  const Case cases[] = {
      {"a header cut short", cutHeader, &list, 1, 11},
      {"a size below the header", RecordBytes(good).setWord(1, 4).bytes(), &list, 1, 11},
      {"a size past the bytes present", RecordBytes(good).setWord(1, 20).bytes(), &list, 1, 11},
      {"a negative size", RecordBytes(good).setWord(1, 0x80000000u).bytes(), &list, 1, 11},
      {"a negative class index", RecordBytes(good).setWord(0, 0xFFFFFFFFu).bytes(), &list, 1, 11},
      {"a class index past the table", RecordBytes(good).setWord(0, 1).bytes(), &list, 1, 11},
      {"no field lists", good, nullptr, 1, 11},
      {"a field past the record size", RecordBytes(good).setWord(1, 14).bytes(), &list, 1, 1},
      {"a field past the bytes present", RecordBytes(good).cut(14).bytes(), &list, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    igRecordPair::postReads = 0;
    auto* object = createForRead<igRecordPair>();
    Bytes exact(c.record);
    EXPECT_EQ(object->readRecord(exact.data(), static_cast<int>(exact.size()), nullptr, c.lists, c.classCount, false),
              -1);
    // Also needed after a failure: the defaults are expected to be in place once this has run.
    object->initializeReadInstance(nullptr);
    EXPECT_EQ(object->_first, c.first);
    EXPECT_EQ(object->_second, 22);
    EXPECT_EQ(object->_transient, 33);
    EXPECT_EQ(igRecordPair::postReads, 0) << "a failed record is not post-processed";
  }
  auto* object = createForRead<igRecordPair>();
  // No bytes at all count as a header cut short.
  EXPECT_EQ(object->readRecord(nullptr, 0, nullptr, &list, 1, false), -1);
  object->initializeReadInstance(nullptr);
  EXPECT_EQ(object->_first, 11);
}

TEST_F(ObjectRecordTest, AFieldOfVariableLengthIsBoundedByTheRecord) {
  // A file read with strings inline.
  igSmartPointer<igDirectory> file;
  file.adopt(igDirectory::instantiateFromPool(nullptr));
  file->setStringRefCompatibilityMode(true);
  struct Case {
    const char* what;
    Bytes record;
    int result;
    const char* name;
    int after;
  };
  // "hello" gives 8 + 4 + 8 + 4 = 24 bytes. A length of 64 starting at offset 12 would end at 76,
  // past those 24, so the read fails and `_after` keeps 44. 0xFFFFFFF0 is -16 as a signed length;
  // it takes no bytes, so the 9 is read right after it.
  const Case cases[] = {
      {"a string and the field after it",
       RecordBytes(false).word(0).word(0).word(5).text("hello", 5).word(9).sizeWord().bytes(), 24, "hello", 9},
      {"an empty string", RecordBytes(false).word(0).word(0).word(0).word(9).sizeWord().bytes(), 16, nullptr, 9},
      {"a length past the record",
       RecordBytes(false).word(0).word(0).word(64).text("hello", 5).word(9).sizeWord().bytes(), -1, nullptr, 44},
      {"a negative length reads as no string",
       RecordBytes(false).word(0).word(0).word(0xFFFFFFF0u).word(9).sizeWord().bytes(), 16, nullptr, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* object = createForRead<igRecordNamed>();
    Bytes exact(c.record);
    // Each case has its own copy of the bytes, so the end has to be set again before each read.
    file->setReadEnd(exact.data() + exact.size());
    const std::vector<int16_t> numbers = {0, 1};
    const igRecordFieldList list{numbers.data(), 2};
    EXPECT_EQ(object->readRecord(exact.data(), static_cast<int>(exact.size()), file.get(), &list, 1, false), c.result);
    object->initializeReadInstance(nullptr);
    if (c.name)
      EXPECT_STREQ(object->_name.getString(), c.name);
    else
      EXPECT_EQ(object->_name.getString(), nullptr);
    EXPECT_EQ(object->_after, c.after);
  }
}

// --- Reading the old version ----------------------------------------------------------------

TEST_F(ObjectRecordTest, OldRecordsWithFieldHeadersRead) {
  igMetaObject* meta = igRecordPair::getClassMeta();
  const int first = numberOf(meta, "_first");
  const int second = numberOf(meta, "_second");
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "machine order");
    struct Case {
      const char* what;
      Bytes record;
      int first;
      int second;
    };
    // The sizes are 28, 20, 12 and 28 bytes. A field header carries no length, so data of the
    // unknown field 40 cannot be measured; the result is the full record size all the same, and
    // `_second` keeps 22.
    const Case cases[] = {
        {"both fields", oldTwoFieldRecord(swap, first, second), 1, 2},
        {"the second only", RecordBytes(swap).word(0).word(0).word(1).fieldHeader(second).word(2).sizeWord().bytes(),
         11, 2},
        {"no stored fields", RecordBytes(swap).word(0).word(12).word(0).bytes(), 11, 22},
        {"a stored field the class no longer has", oldTwoFieldRecord(swap, first, 40), 1, 22},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      igRecordPair::postReads = 0;
      auto* object = createForRead<igRecordPair>();
      EXPECT_EQ(readOld(object, c.record, swap), static_cast<int>(c.record.size()));
      EXPECT_EQ(object->_first, c.first);
      EXPECT_EQ(object->_second, c.second);
      EXPECT_EQ(object->_transient, 33);
      EXPECT_EQ(igRecordPair::postReads, 1);
    }
  }
}

TEST_F(ObjectRecordTest, OldRecordsSkipRunTimeFieldsAndReverseEachValue) {
  igMetaObject* meta = igRecordKinds::getClassMeta();
  auto* source = create<igRecordKinds>();
  fillKinds(source);
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "machine order");
    RecordBytes record(swap);
    // The size word is filled in at the end: 12 bytes of header, eight field headers of 4 and 44
    // bytes of values make 88.
    record.word(0).word(0).word(8);
    record.fieldHeader(numberOf(meta, "_flag")).byte(1).fieldHeader(numberOf(meta, "_tiny")).byte(0xFB);
    record.fieldHeader(numberOf(meta, "_short")).half(0x1234).fieldHeader(numberOf(meta, "_int")).word(0x01020304);
    record.fieldHeader(numberOf(meta, "_float")).word(std::bit_cast<uint32_t>(1.5f));
    record.fieldHeader(numberOf(meta, "_long")).quad(0x0102030405060708ull);
    // An array has one header for all its elements, which follow as separately reversed values.
    record.fieldHeader(numberOf(meta, "_ints")).word(1).word(2).word(0x0A0B0C0D);
    record.fieldHeader(numberOf(meta, "_shorts")).halves({0x1122, 0x3344}).sizeWord();
    auto* copy = createForRead<igRecordKinds>();
    EXPECT_EQ(readOld(copy, record.bytes(), swap), static_cast<int>(record.bytes().size()));
    EXPECT_EQ(copy->isAlikeExactly(source), 1);
  }
}

TEST_F(ObjectRecordTest, MalformedOldRecordsFailAndLeaveInitialValues) {
  igMetaObject* meta = igRecordPair::getClassMeta();
  // A 28-byte record that the cases below damage one spot at a time.
  const Bytes good = oldTwoFieldRecord(false, numberOf(meta, "_first"), numberOf(meta, "_second"));
  struct Case {
    const char* what;
    Bytes record;
    int first;
  };
  // Five field headers alone need 20 bytes and only 16 follow the 12-byte header, so that count is
  // refused before `_first` is read. A size of 20 ends where the second field header starts, and
  // 26 ends inside its value at 24 to 28; by then `_first` already holds 1.
  const Case cases[] = {
      {"a header cut short", Bytes(good.begin(), good.begin() + 11), 11},
      {"a size past the bytes present", RecordBytes(good).setWord(1, 40).bytes(), 11},
      {"a negative field count", RecordBytes(good).setWord(2, 0xFFFFFFFFu).bytes(), 11},
      {"more fields than the record can hold", RecordBytes(good).setWord(2, 5).bytes(), 11},
      {"a field header past the record size", RecordBytes(good).setWord(1, 20).bytes(), 1},
      {"field data past the record size", RecordBytes(good).setWord(1, 26).bytes(), 1},
      {"field data past the bytes present", RecordBytes(good).cut(26).bytes(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    igRecordPair::postReads = 0;
    auto* object = createForRead<igRecordPair>();
    EXPECT_EQ(readOld(object, c.record, false), -1);
    EXPECT_EQ(object->_first, c.first);
    EXPECT_EQ(object->_second, 22);
    EXPECT_EQ(object->_transient, 33);
    EXPECT_EQ(igRecordPair::postReads, 0);
  }
}

// --- Meta fields by name ----------------------------------------------------------------------

TEST_F(ObjectRecordTest, MetaFieldsAreFoundByTheirUniqueNames) {
  auto* info = static_cast<igMetaFieldInfo*>(igMetaObject::createInstance(igMetaFieldInfo::getClassMeta()));
  ASSERT_NE(info, nullptr);
  // Handed to the fixture at once, so a failing assertion below does not leave it alive.
  objects_.push_back(info);
  igMetaObject* pair = igRecordPair::getClassMeta();
  igMetaField* second = pair->getMetaFieldByName("_second");
  // The name is allocated from the pool passed in and belongs to the caller, who frees it to the
  // same pool after its last use.
  char* unique = second->getUniqueName(igGetDefaultMemoryPool());
  ASSERT_STREQ(unique, "__MF_igRecordPair::_second");
  EXPECT_EQ(info->findReference(unique, nullptr), second);
  igGetDefaultMemoryPool()->free(unique);

  struct Case {
    const char* key;
    igMetaField* expected;
  };
  // A key is the prefix, a class name, "::" and a field name. The child's `_p` gives the parent's
  // descriptor, as the child has no copy of its own. A missing prefix, an unknown class or field,
  // an empty class name, a key without "::" and a null key all give null.
  const Case cases[] = {
      {"__MF_igRecordChild::_p", igRecordParent::getClassMeta()->getMetaFieldByName("_p")},
      {"__MF_igRecordPair::_first", pair->getMetaFieldByName("_first")},
      {"igRecordPair::_second", nullptr},
      {"__MF_igRecordPair::_missing", nullptr},
      {"__MF_igNoSuchClass::_second", nullptr},
      {"__MF_", nullptr},
      {"__MF_::_second", nullptr},
      {"__MF_noSuchType", nullptr},
      {nullptr, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(info->findReference(c.key, nullptr), c.expected) << (c.key ? c.key : "null");
}

}  // namespace
}  // namespace Gap::Core::testing
