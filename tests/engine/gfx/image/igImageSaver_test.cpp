// What every image saver does on a device: the file appears whole or not at
// all. A save that fails before, while or after writing leaves no file of its
// own and a file already at the name as it was.
#include "engine/gfx/image/igImageSaver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/io/igDeviceArchive.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igPSPFile.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igPngSaver.h"
#include "engine/gfx/image/igTgaSaver.h"
#include "platform/io/faults.h"
#include "platform/kernel/errors.h"
#include "tests/engine/gfx/image/igImageFileTestSupport.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/packer/igArchiveSetup.h"

namespace Gap::Gfx {
namespace {

constexpr const char* kDevice = "saver.device";

class ImageSaver : public testing::ImageFileTest {
 protected:
  void SetUp() override {
    ImageFileTest::SetUp();
    // The savers write device files: the console's files, not memory files.
    _proxy = Core::igFile::getClassMeta()->_abstractProxy;
    Core::igFile::getClassMeta()->_abstractProxy = &Core::igProxyTo<Core::igPSPFile>;
    Core::igPSPFolder::setDeviceKind(Core::igPSPFolder::kDeviceHost);
    Core::igPSPFolder::setDevice(3);
    sandbox.put("host0/out/.keep", "");
    auto* device = static_cast<Core::igDeviceArchive*>(
        Core::igMetaObject::createInstance(Core::igSynchronousDeviceArchive::getClassMeta(), nullptr));
    ASSERT_NE(device, nullptr);
    device->_preName.adopt(Core::igInternShared("out/"));
    ASSERT_TRUE(device->activate());
    ASSERT_NE(Core::igRegisterArchiveScheduler(Core::igFileContext::getFileContext(), kDevice, device), nullptr);
    device->release();
  }
  void TearDown() override {
    Core::igFile::getClassMeta()->_abstractProxy = _proxy;
    ImageFileTest::TearDown();
  }

  // Saves a 3 x 2 RGBA_8888_32 image (RGB_565_16, which the TGA writer
  // cannot convert, when `convertible` is false) through a new saver.
  static bool save(Core::igMetaObject* saverMeta, const char* name, bool convertible = true) {
    igImage* image = newImage();
    const std::string pixels(24, '\x5A');
    image->setImageFromMemory(reinterpret_cast<const unsigned char*>(pixels.data()),
                              convertible ? IG_GFX_TEXTURE_FORMAT_RGBA_8888_32 : IG_GFX_TEXTURE_FORMAT_RGB_565_16, 3,
                              2);
    auto* saver = static_cast<igImageSaver*>(Core::igMetaObject::createInstance(saverMeta, nullptr));
    const bool saved = saver->save(kDevice, name, image);
    saver->release();
    image->release();
    return saved;
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(sandbox.host("host0/out/" + name)); }
  std::string read(const std::string& name) const { return sandbox.read("host0/out/" + name); }

  io_test::DeviceSandbox sandbox;
  Core::igAbstractProxy _proxy = nullptr;
};

struct SaverKind {
  const char* name;
  Core::igMetaObject* (*meta)();
};
const SaverKind kSavers[] = {{"a.png", &igPngSaver::getClassMeta}, {"a.tga", &igTgaSaver::getClassMeta}};

TEST_F(ImageSaver, ASaveReplacesTheFileWholeAndLeavesNoPartBehind) {
  for (const SaverKind& kind : kSavers) {
    SCOPED_TRACE(kind.name);
    ASSERT_TRUE(save(kind.meta(), "reference"));
    const std::string expected = read("reference");
    ASSERT_FALSE(expected.empty());
    // An older, longer file and the part of an interrupted save.
    sandbox.put(std::string("host0/out/") + kind.name, std::string(5000, 'o'));
    sandbox.put(std::string("host0/out/") + kind.name + igImageSaver::kPartSuffix, std::string(5000, 'p'));
    EXPECT_TRUE(save(kind.meta(), kind.name));
    EXPECT_EQ(read(kind.name), expected);
    EXPECT_FALSE(exists(std::string(kind.name) + igImageSaver::kPartSuffix));
  }
}

TEST_F(ImageSaver, AFailedSaveLeavesNoFileOfItsOwnAndTheOldFileAsItWas) {
  struct Failure {
    const char* what;
    void (*arrange)();
    bool convertible;
  };
  const Failure failures[] = {
      // The device takes a few bytes of each write: the file would end early.
      {"device full midway", [] { platform::io::limitTransfers(8); }, true},
      {"the finished file keeps its part name",
       [] { platform::io::injectError(platform::io::IoCall::kRename, SCE_ERROR_ERRNO_EIO); }, true},
      {"the image cannot be converted", [] {}, false},
  };
  for (const SaverKind& kind : kSavers) {
    for (const Failure& failure : failures) {
      // The PNG writer refuses such an image before it opens a file.
      if (!failure.convertible && kind.meta() == igPngSaver::getClassMeta()) continue;
      for (const bool old : {false, true}) {
        SCOPED_TRACE(std::string(kind.name) + ", " + failure.what + (old ? ", over an old file" : ""));
        if (old) sandbox.put(std::string("host0/out/") + kind.name, "old");
        failure.arrange();
        EXPECT_FALSE(save(kind.meta(), kind.name, failure.convertible));
        platform::io::clearFaults();
        EXPECT_EQ(exists(kind.name), old);
        if (old) { EXPECT_EQ(read(kind.name), "old"); }
        EXPECT_FALSE(exists(std::string(kind.name) + igImageSaver::kPartSuffix));
        std::filesystem::remove(sandbox.host(std::string("host0/out/") + kind.name));
      }
    }
  }
}

}  // namespace
}  // namespace Gap::Gfx
