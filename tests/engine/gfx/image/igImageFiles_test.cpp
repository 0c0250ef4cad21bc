// Loading by the loader registered for an extension, and the saver choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/io/igDeviceArchive.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageLoader.h"
#include "tests/engine/core/io/igFileContextTestSupport.h"
#include "tests/engine/gfx/image/igImageFileTestSupport.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/platform/io/device_sandbox.h"

namespace Gap::Gfx {

// The loads the test loaders saw, and what they answer.
struct igImageLoaderLog {
  // One entry a call, in call order, so a test can check both which loader ran and that it ran
  // once.
  std::vector<std::string> calls;
  bool answer = true;
};

// It is global because the images create the loaders from their metaobjects, which leaves a test
// no instance to ask. SetUp() resets it for each test.
igImageLoaderLog gImageLoaderLog;

// Records "<tag> <file name>" and, when it answers true, gives the image the
// tag's width.
template <int Tag>
class igTaggedTestLoader : public igImageLoader {
 public:
  bool load(const char* fileName, igImage* image) override {
    // The call is logged before the answer is looked at, so a load that fails still shows that the
    // loader was reached.
    gImageLoaderLog.calls.push_back(std::to_string(Tag) + " " + fileName);
    // The width identifies the loader in the image itself: 1 for the first test loader, 2 for the
    // second.
    if (gImageLoaderLog.answer) image->setWidth(Tag);
    return gImageLoaderLog.answer;
  }
};

class igFirstTestLoader : public igTaggedTestLoader<1> {
  IG_DECLARE_META(igFirstTestLoader)
};
// The parent named here is igImageLoader, not the template in between, which declares no
// metaobject of its own. registerLoader() accepts the class because it descends from
// igImageLoader.
IG_DEFINE_META(igFirstTestLoader, igImageLoader)

class igSecondTestLoader : public igTaggedTestLoader<2> {
  IG_DECLARE_META(igSecondTestLoader)
};
IG_DEFINE_META(igSecondTestLoader, igImageLoader)

namespace {

class ImageFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    // Clears the calls and sets the answer back to true, which a test may have changed to false.
    gImageLoaderLog = igImageLoaderLog();
    image_ = igImage::instantiateFromPool(nullptr);
    ASSERT_NE(image_, nullptr);
  }
  void TearDown() override { image_->release(); }

  igImage* image_ = nullptr;
};

TEST_F(ImageFilesTest, FindExtensionGivesTheLastDot) {
  // The last dot is at index 8, after "maps/a.b". The result points at the dot itself, inside the
  // caller's string, and is null when there is no dot or no name.
  const char* name = "maps/a.b.png";
  EXPECT_EQ(igImage::findExtension(name), name + 8);
  EXPECT_EQ(igImage::findExtension("tree"), nullptr);
  EXPECT_EQ(igImage::findExtension(nullptr), nullptr);
}

TEST_F(ImageFilesTest, LoadUsesTheLoaderOfTheExtensionWhateverItsCase) {
  // The extension is registered without its dot, although findExtension() answers a pointer that
  // includes it.
  ASSERT_TRUE(igImage::registerLoader("png", igFirstTestLoader::getClassMeta()));
  struct Case {
    const char* fileName;
    bool loaded;
  } cases[] = {{"tree.png", true}, {"tree.PNG", true}, {"a.b.png", true},
               {"a.png.b", false}, {"tree", false},    {"tree.tga", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    gImageLoaderLog.calls.clear();
    // Without this reset, a width of 1 left by the previous case would hide a loader that did not
    // run.
    image_->setWidth(0);
    EXPECT_EQ(image_->load(c.fileName), c.loaded);
    EXPECT_EQ(image_->_px, c.loaded ? 1u : 0u);
    // The image is named after the file either way.
    EXPECT_STREQ(image_->_pNameString.getString(), c.fileName);
    const std::vector<std::string> expected =
        c.loaded ? std::vector<std::string>{std::string("1 ") + c.fileName} : std::vector<std::string>{};
    EXPECT_EQ(gImageLoaderLog.calls, expected);
  }
}

TEST_F(ImageFilesTest, ASecondLoaderForAnExtensionReplacesTheFirst) {
  ASSERT_TRUE(igImage::registerLoader("png", igFirstTestLoader::getClassMeta()));
  // "PNG" and "png" are one key, so this call replaces the loader instead of adding an entry, and
  // the map still counts 1 below.
  ASSERT_TRUE(igImage::registerLoader("PNG", igSecondTestLoader::getClassMeta()));
  EXPECT_TRUE(image_->load("tree.png"));
  EXPECT_EQ(gImageLoaderLog.calls, std::vector<std::string>{"2 tree.png"});
  EXPECT_EQ(igImage::_loaderMap->getCount(), 1);
}

TEST_F(ImageFilesTest, RegistrationRefusesWhatIsNoLoader) {
  // Three refusals: no extension, no class, and a class that does not descend from igImageLoader.
  EXPECT_FALSE(igImage::registerLoader(nullptr, igFirstTestLoader::getClassMeta()));
  EXPECT_FALSE(igImage::registerLoader("png", nullptr));
  EXPECT_FALSE(igImage::registerLoader("png", igImage::getClassMeta()));
  // The abstract loader class is a loader class, but yields no loader.
  ASSERT_TRUE(igImage::registerLoader("png", igImageLoader::getClassMeta()));
  // Registration checks the class's ancestry alone. The failure comes here, when the abstract
  // class has to give an instance.
  EXPECT_FALSE(image_->load("tree.png"));
}

TEST_F(ImageFilesTest, AFailedLoadLeavesTheNewNameAndNoPixels) {
  ASSERT_TRUE(igImage::registerLoader("png", igFirstTestLoader::getClassMeta()));
  // The image first gets 4 x 4 pixels of 4 bytes, 64 bytes in all, so that the failed load has
  // something to drop.
  image_->setFormat(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  image_->setWidth(4);
  image_->setHeight(4);
  ASSERT_TRUE(image_->allocateImageData());
  gImageLoaderLog.answer = false;
  EXPECT_FALSE(image_->load("broken.png"));
  EXPECT_EQ(gImageLoaderLog.calls, std::vector<std::string>{"1 broken.png"});
  EXPECT_STREQ(image_->_pNameString.getString(), "broken.png");
  EXPECT_EQ(image_->_pImage, nullptr);
  // The old format goes along with the pixels, so the image does not keep describing data it no
  // longer has.
  EXPECT_EQ(image_->getBitsPerPixel(), 0u);
  // No name clears the name.
  EXPECT_FALSE(image_->load(nullptr));
  EXPECT_EQ(image_->_pNameString.getString(), nullptr);
}

TEST_F(ImageFilesTest, ThePngSaverIsChosenByTheExactExtension) {
  io_test::DeviceSandbox sandbox;
  // Files are named relative to the current device: "host0:".
  Core::igPSPFolder::setDevice(3);
  // The placeholder file makes the directory host0/out exist before the saver writes into it.
  sandbox.put("host0/out/.keep", "");
  auto* device = static_cast<Core::igDeviceArchive*>(
      Core::igMetaObject::createInstance(Core::igSynchronousDeviceArchive::getClassMeta(), nullptr));
  // The device puts this prefix before the names it is given, so "a.b.png" ends up as
  // host0/out/a.b.png in the sandbox.
  device->_preName = Core::igPooledString("out/");
  device->_canWrite = true;
  Core::igFileScheduler* scheduler = Core::igFileScheduler::instantiateFromPool(nullptr);
  // Enters the scheduler and its device under the name "out", the same name that saveByExtension()
  // gets below to choose where to write.
  Core::testing::igEnterScheduler(Core::igFileContext::getFileContext(), "out", scheduler, device);
  image_->setFormat(IG_GFX_TEXTURE_FORMAT_L_8);
  image_->setWidth(2);
  image_->setHeight(2);
  ASSERT_TRUE(image_->allocateImageData());

  EXPECT_TRUE(image_->saveByExtension("out", "a.b.png"));
  // A PNG file starts with the byte 0x89 and the letters PNG. The hex escape ends before the P,
  // which is not a hex digit.
  EXPECT_EQ(sandbox.read("host0/out/a.b.png").substr(0, 4), "\x89PNG");
  for (const char* fileName : {"tree.PNG", "tree.Png", "tree.bmp", "tree", "png"}) {
    SCOPED_TRACE(fileName);
    EXPECT_FALSE(image_->saveByExtension("out", fileName));
    // A refused name must also leave no empty file behind, so the choice has to come before the
    // file is opened.
    EXPECT_FALSE(std::filesystem::exists(sandbox.host(std::string("host0/out/") + fileName)));
  }
  scheduler->release();
  device->release();
}

// Uses the shared fixture, whose scheduler captures writes in memory, so no sandbox or device is
// needed here.
class ImageFilesTgaTest : public testing::ImageFileTest {};

TEST_F(ImageFilesTgaTest, TheTgaSaverIsChosenByTheExactExtension) {
  igImage* image = newImage();
  const unsigned char grey[] = {1, 2, 3, 4};
  // L_8 takes one byte a pixel, so the 2 x 2 image is exactly these four bytes.
  ASSERT_TRUE(image->setImage(grey, IG_GFX_TEXTURE_FORMAT_L_8, IG_GFX_IMAGE_ORDER_PSP, 2, 2));
  EXPECT_TRUE(image->saveByExtension(kCapture, "a.b.tga"));
  // A TGA header, then the four grey pixels.
  EXPECT_EQ(igImageCaptureArchive::files["a.b.tga"].size(), 18u + 4u);
  for (const char* fileName : {"tree.TGA", "tree.Tga"}) {
    SCOPED_TRACE(fileName);
    EXPECT_FALSE(image->saveByExtension(kCapture, fileName));
    // count() looks the name up without adding it, whereas operator[] would create an empty entry.
    EXPECT_EQ(igImageCaptureArchive::files.count(fileName), 0u);
  }
  image->release();
}

}  // namespace
}  // namespace Gap::Gfx
