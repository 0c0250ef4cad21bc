/*
 * Passes pointers from an inserting thread to a removing one through a ring of fixed size. insert
 * takes a free place from `_queueSema`, fills it and signals `_elementSema`; remove does the
 * reverse, so the two counts keep the positions from overrunning each other. activate must succeed
 * first: while the queue is not active, insert and remove answer 1.
 */
#include "engine/core/services/igStandardQueue.h"

#include <atomic>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igSemaphore.h"

namespace Gap::Core {

namespace {

// Written to files as the neutral class.
void setupStandardQueueClass() { igStandardQueue::_Meta->_writeProxy = &igQueue::getClassMeta; }

}  // namespace

IG_FIELDS(igStandardQueue) = {
    IG_FIELD(igObjectRefMetaField, _queueSema).constructed(),
    IG_FIELD(igObjectRefMetaField, _elementSema).constructed(),
    IG_FIELD(igBoolMetaField, _activated),
    IG_FIELD(igIntMetaField, _insertElement),
    IG_FIELD(igIntMetaField, _removeElement),
    IG_FIELD(igObjectRefMetaField, _data).constructed(),
    IG_FIELD(igIntMetaField, _maxCapacity).value(512),
};

IG_DEFINE_META(igStandardQueue, igQueue, .fields = &igStandardQueue::_fields, .fieldSetup = &setupStandardQueueClass,
               .libraryGuard = &igCoreLibraryGuard)

void igStandardQueue::setCounts(igSemaphore* semaphore, unsigned int initial) {
  semaphore->setInitCount(initial);
  semaphore->setMaxCount(static_cast<unsigned int>(_maxCapacity));
}

void igStandardQueue::userInitialize(bool fromFile) {
  igQueue::userInitialize(fromFile);
  _insertElement = 0;
  _removeElement = 0;
  if (_queueSema) setCounts(_queueSema, static_cast<unsigned int>(_maxCapacity));
  if (_elementSema) setCounts(_elementSema, 0);
}

// The ring's size comes from the list, not from `_maxCapacity`, which setMaxCapacity may change
// while the ring is in use.
int igStandardQueue::placeCount() const { return _data ? _data->getCount() : 0; }

int igStandardQueue::activate() {
  // The kernel refuses semaphores without places; the ring is left alone.
  if (_maxCapacity < 1 || !_queueSema || !_elementSema) return 1;
  if (!_data) {
    _data = igPointerList::instantiateFromPool(getMemoryPool());
    if (!_data) return 1;
  }
  if (_data->getCapacity() < _maxCapacity && _data->setCapacity(_maxCapacity, igPointerList::kElementSize) != 0)
    return 1;
  _data->setCount(_maxCapacity, igPointerList::kElementSize);
  for (igSemaphore* semaphore : {_queueSema, _elementSema}) {
    // Counts can change only while a semaphore is not active, so an active one is destroyed first.
    // With 512 places `_queueSema` starts at 512 and `_elementSema` at 0, both with a maximum of
    // 512.
    if (semaphore->isActive()) semaphore->destroy();
    setCounts(semaphore, semaphore == _queueSema ? static_cast<unsigned int>(_maxCapacity) : 0);
    if (semaphore->create() != 0) {
      // Also destroys the first semaphore when only the second could not be created.
      deactivate();
      return 1;
    }
  }
  // The semaphores restart empty: positions left apart would make the next
  // remove read a place the next insert did not fill.
  _insertElement = 0;
  _removeElement = 0;
  // Set last, so that a thread that sees true on a first activation finds the ring sized and both
  // semaphores created.
  std::atomic_ref<bool>(_activated).store(true);
  return 0;
}

int igStandardQueue::deactivate() {
  if (_elementSema) _elementSema->destroy();
  if (_queueSema) _queueSema->destroy();
  std::atomic_ref<bool>(_activated).store(false);
  return 0;
}

// Read by the inserting and removing threads while another deactivates.
bool igStandardQueue::isActivated() { return std::atomic_ref<bool>(_activated).load(); }

int igStandardQueue::insert(void* element, bool block) {
  if (!isActivated() || _queueSema->wait(block) != 0) return 1;
  // The element must be in place before the signal below, which lets the remover read it.
  static_cast<void**>(_data->getData())[_insertElement] = element;
  // Wraps at the end of the ring: with 512 places, position 511 is followed by 0.
  _insertElement = (_insertElement + 1) % placeCount();
  _elementSema->signal();
  return 0;
}

int igStandardQueue::remove(void** element, bool block) {
  if (!isActivated() || _elementSema->wait(block) != 0) return 1;
  *element = static_cast<void**>(_data->getData())[_removeElement];
  _removeElement = (_removeElement + 1) % placeCount();
  // Signalled only after the element is read, since the inserter may overwrite the place from then
  // on.
  _queueSema->signal();
  return 0;
}

int igStandardQueue::getCount() { return isActivated() ? _elementSema->getCount() : 0; }

bool igStandardQueue::isFull() { return getCount() == placeCount(); }

// The new size is stored in either case. The answer 1 means that the queue is active and keeps its
// present ring until the next activate.
int igStandardQueue::setMaxCapacity(int capacity) {
  _maxCapacity = capacity;
  return _activated ? 1 : 0;
}

int igStandardQueue::getMaxCapacity() { return _maxCapacity; }

}  // namespace Gap::Core
