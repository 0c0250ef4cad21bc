// New node, group and attribute-set objects as the registry creates them:
// defaults, the objects made with them, the class flags and which fields
// scene files carry.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igShaderParametersAttrSet.h"
#include "engine/sg/igStaticGeometry.h"
#include "engine/sg/igStaticGraph.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg {
namespace {

using testing::createByName;

// Differs from the two trigger values 0 and 1, so one column says both whether the class is an
// attribute set and what its default is.
constexpr int kNoTrigger = -1;

// Creates each class by its registered name and checks what a new object holds before anything is
// set on it. The columns also steer the casts: `group` and `trigger` tell which fields the object
// has.
TEST(igNodeClassesTest, NewNodesTakeTheirDefaultsAndOwnTheirLists) {
  testing::startSgCore();
  const struct {
    const char* name;
    int trigger;  // kNoTrigger: not an attribute set
    bool group;
    bool special;
  } kCases[] = {
      {"igNode", kNoTrigger, false, false},  {"igGroup", kNoTrigger, true, false},
      {"igAttrSet", 0, true, false},         {"igGeometry", 1, true, true},
      {"igStaticGeometry", 1, true, true},   {"igStaticGraph", 0, true, false},
      {"igOverrideAttrSet", 0, true, false}, {"igShaderParametersAttrSet", 0, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto* node = createByName<igNode>(c.name);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->getMeta()->getName(), c.name);
    EXPECT_EQ(node->_flags, 0);
    // The handle repeats the id of the object's exact class, not that of igNode, so it differs
    // from row to row.
    EXPECT_EQ(node->_handle, node->getMeta()->_id);
    EXPECT_GE(node->_handle, 0) << "the traversal classes gave the class its id";
    EXPECT_EQ(node->_bound, nullptr);
    ASSERT_NE(node->_parentList, nullptr);
    EXPECT_EQ(node->getParentCount(), 0);
    EXPECT_FALSE(node->hasChildren());
    // The casts here and below are unchecked. A row that claims a group or an attribute set for a
    // class that is neither would read fields the object does not have.
    if (c.group) {
      auto* group = static_cast<igGroup*>(node);
      ASSERT_NE(group->_childList, nullptr);
      EXPECT_EQ(group->isSpecialGroup(), c.special);
    }
    if (c.trigger != kNoTrigger) {
      auto* set = static_cast<igAttrSet*>(node);
      ASSERT_NE(set->_attributes, nullptr);
      // The list is made with the set but starts empty, so attributes can be appended without a
      // null check.
      EXPECT_EQ(set->_attributes->getCount(), 0);
      // Only the two geometry classes start with the trigger on.
      EXPECT_EQ(set->_trigger, c.trigger == 1);
    }
    node->release();
  }
}

// Separates what is made with the object from what stays null at first: a new static graph has its
// two dirty lists, but no display list or transform graph yet, and is not configured.
TEST(igNodeClassesTest, AStaticGraphAndAShaderParameterSetMakeTheirObjects) {
  testing::startSgCore();
  auto* graph = createByName<igStaticGraph>("igStaticGraph");
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->_instanceBufferCount, 1);
  EXPECT_FALSE(graph->_configured);
  EXPECT_EQ(graph->_displayListAttr, nullptr);
  EXPECT_EQ(graph->_transformGraph, nullptr);
  EXPECT_NE(graph->_dirtyAttrList, nullptr);
  EXPECT_NE(graph->_cachedDirtyAttrIdList, nullptr);
  graph->setInstanceBufferCount(4);
  EXPECT_EQ(graph->_instanceBufferCount, 4);
  graph->release();

  auto* set = createByName<igShaderParametersAttrSet>("igShaderParametersAttrSet");
  ASSERT_NE(set, nullptr);
  // The set makes this attribute itself; nothing has been assigned to it here.
  EXPECT_NE(set->_shaderParametersAttr, nullptr);
  set->release();
}

// igGeometry keeps a field of its own for `_trigger`, at the inherited place.
TEST(igNodeClassesTest, GeometryReplacesTheTriggerFieldInPlace) {
  testing::startSgCore();
  Core::igMetaObject* attrSet = igAttrSet::getClassMeta();
  Core::igMetaObject* geometry = igGeometry::getClassMeta();
  Core::igMetaField* inherited = attrSet->getMetaFieldByName("_trigger");
  Core::igMetaField* own = geometry->getMetaFieldByName("_trigger");
  ASSERT_NE(inherited, nullptr);
  ASSERT_NE(own, nullptr);
  // Two distinct field objects under one name. The equal count and the equal order of names below
  // show that the new one took the old one's slot instead of being added behind it.
  EXPECT_NE(inherited, own);
  EXPECT_EQ(geometry->getMetaFieldCount(), attrSet->getMetaFieldCount());
  for (int i = 0; i < attrSet->getMetaFieldCount(); ++i)
    EXPECT_STREQ(geometry->getMetaField(i)->getFieldName(), attrSet->getMetaField(i)->getFieldName());
  // A class derived from igGeometry finds the replacement, not the field of igAttrSet.
  EXPECT_EQ(igStaticGeometry::getClassMeta()->getMetaFieldByName("_trigger"), own);
}

// Pins the persistent flag of each listed field. Changing one changes what scene files carry, so a
// row here should change only together with the file format.
TEST(igNodeClassesTest, RunTimeFieldsAreNeverStoredAndParentsAreNeverCopied) {
  testing::startSgCore();
  const struct {
    const char* className;
    const char* field;
    bool stored;
  } kCases[] = {
      {"igNode", "_bound", true},
      {"igNode", "_parentList", false},
      {"igNode", "_flags", true},
      {"igNode", "_handle", false},
      {"igGroup", "_childList", true},
      {"igAttrSet", "_attributes", true},
      {"igAttrSet", "_trigger", true},
      {"igStaticGraph", "_cachedDirtyAttrIdList", false},
      {"igStaticGraph", "_configured", false},
      {"igStaticGraph", "_instanceBufferCount", true},
  };
  for (const auto& c : kCases) {
    // Names class and field, as in igNode._bound, since several rows share a class.
    SCOPED_TRACE(std::string(c.className) + "." + c.field);
    Core::igMetaField* field = Core::igMetaObject::findMetaObject(c.className)->getMetaFieldByName(c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->_persistent, c.stored);
  }
  Core::igMetaField* parents = igNode::getClassMeta()->getMetaFieldByName("_parentList");
  // A copy has not been appended to any group. Taking over the parent list, shallow or deep, would
  // name parents whose child lists do not hold the copy.
  EXPECT_EQ(parents->_shallowCopyMethod, Core::igMetaField::kCopyNothing);
  EXPECT_EQ(parents->_deepCopyMethod, Core::igMetaField::kCopyNothing);
}

// Each list class must report the class of its elements, whether or not it counts references to
// them.
TEST(igNodeClassesTest, ListsNameTheirElementClasses) {
  testing::startSgCore();
  const struct {
    const char* list;
    const char* element;
  } kCases[] = {
      {"igNodeList", "igNode"},
      {"igNodeListList", "igNodeList"},
      {"igNonRefCountedNodeList", "igNode"},
      {"igGeometryList", "igGeometry"},
      {"igNonRefCountedAttrSetList", "igAttrSet"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.list);
    auto* list = createByName(c.list);
    ASSERT_NE(list, nullptr);
    // Counted and uncounted lists are separate classes, each with its own getElementMeta, so the
    // type check has to pick the cast. A new row must belong to one of the two.
    Core::igMetaObject* element = list->isOfType(Core::igObjectList::getClassMeta())
                                      ? static_cast<Core::igObjectList*>(list)->getElementMeta()
                                      : static_cast<Core::igNonRefCountedObjectList*>(list)->getElementMeta();
    ASSERT_NE(element, nullptr);
    EXPECT_STREQ(element->getName(), c.element);
    list->release();
  }
  // The pools register the lists they hand out.
  EXPECT_TRUE(Core::igMetaObject::findMetaObject("igNodeListPool")->isOfType(Core::igObjectPool::getClassMeta()));
  EXPECT_TRUE(Core::igMetaObject::findMetaObject("igNodeListListPool")->isOfType(Core::igObjectPool::getClassMeta()));
}

}  // namespace
}  // namespace Gap::Sg
