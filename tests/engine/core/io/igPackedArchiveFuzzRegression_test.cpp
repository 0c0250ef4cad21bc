// Packed archive images that once troubled the packed-archive fuzz harness
// or are built to the same effect (kept beside this source): each is
// activated and read through the harness's steps in a Core started as the
// game starts it, and gives back every byte of pool memory it took.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/object/igStringRefList.h"
#include "tests/engine/core/services/igFreshCore.h"
#include "tests/engine/core/services/igFuzzRegressions.h"
#include "tools/fuzz/packedArchiveHarness.h"

namespace Gap::Core::testing {
namespace {

TEST(PackedArchiveFuzzRegressionTest, EveryImageRunsAndGivesItsMemoryBack) {
  igRunInFreshCore(
      [] { return igRunFuzzRegressions("tests/engine/core/io/packed_fuzz_regressions", packedharness::run); });
}

// The harness's own images (its seeds) are packed archives the engine reads:
// the run alone cannot tell, as it passes over an image that fails to
// activate, so the image is activated again and each file read back.
TEST(PackedArchiveFuzzRegressionTest, ImagesOfTheFormatReadWhole) {
  igRunInFreshCore([] {
    const std::vector<std::pair<std::string, std::string>> files = {{"a", "alpha"}, {"dir/b", std::string(9000, 'b')}};
    const std::string image = packedharness::image(files);
    std::string findings = packedharness::run(reinterpret_cast<const uint8_t*>(image.data()), image.size());
    packedharness::Archives& a = packedharness::archives();
    if (!a.device->activate()) return findings + "the device archive did not activate\n";
    if (a.packed->activate()) {
      igFileContext* context = igFileContext::getFileContext();
      igStringRef target;
      target.adopt(igInternShared("fuzz.pack"));
      igStringRefList* names = a.packed->listFiles();
      if (!names || names->getCount() != static_cast<int>(files.size())) findings += "not every file is listed\n";
      for (const auto& [name, bytes] : files) {
        igFileDescriptor* descriptor = context->open(target, name.c_str(), igFileDescriptor::kRead);
        if (!descriptor) {
          findings += name + " does not open\n";
          continue;
        }
        std::string read(bytes.size(), '\0');
        context->setBufferWithSize(descriptor, read.data(), static_cast<unsigned int>(read.size()));
        context->read(descriptor, read.size(), 0);
        context->finishFor(descriptor);
        if (descriptor->_status != igFileDescriptor::kComplete || read != bytes)
          findings += name + " reads back wrong\n";
        context->close(descriptor);
        descriptor->release();
      }
      igObject::releaseIfSet(names);
      a.packed->deactivate();
    } else {
      findings += "the image did not activate as a packed archive\n";
    }
    a.device->deactivate();
    return findings;
  });
}

}  // namespace
}  // namespace Gap::Core::testing
