// What the tests with archives of their own share: the base of such an
// archive, which holds its requests without a device.
#pragma once

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/services/igStringRefPool.h"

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

}  // namespace Gap::Core::testing
