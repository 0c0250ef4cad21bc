#include "engine/attrs/igAttrLists.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Attrs::testing {

// A concrete attribute for the lists to hold.
class ListedAttr : public igVisualAttribute {
  IG_DECLARE_META(ListedAttr)

 public:
  // Empty bodies suffice, because the tests here store the attribute and never apply or capture
  // it.
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
};
IG_DEFINE_META(ListedAttr, igVisualAttribute, .libraryGuard = &igAttrsLibraryGuard)

namespace {

using Core::igMetaObject;

// Leaves the attribute classes unregistered on purpose: the parameterised test needs its element
// class to be absent at the start.
void startLists() {
  Math::testing::igStartMathTestCore();
  Gfx::igRegisterGfxLibraries();
}

struct ListCase {
  const char* list;
  // Kept as a function instead of a meta object pointer, so that nothing is registered until the
  // test calls it.
  igMetaObject* (*meta)();
  const char* element;   // the element class, registered along with the list
  const char* answered;  // what the element-meta operation answers
};

// The two class names agree in every row but igAttrListPool, which registers igAttrList yet
// answers igObject.
const ListCase kLists[] = {
    {"igAttrList", &igAttrList::getClassMeta, "igAttr", "igAttr"},
    {"igNonRefCountedAttrList", &igNonRefCountedAttrList::getClassMeta, "igAttr", "igAttr"},
    {"igAttrListList", &igAttrListList::getClassMeta, "igAttrList", "igAttrList"},
    {"igAttrListPool", &igAttrListPool::getClassMeta, "igAttrList", "igObject"},
    {"igVisualAttributeList", &igVisualAttributeList::getClassMeta, "igVisualAttribute", "igVisualAttribute"},
    {"igLightList", &igLightList::getClassMeta, "igLightAttr", "igLightAttr"},
    {"igLightStateAttrList", &igLightStateAttrList::getClassMeta, "igLightStateAttr", "igLightStateAttr"},
    {"igDrawableAttrList", &igDrawableAttrList::getClassMeta, "igDrawableAttr", "igDrawableAttr"},
    {"igGeometryAttrList", &igGeometryAttrList::getClassMeta, "igGeometryAttr", "igGeometryAttr"},
    {"igGeometryAttr2List", &igGeometryAttr2List::getClassMeta, "igGeometryAttr2", "igGeometryAttr2"},
};

class igAttrListsClass : public ::testing::TestWithParam<ListCase> {};

TEST_P(igAttrListsClass, RegistersItsElementClassAlongAndAnswersIt) {
  const ListCase& row = GetParam();
  startLists();
  // Without this precondition, finding the element class later would not prove that row.meta()
  // registered it.
  ASSERT_EQ(igMetaObject::findMetaObject(row.element), nullptr);
  igMetaObject* meta = row.meta();
  ASSERT_NE(meta, nullptr);
  EXPECT_NE(igMetaObject::findMetaObject(row.element), nullptr);
  Core::igObject* list = igMetaObject::createInstance(meta, nullptr);
  ASSERT_NE(list, nullptr);
  // The non-counted list is cast to its own type, the others to igObjectList; each cast must match
  // the real class for the call to be valid.
  igMetaObject* element = meta == igNonRefCountedAttrList::_Meta
                              ? static_cast<igNonRefCountedAttrList*>(list)->getElementMeta()
                              : static_cast<Core::igObjectList*>(list)->getElementMeta();
  EXPECT_STREQ(element->getName(), row.answered);
  auto* data = static_cast<Core::igDataList*>(list);
  EXPECT_EQ(data->getElementSize(), 4) << "one object reference";
  // The list is still empty, so trimming the 8 reserved slots has to leave a capacity of 0.
  data->setCapacity(8, 4);
  data->trimMemory();
  EXPECT_EQ(data->getCapacity(), 0) << "trimmed to its count";
  list->release();
}

// Names each case after its list class; gtest requires such names to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lists, igAttrListsClass, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.list); });

TEST(igAttrListsTest, TrimmingGivesSpareCapacityBack) {
  startLists();
  igRegisterAttrsClasses();
  ListedAttr* attr = ListedAttr::instantiateFromPool(nullptr);
  igAttrList* list = igAttrList::instantiateFromPool(nullptr);
  list->setCapacity(8, 4);
  // The same attribute may be stored repeatedly, and each slot holds its own reference: 3 slots
  // and the test's own reference give the count of 4 checked below.
  for (int i = 0; i < 3; ++i) list->append(attr);
  ASSERT_EQ(list->getCapacity(), 8);
  list->trimMemory();
  EXPECT_EQ(list->getCapacity(), 3);
  EXPECT_EQ(list->getCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list->get(i), attr);
  list->trimMemory();
  EXPECT_EQ(list->getCapacity(), 3) << "a list already at its count is unchanged";
  EXPECT_EQ(attr->getRefCount(), 4);
  // Destroying the list gives back its 3 references and leaves only the test's.
  list->release();
  EXPECT_EQ(attr->getRefCount(), 1);
  attr->release();
}

TEST(igAttrListsTest, TheNonCountedListNeverTouchesReferenceCounts) {
  startLists();
  igRegisterAttrsClasses();
  ListedAttr* attr = ListedAttr::instantiateFromPool(nullptr);
  igNonRefCountedAttrList* list = igNonRefCountedAttrList::instantiateFromPool(nullptr);
  // The slots must exist before set can fill them, so the count is raised first.
  list->setCount(2, 4);
  list->set(0, attr);
  list->set(1, attr);
  EXPECT_EQ(attr->getRefCount(), 1) << "storing";
  // Removal closes the gap: the entry from index 1 moves to index 0.
  list->removeAt(0);
  EXPECT_EQ(list->getCount(), 1);
  EXPECT_EQ(list->get(0), attr);
  EXPECT_EQ(attr->getRefCount(), 1) << "removing";
  list->setCount(0, 4);
  EXPECT_EQ(attr->getRefCount(), 1) << "emptying";
  list->release();
  EXPECT_EQ(attr->getRefCount(), 1) << "destroying";
  // The list never held a reference, so this one kept the attribute alive throughout.
  attr->release();
}

TEST(igAttrListsTest, ThePoolHandsOutAttributeListsAndReusesThem) {
  startLists();
  igRegisterAttrsClasses();
  igAttrListPool* pool = igAttrListPool::instantiateFromPool(nullptr);
  Core::igObject* taken = pool->acquire(igAttrList::_Meta);
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(taken->isOfType(igAttrList::_Meta));
  // With an argument, release hands the object back to the pool for reuse; the call without one at
  // the end drops the reference to the pool itself.
  pool->release(taken);
  EXPECT_EQ(pool->acquire(igAttrList::_Meta), taken) << "a list given back is handed out again";
  pool->release();
}

}  // namespace

}  // namespace Gap::Attrs::testing
