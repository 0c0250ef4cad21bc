// A UI test with the UI's own sets (21 and 23, as the generator writes them)
// in layer 7's slots 0 and 1, the game's settings (lists live in the game's
// pool) and the print queue drawing with the glyph metrics.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/app/DefaultSettingsText.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace ui_test {

class UiOwnSetsFixture : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    startContext(kDefaultSettingsText);
    ui::GetSpriteManager().Init(context);
    ui::CUiContext::Reset();
    ScreenPrintInit(&ScreenPrintDrawLine);
    ui::GetFontRenderer().SetGlyphMetrics(0);
    LoadSet(0, "data/sprites/set021_ui_frames.txt");
    LoadSet(1, "data/sprites/set023_ui_parts.txt");
  }
  void TearDown() override {
    ScreenPrintClear();
    ui::GetSpriteManager().Shutdown();
    ui::CUiContext::Reset();
    PSPContextFixture::TearDown();
  }
  // The set as the generator writes it for the disc, into the UI's own layer.
  static void LoadSet(int32_t slot, const char* description) {
    koru2::discgen::SpriteSetFiles files;
    std::string message;
    ASSERT_TRUE(koru2::discgen::WriteSpriteSetFile(koru2SourcePath(description).string(), files, message)) << message;
    const auto* text = reinterpret_cast<const uint8_t*>(files.description.data());
    const auto* texture = reinterpret_cast<const uint8_t*>(files.texture.data());
    ASSERT_GE(ui::GetSpriteManager().LoadSpriteSetFromData(ui::kUiOwnLayer, slot, text, files.description.size(),
                                                           texture, files.texture.size()),
              0)
        << description;
  }
};

}  // namespace ui_test
