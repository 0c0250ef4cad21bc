// The UI sprite layers: the handle maps of layers 7 to 12, handle sprites
// on the single sprite manager, the dim overlay and the filled rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/ui/TinySpriteSet.h"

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
    PSPContextFixture::SetUp();
    GetSpriteManager().Init(context);
    CUiContext::Reset();
  }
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

}  // namespace
}  // namespace ui
