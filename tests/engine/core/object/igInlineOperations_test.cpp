// One-line operations of the Core classes: a typed object list names its
// element class by reading the class's meta-object variable, without
// registering anything.
#include <gtest/gtest.h>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "tests/engine/core/object/igObjectModelTestCore.h"

namespace Gap::Core {

// Never registered by anything but the test.
class igInlineTestElement : public igObject {
  IG_DECLARE_META(igInlineTestElement)
};

class igInlineTestElementList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igInlineTestElementList)
};

IG_DEFINE_META(igInlineTestElement, igObject)
IG_DEFINE_OBJECT_LIST(igInlineTestElementList, igObjectList, igInlineTestElement)

namespace {

TEST(InlineOperations, ElementMetaIsReadWithoutRegistering) {
  testing::igStartObjectModel();
  // A list object the meta object did not make: its class is not registered.
  igInlineTestElementList unregistered;
  EXPECT_EQ(unregistered.getElementMeta(), nullptr);
  EXPECT_EQ(igInlineTestElement::_Meta, nullptr) << "asking registered the element class";

  // Registering the list registers the element class, which it then names.
  igMetaObject* listMeta = igInlineTestElementList::getClassMeta();
  ASSERT_NE(listMeta, nullptr);
  ASSERT_NE(igInlineTestElement::_Meta, nullptr);
  EXPECT_TRUE(igInlineTestElement::_Meta->isComplete());
  auto* list = static_cast<igObjectList*>(igMetaObject::createInstance(listMeta, igGetNonTrackedMemoryPool()));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getElementMeta(), igInlineTestElement::_Meta);
  list->release();
}

}  // namespace
}  // namespace Gap::Core
