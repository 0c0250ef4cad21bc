// What the kit's file-system calls share. Private to platform/kit.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/cri_fs.h"
#include "platform/kit/kru_archive.h"
#include "platform/psptypes.h"

struct CriFsBinderObj {
  bool used = false;
  // The binder's latest bind, 0 none.
  CriFsBindId bindId = 0;
};

struct CriFsLoaderObj {
  bool used = false;
  CriFsLoaderStatus status = CRIFSLOADER_STATUS_STOP;
  std::string path;
  // Next byte to read in the file, bytes still to read, where they go.
  int64_t position = 0;
  int64_t remaining = 0;
  uint8_t* destination = nullptr;
  // Open descriptor of `path`, or -1.
  SceUID file = -1;
};

namespace platform::kit::detail {

struct Bind {
  CriFsBindId id = 0;
  CriFsBinderHn binder = nullptr;
  CriFsBinderStatus status = CRIFSBINDER_STATUS_NONE;
  // The file read: the archive, or the installed file holding it.
  std::string path;
  bool inFile = false;
  uint8_t* work = nullptr;
  int32_t workSize = 0;
  uint64_t fileSize = 0;
  KruIndex index;
};

struct FileSystemKit {
  bool started = false;
  CriFsConfig config{};
  CriErrCbFunc errorCallback = nullptr;
  SceUID powerCallback = -1;
  int32_t serverPriority = 0;
  bool stickLocked = false;
  CriFsBindId nextBindId = 1;
  std::vector<CriFsBinderObj> binders;
  std::vector<CriFsLoaderObj> loaders;
  std::vector<Bind> binds;
};

FileSystemKit& fileSystem();

// Reports an error through the callback set by criErr_SetCallback.
void reportError(const char* what, const std::string& path);
// True for a path on the memory stick ("ms0:", any case).
bool onMemoryStick(const std::string& path);
// True when the kit may touch the file at `path` now.
bool mayAccess(const std::string& path);

// The bind of an id (nullptr when none) and the complete bind of a binder.
Bind* findBind(CriFsBindId id);
const Bind* boundArchive(CriFsBinderHn binder);
// The header of the container at `path` read through `area`: its index size
// (0 when it is missing or not a container).
uint32_t analyseContainer(const char* path, void* area, int32_t areaSize);
// Runs a pending bind to its end.
void runBind(Bind& bind);
// Reads a loader's next chunk.
void runLoader(CriFsLoaderObj& loader);
// Closes a loader's file; its read goes on from its position later.
void closeLoaderFile(CriFsLoaderObj& loader);
bool validBinder(CriFsBinderHn binder);

// Claims the first unused record of `slots` (binders, loaders) as a new
// handle: CRIERR_NG before the start, CRIERR_FAILED_TO_ALLOCATE_MEMORY when
// all are in use.
template <class Slot>
CriError claimSlot(std::vector<Slot>& slots, Slot** handle) {
  if (!handle) return CRIERR_INVALID_PARAMETER;
  *handle = nullptr;
  if (!fileSystem().started) return CRIERR_NG;
  for (Slot& slot : slots) {
    if (slot.used) continue;
    slot = Slot();
    slot.used = true;
    *handle = &slot;
    return CRIERR_OK;
  }
  return CRIERR_FAILED_TO_ALLOCATE_MEMORY;
}

// True when `handle` is a record of `slots` in use.
template <class Slot>
bool slotInUse(std::vector<Slot>& slots, const Slot* handle) {
  for (const Slot& slot : slots)
    if (&slot == handle) return slot.used;
  return false;
}

}  // namespace platform::kit::detail
