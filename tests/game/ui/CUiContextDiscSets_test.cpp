// The UI's own sprite sets as the generator writes them, loaded into layer 7
// through the file loader by set number: set 21 into slot 0, set 23 into
// slot 1, and frame 44 of set 21 the one white pixel that the dim overlay
// and the rectangles stretch.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/app/DefaultSettingsText.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruDisc.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace ui {
namespace {

using File::CKruFile;

class UiDiscSetsTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    // The game's settings: the loader reads into the game's pool.
    startContext(kDefaultSettingsText);
    discgen::KruArchiveWriter writer;
    for (const koru2::discgen::SpriteSetSource& set : koru2::discgen::kSpriteSets) {
      if (set.number != 21 && set.number != 23) continue;
      koru2::discgen::SpriteSetFiles files;
      std::string message;
      const std::string path = koru2SourcePath(std::string("data/sprites/") + set.descriptionFile).string();
      ASSERT_TRUE(koru2::discgen::WriteSpriteSetFile(path, files, message)) << message;
      const std::string name = "set" + std::to_string(set.number);
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(set.number - 1), name + ".txt", files.description));
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(set.number), name + ".png", files.texture));
    }
    // The texture writer works through host0:, which the sandbox remaps.
    devices.emplace();
    for (const char* archive :
         {koru2::discgen::kDiscDataArchive, koru2::discgen::kDiscScriptArchive, koru2::discgen::kDiscSoundArchive})
      devices->put(std::string("disc0/") + archive, writer.bytes());
    loader = CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
    GetSpriteManager().Init(context);
    CUiContext::Reset();
  }
  void TearDown() override {
    GetSpriteManager().Shutdown();
    CUiContext::Reset();
    PSPContextFixture::TearDown();
  }

  // Polls the layer's load once a frame, pumping the loader between calls.
  bool Load(int32_t slot, int32_t setNumber) {
    for (int32_t call = 0; call < 32; ++call) {
      if (CUiContext::LoadLayerSet(kUiOwnLayer, slot, setNumber) == 1) return true;
      loader->Pump();
    }
    return false;
  }

  std::optional<io_test::DeviceSandbox> devices;
  CKruFile* loader = nullptr;
};

TEST_F(UiDiscSetsTest, SetsTwentyOneAndTwentyThreeLoadAndFrame44IsOneWhitePixel) {
  ASSERT_TRUE(Load(0, 21));
  ASSERT_TRUE(Load(1, 23));
  CSpriteManager& manager = GetSpriteManager();
  const uint8_t frames = manager.GetSetSlot(kUiOwnLayer, 0);
  ASSERT_NE(frames, kFreeSetSlot);
  ASSERT_NE(manager.GetSetSlot(kUiOwnLayer, 1), kFreeSetSlot);
  // The highest frames the UI names: the spinner of set 21, the last mark
  // of set 23.
  EXPECT_GE(manager.GetSetRecord(frames).frameCount, 58);
  EXPECT_GE(manager.GetSetRecord(manager.GetSetSlot(kUiOwnLayer, 1)).frameCount, 31);

  const SpriteSetRecord& set = manager.GetSetRecord(frames);
  const SpriteFrame& plain = set.frames[kPlainFrame];
  EXPECT_EQ(plain.w, 1);
  EXPECT_EQ(plain.h, 1);
  const Gap::Gfx::igImage* image = set.image.get();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->_pfmt, Gap::Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  // The engine's images run bottom-up.
  const int row = static_cast<int>(image->_py) - 1 - plain.y;
  const unsigned char* pixel = image->_pImage + row * image->_bytesPerRow + plain.x * 4;
  for (int channel = 0; channel < 4; ++channel) EXPECT_EQ(pixel[channel], 0xFF) << channel;

  // The dim overlay stretches it over the screen.
  CUiContext::SetDimmed(1);
  const int32_t overlay = CUiContext::FindHandleSprite(kUiOwnLayer, kDimHandle);
  ASSERT_GE(overlay, 0);
  EXPECT_EQ(CUiContext::GetHandleWidth(kUiOwnLayer, kDimHandle), 1);
}

}  // namespace
}  // namespace ui
