// New graph-utility objects: their defaults and the objects they own.
#include <gtest/gtest.h>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igResource.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igVolumeLists.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igGraphPath.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igIterateGraph.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igNodeRefResolver.h"
#include "engine/sg/igProbe.h"
#include "engine/sg/igSceneInfo.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

TEST(igGraphUtilitiesTest, NewResolverMatchesTheFirstNodeOfTheClassOrASubclass) {
  startSgCore();
  auto* resolver = createByName<igNodeRefResolver>("igNodeRefResolver");
  ASSERT_NE(resolver, nullptr);
  // Matches are counted from 1, so a new resolver asks for the first one.
  EXPECT_EQ(resolver->_nthNode, 1);
  EXPECT_FALSE(resolver->_matchExactType);
  EXPECT_EQ(resolver->_filename.getString(), nullptr);
  EXPECT_EQ(resolver->_nodeName.getString(), nullptr);
  EXPECT_EQ(resolver->_nodeType, nullptr);
  resolver->release();
}

// With a parent, the parent holds the only reference and the returned pointer is borrowed. Without
// one, the caller owns the node and must release it or hand it on.
template <class T>
T* newNode(const char* className, const char* name, igGroup* parent) {
  auto* node = createByName<T>(className);
  node->setName(name);
  if (parent) {
    parent->appendChild(node);
    node->release();
  }
  return node;
}

TEST(igGraphUtilitiesTest, ResolverFindsTheNthNodeOfAClassAndNameInALoadedScene) {
  startSgCore();
  // root(group) -> [a(node), g(group) -> [a(attribute set), b(node)]]
  auto* root = newNode<igGroup>("igGroup", "root", nullptr);
  igNode* a = newNode<igNode>("igNode", "a", root);
  auto* g = newNode<igGroup>("igGroup", "g", root);
  igNode* setA = newNode<igAttrSet>("igAttrSet", "a", g);
  igNode* b = newNode<igNode>("igNode", "b", g);

  auto* info = createByName<igSceneInfo>("igSceneInfo");
  // The assignment passes root's creation reference to the info, so this test never releases root
  // itself.
  info->_sceneGraph = root;
  auto* directory = Core::igDirectory::instantiateFromPool(nullptr);
  // The directory is built in memory under the name the resolvers below use as their file name, so
  // nothing has to lie on disk.
  directory->setName("level.igb");
  directory->addInfo(info);
  info->release();
  Core::igResource::getInstance()->addDirectory(directory);
  directory->release();

  // The search visits root, a, g, the set a, then b, and counts only nodes that fit both class and
  // name. For igNode and "a" without exact matching, the plain node is number 1 and the set number
  // 2. For exact igGroup without a name, root itself is number 1 and g number 2, while the set is
  // passed over. Number 0 finds nothing.
  const struct {
    const char* type;
    bool exact;
    const char* name;
    int nth;
    igNode* found;
  } kCases[] = {
      {"igNode", false, "a", 1, a},        {"igNode", false, "a", 2, setA},
      {"igNode", true, "a", 2, nullptr},                                         // the set is no exact igNode
      {"igGroup", false, "a", 1, setA},    {"igGroup", true, nullptr, 1, root},  // no name matches any
      {"igGroup", true, nullptr, 2, g},    {nullptr, false, "b", 1, b},          // no class matches any
      {"igNode", false, "zz", 1, nullptr}, {"igNode", false, "a", 0, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << (c.type ? c.type : "-") << c.exact << (c.name ? c.name : "-") << c.nth);
    auto* resolver = createByName<igNodeRefResolver>("igNodeRefResolver");
    resolver->_filename.set("level.igb");
    if (c.name) resolver->_nodeName.set(c.name);
    resolver->_nodeType = c.type ? Core::igMetaObject::findMetaObject(c.type) : nullptr;
    // The type field is counted like the others, so the assignment above needs a reference of its
    // own for the resolver to drop. Rows without a class pass null, which addRefIfSet accepts.
    Core::igObject::addRefIfSet(resolver->_nodeType);
    resolver->_matchExactType = c.exact;
    resolver->_nthNode = c.nth;
    // The return value and the stored object must agree: true goes with a node, false with null.
    EXPECT_EQ(resolver->resolve(), c.found != nullptr);
    EXPECT_EQ(resolver->_resolvedObject, c.found);
    resolver->release();
  }

  // A file that is not loaded leaves the result as it was.
  auto* resolver = createByName<igNodeRefResolver>("igNodeRefResolver");
  resolver->_filename.set("other.igb");
  EXPECT_FALSE(resolver->resolve());
  EXPECT_EQ(resolver->_resolvedObject, nullptr);
  resolver->release();
}

TEST(igGraphUtilitiesTest, NodeSearchesGoDepthFirstByClassAndNonEmptyName) {
  startSgCore();
  // root(group) -> [a(node), g(group) -> [a(attribute set), unnamed(node)], b(node)]
  auto* root = newNode<igGroup>("igGroup", "root", nullptr);
  igNode* a = newNode<igNode>("igNode", "a", root);
  auto* g = newNode<igGroup>("igGroup", "g", root);
  igNode* setA = newNode<igAttrSet>("igAttrSet", "a", g);
  // This node has no name at all. The second table reaches it through searches that give no name.
  igNode* unnamed = newNode<igNode>("igNode", nullptr, g);
  igNode* b = newNode<igNode>("igNode", "b", root);
  Core::igMetaObject* node = igNode::_Meta;
  Core::igMetaObject* group = igGroup::_Meta;

  // Class and name have to fit the same node: "a" as a group passes over the plain node a, which
  // comes first, and finds the attribute set. A null class accepts any node, the root takes part
  // in its own search, and "g" as an attribute set fails because g is a plain group.
  const struct {
    const char* name;
    Core::igMetaObject* type;
    igNode* found;
  } kNamed[] = {
      {"a", node, a},      {"a", group, setA},       {"b", nullptr, b},     {"root", group, root},
      {"", node, nullptr}, {nullptr, node, nullptr}, {"zz", node, nullptr}, {"g", igAttrSet::_Meta, nullptr},
  };
  for (const auto& c : kNamed) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    EXPECT_EQ(igNode::findNamedNode(root, c.name, c.type), c.found);
  }
  EXPECT_EQ(igNode::findNamedNode(nullptr, "a", node), nullptr);

  // The third column is how many matches to skip, so it counts from 0 where the resolver counts
  // from 1. Exact igNode without a name gives a, unnamed and b for 0, 1 and 2. Groups with
  // subclasses run root, g, set a, so skipping 2 lands on the set. A negative skip finds nothing.
  const struct {
    Core::igMetaObject* type;
    const char* name;
    int skip;
    bool exact;
    igNode* found;
  } kFound[] = {
      {node, nullptr, 0, true, a},         {node, nullptr, 1, true, unnamed}, {node, nullptr, 2, true, b},
      {node, "a", 1, false, setA},         {node, "a", 1, true, nullptr},     {group, nullptr, 2, false, setA},
      {nullptr, "", 0, false, nullptr},  // an empty name matches no node, named or not
      {node, nullptr, -1, false, nullptr},
  };
  for (const auto& c : kFound) {
    SCOPED_TRACE(::testing::Message() << (c.name ? c.name : "-") << c.skip << c.exact);
    EXPECT_EQ(igNode::findNode(root, c.type, c.name, c.skip, c.exact), c.found);
  }
  // Root is the only node this test owns; the others were handed to their parents by newNode.
  root->release();
}

TEST(igGraphUtilitiesTest, MaxParentCountLooksAtEveryAncestor) {
  startSgCore();
  // top -> [left, right]; left and right both hold shared -> leaf; right is
  // also held by other.
  auto* top = newNode<igGroup>("igGroup", "top", nullptr);
  auto* other = newNode<igGroup>("igGroup", "other", nullptr);
  auto* left = newNode<igGroup>("igGroup", "left", top);
  auto* right = newNode<igGroup>("igGroup", "right", top);
  auto* shared = newNode<igGroup>("igGroup", "shared", left);
  // Adds a second parent to shared, which left already holds.
  right->appendChild(shared);
  auto* leaf = newNode<igNode>("igNode", "leaf", shared);
  EXPECT_EQ(igNode::getMaxParentCount(top), 0);
  EXPECT_EQ(igNode::getMaxParentCount(left), 1);
  // The leaf has a single parent of its own; the 2 comes from one level up.
  EXPECT_EQ(igNode::getMaxParentCount(leaf), 2) << "shared has two parents";
  other->appendChild(right);
  EXPECT_EQ(igNode::getMaxParentCount(right), 2);
  shared->appendChild(leaf);
  shared->appendChild(leaf);
  // The same parent counts once for each time it holds the node: one entry from newNode and two
  // from here make 3, which now beats the 2 of shared and of right.
  EXPECT_EQ(igNode::getMaxParentCount(leaf), 3);
  EXPECT_EQ(igNode::getMaxParentCount(nullptr), 0);
  // Both roots belong to the test. The release of other takes away only one of right's two
  // holders, so the graph under top stays whole until top goes.
  other->release();
  top->release();
}

TEST(igGraphUtilitiesTest, ResolverWithoutFileNameDropsAnEarlierResult) {
  startSgCore();
  auto* resolver = createByName<igNodeRefResolver>("igNodeRefResolver");
  auto* node = createByName<igNode>("igNode");
  // Two references, one for each time the node is put into the resolver below.
  node->addRef();
  resolver->_resolvedObject = node;  // takes one of the two references
  EXPECT_FALSE(resolver->resolve());
  EXPECT_EQ(resolver->_resolvedObject, nullptr);
  // The count falls from 2 to 1, so the earlier result was really released and not just
  // overwritten with null.
  EXPECT_EQ(node->getRefCount(), 1);
  resolver->_filename.set("");
  // From here the test owns no reference, so node must not be touched after the next resolve.
  resolver->_resolvedObject = node;  // takes the last
  EXPECT_FALSE(resolver->resolve());
  EXPECT_EQ(resolver->_resolvedObject, nullptr);
  resolver->release();
}

TEST(igGraphUtilitiesTest, NewProbeOwnsEmptyRayAndFaceListsAndNoVolume) {
  startSgCore();
  auto* probe = createByName<igProbe>("igProbe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->_volume, nullptr);
  // Asserted, not just expected, because the counts below read through both pointers.
  ASSERT_NE(probe->_rays, nullptr);
  ASSERT_NE(probe->_intersectFaceType, nullptr);
  EXPECT_EQ(probe->_rays->getCount(), 0);
  EXPECT_EQ(probe->_intersectFaceType->getCount(), 0);
  probe->release();
}

TEST(igGraphUtilitiesTest, NewGraphPathIsEmptyWithUnitLengthAndResettingKeepsThePath) {
  startSgCore();
  auto* path = createByName<igGraphPath>("igGraphPath");
  ASSERT_NE(path, nullptr);
  ASSERT_NE(path->_path, nullptr);
  EXPECT_EQ(path->_path->getCount(), 0);
  EXPECT_EQ(path->_center.x, 0.0f);
  EXPECT_EQ(path->_center.y, 0.0f);
  EXPECT_EQ(path->_center.z, 0.0f);
  EXPECT_EQ(path->_length, 1.0f);

  auto* node = createByName<igNode>("igNode");
  path->_path->append(node);
  // Remembering the pointer tells a list that was left alone from a new one with the same content.
  igNodeList* kept = path->_path;
  path->_length = 3.0f;
  // The length must go from 3 back to its default of 1, while the object-valued path field is not
  // reset.
  path->resetFields();
  EXPECT_EQ(path->_length, 1.0f);
  EXPECT_EQ(path->_path, kept);
  EXPECT_EQ(path->_path->getCount(), 1) << "the path is left alone";
  node->release();
  path->release();
  auto* list = createByName<igGraphPathList>("igGraphPathList");
  // The list names its element class, so it is typed to hold graph paths.
  EXPECT_EQ(list->getElementMeta(), igGraphPath::_Meta);
  list->release();
}

TEST(igGraphUtilitiesTest, NewIterateGraphOwnsItsPositionAndMatchesNamesCaseSensitively) {
  startSgCore();
  auto* iterate = createByName<igIterateGraph>("igIterateGraph");
  ASSERT_NE(iterate, nullptr);
  ASSERT_NE(iterate->_currentPath, nullptr);
  ASSERT_NE(iterate->_currentIndices, nullptr);
  EXPECT_EQ(iterate->_currentPath->getCount(), 0);
  EXPECT_EQ(iterate->_currentIndices->getCount(), 0);
  EXPECT_FALSE(iterate->_actorSkinIterationState);
  EXPECT_EQ(iterate->_matchName.getString(), nullptr);
  EXPECT_TRUE(iterate->_matchNameCaseSensitive);
  // The registry's order of the fields, which is not the member order.
  Core::igMetaObject* meta = iterate->getMeta();
  // The class's own five fields stand after the inherited ones, so they are found by counting back
  // from the end: with 8 fields in all, they would start at index 3. A field added to the class
  // shifts this and needs the 5 changed here and in the loop.
  const int first = meta->getMetaFieldCount() - 5;
  const char* kOrder[] = {"_currentPath", "_currentIndices", "_actorSkinIterationState", "_matchName",
                          "_matchNameCaseSensitive"};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(meta->getMetaField(first + i)->getFieldName(), kOrder[i]);
  iterate->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
