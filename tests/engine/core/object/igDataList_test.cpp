/*
 * Checks the growable list that the typed lists build on: growth, trimming, inserting, removing,
 * searching, copying, resetting and the check made after a list is read. Calls that change a list
 * return 0 on success and 1 when refused, and a refused call must leave block, capacity and count
 * as they were. Most tests create their lists through the fixture, which places them in a test
 * pool, so block sizes and frees can be observed. Lists made through the fixture are released in
 * TearDown; a test that needs to watch the destruction creates and releases its own.
 */
#include "engine/core/object/igDataList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igTDataList.h"
#include "engine/core/object/igTypedLists.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"

namespace Gap::Core::testing {

// A registered list of 4-byte elements on the unregistered base.
class igRefTestAddressList : public igTDataList {
  IG_DECLARE_META(igRefTestAddressList)
};

IG_DEFINE_META(igRefTestAddressList, igTDataList)

namespace {

// Orders the element against the key. Comparing instead of subtracting keeps the sign right for
// distant values: the lowest int minus 1 would overflow.
int compareInts(const void* element, const void* key, void*) {
  const int a = *static_cast<const int*>(element);
  const int b = *static_cast<const int*>(key);
  return a < b ? -1 : a > b ? 1 : 0;
}

class DataListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartReferenceModel();
    igRefTestAddressList::registerClass();
    pool_ = std::make_unique<igScopedTestPool>(4 * 1024 * 1024);
  }
  void TearDown() override {
    // The lists and their blocks live in the pool, so they must be released before it goes. A test
    // that releases a list itself must keep it out of lists_, or it would be released twice.
    for (igObject* list : lists_) list->release();
    pool_.reset();
  }

  template <class List>
  List* make() {
    auto* list = static_cast<List*>(igMetaObject::createInstance(List::_Meta, pool_->get()));
    lists_.push_back(list);
    return list;
  }
  // An empty list with no block gives an empty vector. The count is trusted, so this must not be
  // used on a list whose block was freed while its count stayed above 0.
  static std::vector<int> contents(igDataList* list) {
    const int* data = static_cast<const int*>(list->getData());
    return std::vector<int>(data, data + list->getCount());
  }
  // A failed assertion here leaves only this helper; the calling test goes on and then fails on
  // the contents.
  static void append(igDataList* list, std::initializer_list<int> values) {
    ASSERT_EQ(list->appendArray(static_cast<int>(values.size()), std::data(values)), 0);
  }

  std::unique_ptr<igScopedTestPool> pool_;
  std::vector<igObject*> lists_;
};

TEST_F(DataListTest, ANewListIsEmpty) {
  igIntList* list = make<igIntList>();
  EXPECT_EQ(list->getCount(), 0);
  EXPECT_EQ(list->getCapacity(), 0);
  EXPECT_EQ(list->getData(), nullptr);
}

TEST_F(DataListTest, GrowthDoublesBelow1024ThenAdds1024) {
  struct Case {
    int capacity;  // before
    int needed;
    int expected;
  };
  // Growth fits a start of at least 4: capacities 1 and 3 both end at 4, while 5 doubles to 10.
  // From 0 to hold 3000 the steps are 4, 8 and so on to 1024, then 2048 and 3072.
  const Case cases[] = {{0, 1, 4},       {4, 5, 8},       {3, 4, 4},       {5, 6, 10},     {1, 2, 4},
                        {512, 513, 1024}, {1024, 1025, 2048}, {2048, 2049, 3072}, {0, 3000, 3072}};
  for (const Case& c : cases) {
    igIntList* list = make<igIntList>();
    // Sets the starting capacity while the count is still 0, so the setCount below has to grow
    // from exactly this value.
    if (c.capacity) {
      ASSERT_EQ(list->setCapacity(c.capacity, 4), 0);
    }
    ASSERT_EQ(list->setCount(c.needed, 4), 0);
    EXPECT_EQ(list->getCapacity(), c.expected) << "from " << c.capacity << " to hold " << c.needed;
    EXPECT_EQ(list->getCount(), c.needed);
    EXPECT_EQ(igGetSize(list->getData()), static_cast<unsigned int>(c.expected) * 4);
    EXPECT_TRUE(pool_->owns(list->getData())) << "the block lives in the list's pool";
  }
}

TEST_F(DataListTest, ShrinkingTheCountKeepsTheCapacity) {
  igIntList* list = make<igIntList>();
  // Five elements pass capacity 4 and bring it to 8, which must survive the smaller count.
  append(list, {1, 2, 3, 4, 5});
  ASSERT_EQ(list->setCount(2, 4), 0);
  EXPECT_EQ(list->getCapacity(), 8);
  EXPECT_EQ(contents(list), (std::vector<int>{1, 2}));
}

TEST_F(DataListTest, InsertAndRemoveMoveTheOtherElements) {
  igIntList* list = make<igIntList>();
  append(list, {1, 2, 3});
  const int pair[] = {8, 9};
  ASSERT_EQ(list->insertAt(1, 2, pair), 0);
  EXPECT_EQ(contents(list), (std::vector<int>{1, 8, 9, 2, 3}));
  const int last = 4;
  // An index equal to the count, here 5, is valid for inserting and appends.
  ASSERT_EQ(list->insertAt(5, 1, &last), 0);
  EXPECT_EQ(contents(list), (std::vector<int>{1, 8, 9, 2, 3, 4}));
  ASSERT_EQ(list->removeAt(0), 0);
  EXPECT_EQ(contents(list), (std::vector<int>{8, 9, 2, 3, 4}));
  ASSERT_EQ(list->removeAt(4), 0);
  EXPECT_EQ(contents(list), (std::vector<int>{8, 9, 2, 3}));
  // The arguments are a start index and a number of elements: from {8, 9, 2, 3} this drops 9 and
  // 2.
  ASSERT_EQ(list->removeRange(1, 2), 0);
  EXPECT_EQ(contents(list), (std::vector<int>{8, 3}));
  ASSERT_EQ(list->removeRange(1, 1), 0);
  EXPECT_EQ(contents(list), (std::vector<int>{8}));
  // Appending nothing succeeds even with a null source.
  EXPECT_EQ(list->appendArray(0, nullptr), 0);
  EXPECT_EQ(list->getCount(), 1);

  igDoubleList* doubles = make<igDoubleList>();
  const double values[] = {1.5, 2.5, 3.5};
  // The Sized calls take the element size in bytes from the caller. Removing 1.5 and putting 0.5
  // in front gives {0.5, 2.5, 3.5}.
  ASSERT_EQ(doubles->appendArraySized(3, values, 8), 0);
  ASSERT_EQ(doubles->removeAtSized(0, 8), 0);
  const double front = 0.5;
  ASSERT_EQ(doubles->insertAtSized(0, 1, &front, 8), 0);
  EXPECT_EQ(static_cast<double*>(doubles->getData())[0], 0.5);
  EXPECT_EQ(static_cast<double*>(doubles->getData())[2], 3.5);
}

TEST_F(DataListTest, IndicesOutsideTheListAreRefused) {
  igIntList* list = make<igIntList>();
  append(list, {1, 2, 3});
  const int value = 7;
  struct Case {
    const char* what;
    int result;
  };
  // The calls run in order while the table is filled. Since each is refused, the count stays 3 for
  // the next one: inserting at 3 would still be allowed, 4 is not, and the range of two from index
  // 2 would end at 4.
  const Case cases[] = {{"insert at -1", list->insertAt(-1, 1, &value)},
                        {"insert past the end", list->insertAt(4, 1, &value)},
                        {"insert a negative count", list->insertAt(0, -2, &value)},
                        {"remove at the count", list->removeAt(3)},
                        {"remove at -1", list->removeAt(-1)},
                        {"remove a range past the end", list->removeRange(2, 2)},
                        {"append a negative count", list->appendArray(-1, &value)}};
  for (const Case& c : cases) EXPECT_EQ(c.result, 1) << c.what;
  EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3}));
}

TEST_F(DataListTest, TrimmingFollowsTheClass) {
  struct Case {
    igMetaObject* meta;
    int elementSize;
    int expectedCapacity;
  };
  // The NoClean classes and the plain igDataList keep their capacity of 8 when trimmed; the others
  // drop to the count of 3.
  const Case cases[] = {{igIntList::_Meta, 4, 3},        {igIntListNoClean::_Meta, 4, 8},
                        {igDataList::_Meta, 4, 8},       {igCharList::_Meta, 1, 3},
                        {igCharListNoClean::_Meta, 1, 8}, {igUnsignedIntListNoClean::_Meta, 4, 8},
                        {igDoubleList::_Meta, 8, 3},     {igRefTestAddressList::_Meta, 4, 3}};
  for (const Case& c : cases) {
    auto* list = static_cast<igDataList*>(igMetaObject::createInstance(c.meta, pool_->get()));
    lists_.push_back(list);
    ASSERT_EQ(list->setCount(3, c.elementSize), 0);
    // Set after the count, so there are five spare elements for trimMemory to remove or keep.
    ASSERT_EQ(list->setCapacity(8, c.elementSize), 0);
    list->trimMemory();
    EXPECT_EQ(list->getCapacity(), c.expectedCapacity) << c.meta->getName();
    EXPECT_EQ(list->getCount(), 3);
    // The block itself must shrink, not just the recorded capacity: 3 doubles leave 24 bytes.
    if (c.expectedCapacity == 3) {
      EXPECT_EQ(igGetSize(list->getData()), static_cast<unsigned int>(3 * c.elementSize));
    }
  }
}

TEST_F(DataListTest, TypedListsNameTheirElementType) {
  struct Case {
    igMetaObject* meta;
    igMetaField* memType;
    int elementSize;
  };
  // The untyped igDataList reports -1 as its element size, so its callers have to supply one. The
  // 4 for igPointerList holds for 32-bit pointers.
  const Case cases[] = {
      {igDataList::_Meta, igUnsignedCharMetaField::getClassTypeInstance(), -1},
      {igBoolList::_Meta, igBoolMetaField::getClassTypeInstance(), 1},
      {igCharList::_Meta, igCharMetaField::getClassTypeInstance(), 1},
      {igUnsignedCharList::_Meta, igUnsignedCharMetaField::getClassTypeInstance(), 1},
      {igShortList::_Meta, igShortMetaField::getClassTypeInstance(), 2},
      {igUnsignedShortList::_Meta, igUnsignedShortMetaField::getClassTypeInstance(), 2},
      {igIntList::_Meta, igIntMetaField::getClassTypeInstance(), 4},
      {igUnsignedIntList::_Meta, igUnsignedIntMetaField::getClassTypeInstance(), 4},
      {igFloatList::_Meta, igFloatMetaField::getClassTypeInstance(), 4},
      {igPointerList::_Meta, igRawRefMetaField::getClassTypeInstance(), 4},
      {igLongList::_Meta, igLongMetaField::getClassTypeInstance(), 8},
      {igUnsignedLongList::_Meta, igUnsignedLongMetaField::getClassTypeInstance(), 8},
      {igDoubleList::_Meta, igDoubleMetaField::getClassTypeInstance(), 8},
      {igIntListNoClean::_Meta, igIntMetaField::getClassTypeInstance(), 4},
  };
  for (const Case& c : cases) {
    // The same index finds the field in the base and in each typed list.
    auto* data = static_cast<igMemoryRefMetaField*>(c.meta->getMetaField(igDataList::_dataFieldIndex));
    EXPECT_STREQ(data->getFieldName(), "_data") << c.meta->getName();
    EXPECT_EQ(data->_memType, c.memType) << c.meta->getName();
    EXPECT_TRUE(data->_destruct);
    EXPECT_EQ(data->_resetMethod, igMetaField::kResetNothing);
    auto* list = static_cast<igDataList*>(igMetaObject::createInstance(c.meta, pool_->get()));
    lists_.push_back(list);
    EXPECT_EQ(list->getElementSize(), c.elementSize) << c.meta->getName();
    EXPECT_EQ(list->getComponentCount(), 1);
  }
  // With one shared field object, naming the element type for one list class would change it for
  // the others as well.
  EXPECT_NE(igIntList::_Meta->getMetaField(igDataList::_dataFieldIndex),
            igDataList::_Meta->getMetaField(igDataList::_dataFieldIndex))
      << "a typed list has its own copy of the field";
}

TEST_F(DataListTest, CapacityZeroFreesTheBlockAndKeepsTheCount) {
  igIntList* list = make<igIntList>();
  append(list, {1, 2, 3});
  void* block = list->getData();
  ASSERT_EQ(list->setCapacity(0, 4), 0);
  EXPECT_EQ(pool_->get()->lastFreed, block);
  EXPECT_EQ(list->getData(), nullptr);
  EXPECT_EQ(list->getCapacity(), 0);
  // The count is left at 3 with no block behind it, so a caller must set the count before reading
  // elements again.
  EXPECT_EQ(list->getCount(), 3);
  EXPECT_EQ(list->setCapacity(0, 4), 0);
}

TEST_F(DataListTest, AFailedGrowthKeepsTheBlockCapacityAndCount) {
  igScopedTestPool small(512, "Small");
  // Made without make() because the small pool ends with this test, before TearDown would release
  // the list.
  auto* list = static_cast<igIntList*>(igMetaObject::createInstance(igIntList::_Meta, small.get()));
  append(list, {1, 2, 3, 4, 5});
  void* block = list->getData();
  const int big[64] = {};
  // Holding 5 + 64 = 69 elements takes growth from 8 through 16, 32 and 64 to 128. That is 512
  // bytes, the size of the whole pool, part of which is already in use.
  EXPECT_EQ(list->appendArray(64, big), 1);
  EXPECT_EQ(list->getData(), block);
  EXPECT_EQ(list->getCapacity(), 8);
  EXPECT_EQ(list->getCount(), 5);
  EXPECT_EQ(list->insertAt(0, 64, big), 1);
  EXPECT_EQ(list->setCapacity(200, 4), 1);
  EXPECT_EQ(list->setCountAndGrow(200, 4), 1);
  EXPECT_EQ(list->getCapacity(), 8);
  EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3, 4, 5}));
  // Growing in steps of 1024 would reach 2147483648 for this count, one more than an int can hold.
  EXPECT_EQ(list->setCount(0x7FFFFFFF, 4), 1) << "a capacity past the int range";
  list->release();
}

TEST_F(DataListTest, SearchesOverSortedAndUnsortedLists) {
  igIntList* list = make<igIntList>();
  append(list, {1, 3, 5});
  struct Case {
    int key;
    int found;
    int insertion;
  };
  // A missing key gives -1 from the search, while the insertion index tells where it would keep
  // the order: 4 goes before the 5 at index 2, and 6 goes to 3, the end.
  const Case cases[] = {{3, 1, 1}, {4, -1, 2}, {6, -1, 3}, {0, -1, 0}, {1, 0, 0}, {5, 2, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(list->binarySearch(&c.key, &compareInts, nullptr), c.found) << c.key;
    EXPECT_EQ(list->findInsertionIndex(&c.key, &compareInts, nullptr), c.insertion) << c.key;
  }
  const int five = 5;
  // The third argument is the index to start from; starting at 3, the count, there is nothing left
  // to search.
  EXPECT_EQ(list->linearSearch(&five, &compareInts, 0, nullptr), 2);
  EXPECT_EQ(list->linearSearch(&five, &compareInts, 3, nullptr), -1);

  igIntList* empty = make<igIntList>();
  EXPECT_EQ(empty->binarySearch(&five, &compareInts, nullptr), -1);
  EXPECT_EQ(empty->findInsertionIndex(&five, &compareInts, nullptr), 0);
  EXPECT_EQ(empty->linearSearch(&five, &compareInts, 0, nullptr), -1);

  auto* addresses = make<igRefTestAddressList>();
  // The address itself is the key, so the value behind it plays no part.
  EXPECT_EQ(addresses->findSorted(&five), -1);
  EXPECT_EQ(addresses->findSortedInsertIndex(&five), 0);
  // As a signed 32-bit number 0x80000000 is negative and would sort before 0x1000. This order
  // holds only when addresses are compared unsigned.
  void* sorted[] = {reinterpret_cast<void*>(0x1000), reinterpret_cast<void*>(0x2000), reinterpret_cast<void*>(0x80000000)};
  ASSERT_EQ(addresses->appendArray(3, sorted), 0);
  EXPECT_EQ(addresses->findSorted(reinterpret_cast<void*>(0x80000000)), 2) << "compared unsigned";
  EXPECT_EQ(addresses->findSorted(reinterpret_cast<void*>(0x1800)), -1);
  EXPECT_EQ(addresses->findSortedInsertIndex(reinterpret_cast<void*>(0x1800)), 1);
  EXPECT_EQ(addresses->findSortedInsertIndex(reinterpret_cast<void*>(0x90000000)), 3);
}

TEST_F(DataListTest, SetStoresOnlyInsideTheCount) {
  auto* addresses = make<igRefTestAddressList>();
  void* values[] = {nullptr, nullptr};
  ASSERT_EQ(addresses->appendArray(2, values), 0);
  // The address of the array is just a handy non-null value. Indices -1 and 2 are ignored without
  // a result to check, so the test looks at both elements and the count.
  addresses->set(1, &values);
  addresses->set(-1, &values);
  addresses->set(2, &values);
  EXPECT_EQ(static_cast<void**>(addresses->getData())[1], &values);
  EXPECT_EQ(static_cast<void**>(addresses->getData())[0], nullptr);
  EXPECT_EQ(addresses->getCount(), 2);
}

TEST_F(DataListTest, UnsignedIntListsIgnoreNegativeCountsAndFindValues) {
  igUnsignedIntList* list = make<igUnsignedIntList>();
  ASSERT_EQ(list->setCount(3), 0);
  const unsigned int values[] = {7, 9, 7};
  std::memcpy(list->getData(), values, sizeof values);
  // A negative count reports success and changes nothing, unlike the negative counts refused with
  // 1 by insertAt and appendArray.
  EXPECT_EQ(list->setCount(-1), 0);
  EXPECT_EQ(list->getCount(), 3);
  EXPECT_EQ(list->find(7, 0), 0);
  // The second argument is the first index looked at, so starting at 1 passes over the 7 at index
  // 0.
  EXPECT_EQ(list->find(7, 1), 2);
  EXPECT_EQ(list->find(8, 0), -1);
}

TEST_F(DataListTest, AResetEmptiesTheListButKeepsItsBlock) {
  igIntList* list = make<igIntList>();
  for (int i = 0; i < 10; ++i) append(list, {i});
  void* block = list->getData();
  // The _data field is marked kResetNothing, so the block stays while count and capacity return to
  // 0. Ten elements had brought the capacity to 16; the next append grows from 0 and ends at 4.
  list->resetFields();
  EXPECT_EQ(list->getCount(), 0);
  EXPECT_EQ(list->getCapacity(), 0);
  EXPECT_EQ(list->getData(), block);
  append(list, {42});
  EXPECT_EQ(list->getCapacity(), 4);
  EXPECT_EQ(igGetSize(list->getData()), 16u) << "the kept block is resized to 4 elements";
  EXPECT_EQ(contents(list), (std::vector<int>{42}));
}

TEST_F(DataListTest, CopiesOwnTheirBlocksAndCompareByContents) {
  igIntList* list = make<igIntList>();
  append(list, {4, 5, 6});
  // Both copy modes must duplicate the block. A shared one would be freed twice when the list and
  // its copy are released.
  for (int mode : {0, 1}) {
    auto* copy = static_cast<igIntList*>(list->createCopy(mode));
    ASSERT_NE(copy, nullptr);
    lists_.push_back(copy);
    EXPECT_NE(copy->getData(), list->getData());
    EXPECT_EQ(contents(copy), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(copy->getCapacity(), list->getCapacity());
    EXPECT_EQ(igGetSize(copy->getData()), igGetSize(list->getData()));
    EXPECT_EQ(copy->isAlikeShallow(list), 1);
    EXPECT_EQ(copy->isAlikeDeep(list), 1);
    EXPECT_EQ(copy->isAlikeExactly(list), 0) << "exact comparison compares the block address";
  }
  igIntList* other = make<igIntList>();
  append(other, {4, 5, 7});
  EXPECT_EQ(other->isAlikeShallow(list), 0);
}

TEST_F(DataListTest, DestroyingAListFreesItsBlock) {
  auto* list = static_cast<igIntList*>(igMetaObject::createInstance(igIntList::_Meta, pool_->get()));
  append(list, {1});
  list->trimMemory();
  void* block = list->getData();
  // Read after trimming, since resizing the block could free memory as well.
  const int freesBefore = pool_->get()->freeCalls;
  list->release();
  EXPECT_EQ(pool_->get()->freeCalls, freesBefore + 2) << "the block and the list";
  EXPECT_NE(pool_->get()->lastFreed, block) << "the block goes first";
}

TEST_F(DataListTest, ARecordClaimingMoreThanItsBlockIsReadEmpty) {
  struct Case {
    int count;
    int capacity;
    int blockInts;  // 0: no block
    bool kept;
  };
  // A record is kept if 0 <= count <= capacity and the capacity fits the block. In the last case
  // 0x40000001 elements of 4 bytes make 0x100000004 bytes; cut to 32 bits that is 4, which would
  // seem to fit the one-int block.
  const Case cases[] = {{3, 4, 4, true},   {0, 0, 0, true},   {4, 4, 4, true},   {5, 5, 4, false},
                        {3, 2, 4, false},  {-1, 4, 4, false}, {1, 1, 0, false},  {0x40000001, 0x40000001, 1, false}};
  for (const Case& c : cases) {
    igIntList* list = make<igIntList>();
    // Taken from the list's own pool, like a block the list would have allocated itself.
    if (c.blockInts) list->_data = pool_->get()->malloc(4 * c.blockInts);
    list->_count = c.count;
    list->_capacity = c.capacity;
    // A new capture for each case, so the error count checked below belongs to this list alone.
    igCapturedReports reports;
    list->userPostRead();
    EXPECT_EQ(list->getCount(), c.kept ? c.count : 0) << c.count << "/" << c.capacity << "/" << c.blockInts;
    EXPECT_EQ(list->getCapacity(), c.kept ? c.capacity : 0);
    EXPECT_EQ(reports.errorCount(), c.kept ? 0 : 1);
  }
}

}  // namespace
}  // namespace Gap::Core::testing
