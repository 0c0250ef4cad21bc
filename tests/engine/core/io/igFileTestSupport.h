// What the file tests share: the object model with the memory-file classes
// registered before the count of live objects starts, and buffers
// registered as memory files for one test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/igMemoryFile.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {

class FileTestBase : public ObjectListTestBase {
 protected:
  void SetUp() override {
    igStartObjectListModel();
    // Registration makes the memory-file list, which lives on.
    igMemoryFile::registerClass();
    ObjectListTestBase::SetUp();
  }
  void TearDown() override {
    for (const std::string& name : registered_) igMemoryFile::unregisterMemoryFile(name.c_str());
    ObjectListTestBase::TearDown();
  }

  // Registers the bytes (no terminating zero) under the name until the end
  // of the test; answers the buffer.
  const char* addFile(const std::string& name, const std::string& bytes) {
    buffers_.push_back(std::make_unique<std::string>(bytes));
    igMemoryFile::registerMemoryFile(name.c_str(), buffers_.back()->data(),
                                     static_cast<unsigned int>(buffers_.back()->size()));
    registered_.push_back(name);
    return buffers_.back()->data();
  }
  // A new memory file opened on the name with the mode text; null when it
  // does not open.
  igMemoryFile* openFile(const char* name, const char* mode = "r") {
    auto* file = make<igMemoryFile>();
    return file->openNamed(name, mode) ? file : nullptr;
  }

  std::vector<std::string> registered_;
  std::vector<std::unique_ptr<std::string>> buffers_;
};

}  // namespace Gap::Core::testing
