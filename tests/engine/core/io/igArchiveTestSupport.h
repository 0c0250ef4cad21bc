// What the archive tests share: the console's files and folders with fresh
// device folders (igPSPFileTestSupport.h), a file context of the test's own
// installed in the Core state (igFileContextTestSupport.h), archives
// registered by scheduler name, and reads served until their requests
// settle.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igAsynchronousDeviceArchive.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/io/igPSPAsynchronousDeviceArchive.h"
#include "engine/core/io/igPSPSynchronousDeviceArchive.h"
#include "engine/core/io/igPackedArchive.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/io/igFileContextTestSupport.h"
#include "tests/engine/core/io/igPSPFileTestSupport.h"
#include "tools/packer/igArchiveSetup.h"

namespace Gap::Core::testing {

class ArchiveTestBase : public FileContextTestOf<DeviceFileTestBase> {
 protected:
  void SetUp() override {
    // Registered before the base counts the live objects: the classes'
    // descriptors stay, as do the shared string pool and the pool tables.
    igStartObjectListModel();
    igFileContext::registerClass();
    igWorkItem::registerClass();
    igPSPSynchronousDeviceArchive::registerClass();
    igPSPAsynchronousDeviceArchive::registerClass();
    igPackedArchive::registerClass();
    warmUp({"host"});
    FileContextTestOf::SetUp();
    // Archives mount "host0:" unless a test starts on the disc.
    igPSPFolder::setDeviceKind(igPSPFolder::kDeviceHost);
  }
  void TearDown() override {
    releaseRequests();
    // Archives go before the context that feeds them.
    for (igArchive* archive : archives_) {
      if (archive->_activated) archive->deactivate();
      archive->release();
    }
    archives_.clear();
    FileContextTestOf::TearDown();
  }

  // A new archive of the class (its meta object may make a console class),
  // registered under the scheduler name; not yet activated.
  template <class T>
  T* addArchive(const char* schedulerName) {
    auto* archive = static_cast<T*>(igMetaObject::createInstance(T::getClassMeta(), pool_->get()));
    archives_.push_back(archive);
    igRegisterArchiveScheduler(context_, schedulerName, archive);
    return archive;
  }
  // Services the request's scheduler until the request is no longer
  // reading and its archive is idle, at most `passes` times; the passes
  // taken.
  int serve(igFileDescriptor* descriptor, int passes = 10000) {
    igFileScheduler* scheduler = context_->findScheduler(descriptor->_target);
    int taken = 0;
    while (taken < passes && (descriptor->_state == igFileDescriptor::kReading ||
                              (scheduler->_archive && !scheduler->_archive->isIdle()))) {
      context_->service(scheduler);
      ++taken;
    }
    return taken;
  }
  // Reads `size` bytes at `offset` into a buffer of the test's and serves
  // them; the bytes that arrived (the descriptor's processed count).
  std::string readBytes(igFileDescriptor* descriptor, uint64_t size, uint64_t offset) {
    buffers_.emplace_back(size + 1, '\0');
    std::vector<char>& buffer = buffers_.back();
    context_->setBufferWithSize(descriptor, buffer.data(), static_cast<unsigned int>(buffer.size()));
    context_->read(descriptor, size, offset);
    serve(descriptor);
    return std::string(buffer.data(), static_cast<size_t>(descriptor->_bytesProcessed));
  }
  // Equal byte strings; otherwise where they first differ (long strings are
  // not printed).
  static ::testing::AssertionResult sameBytes(const std::string& got, const std::string& expected) {
    if (got == expected) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < got.size() && i < expected.size() && got[i] == expected[i]) ++i;
    return ::testing::AssertionFailure() << got.size() << " bytes against " << expected.size()
                                         << ", first difference at " << i;
  }
  // Bytes 0, 1, ... 250, 0, 1, ...: every position tells where it is.
  static std::string pattern(size_t size, int start = 0) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((start + i) % 251);
    return bytes;
  }

  std::vector<igArchive*> archives_;
  std::vector<std::vector<char>> buffers_;
};

}  // namespace Gap::Core::testing
