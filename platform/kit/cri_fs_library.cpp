// The file system's start, server step, power callback and memory-stick lock.
#include <strings.h>

#include <cstdio>

#include "platform/kernel/callback.h"
#include "platform/kit/cri_fs_state.h"
#include "platform/power/power.h"

namespace platform::kit::detail {

FileSystemKit& fileSystem() {
  // Created on first use and not deleted, so the state outlives static destructors that may still
  // call into the kit.
  static auto* state = new FileSystemKit;
  return *state;
}

void reportError(const char* what, const std::string& path) {
  if (!fileSystem().errorCallback) return;
  char message[320];
  // The path is cut to 255 characters. With the fixed text that makes 268, which leaves 51 for
  // `what` before the end of the message is cut. The buffer is gone after the callback returns, so
  // a callback that keeps the text must copy it.
  std::snprintf(message, sizeof message, "E: CRI FS: %s: %.255s", what, path.c_str());
  fileSystem().errorCallback(message, 0, 0, nullptr);
}

bool onMemoryStick(const std::string& path) { return strncasecmp(path.c_str(), "ms0:", 4) == 0; }

bool mayAccess(const std::string& path) { return !(fileSystem().stickLocked && onMemoryStick(path)); }

namespace {

int kitPowerCallback(int, int flags, void*) {
  // Descriptors are closed before the suspend, while status and position stay. A load under way
  // reopens its file at its next step.
  if (static_cast<uint32_t>(flags) & PSP_POWER_CB_SUSPENDING)
    for (CriFsLoaderObj& loader : fileSystem().loaders) closeLoaderFile(loader);
  return 0;
}

// The upper bound also keeps the work size sum in range: with every count at 4096 it comes to
// 39,849,984, well within int32_t.
bool sound(const CriFsConfig& config) {
  const int32_t atLeastOne[] = {config.num_binders, config.num_loaders, config.max_binds, config.max_path};
  const int32_t atLeastZero[] = {config.thread_model, config.num_group_loaders, config.num_stdio_handles,
                                 config.num_installers, config.max_files};
  for (int32_t value : atLeastOne)
    if (value < 1 || value > 4096) return false;
  for (int32_t value : atLeastZero)
    if (value < 0 || value > 4096) return false;
  return true;
}

}  // namespace

}  // namespace platform::kit::detail

using namespace platform::kit;
using namespace platform::kit::detail;

// May be set before criFs_Initialize, which leaves it alone; finishFileSystemKit clears it.
void criErr_SetCallback(CriErrCbFunc callback) { fileSystem().errorCallback = callback; }

CriError criFs_CalculateWorkSizeForLibrary(const CriFsConfig* config, int32_t* size) {
  if (!config || !size || !sound(*config)) return CRIERR_INVALID_PARAMETER;
  // The records live in the kit; the area the game holds for the run grows
  // with every count as the console kit's did.
  *size = 4096 + 256 * config->num_binders + 512 * config->num_loaders + 128 * config->num_group_loaders +
          256 * config->num_stdio_handles + 256 * config->num_installers +
          (64 + config->max_path) * (config->max_binds + config->max_files);
  return CRIERR_OK;
}

CriError criFs_Initialize(const CriFsConfig* config, void* work, int32_t size) {
  int32_t needed = 0;
  // The size calculation also rejects a null or out-of-range config, so the config is read below
  // only after it has passed.
  if (criFs_CalculateWorkSizeForLibrary(config, &needed) != CRIERR_OK || !work || size < needed)
    return CRIERR_INVALID_PARAMETER;
  FileSystemKit& state = fileSystem();
  if (state.started) return CRIERR_NG;
  state.config = *config;
  // Handles are the addresses of these elements. The vectors must not be resized while the kit
  // runs, or the handles the game holds would dangle.
  state.binders.assign(config->num_binders, {});
  state.loaders.assign(config->num_loaders, {});
  state.binds.assign(config->max_binds, {});
  state.powerCallback = sceKernelCreateCallback("crifsioutil_PowerCallback", &kitPowerCallback, nullptr);
  state.started = true;
  return CRIERR_OK;
}

CriError criFs_ExecuteMain() {
  FileSystemKit& state = fileSystem();
  if (!state.started) return CRIERR_NG;
  // A bind reads its whole index in one step, whereas a loader reads a single chunk. Those held
  // back by the stick lock keep their status and are met again at the next step.
  for (Bind& bind : state.binds)
    if (bind.status == CRIFSBINDER_STATUS_ANALYZE) runBind(bind);
  for (CriFsLoaderObj& loader : state.loaders)
    if (loader.status == CRIFSLOADER_STATUS_LOADING) runLoader(loader);
  return CRIERR_OK;
}

CriError criFs_SetServerThreadPriority(int32_t priority) {
  fileSystem().serverPriority = priority;
  return CRIERR_OK;
}

int32_t criFsIoPsp_GetPowerCallbackId() { return fileSystem().started ? fileSystem().powerCallback : -1; }

CriError criFsIoPsp_LockMemoryStick() {
  // Every access runs inside a kit call on this thread, so none is in flight.
  fileSystem().stickLocked = true;
  // The loaders stay in LOADING with their position kept; runLoader passes over them until the
  // unlock and then reopens the file. Loads from other devices go on.
  for (CriFsLoaderObj& loader : fileSystem().loaders)
    if (onMemoryStick(loader.path)) closeLoaderFile(loader);
  return CRIERR_OK;
}

CriError criFsIoPsp_UnlockMemoryStick() {
  fileSystem().stickLocked = false;
  return CRIERR_OK;
}

namespace platform::kit {

void finishFileSystemKit() {
  FileSystemKit& state = fileSystem();
  // The descriptors must be closed and the callback deleted before the reset, which drops the last
  // record of both. Afterwards all binder and loader handles are dead and criFs_Initialize may run
  // again.
  for (CriFsLoaderObj& loader : state.loaders) closeLoaderFile(loader);
  if (state.powerCallback > 0) sceKernelDeleteCallback(state.powerCallback);
  state = FileSystemKit();
}

}  // namespace platform::kit
