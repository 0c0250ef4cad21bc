// Parents and children kept in step, flag bits carried to ancestors, copies,
// and the repair of parent links when a file's objects are resolved.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sg/igAttrSet.h"
#include "engine/sg/igGroup.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg {
namespace {

using testing::createByName;

// How often the group stands in the node's parent list.
int linksTo(igNode* node, igGroup* group) {
  // The scan does not stop at the first match, so a node that stands twice under the same group
  // gives 2.
  int links = 0;
  for (int i = 0; i < node->getParentCount(); ++i) links += node->getParent(i) == group;
  return links;
}

// Clearing must take away only the bits in the mask: 0x0F without 0x05 leaves 0x0A, and 0x30
// without 0x11 leaves 0x20 although bit 0x01 was not set before. An empty mask changes nothing,
// even when switching on.
TEST(igNodeModelTest, SetFlagSetsOrClearsExactlyTheMaskBits) {
  testing::startSgCore();
  igNode* node = createByName<igNode>("igNode");
  const struct {
    int start, mask;
    bool on;
    int result;
  } kCases[] = {
      {0x00, 0x05, true, 0x05},
      {0x0F, 0x05, false, 0x0A},
      {0x30, 0x11, false, 0x20},
      {0x30, 0x00, true, 0x30},
  };
  for (const auto& c : kCases) {
    node->setFlags(c.start);
    node->setFlag(c.mask, c.on);
    EXPECT_EQ(node->_flags, c.result) << c.start << " " << c.mask << " " << c.on;
  }
  node->release();
}

TEST(igNodeModelTest, AChildStandsOnceInItsParentListPerEntry) {
  testing::startSgCore();
  igGroup* group = createByName<igGroup>("igGroup");
  igNode* child = createByName<igNode>("igNode");
  EXPECT_FALSE(group->hasChildren()) << "an empty child list";
  EXPECT_EQ(group->appendChild(child), 1);
  EXPECT_EQ(group->appendChild(child), 2);
  EXPECT_TRUE(group->hasChildren());
  EXPECT_EQ(linksTo(child, group), 2);
  // The test's own reference and one for each of the two entries make 3. Removing one entry gives
  // back one reference and one parent link, not both.
  EXPECT_EQ(child->getRefCount(), 3);
  EXPECT_EQ(group->removeChild(child), 0);
  EXPECT_EQ(linksTo(child, group), 1);
  EXPECT_EQ(group->getChildCount(), 1);
  EXPECT_EQ(child->getRefCount(), 2);

  // Refused calls must leave both sides as they were. A null child gives -1, and index 5 lies
  // beyond the single entry, so the child still has exactly one link afterwards.
  EXPECT_EQ(group->appendChild(nullptr), -1);
  EXPECT_FALSE(group->insertChild(5, child)) << "past the end";
  EXPECT_EQ(linksTo(child, group), 1);
  EXPECT_EQ(group->removeChildByIndex(3), nullptr);
  EXPECT_EQ(group->removeChild(group), -1);

  // Releasing the group unlinks its children.
  child->addRef();
  // The count stood at 2 and the extra reference made it 3. The group gives up the one for its
  // remaining entry, which leaves 2 and calls for the two releases below.
  group->release();
  EXPECT_EQ(child->getParentCount(), 0);
  EXPECT_EQ(child->getRefCount(), 2);
  child->release();
  child->release();
}

TEST(igNodeModelTest, PropagatingBitsReachAncestorsAndLeaveWithTheirLastCarrier) {
  testing::startSgCore();
  igGroup* root = createByName<igGroup>("igGroup");
  igGroup* middle = createByName<igGroup>("igGroup");
  igNode* first = createByName<igNode>("igNode");
  igNode* second = createByName<igNode>("igNode");
  root->appendChild(middle);
  // The flags are set before the nodes are appended, so appending itself has to carry them up.
  // 0x20 is not a propagating bit and must stay on the child.
  first->setFlags(igNode::kTransformBelowFlag | 0x20);
  second->setFlags(igNode::kTransformBelowFlag | igNode::kLightSetBelowFlag);
  middle->appendChild(first);
  EXPECT_EQ(middle->_flags, igNode::kTransformBelowFlag) << "only the propagating bits";
  EXPECT_EQ(root->_flags, igNode::kTransformBelowFlag);
  middle->appendChild(second);
  // The union of both children's bits arrives two levels up, past the middle group.
  EXPECT_EQ(root->_flags, 3);

  // The ancestors cannot simply clear every bit the removed child had. The first child still
  // carries the transform bit, so only the light-set bit may go, from the middle group and from
  // the root alike.
  middle->removeChild(second);
  EXPECT_EQ(middle->_flags, igNode::kTransformBelowFlag) << "the first child still carries bit 2";
  EXPECT_EQ(root->_flags, igNode::kTransformBelowFlag);
  middle->removeChild(first);
  EXPECT_EQ(middle->_flags, 0);
  EXPECT_EQ(root->_flags, 0);
  first->release();
  second->release();
  root->release();
}

TEST(igNodeModelTest, InsertParentTakesTheNodesPlaceInEveryParent) {
  testing::startSgCore();
  igGroup* a = createByName<igGroup>("igGroup");
  igGroup* b = createByName<igGroup>("igGroup");
  igNode* other = createByName<igNode>("igNode");
  igNode* node = createByName<igNode>("igNode");
  igGroup* inserted = createByName<igGroup>("igGroup");
  // Another child goes in first, so the node stands at index 1 in one parent and at 0 in the
  // other. The inserted group has to take over these positions rather than be added at the end.
  a->appendChild(other);
  a->appendChild(node);
  b->appendChild(node);
  node->insertParent(inserted);
  EXPECT_EQ(a->getChild(1), inserted);
  EXPECT_EQ(b->getChild(0), inserted);
  EXPECT_EQ(inserted->getParentCount(), 2);
  ASSERT_EQ(inserted->getChildCount(), 1);
  EXPECT_EQ(inserted->getChild(0), node);
  // The links to the two old parents are gone, and the inserted group now holds the node once,
  // although it replaced it in two places.
  ASSERT_EQ(node->getParentCount(), 1);
  EXPECT_EQ(node->getParent(0), inserted);
  for (igNode* n : std::vector<igNode*>{inserted, other, node}) n->release();
  a->release();
  b->release();
}

TEST(igNodeModelTest, CopiesNeverShareParentsAndShallowCopiesHaveTheirOwnChildList) {
  testing::startSgCore();
  igGroup* parent = createByName<igGroup>("igGroup");
  igAttrSet* set = createByName<igAttrSet>("igAttrSet");
  igNode* child = createByName<igNode>("igNode");
  parent->appendChild(set);
  set->appendChild(child);
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode == 0 ? "shallow" : "deep");
    auto* copy = static_cast<igAttrSet*>(set->createCopy(mode));
    ASSERT_NE(copy, nullptr);
    // The source stands under a parent, but no parent's child list holds the copy, so a link
    // carried over would point to a group that does not know it.
    EXPECT_EQ(copy->getParentCount(), 0);
    ASSERT_NE(copy->_childList, nullptr);
    // Were the lists shared, adding a child to the copy would change the source too. In a shallow
    // copy the list is new but its entries are the same nodes, hence the identity check on the
    // child for mode 0.
    EXPECT_NE(copy->_childList, set->_childList);
    EXPECT_NE(copy->_attributes, set->_attributes);
    ASSERT_EQ(copy->getChildCount(), 1);
    if (mode == 0) { EXPECT_EQ(copy->getChild(0), child); }
    copy->release();
  }
  child->release();
  set->release();
  parent->release();
}

// Parent links are back links: comparing two linked graphs deeply compares
// the children, not the parents again.
TEST(igNodeModelTest, DeepComparisonsOfLinkedGraphsEnd) {
  testing::startSgCore();
  igGroup* a = createByName<igGroup>("igGroup");
  igGroup* b = createByName<igGroup>("igGroup");
  igNode* childA = createByName<igNode>("igNode");
  igNode* childB = createByName<igNode>("igNode");
  a->appendChild(childA);
  b->appendChild(childB);
  EXPECT_TRUE(a->isAlikeDeep(b));
  // A flag on one child is enough to make the groups differ, which shows that the comparison does
  // go down into the children and does not end early by skipping them.
  childB->setFlags(0x20);
  EXPECT_FALSE(a->isAlikeDeep(b));
  childA->release();
  childB->release();
  a->release();
  b->release();
}

TEST(igNodeModelTest, ResolvingAGroupMakesItsChildrensParentListsAgree) {
  testing::startSgCore();
  igGroup* group = createByName<igGroup>("igGroup");
  igNode* child = createByName<igNode>("igNode");
  // As a file may hold them: three entries, one parent link, then five.
  for (int i = 0; i < 3; ++i) {
    // Filling the list directly bypasses appendChild, so no parent links are made, and the
    // reference for each entry is added by hand.
    child->addRef();
    group->_childList->appendArray(1, &child);
  }
  child->addParent(group);
  // Three entries face one link here, so resolving has to add two. In the second round two extra
  // links make five, and the surplus has to go again.
  group->userResolve();
  EXPECT_EQ(linksTo(child, group), 3);
  for (int i = 0; i < 2; ++i) child->addParent(group);
  group->userResolve();
  EXPECT_EQ(linksTo(child, group), 3);
  EXPECT_EQ(group->_handle, group->getMeta()->_id);
  group->release();
  // Releasing the group has to remove all three repaired links, not just one.
  EXPECT_EQ(child->getParentCount(), 0);
  child->release();
}

}  // namespace
}  // namespace Gap::Sg
