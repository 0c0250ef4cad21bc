/*
 * Keeps the entries, infos, external directories and pooled strings of an object file, and counts
 * the loads that decide when a directory leaves its resource manager. The add methods look up an
 * address with findInsertIndex, turn down null and repeats, and pass a new entry to insertEntry at
 * the index found, which keeps the order the halving search relies on. addObject drives this from
 * a walk over an object's fields, handing the directory to their collectReferences. With _refList
 * present, that list says what a slot refers to, and getEntry copies the slot's reference into the
 * entry before answering it.
 */
#include "engine/core/io/igDirectory.h"

#include <cstdio>
#include <cstring>

#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igExternalDirEntry.h"
#include "engine/core/io/igExternalInfoEntry.h"
#include "engine/core/io/igInfo.h"
#include "engine/core/io/igInfoList.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igShortListList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/object/igWriteAsDefault.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// The entry classes that the four add methods below instantiate.
const igClassFunction kDirectoryDependencies[] = {&igDirEntry::registerClass, &igObjectDirEntry::registerClass,
                                                  &igMemoryDirEntry::registerClass, &igExternalInfoEntry::registerClass,
                                                  nullptr};

// Addresses are compared as unsigned integers, because the language leaves the order of unrelated
// pointers open.
uintptr_t addressOf(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

void* pointerIn(igObject* holder, igMetaField* field) {
  void* pointer;
  // The copy reads the pointer's bytes out of the field without assuming the declared type of what
  // is stored there.
  std::memcpy(&pointer, field->getFieldAddress(holder), sizeof pointer);
  return pointer;
}

igMetaField* refField() { return igDirEntry::getClassMeta()->getMetaFieldByName("_ref"); }

// Lower bound over `count` ascending unsigned addresses given by `at`.
template <class At>
int lowerBound(int count, uintptr_t key, At at) {
  // Addresses before lo are below the key, those from hi on are not. With 0x10, 0x20, 0x30 and key
  // 0x20: mid 1 is not below, so hi is 1; mid 0 is below, so lo is 1, the answer. Key 0x40 answers
  // 3, the count, so callers must check the index before they read at it.
  int lo = 0;
  int hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (at(mid) < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// What the writer's walk of addObject carries.
struct AddWalk {
  igDirectory* directory;
};

}  // namespace

// The load gate, the unique list and _refList are not marked constructed; the methods below take a
// null there to mean that the feature is not in use.
IG_FIELDS(igDirectory) = {
    IG_FIELD(igStringMetaField, _name),
    IG_FIELD(igObjectRefMetaField, _externalDirectoryList).constructed(),
    IG_FIELD(igObjectRefMetaField, _infoList).constructed().pool("Node"),
    // The resource manager lists the directory; the directory only points back.
    IG_FIELD(igObjectRefMetaField, _managingResource).target<igObject>().uncounted(),
    IG_FIELD(igBoolMetaField, _loadPendingState),
    IG_FIELD(igObjectRefMetaField, _loadPendingSema),
    IG_FIELD(igBoolMetaField, _validState).value(true),
    IG_FIELD(igBoolMetaField, _compatibleState),
    IG_FIELD(igStructMetaField, _loadedRefCount).alignment(4),
    IG_FIELD(igObjectRefMetaField, _metaFieldPerObjectIndices),
    IG_FIELD(igBoolMetaField, _concreteState),
    IG_FIELD(igBoolMetaField, _sharingState).value(true),
    IG_FIELD(igBoolMetaField, _trackUniqueEntries),
    IG_FIELD(igObjectRefMetaField, _uniqueEntryList),
    IG_FIELD(igObjectRefMetaField, _refList),
    IG_FIELD(igBoolMetaField, _autoWriteFilePreProcessState).value(true),
    IG_FIELD(igBoolMetaField, _useMemoryPoolAssignmentsState).value(true),
    IG_FIELD(igBoolMetaField, _forceWriteMemoryPoolInfoFromMetaState),
    IG_FIELD(igObjectRefMetaField, _stringTable).constructed(),
    IG_FIELD(igBoolMetaField, _stringRefCompatibilityMode),
};

IG_DEFINE_META(igDirectory, igObjectList, .runTimeOnly = true, .fields = &igDirectory::_fields,
               .dependencies = kDirectoryDependencies, .libraryGuard = &igCoreLibraryGuard)

igMetaObject* igDirectory::getElementMeta() { return igDirEntry::_Meta; }

// --- Lifecycle ------------------------------------------------------------------------

void igDirectory::userRelease() {
  // Needs the external list and the names of its directories, so it runs before the base release.
  // After unload has emptied the list there is nothing left here to unload a second time.
  if (_managingResource && _externalDirectoryList)
    for (int i = 0; i < _externalDirectoryList->getCount(); ++i)
      if (auto* external = static_cast<igDirectory*>(_externalDirectoryList->get(i)))
        _managingResource->unloadDirectory(external->getName());
  if (_infoList)
    for (int i = 0; i < _infoList->getCount(); ++i) {
      auto* info = static_cast<igInfo*>(_infoList->get(i));
      // addInfo may since have pointed the info at another directory, so the back pointer is
      // cleared only where it still names this one. An info that others hold can outlive the
      // directory.
      if (info && info->_directory == this) info->_directory = nullptr;
    }
  if (_loadPendingSema && _loadPendingSema->isActive()) _loadPendingSema->destroy();
  // The table holds one count on each of its strings.
  if (_stringTable) {
    // The list handles its strings as plain words and knows nothing of their counts, so they are
    // given back by hand. The count then drops to zero so that nothing later finds a word whose
    // count is gone.
    auto* strings = static_cast<igStringRef*>(_stringTable->getData());
    for (int i = 0; i < _stringTable->getCount(); ++i) strings[i].release();
    _stringTable->setCount(0, igStringRefList::kElementSize);
  }
  if (_refList && _uniqueEntryList) {
    // Each index of a sharing directory holds its own reference.
    for (int i = 0; i < getCount() && i < _refList->getCount(); ++i)
      if (igDirEntry* entry = static_cast<igDirEntry*>(get(i)))
        entry->releaseSharedRef(static_cast<void**>(_refList->getData())[i]);
  }
  igObjectList::userRelease();
}

void igDirectory::userReset(bool fresh) {
  igObjectList::userReset(fresh);
  _loadedRefCount = 0;
}

// --- Entries -------------------------------------------------------------------------

igDirEntry* igDirectory::getEntry(int index) {
  auto* entry = static_cast<igDirEntry*>(get(index));
  // One entry object may stand at several slots. If slots 2 and 5 share one, getEntry(5) re-points
  // the entry that getEntry(2) answered, so use its _ref and _index before asking for another
  // slot.
  if (_refList && entry) {
    entry->setRef(static_cast<void**>(_refList->getData())[index]);
    entry->_index = index;
  }
  return entry;
}

void* igDirectory::getRef(int index) {
  // Reads the slot directly and leaves the entry as it is, unlike getEntry. The index must be
  // valid for the list.
  if (_refList) return static_cast<void**>(_refList->getData())[index];
  igDirEntry* entry = static_cast<igDirEntry*>(get(index));
  return entry ? entry->_ref : nullptr;
}

void igDirectory::setRef(int index, void* ref) {
  auto* entry = static_cast<igDirEntry*>(get(index));
  if (!entry) return;
  entry->setRef(ref);
  if (!_refList) return;
  if (_uniqueEntryList) {
    entry->retainRef(ref);
    if (index >= 0 && index < _refList->getCount()) static_cast<void**>(_refList->getData())[index] = ref;
    return;
  }
  // A sharing directory read from an unshared file has no unique list, yet
  // its slots keep their own references: a slot resolved after the entries
  // were shared (external entries) must keep what it resolved to.
  if (index < 0 || index >= _refList->getCount()) return;
  void*& slot = static_cast<void**>(_refList->getData())[index];
  // The slot already holds its count on this reference, so taking another would leave one too
  // many.
  if (slot == ref) return;
  // The new reference is retained before the old one is released, in case the old one was keeping
  // it alive. The slot is updated in between, so code run by the release no longer finds the old
  // reference there.
  entry->retainSharedRef(ref);
  void* old = slot;
  slot = ref;
  entry->releaseSharedRef(old);
}

int igDirectory::findInsertIndex(igMetaField* field, const void* value) {
  if (!field) return -1;
  // A null entry counts as address 0 and so sorts before the others. The search reads the field in
  // the entries themselves, not _refList.
  return lowerBound(getCount(), addressOf(value),
                    [&](int i) { return get(i) ? addressOf(pointerIn(get(i), field)) : uintptr_t{0}; });
}

igDirEntry* igDirectory::findEntry(const void* address) {
  const uintptr_t key = addressOf(address);
  if (_refList) {
    void** refs = static_cast<void**>(_refList->getData());
    // The smaller of the two counts bounds the search, so neither list is read past its end.
    const int count = _refList->getCount() < getCount() ? _refList->getCount() : getCount();
    const int index = lowerBound(count, key, [&](int i) { return addressOf(refs[i]); });
    // The search answers a place even for an address that is absent, so the slot must be compared
    // with the address before it counts as found.
    return index < count && refs[index] == address ? getEntry(index) : nullptr;
  }
  const int index = findInsertIndex(refField(), address);
  if (index < 0 || index >= getCount()) return nullptr;
  auto* entry = static_cast<igDirEntry*>(get(index));
  return entry && entry->_ref == address ? entry : nullptr;
}

igDirEntry* igDirectory::getEntryByName(const char* name) {
  if (!name) return nullptr;
  // Entries are ordered by address or file slot, never by name, so this has to go through them one
  // by one.
  for (int i = 0; i < getCount(); ++i) {
    auto* entry = static_cast<igDirEntry*>(get(i));
    if (entry && entry->getName() && std::strcmp(entry->getName(), name) == 0) return entry;
  }
  return nullptr;
}

void* igDirectory::getRefByName(const char* name) {
  igDirEntry* entry = getEntryByName(name);
  return entry ? entry->_ref : nullptr;
}

void igDirectory::insertEntry(int index, igDirEntry* entry) {
  igObject* element = entry;
  // The list's count on the entry is taken first and handed back if the insertion fails. The
  // caller still has its own count from creation, which the add methods release at their end.
  retainRange(0, 1, &element);
  if (insertAt(index, 1, &element) != 0) {
    entry->release();
    return;
  }
  // A sharing directory keeps each slot's reference beside its entry, and
  // each slot holds its own count on it, as the slots a read made do.
  if (_refList && index >= 0 && index <= _refList->getCount()) {
    // Both lists take the insertion at the same index, so slot i of one keeps belonging to slot i
    // of the other. The reference comes from the entry, so callers must call setRef before
    // insertEntry. The slot's count is taken only once the slot exists.
    void* ref = entry->_ref;
    if (_refList->insertAt(index, 1, &ref) == 0) entry->retainSharedRef(ref);
  }
}

int igDirectory::poolHandleFor(igMemoryPool* pool) const {
  igMemoryPoolContext* context = igGetCurrentMemoryPoolContext();
  if (!pool || !context) return -1;
  const int handle = context->getHandleOfPool(pool);
  // The default pool is folded into -1, the same answer as for no pool or no current context.
  return handle == kIGMemoryPoolHandleDefault ? -1 : handle;
}

bool igDirectory::isFileBeingWritten() {
  // The object file class derives from this one; looked up by name so that
  // a plain directory needs nothing of it.
  static igMetaObject* fileMeta = nullptr;
  // Only a successful lookup is kept; while the class is not found, the next call asks again.
  if (!fileMeta) fileMeta = igMetaObject::findMetaObject("igIGBFile");
  return fileMeta && isOfType(fileMeta);
}

int igDirectory::addObjectEntry(igObject* object, const char* name, int resolveMethod) {
  if (!object) return -1;
  const int index = findInsertIndex(refField(), object);
  // The index equals the count when the address sorts after the last entry, so the range test must
  // come before getRef.
  if (index < getCount() && getRef(index) == object) return -1;
  object->trimMemory();
  igMetaObject* meta = object->getMeta();
  if (isFileBeingWritten()) {
    // The index found above is used for the insertion further down, so these calls must leave this
    // directory's entries as they are.
    if (_autoWriteFilePreProcessState) object->userPrepareWrite();
    if (meta && meta->_writeProxy) {
      // Clearing the flag lets a later makeConcrete run its pass again, which it would otherwise
      // skip.
      _concreteState = false;
      object->userSetWriteProxy(meta->_writeProxy());
    }
  }
  igObjectDirEntry* entry = igObjectDirEntry::instantiateFromPool(getMemoryPool());
  if (!entry) return -1;
  if (name) entry->setName(name);
  entry->_resolveMethod = static_cast<igDirEntry::ResolveMethod>(resolveMethod);
  entry->_refType = igDirEntry::kObjectRef;
  entry->setRef(object);
  entry->_index = index;
  insertEntry(index, entry);
  if (_useMemoryPoolAssignmentsState) {
    igMemoryPool* pool = nullptr;
    // When forced, the pool named by the class wins, if it names one; otherwise the entry records
    // the pool the object lives in.
    if (_forceWriteMemoryPoolInfoFromMetaState && meta && meta->getPoolName())
      pool = igGetMemoryPoolByName(meta->getPoolName());
    else
      pool = object->getMemoryPool();
    if (pool) entry->setMemoryPoolHandle(poolHandleFor(pool));
  }
  entry->setTypeMeta(meta);
  entry->release();
  return index;
}

int igDirectory::addMemoryEntry(igMemoryRefMetaField* field, void* block, igMetaField* memType, int alignmentTypeIndex,
                                const char* name, int resolveMethod, bool refCounted) {
  if (!block) return -1;
  const int index = findInsertIndex(refField(), block);
  if (index < getCount() && getRef(index) == block) return -1;
  if (!memType) memType = igCharMetaField::getClassTypeInstance();
  igMemoryDirEntry* entry = igMemoryDirEntry::instantiateFromPool(getMemoryPool());
  if (!entry) return -1;
  entry->_index = index;
  entry->setRef(block);
  insertEntry(index, entry);
  if (name) entry->setName(name);
  entry->_resolveMethod = static_cast<igDirEntry::ResolveMethod>(resolveMethod);
  entry->_refType = igDirEntry::kMemoryRef;
  entry->setMemType(memType);
  // The size is asked of the memory system by the block's address; the caller does not pass it.
  entry->_memSize = static_cast<int>(igGetSize(block));
  entry->_alignmentTypeIndex = alignmentTypeIndex;
  entry->_refCounted = refCounted;
  if (_useMemoryPoolAssignmentsState) {
    igMemoryPool* pool = nullptr;
    // The field serves only to name a pool here, and may be null; the block's own pool is then
    // recorded.
    if (_forceWriteMemoryPoolInfoFromMetaState && field && field->getPoolName())
      pool = igGetMemoryPoolByName(field->getPoolName());
    else
      pool = igGetPoolOfPointer(block);
    if (pool) entry->setMemoryPoolHandle(poolHandleFor(pool));
  }
  entry->release();
  return index;
}

int igDirectory::addRawEntry(void* address, const char* name, int resolveMethod) {
  if (!address) return -1;
  const int index = findInsertIndex(refField(), address);
  if (index < getCount() && getRef(index) == address) return -1;
  // A raw address gets the plain entry class, with no type, size or pool recorded, since nothing
  // is known of what lies behind it.
  igDirEntry* entry = igDirEntry::instantiateFromPool(getMemoryPool());
  if (!entry) return -1;
  if (name) entry->setName(name);
  entry->_resolveMethod = static_cast<igDirEntry::ResolveMethod>(resolveMethod);
  entry->_refType = igDirEntry::kRawRef;
  entry->setRef(address);
  entry->_index = index;
  insertEntry(index, entry);
  entry->release();
  return index;
}

bool igDirectory::claimedByExternalInfo(igObject* object) {
  if (!_externalDirectoryList) return false;
  for (int d = 0; d < _externalDirectoryList->getCount(); ++d) {
    auto* external = static_cast<igDirectory*>(_externalDirectoryList->get(d));
    if (!external || !external->_infoList) continue;
    for (int i = 0; i < external->_infoList->getCount(); ++i) {
      auto* info = static_cast<igInfo*>(external->_infoList->get(i));
      // Infos that are not resolving are not asked. The first one to export the object settles the
      // matter, and later infos and directories are left alone.
      if (info && info->_resolveState && info->exportReference(this, object)) return true;
    }
  }
  return false;
}

int igDirectory::addObject(igObject* object, const char* name) {
  if (!object) return -1;
  AddWalk walk{this};
  // A call without a field concerns the object itself, one with a field concerns that field. The
  // visitor answers 1 to pass over what it was offered and 0 to go on with it.
  object->forEachField(
      [](igObject* holder, igMetaField* field, void* userData) -> int {
        igDirectory* directory = static_cast<AddWalk*>(userData)->directory;
        if (!field) {
          // This also ends cycles: an object is entered before its fields are followed, so when a
          // reference leads back to it, it is found here and not walked again.
          if (directory->containsObject(holder) || directory->claimedByExternalInfo(holder)) return 1;
          directory->addObjectEntry(holder);
          return 0;
        }
        igMetaObject* meta = holder->getMeta();
        igMetaObject* proxy = meta && meta->_writeProxy ? meta->_writeProxy() : nullptr;
        // The proxy class bounds what is written. If it has 12 fields, those with index 0 to 11
        // are followed, and from 12 on they are passed over.
        if (proxy && field->_internalIndex >= proxy->getMetaFieldCount()) return 1;
        if (!field->_persistent) return 1;
        // A field written as its default takes nothing it points to along.
        if (igIsWrittenAsDefault(holder, field)) return 1;
        return field->collectReferences(holder, directory) == -1 ? 1 : 0;
      },
      &walk);
  // Searched afresh because entries added later in the walk can move the object. If it sits at
  // 0x500 and went in at index 0, a child at 0x300 then takes index 0 and the object moves to 1.
  const int index = findInsertIndex(refField(), object);
  if (index >= 0 && index < getCount() && name)
    if (auto* entry = static_cast<igDirEntry*>(get(index))) entry->setName(name);
  return index;
}

bool igDirectory::addExternalInfoEntry(igInfo* info, const char* key, igObject* object) {
  if (!info) return false;
  const int index = findInsertIndex(refField(), object);
  if (index < getCount() && getRef(index) == object) return false;
  igExternalInfoEntry* entry = igExternalInfoEntry::instantiateFromPool(getMemoryPool());
  if (!entry) return false;
  // The info's directory is recorded by its position in the external list, so that list must keep
  // its order while the entry is in use. Without a list the position is -1.
  entry->_directoryIndex = _externalDirectoryList ? _externalDirectoryList->indexOf(info->_directory) : -1;
  entry->_infoName.adopt(igInternShared(info->getName() ? info->getName() : ""));
  entry->_key.adopt(igInternShared(key));
  entry->setRef(object);
  entry->_index = index;
  insertEntry(index, entry);
  entry->release();
  return true;
}

int igDirectory::resolveEntryRef(igDirEntry* external) {
  if (!external) return 0;
  igDirEntry* found = nullptr;
  const char* name = external->getName();
  int index = external->_index;
  // An external entry names its target by its own fields; its name and
  // index are those of its slot in the referring file.
  if (external->isOfType(igExternalDirEntry::getClassMeta())) {
    auto* target = static_cast<igExternalDirEntry*>(external);
    name = target->_entryName.getString();
    index = target->_entryIndex;
  }
  // A name takes precedence, and one that is not found does not fall back to the index. On failure
  // the external entry keeps the reference it had.
  if (name && *name)
    found = getEntryByName(name);
  else if (index >= 0 && index < getCount())
    found = getEntry(index);
  if (!found) return 0;
  external->setRef(found->_ref);
  return 1;
}

void igDirectory::makeConcrete() {
  if (_concreteState) return;
  for (int i = 0; i < getCount(); ++i) {
    // getEntry points a shared entry at this slot's reference first, so getObject below answers
    // the object of this slot.
    igDirEntry* entry = getEntry(i);
    if (!entry || !entry->isOfType(igObjectDirEntry::getClassMeta())) continue;
    auto* objectEntry = static_cast<igObjectDirEntry*>(entry);
    igMetaObject* recorded = objectEntry->_typeMeta;
    igObject* object = objectEntry->getObject();
    // Only objects whose recorded class carries an abstract proxy have anything to adapt; the
    // recorded class is passed on to them.
    if (object && recorded && recorded->_abstractProxy) object->userReadMemory(recorded);
  }
  _concreteState = true;
}

void igDirectory::dump() {
  igStdOutPrintf("igDirectory::dump:\n");
  igStdOutFlush();
  for (int i = 0; i < getCount(); ++i)
    if (igDirEntry* entry = getEntry(i)) entry->dump();
}

// --- Info objects ----------------------------------------------------------------------

int igDirectory::addInfo(igInfo* info) {
  if (!info || !_infoList) return -1;
  if (!info->getName() || !*info->getName()) {
    igMetaObject* meta = info->getMeta();
    // Classes are compared exactly, so infos of a derived class do not count. With two infos of
    // the same class present, a third without a name gets the class name followed by 2.
    int same = 0;
    for (int i = 0; i < _infoList->getCount(); ++i)
      if (_infoList->get(i) && _infoList->get(i)->getMeta() == meta) ++same;
    char name[256];
    // A longer class name is cut to fit the buffer, terminator included.
    std::snprintf(name, sizeof name, "%s%d", info->getClassName(), same);
    info->setName(name);
  }
  int index = _infoList->indexOf(info);
  if (index < 0) {
    _infoList->append(info);
    index = _infoList->getCount() - 1;
  }
  // Set for an info that was already listed too, so the back pointer is right after either path.
  info->_directory = this;
  return index;
}

int igDirectory::getInfoCount() const { return _infoList ? _infoList->getCount() : 0; }

igInfo* igDirectory::getInfo(int index) const {
  // The count is 0 without a list, so this test also covers a null _infoList.
  if (index < 0 || index >= getInfoCount()) return nullptr;
  return static_cast<igInfo*>(_infoList->get(index));
}

igInfo* igDirectory::getInfo(const char* name) const {
  if (!name) return nullptr;
  for (int i = 0; i < getInfoCount(); ++i) {
    igInfo* info = getInfo(i);
    if (info && info->getName() && std::strcmp(info->getName(), name) == 0) return info;
  }
  return nullptr;
}

void igDirectory::removeInfo(igInfo* info) {
  if (info && _infoList) _infoList->remove(info);
}

// An unknown name gives a null info, which the other overload ignores.
void igDirectory::removeInfo(const char* name) { removeInfo(getInfo(name)); }

// --- String table -----------------------------------------------------------------------

int igDirectory::addString(const igStringRef& text) {
  if (!_stringTable) return -1;
  // Inserting moves later strings up: in a table of two, a new string at index 1 pushes the old
  // one there to 2. Indices answered earlier are therefore final only when the last string is in.
  const int index = _stringTable->findSortedInsertIndex(text);
  auto* strings = static_cast<igStringRef*>(_stringTable->getData());
  if (index < _stringTable->getCount() && strings[index] == text) return index;
  // The table's copy holds a count of its own; the list moves plain words.
  const uint32_t word = text.getValue();
  if (_stringTable->insertAt(index, 1, &word) != 0) return -1;
  // Retained only after the insertion succeeded, so a failed one leaves no stray count.
  text.retain();
  return index;
}

igStringRef igDirectory::getString(int index) const {
  // getStringCount is 0 without a table, so _stringTable is not touched below in that case.
  if (index < 0 || index >= getStringCount()) return igStringRef();
  return static_cast<const igStringRef*>(_stringTable->getData())[index];
}

int igDirectory::getStringCount() const { return _stringTable ? _stringTable->getCount() : 0; }

long igDirectory::bytesLeft(const void* position) const {
  if (!_readEnd) return -1;
  const long left = static_cast<const char*>(_readEnd) - static_cast<const char*>(position);
  // A position past the end answers 0, not a negative number, because -1 already means that the
  // end is unknown. With the end at offset 100, position 60 leaves 40 and position 120 leaves 0.
  return left > 0 ? left : 0;
}

// --- Name and loading ------------------------------------------------------------------

void igDirectory::setName(const char* text) { _name.adopt(igInternShared(text)); }

int igDirectory::unload() {
  --_loadedRefCount;
  // From two load references the first call answers 1 and changes nothing else; the next reaches 0
  // and goes on to take the directory down.
  if (_loadedRefCount > 0) return _loadedRefCount;
  // Held for the duration: leaving the list may drop the last reference.
  addRef();
  if (_managingResource) {
    // Runs backwards so that removing an element does not shift those still to be visited. The
    // name is read before the removal, while the list still holds the directory.
    for (int i = _externalDirectoryList ? _externalDirectoryList->getCount() - 1 : -1; i >= 0; --i) {
      auto* external = static_cast<igDirectory*>(_externalDirectoryList->get(i));
      // A failed external load leaves a null in the list.
      if (external) _managingResource->unloadDirectory(external->getName());
      _externalDirectoryList->removeRange(i, 1);
    }
    // The manager's list is changed under its lock.
    _managingResource->lockDirectoryList();
    _managingResource->_directoryList->remove(this);
    _managingResource->unlockDirectoryList();
  }
  // Copied before the release, which may destroy this directory and its fields with it.
  const int count = _loadedRefCount;
  release();
  return count;
}

void igDirectory::createLoadPendingSemaphore() {
  // Repeated calls keep the first gate. Without one, the locking methods below succeed at once and
  // the directory never reports a pending load.
  if (_loadPendingSema) return;
  _loadPendingSema = igSemaphore::instantiateFromPool(getMemoryPool());
  if (_loadPendingSema) _loadPendingSema->create();
}

int igDirectory::lockLoadPending(bool block) {
  if (!_loadPendingSema) return 0;
  return _loadPendingSema->wait(block) == 0 ? 0 : 1;
}

int igDirectory::unlockLoadPending() {
  if (!_loadPendingSema) return 0;
  return _loadPendingSema->signal();
}

void igDirectory::setLoadPending(bool pending) {
  if (pending) {
    // The gate is taken before the flag is raised, and the flag is lowered before the gate opens,
    // so a waiter that gets through does not find the flag still set by this load. A call with
    // true needs one with false after it.
    lockLoadPending(true);
    _loadPendingState = true;
  } else {
    _loadPendingState = false;
    unlockLoadPending();
  }
}

bool igDirectory::isLoadPending() {
  if (!_loadPendingSema) return false;
  // Tries the gate without waiting: a refusal means a load still holds it. If the try succeeds,
  // the gate was taken by this very call and must be given back at once.
  if (lockLoadPending(false) != 0) return true;
  unlockLoadPending();
  return false;
}

}  // namespace Gap::Core
