/*
 * Checks how a field descriptor resets, copies, compares, swaps, stores, prints and names the
 * value it describes. The fixture starts the object model, registers the test classes and supplies
 * two zeroed byte buffers that stand in for objects, so a field is just an offset into raw memory.
 * Its helpers create a descriptor, run setup and then completeSetup, and enter it in a list that
 * TearDown releases. Many tests walk a table of method numbers, refilling the buffers before each
 * row. Tests that alter state shared by all descriptors, such as the setup check, put it back
 * themselves.
 */
#include "engine/core/object/igMetaField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/object/igObjectModelTestCore.h"

namespace Gap::Core::testing {
namespace {

// Descriptors are built here as field setups build them once the Core runs,
// through their classes; they work on plain byte holders.
class MetaFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartObjectModel();
    igRegisterTestClasses();
    // The buffers have no initialisers, so without this a test would start on indeterminate bytes.
    // The zeros also matter where a test reads an offset it did not write.
    std::memset(a_, 0, sizeof a_);
    std::memset(b_, 0, sizeof b_);
  }
  void TearDown() override {
    // Gives back one reference per entry. A test that creates a descriptor itself must either add
    // it here or release it, not both.
    for (igMetaField* field : fields_) field->release();
  }

  // A descriptor of `bytes` bytes at `offset` in the holders.
  igTestBytesField* bytes(unsigned short size, int offset = 8, const char* name = "_v") {
    // The byte count has to be in place before completeSetup, which allocates the default block
    // for a value of that size.
    igTestBytesField* field = igTestBytesField::instantiateFromPool(nullptr);
    field->_bytes = size;
    field->setup(name, nullptr, offset, nullptr);
    field->completeSetup();
    fields_.push_back(field);
    return field;
  }
  igTestIntField* integer(int offset = 8, const char* name = "_v") {
    igTestIntField* field = igTestIntField::instantiateFromPool(nullptr);
    field->setup(name, nullptr, offset, nullptr);
    field->completeSetup();
    fields_.push_back(field);
    return field;
  }
  // Copies through memcpy so that an int can be read from the byte buffer at whatever offset a
  // test picks. With 32 bytes, the last offset that fits a four-byte value is 28.
  static int at(const unsigned char* holder, int offset = 8) {
    int value;
    std::memcpy(&value, holder + offset, 4);
    return value;
  }
  static void put(unsigned char* holder, int value, int offset = 8) { std::memcpy(holder + offset, &value, 4); }

  alignas(8) unsigned char a_[32];
  alignas(8) unsigned char b_[32];
  std::vector<igMetaField*> fields_;
};

// The two ways a descriptor comes to be differ in two members: built before
// the Core runs it keeps its constructor's values, created through its class
// it takes the registered defaults.
TEST_F(MetaFieldTest, BootstrapPathKeepsTheConstructorValues) {
  // The guard lasts to the end of the test, so both the creation and the release below happen in
  // the state before the Core runs. The descriptor stays out of fields_ because the test releases
  // it here.
  igBeforeCoreRuns scope;
  igTestBytesField* field = igTestBytesField::instantiateFromPool(nullptr);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->_typeIndex, -1);
  // One of the values that tell the two creation paths apart: 0 here, but -1 in the next test,
  // where the registered defaults are applied.
  EXPECT_EQ(field->_internalIndex, 0);
  EXPECT_TRUE(field->_persistent);
  EXPECT_EQ(field->_shallowCopyMethod, 0);
  EXPECT_EQ(field->_deepCopyMethod, 0);
  EXPECT_EQ(field->_isAlikeDeepMethod, 1);
  EXPECT_EQ(field->_isAlikeShallowMethod, 2);
  EXPECT_EQ(field->getRefCount(), 1);
  field->release();
}

TEST_F(MetaFieldTest, RunningPathTakesTheRegisteredDefaults) {
  igTestBytesField::registerClass();  // the class lives on with the Core
  igMemoryPool* pool = igGetMemoryPool(kIGMemoryPoolHandleMetaData);
  // Counted after registerClass, so blocks that registration itself allocates do not disturb the
  // comparison at the end of the test.
  const unsigned int blocks = pool->_localNetAllocationCount;
  // Whatever the memory held before must not show through.
  void* scribble = pool->malloc(sizeof(igTestBytesField));
  // Fills a block of the descriptor's own size and frees it, so that the next allocation of that
  // size may get the dirty memory back. A member that creation forgot to set could then show up as
  // 0x5A bytes.
  std::memset(scribble, 0x5A, sizeof(igTestBytesField));
  pool->free(scribble);

  igTestBytesField* field = igTestBytesField::instantiateFromPool(pool);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->getMeta(), igTestBytesField::_Meta);
  EXPECT_EQ(field->_offset, 0);
  EXPECT_EQ(field->getFieldName(), nullptr);
  EXPECT_EQ(field->_typeIndex, -1);
  EXPECT_EQ(field->_internalIndex, -1);
  EXPECT_EQ(field->_size, 0);
  EXPECT_EQ(field->_parentMetaObject, nullptr);
  EXPECT_EQ(field->_externalEnumStorage, nullptr);
  EXPECT_EQ(field->_default, nullptr);
  EXPECT_EQ(field->_resetMethod, igMetaField::kResetFromDefault);
  EXPECT_FALSE(field->_isRunTime);
  EXPECT_TRUE(field->_persistent);
  EXPECT_EQ(field->_shallowCopyMethod, igMetaField::kCopyBits);
  EXPECT_EQ(field->_deepCopyMethod, igMetaField::kCopyDeep);
  EXPECT_EQ(field->_isAlikeExactlyMethod, igMetaField::kAlikeExactly);
  EXPECT_EQ(field->_isAlikeDeepMethod, igMetaField::kAlikeDeep);
  EXPECT_EQ(field->_isAlikeShallowMethod, igMetaField::kAlikeShallow);
  EXPECT_EQ(field->_invarianceFunction, nullptr);

  // Its default block goes back with it.
  field->setup("_v", nullptr, 8, nullptr);
  // The default block appears in this step: _default was null after creation and is checked to be
  // set now. That makes two blocks to give back, the descriptor and its default, and the count
  // after release covers both.
  field->completeSetup();
  ASSERT_NE(field->_default, nullptr);
  field->release();
  EXPECT_EQ(pool->_localNetAllocationCount, blocks);
}

TEST_F(MetaFieldTest, ResetFollowsTheResetMethod) {
  struct Case {
    int method;
    int expected;
  };
  // Methods 0 and 2 bring back the default 42. Methods 1, 3 and 5 leave the 5 that was stored
  // before the reset.
  const Case cases[] = {{0, 42}, {1, 5}, {2, 42}, {3, 5}, {5, 5}};
  igTestIntField* field = integer();
  field->setDefaultInt(42);
  for (const Case& c : cases) {
    field->_resetMethod = static_cast<int8_t>(c.method);
    // Stored anew for every row. Otherwise the 42 from row 0 would still be there in row 1, and a
    // method that does nothing could not be told from one that writes the default.
    put(a_, 5);
    field->resetField(a_);
    EXPECT_EQ(at(a_), c.expected) << "method " << c.method;
  }
}

TEST_F(MetaFieldTest, DefaultNeverSetResetsToZeroBytes) {
  // Eight bytes at offset 8 cover bytes 8 to 15. Bytes 7 and 16 are the neighbours on both sides
  // and must keep 0xAB, which shows that the reset writes neither too early nor too far.
  igTestBytesField* field = bytes(8);
  std::memset(a_, 0xAB, sizeof a_);
  field->resetField(a_);
  for (int i = 8; i < 16; ++i) EXPECT_EQ(a_[i], 0) << i;
  EXPECT_EQ(a_[7], 0xAB);
  EXPECT_EQ(a_[16], 0xAB);
}

TEST_F(MetaFieldTest, CopyFollowsTheCopyMethod) {
  struct Case {
    int method;
    int expected;
  };
  // Source 11, destination 5, default 42.
  const Case cases[] = {{0, 11}, {1, 11}, {2, 11}, {3, 42}, {4, 5}, {7, 5}};
  // Three different numbers make each outcome readable from the destination alone: 11 means the
  // source was copied, 42 means the default was written, and 5 means nothing was done.
  igTestIntField* field = integer();
  field->setDefaultInt(42);
  for (const Case& c : cases) {
    put(a_, 5);
    put(b_, 11);
    field->copyField(a_, b_, c.method);
    EXPECT_EQ(at(a_), c.expected) << "method " << c.method;
    EXPECT_EQ(at(b_), 11) << "the source is never written";
  }
  put(a_, 5);
  // Gives the two copy calls opposite methods, 4 (leave alone) and 0 (copy), to prove that each
  // consults its own member. The shallow copy leaves 5 and the deep copy then brings 11.
  field->_shallowCopyMethod = 4;
  field->_deepCopyMethod = 0;
  field->shallowCopyField(a_, b_);
  EXPECT_EQ(at(a_), 5);
  field->deepCopyField(a_, b_);
  EXPECT_EQ(at(a_), 11);
}

TEST_F(MetaFieldTest, ComparisonFollowsTheComparisonMethod) {
  struct Case {
    int method;
    bool equalValues;
    bool expected;
  };
  // Methods 0 to 2 follow the values. For 3 and 9 the row uses the values that would suggest the
  // opposite answer: 3 says alike for 5 and 6, and 9 says not alike for 5 and 5.
  const Case cases[] = {{0, true, true}, {0, false, false}, {1, true, true},  {1, false, false},
                        {2, true, true}, {2, false, false}, {3, false, true}, {9, true, false}};
  igTestIntField* field = integer();
  for (const Case& c : cases) {
    put(a_, 5);
    put(b_, c.equalValues ? 5 : 6);
    EXPECT_EQ(field->isAlikeField(a_, b_, c.method), c.expected) << "method " << c.method;
  }
  put(b_, 6);
  EXPECT_NE(field->differs(a_, b_), 0);
  // Method 3 reports alike whatever the values are, so differs must fall to 0 although the buffers
  // still hold 5 and 6. A differs that compared bytes directly would fail here.
  field->_isAlikeExactlyMethod = 3;
  EXPECT_EQ(field->differs(a_, b_), 0) << "differs asks the exact comparison by its method";
  EXPECT_TRUE(field->isAlikeExactlyField(a_, b_));
}

TEST_F(MetaFieldTest, EndianSwapReversesEachValue) {
  struct Case {
    unsigned short size;
    int count;
    std::vector<unsigned char> in;
    std::vector<unsigned char> out;
  };
  // The count is in values, not bytes: size 2 with count 2 turns 1 2 3 4 into 2 1 4 3. Size 1 has
  // nothing to reverse, and the odd size 3 keeps its middle byte in place.
  const Case cases[] = {
      {1, 3, {1, 2, 3}, {1, 2, 3}},
      {2, 2, {1, 2, 3, 4}, {2, 1, 4, 3}},
      {3, 1, {1, 2, 3}, {3, 2, 1}},
      {4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {4, 3, 2, 1, 8, 7, 6, 5}},
      {8, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> data = c.in;
    // Here endianSwap gets the address of the first value, so the descriptor's offset of 8 plays
    // no part. endianSwapField below takes a holder and does apply the offset.
    bytes(c.size)->endianSwap(data.data(), c.count);
    EXPECT_EQ(data, c.out) << "size " << c.size;
  }
  put(a_, 0x01020304);
  integer()->endianSwapField(a_);
  EXPECT_EQ(at(a_), 0x04030201);
}

TEST_F(MetaFieldTest, RecordsPadEachValueToFourBytesAndSkipWhatIsNotPersistent) {
  igTestBytesField* two = bytes(2);
  a_[8] = 0x12;
  a_[9] = 0x34;
  unsigned char record[8];
  // The fill value shows which record bytes are written. Two bytes of value go in, while the
  // reported size is 4, so bytes 2 and 3 must still read 0xEE.
  std::memset(record, 0xEE, sizeof record);
  EXPECT_EQ(two->getFileSize(a_), 4);
  // The final argument asks for swapped bytes: 0x12 0x34 in the object becomes 0x34 0x12 in the
  // record. Reading with the same argument turns them round again, so b_ ends up equal to a_.
  EXPECT_EQ(two->writeField(a_, record, nullptr, true), 4);
  EXPECT_EQ(record[0], 0x34) << "swapped in the record";
  EXPECT_EQ(record[1], 0x12);
  EXPECT_EQ(record[2], 0xEE) << "padding is left as it was";
  EXPECT_EQ(a_[8], 0x12) << "the object is not changed by writing";

  EXPECT_EQ(two->readField(b_, record, nullptr, true), 4);
  EXPECT_EQ(b_[8], 0x12);
  EXPECT_EQ(b_[9], 0x34);

  // Size and write both answer 0 for a field that is not persistent and leave the record alone,
  // but a read still consumes 4 bytes and stores them. A caller must therefore decide by itself
  // whether such a field has a record.
  two->_persistent = false;
  std::memset(record, 0xEE, sizeof record);
  EXPECT_EQ(two->getFileSize(a_), 0);
  EXPECT_EQ(two->writeField(a_, record, nullptr, false), 0);
  EXPECT_EQ(record[0], 0xEE);
  record[0] = 0x55;
  EXPECT_EQ(two->readField(b_, record, nullptr, false), 4) << "the reader decides what to read";
  EXPECT_EQ(b_[8], 0x55);
  EXPECT_EQ(two->collectReferences(a_, nullptr), -1);

  two->_persistent = true;
  EXPECT_EQ(two->collectReferences(a_, nullptr), 0);
  // Being a run-time field is enough to drop the record, even with _persistent set back to true.
  two->_isRunTime = true;
  EXPECT_EQ(two->getFileSize(a_), 0);

  // The value starts after four header bytes, so 0xAA and 0xBB are stored. The result counts
  // header and padded value together: 4 + 4 = 8.
  const unsigned char withHeader[] = {7, 0, 0, 0, 0xAA, 0xBB, 0xEE, 0xEE};
  EXPECT_EQ(two->readFieldWithHeader(b_, withHeader, nullptr, false), 8);
  EXPECT_EQ(b_[8], 0xAA);
  EXPECT_EQ(b_[9], 0xBB);
}

TEST_F(MetaFieldTest, PrintFieldWritesOneLine) {
  igTestIntField* field = integer();
  put(a_, 5);
  ::testing::internal::CaptureStdout();
  // The 3 leaves no trace in the printed line. Indentation comes from the text argument alone, and
  // a null text prints none.
  field->printField(a_, 3, nullptr);
  field->printField(a_, 0, "\t\t");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "_v = 5\n\t\t_v = 5\n");
}

TEST_F(MetaFieldTest, TextListsJoinAndStopAtTheFirstFailure) {
  // Offset 0 puts the value at the very start of a holder, which is where at(a_, 0) looks for it
  // further down.
  igTestIntField* field = integer(0);
  int values[3] = {1, 2, 3};
  // Values are joined with no separator, so 1, 2 and 3 give "123" and the list cannot be split
  // again from its text.
  EXPECT_STREQ(field->toStringList(values, 3, nullptr).getString(), "123");
  EXPECT_STREQ(field->toStringList(values, 0, nullptr).getString(), "");

  int parsed[2] = {0, 0};
  // Two values are asked for, but the first takes all of "7" and leaves no text for the second.
  // The call reports 0 for the whole list, yet parsed[0] has already been overwritten.
  EXPECT_EQ(field->fromStringList("7", parsed, 2, nullptr), 0) << "a scalar consumes the whole text";
  EXPECT_EQ(parsed[0], 7);
  EXPECT_EQ(field->fromStringList("8", parsed, 1, nullptr), 1);

  igTestBytesField* base = bytes(4, 0, "_name");
  EXPECT_EQ(base->fromString(parsed, "abc", nullptr), 3) << "the base consumes everything, stores nothing";
  EXPECT_STREQ(base->toString(parsed, nullptr).getString(), "_name");
  // An empty field name yields a string without text, a null pointer rather than "", so callers
  // have to allow for null.
  EXPECT_EQ(bytes(4, 0, "")->toString(parsed, nullptr).getString(), nullptr);
  EXPECT_EQ(base->setValueFromString(nullptr, "1", nullptr), 0) << "no field address";
  // The result is the number of characters consumed, all 5 of them, although the number stops at
  // the letters and 12 is stored. It does not tell whether the text was a proper number.
  EXPECT_EQ(field->setValueFromString(a_, "12abc", nullptr), 5);
  EXPECT_EQ(at(a_, 0), 12);
  EXPECT_STREQ(field->getValueAsString(a_, nullptr).getString(), "12");
}

TEST_F(MetaFieldTest, UniqueNamesNameTheClassOnlyForFieldsAtPositiveOffsets) {
  igMemoryPool* pool = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  struct Case {
    int offset;
    igMetaObject* owner;
    const char* expected;
  };
  // The second row has an owner, but its offset is negative, so the class name is left out just as
  // for offset 0 without an owner. Only the third row, at offset 8, shows it.
  const Case cases[] = {
      {0, nullptr, "__MF__v"},
      {-4, igTestDerived::_Meta, "__MF__v"},
      {8, igTestBase::_Meta, "__MF_igTestBase::_v"},
  };
  for (const Case& c : cases) {
    igTestBytesField* field = bytes(4, c.offset);
    field->_parentMetaObject = c.owner;
    char* name = field->getUniqueName(pool);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, c.expected);
    // The name is a block from the pool that was passed in, and the caller has to free it there.
    // With a null pool there is nowhere to put it and the answer is null.
    pool->free(name);
  }
  EXPECT_EQ(bytes(4)->getUniqueName(nullptr), nullptr);
}

TEST_F(MetaFieldTest, CompleteSetupFillsTheStorageSlotEveryTime) {
  static igMetaField* slot = nullptr;
  igTestIntField* field = igTestIntField::instantiateFromPool(nullptr);
  fields_.push_back(field);
  field->setup("_v", &slot, 8, nullptr);
  EXPECT_EQ(slot, nullptr) << "setup only records the slot";
  field->completeSetup();
  EXPECT_EQ(slot, field);
  // Cleared by hand to see whether a second completeSetup writes the slot again or skips a
  // descriptor that is already complete.
  slot = nullptr;
  field->completeSetup();
  EXPECT_EQ(slot, field);
  EXPECT_EQ(field->_size, 4);
  EXPECT_EQ(field->_typeIndex, -1) << "no type instance";
}

TEST_F(MetaFieldTest, SetupCheckSeesEveryCompletedDescriptor) {
  // Static because the check is a plain function pointer: a lambda converted to one cannot capture
  // a local. It outlives the test, hence the clear.
  static std::vector<igMetaField*> checked;
  checked.clear();
  const igMetaField::SetupCheck installed = igMetaField::_setupCheck;
  igMetaField::_setupCheck = [](igMetaField* field) {
    checked.push_back(field);
    field->_persistent = false;  // a check may correct what it refuses
  };
  igTestIntField* field = integer();
  // The check is one static member shared by all descriptors. It is put back before the
  // expectations, so descriptors created later do not run into this test's version.
  igMetaField::_setupCheck = installed;
  EXPECT_EQ(checked, (std::vector<igMetaField*>{field}));
  EXPECT_FALSE(field->_persistent);
}

TEST_F(MetaFieldTest, DefaultBlockIsKeptWhileLargeEnough) {
  igTestBytesField* field = bytes(4);
  const int value = 0x11223344;
  field->setDefault(&value);
  void* block = field->_default;
  field->completeSetup();
  EXPECT_EQ(field->_default, block);
  EXPECT_EQ(std::memcmp(field->_default, &value, 4), 0) << "kept with its contents";

  // Growing from 4 to 4096 bytes makes the old block too small, so allocateDefault has to replace
  // it. The value 0x11223344 is not carried over: the new block is zero throughout.
  field->_bytes = 4096;
  field->allocateDefault();
  EXPECT_EQ(field->_size, 4096);
  EXPECT_GE(igFindPoolOfPointer(field->_default)->getSize(field->_default), 4096u);
  const auto* bytesOfDefault = static_cast<const unsigned char*>(field->_default);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(bytesOfDefault[i], 0) << "a new zero-filled block";
}

TEST_F(MetaFieldTest, CopiesOwnTheirDefaultBlock) {
  igTestIntField* field = integer();
  field->setDefaultInt(42);
  field->_resetMethod = 2;
  // The copy comes with one reference of its own, which fields_ takes over. Its name and reset
  // method match the original, but a shared default block would let the 43 set below leak into the
  // original's resets.
  auto* copy = static_cast<igTestIntField*>(field->createCopy(1));
  ASSERT_NE(copy, nullptr);
  fields_.push_back(copy);
  EXPECT_EQ(copy->getMeta(), igTestIntField::_Meta);
  EXPECT_NE(copy->_default, field->_default);
  EXPECT_EQ(copy->getRefCount(), 1);
  EXPECT_EQ(copy->_resetMethod, 2);
  EXPECT_STREQ(copy->getFieldName(), "_v");
  copy->setDefaultInt(43);
  copy->resetField(a_);
  field->resetField(b_);
  EXPECT_EQ(at(a_), 43);
  EXPECT_EQ(at(b_), 42);
}

TEST_F(MetaFieldTest, FieldNamesAreCountedWhenPooled) {
  igTestIntField* field = integer();
  igStringRef name;
  name.adopt(igGetSharedStringTable()->intern("_pooledName"));
  // Taken as a baseline because the table and this test may hold references too. Setting the name
  // adds one, and replacing it with another text gives that one back.
  const int32_t before = name.getHeader()->refCount;
  field->setFieldName(name);
  EXPECT_EQ(name.getHeader()->refCount, before + 1);
  field->setFieldNameText("_static");
  EXPECT_EQ(name.getHeader()->refCount, before);
  EXPECT_STREQ(field->getFieldName(), "_static");
  // The alignment guarantees an even address, which a static name needs. The pointer comparison
  // below then proves that the text is referred to and not copied.
  alignas(2) static const char kEven[] = "_even";
  field->setFieldNameText(kEven);
  EXPECT_TRUE(field->_fieldName.isStatic());
  EXPECT_EQ(field->getFieldName(), kEven);
  static const char kPair[] = "x_odd";
  // Picks an odd address wherever the compiler placed the array: its start if that is odd,
  // otherwise one character further, which gives "_odd". The later check therefore compares texts,
  // not a fixed literal.
  const char* odd = reinterpret_cast<uintptr_t>(kPair) & 1u ? kPair : kPair + 1;
  field->setFieldNameText(odd);
  EXPECT_TRUE(field->_fieldName.isPooled()) << "an odd address cannot carry the static mark";
  EXPECT_STREQ(field->getFieldName(), odd);
}

TEST_F(MetaFieldTest, TypeInstancesAreNumberedByTheirPlaceInTheList) {
  igTestTypedField::registerClass();
  igMetaField* instance = igTestTypedField::_typeInstance;
  ASSERT_NE(instance, nullptr);
  __internalObjectList* list = igMetaField::getTypeInstanceList();
  ASSERT_GE(instance->_internalIndex, 0);
  EXPECT_EQ(list->get(instance->_internalIndex), instance);
  EXPECT_EQ(instance->_typeIndex, instance->_internalIndex);
  EXPECT_EQ(instance->getRefCount(), 1) << "held by the list";
  EXPECT_EQ(instance->getMeta(), igTestTypedField::_Meta);

  igTestTypedField* field = igTestTypedField::instantiateFromPool(nullptr);
  fields_.push_back(field);
  EXPECT_EQ(field->getTypeIndex(), instance->_internalIndex) << "found lazily";
  // Wipes the index that getTypeIndex has just found, so that the next check shows completeSetup
  // finding it without that help.
  field->_typeIndex = -1;
  field->completeSetup();
  EXPECT_EQ(field->_typeIndex, instance->_internalIndex);
  EXPECT_EQ(igMetaField::_Meta->_abstractState, true);
  EXPECT_EQ(integer()->getTypeInstance(), nullptr);
}

TEST_F(MetaFieldTest, AlignOffsetRoundsUpToTheFieldsAlignment) {
  igTestBytesField* field = bytes(8);
  // With alignment 8, offset 9 goes up to 16, while 0 and 16 are already multiples and stay. An
  // alignment of -1 means no rounding, so 9 stays 9.
  field->_alignment = 8;
  EXPECT_EQ(field->alignOffset(0), 0);
  EXPECT_EQ(field->alignOffset(9), 16);
  EXPECT_EQ(field->alignOffset(16), 16);
  field->_alignment = -1;
  EXPECT_EQ(field->alignOffset(9), 9);
}

// Kept at namespace scope because the invariance function is a plain function pointer and its
// lambda cannot capture. The count also shows that a descriptor without a function makes no call.
int invarianceCalls = 0;
void* invarianceData = nullptr;

TEST_F(MetaFieldTest, CallInvarianceFunctionCallsTheHeldFunctionWithTheUserData) {
  igTestIntField* field = integer();
  field->callInvarianceFunction(a_);
  EXPECT_EQ(invarianceCalls, 0) << "no function set";
  field->_invarianceFunction = [](void* data) {
    ++invarianceCalls;
    invarianceData = data;
  };
  field->callInvarianceFunction(b_);
  EXPECT_EQ(invarianceCalls, 1);
  EXPECT_EQ(invarianceData, b_);
}

TEST_F(MetaFieldTest, CopyValueFromReadsTheOtherDescriptorsField) {
  igTestIntField* target = integer(8);
  igTestIntField* source = integer(16);
  // Written at the source's offset only. Bytes 8 to 11 of b_ are still zero, so a copy that used
  // the target's offset on both sides would give 0 and not 77.
  put(b_, 77, 16);
  target->copyValueFrom(a_, source, b_);
  EXPECT_EQ(at(a_, 8), 77);
}

}  // namespace
}  // namespace Gap::Core::testing
