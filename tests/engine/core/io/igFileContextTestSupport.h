// What the tests with archives of their own share: the base of such an
// archive, which holds its requests without a device, schedulers entered in
// a file context, and tests with a file context of their own.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {

// An open names the request and gives the archive a count on it; a close
// closes it. Reads do nothing and there are no files to list. Adds no
// fields: each test archive registers under igArchive.
class igTestArchiveBase : public igArchive {
 public:
  igFileDescriptor* open(igFileDescriptor* descriptor, const char* name, int) override {
    descriptor->_filename = igPooledString(name);
    descriptor->_fileHandle = this;
    descriptor->addRef();
    return descriptor;
  }
  bool close(igFileDescriptor* descriptor) override {
    descriptor->_fileHandle = nullptr;
    descriptor->_state = igFileDescriptor::kClosed;
    return true;
  }
  void read(igWorkItem*) override {}
  igStringRefList* listFiles() override { return nullptr; }
  igStringRefList* listFilesRecursive() override { return nullptr; }

 protected:
  igTestArchiveBase() = default;
};

// Enters the scheduler in the context under the name, with no dependency,
// feeding the archive; the caller keeps its count on the scheduler.
inline void igEnterScheduler(igFileContext* context, const char* name, igFileScheduler* scheduler, igArchive* archive) {
  scheduler->_archive = archive;
  archive->_scheduler = scheduler;
  context->_schedulers->append(scheduler);
  context->_schedulerNames->append(igPooledString(name));
  const int n = context->_schedulerDependencies->getCount();
  context->_schedulerDependencies->setCountAndGrow(n + 1, igIntList::kElementSize);
  static_cast<int*>(context->_schedulerDependencies->getData())[n] = -1;
}

// A test with a file context of its own in the Core state, made once `Base`
// (an ObjectListTestBase) counts the live objects. At the end the requests
// the test opened are released and the context before comes back.
template <class Base = ObjectListTestBase>
class FileContextTestOf : public Base {
 protected:
  // Makes, before the count starts, what lives on once made: the shared
  // string pool with `texts` in it and a file context's pool tables.
  static void warmUp(std::initializer_list<const char*> texts) {
    for (const char* text : texts) igPooledString(text);
    igFileContext::instantiateFromPool(nullptr)->release();
  }
  void SetUp() override {
    Base::SetUp();
    state_ = igCoreState::getInstance();
    previousContext_ = state_->_fileContext;
    context_ = this->template make<igFileContext>();
    state_->_fileContext = context_;
  }
  void TearDown() override {
    releaseRequests();
    state_->_fileContext = previousContext_;
    Base::TearDown();
  }

  // A scheduler of the test's, entered under the name, feeding the archive.
  igFileScheduler* addScheduler(const char* name, igArchive* archive) {
    auto* scheduler = this->template make<igFileScheduler>();
    igEnterScheduler(context_, name, scheduler, archive);
    return scheduler;
  }
  // Opens the file through the target's scheduler; the request is released
  // at the end.
  igFileDescriptor* open(const char* target, const char* name, int mode = igFileDescriptor::kRead) {
    igFileDescriptor* descriptor = context_->open(igPooledString(target), name, mode);
    if (descriptor) descriptors_.push_back(descriptor);
    return descriptor;
  }
  void releaseRequests() {
    for (igObject* descriptor : descriptors_) descriptor->release();
    descriptors_.clear();
  }

  igCoreState* state_ = nullptr;
  igFileContext* previousContext_ = nullptr;
  igFileContext* context_ = nullptr;
  std::vector<igObject*> descriptors_;
};

}  // namespace Gap::Core::testing
