#include "engine/core/io/igPSPSynchronousDeviceArchive.h"

#include <cstring>

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igPSPDeviceArchive.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/object/igMetaObject.h"
#include "platform/io/io.h"
#include "platform/kernel/errors.h"

namespace Gap::Core {

IG_DEFINE_META(igPSPSynchronousDeviceArchive, igSynchronousDeviceArchive, .libraryGuard = &igCoreLibraryGuard)

bool igPSPSynchronousDeviceArchive::activate() {
  if (!igPSPDeviceArchive::mountDevice(*this)) return false;
  return igSynchronousDeviceArchive::activate();
}

igFileDescriptor* igPSPSynchronousDeviceArchive::open(igFileDescriptor* descriptor, const char* name, int mode) {
  return igPSPDeviceArchive::open(*this, descriptor, name, mode);
}

void igPSPSynchronousDeviceArchive::read(igWorkItem* item) {
  igFileDescriptor* descriptor = item->getDescriptor();
  if (!descriptor) return;
  if (!igPSPDeviceArchive::isValidHandle(descriptor->_fileHandle)) {
    igPSPDeviceArchive::fail(descriptor, "read(): invalid handle!");
    return;
  }
  const int fd = igPSPDeviceArchive::toFd(descriptor->_fileHandle);
  // A request's first chunk positions the device also at 0: the shared
  // handle may stand where another request's read left it.
  if (item->_readOffset != 0 || descriptor->_bytesProcessed == 0) {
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
  const bool lastChunk = descriptor->_bytesProcessed + item->_size >= descriptor->_size;
  if (static_cast<unsigned int>(n) != item->_size && !lastChunk) {
    igPSPDeviceArchive::fail(descriptor, "read(): unexpected number of bytes read!");
    return;
  }
  if (descriptor->_buffer)
    std::memcpy(static_cast<char*>(descriptor->_buffer) + descriptor->_writeOffset + descriptor->_bytesProcessed,
                item->_buffer, static_cast<unsigned int>(n));
  else
    _lock = true;
  descriptor->_bytesProcessed += static_cast<unsigned int>(n);
  if (descriptor->_bytesProcessed == descriptor->_size) {
    descriptor->_status = igFileDescriptor::kComplete;
    descriptor->_state = igFileDescriptor::kReady;
  } else {
    descriptor->_status = igFileDescriptor::kPartial;
    // The file ended before the request: nothing more will come.
    if (lastChunk) descriptor->_state = igFileDescriptor::kReady;
  }
}

bool igPSPSynchronousDeviceArchive::write(igFileDescriptor* descriptor, void* data, uint64_t size, uint64_t position) {
  return igPSPDeviceArchive::write(descriptor, data, size, position);
}

void igPSPSynchronousDeviceArchive::convertPath(char* destination, const char* source) {
  igPSPDeviceArchive::convertPath(destination, source);
}

bool igPSPSynchronousDeviceArchive::isValidHandle(void* handle) { return igPSPDeviceArchive::isValidHandle(handle); }

igStringRefList* igPSPSynchronousDeviceArchive::listFiles() {
  if (_scheduler)
    waitForIdle();
  else if (igFileContext* context = igFileContext::getFileContext())
    context->finishAll();
  return igPSPDeviceArchive::listDirectory(*this, _preName.getString() ? _preName.getString() : "", nullptr, false,
                                           nullptr, getMemoryPool());
}

igStringRefList* igPSPSynchronousDeviceArchive::listFilesRecursive() {
  return igPSPDeviceArchive::listDirectory(*this, _preName.getString() ? _preName.getString() : "", nullptr, true,
                                           nullptr, getMemoryPool());
}

void* igPSPSynchronousDeviceArchive::openDevice(igFileDescriptor* descriptor) {
  return igPSPDeviceArchive::openDevice(descriptor);
}

bool igPSPSynchronousDeviceArchive::closeDevice(igFileDescriptor* descriptor) {
  return igPSPDeviceArchive::closeDevice(descriptor);
}

bool igPSPSynchronousDeviceArchive::getFileSize(igFileDescriptor* descriptor, uint64_t& size) {
  return igPSPDeviceArchive::getFileSize(descriptor, size, "getFileSize(): sceIoGetstat failed!");
}

}  // namespace Gap::Core
