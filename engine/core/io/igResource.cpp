/*
 * Loads IGB files by name and hands them out as directories. load either reads at once on the
 * calling thread or, in asynchronous mode, queues the file for the load thread; both routes set
 * the file up in createFile and put it on the pending list first. Lookups search the loaded or the
 * pending list under one semaphore and return a counted reference. Load references are separate: a
 * request that yields a directory adds one, and unloadDirectory gives one back through unload.
 */
#include "engine/core/io/igResource.h"

#include <cstdio>
#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igInfo.h"
#include "engine/core/io/igInfoList.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igQueue.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/core/services/igThread.h"
#include "engine/core/services/igThreadManager.h"

namespace Gap::Core {

namespace {

// Synchronous reads running on this thread. A name asked for while one runs
// comes from the file being read (its external directories), so it must
// stay inside that file's folder.
thread_local int tReadsInProgress = 0;

const igClassFunction kResourceDependencies[] = {&igIGBFile::registerClass, nullptr};

// Stores a pool into a file's counted pool field, only when one is given.
void sharePool(igMemoryPool*& slot, igMemoryPool* pool) {
  if (!pool) return;
  // The new reference is taken first, so storing the pool the slot already holds cannot free it in
  // between.
  pool->addRef();
  igObject::releaseIfSet(slot);
  slot = pool;
}

// Lets go of the reference a field holds and empties it.
template <class T>
void drop(T*& held) {
  igObject::releaseIfSet(held);
  held = nullptr;
}

}  // namespace

// The two directory lists are constructed with the object, so the code below appends to them
// unchecked. The pools are uncounted here, so whoever sets one must keep it alive.
IG_FIELDS(igResource) = {
    IG_FIELD(igObjectRefMetaField, _imageDirectory),
    IG_FIELD(igObjectRefMetaField, _directoryList).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _directoryPendingList).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _directoryListSemaphore).transient(),
    IG_FIELD(igStringMetaField, _relativeFilePath),
    IG_FIELD(igStringMetaField, _absoluteFilePath),
    IG_FIELD(igBoolMetaField, _asynchronousLoadState),
    IG_FIELD(igObjectRefMetaField, _loadQueue),
    IG_FIELD(igObjectRefMetaField, _loadThread),
    IG_FIELD(igBoolMetaField, _autoCompatibility).value(true),
    IG_FIELD(igObjectRefMetaField, _alignmentStrings).transient(),
    IG_FIELD(igObjectRefMetaField, _alignmentValues).transient(),
    IG_FIELD(igBoolMetaField, _postProcessAsynchronousFilesState).value(true),
    IG_FIELD(igObjectRefMetaField, _temporaryMemoryPool).uncounted(),
    IG_FIELD(igObjectRefMetaField, _dataMemoryPool).uncounted(),
    IG_FIELD(igObjectRefMetaField, _objectMemoryPool).uncounted(),
    IG_FIELD(igBoolMetaField, _IGBSharingState).value(true),
    IG_FIELD(igIntMetaField, _IGBChunkSize).value(0x20000),
    IG_FIELD(igBoolMetaField, _useMemoryPoolAssignmentsState).value(true),
    IG_FIELD(igObjectRefMetaField, _memoryPoolContext).uncounted(),
};

IG_DEFINE_META(igResource, igObject, .runTimeOnly = true, .fields = &igResource::_fields,
               .dependencies = kResourceDependencies, .libraryGuard = &igCoreLibraryGuard)

igResource* igResource::getInstance() {
  igCoreState* state = igCoreState::getInstance();
  return state ? state->_resource : nullptr;
}

void igResource::userRelease() {
  // Loading stops first, because the lists are then walked without the lock.
  if (_asynchronousLoadState) stopAsynchronousLoading();
  // Directories released with the lists below must not unload their
  // external directories through this manager while its lists go.
  for (igDirectoryList* list : {_directoryList, _directoryPendingList})
    for (int i = 0; list && i < list->getCount(); ++i)
      if (auto* directory = static_cast<igDirectory*>(list->get(i)))
        if (directory->_managingResource == this) directory->_managingResource = nullptr;
  if (_imageDirectory && _imageDirectory->_managingResource == this) _imageDirectory->_managingResource = nullptr;
  drop(_alignmentStrings);
  drop(_alignmentValues);
  igObject::userRelease();
}

// --- Lists -----------------------------------------------------------------------------

int igResource::lockDirectoryList() { return _directoryListSemaphore ? _directoryListSemaphore->wait(true) : 0; }

// Without a semaphore both calls do nothing and return 0; stopAsynchronousLoading leaves the
// manager in that state.
int igResource::unlockDirectoryList() { return _directoryListSemaphore ? _directoryListSemaphore->signal() : 0; }

void igResource::addDirectory(igDirectory* directory) {
  lockDirectoryList();
  _directoryList->append(directory);
  unlockDirectoryList();
}

void igResource::addPendingDirectory(igDirectory* directory) {
  lockDirectoryList();
  _directoryPendingList->append(directory);
  unlockDirectoryList();
}

// The match is exact and case-sensitive, and the first one wins. The reference is taken before
// unlocking, so another thread cannot free the directory before the caller has it.
igDirectory* igResource::findIn(igDirectoryList* list, const char* name) {
  if (!name || !list) return nullptr;
  igDirectory* found = nullptr;
  lockDirectoryList();
  for (int i = 0; i < list->getCount() && !found; ++i) {
    auto* directory = static_cast<igDirectory*>(list->get(i));
    if (directory && directory->getName() && std::strcmp(directory->getName(), name) == 0) found = directory;
  }
  if (found) found->addRef();
  unlockDirectoryList();
  return found;
}

// --- Finding -------------------------------------------------------------------------------

igDirectory* igResource::getDirectory(const char* name) {
  // The image directory is made on first request, so its name bypasses the list search.
  // getImageDirectory adds no reference, so one is added here to match findIn.
  if (name && std::strcmp(name, kImageDirectoryName) == 0) {
    igDirectory* image = getImageDirectory();
    igObject::addRefIfSet(image);
    return image;
  }
  return findIn(_directoryList, name);
}

igDirectory* igResource::getPendingDirectory(const char* name) { return findIn(_directoryPendingList, name); }

igDirectory* igResource::getImageDirectory() {
  if (_imageDirectory) return _imageDirectory;
  // The manager's field takes the creation reference.
  _imageDirectory = igDirectory::instantiateFromPool(getMemoryPool());
  if (!_imageDirectory) return nullptr;
  _imageDirectory->setName(kImageDirectoryName);
  _imageDirectory->_managingResource = this;
  addDirectory(_imageDirectory);
  return _imageDirectory;
}

// index counts only infos of the named type: with types image, scene, image, index 1 of image
// yields the third info. An unknown class or directory, or an index beyond the matches, gives
// null.
igInfo* igResource::getInfo(const char* directoryName, const char* className, int index) {
  igMetaObject* meta = className ? igMetaObject::findMetaObject(className) : nullptr;
  if (!meta) return nullptr;
  igDirectory* directory = getDirectory(directoryName);
  if (!directory) return nullptr;
  igInfo* result = nullptr;
  int matches = 0;
  for (int i = 0; i < directory->getInfoCount() && !result; ++i) {
    igInfo* info = directory->getInfo(i);
    if (info && info->isOfType(meta) && matches++ == index) result = info;
  }
  // The directory stays listed, and keeps the info.
  directory->release();
  return result;
}

// --- Loading --------------------------------------------------------------------------------

igIGBFile* igResource::createFile(const char* name, bool withGate, bool& pushed) {
  // Settled before the file is made, so a caller must pop the context when this is true even if
  // null comes back.
  pushed = false;
  // The file object comes from the manager's temporary pool, else, with a context set, from the
  // current context's temporary pool, else from the manager's own pool.
  igMemoryPool* pool = _temporaryMemoryPool;
  if (_memoryPoolContext) {
    pushed = igMemoryPoolContext::push(_memoryPoolContext) == 0;
    if (!pool)
      if (igMemoryPoolContext* current = igMemoryPoolContext::getCurrent())
        pool = current->getMemoryPool(kIGMemoryPoolHandleTemporary);
  }
  if (!pool) pool = getMemoryPool();
  igIGBFile* file = igIGBFile::instantiateFromPool(pool);
  if (!file) return nullptr;
  file->_sharingState = _IGBSharingState;
  file->_forceChunkSize = _IGBChunkSize;
  file->_useMemoryPoolAssignmentsState = _useMemoryPoolAssignmentsState;
  sharePool(file->_temporaryMemoryPool, _temporaryMemoryPool);
  sharePool(file->_dataMemoryPool, _dataMemoryPool);
  sharePool(file->_objectMemoryPool, _objectMemoryPool);
  if (_memoryPoolContext) file->_memoryPoolContext = _memoryPoolContext;
  // load alone asks for the gate. A synchronous read made in asynchronous mode still takes the
  // post-processing setting; otherwise the file keeps its default.
  if (withGate) {
    file->createLoadPendingSemaphore();
    file->_autoReadFilePostProcessState = _postProcessAsynchronousFilesState;
  } else if (_asynchronousLoadState) {
    file->_autoReadFilePostProcessState = _postProcessAsynchronousFilesState;
  }
  file->_validState = false;
  file->setLoadPending(true);
  file->setName(name);
  file->_managingResource = this;
  file->addLoadReference();
  return file;
}

igDirectory* igResource::load(const char* name) {
  if (!_asynchronousLoadState) return loadSynchronous(name);
  if (!name) return nullptr;
  // A known name is not read again but gets one more load reference. It may still be pending, so
  // the returned directory need not be loaded yet.
  igDirectory* known = getDirectory(name);
  if (!known) known = getPendingDirectory(name);
  if (known) {
    known->release();
    known->addLoadReference();
    return known;
  }
  bool pushed = false;
  igIGBFile* file = createFile(name, true, pushed);
  if (file) {
    addPendingDirectory(file);
    // The queue's reference, given back by whoever takes the file off it.
    file->addRef();
    // A result other than 0 counts as refused. With no queue or a refusal nobody will take the
    // file off, so the queue's reference is given back here.
    if (!_loadQueue || _loadQueue->insert(file, true) != 0) file->release();
  }
  if (pushed) igMemoryPoolContext::pop();
  if (file) file->release();
  return file;
}

igDirectory* igResource::loadSynchronous(const char* name) {
  if (!name) return nullptr;
  // The outermost read starts with the count at 0 and may name any path; names met during it are
  // confined, so "../a.igb" is refused there while "tex/a.igb" passes.
  if (tReadsInProgress > 0 && !isConfinedName(name)) {
    igReportError(
        "igResource::loadSynchronous() - refused external file name \"%s\": it leaves the folder of the "
        "file that names it\n",
        name);
    return nullptr;
  }
  if (igDirectory* loaded = getDirectory(name)) {
    loaded->addLoadReference();
    loaded->release();
    return loaded;
  }
  if (igDirectory* pending = getPendingDirectory(name)) {
    // Being read further up this load (a file that refers to itself, maybe
    // through others): reading it again would never end.
    pending->release();
    return nullptr;
  }
  bool pushed = false;
  igIGBFile* file = createFile(name, false, pushed);
  if (file) {
    addPendingDirectory(file);
    // This is a counter and not a flag because a nested load that ends must leave the check on for
    // the read around it.
    ++tReadsInProgress;
    readDirectoryFile(file);
    --tReadsInProgress;
    // The reference from createFile keeps the file alive between leaving the pending list and
    // joining the other; it is released at the end.
    lockDirectoryList();
    _directoryPendingList->remove(file);
    unlockDirectoryList();
    // Listed whether or not the read worked: the caller checks the file.
    addDirectory(file);
  }
  if (pushed) igMemoryPoolContext::pop();
  if (file) file->release();
  return file;
}

// Tries the folders and then the bare name until a read returns more than 0. With folders "data"
// and "/game", "a.igb" is tried as "data/a.igb", "/game/a.igb" and "a.igb". The file comes back
// whether or not one worked.
igIGBFile* igResource::readDirectoryFile(igIGBFile* file) {
  if (!file) return file;
  const char* name = file->getName() ? file->getName() : "";
  char path[kPathBufferSize];
  bool read = false;
  for (const igStringRef* folder : {&_relativeFilePath, &_absoluteFilePath}) {
    const char* text = folder->getString();
    if (read || !text || !*text) continue;
    // A joined name cut short by the buffer would name another file.
    const int length = std::snprintf(path, sizeof path, "%s/%s", text, name);
    if (length < 0 || length >= static_cast<int>(sizeof path)) continue;
    read = file->readFile(path) > 0;
  }
  if (!read) file->readFile(name);
  return file;
}

void igResource::unloadDirectory(const char* name) {
  // This reference keeps the directory usable after unload, for the checks below, until the
  // release at the end.
  igDirectory* directory = getDirectory(name);
  if (!directory) return;
  if (!directory->_managingResource) directory->_managingResource = this;
  const int count = directory->unload();
  // The manager read the file, so the blocks no object took over are its
  // own to give back once the last load reference has gone.
  if (count < 1 && directory->isOfType(igIGBFile::getClassMeta()))
    static_cast<igIGBFile*>(directory)->freeReaderBlocks();
  if (directory == _imageDirectory && count < 1) {
    _imageDirectory->release();
    _imageDirectory = nullptr;
  }
  directory->release();
}

// --- Settings -----------------------------------------------------------------------------------

void igResource::addAlignment(const char* typeName, int alignment) {
  // The lists run in parallel, the value at an index belonging to the name there, so both must
  // grow together. The first alignment for a name stays: after "Vertex" with 16, "vertex" with 32
  // changes nothing.
  if (!_alignmentStrings) _alignmentStrings = igStringObjList::instantiateFromPool(getMemoryPool());
  if (!_alignmentValues) _alignmentValues = igIntList::instantiateFromPool(getMemoryPool());
  if (!_alignmentStrings || !_alignmentValues) return;
  const char* text = typeName ? typeName : "";
  for (int i = 0; i < _alignmentStrings->getCount(); ++i) {
    igStringObj* recorded = _alignmentStrings->getString(i);
    if (igStringObj::compareNoCase(recorded ? recorded->getText() : "", text) == 0) return;
  }
  igStringObj* entry = igStringObj::instantiateFromPool(getMemoryPool());
  if (!entry) return;
  entry->set(typeName);
  _alignmentStrings->append(entry);
  entry->release();
  _alignmentValues->appendArraySized(1, &alignment, igIntList::kElementSize);
}

void igResource::applyAutoCompatibility(igDirectory* directory) {
  // This only switches the state on: with the setting off the directory keeps what it had.
  if (_autoCompatibility && directory) directory->_compatibleState = true;
}

void igResource::stopAsynchronousLoading() {
  if (!_asynchronousLoadState) return;
  // Cleared first, so a later load reads synchronously instead of queueing for a thread that is
  // ending.
  _asynchronousLoadState = false;
  // A null item tells the load thread to end.
  if (_loadQueue) _loadQueue->insert(nullptr, true);
  if (_loadThread)
    if (igThreadManager* manager = igThreadManager::getThreadManager())
      if (igThread* current = manager->getCurrentThread()) current->waitForEnd(_loadThread);
  if (_loadQueue) _loadQueue->stopServiceThreads();
  if (_directoryListSemaphore) {
    // Taken before it is destroyed, so that a current holder finishes with the lists first.
    _directoryListSemaphore->wait(true);
    _directoryListSemaphore->destroy();
  }
  drop(_directoryListSemaphore);
  drop(_loadQueue);
  drop(_loadThread);
}

// Refuses empty names, rooted ones and those with a colon, such as a drive letter, then follows
// the folder depth part by part, with both slashes as separators. "a/../b" goes 1, 0, 1 and
// passes.
bool igResource::isConfinedName(const char* name) {
  if (!name || !*name || *name == '/' || *name == '\\' || std::strchr(name, ':')) return false;
  int depth = 0;
  const char* part = name;
  while (*part) {
    const char* end = part;
    while (*end && *end != '/' && *end != '\\') ++end;
    const int length = static_cast<int>(end - part);
    if (length == 2 && part[0] == '.' && part[1] == '.') {
      // Checked at each step and not at the end: "../a" ends at 0 but has left the folder on the
      // way.
      if (--depth < 0) return false;
    } else if (length > 0 && !(length == 1 && part[0] == '.')) {
      // Empty parts and "." add no depth. If they did, "a//../.." would go 1, 2, 1, 0 and pass; as
      // it is, it reaches -1 and is refused.
      ++depth;
    }
    part = *end ? end + 1 : end;
  }
  return true;
}

}  // namespace Gap::Core
