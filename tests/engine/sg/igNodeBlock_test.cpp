// A node made in code takes one block of its pool for itself and the lists
// made with it (its parent list, a group's child list); the block goes back
// with the last of them, in whatever order they go. A node read from a file
// gets its lists from the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igCoreState.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igTransform.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg {
namespace {

using Core::igCoreState;
using Core::igMemoryPool;
using Core::igMetaObject;
using Core::igObject;

struct Balance {
  explicit Balance(igMemoryPool* pool)
      : pool(pool),
        blocks(pool->_localNetAllocationCount),
        bytes(pool->getNetAllocated()),
        alive(igCoreState::_objectsAlive) {}
  unsigned int newBlocks() const { return pool->_localNetAllocationCount - blocks; }
  bool balanced() const {
    return pool->_localNetAllocationCount == blocks && pool->getNetAllocated() == bytes &&
           igCoreState::_objectsAlive == alive;
  }
  igMemoryPool* pool;
  unsigned int blocks;
  unsigned int bytes;
  int64_t alive;
};

bool inside(const void* part, const igObject* holder, unsigned int extent) {
  const auto* at = static_cast<const char*>(part);
  const auto* from = reinterpret_cast<const char*>(holder);
  return at > from && at < from + extent;
}

// Which object goes last: the holder, or one of its lists kept by a
// reference of its own.
enum class Last { kHolder, kChildList, kParentList };

TEST(igNodeBlockTest, AGroupAndItsListsShareOneBlockThatGoesBackWithTheLastOfThem) {
  testing::startSgCore();
  const struct {
    igMetaObject* meta;
    Last last;
  } kCases[] = {
      {igGroup::getClassMeta(), Last::kHolder},        {igGroup::getClassMeta(), Last::kChildList},
      {igGroup::getClassMeta(), Last::kParentList},    {igTransform::getClassMeta(), Last::kHolder},
      {igTransform::getClassMeta(), Last::kChildList},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.meta->getName());
    SCOPED_TRACE(static_cast<int>(c.last));
    igMemoryPool* pool = Core::igGetDefaultMemoryPool();
    const Balance balance(pool);
    auto* group = static_cast<igGroup*>(igMetaObject::createInstance(c.meta, pool));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(balance.newBlocks(), 1u) << "one block for the group and its two lists";
    ASSERT_NE(group->_childList, nullptr);
    ASSERT_NE(group->_parentList, nullptr);
    EXPECT_TRUE(inside(group->_childList, group, 512));
    EXPECT_TRUE(inside(group->_parentList, group, 512));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(group) % static_cast<uintptr_t>(c.meta->_requiredAlignment), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(group->_childList) % 8, 0u);
    EXPECT_EQ(group->_childList->getMemoryPool(), pool);
    EXPECT_EQ(group->getMemoryPool(), pool);

    // The lists work as lists: a child and its parent link.
    igNode* child = testing::createByName<igNode>("igNode");
    EXPECT_EQ(group->appendChild(child), 1);
    EXPECT_EQ(child->getParentCount(), 1);
    EXPECT_EQ(group->removeChild(child), 0);
    EXPECT_EQ(child->getParentCount(), 0);
    child->release();
    const unsigned int blocks = balance.newBlocks();

    igObject* kept = c.last == Last::kChildList    ? static_cast<igObject*>(group->_childList)
                     : c.last == Last::kParentList ? static_cast<igObject*>(group->_parentList)
                                                   : nullptr;
    igObject::addRefIfSet(kept);
    group->release();
    if (kept) {
      // The kept list's block (and the child list's elements when it is
      // the one kept) stay; the parent list holds none.
      EXPECT_EQ(balance.newBlocks(), c.last == Last::kChildList ? blocks : 1u) << "the block stays while a list lives";
      EXPECT_EQ(kept->getRefCount(), 1);
      kept->release();
    }
    EXPECT_TRUE(balance.balanced());
  }
}

// Lists swapped out of a node go when their last reference goes, and the
// block with the node.
TEST(igNodeBlockTest, AReplacedListLeavesTheBlockToTheNode) {
  testing::startSgCore();
  igMemoryPool* pool = Core::igGetDefaultMemoryPool();
  const Balance balance(pool);
  auto* group = static_cast<igGroup*>(igMetaObject::createInstance(igGroup::getClassMeta(), pool));
  ASSERT_NE(group, nullptr);
  auto* other = static_cast<igNodeList*>(igMetaObject::createInstance(igNodeList::getClassMeta(), pool));
  ASSERT_NE(other, nullptr);
  igNodeList* own = group->_childList;
  group->_childList = other;
  own->release();
  EXPECT_EQ(balance.newBlocks(), 2u);
  group->release();
  EXPECT_TRUE(balance.balanced());
}

// Copies are whole nodes of their own, also when they share the source's
// child list.
TEST(igNodeBlockTest, CopiesOfAGroupBalanceTheirPool) {
  testing::startSgCore();
  igMemoryPool* pool = Core::igGetDefaultMemoryPool();
  const Balance balance(pool);
  auto* group = static_cast<igGroup*>(igMetaObject::createInstance(igGroup::getClassMeta(), pool));
  ASSERT_NE(group, nullptr);
  igNode* child = testing::createByName<igNode>("igNode");
  group->appendChild(child);
  child->release();
  for (int mode : {0, 1}) {
    igObject* copy = group->createCopy(mode);
    ASSERT_NE(copy, nullptr) << mode;
    copy->release();
  }
  group->release();
  EXPECT_TRUE(balance.balanced());
}

// A pool of fixed capacity, from too small for a group to room for it and
// a few dozen children: the group's block, its lists made one by one when
// the block does not fit (the pool may fill after the group or after its
// parent list), or the child list's elements may run out of room. A group
// whose lists could not be made has none; children refused stay out;
// whatever was made gives every byte back.
TEST(igNodeBlockTest, APoolThatFillsDuringConstructionOrGrowthGetsEveryByteBack) {
  testing::startSgCore();
  constexpr int kChildren = 40;
  std::vector<igNode*> children;
  for (int i = 0; i < kChildren; ++i) children.push_back(testing::createByName<igNode>("igNode"));
  int refused = 0, listless = 0, halfMade = 0, apart = 0, shared = 0, full = 0;
  for (unsigned int capacity = 32; capacity <= 1024; capacity += 8) {
    SCOPED_TRACE(capacity);
    auto* pool = new (std::size_t{0}) Core::igArenaMemoryPool();
    pool->resetToDefaults();
    pool->setName("Small");
    igMemoryPool::registerPool(pool);
    std::vector<uint64_t> memory((capacity + 7) / 8);
    ASSERT_EQ(pool->setRawMemoryForPool(memory.data(), capacity, false), 0);
    pool->activate();
    const Balance balance(pool);
    auto* group = static_cast<igGroup*>(igMetaObject::createInstance(igGroup::getClassMeta(), pool));
    if (!group) {
      ++refused;
      EXPECT_TRUE(balance.balanced());
    } else {
      if (!group->_parentList && !group->_childList) ++listless;
      if (group->_parentList && !group->_childList) ++halfMade;
      if (group->_childList && balance.newBlocks() > 1) ++apart;
      if (group->_childList && balance.newBlocks() == 1) ++shared;
      int appended = 0;
      for (igNode* child : children) {
        const bool added = group->appendChild(child) > 0;
        appended += added ? 1 : 0;
        EXPECT_EQ(child->getParentCount(), added ? 1 : 0);
      }
      EXPECT_EQ(group->getChildCount(), appended);
      if (group->_childList && appended < kChildren) ++full;
      group->release();
      for (igNode* child : children) EXPECT_EQ(child->getParentCount(), 0);
      EXPECT_TRUE(balance.balanced());
    }
    EXPECT_FALSE(pool->checkHeap());
    pool->deactivate();
  }
  for (igNode* child : children) child->release();
  // Every kind of capacity was met.
  for (const int met : {refused, listless, halfMade, apart, shared, full}) EXPECT_GT(met, 0);
}

}  // namespace
}  // namespace Gap::Sg
