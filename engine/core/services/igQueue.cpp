#include "engine/core/services/igQueue.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igStandardQueue.h"
#include "engine/core/services/igThread.h"
#include "engine/core/services/igThreadList.h"
#include "engine/core/services/igThreadManager.h"

namespace Gap::Core {

namespace {

void setupQueueFields() {
  igMetaObject* meta = igQueue::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>,
                                                &igCreateMetaField<igIntMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  auto* threads = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  threads->_metaObject = igThreadList::getClassMetaStorage();
  threads->_construct = true;
  static const char* const names[] = {"_serviceThreads", "_processor"};
  const int offsets[] = {igOffsetOf(&igQueue::_serviceThreads), igOffsetOf(&igQueue::_processor)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  meta->_abstractProxy = &igProxyTo<igStandardQueue>;
}

const igClassFunction kQueueDependencies[] = {&igThreadList::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igQueue, igObject, .abstract = true, .fieldSetup = &setupQueueFields,
               .dependencies = kQueueDependencies, .libraryGuard = &igCoreLibraryGuard)

void igQueue::userRelease() {
  if (isActivated()) deactivate();
  stopServiceThreads();
  igObject::userRelease();
}

void igQueue::stopServiceThreads() {
  if (!_serviceThreads) return;
  const int count = _serviceThreads->getCount();
  if (count == 0) return;
  igThreadManager* manager = igThreadManager::getThreadManager();
  igThread* self = manager ? manager->getCurrentThread() : nullptr;
  for (int i = 0; i < count; ++i) {
    auto* thread = static_cast<igThread*>(_serviceThreads->get(i));
    if (!thread) continue;
    if (thread->isRunning()) thread->stop();
    // A deferred stop lets the thread run to its next stopping point. A
    // caller the manager does not know waits through the thread's object.
    if (thread->isRunning()) (self ? self : thread)->waitForEnd(thread);
    // The creator's reference; the list's own goes below.
    thread->release();
  }
  _serviceThreads->clear();
}

}  // namespace Gap::Core
