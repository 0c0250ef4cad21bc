// Files handed to the engine: memory files, IGB loads from memory and the
// list of loaded names.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igInfo.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igResource.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"
#include "game/app/EngineStart.h"
#include "game/app/files/AllocPoolSelection.h"
#include "game/app/files/CKruFile.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/ui/TinySpriteSet.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/igDiscWriter.h"

namespace {

using File::CKruFile;
using namespace Gap::Core;

// Content ids of the archive built in SetUp. Nothing is added under kMissing, so a request for it
// finds no content.
constexpr int32_t kScene = 5;
constexpr int32_t kText = 3;
constexpr int32_t kLongName = 9;
constexpr int32_t kPicture = 20;
constexpr int32_t kMissing = 99;

// Builds an archive whose contents each serve one kind of load: an IGB file, plain text, an
// overlong name, a picture and six small files for the name list.
class KruFileLoaded : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    igInfo* info = igInfo::instantiateFromPool(nullptr);
    int written = 0;
    // Writes a real igInfo to bytes so the engine's own reader can load it again. The object is
    // released right after, as only the bytes are needed.
    const std::string scene = Gap::Sg::discgen::writeInfoBytes(info, &written);
    info->release();
    ASSERT_GT(written, 0);
    discgen::KruArchiveWriter writer;
    ASSERT_TRUE(writer.add(kScene, "scene.igb", scene));
    ASSERT_TRUE(writer.add(kText, "text.txt", "hello"));
    // 255 characters are accepted by the archive but are too long once the engine's path is put in
    // front.
    ASSERT_TRUE(writer.add(kLongName, std::string(255, 'n'), "long"));
    ASSERT_TRUE(writer.add(kPicture, "tiny.png", ui_test::TinyPngBytes()));
    for (int id = 10; id < 16; ++id) ASSERT_TRUE(writer.add(id, "file" + std::to_string(id), "x"));
    files_test::putDiscArchives(_devices, writer.bytes());
    _loader = std::make_unique<CKruFile>();
    ASSERT_EQ(_loader->Init(), 1);
  }
  // Polls ProcessLoaded until the request finishes.
  void process() {
    // ProcessLoaded returns 1 when the request has ended, whether it went well or not, so callers
    // still check IsLoadOk.
    for (int i = 0; i < 8; ++i)
      if (_loader->ProcessLoaded() == 1) return;
    FAIL() << "the request did not finish";
  }
  static bool registered(const char* name) {
    // Starts null, so a lookup that finds no memory file of that name is told from one that does.
    void* buffer = nullptr;
    unsigned int size = 0;
    igMemoryFile::getMemoryFile(name, &buffer, &size);
    return buffer != nullptr;
  }

  io_test::DeviceSandbox _devices;
  std::unique_ptr<CKruFile> _loader;
};

TEST_F(KruFileLoaded, AnIgbFileLoadsByIdFromMemoryAndIsReleased) {
  ASSERT_EQ(_loader->RequestIgb(kScene), 0);
  process();
  ASSERT_TRUE(_loader->IsLoadOk());
  EXPECT_STREQ(_loader->GetLoadedName(), "scene.igb");
  char name[CKruFile::kMemoryFileNameSize];
  // The memory file is registered under the name made here, not under the plain archive name, so
  // the lookup has to build it the same way.
  ASSERT_TRUE(CKruFile::MakeMemoryFileName(name, "scene.igb"));
  EXPECT_TRUE(registered(name));
  igResource* resource = igResource::getInstance();
  EXPECT_NE(resource->getInfo("scene.igb", "igInfo", 0), nullptr);

  // Cleaning up takes two steps. FreeBuffer drops the bytes and their memory file, and
  // ReleaseLoaded takes the loaded info out of the resource and the name off the list.
  _loader->FreeBuffer();
  EXPECT_FALSE(registered(name));
  _loader->ReleaseLoaded(kScene);
  EXPECT_EQ(resource->getInfo("scene.igb", "igInfo", 0), nullptr);
  EXPECT_EQ(_loader->GetNameEntryCount(), 0);
}

TEST_F(KruFileLoaded, BytesThatAreNoIgbFileLeaveNoDirectory) {
  ASSERT_EQ(_loader->RequestIgb(kText), 0);
  process();
  // IsLoadOk speaks only for the read. Whether the bytes were an IGB file shows in the directory,
  // which is null here.
  EXPECT_TRUE(_loader->IsLoadOk());
  igDirectory* directory = igResource::getInstance()->getDirectory("text.txt");
  EXPECT_EQ(directory, nullptr);
  if (directory) directory->release();
  _loader->FreeBuffer();
}

TEST_F(KruFileLoaded, ANameTooLongForItsMemoryFileFailsTheLoad) {
  igResource* resource = igResource::getInstance();
  // igResource is one shared instance, so its path is kept here and put back at the end for the
  // tests that follow.
  const igStringRef kept = resource->_relativeFilePath;
  resource->_relativeFilePath.set("dir");
  ASSERT_EQ(_loader->RequestMemoryFile(kLongName), 0);
  process();
  EXPECT_TRUE(_loader->IsDone());
  EXPECT_FALSE(_loader->IsLoadOk());
  EXPECT_EQ(igMemoryFile::getMemoryFileName(_loader->GetData()).getString(), nullptr);
  // The marker text shows that a refused name leaves the caller's buffer as it was.
  char name[CKruFile::kMemoryFileNameSize] = "kept";
  EXPECT_FALSE(CKruFile::MakeMemoryFileName(name, std::string(254, 'n').c_str()));
  EXPECT_STREQ(name, "kept");
  // The prefix "dir/" adds four characters: 253 make 257, which still fit, while the 254 tried
  // above make 258 and do not.
  ASSERT_TRUE(CKruFile::MakeMemoryFileName(name, std::string(253, 'n').c_str()));
  EXPECT_EQ(std::string(name), "dir/" + std::string(253, 'n'));
  resource->_relativeFilePath = kept;
  _loader->FreeBuffer();
}

TEST_F(KruFileLoaded, ASixthNameReplacesTheFifthAndTheFirstReleasesAll) {
  for (int id = 10; id < 16; ++id) {
    ASSERT_EQ(_loader->RequestMemoryFile(id), 0);
    process();
    // Freeing the buffer does not take the name off the list, so the entries add up over the six
    // requests.
    _loader->FreeBuffer();
  }
  // Ids 10 to 14 fill the five places. Then 15 takes the last one, leaving 10, 11, 12, 13 and 15.
  EXPECT_EQ(_loader->GetNameEntryCount(), 5);
  _loader->ReleaseLoaded(14);  // replaced by 15: not listed
  EXPECT_EQ(_loader->GetNameEntryCount(), 5);
  // 11 is listed but not first, so its release leaves the count alone.
  _loader->ReleaseLoaded(11);
  EXPECT_EQ(_loader->GetNameEntryCount(), 5);
  // The first entry stands for the whole group: its release empties the list, including entries
  // that were not released themselves.
  _loader->ReleaseLoaded(10);
  EXPECT_EQ(_loader->GetNameEntryCount(), 0);
  EXPECT_EQ(_loader->RequestIgb(-1), -1);
  EXPECT_EQ(_loader->RequestMemoryFile(-1), -1);
}

// The loaded bytes become an image by the reader of the given name's
// extension; whatever the outcome, the buffer and its memory file go.
TEST_F(KruFileLoaded, LoadImageFromBufferDecodesTheLoadedBytesAndReleasesThem) {
  // The image class and its readers must be registered before a picture can be decoded.
  Gap::Gfx::igRegisterGfxLibraries();
  struct Case {
    int32_t id;
    std::string name;
    int32_t selector;
    bool image;
  };
  const Case cases[] = {
      {kPicture, "sprite/tiny.png", 1, true},
      {kPicture, "TINY.PNG", 2, true},
      {kText, "text.png", 1, false},                         // no picture
      {kPicture, "tiny.tga", 1, false},                      // read as TGA
      {kPicture, std::string(253, 'n') + ".png", 1, false},  // 257 characters
      {kPicture, "tiny.png", 3, false},                      // no pool selected
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 16) + " selector " + std::to_string(c.selector));
    // The selector decides which pool the image is made in. With 3 there is none, so a good
    // picture still gives no image.
    ui::SelectAllocPool(c.selector);
    ASSERT_EQ(_loader->RequestData(c.id), 0);
    while (!_loader->IsDone()) _loader->Update();
    ASSERT_TRUE(_loader->IsLoadOk());
    // The address is kept because GetData() is null after the call. It serves only to ask whether
    // a memory file is still registered for it.
    const void* bytes = _loader->GetData();
    igSmartPointer<Gap::Gfx::igImage> image;
    // The result is 0 in the good and the bad cases alike, so only the image pointer tells whether
    // decoding worked.
    EXPECT_EQ(CKruFile::LoadImageFromBuffer(image, _loader.get(), c.name.c_str()), 0);
    EXPECT_EQ(image.get() != nullptr, c.image);
    if (c.image) {
      EXPECT_EQ(image->_px, 4);
      EXPECT_EQ(image->_py, 2);
    }
    EXPECT_EQ(_loader->GetData(), nullptr);
    EXPECT_EQ(_loader->GetSize(), -1);
    EXPECT_EQ(igMemoryFile::getMemoryFileName(bytes).getString(), nullptr);
    EXPECT_FALSE(registered(c.name.c_str()));
  }
}

TEST_F(KruFileLoaded, CreateImageFromLoadedTakesOnlyAFinishedGoodRead) {
  Gap::Gfx::igRegisterGfxLibraries();
  igSmartPointer<Gap::Gfx::igImage> image;
  ASSERT_EQ(_loader->RequestData(kPicture), 0);
  // Starts with an image in place, so the null afterwards shows that the call cleared the pointer
  // and did not just leave it.
  image.adopt(Gap::Gfx::igImage::instantiateFromPool(nullptr));
  _loader->CreateImageFromLoaded(image);
  EXPECT_EQ(image.get(), nullptr) << "still reading";
  EXPECT_NE(_loader->GetData(), nullptr) << "the running read keeps its buffer";
  while (!_loader->IsDone()) _loader->Update();
  _loader->CreateImageFromLoaded(image);
  ASSERT_NE(image.get(), nullptr);
  EXPECT_EQ(image->_px, 4);
  EXPECT_EQ(_loader->GetData(), nullptr);

  ASSERT_EQ(_loader->RequestData(kMissing), 0);
  // No content has this id, so the request ends inside RequestData without a poll.
  ASSERT_TRUE(_loader->IsDone());
  _loader->CreateImageFromLoaded(image);
  // The picture from the good read before must not stay behind as the result of a failed one.
  EXPECT_EQ(image.get(), nullptr);
}

}  // namespace
