/*
 * Serves queued file requests in chunks, one blocking transfer at a time, within a time budget per
 * call. Activation turns the budget into a chunk size, makeWorkList fills the shared work list in
 * reverse, and service consumes it from the end. `_openNewHandle` carries over between calls, so a
 * file stays open while consecutive items belong to it. The device operations here are stubs for a
 * derived class to override.
 */
#include "engine/core/io/igSynchronousDeviceArchive.h"

#include <cmath>

#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/io/igPSPSynchronousDeviceArchive.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

void setupSynchronousDeviceArchiveProxy() {
  igSynchronousDeviceArchive::_Meta->_abstractProxy = &igProxyTo<igPSPSynchronousDeviceArchive>;
}

}  // namespace

IG_FIELDS(igSynchronousDeviceArchive) = {
    IG_FIELD(igBoolMetaField, _openNewHandle).value(true),
};

IG_DEFINE_META(igSynchronousDeviceArchive, igDeviceArchive, .fields = &igSynchronousDeviceArchive::_fields,
               .fieldSetup = &setupSynchronousDeviceArchiveProxy, .libraryGuard = &igCoreLibraryGuard)

bool igSynchronousDeviceArchive::activate() {
  if (_updateTime <= 0) _updateTime = 4000000;
  // The budget is in nanoseconds and the rate in bytes per second: 4000000 at 10000000 bytes per
  // second gives about 40000 bytes.
  const float bytes = 0.000000001f * static_cast<float>(_updateTime) * static_cast<float>(_readDataRate);
  _bufferSize = static_cast<unsigned int>(std::ceil(bytes));
  _openNewHandle = true;
  return igDeviceArchive::activate();
}

void igSynchronousDeviceArchive::makeWorkList(igFileDescriptorList* requests) {
  for (int i = 0; i < requests->getCount(); ++i)
    if (igFileDescriptor* descriptor = requests->getDescriptor(i)) appendChunks(descriptor, false);
  // Service takes items from the end, so chunks appended as A0 A1 B0 must lie as B0 A1 A0 to be
  // read in request order.
  reverseWorkList();
}

void igSynchronousDeviceArchive::service() {
  igArchive::service();
  if (_lock || isIdle()) return;
  int64_t elapsed = 0;
  for (;;) {
    const int64_t start = coreTime();
    const int last = _workList->getCount() - 1;
    igWorkItem* item = _workList->getItem(last);
    // Keeps the item alive once the list drops its reference.
    item->addRef();
    _workList->removeRange(last, 1);
    igFileDescriptor* descriptor = item->getDescriptor();
    bool stop = false;
    // A request whose handle went with a cancel or a failure opens its own.
    if (descriptor && (_openNewHandle || !isValidHandle(descriptor->_fileHandle))) {
      // A failed open leaves the flag set, so the next item tries again, and ends this call.
      _openNewHandle = !openHandle(descriptor);
      stop = _openNewHandle;
    }
    if (descriptor && !stop) {
      if (descriptor->_state == igFileDescriptor::kReading && descriptor->_bytesProcessed < descriptor->_size)
        read(item);
      igFileDescriptor* next = isIdle() ? nullptr : _workList->getItem(_workList->getCount() - 1)->getDescriptor();
      // A failed request gives its handle back now: its other items go with
      // the next purge, and the next item must open its own.
      if (!next || !(next->_qualifiedFilename == descriptor->_qualifiedFilename) ||
          descriptor->_state == igFileDescriptor::kError) {
        _openNewHandle = true;
        closeKeepingState(descriptor);
      }
    }
    item->release();
    if (stop) return;
    const int64_t delta = coreTime() - start;
    elapsed += delta;
    // Assumes the next item takes as long as this one. With a 4 ms budget and 1.5 ms items, the
    // second ends at 3 ms and a third would reach 4.5 ms, so the call returns.
    if (_lock || elapsed + delta > _updateTime || isIdle()) return;
  }
}

// The generic device does nothing; the console class transfers.
void igSynchronousDeviceArchive::read(igWorkItem*) {}

bool igSynchronousDeviceArchive::write(igFileDescriptor*, void*, uint64_t, uint64_t) { return false; }

igStringRefList* igSynchronousDeviceArchive::listFiles() { return nullptr; }

igStringRefList* igSynchronousDeviceArchive::listFilesRecursive() { return nullptr; }

void* igSynchronousDeviceArchive::openDevice(igFileDescriptor*) { return nullptr; }

bool igSynchronousDeviceArchive::closeDevice(igFileDescriptor*) { return false; }

bool igSynchronousDeviceArchive::getFileSize(igFileDescriptor*, uint64_t&) { return false; }

}  // namespace Gap::Core
