// Binders: container indexes read by path into the caller's work area.
#include <cstdio>
#include <cstring>

#include "platform/io/io.h"
#include "platform/kernel/errors.h"
#include "platform/kit/cri_fs_state.h"

namespace platform::kit::detail {

namespace {

// The size of a file open at `file`, or -1.
int64_t sizeOfOpenFile(SceUID file) {
  const SceOff size = sceIoLseek(file, 0, PSP_SEEK_END);
  // The seek back matters: callers read the header next, from wherever the position stands. If
  // either seek fails the result is -1, which callers must test before casting the size to
  // unsigned.
  if (size < 0 || sceIoLseek(file, 0, PSP_SEEK_SET) != 0) return -1;
  return size;
}

// Reads exactly `size` bytes or fails.
bool readWhole(SceUID file, void* data, uint32_t size) {
  auto* bytes = static_cast<uint8_t*>(data);
  // A read may return less than was asked, so the loop goes on from the byte where the last one
  // stopped. Reaching the end of the file early (0) fails just as an error code does, while a size
  // of 0 succeeds without a read.
  while (size > 0) {
    const int got = sceIoRead(file, bytes, size);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<uint32_t>(got);
  }
  return true;
}

bool pathFits(const char* path) {
  // strnlen stops one past the limit, so an overlong string is not walked to its end. With
  // max_path 256, a path of 256 characters passes and one of 257 or more measures 257 and fails.
  // The terminator is not counted.
  return path && path[0] &&
         strnlen(path, fileSystem().config.max_path + 1) <= static_cast<size_t>(fileSystem().config.max_path);
}

// Reads the container's index into the bind's work area; the bind's end.
CriFsBinderStatus bindContainer(Bind& bind) {
  const SceUID file = sceIoOpen(bind.path.c_str(), PSP_O_RDONLY, 0);
  if (file < 0) return CRIFSBINDER_STATUS_ERROR;
  // The status starts as an error and changes at the innermost success alone, so a failed check at
  // any depth falls through to the one close below.
  CriFsBinderStatus status = CRIFSBINDER_STATUS_ERROR;
  const int64_t fileSize = sizeOfOpenFile(file);
  uint8_t header[kKruHeaderSize];
  if (fileSize >= 0 && readWhole(file, header, sizeof header)) {
    const uint32_t indexSize = kruIndexSize(header, sizeof header, static_cast<uint64_t>(fileSize));
    // The work area must hold the whole index, header included. The cast is sound because
    // startBind refused negative sizes.
    if (indexSize > 0 && indexSize <= static_cast<uint32_t>(bind.workSize)) {
      // The header went to the stack first, so that its index size could be checked before the
      // work area is written. Copied to the front, it lets the rest be read straight behind it
      // without a seek, and parse gets the index in one piece.
      std::memcpy(bind.work, header, sizeof header);
      if (readWhole(file, bind.work + sizeof header, indexSize - kKruHeaderSize) &&
          bind.index.parse(bind.work, indexSize, static_cast<uint64_t>(fileSize))) {
        bind.fileSize = static_cast<uint64_t>(fileSize);
        status = CRIFSBINDER_STATUS_COMPLETE;
      }
    }
  }
  sceIoClose(file);
  return status;
}

// Records the bind without touching the file. The ANALYZE status is what makes a later
// criFs_ExecuteMain read the index, so the work area must stay in place after this returns.
CriError startBind(CriFsBinderHn binder, const char* path, bool inFile, void* work, int32_t workSize,
                   CriFsBindId* bindId) {
  if (!bindId) return CRIERR_INVALID_PARAMETER;
  *bindId = 0;
  if (!validBinder(binder) || !pathFits(path) || !work || workSize < static_cast<int32_t>(kKruHeaderSize))
    return CRIERR_INVALID_PARAMETER;
  // An id of 0 marks a free record. The table was sized from max_binds at the start and does not
  // grow here, so a full table ends in the allocation error.
  for (Bind& bind : fileSystem().binds) {
    if (bind.id != 0) continue;
    // Clearing the whole record keeps the index and file size of an earlier bind from showing
    // through.
    bind = Bind();
    // Ids come from a running counter and not from the slot, so a reused slot gets a new number
    // and an id kept after its unbind does not find the new bind.
    bind.id = fileSystem().nextBindId++;
    bind.binder = binder;
    bind.status = CRIFSBINDER_STATUS_ANALYZE;
    bind.path = path;
    bind.inFile = inFile;
    bind.work = static_cast<uint8_t*>(work);
    bind.workSize = workSize;
    // A binder points at its latest bind. An earlier one keeps its record and id until it is
    // unbound or the binder is destroyed, but boundArchive no longer finds it.
    binder->bindId = bind.id;
    *bindId = bind.id;
    return CRIERR_OK;
  }
  return CRIERR_FAILED_TO_ALLOCATE_MEMORY;
}

const KruEntry* contentOf(CriFsBinderHn binder, int32_t id, KruEntry& entry) {
  const Bind* bind = boundArchive(binder);
  if (!bind || !bind->index.find(static_cast<uint16_t>(id), entry)) return nullptr;
  return &entry;
}

}  // namespace

// The handle is compared by address with the records and not read through, so null or a foreign
// pointer can be tested.
bool validBinder(CriFsBinderHn binder) { return slotInUse(fileSystem().binders, binder); }

Bind* findBind(CriFsBindId id) {
  // Free records carry id 0 too, so without this test 0 would find the first free one.
  if (id == 0) return nullptr;
  for (Bind& bind : fileSystem().binds)
    if (bind.id == id) return &bind;
  return nullptr;
}

const Bind* boundArchive(CriFsBinderHn binder) {
  if (!validBinder(binder)) return nullptr;
  const Bind* bind = findBind(binder->bindId);
  // A bind still pending or failed counts as no archive, so lookups by id fail until the bind has
  // completed.
  return bind && bind->status == CRIFSBINDER_STATUS_COMPLETE ? bind : nullptr;
}

uint32_t analyseContainer(const char* path, void* area, int32_t areaSize) {
  if (!fileSystem().started || !pathFits(path) || !area || areaSize < static_cast<int32_t>(kKruHeaderSize)) return 0;
  const SceUID file = sceIoOpen(path, PSP_O_RDONLY, 0);
  if (file < 0) return 0;
  const int64_t fileSize = sizeOfOpenFile(file);
  uint32_t indexSize = 0;
  // The caller's area doubles as the header buffer and gets no more than kKruHeaderSize bytes. It
  // need not be large enough for the index whose size is returned.
  if (fileSize >= 0 && readWhole(file, area, kKruHeaderSize))
    indexSize = kruIndexSize(static_cast<const uint8_t*>(area), kKruHeaderSize, static_cast<uint64_t>(fileSize));
  sceIoClose(file);
  return indexSize;
}

void runBind(Bind& bind) {
  // While the stick is locked the status stays at ANALYZE, so the next server step tries the bind
  // again.
  if (!mayAccess(bind.path)) return;
  bind.status = bindContainer(bind);
  if (bind.status == CRIFSBINDER_STATUS_ERROR) reportError("cannot bind the archive", bind.path);
}

}  // namespace platform::kit::detail

using namespace platform::kit;
using namespace platform::kit::detail;

CriError criFsBinder_Create(CriFsBinderHn* binder) { return claimSlot(fileSystem().binders, binder); }

CriError criFsBinder_Destroy(CriFsBinderHn binder) {
  if (!validBinder(binder)) return CRIERR_INVALID_PARAMETER;
  // The binds hold a pointer to this record. If they stayed, they would appear to belong to the
  // next binder created in the same slot.
  for (Bind& bind : fileSystem().binds)
    if (bind.id != 0 && bind.binder == binder) bind = Bind();
  *binder = CriFsBinderObj();
  return CRIERR_OK;
}

// First of the sizing steps: this gives just the area that the analysis call needs for the header,
// without opening the file. The work size for the bind itself comes from
// criFsBinder_AnalyzeWorkSizeForBindCpk.
CriError criFsBinder_GetWorkSizeForBindCpk(CriFsBinderHn srcbinder, const char* path, int32_t* size) {
  if (!size || srcbinder || !pathFits(path)) return CRIERR_INVALID_PARAMETER;
  *size = static_cast<int32_t>(kKruHeaderSize);
  return CRIERR_OK;
}

CriError criFsBinder_AnalyzeWorkSizeForBindCpk(CriFsBinderHn srcbinder, const char* path, void* area, int32_t areaSize,
                                               int32_t* needed) {
  if (!needed || srcbinder) return CRIERR_INVALID_PARAMETER;
  *needed = 0;
  // A result of 0 covers bad arguments, a file that cannot be opened and a file that is no
  // container. All of them become CRIERR_NG, with `needed` left at 0.
  const uint32_t indexSize = analyseContainer(path, area, areaSize);
  if (indexSize == 0) {
    reportError("not an archive", path ? path : "");
    return CRIERR_NG;
  }
  *needed = static_cast<int32_t>(indexSize);
  return CRIERR_OK;
}

CriError criFsBinder_GetWorkSizeForBindCpkInFile(CriFsBinderHn srcbinder, const char* installedPath,
                                                 CriFsBinderHn archiveSrcBinder, const char* archivePath,
                                                 int32_t* size) {
  // The installed path is checked for form alone; the size is asked for the archive at its source
  // path.
  if (srcbinder || !pathFits(installedPath)) return CRIERR_INVALID_PARAMETER;
  return criFsBinder_GetWorkSizeForBindCpk(archiveSrcBinder, archivePath, size);
}

CriError criFsBinder_AnalyzeWorkSizeForBindCpkInFile(CriFsBinderHn srcbinder, const char* installedPath,
                                                     CriFsBinderHn archiveSrcBinder, const char* archivePath,
                                                     void* area, int32_t areaSize, int32_t* needed) {
  if (srcbinder || !pathFits(installedPath)) return CRIERR_INVALID_PARAMETER;
  return criFsBinder_AnalyzeWorkSizeForBindCpk(archiveSrcBinder, archivePath, area, areaSize, needed);
}

CriError criFsBinder_BindCpk(CriFsBinderHn binder, CriFsBinderHn srcbinder, const char* path, void* work,
                             int32_t workSize, CriFsBindId* bindId) {
  if (srcbinder) return CRIERR_INVALID_PARAMETER;
  return startBind(binder, path, false, work, workSize, bindId);
}

CriError criFsBinder_BindCpkInFile(CriFsBinderHn binder, CriFsBinderHn srcbinder, const char* installedPath,
                                   CriFsBinderHn archiveSrcBinder, const char* archivePath, void* work,
                                   int32_t workSize, CriFsBindId* bindId) {
  // The archive path is checked and then dropped. From here on the installed file is the one
  // opened and read.
  if (srcbinder || archiveSrcBinder || !pathFits(archivePath)) return CRIERR_INVALID_PARAMETER;
  // The true marks the bind as one whose installed copy criFsBinder_GetBindState looks for.
  return startBind(binder, installedPath, true, work, workSize, bindId);
}

CriError criFsBinder_GetStatus(CriFsBindId bindId, CriFsBinderStatus* status) {
  if (!status) return CRIERR_INVALID_PARAMETER;
  // Asking for the status does not advance a pending bind. An unknown id gives both an error
  // status and an error code.
  const Bind* bind = findBind(bindId);
  *status = bind ? bind->status : CRIFSBINDER_STATUS_ERROR;
  return bind ? CRIERR_OK : CRIERR_INVALID_PARAMETER;
}

CriError criFsBinder_GetBindState(CriFsBindId bindId, int32_t* state) {
  if (!state) return CRIERR_INVALID_PARAMETER;
  *state = 0;
  const Bind* bind = findBind(bindId);
  if (!bind) return CRIERR_INVALID_PARAMETER;
  // A bind made by criFsBinder_BindCpk reports 0 even when complete, as does an in-file bind that
  // is still pending.
  if (bind->inFile && bind->status == CRIFSBINDER_STATUS_COMPLETE) {
    // While the stick is locked the kit does not look: the copy counts as there.
    SceIoStat stat;
    *state = !mayAccess(bind->path) || sceIoGetstat(bind->path.c_str(), &stat) == 0 ? 1 : 0;
  }
  return CRIERR_OK;
}

CriError criFsBinder_Unbind(CriFsBindId bindId) {
  Bind* bind = findBind(bindId);
  if (!bind) return CRIERR_INVALID_PARAMETER;
  // The binder lets go only if this is its latest bind. With binds 3 and 4 on one binder, removing
  // 3 leaves 4 in use; removing 4 leaves the binder without an archive, and 3 does not come back.
  if (validBinder(bind->binder) && bind->binder->bindId == bindId) bind->binder->bindId = 0;
  *bind = Bind();
  return CRIERR_OK;
}

CriError criFsBinder_GetFileInfoById(CriFsBinderHn binder, int32_t id, CriFsBinderFileInfo* info) {
  if (!info) return CRIERR_INVALID_PARAMETER;
  KruEntry entry{};
  // Answered from the index parsed at bind time, without file access. The entry's one size fills
  // both size fields of the info.
  if (!contentOf(binder, id, entry)) return CRIERR_NG;
  *info = {entry.id, entry.name, entry.offset, entry.size, entry.size};
  return CRIERR_OK;
}

CriError criFsBinder_GetFileSizeById(CriFsBinderHn binder, int32_t id, int64_t* size) {
  if (!size) return CRIERR_INVALID_PARAMETER;
  KruEntry entry{};
  if (!contentOf(binder, id, entry)) return CRIERR_NG;
  *size = entry.size;
  return CRIERR_OK;
}

namespace platform::kit {

// Tells in words what is wrong with an archive. It uses none of the shared state, so it works
// before the kit is started.
std::string archiveFault(const char* path) {
  if (!path) return "is missing";
  const SceUID file = sceIoOpen(path, PSP_O_RDONLY, 0);
  // A missing file and a missing device read the same to the player; other open errors keep their
  // code in the text.
  if (file == SCE_ERROR_ERRNO_ENOENT || file == SCE_ERROR_ERRNO_ENODEV) return "is missing";
  if (file < 0) {
    char message[64];
    std::snprintf(message, sizeof message, "cannot be opened (error 0x%08X)", static_cast<unsigned int>(file));
    return message;
  }
  KruFault fault = KruFault::kNone;
  const int64_t fileSize = detail::sizeOfOpenFile(file);
  std::vector<uint8_t> index(kKruHeaderSize);
  // A file too short for a header, or one whose header read fails, goes to kruIndexSize with
  // length 0, which leaves the naming of the fault to that function.
  const bool headerRead =
      fileSize >= static_cast<int64_t>(kKruHeaderSize) && detail::readWhole(file, index.data(), kKruHeaderSize);
  if (fileSize < 0) {
    fault = KruFault::kNotContainer;
  } else if (const uint32_t size =
                 kruIndexSize(index.data(), headerRead ? kKruHeaderSize : 0, static_cast<uint64_t>(fileSize), &fault)) {
    // Growing the vector keeps the header at its front, so the rest of the index is read in behind
    // it.
    index.resize(size);
    KruIndex parsed;
    if (!detail::readWhole(file, index.data() + kKruHeaderSize, size - kKruHeaderSize))
      fault = KruFault::kIndexCut;
    else
      parsed.parse(index.data(), size, static_cast<uint64_t>(fileSize), &fault);
  }
  sceIoClose(file);
  return describeKruFault(fault);
}

bool readBoundContent(void* binder, uint16_t id, std::vector<uint8_t>& bytes) {
  const detail::Bind* bind = detail::boundArchive(static_cast<CriFsBinderHn>(binder));
  KruEntry entry{};
  // A locked stick makes this fail at once instead of waiting. Failures up to the open leave
  // `bytes` as it was.
  if (!bind || !bind->index.find(id, entry) || !detail::mayAccess(bind->path)) return false;
  const SceUID file = sceIoOpen(bind->path.c_str(), PSP_O_RDONLY, 0);
  if (file < 0) return false;
  bytes.resize(entry.size);
  const bool read = sceIoLseek(file, entry.offset, PSP_SEEK_SET) == static_cast<SceOff>(entry.offset) &&
                    detail::readWhole(file, bytes.data(), entry.size);
  sceIoClose(file);
  // A failed seek or read empties the buffer, so the caller cannot take a partly filled one for
  // the content.
  if (!read) bytes.clear();
  return read;
}

}  // namespace platform::kit
