// A fixture for the UI widgets: the sprite manager on a test context, the
// UI context reset, and sets of one-pixel frames loaded straight into the
// slots the widgets draw from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/ui/TinySpriteSet.h"

namespace ui_test {

// `frames` one-pixel frames, except frame `wideFrame`, which is the whole
// 4 x 2 picture.
inline std::string OnePixelFrames(int32_t frames, int32_t wideFrame = -1) {
  std::string text = "tiny.png\r\n4 x 2\r\n" + std::to_string(frames) + "\r\n";
  for (int32_t frame = 0; frame < frames; ++frame) text += frame == wideFrame ? "f 0 0 4 2\r\n" : "f 0 0 1 1\r\n";
  return text;
}

class UiWidgetFixture : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    ui::GetSpriteManager().Init(context);
    ui::CUiContext::Reset();
    ScreenPrintInit(ScreenPrintDrawLine);
  }
  void TearDown() override {
    ScreenPrintClear();
    ui::GetSpriteManager().Shutdown();
    ui::CUiContext::Reset();
    PSPContextFixture::TearDown();
  }
  static void LoadFrames(int32_t layer, int32_t slot, int32_t frames, int32_t wideFrame = -1) {
    const std::string text = OnePixelFrames(frames, wideFrame);
    ASSERT_GE(ui::GetSpriteManager().LoadSpriteSetFromData(layer, slot, reinterpret_cast<const uint8_t*>(text.data()),
                                                           text.size(), kTinyPng, sizeof kTinyPng),
              0);
  }
  static ui::SpriteRecord Record(int32_t layer, int32_t handle) {
    const int32_t index = ui::CUiContext::FindHandleSprite(layer, handle);
    EXPECT_GE(index, 0) << "handle " << handle;
    return index < 0 ? ui::SpriteRecord{} : ui::GetSpriteManager().GetRecord(index);
  }
  static bool Exists(int32_t layer, int32_t handle) { return ui::CUiContext::FindHandleSprite(layer, handle) >= 0; }
};

}  // namespace ui_test
