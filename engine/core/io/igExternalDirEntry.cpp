#include "engine/core/io/igExternalDirEntry.h"

#include <cstdio>
#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igResource.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

const igClassFunction kExternalDirEntryDependencies[] = {&igDirectory::registerClass, &igIGBFile::registerClass,
                                                         &igResource::registerClass, nullptr};

}  // namespace

IG_FIELDS(igExternalDirEntry) = {
    IG_FIELD(igStringMetaField, _directoryName).value(igExternalDirEntry::kNoDirectoryName),
    IG_FIELD(igStringMetaField, _entryName).value("default"),
    IG_FIELD(igIntMetaField, _entryIndex),
    IG_FIELD(igStringMetaField, _externalFilePath).value("").transient(),
};

IG_DEFINE_META(igExternalDirEntry, igDirEntry, .fields = &igExternalDirEntry::_fields,
               .dependencies = kExternalDirEntryDependencies, .libraryGuard = &igCoreLibraryGuard)

void igExternalDirEntry::userInitialize(bool fromFile) {
  igDirEntry::userInitialize(fromFile);
  _resolveMethod = kGlobal;
  _refType = kObjectRef;
}

void igExternalDirEntry::userRelease() {
  setRef(nullptr);
  igDirEntry::userRelease();
}

void igExternalDirEntry::setRef(void* ref) {
  igObject::addRefIfSet(static_cast<igObject*>(ref));
  igObject::releaseIfSet(static_cast<igObject*>(_ref));
  _ref = ref;
}

void igExternalDirEntry::setDirectoryName(const char* name) { _directoryName.adopt(igInternShared(name)); }

int igExternalDirEntry::allocateRef(igIGBFile* file) {
  _externalFilePath.adopt(igInternShared(file->_basePath ? file->_basePath : ""));
  loadExternal(reinterpret_cast<igExternalLoadFunction>(file->_userLoadFunction));
  void* found = _ref;
  const bool inSlot = _index >= 0 && _index < file->getEntryCount();
  if (found) {
    if (inSlot) file->setRef(_index, found);
    return 0;
  }
  igReportWarning("igIGBFile::readFile() - External Entry \"%s\" failed to load with base path (\"%s\")\n",
                  _entryName.getString() ? _entryName.getString() : "",
                  _externalFilePath.getString() ? _externalFilePath.getString() : "");
  file->_hasCriticalFailure = true;
  if (inSlot)
    file->setRef(_index, nullptr);
  else
    setRef(nullptr);
  return 1;
}

int igExternalDirEntry::loadExternal(igExternalLoadFunction userLoadFunction) {
  igResource* manager = igResource::getInstance();
  if (!manager) return 0;
  const char* name = _directoryName.getString();
  igDirectory* directory = manager->getDirectory(name);
  // A file the manager is reading further up this load is the directory
  // asked for, even though it is not listed yet.
  if (!directory) directory = manager->getPendingDirectory(name);
  if (!directory) {
    directory = igDirectory::instantiateFromPool(getMemoryPool());
    if (!directory) return 0;
    directory->setName(name);
    manager->addDirectory(directory);
  }
  directory->resolveEntryRef(this);
  // A directory still being read is not read again: files that refer to
  // each other would read each other for ever.
  if (!_ref && !directory->_loadPendingState) {
    directory->setLoadPending(true);
    loadExternalFile(userLoadFunction);
    directory->setLoadPending(false);
  }
  if (!_ref && userLoadFunction) userLoadFunction(this);
  if (_ref) {
    // Recorded in the directory, so that later entries naming the same
    // object resolve there without reading the file again.
    auto* copy = static_cast<igExternalDirEntry*>(createCopy(1));
    if (copy) {
      // The copy holds the pointer without its count until setRef.
      copy->_ref = nullptr;
      copy->setName(_entryName.getString());
      copy->_refType = kObjectRef;
      copy->setRef(_ref);
      copy->_index = directory->getEntryCount();
      directory->append(copy);
      // The per-index references stay parallel to the entries (uncounted).
      if (directory->_refList) directory->_refList->appendArraySized(1, &_ref, igPointerList::kElementSize);
      copy->release();
    }
  }
  directory->release();
  return _ref ? 1 : 0;
}

int igExternalDirEntry::loadExternalFile(igExternalLoadFunction userLoadFunction) {
  const char* name = _directoryName.getString();
  if (!igResource::isConfinedName(name)) {
    igReportError(
        "igExternalDirEntry::loadExternalFile() - refused file name \"%s\": it leaves the folder of the "
        "file that names it\n",
        name ? name : "");
    return 0;
  }
  igIGBFile* file = igIGBFile::instantiateFromPool(getMemoryPool());
  if (!file) return 0;
  file->_userLoadFunction = reinterpret_cast<void*>(userLoadFunction);
  file->readFile(name);
  const char* folder = _externalFilePath.getString();
  // Without a folder the joined name would be the bare name made absolute.
  if (file->getEntryCount() == 0 && folder && *folder) {
    const unsigned int size = static_cast<unsigned int>(std::strlen(folder) + 1 + std::strlen(name) + 1);
    if (auto* path = static_cast<char*>(poolMalloc(size))) {
      std::snprintf(path, size, "%s/%s", folder, name);
      file->readFile(path);
      poolFree(path);
    }
  }
  void* object = file->getRefByName(_entryName.getString());
  if (!object) object = file->getRefByName("root");
  setRef(object);
  // The entry's reference keeps the object alive.
  file->release();
  return _ref ? 1 : 0;
}

}  // namespace Gap::Core
