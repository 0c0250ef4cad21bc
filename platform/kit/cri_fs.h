// The middleware kit's file system: binders that bind archive containers
// (kru_archive.h) by path and loaders that read a content by its id.
//
// Paths go through the console's file devices (platform/io). Binding and
// loading are asynchronous: a request only records what to do; the work is
// done by the kit's server, whose steps are criFs_ExecuteMain and, for a
// loader that is reading, each criFsLoader_GetStatus poll of it (the turn the
// kit's reading thread would take). A load reads at most kCriFsReadChunk
// bytes per step.
//
// All calls come from one thread, the game's main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using CriError = int32_t;
enum : CriError {
  CRIERR_OK = 0,
  CRIERR_NG = -1,
  CRIERR_INVALID_PARAMETER = -2,
  CRIERR_FAILED_TO_ALLOCATE_MEMORY = -3,
};

// The kit's error report: a message and two numbers; the game's callback
// does nothing with it.
using CriErrCbFunc = void (*)(const char* message, uint32_t p1, uint32_t p2, uint32_t* parray);
void criErr_SetCallback(CriErrCbFunc callback);

// The nine configuration words. thread_model, num_group_loaders,
// num_stdio_handles and num_installers are kept but change nothing here;
// max_path is the longest path (device included) a bind takes.
struct CriFsConfig {
  int32_t thread_model;
  int32_t num_binders;
  int32_t num_loaders;
  int32_t num_group_loaders;
  int32_t num_stdio_handles;
  int32_t num_installers;
  int32_t max_binds;
  int32_t max_files;
  int32_t max_path;
};
static_assert(sizeof(CriFsConfig) == 36, "nine 32-bit words");

// The work size for a configuration: CRIERR_INVALID_PARAMETER for a null
// argument or a count below 1 (binders, loaders, binds, path length) or
// below 0 (the others).
CriError criFs_CalculateWorkSizeForLibrary(const CriFsConfig* config, int32_t* size);
// Starts the file system with at least the calculated work size; the caller
// keeps `work` until the run ends. CRIERR_NG when already started.
CriError criFs_Initialize(const CriFsConfig* config, void* work, int32_t size);
// One step of the server: every pending bind completes or fails, every
// reading loader reads its next chunk.
CriError criFs_ExecuteMain();
// Records the priority of the server thread.
CriError criFs_SetServerThreadPriority(int32_t priority);

// The kit's power callback "crifsioutil_PowerCallback", owned by the thread
// that started the file system; -1 before the start. On suspension it closes
// the kit's open files (a read goes on where it stopped).
int32_t criFsIoPsp_GetPowerCallbackId();
// Stops the kit's memory-stick access and closes its open memory-stick
// files; until the unlock, binds and reads on "ms0:" wait.
CriError criFsIoPsp_LockMemoryStick();
CriError criFsIoPsp_UnlockMemoryStick();

struct CriFsBinderObj;
struct CriFsLoaderObj;
using CriFsBinderHn = CriFsBinderObj*;
using CriFsLoaderHn = CriFsLoaderObj*;
// 0 is no bind; ids are never given twice.
using CriFsBindId = uint32_t;

// What a binder's archive says of one content. The second word is the name.
struct CriFsBinderFileInfo {
  uint32_t id;
  const char* path;
  int64_t offset;
  int64_t read_size;
  int64_t extract_size;
};
static_assert(sizeof(CriFsBinderFileInfo) == 32, "a 32-byte record");

enum CriFsBinderStatus : int32_t {
  CRIFSBINDER_STATUS_NONE = 0,
  CRIFSBINDER_STATUS_ANALYZE = 1,
  CRIFSBINDER_STATUS_COMPLETE = 2,
  CRIFSBINDER_STATUS_UNBIND = 3,
  CRIFSBINDER_STATUS_ERROR = 4,
};

enum CriFsLoaderStatus : int32_t {
  CRIFSLOADER_STATUS_STOP = 0,
  CRIFSLOADER_STATUS_LOADING = 1,
  CRIFSLOADER_STATUS_COMPLETE = 2,
  CRIFSLOADER_STATUS_ERROR = 3,
};

// Most bytes one server step reads for one loader.
constexpr int64_t kCriFsReadChunk = 4 << 20;

// Binders: CRIERR_FAILED_TO_ALLOCATE_MEMORY when all configured binders are
// in use, CRIERR_NG before the start. Destroying a binder unbinds its binds.
CriError criFsBinder_Create(CriFsBinderHn* binder);
CriError criFsBinder_Destroy(CriFsBinderHn binder);

// Binding protocol: the size of a temporary analysis area for `path`, then
// the analysis, which reads the container's header into the area and
// answers the work size a bind of it needs (CRIERR_NG when the file is
// missing or not a container). The source binders are the places to find
// the paths in: only null (the file devices) is taken.
CriError criFsBinder_GetWorkSizeForBindCpk(CriFsBinderHn srcbinder, const char* path, int32_t* size);
CriError criFsBinder_AnalyzeWorkSizeForBindCpk(CriFsBinderHn srcbinder, const char* path, void* area, int32_t areaSize,
                                               int32_t* needed);
// The same for an archive held in an installed file: the installed file is a
// copy of the archive, so the sizes come from the archive at `archivePath`
// and nothing needs to be installed yet.
CriError criFsBinder_GetWorkSizeForBindCpkInFile(CriFsBinderHn srcbinder, const char* installedPath,
                                                 CriFsBinderHn archiveSrcBinder, const char* archivePath,
                                                 int32_t* size);
CriError criFsBinder_AnalyzeWorkSizeForBindCpkInFile(CriFsBinderHn srcbinder, const char* installedPath,
                                                     CriFsBinderHn archiveSrcBinder, const char* archivePath,
                                                     void* area, int32_t areaSize, int32_t* needed);
// Accepts a bind of the container at `path` into `binder` (CRIERR_OK and a
// bind id) and leaves it to the server: the index is read into `work`, which
// the caller keeps while bound. A bind that fails (file missing, container
// not sound, work too small) ends with status 4.
CriError criFsBinder_BindCpk(CriFsBinderHn binder, CriFsBinderHn srcbinder, const char* path, void* work,
                             int32_t workSize, CriFsBindId* bindId);
// The same, reading the archive from the installed file.
CriError criFsBinder_BindCpkInFile(CriFsBinderHn binder, CriFsBinderHn srcbinder, const char* installedPath,
                                   CriFsBinderHn archiveSrcBinder, const char* archivePath, void* work,
                                   int32_t workSize, CriFsBindId* bindId);
// 2 bound, 4 failed or no such bind, else still working.
CriError criFsBinder_GetStatus(CriFsBindId bindId, CriFsBinderStatus* status);
// 1 while the bind reads from an installed file that is still readable, else 0.
CriError criFsBinder_GetBindState(CriFsBindId bindId, int32_t* state);
CriError criFsBinder_Unbind(CriFsBindId bindId);

// A content of the binder's bound archive: CRIERR_OK when found (the name
// stays valid while bound), else CRIERR_NG.
CriError criFsBinder_GetFileInfoById(CriFsBinderHn binder, int32_t id, CriFsBinderFileInfo* info);
CriError criFsBinder_GetFileSizeById(CriFsBinderHn binder, int32_t id, int64_t* size);

CriError criFsLoader_Create(CriFsLoaderHn* loader);
// Starts reading `size` bytes from `offset` of content `id` into `buffer`.
// CRIERR_NG, status unchanged, while the loader is reading; when the binder
// is not bound, the id is missing or the range does not fit the content or
// the buffer, the answer is an error and the status 3.
CriError criFsLoader_LoadById(CriFsLoaderHn loader, CriFsBinderHn binder, int32_t id, int64_t offset, int64_t size,
                              void* buffer, int64_t bufferSize);
// 2 complete, 3 error, 1 reading, 0 nothing started.
CriError criFsLoader_GetStatus(CriFsLoaderHn loader, CriFsLoaderStatus* status);

namespace platform::kit {

// Ends the file system: every binder, bind and loader goes (open files are
// closed), the power callback is deleted and the kit may start again. For
// tests and the end of a run.
void finishFileSystemKit();

// Why the archive container at `path` (on a file device) cannot be bound,
// as words that follow its name: "is missing", "cannot be opened (error
// 0x80010005)", or the container's fault (describeKruFault); "" when it
// can be. It reads the container's header and index, as a bind does.
std::string archiveFault(const char* path);

// The whole content `id` of the archive `binder` has bound, read at once
// into `bytes` (the audio half's stream volumes read through it). False
// when the binder has no bound archive or no such content, or the read fails.
bool readBoundContent(void* binder, uint16_t id, std::vector<uint8_t>& bytes);

}  // namespace platform::kit
