#include "engine/core/io/igArchive.h"

#include <cstring>

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringIntHashTable.h"

namespace Gap::Core {

namespace {

void setupArchiveFields() {
  igMetaObject* meta = igArchive::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igBoolMetaField>,
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igMemoryRefMetaField>,
      &igCreateMetaField<igUnsignedIntMetaField>, &igCreateMetaField<igIntMetaField>,
      &igCreateMetaField<igIntMetaField>,       &igCreateMetaField<igBoolMetaField>,
      &igCreateMetaField<igBoolMetaField>,      &igCreateMetaField<igObjectRefMetaField>,
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igLongMetaField>,
      &igCreateMetaField<igBoolMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 13);
  auto* workList = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  workList->_metaObject = igWorkList::getClassMetaStorage();
  workList->_construct = true;
  auto* scheduler = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 2));
  scheduler->_metaObject = igFileScheduler::getClassMetaStorage();
  scheduler->_refCounted = false;
  static_cast<igIntMetaField*>(meta->getMetaField(first + 5))->setDefault(-1);
  static_cast<igIntMetaField*>(meta->getMetaField(first + 6))->setDefault(-1);
  static_cast<igBoolMetaField*>(meta->getMetaField(first + 7))->setDefault(true);
  static_cast<igBoolMetaField*>(meta->getMetaField(first + 8))->setDefault(true);
  auto* indices = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 9));
  indices->_metaObject = igStringIntHashTable::getClassMetaStorage();
  indices->_construct = true;
  auto* sizes = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 10));
  sizes->_metaObject = igUnsignedLongList::getClassMetaStorage();
  sizes->_construct = true;
  static const char* const names[] = {"_workList",  "_activated",       "_scheduler",     "_buffer",   "_bufferSize",
                                      "_bufferAlignment", "_alignment", "_recursive",     "_caseSensitive",
                                      "_fileIndices", "_fileSizes",     "_updateTime",    "_lock"};
  using A = igArchive;
  const int offsets[] = {igOffsetOf(&A::_workList),        igOffsetOf(&A::_activated),
                         igOffsetOf(&A::_scheduler),       igOffsetOf(&A::_buffer),
                         igOffsetOf(&A::_bufferSize),      igOffsetOf(&A::_bufferAlignment),
                         igOffsetOf(&A::_alignment),       igOffsetOf(&A::_recursive),
                         igOffsetOf(&A::_caseSensitive),   igOffsetOf(&A::_fileIndices),
                         igOffsetOf(&A::_fileSizes),       igOffsetOf(&A::_updateTime),
                         igOffsetOf(&A::_lock)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kArchiveDependencies[] = {&igWorkList::registerClass, &igFileScheduler::registerClass,
                                                &igStringIntHashTable::registerClass,
                                                &igUnsignedLongList::registerClass, nullptr};

bool isDropped(int state) {
  return state == igFileDescriptor::kReady || state == igFileDescriptor::kStopping ||
         state == igFileDescriptor::kError;
}

}  // namespace

IG_DEFINE_META(igArchive, igObject, .abstract = true, .fieldSetup = &setupArchiveFields,
               .dependencies = kArchiveDependencies, .libraryGuard = &igCoreLibraryGuard)

void igArchive::userDestruct() {
  if (_activated) deactivate();
  igObject::userDestruct();
}

bool igArchive::activate() {
  if (_bufferAlignment == -1) _bufferAlignment = 4;
  if (_alignment == -1) _alignment = 4;
  _lock = false;
  allocateBuffer(_bufferSize);
  return _activated;
}

void igArchive::allocateBuffer(unsigned int size) {
  if (size != 0) {
    _bufferSize = static_cast<unsigned int>(alignSize(size));
    freeBuffer();
    igMemoryPool* pool = getMemoryPool();
    if (pool)
      _buffer = pool->mallocAligned(_bufferSize + static_cast<unsigned int>(_alignment),
                                    static_cast<unsigned int>(_bufferAlignment));
  }
  _activated = true;
}

void igArchive::freeBuffer() {
  if (!_buffer) return;
  if (igMemoryPool* pool = getMemoryPool()) pool->free(_buffer);
  _buffer = nullptr;
}

uint64_t igArchive::alignSize(uint64_t value) const {
  if (_alignment <= 0) return value;
  const uint64_t alignment = static_cast<uint64_t>(_alignment);
  return (value + alignment - 1) / alignment * alignment;
}

bool igArchive::deactivate() {
  if (_activated) {
    cancelAll();
    freeBuffer();
  }
  _workList->clear();
  _fileIndices->clear();
  _fileIndices->_hashItemCount = 0;
  _fileSizes->setCount(0, igUnsignedLongList::kElementSize);
  _lock = false;
  _activated = false;
  return true;
}

void igArchive::service() {
  if (_lock) return;
  for (int i = _workList->getCount() - 1; i >= 0; --i) {
    igWorkItem* item = _workList->getItem(i);
    igFileDescriptorList* requests = item->_schedulerFileDescriptors;
    for (int j = requests->getCount() - 1; j >= 0; --j) {
      igFileDescriptor* descriptor = requests->getDescriptor(j);
      if (!descriptor || !isDropped(descriptor->_state)) continue;
      if (descriptor->_state == igFileDescriptor::kStopping) descriptor->_state = igFileDescriptor::kReady;
      const int last = requests->getCount() - 1;
      if (j != last) requests->set(j, requests->get(last));
      requests->removeLast();
    }
    if (requests->getCount() == 0) _workList->removeRange(i, 1);
  }
}

bool igArchive::isIdle() { return _workList->getCount() == 0; }

bool igArchive::cancel(igFileDescriptor* descriptor) {
  for (int i = 0; i < _workList->getCount(); ++i)
    if (_workList->getItem(i)->_schedulerFileDescriptors->indexOf(descriptor) >= 0) {
      descriptor->_state = igFileDescriptor::kStopping;
      break;
    }
  if (descriptor->_state == igFileDescriptor::kReading) descriptor->_state = igFileDescriptor::kReady;
  _lock = false;
  return true;
}

bool igArchive::cancelAll() {
  for (int i = 0; i < _workList->getCount(); ++i) {
    igFileDescriptorList* requests = _workList->getItem(i)->_schedulerFileDescriptors;
    for (int j = 0; j < requests->getCount(); ++j)
      if (igFileDescriptor* descriptor = requests->getDescriptor(j)) descriptor->_state = igFileDescriptor::kStopping;
  }
  _lock = false;
  return true;
}

void igArchive::setBuffer(igFileDescriptor* descriptor, void* buffer, unsigned int) { descriptor->_buffer = buffer; }

void igArchive::convertPath(char* destination, const char* source) {
  if (destination != source) std::strcpy(destination, source);
  for (char* c = destination; *c; ++c)
    if (*c == '/') *c = '\\';
}

bool igArchive::isValidHandle(void* handle) { return handle != nullptr; }

void* igArchive::getBufferPointer(uint64_t) { return _buffer; }

void igArchive::waitForIdle() {
  igFileContext* context = igFileContext::getFileContext();
  // Without a context or scheduler nothing could ever empty the list.
  while (!isIdle() && context && _scheduler) context->service(_scheduler);
}

void igArchive::waitForRequest(igFileDescriptor* descriptor) {
  if (!descriptor) return;
  igFileContext* context = igFileContext::getFileContext();
  if (!context || !_scheduler) return;
  for (;;) {
    const int state = descriptor->_state;
    if (isIdle() && state != igFileDescriptor::kReading) return;
    context->service(_scheduler);
  }
}

}  // namespace Gap::Core
