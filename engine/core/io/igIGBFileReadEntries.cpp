// Reading the entries of an IGB file: the entry records, the objects and
// memory blocks they create, the object records and the memory section.
// Each entry does its own part through its operations (allocateRef,
// readRefData, readRefMemory), which check every index a record holds
// (class, type, alignment, pool, entry) against the table it points into;
// a record is only read once it lies whole in the chunk, and the directory
// knows where it ends.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igIGBFileAddresses.h"
#include "engine/core/io/igIGBMetaInfoList.h"
#include "engine/core/io/igInfo.h"
#include "engine/core/io/igInfoList.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igReadCheck.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStatisticContext.h"

namespace Gap::Core {

namespace {

constexpr int kLastFixedPoolHandle = 6;
constexpr int kIndexChunk = 4096;

// igObject::isOfType with the class test inline: every pass over the
// entries asks it of each.
bool isEntryOf(igObject* entry, igMetaObject* kind) {
  igMetaObject* meta = entry ? entry->getMeta() : nullptr;
  return meta && meta->isOfType(kind);
}
bool isObjectEntry(igObject* entry) { return isEntryOf(entry, igObjectDirEntry::getClassMeta()); }
bool isMemoryEntry(igObject* entry) { return isEntryOf(entry, igMemoryDirEntry::getClassMeta()); }

// visit(field, slot) for every memory-reference slot of the file's objects.
template <class Visit>
void forEachObjectBlockSlot(igIGBFile* file, Visit visit) {
  // The memory-reference fields of each class met, with their slot counts,
  // found once per class.
  using BlockFields = std::vector<std::pair<igMemoryRefMetaField*, int>>;
  std::unordered_map<igMetaObject*, BlockFields> byClass;
  igMetaObject* lastClass = nullptr;
  const BlockFields* lastFields = nullptr;
  igMetaObject* objectEntry = igObjectDirEntry::getClassMeta();
  igMetaObject* blockField = igMemoryRefMetaField::getClassMeta();
  for (int i = 0; i < file->getCount(); ++i) {
    // Only looked at: the slot's reference is not lent to its entry.
    igObject* entry = file->get(i);
    auto* object = isEntryOf(entry, objectEntry) ? static_cast<igObject*>(file->getRef(i)) : nullptr;
    if (!object) continue;
    igMetaObject* meta = object->getMeta();
    if (meta != lastClass) {
      auto [found, added] = byClass.try_emplace(meta);
      if (added)
        for (int f = 0; f < meta->getMetaFieldCount(); ++f) {
          igMetaField* field = meta->getMetaField(f);
          if (field && field->isOfType(blockField))
            found->second.emplace_back(static_cast<igMemoryRefMetaField*>(field), field->getSize() / 4);
        }
      lastClass = meta;
      lastFields = &found->second;
    }
    for (const auto& [field, count] : *lastFields) {
      auto** slots = static_cast<void**>(field->getFieldAddress(object));
      for (int b = 0; b < count; ++b) visit(field, slots[b]);
    }
  }
}

// Clears every memory-reference slot of the file's objects that names one of
// the file's blocks, so that releasing the objects touches none of them.
void detachReadBlocks(igIGBFile* file) {
  igIGBFileAddresses blocks(file->getCount());
  for (int i = 0; i < file->getCount(); ++i)
    if (igDirEntry* entry = file->getEntry(i); isMemoryEntry(entry) && entry->_ref) blocks.insert(entry->_ref, i);
  if (blocks.empty()) return;
  forEachObjectBlockSlot(file, [&](igMemoryRefMetaField*, void*& slot) {
    if (blocks.contains(slot)) slot = nullptr;
  });
}

// A sharing directory read from an unshared file: `_refList` for the slots'
// references and `_entryPool` for the entries met so far.
bool beginSharing(igIGBFile* file, int slots) {
  // The slots' own references go into `_refList` as they are made; a unique
  // list would make igDirectory::setRef count them a second time.
  igObject::releaseIfSet(file->_uniqueEntryList);
  file->_uniqueEntryList = nullptr;
  igObject::releaseIfSet(file->_refList);
  file->_refList = igPointerList::instantiateFromPool(file->getMemoryPool());
  if (!file->_refList || file->_refList->setCount(slots, igPointerList::kElementSize) != 0) return false;
  if (slots) std::memset(file->_refList->getData(), 0, 4 * static_cast<std::size_t>(slots));
  igObject::releaseIfSet(file->_entryPool);
  file->_entryPool = igObjectList::instantiateFromPool(file->getTemporaryMemoryPool());
  return file->_entryPool != nullptr;
}

// The slot keeps its own object or block in `_refList`; its entry becomes
// the one that every equal entry of the file shares.
void shareEntry(igIGBFile* file, int slot, igDirEntry* entry) {
  // Counted once, also when the entry made its reference through
  // igDirectory::setRef and the slot holds it already.
  file->setRef(slot, entry->_ref);
  entry->setRef(nullptr);
  entry->_index = slot;
  igDirEntry* shared = entry->findSharedEntry(file);
  if (shared != entry) file->set(slot, shared);
}

}  // namespace

// --- Entry records ------------------------------------------------------------------------

igDirEntry* igIGBFile::readEntryRecord() {
  const int trailing = 4 * _version1CruftMultiply;
  const char* record = nullptr;
  int size = 0;
  if (!takeRecord(trailing, &record, &size)) return nullptr;
  const int classIndex = loadWord(record, _endianSwap);
  if (classIndex < 0 || classIndex >= _metaObjectListInFile->getCount()) {
    malformed("an entry record names class %d of %d", classIndex, _metaObjectListInFile->getCount());
    return nullptr;
  }
  auto* meta = static_cast<igMetaObject*>(_metaObjectListInFile->get(classIndex));
  if (!meta->isOfType(igDirEntry::getClassMeta())) {
    malformed("an entry record of class %s, which is no directory entry", meta->getName());
    return nullptr;
  }
  auto* entry = static_cast<igDirEntry*>(igMetaObject::createInstanceForRead(meta, getTemporaryMemoryPool()));
  if (!entry) return nullptr;
  entry->initializeReadInstance(nullptr);
  setReadEnd(record + size);
  const int read = _magicVersion >= 4
                       ? entry->readRecord(record, size, this, _recordFieldLists, _readClassCount, _endianSwap)
                       : entry->readRecordWithFieldHeaders(record, size, this, _endianSwap);
  setReadEnd(nullptr);
  if (read < 0) {
    entry->release();
    malformed("entry record of class %s is malformed", meta->getName());
    return nullptr;
  }
  consumeChunk(size + trailing);
  // The record resets the fields it does not hold, the kind of reference
  // among them; a memory entry's is fixed by its class.
  if (isMemoryEntry(entry)) entry->_refType = igDirEntry::kMemoryRef;

  // Pool handles name the writer's pool slots.
  int handle = entry->getMemoryPoolHandle();
  if (handle < -1 || handle >= igMemoryPoolContext::kSlotCount) {
    entry->release();
    malformed("an entry names memory pool %d", handle);
    return nullptr;
  }
  if (!_useMemoryPoolAssignmentsState || !_memoryPoolHandles)
    handle = -1;
  else if (handle > kLastFixedPoolHandle)
    handle = static_cast<int32_t*>(_memoryPoolHandles->getData())[handle];
  entry->setMemoryPoolHandle(handle);
  return entry;
}

bool igIGBFile::readEntries() {
  const int count = _entryCount;
  if (count > _entryBufferSize / kObjectRecordHeaderBytes)
    return malformed("%d entries do not fit the %d bytes of the entry section", count, _entryBufferSize);
  if (_sharingState && !beginSharing(this, count)) return false;
  beginSection(_entryBufferSize);
  setCount(count);
  if (getCount() != count) return false;
  for (int i = 0; i < count; ++i) {
    igDirEntry* entry = readEntryRecord();
    if (!entry) return false;
    entry->_index = i;
    set(i, entry);
    entry->release();
    if (allocateEntry(entry) != 0) {
      for (int k = i; k >= 0; --k) getEntry(k)->clearRef();
      return false;
    }
    if (_sharingState) shareEntry(this, i, entry);
  }
  return finishSection() && !_hasCriticalFailure;
}

bool igIGBFile::readSharedEntries() {
  const int count = _entryCount;
  if (count > _entryBufferSize / kObjectRecordHeaderBytes)
    return malformed("%d entries do not fit the %d bytes of the entry section", count, _entryBufferSize);
  igObject::releaseIfSet(_uniqueEntryList);
  _uniqueEntryList = igDirectory::instantiateFromPool(getTemporaryMemoryPool());
  if (!_uniqueEntryList) return false;
  beginSection(_entryBufferSize);
  for (int i = 0; i < count; ++i) {
    igDirEntry* entry = readEntryRecord();
    if (!entry) return false;
    _uniqueEntryList->append(entry);
    entry->release();
    if (_uniqueEntryList->getCount() != i + 1) return false;
  }
  return finishSection();
}

bool igIGBFile::readEntryIndex() {
  int32_t head[kTwoWordHeader];
  if (!readExact(head, sizeof head)) return false;
  const int total = loadWord(&head[0], _endianSwap);
  const int slots = loadWord(&head[1], _endianSwap);
  if (slots < 0 || total != 8 + 2 * static_cast<int64_t>(slots) || !fitsInFile(total - 8))
    return malformed("an entry index of %d slots in %d bytes", slots, total);
  _indexBufferSize = total;
  setCount(slots);
  if (getCount() != slots) return false;
  if (!ensureChunk(kIndexChunk)) return false;
  const int unique = _uniqueEntryList->getCount();
  const int piece = (_chunkSize / 2) * 2;
  for (int first = 0; first < slots;) {
    const int shorts = (slots - first) * 2 < piece ? slots - first : piece / 2;
    if (!readExact(_chunk, 2 * shorts)) return false;
    for (int k = 0; k < shorts; ++k) {
      const int position = loadShort(_chunk + 2 * k, _endianSwap);
      if (position < 0 || position >= unique)
        return malformed("slot %d uses entry record %d of %d", first + k, position, unique);
      set(first + k, _uniqueEntryList->get(position));
    }
    first += shorts;
  }
  return true;
}

bool igIGBFile::instantiateSharedEntries() {
  const int slots = getCount();
  igObject::releaseIfSet(_refList);
  _refList = igPointerList::instantiateFromPool(getMemoryPool());
  if (!_refList || _refList->setCount(slots, igPointerList::kElementSize) != 0) return false;
  if (slots) std::memset(_refList->getData(), 0, 4 * slots);
  for (int i = 0; i < slots; ++i) {
    igDirEntry* entry = getEntry(i);
    if (allocateEntry(entry) != 0) {
      for (int k = i; k >= 0; --k) getEntry(k)->clearRef();
      return false;
    }
  }
  return !_hasCriticalFailure;
}

// --- Objects and blocks of the entries -----------------------------------------------------

igMemoryPool* igIGBFile::poolForHandle(int handle, igMemoryPool* filePool) {
  igMemoryPool* pool = nullptr;
  if (handle == -1 || handle == kIGMemoryPoolHandleDefault)
    pool = filePool;
  else if (handle >= 0 && handle < igMemoryPoolContext::kSlotCount)
    pool = igGetMemoryPool(handle);
  if (!pool) pool = filePool;
  return pool ? pool : igGetDefaultMemoryPool();
}

int igIGBFile::allocateEntry(igDirEntry* entry) { return entry->allocateRef(this) != 0 || _hasCriticalFailure; }

bool igIGBFile::readInfoListPlace() {
  if (!_hasInfo) return true;
  int32_t word;
  if (!readExact(&word, 4)) return false;
  const int place = loadWord(&word, _endianSwap);
  if (place < 0 || place >= getCount()) return malformed("the info list is entry %d of %d", place, getCount());
  _infoListPlace = place;
  if (!isObjectEntry(get(place))) return malformed("entry %d is no info list", place);
  // An info list of a class the program does not know leaves the list empty.
  auto* list = static_cast<igObject*>(getRef(place));
  if (!list) return true;
  if (!list->isOfType(igInfoList::getClassMeta())) return malformed("entry %d is no info list", place);
  list->addRef();
  igObject::releaseIfSet(_infoList);
  _infoList = static_cast<igInfoList*>(list);
  return true;
}

// --- Object records -----------------------------------------------------------------------

bool igIGBFile::readObjects() {
  _objectBufferPlace = _objBuf;
  beginSection(_objectBufferSize);
  if (_cacheMetaInfo) igReportNotice("USING NEW METHOD");
  // The cache exists only for files of version 4 on.
  const bool cached = _cacheMetaInfo && _refList && _metaObjectInfoList;
  int64_t start = 0;
  igStatisticContext::getTime(start);
  for (int i = 0; i < getCount(); ++i) {
    igDirEntry* entry = getEntry(i);
    if (!isObjectEntry(entry)) continue;
    entry->prepareRead(this);
    // Held for the read: a record may replace references to its own object.
    auto* object = static_cast<igObject*>(entry->_ref);
    entry->retainRef(object);
    if (cached)
      entry->readRefDataCached(this);
    else if (_magicVersion >= 4)
      entry->readRefData(this);
    else
      entry->readRefDataLegacy(this);
    entry->releaseRef(object);
    if (_hasCriticalFailure) return false;
  }
  int64_t end = 0;
  igStatisticContext::getTime(end);
  igReportDetail("Object Read Time = %f", static_cast<double>(end - start) / 1000000.0);
  return finishSection();
}

bool igIGBFile::readObjectRecord(igObject* object, int classIndex, bool cached) {
  const char* record = nullptr;
  int size = 0;
  if (!object || !takeRecord(0, &record, &size)) return false;
  const int recordClass = loadWord(record, _endianSwap);
  if (classIndex >= 0 && recordClass != classIndex)
    return malformed("a record of class %d where its entry names class %d", recordClass, classIndex);
  // The cached list serves the objects of its class only.
  const bool useCache = cached && _magicVersion >= 4 && _metaObjectInfoList && _metaInfoClasses && recordClass >= 0 &&
                        recordClass < _readClassCount && recordClass < _metaObjectInfoList->getCount() &&
                        _metaInfoClasses[recordClass] && _metaInfoClasses[recordClass] == object->getMeta();
  setReadEnd(record + size);
  int read = 0;
  if (useCache) {
    const igIGBMetaInfoStruct& info = _metaObjectInfoList->at(recordClass);
    read = object->readRecordCached(record, size, this, reinterpret_cast<igMetaField* const*>(info._mfList->getData()),
                                    info._persistentCount, info._constructCount, info._resetCount, _endianSwap);
  } else {
    read = _magicVersion >= 4 ? object->readRecord(record, size, this, _recordFieldLists, _readClassCount, _endianSwap)
                              : object->readRecordWithFieldHeaders(record, size, this, _endianSwap);
  }
  setReadEnd(nullptr);
  if (read < 0) return malformed("the record of a %s is malformed", object->getMeta()->getName());
  setRecordPosition(const_cast<char*>(record) + size);
  return true;
}

// --- Memory blocks ------------------------------------------------------------------------

int igIGBFile::readMemoryEntries() {
  _memoryBufferPlace = 0;
  _memoryBytesCopied = 0;
  _bytesRemainingInChunk = 0;
  for (int i = 0; i < getCount(); ++i) {
    if (igDirEntry* entry = getEntry(i)) entry->readRefMemory(this);
    if (_hasCriticalFailure) return 1;
  }
  // Bytes no block accounts for are passed over.
  return skipBytes(_memoryRefBufferSize - _memoryBytesCopied) ? 0 : 1;
}

bool igIGBFile::readOtherEntries() {
  for (int i = 0; i < getCount(); ++i) {
    igDirEntry* entry = getEntry(i);
    if (!entry || isObjectEntry(entry)) continue;
    entry->prepareRead(this);
    if (_magicVersion >= 4)
      entry->readRefData(this);
    else
      entry->readRefDataLegacy(this);
    if (_hasCriticalFailure) return malformed("entry %d (%s) cannot be read", i, entry->getMeta()->getName());
    if (isMemoryEntry(entry)) _blocksFinishedBefore = i + 1;
  }
  return true;
}

void igIGBFile::initializeEntries() {
  const bool withClass = !_concreteState;
  for (int i = 0; i < getCount(); ++i)
    if (igDirEntry* entry = getEntry(i)) entry->initializeRef(withClass);
  _concreteState = true;
  // The infos are read by now; their directory is not stored in the file.
  for (int i = 0; _infoList && i < _infoList->getCount(); ++i) {
    igObject* info = _infoList->get(i);
    if (info && info->isOfType(igInfo::getClassMeta())) static_cast<igInfo*>(info)->_directory = this;
  }
}

// --- After the read -----------------------------------------------------------------------

int igIGBFile::readFilePostProcess() {
  if (_readFilePostProcessedState) return 0;
  for (int i = 0; i < getCount(); ++i)
    if (igDirEntry* entry = getEntry(i)) entry->resolveRef();
  if (_managingResource) _managingResource->applyAutoCompatibility(this);
  _readFilePostProcessedState = true;
  return 0;
}

int igIGBFile::readFilePostProcessAll() {
  int result = 0;
  if (_externalDirectoryList)
    for (int i = 0; i < _externalDirectoryList->getCount(); ++i) {
      igObject* external = _externalDirectoryList->get(i);
      if (external && external->isOfType(igIGBFile::getClassMeta()) &&
          static_cast<igIGBFile*>(external)->readFilePostProcessAll() == 1)
        result = 1;
    }
  if (readFilePostProcess() == 1) result = 1;
  return result;
}

int igIGBFile::finishLoad() {
  if (!_concreteState) makeConcrete();
  return 0;
}

// --- Who frees the blocks -------------------------------------------------------------------

std::vector<void*> igIGBFile::getBlocksHeldByObjects() {
  // The file's blocks whose references are converted, by address: a table
  // is looked into only when it is one of them, so its slots hold blocks.
  igIGBFileAddresses convertedBlocks(getCount());
  igMetaObject* memoryEntry = igMemoryDirEntry::getClassMeta();
  for (int i = 0; i < getCount() && i < _blocksFinishedBefore; ++i) {
    auto* entry = static_cast<igDirEntry*>(get(i));
    if (isEntryOf(entry, memoryEntry) && entry->hasReferences())
      convertedBlocks.insert(getRef(i), static_cast<igMemoryDirEntry*>(entry)->_memSize);
  }
  std::vector<void*> held;
  forEachObjectBlockSlot(this, [&](igMemoryRefMetaField* field, void* block) {
    if (!block) return;
    held.push_back(block);
    const bool table = igFieldAs<igMemoryRefMetaField>(field->_memType) != nullptr;
    // Absent, or a size below one slot: no inner blocks.
    const int size = table ? convertedBlocks.find(block) : -1;
    for (int k = 0; k < size / 4; ++k)
      if (void* inner = static_cast<void**>(block)[k]) held.push_back(inner);
  });
  std::sort(held.begin(), held.end());
  return held;
}

std::vector<int> igIGBFile::getReaderBlockSlots() {
  if (_readerBlocks) return std::vector<int>(_readerBlocks + 1, _readerBlocks + 1 + _readerBlocks[0]);
  const std::vector<void*> held = getBlocksHeldByObjects();
  std::vector<int> slots;
  igMetaObject* memoryEntry = igMemoryDirEntry::getClassMeta();
  for (int i = 0; i < getCount(); ++i) {
    igObject* entry = get(i);
    void* ref = isEntryOf(entry, memoryEntry) ? getRef(i) : nullptr;
    if (ref && !std::binary_search(held.begin(), held.end(), ref)) slots.push_back(i);
  }
  return slots;
}

bool igIGBFile::handOverBlocks() {
  forgetReaderBlocks();
  const std::vector<int> slots = getReaderBlockSlots();
  auto* record = static_cast<int32_t*>(igMallocFromPool(sizeof(int32_t) * (slots.size() + 1), getMemoryPool()));
  if (!record) return false;
  record[0] = static_cast<int32_t>(slots.size());
  std::copy(slots.begin(), slots.end(), record + 1);
  _readerBlocks = record;
  return true;
}

namespace {

// The kind of reference the elements of a type are (an igDirEntry::RefType,
// or kStringElements), or -1 for values.
constexpr int kStringElements = igDirEntry::kRawRef + 1;
int referenceKind(igMetaField* type) {
  if (!type || !type->isOfType(igRefMetaField::getClassMeta())) return -1;
  if (type->isOfType(igObjectRefMetaField::getClassMeta())) return igDirEntry::kObjectRef;
  if (type->isOfType(igMemoryRefMetaField::getClassMeta())) return igDirEntry::kMemoryRef;
  if (type->isOfType(igStringMetaField::getClassMeta())) return kStringElements;
  return igDirEntry::kRawRef;
}

}  // namespace

bool igIGBFile::checkBlockKinds() {
  igIGBFileAddresses blocks(getCount());
  for (int i = 0; i < getCount(); ++i)
    if (isMemoryEntry(getEntry(i))) blocks.insert(getRef(i), i);
  bool sound = true;
  forEachObjectBlockSlot(this, [&](igMemoryRefMetaField* field, void* slot) {
    const int kind = referenceKind(field->_memType);
    const int block = sound && kind >= 0 ? blocks.find(slot) : -1;
    if (block < 0) return;
    igMetaField* type = static_cast<igMemoryDirEntry*>(getEntry(block))->_memType;
    if (referenceKind(type) != kind)
      sound = malformed("memory block %d holds %s where the field %s holds references", block,
                        type ? type->getClassName() : "untyped elements",
                        field->getFieldName() ? field->getFieldName() : "");
  });
  return sound;
}

bool igIGBFile::checkReadObjects() {
  igMetaObject* objectEntry = igObjectDirEntry::getClassMeta();
  for (int i = 0; i < getCount(); ++i) {
    igObject* entry = get(i);
    auto* object = isEntryOf(entry, objectEntry) ? static_cast<igObject*>(getRef(i)) : nullptr;
    if (object && !igPassesReadChecks(object))
      return malformed("entry %d (%s) breaks the rules of its class", i, object->getMeta()->getName());
  }
  return true;
}

void igIGBFile::forgetReaderBlocks() {
  igFree(_readerBlocks);
  _readerBlocks = nullptr;
}

void igIGBFile::freeReaderBlocks() {
  if (!_readerBlocks) return;
  igIGBFileAddresses freed(_readerBlocks[0]);
  for (int slot : getReaderBlockSlots()) {
    igDirEntry* entry = slot < getCount() ? getEntry(slot) : nullptr;
    if (!isMemoryEntry(entry) || !entry->_ref) continue;
    void* block = entry->_ref;
    // Slots that share an entry name one block once.
    if (freed.insert(block, slot)) {
      auto* memory = static_cast<igMemoryDirEntry*>(entry);
      if (memory->countsObjects())
        for (int k = 0; k < memory->_memSize / 4; ++k) igObject::releaseIfSet(static_cast<igObject**>(block)[k]);
      igFree(block);
    }
    setRef(slot, nullptr);
  }
  forgetReaderBlocks();
}

void igIGBFile::discardPartialRead() {
  // Before the hand-over every block is still the reader's: the objects let
  // go of them all, whatever their fields say they own or borrow, and the
  // reader frees each once. After it, the objects free theirs.
  const bool handedOver = _readerBlocks != nullptr;
  if (!handedOver) detachReadBlocks(this);
  releaseReadReferences();
  const std::vector<int> readerSlots = handedOver ? getReaderBlockSlots() : std::vector<int>();
  igIGBFileAddresses freed(getCount());
  for (int i = 0; i < getCount(); ++i) {
    igDirEntry* entry = getEntry(i);
    if (!isMemoryEntry(entry) || !entry->_ref) continue;
    if (!handedOver || std::binary_search(readerSlots.begin(), readerSlots.end(), i))
      if (freed.insert(entry->_ref, i)) igFree(entry->_ref);
    entry->setRef(nullptr);
    if (_refList && i < _refList->getCount()) static_cast<void**>(_refList->getData())[i] = nullptr;
  }
  forgetReaderBlocks();
  if (_refList) {
    void** refs = static_cast<void**>(_refList->getData());
    for (int i = 0; i < getCount() && i < _refList->getCount(); ++i)
      if (igDirEntry* entry = static_cast<igDirEntry*>(get(i))) entry->releaseSharedRef(refs[i]);
    _refList->release();
    _refList = nullptr;
  }
  for (int i = 0; i < getCount(); ++i)
    if (auto* entry = static_cast<igDirEntry*>(get(i))) entry->clearRef();
  setCount(0);
  if (_infoList && _infoList->getCount() > 0) {
    igInfoList* fresh = igInfoList::instantiateFromPool(getMemoryPool());
    _infoList->release();
    _infoList = fresh;
  }
  _infoListPlace = -1;
  if (_stringTable) {
    auto* strings = static_cast<igStringRef*>(_stringTable->getData());
    for (int i = 0; i < _stringTable->getCount(); ++i) strings[i].release();
    _stringTable->setCount(0, igStringRefList::kElementSize);
  }
}

}  // namespace Gap::Core
