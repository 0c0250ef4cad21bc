/*
 * Registers the IGB directory class with its reflected fields and start-up options, and holds the
 * small operations that reading and writing share. Registration runs the options reader, which may
 * find no registry yet and then leaves the work to a later call. The record cursor is one pair of
 * calls over two places, the read chunk or the object buffer, chosen by the mode of the open file.
 * The lists used for sharing entries are made on demand in the temporary pool, and release gives
 * back the references of shared slots before the base class lets the entries go.
 */
#include "engine/core/io/igIGBFile.h"

#include "engine/core/io/igDirEntry.h"
#include "engine/core/io/igIGBMetaInfoList.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"

namespace Gap::Core {

// The rows follow the order in which the header declares the members. Where -1 is given as the
// starting value, zero would be a legitimate size or place, so it cannot stand for "not set". The
// uncounted rows hold objects that this file borrows, so its release must not give back a count
// for them.
IG_FIELDS(igIGBFile) = {
    // The list base's fields describe the entries, which the file's own
    // sections carry; the class's own copies, so that other lists keep theirs.
    IG_INHERITED(igIntMetaField, _count).transient(),
    IG_INHERITED(igIntMetaField, _capacity).transient(),
    IG_INHERITED(igMemoryRefMetaField, _data).transient(),
    IG_FIELD(igIntMetaField, _magicCookie).value(igIGBFile::kMagicCookie),
    IG_FIELD(igIntMetaField, _magicVersion).value(igIGBFile::kWrittenVersion),
    IG_FIELD(igObjectRefMetaField, _file).transient(),
    IG_FIELD(igIntMetaField, _majorVersion),
    IG_FIELD(igIntMetaField, _minorVersion),
    IG_FIELD(igBoolMetaField, _hasTemplates),
    IG_FIELD(igIntMetaField, _entryCount),
    IG_FIELD(igIntMetaField, _indexBufferSize),
    // Section buffers and cursors are managed by the reader and writer.
    IG_FIELD(igMemoryRefMetaField, _indexBuffer).element<igCharMetaField>(),
    IG_FIELD(igIntMetaField, _stringBufferSize),
    IG_FIELD(igMemoryRefMetaField, _stringBuffer).element<igCharMetaField>(),
    IG_FIELD(igIntMetaField, _entryBufferSize),
    IG_FIELD(igIntMetaField, _metaObjectCount),
    IG_FIELD(igIntMetaField, _metaObjectBufferSize),
    IG_FIELD(igIntMetaField, _metaFieldCount),
    IG_FIELD(igIntMetaField, _metaFieldBufferSize),
    IG_FIELD(igIntMetaField, _objectCount),
    IG_FIELD(igIntMetaField, _objectBufferSize),
    IG_FIELD(igIntMetaField, _memoryRefCount),
    IG_FIELD(igIntMetaField, _memoryRefBufferSize),
    IG_FIELD(igRawRefMetaField, _userLoadFunction).transient(),
    IG_FIELD(igIntMetaField, _forceChunkSize).value(-1),
    IG_FIELD(igBoolMetaField, _endianSwap),
    IG_FIELD(igMemoryRefMetaField, _metaObjectBuffer).element<igCharMetaField>(),
    IG_FIELD(igMemoryRefMetaField, _dirBuf).element<igCharMetaField>(),
    IG_FIELD(igMemoryRefMetaField, _objBuf).element<igCharMetaField>(),
    IG_FIELD(igMemoryRefMetaField, _mfBuf).element<igCharMetaField>(),
    IG_FIELD(igObjectRefMetaField, _metaFieldListInFile),
    IG_FIELD(igObjectRefMetaField, _metaFieldNamesInFile),
    IG_FIELD(igObjectRefMetaField, _metaObjectListInFile),
    IG_FIELD(igIntMetaField, _autoOpened),
    IG_FIELD(igMemoryRefMetaField, _basePath).element<igCharMetaField>(),
    IG_FIELD(igObjectRefMetaField, imf).uncounted(),
    IG_FIELD(igObjectRefMetaField, smf).uncounted(),
    IG_FIELD(igBoolMetaField, _hasInfo),
    IG_FIELD(igBoolMetaField, _hasExternal),
    IG_FIELD(igBoolMetaField, _sharedEntries),
    IG_FIELD(igBoolMetaField, _hasVersion1Cruft),
    IG_FIELD(igIntMetaField, _version1CruftMultiply),
    IG_FIELD(igIntMetaField, _infoListPlace).value(-1),
    IG_FIELD(igMemoryRefMetaField, _externalDirectoryBuffer).element<igCharMetaField>(),
    IG_FIELD(igIntMetaField, _externalDirectoryBufferSize),
    IG_FIELD(igStringMetaField, _previousResourceFilePath),
    IG_FIELD(igMemoryRefMetaField, _alignmentBuffer).element<igCharMetaField>(),
    IG_FIELD(igIntMetaField, _alignmentBufferSize),
    IG_FIELD(igObjectRefMetaField, _alignmentListInFile),
    IG_FIELD(igIntMetaField, _alignmentCount),
    IG_FIELD(igMemoryRefMetaField, _objectBufferPlace).element<igCharMetaField>(),
    IG_FIELD(igIntMetaField, _memoryBufferPlace),
    IG_FIELD(igIntMetaField, _chunkSize).value(-1),
    IG_FIELD(igMemoryRefMetaField, _chunk).element<igCharMetaField>(),
    IG_FIELD(igIntMetaField, _chunkPlace),
    IG_FIELD(igIntMetaField, _bufferPlace),
    IG_FIELD(igIntMetaField, _bufferSize).value(-1),
    IG_FIELD(igIntMetaField, _memoryBytesCopied),
    IG_FIELD(igIntMetaField, _bytesRemainingInChunk),
    IG_FIELD(igBoolMetaField, _hasCriticalFailure),
    IG_FIELD(igBoolMetaField, _autoReadFilePostProcessState).value(true),
    IG_FIELD(igBoolMetaField, _autoWriteFilePostProcessState).value(true),
    IG_FIELD(igBoolMetaField, _readFilePostProcessedState),
    IG_FIELD(igObjectRefMetaField, _temporaryMemoryPool),
    IG_FIELD(igObjectRefMetaField, _dataMemoryPool),
    IG_FIELD(igObjectRefMetaField, _objectMemoryPool),
    IG_FIELD(igObjectRefMetaField, _entryPool),
    IG_FIELD(igObjectRefMetaField, _metaObjectPersistentFieldList),
    IG_FIELD(igObjectRefMetaField, _metaObjectConstructFieldList),
    IG_FIELD(igObjectRefMetaField, _metaObjectResetFieldList),
    IG_FIELD(igObjectRefMetaField, _metaObjectInfoList),
    IG_FIELD(igBoolMetaField, _cacheMetaInfo),
    IG_FIELD(igBoolMetaField, _hasMemoryPoolNames),
    IG_FIELD(igIntMetaField, _memoryPoolNameBufferSize),
    IG_FIELD(igMemoryRefMetaField, _memoryPoolNameBuffer).element<igCharMetaField>(),
    IG_FIELD(igObjectRefMetaField, _memoryPoolHandles),
    IG_FIELD(igObjectRefMetaField, _memoryPoolContext).uncounted(),
};

IG_DEFINE_META(igIGBFile, igDirectory, .fields = &igIGBFile::_fields, .initializer = &igIGBFile::readOptions,
               .libraryGuard = &igCoreLibraryGuard)

bool igIGBFile::_blindObjects = false;
// These starting values equal the defaults handed to the registry below, so behaviour is the same
// whether a setting is absent or the registry has not been read yet. Change both places together.
bool igIGBFile::_overrideCacheMetaInfo = false;
bool igIGBFile::_cacheMetaInfoOption = true;

// Stays false after an attempt that found no registry, which is how a later read can tell that the
// options are still to be taken.
bool igIGBFile::_optionsRead = false;

// Safe to run more than once: each run with a registry overwrites the three options with the
// current settings.
void igIGBFile::readOptions() {
  igCoreState* state = igCoreState::getInstance();
  igRegistry* registry = state ? state->_registry : nullptr;
  // The class may register before the settings are loaded (other classes'
  // fields name it): the first read then takes them.
  if (!registry) return;
  registry->getBoolValue(igRegistry::kCoreSection, "blindObjects", _blindObjects, false, false);
  registry->getBoolValue(igRegistry::kCoreSection, "overrideCacheMetaInfo", _overrideCacheMetaInfo, false, false);
  registry->getBoolValue(igRegistry::kCoreSection, "cacheMetaInfo", _cacheMetaInfoOption, true, false);
  _optionsRead = true;
}

void igIGBFile::userRelease() {
  // A shared directory's slots each hold a reference in `_refList`; the
  // entries give them back before the lists go.
  if (_refList) {
    // Slot i of this array belongs to entry i of the directory, so the entries must not be
    // reordered or removed before this loop.
    void** refs = static_cast<void**>(_refList->getData());
    // Bounded by both counts because the two lists can differ in length: with 5 entries and 3
    // references, slots 0 to 2 are given back.
    for (int i = 0; i < getCount() && i < _refList->getCount(); ++i)
      if (auto* entry = static_cast<igDirEntry*>(get(i))) entry->releaseSharedRef(refs[i]);
    // Emptying the list keeps a second pass from giving the same references back again.
    _refList->setCount(0, 4);
  }
  releaseMetaInfo();
  forgetReaderBlocks();
  // Comes last, since the loop above still needs the directory's entries.
  igDirectory::userRelease();
}

// While a file is open for binary reading the position must point into the current chunk; in any
// other case, including no open file, it is taken as a place in the object buffer.
void igIGBFile::setRecordPosition(void* position) {
  if (_file && _file->_openMode == igFile::kReadBinary) {
    // Goes through the reader's own move instead of storing the place here, because the counts of
    // consumed and unread bytes must stay in step with it.
    moveReadPosition(static_cast<char*>(position));
    return;
  }
  _objectBufferPlace = static_cast<char*>(position);
}

// Uses the same test as setRecordPosition, so a position taken here can be handed back there while
// the mode is unchanged. With `_chunkPlace` at 40, a reader gets the address 40 bytes into the
// chunk.
void* igIGBFile::getRecordPosition() {
  if (_file && _file->_openMode == igFile::kReadBinary) return _chunk + _chunkPlace;
  return _objectBufferPlace;
}

// The choice is made afresh on each call and not stored, so a pool or context set later takes
// effect from the next call.
igMemoryPool* igIGBFile::getTemporaryMemoryPool() {
  if (_temporaryMemoryPool) return _temporaryMemoryPool;
  // A context that has no temporary pool falls through to the file's own pool instead of answering
  // null.
  if (_memoryPoolContext)
    if (igMemoryPool* pool = _memoryPoolContext->getMemoryPool(kIGMemoryPoolHandleTemporary)) return pool;
  return getMemoryPool();
}

// Stores the shared instances without taking a reference, which matches their uncounted rows in
// the field table.
void igIGBFile::setConversionFields() {
  imf = igIntMetaField::getClassTypeInstance();
  smf = igShortMetaField::getClassTypeInstance();
}

// Both separators count, even mixed: "data/maps\level.igb" gives "level.igb", extension included.
// A path that ends in a separator gives an empty name.
void igIGBFile::nameAfterFile(const char* fileName) {
  // An empty name counts as no name, so a directory named "" is still named after its file.
  if (getName() && *getName()) return;
  if (!fileName) return;
  const char* last = fileName;
  for (const char* at = fileName; *at; ++at)
    if (*at == '/' || *at == '\\') last = at + 1;
  setName(last);
}

// Finds the list through the class's registration index, making the outer list and then the
// class's own list when they are missing. The caller borrows the result: `_entryPool` keeps the
// reference.
igObjectList* igIGBFile::getSharedEntryList(igMetaObject* entryClass) {
  // A class without an index has no slot to use, and a negative index must not reach the list
  // calls below.
  if (!entryClass || entryClass->_index < 0) return nullptr;
  igMemoryPool* pool = getTemporaryMemoryPool();
  if (!_entryPool && !(_entryPool = igObjectList::instantiateFromPool(pool))) return nullptr;
  const int index = entryClass->_index;
  // Grows just far enough to hold the slot: index 12 in a list of 5 makes the count 13. The count
  // is tested again afterwards because growing may fail for lack of memory.
  if (_entryPool->getCount() <= index) _entryPool->setCount(index + 1);
  if (_entryPool->getCount() <= index) return nullptr;
  igObject* held = _entryPool->get(index);
  // An empty slot, or one holding something other than an object list, is filled with a new list
  // below.
  if (held && held->isOfType(igObjectList::getClassMeta())) return static_cast<igObjectList*>(held);
  igObjectList* list = igObjectList::instantiateFromPool(pool);
  if (!list) return nullptr;
  _entryPool->set(index, list);
  // Drops the creation reference; the slot's own reference keeps the list alive, so the pointer
  // returned next stays valid as long as the slot holds it.
  list->release();
  return list;
}

}  // namespace Gap::Core
