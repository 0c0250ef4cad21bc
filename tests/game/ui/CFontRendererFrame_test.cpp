// The font renderer started from a tiny disc through the file loader and a
// console context: what start-up keeps of each file, the glyph pixels in
// the cache, and one frame of lines drawn through the print queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/DefaultSettingsText.h"
#include "game/app/GameTextTables.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/ui/CFontRendererDisc.h"
#include "tests/golden_image.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"

namespace ui {
namespace {

using File::CKruFile;

class FontStartTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    startContext(kDefaultSettingsText);
    const std::string archive = ui_test::FontArchive(devices);
    files_test::putDiscArchives(devices, archive);
    loader = CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
    // As AppInit polls it, with the loader's update between calls.
    int32_t calls = 0;
    while (font.Init(context) != 1) {
      loader->Pump();
      ASSERT_LT(++calls, 400) << "start-up does not finish";
    }
  }
  void TearDown() override {
    SetGameTextTables(nullptr, nullptr);
    SetUnknownCharPass(nullptr);
    PSPContextFixture::TearDown();
  }

  io_test::DeviceSandbox devices;
  CKruFile* loader = nullptr;
  CFontRenderer& font = GetFontRenderer();
};

TEST_F(FontStartTest, StartUpKeepsWhatTheDiscHoldsAndGoesOnWithoutTheRest) {
  const bool present[CFontRenderer::kGlyphTextures] = {true, false, false, true, true, false, false, true};
  for (int32_t t = 0; t < CFontRenderer::kGlyphTextures; ++t) {
    EXPECT_EQ(font.GetGlyphTextureHandle(t) >= 0, present[t]) << "texture " << t;
  }
  EXPECT_GE(font.GetCacheTextureHandle(), 0);
  EXPECT_EQ(font.GetGlyphCount(), 6);
  EXPECT_EQ(LookUpGameChar(0x41), 0x41) << "table U registered";
  EXPECT_EQ(LookUpUnicode(0x41), 0x41) << "table G registered";
  EXPECT_EQ(LookUpUnicode(0x42), 0) << "past a short table: zero";
  EXPECT_EQ(GetUnknownCharPass(), &CFontRenderer::ReplaceUnknownChars);
  EXPECT_TRUE(loader->IsIdle());
}

TEST_F(FontStartTest, RenderedStripsCopyTheGlyphCells) {
  // 'b' is the second half-cell of line 0; at size 0 its box is 8 x 16.
  font.SetLetterSpacing(1);
  font.DrawString("bA", 3, 0);
  const int32_t entry = font.GetSlotEntry(3);
  ASSERT_EQ(entry, 0);
  EXPECT_EQ(font.GetCacheEntry(entry).width, 18);
  const int32_t top = 16 * entry;
  const struct {
    int32_t x, y, index;
  } cases[] = {
      {0, top, 0},     {1, top + 1, 15},  {6, top + 14, 15}, {7, top + 7, 0},  // 'b': its outline
      {8, top + 5, 0},                                                         // the spacing
      {9, top, 0},     {10, top + 1, 15},                                      // 'A' after it
  };
  for (const auto& c : cases) EXPECT_EQ(font.GetCachePixel(c.x, c.y), c.index) << c.x << ", " << c.y;
  // An icon from a texture the disc lacks (size 0, texture 3 is there;
  // size 1 texture 1 is not): the box stays clear, the width counts.
  font.SetLetterSpacing(0);
  font.DrawString("\\a", 4, 1);
  EXPECT_EQ(font.GetCacheEntry(font.GetSlotEntry(4)).width, 12);
}

TEST_F(FontStartTest, AFrameOfLinesThroughThePrintQueue) {
  ScreenPrintInit(&ScreenPrintDrawLine);
  ScreenPrintSetFontSize(0);
  ScreenPrintf(16, 16, "Ab1 !\\a");
  ScreenPrintSetFontSize(1);
  ScreenPrintSetColor(1.0f, 0.5f, 0.2f, 1.0f);
  ScreenPrintf(16, 48,
               "\x88\x9F"
               "A~b");  // double-byte, then an unknown character
  ScreenPrintSetScale(2.0f, 2.0f);
  ScreenPrintf(16, 80, "b\\j1");
  ScreenPrintSetScale(1.0f, 1.0f);
  ScreenPrintSetSpacing(3);
  ScreenPrintSetColor(0.3f, 1.0f, 0.3f, 0.6f);
  ScreenPrintSetFontSize(0);
  ScreenPrintf(200, 150, "AAAA");
  ScreenPrintSetFontSize(1);
  ScreenPrintf(200, 180, "Ab1 !\\a");  // the first line's text, another size: another entry
  const std::vector<uint8_t> rgb = Gap::Gfx::testing::shownFrame(context, [&] {
    context->setClearColorPacked(0xFF402010u);
    context->clear(3);
    ScreenPrintDraw();
  });
  EXPECT_EQ(ScreenPrintGetCount(), 0);
  EXPECT_FALSE(font.GetCacheEntry(0).used) << "entries released after the frame";
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(koru2SourcePath("tests/game/ui/fixtures/font_frame.png").string(), rgb,
                                               480, 272));
}

}  // namespace
}  // namespace ui
