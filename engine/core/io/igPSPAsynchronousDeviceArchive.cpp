/*
 * Reads work items through the console's asynchronous file calls, one small step per call of
 * read(). An item passes through a seek, a read and a hand-over to its request, and `_readStarted`
 * and `_seekStarted` remember between calls which operation is in flight. Reads through the
 * archive's transfer buffer start at an aligned position, so the helpers work out how many leading
 * bytes to skip; reads into a request's own buffer are exact.
 */
#include "engine/core/io/igPSPAsynchronousDeviceArchive.h"

#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igPSPDeviceArchive.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igThread.h"
#include "engine/core/services/igThreadManager.h"
#include "platform/io/io.h"

namespace Gap::Core {

IG_FIELDS(igPSPAsynchronousDeviceArchive) = {
    IG_FIELD(igBoolMetaField, _seekStarted),
    IG_FIELD(igUnsignedLongMetaField, _sleepTime),
};

IG_DEFINE_META(igPSPAsynchronousDeviceArchive, igAsynchronousDeviceArchive,
               .fields = &igPSPAsynchronousDeviceArchive::_fields, .libraryGuard = &igCoreLibraryGuard)

bool igPSPAsynchronousDeviceArchive::readsInPlace(const igWorkItem* item) const {
  // An item uses the transfer buffer only when one exists and the item points at it; any other
  // item buffer is the request's own memory.
  return _bufferSize == 0 || !_buffer || item->_buffer != _buffer;
}

uint64_t igPSPAsynchronousDeviceArchive::itemPosition(const igWorkItem* item) const {
  const igFileDescriptor* descriptor = item->getDescriptor();
  // A zero offset on an item whose request already has bytes means a later chunk, so the position
  // is derived. A request at 4096 with 2048 bytes processed continues at 6144.
  if (item->_readOffset != 0 || descriptor->_bytesProcessed == 0) return item->_readOffset;
  return descriptor->_readOffset + descriptor->_bytesProcessed;
}

unsigned int igPSPAsynchronousDeviceArchive::offsetInTransfer(const igWorkItem* item) const {
  if (readsInPlace(item) || _alignment <= 0) return 0;
  // With an alignment of 2048, position 5000 gives 904: the device is positioned at 4096 and the
  // item's bytes begin 904 bytes into the buffer.
  return static_cast<unsigned int>(itemPosition(item) % static_cast<uint64_t>(_alignment));
}

bool igPSPAsynchronousDeviceArchive::startRead(igWorkItem* item) {
  igFileDescriptor* descriptor = item->getDescriptor();
  // A request's own buffer has no room beyond the item.
  const uint64_t length = readsInPlace(item) ? item->_size : alignSize(offsetInTransfer(item) + item->_size);
  const int started =
      sceIoReadAsync(igPSPDeviceArchive::toFd(descriptor->_fileHandle), item->_buffer, static_cast<SceSize>(length));
  if (started < 0) {
    _readStarted = false;
    igPSPDeviceArchive::fail(descriptor, "read(): sceIoReadAsync() failed!");
    return false;
  }
  _readStarted = true;
  return true;
}

// Never waits for the device: a call starts the seek if nothing is in flight, then polls once. A
// finished seek starts the read, and a later call finds that read finished and completes the item.
void igPSPAsynchronousDeviceArchive::read(igWorkItem* item) {
  igFileDescriptor* descriptor = item->getDescriptor();
  const int fd = igPSPDeviceArchive::readHandle(descriptor);
  if (fd < 0) return;
  if (!_readStarted) {
    // Every item positions the device: the step gives the handle back after
    // each item, and a handle opened again stands at the file's start.
    const SceOff position = static_cast<SceOff>(itemPosition(item) - offsetInTransfer(item));
    if (sceIoLseekAsync(fd, position, PSP_SEEK_SET) < 0) {
      igPSPDeviceArchive::fail(descriptor, "read(): sceIoLSeekAsync() failed!");
      return;
    }
    // `_readStarted` covers the item from its seek onward, so the next call polls instead of
    // seeking again; `_seekStarted` tells that the operation polled is still the seek.
    _seekStarted = true;
    _readStarted = true;
  }
  if (igThreadManager* threads = igThreadManager::getThreadManager())
    if (threads->getCurrentThread()) igThread::sleepCurrentThread(_sleepTime);
  SceInt64 result = 0;
  const int polled = sceIoPollAsync(fd, &result);
  // A positive answer means the operation is still running; the flags stay, and the next call
  // polls again.
  if (polled > 0) return;
  if (polled < 0) {
    _readStarted = false;
    _seekStarted = false;
    igPSPDeviceArchive::fail(descriptor, "read(): sceIoPollAsync() failed!");
    return;
  }
  if (_seekStarted) {
    _seekStarted = false;
    if (result < 0) {
      _readStarted = false;
      igPSPDeviceArchive::fail(descriptor, "read(): sceIoLSeekAsync() failed!");
      return;
    }
    // The read is polled from the next call on. If the device refuses it, startRead clears
    // `_readStarted` itself.
    startRead(item);
    return;
  }
  // Cleared before the hand-over, so the next item begins with its own seek.
  _readStarted = false;
  finishTransfer(item, result);
}

void igPSPAsynchronousDeviceArchive::finishTransfer(igWorkItem* item, int64_t count) {
  if (count < 0) {
    igPSPDeviceArchive::fail(item->getDescriptor(), "read(): unexpected number of bytes read!");
    return;
  }
  // What the transfer brought of the item: all of it, or on the request's
  // last chunk what the file still held.
  const unsigned int skip = offsetInTransfer(item);
  // Continuing the example, 2048 bytes with 904 to skip leave 1144, which is cut to the item's
  // 1000. A count no larger than the skip means none of the item arrived.
  uint64_t arrived = count > skip ? static_cast<uint64_t>(count) - skip : 0;
  if (arrived > item->_size) arrived = item->_size;
  igPSPDeviceArchive::finishChunk(
      *this, item, readsInPlace(item) ? nullptr : static_cast<const char*>(item->_buffer) + skip, arrived);
}

bool igPSPAsynchronousDeviceArchive::getFileSize(igFileDescriptor* descriptor, uint64_t& size) {
  return igPSPDeviceArchive::getFileSize(descriptor, size, "getFileSize(): sceGetstat failed!");
}

bool igPSPAsynchronousDeviceArchive::waitForCompletion(igFileDescriptor* descriptor) {
  // Only the last item in the work list can have a transfer in flight here, so a request that does
  // not own that item has nothing to wait for.
  if (!descriptor || descriptor->_state != igFileDescriptor::kReading || !_readStarted || isIdle()) return true;
  if (_workList->getItem(_workList->getCount() - 1)->getDescriptor() != descriptor) return true;
  if (sceIoWaitAsync(igPSPDeviceArchive::toFd(descriptor->_fileHandle), nullptr) != 0) return false;
  // With both flags cleared, the next read() begins again with a seek.
  _readStarted = false;
  _seekStarted = false;
  return true;
}

// Later chunks therefore come without a position, which is why itemPosition derives it.
bool igPSPAsynchronousDeviceArchive::seeksEveryChunk() { return false; }

}  // namespace Gap::Core
