// The UI sprite layers: the handle maps of layers 7 to 12, handle sprites
// on the single sprite manager, the dim overlay and the filled rectangles;
// and the UI's own sets 21 and 23 as the generator writes them, loaded by
// set number through the file loader.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "game/app/DefaultSettingsText.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiScrollList.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/ui/GeneratedUiSets.h"
#include "tests/game/ui/TinySpriteSet.h"
#include "tests/platform/io/device_sandbox.h"

namespace ui {
namespace {

// The tiny picture with 45 one-pixel frames, so that frame 44 is the plain
// frame the overlay and the rectangles stretch.
std::string PlainFrameSetText() {
  std::string text = "tiny.png\r\n4 x 2\r\n45\r\n";
  for (int frame = 0; frame < 45; ++frame) text += "f 0 0 1 1\r\n";
  return text;
}

class UiHandlesTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    StartContext();
    GetSpriteManager().Init(context);
    CUiContext::Reset();
  }
  virtual void StartContext() { PSPContextFixture::SetUp(); }
  void TearDown() override {
    GetSpriteManager().Shutdown();
    CUiContext::Reset();
    PSPContextFixture::TearDown();
  }
  static void LoadPlainSet(int32_t layer = kUiOwnLayer) {
    const std::string text = PlainFrameSetText();
    ASSERT_EQ(GetSpriteManager().LoadSpriteSetFromData(layer, 0, reinterpret_cast<const uint8_t*>(text.data()),
                                                       text.size(), ui_test::kTinyPng, sizeof ui_test::kTinyPng),
              0);
  }
  static SpriteRecord Record(int32_t layer, int32_t handle) {
    const int32_t index = CUiContext::FindHandleSprite(layer, handle);
    EXPECT_GE(index, 0) << "handle " << handle;
    return index < 0 ? SpriteRecord{} : GetSpriteManager().GetRecord(index);
  }
};

TEST(UiLayerMapIndex, OnlyLayersSevenToTwelveHaveMaps) {
  const struct { int32_t layer, index; } cases[] = {{-1, -1}, {0, -1}, {6, -1}, {7, 0}, {12, 5}, {13, -1}, {20, -1}};
  for (const auto& c : cases) EXPECT_EQ(CUiContext::LayerMapIndex(c.layer), c.index) << c.layer;
}

// Freed positions in the middle are reused first; the count drops over
// free entries at the end, down to 0.
TEST_F(UiHandlesTest, HandleMapReusesFreedIdsAndShrinksItsCount) {
  enum Op { kMap, kUnmap };
  const struct {
    Op op;
    int32_t handle, id, count;
  } steps[] = {
      {kMap, 500, 0, 1}, {kMap, 7, 1, 2},     {kMap, 12, 2, 3},     {kMap, 7, 1, 3},     {kUnmap, 7, -1, 3},
      {kMap, 40, 1, 3},  {kUnmap, 12, -1, 2}, {kUnmap, 500, -1, 2}, {kUnmap, 40, -1, 0}, {kMap, 1000 + 479 * 1, 0, 1}};
  const int32_t layer = 9;
  for (const auto& s : steps) {
    if (s.op == kMap) {
      EXPECT_EQ(CUiContext::MapHandle(s.handle, layer), s.id) << s.handle;
    } else {
      CUiContext::UnmapHandle(s.handle, layer);
    }
    EXPECT_EQ(CUiContext::IsHandleMapped(s.handle, layer), s.op == kMap ? 1 : 0) << s.handle;
    EXPECT_EQ(CUiContext::GetHandleMap(CUiContext::LayerMapIndex(layer)).count, s.count) << s.handle;
  }
  // The maps of other layers are untouched.
  EXPECT_EQ(CUiContext::GetHandleMap(0).count, 0);
  EXPECT_EQ(CUiContext::IsHandleMapped(1479, 8), 0);
}

TEST_F(UiHandlesTest, HandlesThatCannotBeMappedAreRefused) {
  const struct { int32_t handle, layer; } cases[] = {{-1, 7}, {-5, 12}, {3, 6}, {3, 13}, {3, -1}, {3, 20}};
  for (const auto& c : cases) {
    EXPECT_EQ(CUiContext::MapHandle(c.handle, c.layer), -1) << c.handle << " on " << c.layer;
    EXPECT_EQ(CUiContext::CreateHandleSprite(c.layer, 0, c.handle, 0, 0, 1, 2, 0.5f), -1);
  }
  EXPECT_EQ(CUiContext::GetHandleMap(0).count, 0);
  EXPECT_EQ(GetSpriteManager().GetSpritesInUse(), 0);
}

// A full map refuses the 211th handle and keeps its entries; a freed entry
// takes the next new handle.
TEST_F(UiHandlesTest, AFullMapRefusesAnotherHandleUntilOneIsFreed) {
  const int32_t layer = 12;
  for (int32_t n = 0; n < kHandleMapSize; ++n) ASSERT_EQ(CUiContext::MapHandle(10 * n, layer), n);
  EXPECT_EQ(CUiContext::MapHandle(5, layer), -1);
  EXPECT_EQ(CUiContext::IsHandleMapped(5, layer), 0);
  EXPECT_EQ(CUiContext::CreateHandleSprite(layer, 0, 5, 0, 0, 0, 0, 0.5f), -1);
  EXPECT_EQ(CUiContext::GetHandleMap(5).count, kHandleMapSize);
  EXPECT_EQ(CUiContext::MapHandle(2090, layer), 209);
  CUiContext::UnmapHandle(700, layer);
  EXPECT_EQ(CUiContext::MapHandle(5, layer), 70);
  CUiContext::Reset();
  EXPECT_EQ(CUiContext::GetHandleMap(5).count, 0);
  EXPECT_EQ(CUiContext::MapHandle(5, layer), 0);
}

TEST_F(UiHandlesTest, HandleSpritesLiveUnderTheirMappedIds) {
  const int32_t layer = 8;
  LoadPlainSet(layer);
  const int32_t index = CUiContext::CreateHandleSprite(layer, 0, 1437, 1, 0, 30, 40, 0.5f);
  ASSERT_GE(index, 0);
  EXPECT_EQ(GetSpriteManager().GetSpriteIndex(layer, 0), index);
  EXPECT_EQ(CUiContext::FindHandleSprite(layer, 1437), index);
  // A second create leaves the sprite as it was.
  EXPECT_EQ(CUiContext::CreateHandleSprite(layer, 0, 1437, 2, 0, 99, 99, 0.1f), -1);
  EXPECT_EQ(CUiContext::GetHandleX(layer, 1437), 30.0f);
  EXPECT_EQ(CUiContext::GetHandleY(layer, 1437), 40.0f);
  EXPECT_EQ(CUiContext::GetHandleWidth(layer, 1437), 1.0f);
  EXPECT_EQ(CUiContext::GetHandleHeight(layer, 1437), 1.0f);

  CUiContext::SetHandlePosition(layer, 1437, 5, 6);
  CUiContext::SetHandleScale(layer, 1437, 2, 3);
  CUiContext::SetHandleDepth(layer, 1437, 0.25f);
  CUiContext::SetHandleColor(layer, 1437, 1, 2, 3, 0);
  CUiContext::SetHandleRotation(layer, 1437, 90);
  CUiContext::SetHandleCrop(layer, 1437, 0.1f, 0.2f, 0.3f, 0.4f);
  CUiContext::ShowHandleSprite(layer, 1437, 0);
  const SpriteRecord record = Record(layer, 1437);
  EXPECT_EQ(record.x, 5.0f);
  EXPECT_EQ(record.scaleY, 3.0f);
  EXPECT_EQ(record.depth, 0.25f);
  EXPECT_EQ(record.color[2], 3);
  EXPECT_EQ(record.rotation, 90.0f);
  EXPECT_EQ(record.crop[3], 0.4f);
  EXPECT_EQ(record.visible, 0);

  // The same handle on another layer is another sprite.
  EXPECT_EQ(CUiContext::FindHandleSprite(9, 1437), -1);
  CUiContext::DeleteHandleSprite(layer, 1437);
  EXPECT_EQ(CUiContext::IsHandleMapped(1437, layer), 0);
  EXPECT_EQ(GetSpriteManager().GetSpritesInUse(), 0);
}

// Unmapped handles, and mapped ones without a sprite, change nothing and
// answer 0 or -1.
TEST_F(UiHandlesTest, HandlesWithoutSpritesAnswerNothing) {
  ASSERT_EQ(CUiContext::MapHandle(77, 10), 0);
  for (const int32_t handle : {77, 78}) {
    CUiContext::SetHandlePosition(10, handle, 1, 1);
    CUiContext::ShowHandleSprite(10, handle, 0);
    EXPECT_EQ(CUiContext::FindHandleSprite(10, handle), -1);
    EXPECT_EQ(CUiContext::GetHandleX(10, handle), 0.0f);
    EXPECT_EQ(CUiContext::GetHandleWidth(10, handle), 0.0f);
  }
  EXPECT_EQ(GetSpriteManager().GetSpritesInUse(), 0);
  // Deleting a mapped handle without a sprite still unmaps it.
  CUiContext::DeleteHandleSprite(10, 77);
  EXPECT_EQ(CUiContext::IsHandleMapped(77, 10), 0);
  EXPECT_EQ(CUiContext::LoadLayerSet(20, 0, 21), 0);
}

TEST_F(UiHandlesTest, TheDimOverlayIsCreatedOnceAndRemoved) {
  LoadPlainSet();
  CUiContext::SetDimmed(1);
  CUiContext::SetDimmed(1);
  EXPECT_EQ(CUiContext::IsDimmed(), 1);
  EXPECT_EQ(GetSpriteManager().GetSpritesInUse(), 1);
  const SpriteRecord overlay = Record(kUiOwnLayer, kDimHandle);
  EXPECT_EQ(overlay.frame, kPlainFrame);
  EXPECT_EQ(overlay.anchor, 0);
  EXPECT_EQ(overlay.x, 240.0f);
  EXPECT_EQ(overlay.y, 138.0f);
  EXPECT_EQ(overlay.depth, 0.53f);
  EXPECT_EQ(overlay.scaleX, 480.0f);
  EXPECT_EQ(overlay.scaleY, 278.0f);
  const uint8_t black[4] = {0, 0, 0, 178};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(overlay.color[c], black[c]) << c;

  CUiContext::SetDimmed(0);
  EXPECT_EQ(CUiContext::IsDimmed(), 0);
  EXPECT_EQ(CUiContext::IsHandleMapped(kDimHandle, kUiOwnLayer), 0);
  EXPECT_EQ(GetSpriteManager().GetSpritesInUse(), 0);
}

// A rectangle keeps the depth it was created with and takes each new
// position, size and colour; the scale is the size (one pixel taller).
TEST_F(UiHandlesTest, RectanglesAreCreatedUpdatedShownAndRemoved) {
  LoadPlainSet();
  CUiContext::FillRect(1, 10, 20, 30, 40, 100, 50, 60, 20, 0.4f);
  CUiContext::FillRect(1, 11, 21, 31, 41, 0, 10, 30, 8, 0.9f);
  const SpriteRecord rect = Record(kUiOwnLayer, kFirstRectHandle + 1);
  EXPECT_EQ(rect.depth, 0.4f);
  EXPECT_EQ(rect.x, 15.0f);
  EXPECT_EQ(rect.y, 14.0f);
  EXPECT_EQ(rect.scaleX, 30.0f);
  EXPECT_EQ(rect.scaleY, 9.0f);
  EXPECT_EQ(rect.color[0], 11);
  EXPECT_EQ(rect.color[3], 41);
  EXPECT_EQ(rect.frame, kPlainFrame);

  CUiContext::ShowRect(1, 0);
  EXPECT_EQ(Record(kUiOwnLayer, kFirstRectHandle + 1).visible, 0);
  CUiContext::ShowRect(0, 1);  // no rectangle 0: nothing created
  CUiContext::FillRect(3, 1, 1, 1, 1, 0, 0, 1, 1, 0.5f);
  CUiContext::FillRect(-1, 1, 1, 1, 1, 0, 0, 1, 1, 0.5f);
  EXPECT_EQ(GetSpriteManager().GetSpritesInUse(), 1);

  CUiContext::FillRect(0, 1, 1, 1, 1, 0, 0, 1, 1, 0.5f);
  CUiContext::FillRect(2, 1, 1, 1, 1, 0, 0, 1, 1, 0.5f);
  CUiContext::RemoveRect(0);
  EXPECT_EQ(GetSpriteManager().GetSpritesInUse(), 2);
  CUiContext::RemoveAllRects();
  EXPECT_EQ(GetSpriteManager().GetSpritesInUse(), 0);
  EXPECT_EQ(CUiContext::GetHandleMap(0).count, 0);
}

// The marker answers only while the scroll list is loaded, and only when its
// sprite exists.
TEST_F(UiHandlesTest, TheScrollListMarkerFollowsOnlyALoadedList) {
  LoadPlainSet();
  CUiScrollList& list = GetScrollList();
  list.loaded = 1;
  CUiContext::ShowScrollListMarker(0);  // no sprite yet: nothing created
  EXPECT_EQ(GetSpriteManager().GetSpritesInUse(), 0);

  ASSERT_GE(CUiContext::CreateHandleSprite(kUiOwnLayer, 0, kScrollListMarkerHandle, kPlainFrame, 0, 0, 0, 0.5f), 0);
  CUiContext::ShowScrollListMarker(0);
  EXPECT_EQ(Record(kUiOwnLayer, kScrollListMarkerHandle).visible, 0);
  list.loaded = 0;
  CUiContext::ShowScrollListMarker(1);
  EXPECT_EQ(Record(kUiOwnLayer, kScrollListMarkerHandle).visible, 0);
  list.loaded = 1;
  CUiContext::ShowScrollListMarker(1);
  EXPECT_EQ(Record(kUiOwnLayer, kScrollListMarkerHandle).visible, 1);
  list = CUiScrollList();
}

// The generated sets 21 and 23 as contents 20 to 23 of the disc's archives.
class UiDiscSetsTest : public UiHandlesTest {
 protected:
  void StartContext() override {
    // The game's settings: the loader reads into the game's pool.
    startContext(kDefaultSettingsText);
    ui_test::MountGeneratedSets(devices, {21, 23});
    loader = File::CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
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
  File::CKruFile* loader = nullptr;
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
