/*
 * Checks cloning of an object graph that lies in one pool into a single block of another. A test
 * makes nodes with node(), links them with point(), lets build() work out the address range and
 * its reference lists, and then calls createClone() and releaseClone(). Pointers into the range
 * must move with the copy, while counted references that leave it must gain one count per clone
 * and lose it on release. The last test skips build() and sets the range by hand to probe its
 * borders.
 */
#include "engine/core/object/igCloneInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/object/igCloneMetaDataList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igStringRefHeader.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {

// A node of a cloned graph: one reference of each kind.
class igCloneNode : public igObject {
  IG_DECLARE_META(igCloneNode)

 public:
  int _value;
  igCloneNode* _next;
  igObject* _other;
  igStringRef _label;
  void* _block;
  void* _raw;
};

// _block and _raw are both void* in C++, so only the field kinds listed here tell them apart.
IG_FIELDS(igCloneNode) = {
    IG_FIELD(igIntMetaField, _value),
    IG_FIELD(igObjectRefMetaField, _next).anyTarget(),
    IG_FIELD(igObjectRefMetaField, _other).anyTarget(),
    IG_FIELD(igStringMetaField, _label),
    IG_FIELD(igMemoryRefMetaField, _block),
    IG_FIELD(igRawRefMetaField, _raw),
};

IG_DEFINE_META(igCloneNode, igObject, .fields = &igCloneNode::_fields)

namespace {

// Where the pointer lies in a copy of its graph made at `to` from `from`.
template <class T>
T* moved(T* pointer, const void* from, const void* to) {
  // The distance is taken on integers because the two blocks are unrelated, and it is signed
  // because the copy may lie below the source. From 0x1000 to 0x5000, a pointer to 0x1040 becomes
  // 0x5040.
  const intptr_t distance = reinterpret_cast<intptr_t>(to) - reinterpret_cast<intptr_t>(from);
  return reinterpret_cast<T*>(reinterpret_cast<intptr_t>(pointer) + distance);
}

igRefMetaField* fieldNamed(const char* name) {
  return static_cast<igRefMetaField*>(igCloneNode::getClassMeta()->getMetaFieldByName(name));
}

int countOf(const igStringRef& text) { return text.getHeader()->refCount; }

// A pool over memory of its own (blocks handed out in order, never reused),
// active in the pool table while it lives. Its object is built as before
// the Core runs: no pool is asked about the C library's memory it lives in.
class ScopedPool {
 public:
  ScopedPool(unsigned int size, const char* name) {
    {
      // The inner braces end this scope before registerPool(), so only the creation of the pool
      // runs under it.
      igBeforeCoreRuns scope;
      _pool = igTestMemoryPool::create(size, name);
    }
    igMemoryPool::registerPool(_pool);
    _pool->activate();
  }
  ~ScopedPool() {
    // The pool leaves the table before it is destroyed, or the table would keep a dangling
    // pointer.
    igMemoryPool::unregisterPool(_pool);
    igTestMemoryPool::destroy(_pool);
  }
  // A copy would unregister and destroy the same pool a second time.
  ScopedPool(const ScopedPool&) = delete;
  ScopedPool& operator=(const ScopedPool&) = delete;

  igTestMemoryPool* get() const { return _pool; }
  bool owns(const void* block) const {
    const auto* raw = static_cast<const char*>(_pool->getRawMemory());
    return block >= raw && block < raw + _pool->getPoolSize();
  }

 private:
  igTestMemoryPool* _pool;
};

class CloneInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartObjectListModel();
    // Registration is done once per process, while SetUp() runs for each test.
    static bool registered = false;
    if (!registered) {
      registered = true;
      igCloneNode::registerClass();
      igCloneInfo::registerClass();
    }
    // Taken after registration, so that the balance checked in TearDown() covers just what the
    // test itself creates.
    alive_ = igCoreState::_objectsAlive;
    directory_ = std::make_unique<igTestDirectory>();
    graph_ = std::make_unique<ScopedPool>(64 * 1024, "CloneGraph");
    copies_ = std::make_unique<ScopedPool>(64 * 1024, "CloneCopies");
    info_ = static_cast<igCloneInfo*>(igMetaObject::createInstance(igCloneInfo::getClassMeta()));
    ASSERT_NE(info_, nullptr);
    ASSERT_NE(info_->_patchList, nullptr) << "the lists are created with the info";
    ASSERT_NE(info_->_refCountList, nullptr);
  }
  void TearDown() override {
    // The order matters: releasing the info and the objects still touches memory in the pools, so
    // the pools go last. The live count is compared only after that.
    info_->release();
    for (igObject* object : objects_) object->release();
    directory_.reset();
    graph_.reset();
    copies_.reset();
    EXPECT_EQ(igCoreState::_objectsAlive, alive_) << "live objects must balance";
  }

  // A node of the graph pool, entered in the directory.
  igCloneNode* node(int value) {
    // The pool hands out blocks in ascending order, so the node made first has the lowest address.
    // Tests rely on this when they expect the base address to be their first node.
    auto* node = static_cast<igCloneNode*>(igMetaObject::createInstance(igCloneNode::getClassMeta(), graph_->get()));
    node->_value = value;
    objects_.push_back(node);
    directory_->get()->addObjectEntry(node);
    return node;
  }
  template <class T>
  static void point(T*& member, T* target) {
    // The new target is counted before the old one is released, so pointing a member at the object
    // it already holds cannot drop the last reference. Either side may be null.
    igObject::addRefIfSet(target);
    igObject::releaseIfSet(member);
    member = target;
  }

  std::unique_ptr<igTestDirectory> directory_;
  std::unique_ptr<ScopedPool> graph_;
  std::unique_ptr<ScopedPool> copies_;
  igCloneInfo* info_ = nullptr;
  std::vector<igObject*> objects_;
  int64_t alive_ = 0;
};

TEST_F(CloneInfoTest, AGraphThatPointsToItselfIsClonedOntoItsOwnCopies) {
  igCloneNode* a = node(1);
  igCloneNode* b = node(2);
  igCloneNode* c = node(3);
  point(a->_next, b);
  point(b->_next, c);
  point(c->_next, a);
  // A raw pointer carries no count, so it is assigned directly and not through point().
  a->_raw = c;

  info_->build(directory_->get(), a);
  EXPECT_EQ(info_->_entry, a);
  EXPECT_EQ(info_->_baseAddress, reinterpret_cast<uintptr_t>(a));
  EXPECT_GE(info_->_baseAddress + info_->_size, reinterpret_cast<uintptr_t>(c) + sizeof(igCloneNode));
  EXPECT_EQ(info_->_patchList->getCount(), 4) << "three links and the raw pointer point inside";

  // Links inside the range are patched and not counted, so these values must be the same after
  // cloning.
  const int counts[] = {a->getRefCount(), b->getRefCount(), c->getRefCount()};
  auto* clone = static_cast<igCloneNode*>(info_->createClone(copies_->get()));
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(copies_->owns(clone));
  igCloneNode* cloneB = clone->_next;
  ASSERT_EQ(cloneB, moved(b, a, clone));
  EXPECT_EQ(cloneB->_value, 2);
  EXPECT_EQ(cloneB->_next->_value, 3);
  EXPECT_EQ(cloneB->_next->_next, clone);
  EXPECT_EQ(clone->_raw, moved(c, a, clone));
  EXPECT_EQ(a->_next, b) << "the source is untouched";
  EXPECT_EQ(counts[0], a->getRefCount());
  EXPECT_EQ(counts[1], b->getRefCount());
  EXPECT_EQ(counts[2], c->getRefCount());

  info_->releaseClone(clone, copies_->get());
  // The block to free starts at the image of the base address, not at the image of the entry. Here
  // the two coincide, because a is the lowest block.
  EXPECT_EQ(copies_->get()->lastFreed, moved(reinterpret_cast<char*>(uintptr_t{info_->_baseAddress}), a, clone));
  // Breaks the ring a, b, c, a. Otherwise each node would keep its successor alive after
  // TearDown() drops the creation references, and the live count would not balance.
  point(c->_next, static_cast<igCloneNode*>(nullptr));
}

TEST_F(CloneInfoTest, ReferencesOutOfTheRangeCountOncePerClone) {
  igCloneNode* a = node(1);
  igCloneNode* b = node(2);
  point(a->_next, b);
  igRefTestTarget* outside = igNewTarget(igGetDefaultMemoryPool(), 9);
  // Hands the creation reference to TearDown(), as node() does for graph nodes.
  objects_.push_back(outside);
  point(b->_other, static_cast<igObject*>(outside));
  b->_label.adopt(igGetSharedStringTable()->intern("clone label"));
  const int objectCount = outside->getRefCount();
  const int textCount = countOf(b->_label);

  info_->build(directory_->get(), a);
  EXPECT_EQ(info_->isInside(b, fieldNamed("_other")), 0) << "blocks outside the entry's pool are left out";

  igObject* first = info_->createClone(copies_->get());
  igObject* second = info_->createClone(copies_->get());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(moved(b, a, first)->_other, outside);
  // Two clones each hold the outside object through their copy of b, hence two more counts; the
  // interned text gains two in the same way.
  EXPECT_EQ(outside->getRefCount(), objectCount + 2);
  EXPECT_EQ(countOf(b->_label), textCount + 2);

  info_->releaseClone(first, copies_->get());
  info_->releaseClone(second, copies_->get());
  EXPECT_EQ(outside->getRefCount(), objectCount);
  EXPECT_EQ(countOf(b->_label), textCount);
}

TEST_F(CloneInfoTest, BlocksMoveWithTheCloneButStringsKeepTheirPointer) {
  igCloneNode* a = node(1);
  // Allocated between a and b, so that the block lies in the middle of the cloned range.
  auto* block = static_cast<char*>(graph_->get()->malloc(16));
  std::strcpy(block, "inside");
  a->_block = block;
  // A static text inside the range: a string field is never moved.
  a->_label.set(block);
  igCloneNode* b = node(2);
  point(a->_next, b);

  info_->build(directory_->get(), a);
  auto* clone = static_cast<igCloneNode*>(info_->createClone(copies_->get()));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->_block, moved(block, a, clone));
  EXPECT_STREQ(static_cast<char*>(clone->_block), "inside");
  EXPECT_EQ(clone->_label.getValue(), a->_label.getValue());
  info_->releaseClone(clone, copies_->get());
  a->_block = nullptr;
}

TEST_F(CloneInfoTest, ListElementsBelongToTheGraph) {
  igCloneNode* a = node(1);
  auto* list = static_cast<igObjectList*>(igMetaObject::createInstance(igObjectList::getClassMeta(), graph_->get()));
  list->setCount(1);
  igCloneNode* last = node(2);
  list->set(0, last);
  point(a->_other, static_cast<igObject*>(list));
  // point() gave the list a count for a->_other; dropping the creation reference leaves a to keep
  // it alive.
  list->release();

  info_->build(directory_->get(), a);
  // No node field names the last node: the path from a runs through _other to the list and its
  // element 0. It was allocated last, so the range must stretch to its end.
  EXPECT_GE(info_->_baseAddress + info_->_size, reinterpret_cast<uintptr_t>(last) + sizeof(igCloneNode));
}

TEST_F(CloneInfoTest, NoCloneWithoutAnEntryOrMemory) {
  igCloneNode* a = node(1);
  igRefTestTarget* outside = igNewTarget(igGetDefaultMemoryPool(), 9);
  objects_.push_back(outside);
  point(a->_other, static_cast<igObject*>(outside));
  const int count = outside->getRefCount();

  // The pool counts refused requests too, so an unchanged number shows that it was not even asked.
  const int calls = copies_->get()->mallocCalls;
  EXPECT_EQ(info_->createClone(copies_->get()), nullptr) << "never built";
  info_->build(directory_->get(), nullptr);
  EXPECT_EQ(info_->createClone(copies_->get()), nullptr) << "built without an entry";
  EXPECT_EQ(copies_->get()->mallocCalls, calls) << "no block is taken that nobody could free";

  info_->build(directory_->get(), a);
  // A pool of size 0 has no raw memory and answers each malloc() with null, which makes the
  // allocation itself fail after a valid build().
  ScopedPool empty(0, "CloneEmpty");
  EXPECT_EQ(info_->createClone(empty.get()), nullptr);
  EXPECT_EQ(info_->createClone(nullptr), nullptr);
  EXPECT_EQ(outside->getRefCount(), count) << "a clone that was not made takes no counts";
  info_->releaseClone(nullptr, copies_->get());
  EXPECT_EQ(outside->getRefCount(), count);
}

TEST_F(CloneInfoTest, ReferencesAreSortedByWhereTheyPoint) {
  igCloneNode* holder = node(1);
  // An invented range from 0x1000 to 0x1100. The pointers tested against it are made up as well
  // and must not be followed.
  info_->_baseAddress = 0x1000;
  info_->_size = 0x100;
  struct Case {
    const char* field;
    uintptr_t pointer;
    int inside;
    int patched;
    int counted;
  };
  // The end address 0x1100 still counts as inside, while 0x1101 and 0x0FFF do not. Raw and memory
  // pointers outside the range enter neither list. A label inside it enters the patch list,
  // although a clone keeps the source's text pointer.
  const Case cases[] = {
      {"_raw", 0x1000, 1, 1, 0},   {"_raw", 0x1100, 1, 1, 0},  {"_raw", 0x1101, 0, 0, 0},
      {"_raw", 0x0FFF, 0, 0, 0},   {"_raw", 0, 0, 0, 0},       {"_block", 0x2000, 0, 0, 0},
      {"_block", 0x1010, 1, 1, 0}, {"_next", 0x1010, 1, 1, 0}, {"_label", 0x1011, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " at " + std::to_string(c.pointer));
    info_->_patchList->clear();
    info_->_refCountList->clear();
    igRefMetaField* field = fieldNamed(c.field);
    // Reference fields are 4 bytes wide, so just the low half of a 64-bit value would be stored.
    std::memcpy(field->getFieldAddress(holder), &c.pointer, 4);
    EXPECT_EQ(info_->isInside(holder, field), c.inside);
    info_->addReference(holder, field);
    EXPECT_EQ(info_->_patchList->getCount(), c.patched);
    EXPECT_EQ(info_->_refCountList->getCount(), c.counted);
    // The made-up pointer must be gone before the holder is destroyed, or its release would follow
    // it.
    std::memset(field->getFieldAddress(holder), 0, 4);
  }
  // Counted references out of the range are counted again by clones.
  for (const char* name : {"_next", "_label"}) {
    // The loop above left both fields null, and a null counted reference still gets an entry.
    info_->_refCountList->clear();
    info_->addReference(holder, fieldNamed(name));
    EXPECT_EQ(info_->_refCountList->getCount(), 1) << name;
  }
  info_->_patchList->clear();
  info_->_refCountList->clear();
  // A missing object or a missing field adds nothing to either list.
  info_->addReference(nullptr, fieldNamed("_next"));
  info_->addReference(holder, nullptr);
  EXPECT_EQ(info_->_refCountList->getCount(), 0);
  EXPECT_EQ(info_->_patchList->getCount(), 0);
}

}  // namespace
}  // namespace Gap::Core::testing
