/*
 * Checks the list classes of the math library against a table of their expected shapes, and then
 * what the lists do with their memory. The table drives the first test, which also looks at the
 * meta field describing each list's `_data`. The other tests cover trimming, byte swapping through
 * the element type, and the list that holds other lists. Each test starts the core before it
 * creates a list and releases what it made.
 */
#include "engine/math/igMathLists.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igVolumeFunctionLists.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;
using namespace Gap::Math;

// The cast is unchecked: it relies on `_data` being described by a memory reference field in every
// class passed in.
Core::igMemoryRefMetaField* dataField(Core::igMetaObject* meta) {
  return static_cast<Core::igMemoryRefMetaField*>(meta->getMetaFieldByName("_data"));
}

// One row of the table: how to create the list, the bytes and components of one element, and its
// type. Bytes and components are separate because of padding: an aligned three-float vector has 3
// components in 16 bytes.
struct ListKind {
  Core::igDataList* (*create)();
  int elementSize;
  int components;
  // The element type of `_data`; null: igDataList's untyped block.
  Core::igMetaField* (*elementType)();
};

template <class L>
Core::igDataList* make() {
  return L::instantiateFromPool(nullptr);
}
template <class K>
Core::igMetaField* kind() {
  return K::getClassTypeInstance();
}

// The rows hold functions instead of their results, because the table exists before a test has
// started the core. igQuaternionfList has no element type of its own and shares the one of
// igVec4f.
const ListKind kLists[] = {
    {&make<igVec2fList>, 8, 2, &kind<igVec2fMetaField>},
    {&make<igVec3fList>, 12, 3, &kind<igVec3fMetaField>},
    {&make<igVec3fAlignedList>, 16, 3, &kind<igVec3fAlignedMetaField>},
    {&make<igVec3ucList>, 3, 3, &kind<igVec3ucMetaField>},
    {&make<igVec4fList>, 16, 4, &kind<igVec4fMetaField>},
    {&make<igVec4fAlignedList>, 16, 4, &kind<igVec4fAlignedMetaField>},
    {&make<igVec4ucList>, 4, 4, &kind<igVec4ucMetaField>},
    {&make<igQuaternionfList>, 16, 4, &kind<igVec4fMetaField>},
    {&make<igMatrix44fList>, 64, 16, &kind<igMatrix44fMetaField>},
    {&make<igIntersectionFunctionList>, 4, 1, nullptr},
    {&make<igExtendByFunctionList>, 4, 1, nullptr},
    {&make<igContainsFunctionList>, 4, 1, nullptr},
    {&make<igRayIntersectionFunctionList>, 4, 1, nullptr},
    {&make<igExtendByRayFunctionList>, 4, 1, nullptr},
    {&make<igContainsRayFunctionList>, 4, 1, nullptr},
    {&make<igExtendByVecFunctionList>, 4, 1, nullptr},
    {&make<igContainsVecFunctionList>, 4, 1, nullptr},
    {&make<igTransformFunctionList>, 4, 1, nullptr},
    {&make<igEmptyFunctionList>, 4, 1, nullptr},
    {&make<igIsEmptyFunctionList>, 4, 1, nullptr},
    {&make<igGetCenterFunctionList>, 4, 1, nullptr},
};

TEST(igMathListsTest, EachListAnswersItsElementShapeAndType) {
  Gap::Math::testing::igStartMathTestCore();
  // Taken before the loop creates any list, so that the check after it can tell whether
  // igDataList's own field was altered.
  Core::igMetaField* untyped = dataField(Core::igDataList::getClassMeta())->_memType;
  // Inside the loop `kind` is the table row and hides the function template of that name.
  for (const ListKind& kind : kLists) {
    Core::igDataList* list = kind.create();
    ASSERT_NE(list, nullptr);
    Core::igMetaObject* meta = list->getMeta();
    SCOPED_TRACE(meta->getName());
    EXPECT_TRUE(meta->_parent == Core::igDataList::_Meta);
    EXPECT_EQ(list->getElementSize(), kind.elementSize);
    EXPECT_EQ(list->getComponentCount(), kind.components);
    Core::igMemoryRefMetaField* data = dataField(meta);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(meta->getMetaField(Core::igDataList::_dataFieldIndex), data) << "at the inherited place";
    EXPECT_EQ(data->_memType, kind.elementType ? kind.elementType() : untyped);
    EXPECT_EQ(data->_memSize, 0);
    list->release();
  }
  // The math lists' copies leave igDataList's own descriptor untyped.
  EXPECT_EQ(dataField(Core::igDataList::_Meta)->_memType, untyped);
  // The two classes must not share a field object, or giving one list its element type would
  // change the base class as well.
  EXPECT_NE(dataField(igVec3fList::_Meta), dataField(Core::igDataList::_Meta));
  EXPECT_EQ(dataField(igQuaternionfList::_Meta)->_memType, dataField(igVec4fList::_Meta)->_memType);
}

TEST(igMathListsTest, TrimGivesBackOnlySpareCapacity) {
  Gap::Math::testing::igStartMathTestCore();
  auto* list = igVec3fList::instantiateFromPool(nullptr);
  ASSERT_EQ(list->setCapacity(8, 12), 0);
  ASSERT_EQ(list->setCount(5, 12), 0);
  // Five vectors of three floats hold the values 0 to 14, so index 14 below is the last float that
  // trimming from 8 to 5 elements must keep.
  for (int i = 0; i < 5 * 3; ++i) static_cast<float*>(list->_data)[i] = static_cast<float>(i);
  list->trimMemory();
  EXPECT_EQ(list->getCapacity(), 5);
  EXPECT_EQ(static_cast<float*>(list->_data)[14], 14.0f) << "contents kept";
  // With capacity and count both 5 the second trim has nothing to give back, and the unchanged
  // address shows that the block was not moved.
  void* block = list->_data;
  list->trimMemory();
  EXPECT_EQ(list->getCapacity(), 5);
  EXPECT_EQ(list->_data, block) << "a full list is left alone";
  list->release();

  // With capacity 4 and no elements, trimming gives up the whole block and leaves a null pointer.
  auto* empty = igIntersectionFunctionList::instantiateFromPool(nullptr);
  ASSERT_EQ(empty->setCapacity(4, 4), 0);
  empty->trimMemory();
  EXPECT_EQ(empty->getCapacity(), 0);
  EXPECT_EQ(empty->_data, nullptr);
  empty->release();
}

TEST(igMathListsTest, ElementTypesSwapListDataAsMathValues) {
  Gap::Math::testing::igStartMathTestCore();
  auto* colours = igVec4ucList::instantiateFromPool(nullptr);
  ASSERT_EQ(colours->setCount(2, 4), 0);
  auto* bytes = static_cast<unsigned char*>(colours->_data);
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(i);
  // The count is in elements, not bytes: two colours are eight bytes. Each component is a single
  // byte, so swapping must change nothing.
  dataField(colours->getMeta())->_memType->endianSwap(colours->_data, colours->getCount());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], i);
  colours->release();

  auto* aligned = igVec3fAlignedList::instantiateFromPool(nullptr);
  ASSERT_EQ(aligned->setCount(2, 16), 0);
  auto* words = static_cast<uint32_t*>(aligned->_data);
  // Two elements of 16 bytes make eight words, with padding at words 3 and 7 that is swapped like
  // the rest. Word 5 goes from 0x01020305 to 0x05030201.
  for (int i = 0; i < 8; ++i) words[i] = 0x01020300u + static_cast<uint32_t>(i);
  dataField(aligned->getMeta())->_memType->endianSwap(aligned->_data, aligned->getCount());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(words[i], 0x00030201u + (static_cast<uint32_t>(i) << 24)) << i;
  aligned->release();
}

TEST(igMathListsTest, ListOfListsHoldsVec3fLists) {
  Gap::Math::testing::igStartMathTestCore();
  auto* lists = igVec3fListList::instantiateFromPool(nullptr);
  ASSERT_NE(lists, nullptr);
  // The pointer is tested first, so an unregistered class fails the assertion instead of being
  // dereferenced.
  ASSERT_TRUE(igVec3fList::_Meta && igVec3fList::_Meta->isComplete()) << "registered with the list of lists";
  EXPECT_EQ(lists->getElementMeta(), igVec3fList::_Meta);
  EXPECT_TRUE(lists->getMeta()->_parent == Core::igObjectList::_Meta);
  lists->release();
}

}  // namespace
