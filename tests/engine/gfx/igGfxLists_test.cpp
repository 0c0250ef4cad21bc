// The graphics library's lists: their element sizes, trimming and element
// classes.
#include <gtest/gtest.h>

#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStructMetaField.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/context/igVisualContextList.h"
#include "engine/gfx/geometry/igSpriteArray2.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexStream.h"
#include "engine/gfx/igGfxShaderConstant.h"
#include "engine/gfx/igRenderListMapList.h"
#include "engine/gfx/igTrackedElementList.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;
using namespace Gap::Gfx;

// Returns the base pointer so that makeList of different list classes has one function type and
// fits the `make` column of the case table.
template <class T>
Core::igDataList* makeList() {
  return T::instantiateFromPool(nullptr);
}

// Each list is grown beyond its count, trimmed, and trimmed again; then the description of its
// `_data` field is read from the list's own class.
TEST(igGfxListsTest, DataListsAnswerTheirElementSizeAndTrimToTheirCount) {
  Math::testing::igStartMathTestCore();
  struct Case {
    const char* name;
    Core::igDataList* (*make)();
    // In bytes. It is both the expected answer of getElementSize and the size passed to
    // setCapacity and setCount, so a wrong value would also size the storage wrongly.
    int elementSize;
    Core::igMetaObject* (*elementKind)();  // of the re-described `_data`; null: untyped
  };
  const Case cases[] = {
      {"matrix pointers", &makeList<igMatrix44fPointerList>, 4, &Core::igStructMetaField::getClassMeta},
      {"state modifiers", &makeList<igGfxStateModifierList>, 4, nullptr},
      {"tracked elements", &makeList<igTrackedElementList>, 12, &igTrackedElementMetaField::getClassMeta},
      {"render-list map", &makeList<igRenderListMapList>, 16, &igRenderListMapMetaField::getClassMeta},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Core::igDataList* list = c.make();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getElementSize(), c.elementSize);
    // Capacity 8 with a count of 3 leaves five spare elements, so the trim below has something to
    // remove: capacity must fall from 8 to 3 while the count stays 3. Negative results mean
    // failure.
    ASSERT_GE(list->setCapacity(8, c.elementSize), 0);
    ASSERT_GE(list->setCount(3, c.elementSize), 0);
    list->trimMemory();
    EXPECT_EQ(list->getCapacity(), 3);
    EXPECT_EQ(list->getCount(), 3);
    list->trimMemory();
    EXPECT_EQ(list->getCapacity(), 3) << "a full list stays as it is";
    // Looked up through the list's own meta object, so a description replaced by the derived class
    // is the one found.
    auto* data = static_cast<Core::igMemoryRefMetaField*>(list->getMeta()->getMetaFieldByName("_data"));
    ASSERT_NE(data, nullptr);
    // For the state modifiers elementKind is null, and only the presence of the field is checked.
    if (c.elementKind) {
      ASSERT_NE(data->_memType, nullptr);
      // `_memType` is itself a meta field object, so its class tells what kind of element the list
      // describes.
      EXPECT_EQ(data->_memType->getMeta(), c.elementKind());
    }
    list->release();
  }
}

TEST(igGfxListsTest, ObjectListsNameTheirElementClass) {
  Math::testing::igStartMathTestCore();
  struct Case {
    Core::igMetaObject* (*list)();
    Core::igMetaObject* (*element)();
  };
  const Case cases[] = {
      {&igVisualContextList::getClassMeta, &igVisualContext::getClassMeta},
      {&igGfxShaderConstantList::getClassMeta, &igGfxShaderConstant::getClassMeta},
      {&igGfxShaderDefineList::getClassMeta, &igGfxShaderDefine::getClassMeta},
      {&igVertexArrayList::getClassMeta, &igVertexArray::getClassMeta},
      {&igSpriteArray2List::getClassMeta, &igSpriteArray2::getClassMeta},
      {&igVertexDataList::getClassMeta, &igVertexData::getClassMeta},
  };
  for (const Case& c : cases) {
    // The list is created from its class because the element class is asked of an instance through
    // getElementMeta.
    Core::igObject* list = Core::igMetaObject::createInstance(c.list());
    ASSERT_NE(list, nullptr);
    SCOPED_TRACE(list->getMeta()->getName());
    Core::igMetaObject* element = nullptr;
    // The lists have two possible bases, each with its own getElementMeta. The cast that succeeds
    // supplies the answer; if neither did, element would stay null and the comparison would fail.
    if (auto* objects = dynamic_cast<Core::igObjectList*>(list)) element = objects->getElementMeta();
    if (auto* contexts = dynamic_cast<Core::igNonRefCountedObjectList*>(list)) element = contexts->getElementMeta();
    EXPECT_EQ(element, c.element());
    list->release();
  }
}

TEST(igGfxListsTest, AContextListHoldsNoCountedReference) {
  Math::testing::igStartMathTestCore();
  auto* list = igVisualContextList::instantiateFromPool(nullptr);
  // igVisualContext is abstract, so the object comes from its proxy and is an igPSPVisualContext.
  auto* context = static_cast<igVisualContext*>(Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
  ASSERT_NE(context, nullptr);
  const int before = context->getRefCount();
  // insertAt takes the address of an array of igObject pointers, so the context needs a variable
  // of that exact pointer type.
  Core::igObject* element = context;
  ASSERT_GE(list->insertAt(0, 1, &element), 0);
  EXPECT_EQ(list->get(0), context);
  EXPECT_EQ(context->getRefCount(), before);
  // Taken out before the context is released; the list holds no reference of its own and would
  // otherwise keep a pointer to an object that may be gone.
  list->removeAt(0);
  context->release();
  list->release();
}

}  // namespace
