// The caption bar and the help line: the bar built once for the first text,
// the fades, and the texts queued with their shadow and greys.
#include "game/ui/CUiCaption.h"

#include <gtest/gtest.h>

#include <string>

#include "game/ui/CUiHelpLine.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace ui {
namespace {

class UiCaptionTest : public ui_test::UiWidgetFixture {
 protected:
  void SetUp() override {
    UiWidgetFixture::SetUp();
    // The bar's middle (frame 53) and the help bar (frame 23) are 4 x 2.
    LoadFrames(kUiOwnLayer, 0, 55, 53);
    caption = CUiCaption();
  }
  float RightCapX() { return CUiContext::GetHandleX(kUiOwnLayer, 314); }
  CUiCaption caption;
};

TEST(UiCaptionWidth, BytesTimesHalfTheGlyphWidth) {
  EXPECT_EQ(CaptionTextWidth(nullptr, 16), 0);
  EXPECT_EQ(CaptionTextWidth("", 16), 0);
  EXPECT_EQ(CaptionTextWidth("ABCD", 16), 32);
  EXPECT_EQ(CaptionTextWidth("ABC", 12), 18);
}

// The bar is built for the first text only; clearing and setting again
// builds it anew.
TEST_F(UiCaptionTest, TheBarKeepsTheSizeOfTheFirstTextUntilCleared) {
  caption.SetText("ABCD");  // 32 px with 16-px glyphs
  EXPECT_EQ(caption.visible, 1);
  EXPECT_EQ(caption.fadeState, kCaptionFadingIn);
  const SpriteRecord middle = Record(kUiOwnLayer, 313);
  EXPECT_EQ(middle.scaleX, 8.0f);
  EXPECT_EQ(middle.x, 30.0f + (32.0f - 4.0f) / 2.0f);
  EXPECT_EQ(Record(kUiOwnLayer, 312).x, 0.0f);
  EXPECT_EQ(RightCapX(), 62.0f);
  EXPECT_EQ(Record(kUiOwnLayer, 314).y, 25.0f);

  caption.SetText("ABCDEFGHIJ");
  EXPECT_EQ(RightCapX(), 62.0f);

  caption.SetText(nullptr);
  EXPECT_EQ(caption.visible, 0);
  EXPECT_FALSE(Exists(kUiOwnLayer, 313));
  caption.SetText("AB");
  EXPECT_EQ(RightCapX(), 46.0f);

  caption.SetParam(7);
  caption.Clear();
  EXPECT_EQ(caption.text, nullptr);
  EXPECT_EQ(caption.param, 0);
  for (int32_t handle : {312, 313, 314}) EXPECT_FALSE(Exists(kUiOwnLayer, handle));
}

// 0.33 s each way, time clamped; the end state comes one step after the
// time is reached; the bar follows the alpha.
TEST_F(UiCaptionTest, FadesRunAThirdOfASecondAndSettleOneStepLater) {
  caption.SetText("AB");
  const struct {
    float dt, alpha;
    int32_t step, state;
  } fadeIn[] = {{0.11f, 255.0f * (0.11f / 0.33f), 1, kCaptionFadingIn},
                {0.5f, 255.0f, 255, kCaptionFadingIn},
                {0.1f, 255.0f, -1, kCaptionShown},
                {0.1f, 255.0f, -1, kCaptionShown}};
  for (const auto& f : fadeIn) {
    caption.Update(f.dt);
    EXPECT_FLOAT_EQ(caption.alpha, f.alpha);
    EXPECT_EQ(caption.fadeStep, f.step);
    EXPECT_EQ(caption.fadeState, f.state);
    EXPECT_FALSE(caption.IsFading() && f.state == kCaptionShown);
  }
  EXPECT_EQ(Record(kUiOwnLayer, 313).color[3], 255);

  caption.FadeOut();
  EXPECT_TRUE(caption.IsFading());
  caption.Update(0.165f);
  EXPECT_FLOAT_EQ(caption.alpha, 127.5f);
  EXPECT_EQ(Record(kUiOwnLayer, 312).color[3], 127);
  caption.FinishFade();
  EXPECT_EQ(caption.fadeState, kCaptionGone);
  EXPECT_EQ(caption.alpha, 0.0f);
  EXPECT_FALSE(caption.IsFading());
  // Finishing when no fade runs changes nothing.
  caption.FinishFade();
  EXPECT_EQ(caption.fadeState, kCaptionGone);
}

// The shadow at (+1, +1) in grey 0.3 under the text in white; both darker
// while the UI is dimmed; the scale applies to both lines.
TEST_F(UiCaptionTest, TheTextIsQueuedWithItsShadow) {
  const struct {
    uint8_t dimmed;
    float shadow, text;
  } cases[] = {{0, 0.3f, 1.0f}, {1, 0.09f, 0.3f}};
  caption.SetText("TITLE");
  caption.FinishFade();
  caption.textScaleX = 0.75f;
  for (const auto& c : cases) {
    CUiContext::SetDimmed(c.dimmed);
    ScreenPrintClear();
    caption.Update(0.0f);
    ASSERT_EQ(ScreenPrintGetCount(), 2);
    const ScreenPrintLine* lines = ScreenPrintGetEntries();
    EXPECT_EQ(lines[0].x, 37);
    EXPECT_EQ(lines[0].y, 24);
    EXPECT_FLOAT_EQ(lines[0].colour[0], c.shadow);
    EXPECT_EQ(lines[1].x, 36);
    EXPECT_EQ(lines[1].y, 23);
    EXPECT_FLOAT_EQ(lines[1].colour[0], c.text);
    EXPECT_EQ(std::string(lines[1].text), "TITLE");
    EXPECT_EQ(lines[0].scaleX, 0.75f);
    EXPECT_EQ(lines[1].scaleX, 0.75f);
  }
  CUiContext::SetDimmed(0);
}

TEST_F(UiCaptionTest, TheHelpBarSpansTheScreenAndCentresItsText) {
  CUiHelpLine line;
  line.SetBarY(240);
  line.SetText("HELP");
  const SpriteRecord bar = Record(kUiOwnLayer, 96);
  EXPECT_EQ(bar.frame, 23);
  EXPECT_EQ(bar.scaleX, 480.0f);
  EXPECT_EQ(bar.x, (480.0f - 1.0f) / 2.0f);
  EXPECT_EQ(bar.y, 240.0f);
  EXPECT_EQ(bar.depth, 2.05f);
  ScreenPrintClear();
  line.Update(0.0f);
  ASSERT_EQ(ScreenPrintGetCount(), 1);
  EXPECT_EQ(ScreenPrintGetEntries()[0].x, 90);
  EXPECT_EQ(ScreenPrintGetEntries()[0].y, HelpTextY(240, 1, 16));
  EXPECT_EQ(HelpTextY(240, 20, 16), 242);

  line.SetText(nullptr);
  EXPECT_FALSE(Exists(kUiOwnLayer, 96));
  line.SetText("AGAIN");
  line.Clear();
  EXPECT_FALSE(Exists(kUiOwnLayer, 96));
  EXPECT_EQ(line.barY, 0);
  EXPECT_EQ(line.text, nullptr);
}

// A screen that shares the bar with labels of its own places the text and
// ends it before its right edge, a whole glyph at a time; clearing the
// line gives other screens the text at 90 again.
TEST_F(UiCaptionTest, APlacedHelpTextKeepsItsWholeGlyphsWithinItsSpan) {
  CUiHelpLine line;
  line.SetText("ABC\\7DEF");
  struct Case {
    int32_t x, right;
    std::string printed;
  } cases[] = {
      {90, 0, "ABC\\7DEF"}, {200, 248, "ABC\\7DEF"}, {200, 247, "ABC\\7DE"}, {200, 230, "ABC\\7"}, {200, 229, "ABC"}};
  for (const Case& c : cases) {
    line.SetTextSpan(c.x, c.right);
    ScreenPrintClear();
    line.Update(0.0f);
    ASSERT_EQ(ScreenPrintGetCount(), 1);
    EXPECT_EQ(ScreenPrintGetEntries()[0].x, c.x);
    EXPECT_EQ(ScreenPrintGetEntries()[0].text, c.printed) << "right edge " << c.right;
  }
  line.Clear();
  EXPECT_EQ(line.textX, 90);
  EXPECT_EQ(line.textRight, 0);
}

}  // namespace
}  // namespace ui
