/*
 * Copies a whole object graph as one memory block instead of object by object. build collects the
 * blocks reachable from an entry, takes the span from the lowest to the highest as the range, and
 * sorts the references held by the directory's objects into two lists. createClone copies the
 * range, shifts the pointers of the patch list by the distance between source and copy, and
 * retains the references of the count list. releaseClone gives those counts back and frees the
 * block, so it needs the same range and lists that createClone used.
 */
#include "engine/core/object/igCloneInfo.h"

#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igInfoList.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igCloneMetaData.h"
#include "engine/core/object/igCloneMetaDataList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

namespace {

uintptr_t addressOf(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

void* pointerAt(void* instance, igRefMetaField* field) {
  void* pointer;
  std::memcpy(&pointer, field->getFieldAddress(instance), sizeof pointer);
  return pointer;
}

void setPointerAt(void* instance, igRefMetaField* field, void* pointer) {
  std::memcpy(field->getFieldAddress(instance), &pointer, sizeof pointer);
}

// 0 stays 0: a record without a holder is not moved.
void* moved(void* instance, intptr_t distance) {
  return instance ? reinterpret_cast<void*>(addressOf(instance) + distance) : nullptr;
}

// A null pointer counts as outside, which is why isInside gives 0 for an unset field.
bool outside(const void* pointer, uintptr_t start, unsigned int size) {
  return !pointer || addressOf(pointer) < start || addressOf(pointer) > start + size;
}

// Compares instead of subtracting, because the difference of two addresses need not fit the int
// result.
int compareAddress(const void* element, const void* key, void*) {
  uintptr_t a;
  uintptr_t b;
  std::memcpy(&a, element, sizeof a);
  std::memcpy(&b, key, sizeof b);
  return a < b ? -1 : a > b ? 1 : 0;
}

// The blocks of a graph: addresses in ascending order, each with its size,
// in two parallel lists of the Temporary pool.
class BlockSet {
 public:
  BlockSet() {
    igMemoryPool* pool = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
    _addresses = static_cast<igPointerList*>(igMetaObject::createInstance(igPointerList::getClassMeta(), pool));
    _sizes = static_cast<igUnsignedIntList*>(igMetaObject::createInstance(igUnsignedIntList::getClassMeta(), pool));
  }
  ~BlockSet() {
    igObject::releaseIfSet(_addresses);
    igObject::releaseIfSet(_sizes);
  }
  BlockSet(const BlockSet&) = delete;
  BlockSet& operator=(const BlockSet&) = delete;

  // Has to be checked before any other call, since the other methods use both lists without a null
  // test.
  bool isValid() const { return _addresses && _sizes; }
  int getCount() const { return _addresses->getCount(); }
  uintptr_t getAddress(int index) const { return static_cast<uintptr_t*>(_addresses->getData())[index]; }
  unsigned int getSize(int index) const { return static_cast<unsigned int*>(_sizes->getData())[index]; }
  bool contains(const void* block) const {
    const uintptr_t key = addressOf(block);
    return _addresses->binarySearch(&key, &compareAddress, nullptr) >= 0;
  }
  // Adds the block at its sorted place; false when it is already present
  // (or the lists cannot grow).
  bool insert(const void* block, unsigned int size) {
    const uintptr_t key = addressOf(block);
    if (_addresses->binarySearch(&key, &compareAddress, nullptr) >= 0) return false;
    const int index = _addresses->findInsertionIndex(&key, &compareAddress, nullptr);
    if (_addresses->insertAt(index, 1, &key) != 0) return false;
    // The two lists are matched by index alone, so the address is taken out again when its size
    // cannot be stored.
    if (_sizes->insertAt(index, 1, &size) != 0) {
      _addresses->removeAt(index);
      return false;
    }
    return true;
  }
  void removeAt(int index) {
    _addresses->removeAt(index);
    _sizes->removeAt(index);
  }

 private:
  igPointerList* _addresses;
  igUnsignedIntList* _sizes;
};

// A block's size as the graph's range counts it: its size plus that size
// modulo its pool's alignment.
unsigned int rangeSize(unsigned int size, igMemoryPool* pool) {
  // With an alignment of 16, a size of 20 counts as 20 + 4 = 24 and a size of 32 stays 32. An
  // alignment of 0 is kept away from the modulo.
  const unsigned int alignment = pool ? pool->getAlignment() : 0;
  return alignment ? size + size % alignment : size;
}

// Adds the object and everything it reaches through object and memory
// references; an object already present is not walked again (graphs may
// have cycles).
void collect(BlockSet& blocks, igObject* object) {
  igMetaObject* meta = object->getMeta();
  if (!meta || !blocks.insert(object, rangeSize(static_cast<unsigned int>(meta->_sizeofSize), object->getMemoryPool())))
    return;
  for (int i = 0; i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (auto* reference = dynamic_cast<igObjectRefMetaField*>(field)) {
      igObject* target = reference->getTarget(object);
      if (!target) continue;
      collect(blocks, target);
      // The elements of a list are collected here, where a reference to the list is followed,
      // because the walk over its fields only adds its memory block and does not look into it.
      if (target->isOfType(igObjectList::getClassMeta()))
        for (int k = 0; k < static_cast<igObjectList*>(target)->getCount(); ++k)
          if (igObject* element = static_cast<igObjectList*>(target)->get(k)) collect(blocks, element);
    } else if (auto* memory = dynamic_cast<igMemoryRefMetaField*>(field)) {
      // A memory block is added with its size, but the pointers stored in it are not followed.
      if (void* block = memory->getBlock(object))
        blocks.insert(block, rangeSize(igGetSize(block), igGetPoolOfPointer(block)));
    }
  }
}

}  // namespace

IG_FIELDS(igCloneInfo) = {
    IG_FIELD(igUnsignedIntMetaField, _baseAddress),
    IG_FIELD(igUnsignedIntMetaField, _size),
    IG_FIELD(igObjectRefMetaField, _entry),
    IG_FIELD(igObjectRefMetaField, _patchList).constructed(),
    IG_FIELD(igObjectRefMetaField, _refCountList).constructed(),
};

IG_DEFINE_META(igCloneInfo, igInfo, .fields = &igCloneInfo::_fields, .libraryGuard = &igCoreLibraryGuard)

void igCloneInfo::build(igDirectory* directory, igObject* entry) {
  BlockSet blocks;
  if (!blocks.isValid()) return;
  if (entry) collect(blocks, entry);
  // Only the blocks inside the raw memory of the entry's pool are cloned.
  igMemoryPool* pool = entry ? entry->getMemoryPool() : nullptr;
  const uintptr_t raw = pool ? addressOf(pool->getRawMemory()) : 0;
  const uintptr_t end = pool ? raw + pool->getPoolSize() : 0;
  // Runs from the back, so that a removal does not shift the entries still to be tested.
  for (int i = blocks.getCount() - 1; i >= 0; --i) {
    const uintptr_t address = blocks.getAddress(i);
    if (!pool || address == 0 || address < raw || address > end) blocks.removeAt(i);
  }
  // build can run again on the same info, as userResolve does, and records of an earlier range
  // must not stay in the lists.
  if (_patchList) _patchList->clear();
  if (_refCountList) _refCountList->clear();
  const int count = blocks.getCount();
  // The addresses are sorted, so the first is the lowest. Blocks at 0x1000 (0x20 bytes) and 0x1100
  // (0x40 bytes) give base 0x1000 and size 0x140; the gap between them belongs to the range and is
  // copied too.
  _baseAddress = count ? static_cast<unsigned int>(blocks.getAddress(0)) : 0;
  _size =
      count ? static_cast<unsigned int>(blocks.getAddress(count - 1) + blocks.getSize(count - 1) - _baseAddress) : 0;
  // The new entry is counted before the old one is released, because userResolve passes _entry
  // itself and its last count could otherwise go.
  igObject::addRefIfSet(entry);
  igObject::releaseIfSet(_entry);
  _entry = entry;
  // The directory's objects inside the range report their references; its
  // info list and the list's block are not part of the cloned graph.
  if (!directory) return;
  igInfoList* infos = directory->_infoList;
  const void* infoBlock = infos ? infos->getData() : nullptr;
  igMetaObject* objectEntry = igObjectDirEntry::getClassMeta();
  for (int i = 0; i < directory->getEntryCount(); ++i) {
    igDirEntry* found = directory->getEntry(i);
    if (!found || !found->isOfType(objectEntry)) continue;
    auto* object = static_cast<igObject*>(found->_ref);
    igMetaObject* meta = static_cast<igObjectDirEntry*>(found)->_typeMeta;
    if (!object || !meta || object == infos || object == infoBlock || !blocks.contains(object)) continue;
    // Each reference field of the object is offered; addReference decides which list takes it,
    // using the range set above, so the range has to be complete by now.
    for (int k = 0; k < meta->getMetaFieldCount(); ++k)
      if (auto* reference = dynamic_cast<igRefMetaField*>(meta->getMetaField(k))) addReference(object, reference);
  }
}

void igCloneInfo::userResolve() {
  // The base class goes first; the range and both lists are then computed anew from the directory
  // and the entry, since raw addresses only hold for the memory the objects occupy now.
  igInfo::userResolve();
  build(_directory, _entry);
}

void igCloneInfo::addReference(void* instance, igRefMetaField* field) {
  if (!instance || !field || !_patchList || !_refCountList) return;
  // A raw or memory reference that points out of the range is recorded nowhere, so a clone simply
  // shares its target. An unset counted reference is not inside and therefore goes to the count
  // list.
  if (isInside(instance, field))
    _patchList->add(instance, field);
  else if (!dynamic_cast<igRawRefMetaField*>(field) && !dynamic_cast<igMemoryRefMetaField*>(field))
    _refCountList->add(instance, field);
}

int igCloneInfo::isInside(void* instance, igRefMetaField* field) {
  return outside(pointerAt(instance, field), _baseAddress, _size) ? 0 : 1;
}

igObject* igCloneInfo::createClone(igMemoryPool* pool) {
  // Without an entry inside the range there is nothing to hand back, and a
  // copy would only leak its block and the counts it takes.
  if (!pool || !_entry || outside(_entry, _baseAddress, _size) || !_patchList || !_refCountList) return nullptr;
  void* copy = pool->malloc(_size);
  if (!copy) return nullptr;
  std::memcpy(copy, reinterpret_cast<void*>(static_cast<uintptr_t>(_baseAddress)), _size);
  // With the base at 0x1000 and the copy at 0x5000 the distance is 0x4000, so a pointer to 0x1040
  // becomes 0x5040.
  const intptr_t distance = static_cast<intptr_t>(addressOf(copy) - _baseAddress);
  for (int i = 0; i < _patchList->getCount(); ++i) {
    auto* data = static_cast<igCloneMetaData*>(_patchList->get(i));
    // The record names the holder in the source graph; the same holder in the copy lies the
    // distance further on, and only that one is written.
    void* instance = moved(data->_instance, distance);
    // Strings are shared, never moved.
    if (!instance || dynamic_cast<igStringMetaField*>(data->_field)) continue;
    if (void* pointer = pointerAt(instance, data->_field))
      setPointerAt(instance, data->_field, moved(pointer, distance));
  }
  // Runs after the relocation, so the fields are tested against the range of the copy: a pointer
  // that now leads into the copy takes no count, one that leaves it does.
  for (int i = 0; i < _refCountList->getCount(); ++i) {
    auto* data = static_cast<igCloneMetaData*>(_refCountList->get(i));
    void* instance = moved(data->_instance, distance);
    if (instance && outside(pointerAt(instance, data->_field), addressOf(copy), _size))
      data->_field->retainReference(instance);
  }
  return static_cast<igObject*>(moved(_entry, distance));
}

void igCloneInfo::releaseClone(igObject* clone, igMemoryPool* pool) {
  if (!clone || !_entry || !pool || !_refCountList) return;
  // Only the entry's clone is known here, so the block is found through it: entry 0x1040 and clone
  // 0x5040 give the distance 0x4000, and base 0x1000 leads to the block at 0x5000. The pool has to
  // be the one createClone was given.
  const intptr_t distance = static_cast<intptr_t>(addressOf(clone) - addressOf(_entry));
  const uintptr_t start = _baseAddress + distance;
  for (int i = 0; i < _refCountList->getCount(); ++i) {
    auto* data = static_cast<igCloneMetaData*>(_refCountList->get(i));
    void* instance = moved(data->_instance, distance);
    // The counts go back before the block is freed, because the holders lie inside it.
    if (instance && outside(pointerAt(instance, data->_field), start, _size)) data->_field->releaseReference(instance);
  }
  // The clone's objects are not destructed one by one; their memory goes as the single block it
  // was allocated as.
  pool->free(reinterpret_cast<void*>(start));
}

}  // namespace Gap::Core
