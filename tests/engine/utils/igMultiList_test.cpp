/*
 * Tests a list that stores its rows as parallel streams, one per field type, inside a single
 * block. Streams are added first, then the capacity is set, which lays them out, then the count is
 * raised, and after that cells can be written and searched. The fixture gives each test a fresh
 * list and releases it afterwards. Several tests follow reference counts to show that an object
 * stream lets go of its objects when rows are cleared, removed or cut off.
 */
#include "engine/utils/igMultiList.h"

#include <gtest/gtest.h>

#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/utils/igValueObjects.h"
#include "tests/engine/utils/igUtilsTestSupport.h"

namespace Gap::Utils::testing {
namespace {

using namespace Core;

class MultiListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startUtils();
    list = igMultiList::instantiateFromPool(nullptr);
  }
  void TearDown() override { igObject::releaseIfSet(list); }
  // An int stream and an object stream of igIntObject.
  void intAndObjectStreams(int capacity) {
    // The order matters: the int stream must be 0 and the object stream 1, since objectSlot and
    // putObject address stream 1 directly.
    list->addStream(igIntMetaField::getClassTypeInstance());
    list->addObjectStream(igIntObject::getClassMeta());
    list->setCapacity(capacity);
  }
  igIntObject* newObject() { return igIntObject::instantiateFromPool(nullptr); }
  igObject** objectSlot(int row) { return reinterpret_cast<igObject**>(list->elementAddress(1, row)); }
  // Stores an object (counted by the list) in the object stream.
  void putObject(int row, igIntObject* object) {
    // setPointer stores the pointer without counting it, so the row's reference is added by hand;
    // the list releases it when the row goes.
    object->addRef();
    list->setPointer(1, row, object);
  }

  igMultiList* list = nullptr;
};

TEST_F(MultiListTest, StreamsLieBackToBackWithoutPadding) {
  struct Case {
    igMetaField* first;
    igMetaField* second;
    int capacity;
    int storage;
    int secondOffset;
  };
  // In the first case 16 rows of 4-byte ints put the second stream at 64, and 16 four-byte
  // pointers end the block at 128. In the second, 3 one-byte rows put the ints at offset 3 and the
  // block ends at 3 + 12 = 15, with no gap for alignment.
  const Case cases[] = {
      {igIntMetaField::getClassTypeInstance(), igRawRefMetaField::getClassTypeInstance(), 16, 128, 64},
      {igUnsignedCharMetaField::getClassTypeInstance(), igIntMetaField::getClassTypeInstance(), 3, 15, 3},
  };
  for (const Case& c : cases) {
    list->removeAllStreams();
    list->deallocate();
    list->addStream(c.first);
    list->addStream(c.second);
    list->setCapacity(c.capacity);
    EXPECT_EQ(list->getStorageSize(c.capacity), c.storage);
    EXPECT_EQ(list->elementAddress(1, 0) - list->elementAddress(0, 0), c.secondOffset);
    EXPECT_EQ(list->_capacity, c.capacity);
  }
}

TEST_F(MultiListTest, ClassFieldsAreStoredAsTheirTypeInstance) {
  igMetaField* value = igIntObject::getClassMeta()->getMetaFieldByName("_value");
  // A field taken from a class carries its offset in that class, which means nothing inside a
  // stream; the list must hold the shared type instance instead.
  ASSERT_GT(value->_offset, 0);
  list->addStream(value);
  EXPECT_EQ(list->_typeList->get(0), igIntMetaField::getClassTypeInstance());
}

TEST_F(MultiListTest, KeysAreFoundAndGrowingKeepsTheRows) {
  list->addStream(igIntMetaField::getClassTypeInstance());
  list->addStream(igRawRefMetaField::getClassTypeInstance());
  EXPECT_EQ(list->findInt(5, 0, 0), -1) << "no storage";
  list->setCapacity(2);
  int marker = 0;
  // A pass adds one row by hand: look the key up, raise the count, write the key, then find the
  // row again to store its pointer. That leaves 104 in row 0 and 100 in row 1.
  for (int key : {104, 100}) {
    ASSERT_EQ(list->findInt(key, 0, 0), -1);
    list->setCount(list->_count + 1);
    list->setInt(0, list->_count - 1, key);
    list->setPointer(1, list->findInt(key, 0, 0), &marker);
  }
  void* storage = list->elementAddress(0, 0);
  list->setCapacity(2);
  EXPECT_EQ(list->elementAddress(0, 0), storage) << "the same capacity changes nothing";
  // With 4-byte ints the second stream starts at byte 8 for capacity 2 and at byte 32 for capacity
  // 8, so growing has to move the streams separately to keep row 1 intact.
  list->setCapacity(8);
  EXPECT_EQ(list->findInt(100, 0, 0), 1);
  EXPECT_EQ(list->findInt(100, 0, 2), -1) << "from a row past the count";
  EXPECT_EQ(list->getValue(1, 1), reinterpret_cast<uint32_t>(&marker));
  // The new row 0 is zeroed and the old rows move up by one index, taking key 104 from row 0 to
  // row 1.
  list->insertAt(0);
  EXPECT_EQ(list->_count, 3);
  EXPECT_EQ(list->getValue(0, 0), 0u);
  EXPECT_EQ(list->findInt(104, 0, 0), 1);
}

TEST_F(MultiListTest, DroppedRowsReleaseTheirObjects) {
  intAndObjectStreams(4);
  igIntObject* a = newObject();
  igIntObject* b = newObject();
  list->setCount(3);
  putObject(0, a);
  putObject(1, b);
  putObject(2, b);
  // b has three references here, its creator's and one each for rows 1 and 2; the next two steps
  // take the rows' references off one at a time.
  list->removeRange(2, 1);
  EXPECT_EQ(b->getRefCount(), 2) << "removing the last row releases its reference";
  list->setCount(1);
  EXPECT_EQ(b->getRefCount(), 1);
  list->setCount(3);
  EXPECT_EQ(*objectSlot(1), nullptr) << "raised rows are zeroed";
  list->clearElement(0);
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(*objectSlot(0), nullptr);
  putObject(0, a);
  list->removeRange(0, 1);
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(list->_count, 2);
  putObject(1, b);
  list->deallocate();
  EXPECT_EQ(b->getRefCount(), 1) << "deallocation destructs the rows";
  EXPECT_EQ(list->_capacity, 0);
  EXPECT_EQ(list->_streamStartList->_count, 0);
  a->release();
  b->release();
}

TEST_F(MultiListTest, ShrinkingTheCapacityDestructsTheRowsPastIt) {
  intAndObjectStreams(4);
  igIntObject* a = newObject();
  list->setCount(3);
  list->setInt(0, 0, 7);
  putObject(2, a);
  // The capacity falls below the count of 3, so the count is cut to 2 and row 2 gives up its
  // object.
  list->setCapacity(2);
  EXPECT_EQ(list->_count, 2);
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(list->getValue(0, 0), 7u);
  a->release();
}

// Two lists with one block would both free it.
TEST_F(MultiListTest, ACopyHasStorageOfItsOwn) {
  intAndObjectStreams(4);
  igIntObject* a = newObject();
  igIntObject* b = newObject();
  list->setCount(2);
  list->setInt(0, 1, 9);
  putObject(1, a);
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode == 0 ? "shallow" : "deep");
    auto* copy = static_cast<igMultiList*>(list->createCopy(mode));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->_capacity, 4);
    ASSERT_EQ(copy->_count, 2);
    EXPECT_NE(copy->_streamStartList, list->_streamStartList);
    EXPECT_NE(copy->elementAddress(0, 0), list->elementAddress(0, 0));
    EXPECT_EQ(copy->_typeList->get(1), list->_typeList->get(1)) << "the streams share their types";
    EXPECT_EQ(copy->getValue(0, 1), 9u);
    EXPECT_EQ(*reinterpret_cast<igObject**>(copy->elementAddress(1, 1)), a);
    EXPECT_EQ(a->getRefCount(), 3) << "the copy's row counts the object";
    // Copied onto a list with rows of its own: those rows go.
    b->addRef();
    copy->setPointer(1, 0, b);
    // Row 0 of the copy holds b and row 1 holds a. Copying releases both and counts a again, so b
    // falls to 1 while a stays at 3.
    copy->copy(list, mode);
    EXPECT_EQ(b->getRefCount(), 1);
    EXPECT_EQ(a->getRefCount(), 3);
    copy->release();
    EXPECT_EQ(a->getRefCount(), 2);
  }
  a->release();
  b->release();
}

TEST_F(MultiListTest, AListReadFromAFileHasNoStorage) {
  for (bool swap : {false, true}) {
    intAndObjectStreams(4);
    list->setCount(2);
    list->setInt(0, 1, 9);
    igRoundTrip trip(list, swap);
    ASSERT_GT(trip.written, 0);
    ASSERT_EQ(trip.read, trip.written);
    igMultiList* read = trip.get<igMultiList>();
    ASSERT_NE(read, nullptr);
    // The streams' types travel but the rows do not, so a capacity and count must be set again
    // before cells are written.
    EXPECT_EQ(read->_count, 0);
    EXPECT_EQ(read->_capacity, 0);
    EXPECT_EQ(read->_streamStartList->_count, 0);
    ASSERT_EQ(read->getStreamCount(), 2);
    auto* type = static_cast<igMetaField*>(read->_typeList->get(0));
    EXPECT_EQ(type->getMeta(), igIntMetaField::getClassMeta());
    EXPECT_EQ(type->_size, 4);
    read->deallocate();
    EXPECT_EQ(read->_streamStartList->_count, 0) << "nothing to free";
    read->setCapacity(2);
    read->setCount(1);
    read->setInt(0, 0, 3);
    EXPECT_EQ(read->findInt(3, 0, 0), 0) << "the read list takes new storage";
    // The next pass adds its streams to this same list, so the old ones have to go first.
    list->removeAllStreams();
    list->deallocate();
  }
}

}  // namespace
}  // namespace Gap::Utils::testing
