// What the texture tests share: the Core and the graphics library started,
// and a scheduler "sized" whose archive serves files that have a size and no
// bytes, completing reads as soon as they are serviced.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/io/igAssetRequest.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileScheduler.h"
#include "tests/engine/core/io/igFileContextTestSupport.h"

namespace Gap::Gfx {

// Files of the sizes listed; other names do not open.
class igSizedFileArchive : public Core::testing::igTestArchiveBase {
  IG_DECLARE_META(igSizedFileArchive)

 public:
  igSizedFileArchive() = default;

  Core::igFileDescriptor* open(Core::igFileDescriptor* descriptor, const char* name, int mode) override;
  void makeWorkList(Core::igFileDescriptorList* requests) override;
  bool write(Core::igFileDescriptor*, void*, uint64_t, uint64_t) override { return false; }

  // Outside the object: the object model frees objects without destructors.
  static std::map<std::string, uint64_t> sizes;
};

namespace testing {

class TextureTest : public ::testing::Test {
 protected:
  static constexpr const char* kDevice = "sized";

  // Starts the Core with the registry text and enters the scheduler.
  void start(const char* settings = "");
  // A request for the file on the test's device.
  static Core::igAssetRequest* request(const char* fileName);

  igSizedFileArchive* archive_ = nullptr;
  Core::igFileScheduler* scheduler_ = nullptr;
};

}  // namespace testing
}  // namespace Gap::Gfx
