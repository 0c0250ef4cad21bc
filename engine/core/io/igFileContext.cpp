/*
 * Routes file operations to named schedulers, each with an archive that does the transfers.
 * Opening finds a scheduler by target name and takes a descriptor from a fixed pool; later calls
 * find the same scheduler again through the target stored in the descriptor. Schedulers, their
 * names and their dependencies are kept in parallel lists, so one index must mean the same
 * scheduler in all three. Reads go through the scheduler, while writes and closes go straight to
 * its archive. Servicing a scheduler first services the one it depends on.
 */
#include "engine/core/io/igFileContext.h"

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igAsynchronousDeviceArchive.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/memory/igFixedSizeMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"

namespace Gap::Core {

namespace {

const igClassFunction kFileContextDependencies[] = {&igFileDescriptor::registerClass, &igFileScheduler::registerClass,
                                                    nullptr};

// Reads an integer from the registry's core section. The default also stands when there is no core
// state or registry yet, and it is put back when the lookup reports failure.
int coreOption(const char* key, int defaultValue) {
  int value = defaultValue;
  igCoreState* state = igCoreState::getInstance();
  if (state && state->_registry &&
      !state->_registry->getIntValue(igRegistry::kCoreSection, key, value, defaultValue, false))
    value = defaultValue;
  return value;
}

}  // namespace

IG_FIELDS(igFileContext) = {
    IG_FIELD(igObjectRefMetaField, _schedulers).constructed(),
    IG_FIELD(igObjectRefMetaField, _schedulerNames).constructed(),
    IG_FIELD(igObjectRefMetaField, _schedulerDependencies).constructed(),
    IG_FIELD(igObjectRefMetaField, _dependencies).constructed(),
    IG_FIELD(igObjectRefMetaField, _fileDescriptorPool).constructed(),
    IG_FIELD(igMemoryRefMetaField, _buffer),
};

IG_DEFINE_META(igFileContext, igObject, .runTimeOnly = true, .fields = &igFileContext::_fields,
               .dependencies = kFileContextDependencies, .libraryGuard = &igCoreLibraryGuard)

igFileContext* igFileContext::getFileContext() {
  igCoreState* state = igCoreState::getInstance();
  return state ? state->_fileContext : nullptr;
}

void igFileContext::userConstruct(bool fresh) {
  igObject::userConstruct(fresh);
  const int maxDescriptors = coreOption("maxFileContextDescriptors", 128);
  const int maxSchedulers = coreOption("maxFileContextSchedulers", 8);
  // Only room is reserved here; a setting of zero or less skips the reservation.
  if (maxSchedulers > 0) {
    _schedulers->setCapacity(maxSchedulers, 4);
    _schedulerNames->setCapacity(maxSchedulers, igStringRefList::kElementSize);
  }
  if (!_fileDescriptorPool || maxDescriptors <= 0) return;
  igMetaObject* meta = igFileDescriptor::getClassMeta();
  const unsigned int instanceSize = meta->getInstanceBlockSize();
  // The descriptors carry 64-bit members: the blocks keep the class's own
  // alignment, so that creating one never asks the pool for more.
  const unsigned short alignment = meta->_requiredAlignment > 4 ? meta->_requiredAlignment : 4;
  // Multiplied in 64 bits and checked before narrowing: 64-byte instances times 67108864
  // descriptors make 4294967296, which would become 0 in 32 bits.
  const uint64_t bytes = static_cast<uint64_t>(instanceSize) * static_cast<unsigned int>(maxDescriptors);
  if (bytes > 0xFFFFFFFFu) return;
  igMemoryPool* owner = _fileDescriptorPool->getMemoryPool();
  _buffer = owner ? owner->mallocAligned(static_cast<unsigned int>(bytes), alignment) : nullptr;
  if (!_buffer) return;
  // Alignment and element size are set before the block is handed over, and activation comes last,
  // once the pool has its memory.
  _fileDescriptorPool->setAlignment(alignment);
  _fileDescriptorPool->setElementSize(instanceSize);
  _fileDescriptorPool->setRawMemoryForPool(_buffer, static_cast<unsigned int>(bytes), true);
  _fileDescriptorPool->activate();
}

void igFileContext::userDestruct() {
  // Every scheduler is cancelled and finished before any is removed, so the lists are still whole
  // while outstanding requests are wound up.
  for (int i = 0; i < _schedulers->getCount(); ++i) {
    auto* scheduler = static_cast<igFileScheduler*>(_schedulers->get(i));
    if (!scheduler) continue;
    scheduler->cancelAll();
    scheduler->finish();
  }
  // Removed from the back so that the indices still to be visited do not shift, and from all three
  // lists at the same index to keep them parallel.
  for (int i = _schedulers->getCount() - 1; i >= 0; --i) {
    _schedulers->removeRange(i, 1);
    // The name is replaced by an empty reference first, because the removal below is told only an
    // element size.
    if (i < _schedulerNames->getCount()) _schedulerNames->set(i, igStringRef());
    _schedulerNames->removeAtSized(i, igStringRefList::kElementSize);
    _schedulerDependencies->removeAtSized(i, igIntList::kElementSize);
  }
  // The pool is deactivated before its block is freed, since its descriptors live in that block.
  if (_fileDescriptorPool) _fileDescriptorPool->deactivate();
  if (_buffer) {
    igFree(_buffer);
    _buffer = nullptr;
  }
  igObject::userDestruct();
}

igFileScheduler* igFileContext::findScheduler(const igStringRef& name) {
  const int index = _schedulerNames->find(name);
  // The index comes from the name list, so it is checked against the scheduler list before use.
  return index >= 0 && index < _schedulers->getCount() ? static_cast<igFileScheduler*>(_schedulers->get(index))
                                                       : nullptr;
}

// Null for a null descriptor or for a target no scheduler is listed under; the callers then do
// nothing or return false.
igFileScheduler* igFileContext::schedulerFor(igFileDescriptor* descriptor) {
  return descriptor ? findScheduler(descriptor->_target) : nullptr;
}

igFileDescriptor* igFileContext::open(const igStringRef& target, const char* fileName, int mode) {
  igFileScheduler* scheduler = findScheduler(target);
  if (!scheduler) return nullptr;
  auto* descriptor = igFileDescriptor::instantiateFromPool(_fileDescriptorPool);
  if (!descriptor) return nullptr;
  // The target must be set here, because every later operation on the descriptor finds its
  // scheduler by this name.
  descriptor->_target = target;
  descriptor->_mode = mode;
  igFileDescriptor* opened = scheduler->open(descriptor, fileName, mode);
  // The archive answers with a reference of its own for the caller.
  descriptor->release();
  return opened;
}

bool igFileContext::close(igFileDescriptor* descriptor) {
  igFileScheduler* scheduler = schedulerFor(descriptor);
  // Only a descriptor in the ready state is closed; in any other state the call returns false and
  // changes nothing.
  if (!scheduler || descriptor->_state != igFileDescriptor::kReady || !scheduler->_archive) return false;
  scheduler->_archive->close(descriptor);
  return true;
}

void igFileContext::setBuffer(igFileDescriptor* descriptor, void* buffer) {
  // The size is taken from the allocator, so the buffer must be the start of an engine allocation.
  // For memory from elsewhere, pass the size to setBufferWithSize.
  setBufferWithSize(descriptor, buffer, buffer ? igGetSize(buffer) : 0);
}

void igFileContext::setBufferWithSize(igFileDescriptor* descriptor, void* buffer, unsigned int size) {
  igFileScheduler* scheduler = schedulerFor(descriptor);
  if (scheduler && scheduler->_archive) scheduler->_archive->setBuffer(descriptor, buffer, size);
}

void igFileContext::read(igFileDescriptor* descriptor, uint64_t size, uint64_t offset) {
  if (igFileScheduler* scheduler = schedulerFor(descriptor)) scheduler->read(descriptor, size, offset);
}

bool igFileContext::write(igFileDescriptor* descriptor, uint64_t size, uint64_t offset) {
  igFileScheduler* scheduler = schedulerFor(descriptor);
  if (!scheduler) return false;
  // The write bypasses the scheduler's queue, so the scheduler is finished first to keep it behind
  // the requests made earlier. The data comes from the buffer set on the descriptor.
  scheduler->finish();
  return scheduler->_archive && scheduler->_archive->write(descriptor, descriptor->_buffer, size, offset);
}

void igFileContext::cancel(igFileDescriptor* descriptor) {
  igFileScheduler* scheduler = schedulerFor(descriptor);
  if (!scheduler) return;
  // Requests still queued are dropped before the archive is told to cancel, so that the scheduler
  // has none left to hand over for this descriptor.
  scheduler->_requests->removeAll(descriptor);
  if (scheduler->_archive) scheduler->_archive->cancel(descriptor);
}

bool igFileContext::isOpen(igFileDescriptor* descriptor) {
  igFileScheduler* scheduler = schedulerFor(descriptor);
  return scheduler && scheduler->_archive && scheduler->_archive->isValidHandle(descriptor->_fileHandle);
}

void igFileContext::setSchedulerDependency(igFileScheduler* scheduler, igFileScheduler* other) {
  const int index = _schedulers->indexOf(scheduler);
  if (index < 0 || index >= _schedulerDependencies->getCount()) return;
  int* dependencies = static_cast<int*>(_schedulerDependencies->getData());
  // The first dependency stays: -1 means none, and a slot that already holds an index is not
  // overwritten.
  if (dependencies[index] == -1) dependencies[index] = _schedulers->indexOf(other);
}

bool igFileContext::service(igFileScheduler* scheduler) {
  const int index = _schedulers->indexOf(scheduler);
  if (index < 0) return false;
  const int count = _schedulers->getCount();
  // Despite its name, _dependencies holds one flag per scheduler for those already serviced in
  // this pass. It is resized and cleared each time, as schedulers may have been added.
  if (_dependencies->setCount(count, igBoolList::kElementSize) != 0) return false;
  for (int i = 0; i < count; ++i) static_cast<bool*>(_dependencies->getData())[i] = false;
  return visit(index, 0);
}

// Returns true while a transfer is in flight, which tells the caller to hold back. If 0 depends on
// 1 and the archive of 1 has started a read, visit(1, 1) returns true and 0 is not serviced in
// this pass.
bool igFileContext::visit(int index, int depth) {
  auto* serviced = static_cast<bool*>(_dependencies->getData());
  const int count = _schedulers->getCount();
  const int dependency = index < _schedulerDependencies->getCount()
                             ? static_cast<const int*>(_schedulerDependencies->getData())[index]
                             : -1;
  // The dependency first; a transfer in flight there holds this scheduler
  // back. Followed at most once round the schedulers, so that schedulers
  // depending on each other cannot recurse for ever.
  if (dependency >= 0 && dependency < count && !serviced[dependency] && depth < count && visit(dependency, depth + 1))
    return true;
  // A scheduler can be serviced further down its own recursion. With 0 and 1 depending on each
  // other, visit(0, 0) calls visit(1, 1), which calls visit(0, 2); depth 2 stops there and
  // services 0, then 1 is serviced, and the outer call for 0 ends here.
  if (serviced[index]) return false;
  serviced[index] = true;
  auto* scheduler = static_cast<igFileScheduler*>(_schedulers->get(index));
  if (!scheduler) return false;
  // The scheduler runs before its archive, so a request it passes on can be taken up by the
  // archive in the same pass.
  scheduler->service();
  igArchive* archive = scheduler->_archive;
  if (!archive) return false;
  archive->service();
  // Only an asynchronous device archive can report a transfer in flight; with any other kind,
  // dependent schedulers are not held back.
  return archive->isOfType(igAsynchronousDeviceArchive::getClassMeta()) &&
         static_cast<igAsynchronousDeviceArchive*>(archive)->_readStarted;
}

void igFileContext::finish(igFileScheduler* scheduler) {
  if (scheduler) scheduler->finish();
}

void igFileContext::finishFor(igFileDescriptor* descriptor) {
  if (igFileScheduler* scheduler = schedulerFor(descriptor)) scheduler->finish();
}

void igFileContext::finishAll() {
  for (int i = 0; i < _schedulers->getCount(); ++i)
    if (auto* scheduler = static_cast<igFileScheduler*>(_schedulers->get(i))) scheduler->finish();
}

}  // namespace Gap::Core
