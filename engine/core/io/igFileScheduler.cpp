#include "engine/core/io/igFileScheduler.h"

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

void setupFileSchedulerFields() {
  igMetaObject* meta = igFileScheduler::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igBoolMetaField>, &igCreateMetaField<igObjectRefMetaField>,
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 4);
  static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 1))->_metaObject = igArchive::getClassMetaStorage();
  for (int i : {2, 3}) {
    auto* list = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + i));
    list->_metaObject = igFileDescriptorList::getClassMetaStorage();
    list->_construct = true;
  }
  static const char* const names[] = {"_configured", "_archive", "_requests", "_copyRequests"};
  const int offsets[] = {igOffsetOf(&igFileScheduler::_configured), igOffsetOf(&igFileScheduler::_archive),
                         igOffsetOf(&igFileScheduler::_requests), igOffsetOf(&igFileScheduler::_copyRequests)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kFileSchedulerDependencies[] = {&igArchive::registerClass, &igFileDescriptorList::registerClass,
                                                      nullptr};

}  // namespace

IG_DEFINE_META(igFileScheduler, igObject, .fieldSetup = &setupFileSchedulerFields,
               .dependencies = kFileSchedulerDependencies, .libraryGuard = &igCoreLibraryGuard)

void igFileScheduler::userRelease() {
  if (_archive) _archive->_scheduler = nullptr;
  igObject::userRelease();
}

void igFileScheduler::read(igFileDescriptor* descriptor, uint64_t size, uint64_t offset) {
  descriptor->_size = size;
  descriptor->_readOffset = offset;
  descriptor->_bytesProcessed = 0;
  if (size == 0) {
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
  if (!_archive || !_archive->isIdle() || _requests->getCount() == 0) return;
  const int count = _requests->getCount();
  if (_copyRequests->getCapacity() < count) _copyRequests->setCapacity(count, 4);
  for (int i = 0; i < count; ++i) _copyRequests->append(_requests->get(i));
  filterRequests(_copyRequests);
  sortRequests(_copyRequests);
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
    for (int i = 0; i < _requests->getCount(); ++i)
      _archive->cancel(static_cast<igFileDescriptor*>(_requests->get(i)));
  _requests->clear();
}

}  // namespace Gap::Core
