/*
 * Collects read requests and passes them to the archive in batches. read() and resume() set a
 * request's state and append it to _requests; service() copies the queue into _copyRequests, lets
 * the two hooks change that batch, takes its members off the queue and gives it to makeWorkList.
 * Opening, closing, writing and waiting bypass the queue and go straight to the archive; without
 * an archive they fail or do nothing.
 */
#include "engine/core/io/igFileScheduler.h"

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igFileScheduler) = {
    IG_FIELD(igBoolMetaField, _configured),
    IG_FIELD(igObjectRefMetaField, _archive),
    IG_FIELD(igObjectRefMetaField, _requests).constructed(),
    IG_FIELD(igObjectRefMetaField, _copyRequests).constructed(),
};

IG_DEFINE_META(igFileScheduler, igObject, .runTimeOnly = true, .fields = &igFileScheduler::_fields,
               .libraryGuard = &igCoreLibraryGuard)

void igFileScheduler::userRelease() {
  // The archive points back at its scheduler, and that pointer would dangle once this object is
  // gone.
  if (_archive) _archive->_scheduler = nullptr;
  igObject::userRelease();
}

void igFileScheduler::read(igFileDescriptor* descriptor, uint64_t size, uint64_t offset) {
  descriptor->_size = size;
  descriptor->_readOffset = offset;
  descriptor->_bytesProcessed = 0;
  if (size == 0) {
    // kReady, not kReading, because no archive will ever work on this request and close() accepts
    // only ready ones.
    descriptor->_state = igFileDescriptor::kReady;
    descriptor->_status = igFileDescriptor::kComplete;
    return;
  }
  descriptor->_state = igFileDescriptor::kReading;
  descriptor->_status = igFileDescriptor::kEmpty;
  _requests->append(descriptor);
}

void igFileScheduler::resume(igFileDescriptor* descriptor) {
  if (descriptor->_status == igFileDescriptor::kComplete) return;
  // A partial read moves its position on: one that began at 1000 and processed 300 bytes continues
  // at 1300. Without a buffer the partial data is not counted and the read starts over at its old
  // offset.
  if (descriptor->_buffer && descriptor->_status == igFileDescriptor::kPartial) {
    descriptor->_readOffset += descriptor->_bytesProcessed;
  } else {
    descriptor->_status = igFileDescriptor::kEmpty;
    descriptor->_bytesProcessed = 0;
  }
  descriptor->_state = igFileDescriptor::kReading;
  _requests->append(descriptor);
}

void igFileScheduler::service() {
  // While the archive is busy the requests simply stay queued for a later call.
  if (!_archive || !_archive->isIdle() || _requests->getCount() == 0) return;
  const int count = _requests->getCount();
  if (_copyRequests->getCapacity() < count) _copyRequests->setCapacity(count, 4);
  for (int i = 0; i < count; ++i) _copyRequests->append(_requests->get(i));
  // The hooks see the copy, not the queue, so a request that a filter drops from the batch remains
  // in _requests and is offered again next time.
  filterRequests(_copyRequests);
  sortRequests(_copyRequests);
  // Removes every queued copy of each batch member. With A, B, A queued and A in the batch, the
  // last A is cut off, then B moves into slot 0, leaving B. Going backwards, an entry moved into a
  // slot has already been checked, so none is skipped.
  for (int i = 0; i < _copyRequests->getCount(); ++i) {
    igObject* request = _copyRequests->get(i);
    // From the end; the last entry fills the removed slot.
    for (int j = _requests->getCount() - 1; j >= 0; --j) {
      if (_requests->get(j) != request) continue;
      const int last = _requests->getCount() - 1;
      if (j != last) _requests->set(j, _requests->get(last));
      _requests->removeLast();
    }
  }
  _archive->makeWorkList(_copyRequests);
  _copyRequests->clear();
}

void igFileScheduler::filterRequests(igFileDescriptorList*) {}

void igFileScheduler::sortRequests(igFileDescriptorList*) {}

void igFileScheduler::waitFor(igFileDescriptor* descriptor) {
  if (_archive) _archive->waitForRequest(descriptor);
}

void igFileScheduler::finish() {
  if (_archive) _archive->waitForIdle();
}

igFileDescriptor* igFileScheduler::open(igFileDescriptor* descriptor, const char* name, int mode) {
  return _archive ? _archive->open(descriptor, name, mode) : nullptr;
}

bool igFileScheduler::close(igFileDescriptor* descriptor) {
  if (!_archive || descriptor->_state != igFileDescriptor::kReady) return false;
  _archive->close(descriptor);
  return true;
}

bool igFileScheduler::write(igFileDescriptor* descriptor, uint64_t size, uint64_t offset) {
  return _archive && _archive->write(descriptor, descriptor->_buffer, size, offset);
}

void igFileScheduler::cancel(igFileDescriptor* descriptor) {
  if (_archive) _archive->cancel(descriptor);
}

void igFileScheduler::cancelAll() {
  if (_archive)
    for (int i = 0; i < _requests->getCount(); ++i) _archive->cancel(static_cast<igFileDescriptor*>(_requests->get(i)));
  // The queue is emptied even when there is no archive to cancel at.
  _requests->clear();
}

}  // namespace Gap::Core
