/*
 * Serves device reads with blocking seek and read calls on the descriptor's handle. A read() ends
 * in one of three ways: at once without a handle, through fail() on a kernel error, or through
 * finishChunk() with the bytes obtained.
 */
#include "engine/core/io/igPSPSynchronousDeviceArchive.h"

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/object/igMetaObject.h"
#include "platform/io/io.h"
#include "platform/kernel/errors.h"

namespace Gap::Core {

IG_DEFINE_META(igPSPSynchronousDeviceArchive, igSynchronousDeviceArchive, .libraryGuard = &igCoreLibraryGuard)

void igPSPSynchronousDeviceArchive::read(igWorkItem* item) {
  igFileDescriptor* descriptor = item->getDescriptor();
  const int fd = igPSPDeviceArchive::readHandle(descriptor);
  if (fd < 0) return;
  // A request's first chunk positions the device also at 0: the shared
  // handle may stand where another request's read left it.
  if (item->_readOffset != 0 || descriptor->_bytesProcessed == 0) {
    // The seek is skipped only when _readOffset is 0 and the request has already processed bytes,
    // say 4096; that read continues where the handle stands.
    if (sceIoLseek(fd, static_cast<SceOff>(item->_readOffset), PSP_SEEK_SET) < 0) {
      igPSPDeviceArchive::fail(descriptor, "read(): sceIoLseek() failed!");
      return;
    }
  }
  const int n = sceIoRead(fd, item->_buffer, item->_size);
  if (n < 0) {
    igPSPDeviceArchive::fail(descriptor, n == SCE_KERNEL_ERROR_ASYNC_BUSY ? "read(): sceIoRead() - Async System Busy!"
                                         : n == SCE_KERNEL_ERROR_BADF
                                             ? "read(): sceIoRead() - BadF!"
                                             : "read(): sceIoRead() - unknown or device error!");
    return;
  }
  // The count passed on is what was read, not _size, so a short read at the file's end shows.
  igPSPDeviceArchive::finishChunk(*this, item, item->_buffer, static_cast<unsigned int>(n));
}

igStringRefList* igPSPSynchronousDeviceArchive::listFiles() {
  // With a scheduler the archive waits for its own work; otherwise the file context finishes
  // everything. With neither, listing starts at once.
  if (_scheduler)
    waitForIdle();
  else if (igFileContext* context = igFileContext::getFileContext())
    context->finishAll();
  return igPSPDeviceArchiveOf::listFiles();
}

bool igPSPSynchronousDeviceArchive::getFileSize(igFileDescriptor* descriptor, uint64_t& size) {
  return igPSPDeviceArchive::getFileSize(descriptor, size, "getFileSize(): sceIoGetstat failed!");
}

}  // namespace Gap::Core
