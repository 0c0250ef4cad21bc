#include "engine/core/io/igIGBFile.h"

#include "engine/core/io/igDirEntry.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igObjectListFields.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

namespace {

// How each reflected field of the class is described.
enum class Kind { kInt, kBool, kBlock, kObject, kUncounted, kRaw, kString };

struct FieldRow {
  const char* name;
  Kind kind;
  int offset;
  int defaultValue;  // ints and bools
  igMetaGetter target;  // object references
  bool persistent;
};

igMetaObject* fileTarget() { return igFile::getClassMetaStorage(); }
igMetaObject* metaFieldListTarget() { return igMetaFieldList::getClassMetaStorage(); }
igMetaObject* stringRefListTarget() { return igStringRefList::getClassMetaStorage(); }
igMetaObject* metaObjectListTarget() { return igMetaObjectList::getClassMetaStorage(); }
igMetaObject* metaFieldTarget() { return igMetaField::getClassMetaStorage(); }
igMetaObject* intListTarget() { return igIntList::getClassMetaStorage(); }
igMetaObject* poolTarget() { return igMemoryPool::getClassMetaStorage(); }
igMetaObject* objectListTarget() { return igObjectList::getClassMetaStorage(); }
igMetaObject* contextTarget() { return igMemoryPoolContext::getClassMetaStorage(); }

igMetaFieldCreator creatorOf(Kind kind) {
  switch (kind) {
    case Kind::kInt:
      return &igCreateMetaField<igIntMetaField>;
    case Kind::kBool:
      return &igCreateMetaField<igBoolMetaField>;
    case Kind::kBlock:
      return &igCreateMetaField<igMemoryRefMetaField>;
    case Kind::kObject:
    case Kind::kUncounted:
      return &igCreateMetaField<igObjectRefMetaField>;
    case Kind::kRaw:
      return &igCreateMetaField<igRawRefMetaField>;
    case Kind::kString:
      return &igCreateMetaField<igStringMetaField>;
  }
  return nullptr;
}

void setupIGBFileFields() {
  using F = igIGBFile;
  const FieldRow rows[] = {
      {"_magicCookie", Kind::kInt, igOffsetOf(&F::_magicCookie), igIGBFile::kMagicCookie, nullptr, true},
      {"_magicVersion", Kind::kInt, igOffsetOf(&F::_magicVersion), igIGBFile::kWrittenVersion, nullptr, true},
      {"_file", Kind::kObject, igOffsetOf(&F::_file), 0, &fileTarget, false},
      {"_majorVersion", Kind::kInt, igOffsetOf(&F::_majorVersion), 0, nullptr, true},
      {"_minorVersion", Kind::kInt, igOffsetOf(&F::_minorVersion), 0, nullptr, true},
      {"_hasTemplates", Kind::kBool, igOffsetOf(&F::_hasTemplates), 0, nullptr, true},
      {"_entryCount", Kind::kInt, igOffsetOf(&F::_entryCount), 0, nullptr, true},
      {"_indexBufferSize", Kind::kInt, igOffsetOf(&F::_indexBufferSize), 0, nullptr, true},
      {"_indexBuffer", Kind::kBlock, igOffsetOf(&F::_indexBuffer), 0, nullptr, true},
      {"_stringBufferSize", Kind::kInt, igOffsetOf(&F::_stringBufferSize), 0, nullptr, true},
      {"_stringBuffer", Kind::kBlock, igOffsetOf(&F::_stringBuffer), 0, nullptr, true},
      {"_entryBufferSize", Kind::kInt, igOffsetOf(&F::_entryBufferSize), 0, nullptr, true},
      {"_metaObjectCount", Kind::kInt, igOffsetOf(&F::_metaObjectCount), 0, nullptr, true},
      {"_metaObjectBufferSize", Kind::kInt, igOffsetOf(&F::_metaObjectBufferSize), 0, nullptr, true},
      {"_metaFieldCount", Kind::kInt, igOffsetOf(&F::_metaFieldCount), 0, nullptr, true},
      {"_metaFieldBufferSize", Kind::kInt, igOffsetOf(&F::_metaFieldBufferSize), 0, nullptr, true},
      {"_objectCount", Kind::kInt, igOffsetOf(&F::_objectCount), 0, nullptr, true},
      {"_objectBufferSize", Kind::kInt, igOffsetOf(&F::_objectBufferSize), 0, nullptr, true},
      {"_memoryRefCount", Kind::kInt, igOffsetOf(&F::_memoryRefCount), 0, nullptr, true},
      {"_memoryRefBufferSize", Kind::kInt, igOffsetOf(&F::_memoryRefBufferSize), 0, nullptr, true},
      {"_userLoadFunction", Kind::kRaw, igOffsetOf(&F::_userLoadFunction), 0, nullptr, false},
      {"_forceChunkSize", Kind::kInt, igOffsetOf(&F::_forceChunkSize), -1, nullptr, true},
      {"_endianSwap", Kind::kBool, igOffsetOf(&F::_endianSwap), 0, nullptr, true},
      {"_metaObjectBuffer", Kind::kBlock, igOffsetOf(&F::_metaObjectBuffer), 0, nullptr, true},
      {"_dirBuf", Kind::kBlock, igOffsetOf(&F::_dirBuf), 0, nullptr, true},
      {"_objBuf", Kind::kBlock, igOffsetOf(&F::_objBuf), 0, nullptr, true},
      {"_mfBuf", Kind::kBlock, igOffsetOf(&F::_mfBuf), 0, nullptr, true},
      {"_metaFieldListInFile", Kind::kObject, igOffsetOf(&F::_metaFieldListInFile), 0, &metaFieldListTarget, true},
      {"_metaFieldNamesInFile", Kind::kObject, igOffsetOf(&F::_metaFieldNamesInFile), 0, &stringRefListTarget,
       true},
      {"_metaObjectListInFile", Kind::kObject, igOffsetOf(&F::_metaObjectListInFile), 0, &metaObjectListTarget,
       true},
      {"_autoOpened", Kind::kInt, igOffsetOf(&F::_autoOpened), 0, nullptr, true},
      {"_basePath", Kind::kBlock, igOffsetOf(&F::_basePath), 0, nullptr, true},
      {"imf", Kind::kUncounted, igOffsetOf(&F::imf), 0, &metaFieldTarget, true},
      {"smf", Kind::kUncounted, igOffsetOf(&F::smf), 0, &metaFieldTarget, true},
      {"_hasInfo", Kind::kBool, igOffsetOf(&F::_hasInfo), 0, nullptr, true},
      {"_hasExternal", Kind::kBool, igOffsetOf(&F::_hasExternal), 0, nullptr, true},
      {"_sharedEntries", Kind::kBool, igOffsetOf(&F::_sharedEntries), 0, nullptr, true},
      {"_hasVersion1Cruft", Kind::kBool, igOffsetOf(&F::_hasVersion1Cruft), 0, nullptr, true},
      {"_version1CruftMultiply", Kind::kInt, igOffsetOf(&F::_version1CruftMultiply), 0, nullptr, true},
      {"_infoListPlace", Kind::kInt, igOffsetOf(&F::_infoListPlace), -1, nullptr, true},
      {"_externalDirectoryBuffer", Kind::kBlock, igOffsetOf(&F::_externalDirectoryBuffer), 0, nullptr, true},
      {"_externalDirectoryBufferSize", Kind::kInt, igOffsetOf(&F::_externalDirectoryBufferSize), 0, nullptr, true},
      {"_previousResourceFilePath", Kind::kString, igOffsetOf(&F::_previousResourceFilePath), 0, nullptr, true},
      {"_alignmentBuffer", Kind::kBlock, igOffsetOf(&F::_alignmentBuffer), 0, nullptr, true},
      {"_alignmentBufferSize", Kind::kInt, igOffsetOf(&F::_alignmentBufferSize), 0, nullptr, true},
      {"_alignmentListInFile", Kind::kObject, igOffsetOf(&F::_alignmentListInFile), 0, &intListTarget, true},
      {"_alignmentCount", Kind::kInt, igOffsetOf(&F::_alignmentCount), 0, nullptr, true},
      {"_objectBufferPlace", Kind::kBlock, igOffsetOf(&F::_objectBufferPlace), 0, nullptr, true},
      {"_memoryBufferPlace", Kind::kInt, igOffsetOf(&F::_memoryBufferPlace), 0, nullptr, true},
      {"_chunkSize", Kind::kInt, igOffsetOf(&F::_chunkSize), -1, nullptr, true},
      {"_chunk", Kind::kBlock, igOffsetOf(&F::_chunk), 0, nullptr, true},
      {"_chunkPlace", Kind::kInt, igOffsetOf(&F::_chunkPlace), 0, nullptr, true},
      {"_bufferPlace", Kind::kInt, igOffsetOf(&F::_bufferPlace), 0, nullptr, true},
      {"_bufferSize", Kind::kInt, igOffsetOf(&F::_bufferSize), -1, nullptr, true},
      {"_memoryBytesCopied", Kind::kInt, igOffsetOf(&F::_memoryBytesCopied), 0, nullptr, true},
      {"_bytesRemainingInChunk", Kind::kInt, igOffsetOf(&F::_bytesRemainingInChunk), 0, nullptr, true},
      {"_hasCriticalFailure", Kind::kBool, igOffsetOf(&F::_hasCriticalFailure), 0, nullptr, true},
      {"_autoReadFilePostProcessState", Kind::kBool, igOffsetOf(&F::_autoReadFilePostProcessState), 1, nullptr,
       true},
      {"_autoWriteFilePostProcessState", Kind::kBool, igOffsetOf(&F::_autoWriteFilePostProcessState), 1, nullptr,
       true},
      {"_readFilePostProcessedState", Kind::kBool, igOffsetOf(&F::_readFilePostProcessedState), 0, nullptr, true},
      {"_temporaryMemoryPool", Kind::kObject, igOffsetOf(&F::_temporaryMemoryPool), 0, &poolTarget, true},
      {"_dataMemoryPool", Kind::kObject, igOffsetOf(&F::_dataMemoryPool), 0, &poolTarget, true},
      {"_objectMemoryPool", Kind::kObject, igOffsetOf(&F::_objectMemoryPool), 0, &poolTarget, true},
      {"_entryPool", Kind::kObject, igOffsetOf(&F::_entryPool), 0, &objectListTarget, true},
      {"_metaObjectPersistentFieldList", Kind::kObject, igOffsetOf(&F::_metaObjectPersistentFieldList), 0,
       &objectListTarget, true},
      {"_metaObjectConstructFieldList", Kind::kObject, igOffsetOf(&F::_metaObjectConstructFieldList), 0,
       &objectListTarget, true},
      {"_metaObjectResetFieldList", Kind::kObject, igOffsetOf(&F::_metaObjectResetFieldList), 0, &objectListTarget,
       true},
      // The reader's cache class; an object list of per-class field lists.
      {"_metaObjectInfoList", Kind::kObject, igOffsetOf(&F::_metaObjectInfoList), 0, &objectListTarget, true},
      {"_cacheMetaInfo", Kind::kBool, igOffsetOf(&F::_cacheMetaInfo), 0, nullptr, true},
      {"_hasMemoryPoolNames", Kind::kBool, igOffsetOf(&F::_hasMemoryPoolNames), 0, nullptr, true},
      {"_memoryPoolNameBufferSize", Kind::kInt, igOffsetOf(&F::_memoryPoolNameBufferSize), 0, nullptr, true},
      {"_memoryPoolNameBuffer", Kind::kBlock, igOffsetOf(&F::_memoryPoolNameBuffer), 0, nullptr, true},
      {"_memoryPoolHandles", Kind::kObject, igOffsetOf(&F::_memoryPoolHandles), 0, &intListTarget, true},
      {"_memoryPoolContext", Kind::kUncounted, igOffsetOf(&F::_memoryPoolContext), 0, &contextTarget, true},
  };
  constexpr int kCount = sizeof rows / sizeof rows[0];

  igMetaObject* meta = igIGBFile::_Meta;
  // The list base's fields describe the entries, which the file's own
  // sections carry; the class's own copies, so that other lists keep theirs.
  for (const char* inherited : {"_count", "_capacity", "_data"})
    if (igMetaField* field = igOwnCopyOfField(meta, inherited)) field->_persistent = false;

  const int first = meta->getMetaFieldCount();
  igMetaFieldCreator creators[kCount];
  const char* names[kCount];
  int offsets[kCount];
  for (int i = 0; i < kCount; ++i) {
    creators[i] = creatorOf(rows[i].kind);
    names[i] = rows[i].name;
    offsets[i] = rows[i].offset;
  }
  meta->instantiateAndAppendMetaFields(creators, kCount);
  for (int i = 0; i < kCount; ++i) {
    const FieldRow& row = rows[i];
    igMetaField* field = meta->getMetaField(first + i);
    field->_persistent = row.persistent;
    switch (row.kind) {
      case Kind::kInt:
        static_cast<igIntMetaField*>(field)->setDefault(row.defaultValue);
        break;
      case Kind::kBool:
        static_cast<igBoolMetaField*>(field)->setDefault(row.defaultValue != 0);
        break;
      case Kind::kBlock:
        // Section buffers and cursors are managed by the reader and writer.
        static_cast<igMemoryRefMetaField*>(field)->_memType = igCharMetaField::getClassTypeInstance();
        break;
      case Kind::kObject:
      case Kind::kUncounted: {
        auto* reference = static_cast<igObjectRefMetaField*>(field);
        reference->_metaObject = row.target();
        reference->_refCounted = row.kind == Kind::kObject;
        break;
      }
      case Kind::kRaw:
      case Kind::kString:
        break;
    }
  }
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kIGBFileDependencies[] = {&igFile::registerClass,          &igMetaFieldList::registerClass,
                                                &igStringRefList::registerClass, &igMetaObjectList::registerClass,
                                                &igIntList::registerClass,       &igObjectList::registerClass,
                                                nullptr};

}  // namespace

IG_DEFINE_META(igIGBFile, igDirectory, .fieldSetup = &setupIGBFileFields, .dependencies = kIGBFileDependencies,
               .libraryGuard = &igCoreLibraryGuard)

void igIGBFile::userRelease() {
  // A shared directory's slots each hold a reference in `_refList`; the
  // entries give them back before the lists go.
  if (_refList) {
    void** refs = static_cast<void**>(_refList->getData());
    for (int i = 0; i < getCount() && i < _refList->getCount(); ++i)
      if (auto* entry = static_cast<igDirEntry*>(get(i))) entry->releaseSharedRef(refs[i]);
    _refList->setCount(0, 4);
  }
  igDirectory::userRelease();
}

void igIGBFile::setRecordPosition(void* position) {
  if (_file && _file->_openMode == igFile::kReadBinary) {
    moveReadPosition(static_cast<char*>(position));
    return;
  }
  _objectBufferPlace = static_cast<char*>(position);
}

void* igIGBFile::getRecordPosition() {
  if (_file && _file->_openMode == igFile::kReadBinary) return _chunk + _chunkPlace;
  return _objectBufferPlace;
}

igMemoryPool* igIGBFile::getTemporaryMemoryPool() {
  if (_temporaryMemoryPool) return _temporaryMemoryPool;
  if (_memoryPoolContext)
    if (igMemoryPool* pool = _memoryPoolContext->getMemoryPool(kIGMemoryPoolHandleTemporary)) return pool;
  return getMemoryPool();
}

void igIGBFile::setConversionFields() {
  imf = igIntMetaField::getClassTypeInstance();
  smf = igShortMetaField::getClassTypeInstance();
}

void igIGBFile::nameAfterFile(const char* fileName) {
  if (getName() && *getName()) return;
  if (!fileName) return;
  const char* last = fileName;
  for (const char* at = fileName; *at; ++at)
    if (*at == '/' || *at == '\\') last = at + 1;
  setName(last);
}

igObjectList* igIGBFile::getSharedEntryList(igMetaObject* entryClass) {
  if (!entryClass || entryClass->_index < 0) return nullptr;
  igMemoryPool* pool = getTemporaryMemoryPool();
  if (!_entryPool && !(_entryPool = igObjectList::instantiateFromPool(pool))) return nullptr;
  const int index = entryClass->_index;
  if (_entryPool->getCount() <= index) _entryPool->setCount(index + 1);
  if (_entryPool->getCount() <= index) return nullptr;
  igObject* held = _entryPool->get(index);
  if (held && held->isOfType(igObjectList::getClassMeta())) return static_cast<igObjectList*>(held);
  igObjectList* list = igObjectList::instantiateFromPool(pool);
  if (!list) return nullptr;
  _entryPool->set(index, list);
  list->release();
  return list;
}

}  // namespace Gap::Core
