// Schedulers for archives: the file context holds its schedulers in three
// parallel reflected lists and has no operation that fills them, so the
// programs and tests that put archives behind it register them here.
#pragma once

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

// A new scheduler feeding the archive, entered in the context under the
// name with no dependency; the context holds it, and it holds the archive.
// Null when the name is taken.
inline igFileScheduler* igRegisterArchiveScheduler(igFileContext* context, const char* name, igArchive* archive) {
  igStringRef pooled;
  pooled.adopt(igInternShared(name));
  if (!context || context->findScheduler(pooled)) return nullptr;
  auto* scheduler = igFileScheduler::instantiateFromPool(context->getMemoryPool());
  if (!scheduler) return nullptr;
  scheduler->_archive = archive;
  if (archive) {
    archive->addRef();
    archive->_scheduler = scheduler;
  }
  context->_schedulers->append(scheduler);
  scheduler->release();
  context->_schedulerNames->append(pooled);
  const int n = context->_schedulerDependencies->getCount();
  context->_schedulerDependencies->setCountAndGrow(n + 1, igIntList::kElementSize);
  static_cast<int*>(context->_schedulerDependencies->getData())[n] = -1;
  return scheduler;
}

}  // namespace Gap::Core
