/*
 * Turns file requests into work items and advances them one step at a time, each step starting or
 * polling a transfer through read. The work list is kept reversed, so the current item is the last
 * one. The flag _readStarted tells a step whether to open the handle and mark the starting
 * position or to continue a transfer in flight. The device operations here are stubs, and a
 * derived device supplies the real ones.
 */
#include "engine/core/io/igAsynchronousDeviceArchive.h"

#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/io/igPSPAsynchronousDeviceArchive.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

void setupAsynchronousDeviceArchiveProxy() {
  igAsynchronousDeviceArchive::_Meta->_abstractProxy = &igProxyTo<igPSPAsynchronousDeviceArchive>;
}

}  // namespace

IG_FIELDS(igAsynchronousDeviceArchive) = {
    IG_FIELD(igBoolMetaField, _readStarted),
};

IG_DEFINE_META(igAsynchronousDeviceArchive, igDeviceArchive, .fields = &igAsynchronousDeviceArchive::_fields,
               .fieldSetup = &setupAsynchronousDeviceArchiveProxy, .libraryGuard = &igCoreLibraryGuard)

void igAsynchronousDeviceArchive::makeWorkList(igFileDescriptorList* requests) {
  for (int i = 0; i < requests->getCount(); ++i) {
    igFileDescriptor* descriptor = requests->getDescriptor(i);
    if (!descriptor) continue;
    if (_bufferSize == 0) {
      // Straight into the request's buffer, where its data goes.
      void* destination = descriptor->_buffer ? static_cast<char*>(descriptor->_buffer) + descriptor->_writeOffset +
                                                    descriptor->_bytesProcessed
                                              : nullptr;
      // A write offset of 64 with 16 bytes already processed puts the destination 80 bytes into
      // the buffer.
      appendItem(descriptor, destination, static_cast<unsigned int>(descriptor->_size), descriptor->_readOffset);
    } else {
      appendChunks(descriptor, seeksEveryChunk());
    }
  }
  // Items were appended in request order, but serviceStep takes the last: single items A, B become
  // B, A, so A is served first.
  reverseWorkList();
}

void igAsynchronousDeviceArchive::service() {
  igArchive::service();
  // serviceStep indexes the last item without checking for an empty list, so an idle archive must
  // leave here.
  if (_lock || isIdle()) return;
  runBudgeted([](igArchive* archive) { static_cast<igAsynchronousDeviceArchive*>(archive)->serviceStep(); });
}

void igAsynchronousDeviceArchive::serviceStep() {
  igWorkItem* item = _workList->getItem(_workList->getCount() - 1);
  igFileDescriptor* descriptor = item->getDescriptor();
  if (!descriptor) return;
  // This reference keeps the item valid after it is removed from the work list, until the release
  // at the end.
  item->addRef();
  bool opened = true;
  // While a transfer is in flight the handle stays open and the mark must not move, since the
  // finish test measures from it.
  if (!_readStarted) {
    opened = openHandle(descriptor);
    _startMark = descriptor->_bytesProcessed;
  }
  if (opened) {
    if (descriptor->_state == igFileDescriptor::kReading && descriptor->_bytesProcessed < descriptor->_size) read(item);
    // A finished chunk, or a request that ended without one (it failed, or
    // its file ended), gives its handle back.
    const bool ended = !_readStarted && descriptor->_state != igFileDescriptor::kReading;
    // Processed bytes count for the whole request, hence the difference: a 1000-byte item started
    // at mark 1000 is finished when the count reaches 2000.
    if (descriptor->_bytesProcessed - _startMark == item->_size || ended) {
      _workList->remove(item);
      closeKeepingState(descriptor);
    }
  }
  item->release();
}

bool igAsynchronousDeviceArchive::cancel(igFileDescriptor* descriptor) {
  // The base cancel runs even when the wait fails; only the answer tells the caller so.
  const bool completed = waitForCompletion(descriptor);
  igArchive::cancel(descriptor);
  return completed;
}

bool igAsynchronousDeviceArchive::cancelAll() {
  // Only the last item can have a transfer in flight; without one there is nothing to wait for.
  if (!isIdle() && _readStarted) {
    igFileDescriptor* current = _workList->getItem(_workList->getCount() - 1)->getDescriptor();
    if (!waitForCompletion(current)) return false;
  }
  return igArchive::cancelAll();
}

void* igAsynchronousDeviceArchive::getBufferPointer(uint64_t offset) {
  if (_bufferSize == 0 || !_buffer) return nullptr;
  // With an alignment of 2048, offset 5000 lies 904 bytes into the buffer; with an alignment of 0
  // the buffer's start is returned.
  const uint64_t within = _alignment > 0 ? offset % static_cast<uint64_t>(_alignment) : 0;
  return static_cast<char*>(_buffer) + within;
}

// The generic device does nothing; the console class transfers.
void igAsynchronousDeviceArchive::read(igWorkItem*) {}

bool igAsynchronousDeviceArchive::write(igFileDescriptor*, void*, uint64_t, uint64_t) { return false; }

igStringRefList* igAsynchronousDeviceArchive::listFiles() { return nullptr; }

igStringRefList* igAsynchronousDeviceArchive::listFilesRecursive() { return nullptr; }

void* igAsynchronousDeviceArchive::openDevice(igFileDescriptor*) { return nullptr; }

bool igAsynchronousDeviceArchive::closeDevice(igFileDescriptor*) { return false; }

bool igAsynchronousDeviceArchive::getFileSize(igFileDescriptor*, uint64_t&) { return false; }

// This false makes cancelAll give up while _readStarted is set, so a device that starts transfers
// has to override it.
bool igAsynchronousDeviceArchive::waitForCompletion(igFileDescriptor*) { return false; }

void igAsynchronousDeviceArchive::setPreName(const igStringRef& name) { _preName = name; }

// makeWorkList hands this answer to appendChunks for each request it cuts up.
bool igAsynchronousDeviceArchive::seeksEveryChunk() { return true; }

}  // namespace Gap::Core
