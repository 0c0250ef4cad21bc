/*
 * Manages a field that points to one memory block: allocation, resizing, reset, copying, release,
 * comparison and file records. The element descriptor `_memType` steers these paths: object
 * elements are counted and walked, and blocks of references get their unused slots cleared. No
 * element count is stored here; walks derive it from the size the block's pool reports, so a spare
 * slot has to be null. Operations that replace a block duplicate the new one first, then release
 * the old elements, and only then store the copy.
 */
#include "engine/core/object/igMemoryRefMetaField.h"

#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igConstructionPlan.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// The index counts 4-byte slots, so index 3 reads bytes 12 to 15. There is no range check; callers
// bound the index by the block's size.
igObject* objectAt(const void* block, unsigned int index) {
  igObject* object;
  std::memcpy(&object, static_cast<const char*>(block) + 4 * index, 4);
  return object;
}

void setObjectAt(void* block, unsigned int index, const void* object) {
  std::memcpy(static_cast<char*>(block) + 4 * index, &object, 4);
}

// Pointer-sized elements a block holds, by the size its pool reports.
unsigned int slotCount(void* block) { return block ? igGetSize(block) / 4 : 0; }

}  // namespace

// In these rows value() sets what a new memory field descriptor starts with, while shallowCopy()
// and deepCopy() set how that one member is treated when a descriptor is itself copied.
IG_FIELDS(igMemoryRefMetaField) = {
    // The class's own policies: a shallow copy duplicates the block, a reset
    // leaves it alone.
    IG_INHERITED(igCharMetaField, _shallowCopyMethod).value(int8_t{igMetaField::kCopyShallow}),
    IG_INHERITED(igCharMetaField, _resetMethod).value(int8_t{igMetaField::kResetNothing}),
    IG_FIELD(igIntMetaField, _memSize).transient(),
    // Element types are shared descriptors: uncounted, and copies share them.
    IG_FIELD(igObjectRefMetaField, _memType)
        .uncounted()
        .shallowCopy(igMetaField::kCopyBits)
        .deepCopy(igMetaField::kCopyBits),
    IG_FIELD(igBoolMetaField, _releaseOnCopy).value(true),
    IG_FIELD(igBoolMetaField, _releaseOnReset).value(true),
    IG_FIELD(igBoolMetaField, _refCounted).value(true),
    IG_FIELD(igIntMetaField, _alignmentType).value(-1),
    IG_FIELD(igObjectRefMetaField, _memTypeRef)
        .uncounted()
        .shallowCopy(igMetaField::kCopyBits)
        .deepCopy(igMetaField::kCopyBits),
    IG_FIELD(igStringMetaField, _poolName),
};

IG_DEFINE_BOOTSTRAP_META(igMemoryRefMetaField, igRefMetaField, .fields = &igMemoryRefMetaField::_fields,
                         .initializer = &igMemoryRefMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

igMemoryRefMetaField::igMemoryRefMetaField(const igMemoryRefMetaField& source)
    : igRefMetaField(source),
      _memSize(source._memSize),
      _memType(source._memType),
      _releaseOnCopy(source._releaseOnCopy),
      _releaseOnReset(source._releaseOnReset),
      _refCounted(source._refCounted),
      _alignmentType(source._alignmentType) {}

void igMemoryRefMetaField::destroyWithoutMeta() {
  _poolName.release();
  igRefMetaField::destroyWithoutMeta();
}

// --- Element type ----------------------------------------------------------------------

unsigned short igMemoryRefMetaField::getMemElementSize() { return _memType ? _memType->getSize() : 1; }

bool igMemoryRefMetaField::elementsAreObjects() { return igFieldAs<igObjectRefMetaField>(_memType) != nullptr; }

// Broader than elementsAreObjects: blocks of block pointers count too. Their slots need clearing,
// although only object elements are reference counted.
bool igMemoryRefMetaField::elementsAreReferences() { return igFieldAs<igRefMetaField>(_memType) != nullptr; }

// Both bounds are byte offsets, not slot indices. An empty or reversed range does nothing, so
// callers can pass an old and a new size without comparing them first.
void igMemoryRefMetaField::clearSlots(void* block, unsigned int from, unsigned int to) {
  if (block && to > from) std::memset(static_cast<char*>(block) + from, 0, to - from);
}

// --- Settings ----------------------------------------------------------------------------

void igMemoryRefMetaField::setAlignmentTypeByName(const char* name) {
  // A null name restores -1, the value a new descriptor starts with.
  if (!name) {
    _alignmentType = -1;
    return;
  }
  igResource* manager = igResource::getInstance();
  igStringObjList* names = manager ? manager->_alignmentStrings : nullptr;
  for (int i = 0; names && i < names->getCount(); ++i) {
    auto* entry = static_cast<igStringObj*>(names->get(i));
    if (entry && std::strcmp(entry->getText(), name) == 0) {
      // The setting is the name's position in the resource manager's list, so a match on the third
      // string stores 2.
      _alignmentType = i;
      return;
    }
  }
  // An unknown name leaves the setting as it was.
}

void igMemoryRefMetaField::setPoolName(const char* text) { _poolName.adopt(igInternShared(text)); }

void igMemoryRefMetaField::setDefaultMemory(void* block) {
  igConstructionPlan::invalidate();
  if (!_default) allocateDefault();
  // `_default` holds the block's address, not its contents. getDefaultMemory reads that pointer
  // back, and resetFromDefault gives each holder its own duplicate.
  if (_default) setPointerAt(_default, 0, block);
}

void* igMemoryRefMetaField::getDefaultMemory() const { return _default ? pointerAt(_default, 0) : nullptr; }

// A named pool wins when it can be found; an unset, empty or unknown name falls back to the
// object's own pool. The holder must therefore be an igObject.
igMemoryPool* igMemoryRefMetaField::blockPool(void* object) {
  const char* name = getPoolName();
  if (name && *name)
    if (igMemoryPool* named = igGetMemoryPoolByName(name)) return named;
  return static_cast<igObject*>(object)->getMemoryPool();
}

// --- Elements ----------------------------------------------------------------------------

void igMemoryRefMetaField::retainElements(void* object) {
  // Uses the same conditions and slots as releaseElements from slot 0, which keeps the counts
  // taken and given back in balance.
  if (!_refCounted || !elementsAreObjects()) return;
  void* block = getBlock(object);
  for (unsigned int i = 0, n = slotCount(block); i < n; ++i) igObject::addRefIfSet(objectAt(block, i));
}

// `first` is a slot index, not a byte offset, and a negative one releases nothing. The pointers
// stay in the block, so the caller has to clear, free or replace it before another walk.
void igMemoryRefMetaField::releaseElements(void* object, int first) {
  if (!_refCounted || !elementsAreObjects() || first < 0) return;
  void* block = getBlock(object);
  for (unsigned int i = static_cast<unsigned int>(first), n = slotCount(block); i < n; ++i)
    igObject::releaseIfSet(objectAt(block, i));
}

int igMemoryRefMetaField::initializeElements(void* object, int count) {
  // The result is 1 only when there is no element type; a missing block, a zero element size or a
  // count of 0 or less returns 0 with nothing written.
  if (!_memType) return 1;
  const unsigned int size = getMemElementSize();
  void* block = getBlock(object);
  if (!block || size == 0 || count <= 0) return 0;
  // Never past the block, whatever the caller (or a file) says the count is.
  const unsigned int available = igGetSize(block) / size;
  const unsigned int n = static_cast<unsigned int>(count) < available ? static_cast<unsigned int>(count) : available;
  // The default may be shorter than the element: a 4-byte default in a 12-byte element copies 4
  // bytes and zeroes the other 8. Without a default the whole element is zeroed.
  const unsigned int defaultBytes = _memType->_default ? (_memType->_size < size ? _memType->_size : size) : 0;
  auto* element = static_cast<char*>(block);
  for (unsigned int i = 0; i < n; ++i, element += size) {
    if (defaultBytes) std::memcpy(element, _memType->_default, defaultBytes);
    std::memset(element + defaultBytes, 0, size - defaultBytes);
  }
  return 0;
}

// --- Blocks ------------------------------------------------------------------------------

namespace {

// The block alignment an element type asks for (at least 1).
unsigned int alignmentOf(igMetaField* type) {
  // A field without an element type, or a type reporting zero or less, uses alignment 1.
  const int alignment = type ? type->getAlignment() : 1;
  return alignment > 0 ? static_cast<unsigned int>(alignment) : 1u;
}

}  // namespace

int igMemoryRefMetaField::allocateMemory(igMemoryPool* pool, void* object, int count) {
  // The product is taken in 64 bits so that it cannot wrap before the limit check: 0x40000000
  // elements of 4 bytes give 0x100000000, and the call returns 1.
  const uint64_t bytes = count > 0 ? static_cast<uint64_t>(count) * getMemElementSize() : 0;
  if (!pool || bytes > 0xFFFFFFFFu) return 1;
  void* block = pool->mallocAligned(static_cast<unsigned int>(bytes), alignmentOf(_memType));
  if (!block) return 1;
  // Clears the size the pool reports rather than the size requested, because slotCount later
  // covers all of it.
  if (elementsAreReferences()) clearSlots(block, 0, igGetSize(block));
  // An earlier block is not freed here; reallocateMemory handles a field that already holds one.
  setBlock(object, block);
  return 0;
}

int igMemoryRefMetaField::reallocateMemory(igMemoryPool* pool, void* object, int count) {
  const uint64_t bytes = count > 0 ? static_cast<uint64_t>(count) * getMemElementSize() : 0;
  if (!pool || bytes > 0xFFFFFFFFu) return 1;
  const auto newBytes = static_cast<unsigned int>(bytes);
  void* block = getBlock(object);
  // The size its owner reports: the block may come from another pool (a
  // file's), which the given pool cannot measure.
  const unsigned int oldBytes = block ? igGetSize(block) : 0;
  const bool references = elementsAreReferences();
  if (newBytes < oldBytes) {
    // Shrinking an object block from 24 to 16 bytes releases slots 4 and 5, and bytes 16 to 23 are
    // cleared next. This has to precede the resize, after which those slots may be out of reach.
    releaseElements(object, static_cast<int>(newBytes / 4));
    // The dropped slots may stay inside the block: they must not be met
    // again as elements.
    if (references) clearSlots(block, newBytes & ~3u, oldBytes & ~3u);
  }
  if (newBytes == 0) {
    setBlock(object, nullptr);
    return 0;
  }
  const unsigned int alignment = alignmentOf(_memType);
  void* resized = block ? pool->reallocAligned(block, newBytes, alignment) : pool->mallocAligned(newBytes, alignment);
  // On failure the field still points to its old block; after an attempted shrink of a reference
  // block, the dropped slots are already null.
  if (!resized) return 1;
  // Growth from 16 to 32 bytes clears bytes 16 to 31. A first allocation has `oldBytes` 0 and is
  // cleared whole, and a shrunken block gives an empty range.
  if (references) clearSlots(resized, oldBytes, igGetSize(resized));
  setBlock(object, resized);
  return 0;
}

// Copies bytes only, so object pointers in the result carry no count of their own. Callers either
// run retainElements afterwards or replace the slots. A null block or pool gives null.
void* igMemoryRefMetaField::duplicate(void* block, igMemoryPool* pool) {
  if (!block || !pool) return nullptr;
  void* copy = igDuplicateInPool(block, pool);
  // The copy may be larger than its source: if 20 bytes land in a 32-byte block, bytes 20 to 31
  // are cleared, or walks would take them for pointers.
  if (copy && elementsAreReferences()) clearSlots(copy, igGetSize(block), igGetSize(copy));
  return copy;
}

// --- Holder lifetime ------------------------------------------------------------------------

void igMemoryRefMetaField::initializeField(void* object) {
  if (!_construct) return;
  const int size = getMemElementSize();
  // `_memSize` is in bytes and is rounded up to whole elements: 10 bytes of 4-byte elements make
  // 3. A zero element size gives -1, which allocateMemory turns into a request for 0 bytes.
  const int count = size ? (_memSize + size - 1) / size : -1;
  allocateMemory(blockPool(object), object, count);
}

void igMemoryRefMetaField::resetFromDefault(void* object) {
  void* held = getBlock(object);
  void* defaultBlock = getDefaultMemory();
  void* copy = duplicate(defaultBlock, blockPool(object));
  // releaseElements reads the block the field holds now, so it runs before setBlock;
  // retainElements runs after it and counts the copy's elements.
  releaseElements(object, 0);
  // A holder that shares the default block (a byte reset) must not free it.
  if (_releaseOnReset && held && held != defaultBlock) igFree(held);
  // Without a default block the copy is null and the field ends up empty.
  setBlock(object, copy);
  retainElements(object);
}

void igMemoryRefMetaField::destructField(void* object) {
  // Without a block there is nothing to give back (most lists die empty).
  if (!_destruct || !getBlock(object)) return;
  // Elements go first because releasing them reads the block. The null stored at the end makes a
  // repeated call return early.
  releaseElements(object, 0);
  igFree(getBlock(object));
  setBlock(object, nullptr);
}

void igMemoryRefMetaField::copyShallow(void* destination, void* source) {
  void* from = getBlock(source);
  void* to = getBlock(destination);
  // Copying a block onto itself would free what it copies.
  if (from == to) return;
  // The two holders get separate blocks pointing to the same objects, which retainElements then
  // counts for the destination. A null source leaves the destination empty.
  void* copy = duplicate(from, blockPool(destination));
  releaseElements(destination, 0);
  // With `_releaseOnCopy` off the old block stays allocated, although its counted elements have
  // been released.
  if (_releaseOnCopy && to) igFree(to);
  setBlock(destination, copy);
  retainElements(destination);
}

void igMemoryRefMetaField::copyDeep(void* destination, void* source) {
  void* from = getBlock(source);
  void* to = getBlock(destination);
  if (from == to) return;
  igMemoryPool* pool = blockPool(destination);
  void* copy = duplicate(from, pool);
  releaseElements(destination, 0);
  if (_releaseOnCopy && to) igFree(to);
  setBlock(destination, copy);
  // Ends here for a null source or a failed duplicate. Otherwise the copy still holds the source's
  // pointers, which the loops below replace; retainElements is not called, since it would count
  // new copies twice.
  if (!copy) return;
  // The source's slots set the limit; extra slots in a larger copy of references were already
  // cleared by duplicate.
  const unsigned int n = slotCount(from);
  if (elementsAreObjects()) {
    // Each copy is held by the block with its creation count; class
    // descriptions are shared, counted when the block counts its elements.
    for (unsigned int i = 0; i < n; ++i) {
      igObject* element = objectAt(from, i);
      if (igMetaObject::isClassDescription(element)) {
        // The byte copy has already put the shared pointer in this slot, so at most its count
        // changes.
        if (_refCounted) element->addRef();
        continue;
      }
      setObjectAt(copy, i, element ? element->createCopy(1) : nullptr);
    }
  } else if (igFieldAs<igMemoryRefMetaField>(_memType)) {
    // Inner blocks are duplicated as bytes, one level down, so pointers stored inside them remain
    // shared.
    for (unsigned int i = 0; i < n; ++i) setObjectAt(copy, i, duplicate(objectAt(from, i), pool));
  }
}

// --- Printing, walks, comparison -------------------------------------------------------------

void igMemoryRefMetaField::printField(void* object, int depth, const char* prefix) {
  void* block = getBlock(object);
  const char* name = getFieldName();
  igStdOutPrintf("%s%s = 0x%x\n", prefix ? prefix : "", name ? name : "",
                 static_cast<unsigned int>(reinterpret_cast<uintptr_t>(block)));
  igStdOutFlush();
  // Depth 0 stops after the address line, as do empty fields and elements that are not objects.
  if (depth == 0 || !block || !elementsAreObjects()) return;
  const unsigned int stride = _memType->getElementSize();
  const unsigned int n = stride ? igGetSize(block) / stride : 0;
  for (unsigned int i = 0; i < n; ++i)
    if (igObject* element = objectAt(block, i)) element->dump(depth, prefix);
}

// Takes a block instead of a holder, which lets the array kind run it on each block of its row.
void igMemoryRefMetaField::traverseBlock(void* block, igObject::FieldCallback callback, void* userData) {
  if (!elementsAreObjects()) return;
  for (unsigned int i = 0, n = slotCount(block); i < n; ++i)
    if (igObject* element = objectAt(block, i)) {
      element->trimMemory();
      element->forEachField(callback, userData);
    }
}

void igMemoryRefMetaField::traverseReferences(void* object, igObject::FieldCallback callback, void* userData) {
  traverseBlock(getBlock(object), callback, userData);
}

bool igMemoryRefMetaField::isAlikeExactly(void* a, void* b) { return getBlock(a) == getBlock(b); }

bool igMemoryRefMetaField::isAlikeShallow(void* a, void* b) {
  void* first = getBlock(a);
  void* second = getBlock(b);
  if (first == second) return true;
  if (!first || !second) return false;
  // The whole reported size is compared, spare bytes included, and object elements compare by
  // address. Equal data in blocks of different reported sizes is therefore not alike.
  const unsigned int size = igGetSize(first);
  return size == igGetSize(second) && std::memcmp(first, second, size) == 0;
}

bool igMemoryRefMetaField::isAlikeDeep(void* a, void* b) {
  if (!elementsAreObjects()) return isAlikeShallow(a, b);
  void* first = getBlock(a);
  void* second = getBlock(b);
  if (first == second) return true;
  if (!first || !second || igGetSize(first) != igGetSize(second)) return false;
  for (unsigned int i = 0, n = slotCount(first); i < n; ++i) {
    igObject* x = objectAt(first, i);
    igObject* y = objectAt(second, i);
    // One shared pointer, or null on both sides, matches without a deep comparison; null on one
    // side is a difference.
    if (x == y) continue;
    if (!x || !y || !x->isAlikeDeep(y)) return false;
  }
  return true;
}

// --- Files ---------------------------------------------------------------------------------------

int igMemoryRefMetaField::collectReferences(void* object, igDirectory* directory) {
  void* block = getBlock(object);
  // The result is a directory index, and -1 means that no entry was made.
  if (!_persistent || !block || !directory) return -1;
  if (igFieldAs<igMemoryRefMetaField>(_memType)) {
    // The outer block is entered first and its index is returned; inner blocks follow with no
    // element type.
    const int index = directory->addMemoryEntry(this, block, _memType, _alignmentType);
    for (unsigned int i = 0, n = slotCount(block); i < n; ++i)
      if (void* inner = objectAt(block, i)) directory->addMemoryEntry(this, inner, nullptr, _alignmentType);
    return index;
  }
  if (elementsAreObjects())
    return directory->addMemoryEntry(this, block, _memType, _alignmentType, nullptr, igDirEntry::kLocal, _refCounted);
  // Strings enter the directory ahead of the block that holds them.
  if (igFieldAs<igStringMetaField>(_memType))
    for (unsigned int i = 0, n = slotCount(block); i < n; ++i)
      directory->addString(static_cast<igStringRef*>(block)[i]);
  return directory->addMemoryEntry(this, block, _memType, _alignmentType);
}

int igMemoryRefMetaField::readBlocks(void* memory, const void* buffer, igDirectory* directory, bool swap, int count) {
  const int bytes = readReferences(memory, buffer, directory, swap, count, igDirEntry::kMemoryRef);
  // What follows only fills in a missing element type from the file. The shared type instance is
  // left unchanged.
  if (_memType || this == _typeInstance) return bytes;
  for (int i = 0; i < count && !_memType; ++i) {
    uint32_t word;
    std::memcpy(&word, static_cast<const char*>(buffer) + 4 * i, 4);
    // The buffer keeps the file's byte order: a stored 0x01000000 becomes index 1 after the swap.
    if (swap) word = __builtin_bswap32(word);
    const auto index = static_cast<int32_t>(word);
    // An index that is negative or past the last entry is skipped before getEntry, and the next
    // slot is tried.
    if (!directory || index < 0 || index >= directory->getEntryCount()) continue;
    igDirEntry* entry = directory->getEntry(index);
    if (entry && entry->isOfType(igMemoryDirEntry::getClassMeta()))
      _memType = static_cast<igMemoryDirEntry*>(entry)->_memType;
  }
  return bytes;
}

int igMemoryRefMetaField::readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) {
  // A plain memory field is a row of one slot.
  return readBlocks(memory, buffer, directory, swap, 1);
}

}  // namespace Gap::Core
