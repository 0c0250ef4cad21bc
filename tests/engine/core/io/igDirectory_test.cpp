/*
 * Checks a directory that maps addresses to entries, keeps shared strings and info objects, and
 * turns references in object records into slots and back. A fixture builds small graphs of nodes,
 * gives every test a fresh directory, and holds one count on each object it makes, so reference
 * counts can be compared exactly. The tests move from single entries through graph walks, name or
 * index resolution, strings and infos to the load gate. The last one writes records through one
 * directory and reads them through a second with the same slot order and string table. Teardown
 * drops the directory before the objects, and the links between nodes before the nodes themselves.
 */
#include "engine/core/io/igDirectory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igExternalDirEntry.h"
#include "engine/core/io/igExternalInfoEntry.h"
#include "engine/core/io/igInfo.h"
#include "engine/core/io/igInfoList.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igNamedObjectInfo.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/io/igObjectStringMapInfo.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaFieldInfo.h"
#include "engine/core/object/igNamedObjectList.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/object/igRecordFieldList.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"

namespace Gap::Core::testing {

// A node of a small graph: a name, a counted reference to the next node, a
// text, a number and a raw address.
class igDirTestNode : public igNamedObject {
  IG_DECLARE_META(igDirTestNode)

 public:
  // Owns one count on its target. Assign it through link, or pair a direct write with the matching
  // addRef or release, because teardown releases whatever is found here.
  igDirTestNode* _next;
  igStringRef _label;
  int _value;
  // Not counted and not owned. When the node is added to a directory, the address gets a raw entry
  // of its own.
  void* _raw;
};

// An info that holds one node.
class igDirTestInfo : public igInfo {
  IG_DECLARE_META(igDirTestInfo)

 public:
  igDirTestNode* _node;
  int _count;
};

// The field types steer what a directory does with each member: the object reference is followed,
// the string goes to the string table, the raw address gets a raw entry, and the number matters
// just to the records.
IG_FIELDS(igDirTestNode) = {
    IG_FIELD(igObjectRefMetaField, _next),
    IG_FIELD(igStringMetaField, _label),
    IG_FIELD(igIntMetaField, _value),
    IG_FIELD(igRawRefMetaField, _raw),
};
IG_DEFINE_META(igDirTestNode, igNamedObject, .fields = &igDirTestNode::_fields)

IG_FIELDS(igDirTestInfo) = {
    IG_FIELD(igObjectRefMetaField, _node),
    IG_FIELD(igIntMetaField, _count),
};
IG_DEFINE_META(igDirTestInfo, igInfo, .fields = &igDirTestInfo::_fields)

namespace {

// Wraps an interned string in a counted reference. adopt takes over the count that interning hands
// out, so the result holds one count and gives it back when it goes out of scope.
igStringRef pooled(const char* text) {
  igStringRef result;
  result.adopt(igInternShared(text));
  return result;
}

class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartReferenceModel();
    // SetUp runs for every test, but the classes stay registered for the whole process, so the
    // flag limits registration to the first run.
    static bool registered = false;
    if (!registered) {
      registered = true;
      igDirTestNode::registerClass();
      igDirTestInfo::registerClass();
      igNamedObjectInfo::registerClass();
      igObjectStringMapInfo::registerClass();
      igMetaFieldInfo::registerClass();
    }
    directory_.adopt(igDirectory::instantiateFromPool(nullptr));
  }

  // Creates an object through its class meta and keeps the creation reference in made_. The caller
  // gets a borrowed pointer that stays valid until releaseAll, even after the directory has let go
  // of the object.
  template <class T>
  T* make(igMemoryPool* pool = nullptr) {
    auto* object = static_cast<T*>(igMetaObject::createInstance(T::getClassMeta(), pool));
    made_.push_back(object);
    return object;
  }
  igDirTestNode* node(const char* name, int value, igMemoryPool* pool = nullptr) {
    igDirTestNode* created = make<igDirTestNode>(pool);
    created->setName(name);
    created->_value = value;
    return created;
  }
  // The new target is retained before the old one is released, so linking a node again to the
  // target it already has cannot drop that target's last count in between.
  static void link(igDirTestNode* from, igDirTestNode* to) {
    to->addRef();
    igObject::releaseIfSet(from->_next);
    from->_next = to;
  }
  void TearDown() override { releaseAll(); }
  // The directory first, then the objects (links first: graphs may cycle).
  void releaseAll() {
    // Adopting null releases the held directory and with it the counts its entries have on the
    // objects.
    directory_.adopt(nullptr);
    for (igObject* object : made_)
      if (auto* n = dynamic_cast<igDirTestNode*>(object)) {
        // Cutting the links first lets a cycle such as a to b to a come apart. The objects are
        // still alive here because made_ holds a count on each, so no node disappears during the
        // walk.
        igObject::releaseIfSet(n->_next);
        // The field must be nulled along with the release, or a later pass over the node would
        // give back the same count twice.
        n->_next = nullptr;
      }
    for (igObject* object : made_) object->release();
    made_.clear();
  }
  // The addresses of the entries, in directory order.
  std::vector<uintptr_t> addresses() const {
    std::vector<uintptr_t> out;
    for (int i = 0; i < directory_->getEntryCount(); ++i)
      out.push_back(reinterpret_cast<uintptr_t>(directory_->getRef(i)));
    return out;
  }

  igSmartPointer<igDirectory> directory_;
  std::vector<igObject*> made_;
};

// --- Entries -------------------------------------------------------------------------

TEST_F(DirectoryTest, EntriesStaySortedByAddressAndEachAddressEntersOnce) {
  // In an empty directory any key belongs at position 0, while a null sort field gives -1 because
  // there is nothing to compare by.
  EXPECT_EQ(directory_->findInsertIndex(igDirEntry::getClassMeta()->getMetaFieldByName("_ref"), this), 0);
  EXPECT_EQ(directory_->findInsertIndex(nullptr, this), -1);
  // Objects of a pool in slot 40, and of a pool standing in the Default slot.
  igScopedTestPool slot40(256 * 1024, "DirSlot40", 40);
  // Odd nodes go to the pool in slot 40 and even ones to the pool in the Default slot, which lets
  // the loop further down work out the expected handle from _value: 3 gives 40, 4 gives -1.
  igScopedTestPool defaultSlot(256 * 1024, "DirDefault", kIGMemoryPoolHandleDefault);
  std::vector<igDirTestNode*> nodes;
  for (int i = 0; i < 6; ++i) nodes.push_back(node(nullptr, i, (i % 2 ? slot40 : defaultSlot).get()));
  // The order is shuffled on purpose, so a directory that simply appended entries would fail the
  // sort check.
  for (int i : {3, 0, 5, 1, 4, 2}) EXPECT_GE(directory_->addObjectEntry(nodes[i]), 0);
  static char raw[2];
  // The higher of two neighbouring addresses goes in first, so the second insertion has to land in
  // front of it.
  EXPECT_GE(directory_->addRawEntry(&raw[1]), 0);
  EXPECT_GE(directory_->addRawEntry(&raw[0], "raw"), 0);
  std::vector<uintptr_t> sorted = addresses();
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  // Six nodes and two raw addresses.
  EXPECT_EQ(sorted.size(), 8u);

  // Read after the entry was made, so it already includes the entry's count. A refused addition
  // must leave it unchanged.
  const int refCount = nodes[2]->getRefCount();
  EXPECT_EQ(directory_->addObjectEntry(nodes[2]), -1) << "already present";
  // Uniqueness goes by address, not by kind of entry: a raw entry is refused where an object entry
  // already stands.
  EXPECT_EQ(directory_->addRawEntry(nodes[2]), -1);
  EXPECT_EQ(directory_->addObjectEntry(nullptr), -1);
  EXPECT_EQ(directory_->addRawEntry(nullptr), -1);
  EXPECT_EQ(addresses(), sorted) << "refused additions change nothing";
  EXPECT_EQ(nodes[2]->getRefCount(), refCount);

  for (igDirTestNode* n : nodes) {
    igDirEntry* entry = directory_->findEntry(n);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->_ref, n);
    EXPECT_TRUE(entry->isOfType(igObjectDirEntry::getClassMeta()));
    EXPECT_EQ(static_cast<igObjectDirEntry*>(entry)->_typeMeta, igDirTestNode::getClassMeta());
    EXPECT_EQ(entry->getMemoryPoolHandle(), n->_value % 2 ? 40 : -1) << "the Default pool is recorded as -1";
    EXPECT_TRUE(directory_->containsObject(n));
  }
  EXPECT_EQ(directory_->findEntry(this), nullptr);
  EXPECT_EQ(directory_->getRefByName("raw"), &raw[0]);
  EXPECT_EQ(directory_->getEntryByName("missing"), nullptr);
  EXPECT_EQ(directory_->getEntryByName(nullptr), nullptr);
  EXPECT_EQ(directory_->findEntry(&raw[0])->_refType, igDirEntry::kRawRef);
  // One count is the creation reference in made_, the other belongs to the entry.
  EXPECT_EQ(nodes[0]->getRefCount(), 2) << "the object entry holds one count";
  // The pools are locals and end with the test body, earlier than TearDown. Objects living in them
  // must be gone by then; the later releaseAll finds an empty list.
  releaseAll();  // before the pools go
}

TEST_F(DirectoryTest, MemoryEntriesRecordTheBlock) {
  igScopedTestPool pool;
  void* block = pool->malloc(10);
  const int index = directory_->addMemoryEntry(nullptr, block, nullptr, 3, "bytes");
  ASSERT_GE(index, 0);
  auto* entry = static_cast<igMemoryDirEntry*>(directory_->getEntry(index));
  EXPECT_EQ(entry->_refType, igDirEntry::kMemoryRef);
  EXPECT_EQ(entry->_memType, igCharMetaField::getClassTypeInstance()) << "no type means bytes";
  EXPECT_GE(entry->_memTypeIndex, 0);
  // Compared with the size the allocator reports for the block, not with the 10 bytes asked for,
  // so the check does not depend on how a request is rounded.
  EXPECT_EQ(entry->getSize(), static_cast<int>(igGetSize(block)));
  EXPECT_EQ(entry->_alignmentTypeIndex, 3);
  EXPECT_TRUE(entry->_refCounted);
  EXPECT_FALSE(entry->hasReferences());
  EXPECT_STREQ(entry->getName(), "bytes");
  EXPECT_EQ(directory_->addMemoryEntry(nullptr, block, nullptr, -1), -1) << "already present";
  EXPECT_EQ(directory_->addMemoryEntry(nullptr, nullptr, nullptr, -1), -1);

  void* refs = pool->malloc(8);
  // The block is read as references below, so it must hold null words and not leftover bytes.
  std::memset(refs, 0, 8);
  const int second =
      directory_->addMemoryEntry(nullptr, refs, igObjectRefMetaField::getClassTypeInstance(), -1, nullptr, 0, false);
  auto* refEntry = static_cast<igMemoryDirEntry*>(directory_->getEntry(second));
  EXPECT_FALSE(refEntry->_refCounted);
  EXPECT_TRUE(refEntry->hasReferences());
  int words = 0;
  // The callback returns the running count, 1 and then 2. Two visits are expected, so a nonzero
  // result must not end the walk. The 8 bytes make 8 / 4 = 2 words.
  refEntry->traverseReferences([](void*, igMetaField*, void* count) { return ++*static_cast<int*>(count); }, &words);
  EXPECT_EQ(words, 2) << "each 4-byte word of a block of references";
  pool->free(block);
  pool->free(refs);
}

TEST_F(DirectoryTest, AddingAnObjectAddsWhatItReachesOnce) {
  igDirTestNode* a = node("a", 1);
  igDirTestNode* b = node("b", 2);
  link(a, b);
  // The walk has to notice that a is already entered when it comes back through b, otherwise it
  // would not end.
  link(b, a);  // a cycle
  static char raw;
  b->_raw = &raw;
  a->_label = pooled("alpha");
  const int index = directory_->addObject(a, "root");
  ASSERT_GE(index, 0);
  EXPECT_EQ(directory_->getRef(index), a);
  // The entry takes the name passed to addObject, not the object's own name, which is "a".
  EXPECT_STREQ(directory_->getEntry(index)->getName(), "root");
  EXPECT_TRUE(directory_->containsObject(b));
  EXPECT_EQ(directory_->findEntry(&raw)->_refType, igDirEntry::kRawRef);
  // Nodes a and b plus the raw address held by b. The raw address is reached through a field and
  // was not added by hand.
  EXPECT_EQ(directory_->getEntryCount(), 3);
  // Strings of names and labels enter the table (a's and b's names, a's label, b's empty label).
  EXPECT_EQ(directory_->getStringCount(), 4);
  EXPECT_EQ(directory_->addObject(nullptr), -1);
  EXPECT_EQ(directory_->addObject(a), index) << "adding again finds the same entry";
  EXPECT_EQ(directory_->getEntryCount(), 3);
  // Undoes the link that closes the cycle, giving back the count link took on a.
  igObject::releaseIfSet(b->_next);
  b->_next = nullptr;
}

// A sharing directory read from an unshared file has slot references but no
// unique list; a slot set afterwards (an external entry resolving) keeps its
// reference, counted once, and lets go of the one it held.
TEST_F(DirectoryTest, SlotsOfASharingDirectoryWithoutUniqueListKeepWhatIsSet) {
  igDirTestNode* a = node("a", 1);
  igDirTestNode* b = node("b", 2);
  directory_->addObjectEntry(a);
  // Takes the reference out of the entry, so that from here on the slot list is what holds the
  // object.
  directory_->getEntry(0)->clearRef();
  directory_->_refList = igPointerList::instantiateFromPool(nullptr);
  ASSERT_EQ(directory_->_refList->setCount(1, igPointerList::kElementSize), 0);
  // setRef releases what the slot held before, so the new slot must start as null and not as
  // whatever setCount left there.
  static_cast<void**>(directory_->_refList->getData())[0] = nullptr;
  // Baselines are taken with both entry and slot empty, so each later difference is the
  // directory's doing.
  const int countA = a->getRefCount();
  const int countB = b->getRefCount();
  directory_->setRef(0, a);
  EXPECT_EQ(directory_->getRef(0), a);
  EXPECT_EQ(directory_->getEntry(0)->_ref, a) << "what getEntry loads into the entry";
  directory_->setRef(0, a);
  // getEntry loads the slot's reference into the entry. Clearing it again leaves the slot's own
  // count as the sole difference from the baseline.
  directory_->getEntry(0)->clearRef();
  EXPECT_EQ(a->getRefCount(), countA + 1) << "the slot holds one count, set twice or not";
  // Replacing a by b must return a to its baseline and raise b by one.
  directory_->setRef(0, b);
  directory_->getEntry(0)->clearRef();
  EXPECT_EQ(directory_->getRef(0), b);
  EXPECT_EQ(a->getRefCount(), countA);
  EXPECT_EQ(b->getRefCount(), countB + 1);
  directory_->setRef(0, nullptr);
  EXPECT_EQ(b->getRefCount(), countB);
}

TEST_F(DirectoryTest, EntryReferencesResolveByNameOrIndex) {
  igDirTestNode* a = node(nullptr, 1);
  directory_->addObjectEntry(a, "first");
  igSmartPointer<igDirEntry> external;
  external.adopt(igDirEntry::instantiateFromPool(nullptr));
  struct Case {
    const char* name;
    int index;
    int result;
  };
  // A name that is not empty decides alone: "other" with index 0 fails although slot 0 is filled.
  // A null or empty name falls back to the index, where -1 and 1 are both out of range for a
  // single entry.
  const Case cases[] = {{"first", -1, 1}, {"", 0, 1}, {nullptr, 0, 1}, {"", -1, 0}, {"", 1, 0}, {"other", 0, 0}};
  for (const Case& c : cases) {
    external->setName(c.name);
    external->_index = c.index;
    // Clears the result of the previous case, so a stale hit cannot pass for a new one.
    external->setRef(nullptr);
    EXPECT_EQ(directory_->resolveEntryRef(external.get()), c.result) << (c.name ? c.name : "(null)") << c.index;
    EXPECT_EQ(external->_ref, c.result ? a : nullptr);
  }
}

TEST_F(DirectoryTest, AnExternalEntryResolvesByItsTargetNameAndIndexNotItsOwnSlot) {
  igDirTestNode* a = node(nullptr, 1);
  igDirTestNode* b = node(nullptr, 2);
  directory_->addObjectEntry(a, "first");
  directory_->addObjectEntry(b);
  // Entries are ordered by address.
  const int first = directory_->getRef(0) == a ? 0 : 1;
  const int second = 1 - first;
  igSmartPointer<igExternalDirEntry> external;
  external.adopt(igExternalDirEntry::instantiateFromPool(nullptr));
  struct Case {
    const char* entryName;
    int entryIndex;
    int slot;  // the entry's own index in the file that refers
    igObject* target;
  };
  // In the cases that resolve, the entry's own slot points at the wrong node. With an empty name
  // and target index first, the answer must be a, while a lookup by the own slot would give b.
  // Index 2 is just past the two entries, and an unknown name does not fall back to a valid index.
  const Case cases[] = {
      {"first", -1, second, a},     {nullptr, second, first, b},   {"", first, second, a},
      {nullptr, 2, first, nullptr}, {nullptr, -1, first, nullptr}, {"other", first, first, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.entryName ? c.entryName : "(null)") << " " << c.entryIndex);
    external->_entryName.adopt(igInternShared(c.entryName));
    external->_entryIndex = c.entryIndex;
    external->_index = c.slot;
    external->setRef(nullptr);
    EXPECT_EQ(directory_->resolveEntryRef(external.get()), c.target ? 1 : 0);
    EXPECT_EQ(external->_ref, c.target);
  }
  external->setRef(nullptr);
}

// --- Strings --------------------------------------------------------------------------

TEST_F(DirectoryTest, TheStringTableHoldsEachStringOnceAndCountsIt) {
  const igStringRef one = pooled("one-table");
  const igStringRef two = pooled("two-table");
  const int before = one.getHeader()->refCount;
  const int first = directory_->addString(one);
  EXPECT_EQ(one.getHeader()->refCount, before + 1);
  directory_->addString(two);
  // The index returned for the first string may be out of date by now: if the second has a lower
  // address, it was inserted in front and moved the first from 0 to 1.
  EXPECT_EQ(directory_->addString(one), directory_->getString(0) == one ? 0 : 1);
  EXPECT_EQ(one.getHeader()->refCount, before + 1) << "a string already present takes no count";
  EXPECT_LE(first, 1);
  // The table stores each string as a 32-bit word, which is what the order is checked on.
  auto* words = static_cast<const uint32_t*>(directory_->_stringTable->getData());
  EXPECT_LT(words[0], words[1]) << "sorted by address";
  {
    // The inner scope ends the life of this reference, so its count is gone before the directory
    // is released and the last check can expect the starting value.
    const igStringRef got = directory_->getString(directory_->addString(one));
    EXPECT_EQ(got, one);
    EXPECT_EQ(one.getHeader()->refCount, before + 2) << "retained for the caller";
  }
  // With two strings in the table, 2 is the first index past the end.
  for (int index : {-1, 2, 1000}) EXPECT_EQ(directory_->getString(index).getString(), nullptr) << index;
  directory_.adopt(nullptr);
  EXPECT_EQ(one.getHeader()->refCount, before) << "the table's count goes with the directory";
}

// --- Info objects ---------------------------------------------------------------------

TEST_F(DirectoryTest, InfosAreNamedAfterTheirClassAndEnteredOnce) {
  auto* first = make<igDirTestInfo>();
  auto* second = make<igDirTestInfo>();
  auto* named = make<igDirTestInfo>();
  named->setName("kept");
  auto* other = make<igNamedObjectInfo>();
  EXPECT_EQ(directory_->addInfo(first), 0);
  EXPECT_EQ(directory_->addInfo(other), 1);
  // The number in a generated name counts within the class and is not the position: this info sits
  // at index 2 but becomes igDirTestInfo1, because one info of its class came before it.
  EXPECT_EQ(directory_->addInfo(second), 2);
  EXPECT_EQ(directory_->addInfo(named), 3);
  EXPECT_EQ(directory_->addInfo(second), 2) << "one copy";
  EXPECT_STREQ(first->getName(), "igDirTestInfo0");
  EXPECT_STREQ(second->getName(), "igDirTestInfo1");
  EXPECT_STREQ(other->getName(), "igNamedObjectInfo0");
  EXPECT_STREQ(named->getName(), "kept");
  EXPECT_EQ(first->_directory, directory_.get());
  EXPECT_EQ(directory_->getInfoCount(), 4);
  EXPECT_EQ(directory_->getInfo("kept"), named);
  EXPECT_EQ(directory_->getInfo(-1), nullptr);
  EXPECT_EQ(directory_->getInfo(4), nullptr);
  directory_->removeInfo("igDirTestInfo0");
  EXPECT_EQ(directory_->getInfo(0), other) << "later infos move down";
  directory_.adopt(nullptr);
  // The info can still be inspected here because made_ holds a count on it. Its pointer back to
  // the directory must be cleared, or it would dangle.
  EXPECT_EQ(second->_directory, nullptr) << "the infos forget a released directory";
}

TEST_F(DirectoryTest, InfosFindAndExportWhatTheyHold) {
  auto* info = make<igDirTestInfo>();
  info->setName("scene");
  igDirTestNode* held = node("held", 1);
  // The field is set directly, so the count it owns has to be added by hand.
  held->addRef();
  info->_node = held;
  struct Case {
    const char* key;
    igObject* expected;
  };
  // "__this_" followed by the info's own name gives the info itself, and followed by a field name
  // it gives what that field holds, so "__this__node" is the prefix plus "_node". _count exists
  // but is a number, not a reference, and yields null.
  const Case cases[] = {{"__this_scene", info},    {"_node", held},     {"__this__node", held},
                        {"__this_other", nullptr}, {"_count", nullptr}, {"_missing", nullptr},
                        {nullptr, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(info->findReference(c.key, nullptr), c.expected) << (c.key ? c.key : "(null)");

  EXPECT_FALSE(info->exportReference(directory_.get(), node("loose", 2)));
  EXPECT_EQ(directory_->getEntryCount(), 0) << "nothing recorded";
  // The result tells whether an entry was added, so a second export of the same object returns
  // false although the info holds it.
  EXPECT_TRUE(info->exportReference(directory_.get(), held));
  EXPECT_FALSE(info->exportReference(directory_.get(), held)) << "recorded once";
  EXPECT_TRUE(info->exportReference(directory_.get(), info));
  ASSERT_EQ(directory_->getEntryCount(), 2);
  auto* entry = static_cast<igExternalInfoEntry*>(directory_->findEntry(held));
  ASSERT_TRUE(entry && entry->isOfType(igExternalInfoEntry::getClassMeta()));
  EXPECT_STREQ(entry->_key.getString(), "_node");
  EXPECT_STREQ(entry->_infoName.getString(), "scene");
  EXPECT_EQ(entry->_directoryIndex, -1) << "the info's directory is no external directory here";
  EXPECT_STREQ(static_cast<igExternalInfoEntry*>(directory_->findEntry(info))->_key.getString(), "__this_scene");
}

TEST_F(DirectoryTest, ExternalInfosClaimWhatTheyHoldWhenObjectsAreAdded) {
  igSmartPointer<igDirectory> other;
  other.adopt(igDirectory::instantiateFromPool(nullptr));
  auto* info = make<igNamedObjectInfo>();
  igDirTestNode* shared = node("shared", 1);
  info->_objects->append(shared);
  other->addInfo(info);
  // Infos of directories in this list are asked about objects met during addObject. The position
  // in the list, 0 here, is what the entry records as its directory index.
  directory_->_externalDirectoryList->append(other.get());
  EXPECT_EQ(info->findReference("shared", nullptr), shared);

  igDirTestNode* root = node("root", 2);
  link(root, shared);
  // The walk reaches shared through root's link. Since an external info holds it, it is entered as
  // a reference by key into that info and not as an object of this directory.
  directory_->addObject(root);
  auto* entry = directory_->findEntry(shared);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isOfType(igExternalInfoEntry::getClassMeta()));
  EXPECT_STREQ(static_cast<igExternalInfoEntry*>(entry)->_key.getString(), "shared");
  EXPECT_EQ(static_cast<igExternalInfoEntry*>(entry)->_directoryIndex, 0);
  // Switched off after the first half, so the same info that claimed shared must now leave second
  // to be entered as an ordinary object, even though its list contains it.
  info->_resolveState = false;
  igDirTestNode* second = node("second", 3);
  info->_objects->append(second);
  igDirTestNode* another = node("another", 4);
  link(another, second);
  directory_->addObject(another);
  EXPECT_TRUE(directory_->findEntry(second)->isOfType(igObjectDirEntry::getClassMeta()))
      << "an info that does not resolve claims nothing";
}

TEST_F(DirectoryTest, MetaFieldsAreExportedUnderTheirUniqueNames) {
  auto* info = make<igMetaFieldInfo>();
  igMetaField* value = igDirTestNode::getClassMeta()->getMetaFieldByName("_value");
  EXPECT_TRUE(info->exportReference(directory_.get(), value));
  auto* entry = static_cast<igExternalInfoEntry*>(directory_->findEntry(value));
  ASSERT_NE(entry, nullptr);
  // The key is "__MF_", the class name, "::" and the field name. The next check feeds it back to
  // findReference to show that it leads to the same field.
  EXPECT_STREQ(entry->_key.getString(), "__MF_igDirTestNode::_value");
  EXPECT_EQ(info->findReference(entry->_key.getString(), nullptr), value);
  EXPECT_FALSE(info->exportReference(directory_.get(), node("no field", 1)));
  EXPECT_FALSE(info->exportReference(directory_.get(), nullptr));
}

// --- Load gate --------------------------------------------------------------------------

TEST_F(DirectoryTest, TheLoadGateIsFreeUntilALoadHoldsIt) {
  EXPECT_FALSE(directory_->isLoadPending()) << "no gate";
  // Without a semaphore there is nothing to wait for, and the lock call returns 0.
  EXPECT_EQ(directory_->lockLoadPending(false), 0);
  directory_->createLoadPendingSemaphore();
  EXPECT_FALSE(directory_->isLoadPending());
  // Asked twice because a query that kept the gate it tested would make the second answer true.
  EXPECT_FALSE(directory_->isLoadPending()) << "the free gate stays free";
  directory_->setLoadPending(true);
  EXPECT_TRUE(directory_->_loadPendingState);
  EXPECT_TRUE(directory_->isLoadPending());
  directory_->setLoadPending(false);
  EXPECT_FALSE(directory_->isLoadPending());
  directory_->addLoadReference();
  directory_->addLoadReference();
  // unload returns the load references that remain: two were added, so 1 and then 0.
  EXPECT_EQ(directory_->unload(), 1);
  EXPECT_EQ(directory_->unload(), 0);
}

// --- Records through a directory -------------------------------------------------------

// Writes every object entry's record as a writer would, then reads them into
// fresh objects held by a second directory in the same slot order with the
// same string table, as a reader would.
TEST_F(DirectoryTest, RecordsWithReferencesAndStringsRoundTripInBothByteOrders) {
  igDirTestNode* a = node("first", 11);
  igDirTestNode* b = node("second", 22);
  link(a, b);
  a->_label = pooled("label-a");
  static char raw;
  b->_raw = &raw;
  directory_->addObject(a);
  const int count = directory_->getEntryCount();
  // Two nodes and the raw address, each in a slot decided by its address.
  ASSERT_EQ(count, 3);
  // Insertions move entries; the writer numbers them by slot before writing.
  for (int i = 0; i < count; ++i) directory_->getEntry(i)->_index = i;
  // Five field numbers cover the inherited name and the four fields the node declares.
  static const int16_t numbers[] = {0, 1, 2, 3, 4};
  const igRecordFieldList fields[] = {{numbers, 5}};
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    std::vector<std::vector<char>> records(count);
    for (int i = 0; i < count; ++i) {
      auto* object = static_cast<igObject*>(directory_->getRef(i));
      // A raw address has no record. Its buffer stays empty, but its slot is still counted so that
      // slot numbers agree on both sides.
      if (directory_->getEntry(i)->_refType != igDirEntry::kObjectRef) continue;
      records[i].resize(object->getRecordSize());
      ASSERT_EQ(object->writeRecord(records[i].data(), directory_.get(), nullptr, swap),
                static_cast<int>(records[i].size()));
    }
    igSmartPointer<igDirectory> read;
    read.adopt(igDirectory::instantiateFromPool(nullptr));
    for (int i = 0; i < directory_->getStringCount(); ++i) {
      const igStringRef text = directory_->getString(i);
      const uint32_t word = text.getValue();
      // Inserting the bare word takes no count, so the retain below supplies the one that the
      // second directory's table gives back when it is released.
      read->_stringTable->insertAt(i, 1, &word);
      text.retain();
    }
    std::vector<igObject*> objects(count, nullptr);
    // Every slot is filled before any record is read, because a reference is stored by slot and
    // may point to a later one.
    for (int i = 0; i < count; ++i) {
      igDirEntry* source = directory_->getEntry(i);
      if (source->_refType == igDirEntry::kObjectRef) {
        objects[i] = igMetaObject::createInstanceForRead(igDirTestNode::getClassMeta(), nullptr);
        // The list takes the creation reference; the entry holds the object.
        igObject* entry = igObjectDirEntry::instantiateFromPool(nullptr);
        static_cast<igDirEntry*>(entry)->setRef(objects[i]);
        // Safe only after setRef has taken the entry's own count; released earlier, the object
        // would lose its last one.
        objects[i]->release();
        read->insertAt(i, 1, &entry);
      } else {
        igDirEntry* raw = igDirEntry::instantiateFromPool(nullptr);
        raw->_refType = igDirEntry::kRawRef;
        raw->setRef(source->_ref);
        igObject* entry = raw;
        read->insertAt(i, 1, &entry);
      }
    }
    for (int i = 0; i < count; ++i) {
      if (!objects[i]) continue;
      // Each record has its own buffer, so the end of readable data must be set again before each
      // read.
      read->setReadEnd(records[i].data() + records[i].size());
      EXPECT_EQ(
          objects[i]->readRecord(records[i].data(), static_cast<int>(records[i].size()), read.get(), fields, 1, swap),
          static_cast<int>(records[i].size()));
      objects[i]->initializeReadInstance(nullptr);
    }
    // findEntry gives the slot numbered before writing, and the objects read stand in the same
    // slots.
    auto* readA = static_cast<igDirTestNode*>(objects[directory_->findEntry(a)->_index]);
    auto* readB = static_cast<igDirTestNode*>(objects[directory_->findEntry(b)->_index]);
    EXPECT_STREQ(readA->getName(), "first");
    EXPECT_EQ(readA->_value, 11);
    EXPECT_STREQ(readA->_label.getString(), "label-a");
    EXPECT_EQ(readA->_next, readB) << "the reference is the object read in its slot";
    EXPECT_EQ(readB->_next, nullptr);
    EXPECT_EQ(readB->_raw, &raw);
    EXPECT_EQ(readB->_value, 22);
    // The label of b was never set, and it comes back as a null string.
    EXPECT_EQ(readB->_label.getString(), nullptr);
    igObject::releaseIfSet(readA->_next);
    readA->_next = nullptr;
  }
  igObject::releaseIfSet(a->_next);
  a->_next = nullptr;
}

}  // namespace
}  // namespace Gap::Core::testing
