// Loaders: one asynchronous read of a bound content at a time.
#include <algorithm>

#include "platform/io/io.h"
#include "platform/kit/cri_fs_state.h"

namespace platform::kit::detail {

namespace {

bool validLoader(CriFsLoaderHn loader) { return slotInUse(fileSystem().loaders, loader); }

void endLoad(CriFsLoaderObj& loader, CriFsLoaderStatus status) {
  // The file is closed on success and failure alike. With the status off LOADING, the server step
  // leaves the loader alone until the next load.
  closeLoaderFile(loader);
  loader.status = status;
  if (status == CRIFSLOADER_STATUS_ERROR) reportError("cannot read the content", loader.path);
}

}  // namespace

void closeLoaderFile(CriFsLoaderObj& loader) {
  // The -1 makes a second close harmless, so the lock, the suspend and the end of a load may each
  // call this.
  if (loader.file >= 0) sceIoClose(loader.file);
  loader.file = -1;
}

void runLoader(CriFsLoaderObj& loader) {
  if (!mayAccess(loader.path)) return;
  // True at the first step and again after a lock or suspend closed the file. Seeking to the saved
  // position resumes the load where it stopped.
  if (loader.file < 0) {
    loader.file = sceIoOpen(loader.path.c_str(), PSP_O_RDONLY, 0);
    if (loader.file < 0 || sceIoLseek(loader.file, loader.position, PSP_SEEK_SET) != loader.position)
      return endLoad(loader, CRIFSLOADER_STATUS_ERROR);
  }
  // A load of size 0 still opens the file, skips the read and completes in this same step.
  const auto chunk = static_cast<SceSize>(std::min(loader.remaining, kCriFsReadChunk));
  if (chunk > 0) {
    const int got = sceIoRead(loader.file, loader.destination, chunk);
    // Files on the devices read whole: a short read means it was cut since its bind.
    if (got != static_cast<int>(chunk)) return endLoad(loader, CRIFSLOADER_STATUS_ERROR);
    loader.destination += got;
    loader.position += got;
    loader.remaining -= got;
  }
  if (loader.remaining == 0) endLoad(loader, CRIFSLOADER_STATUS_COMPLETE);
}

}  // namespace platform::kit::detail

using namespace platform::kit;
using namespace platform::kit::detail;

CriError criFsLoader_Create(CriFsLoaderHn* loader) { return claimSlot(fileSystem().loaders, loader); }

CriError criFsLoader_LoadById(CriFsLoaderHn loader, CriFsBinderHn binder, int32_t id, int64_t offset, int64_t size,
                              void* buffer, int64_t bufferSize) {
  if (!validLoader(loader)) return CRIERR_INVALID_PARAMETER;
  if (loader->status == CRIFSLOADER_STATUS_LOADING) return CRIERR_NG;
  // Set before the checks, so a refused request leaves the loader in error and not with the result
  // of its previous load.
  loader->status = CRIFSLOADER_STATUS_ERROR;
  const Bind* bind = boundArchive(binder);
  KruEntry entry{};
  if (!bind || !bind->index.find(static_cast<uint16_t>(id), entry)) {
    reportError("no such content", bind ? bind->path : std::string());
    return CRIERR_NG;
  }
  // Subtracting avoids the overflow that offset + size could cause. In a content of 100 bytes,
  // offset 60 with size 40 passes and size 41 fails. A null buffer is accepted for size 0 alone.
  if (offset < 0 || size < 0 || offset > entry.size || size > entry.size - offset || size > bufferSize ||
      (!buffer && size > 0))
    return CRIERR_INVALID_PARAMETER;
  closeLoaderFile(*loader);
  // The path is copied and the position is absolute in the file, so the load no longer needs the
  // bind and goes on if it is unbound.
  loader->path = bind->path;
  loader->position = entry.offset + offset;
  loader->remaining = size;
  loader->destination = static_cast<uint8_t*>(buffer);
  loader->status = CRIFSLOADER_STATUS_LOADING;
  return CRIERR_OK;
}

CriError criFsLoader_GetStatus(CriFsLoaderHn loader, CriFsLoaderStatus* status) {
  if (!status) return CRIERR_INVALID_PARAMETER;
  if (!validLoader(loader)) {
    *status = CRIFSLOADER_STATUS_ERROR;
    return CRIERR_INVALID_PARAMETER;
  }
  // Polling does work too: each call reads one more chunk, so a load advances even without
  // criFs_ExecuteMain.
  if (loader->status == CRIFSLOADER_STATUS_LOADING) runLoader(*loader);
  *status = loader->status;
  return CRIERR_OK;
}
