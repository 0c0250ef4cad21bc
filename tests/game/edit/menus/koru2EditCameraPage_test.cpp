// koru2 --headless on the generated disc, into edit mode from the hub with
// the sample edit "EDIT00" (a game song) on the memory stick, and through
// the camera menu's camera page with the pad:
// - CIRCLE on the camera row of measure 4 opens the camera menu, CIRCLE on
//   its first item the camera page on the edit's still shot there;
// - frame start and end: DOWN held moves the start camera back (the info
//   panel's map, coordinates and speed beside the stage and the singer),
//   CIRCLE takes it; UP held brings the end camera nearer, CIRCLE takes it;
//   RIGHT eight times gives the move 8 slots, CIRCLE keeps it;
// - the ease curve: RIGHT held moves the ease point, UP held strengthens
//   the ease; CIRCLE keeps it;
// - the preview plays the move with the singer; finish writes the shot and
//   CROSS gives the grid back.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/edit/EditRunFixture.h"

namespace {

using namespace edit_run;

constexpr const char* kGoldenFolder = "tests/game/edit/menus/fixtures/koru2EditCameraPage";
constexpr const char* kFrames = "2560";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kFramingBlank = 3920;
constexpr unsigned int kCurveBlank = 4620;
constexpr unsigned int kPreviewBlank = 4800;
const std::vector<GoldenFrame> kGoldens = {
    {kFramingBlank, "framing_start.png"},
    {kCurveBlank, "ease_curve.png"},
    {kPreviewBlank, "preview.png"},
};

// From the title into edit mode with EDIT00, then the camera page.
std::string PadScript() {
  std::string script = EnterSampleEditScript();
  // The camera row of measure 4 (a still shot of the singer): the menu,
  // then its camera page.
  script +=
      Repeat(1700, "RIGHT", 3) + Repeat(1740, "DOWN", 3) + padPress(1780, "CIRCLE", 2) + padPress(1810, "CIRCLE", 2);
  // Frame start and end: the start camera moved back and taken.
  script += padPress(1850, "DOWN") + padPress(1860, "CIRCLE", 2) + padPress(1900, "DOWN", 40);
  // The end camera brought nearer and taken; 8 slots; back to the list.
  script += padPress(1970, "CIRCLE", 2) + padPress(1990, "UP", 30) + padPress(2030, "CIRCLE", 2) +
            Repeat(2050, "RIGHT", 8) + padPress(2140, "CIRCLE", 2);
  // The ease curve: the point moved right, the strength up; kept.
  script += Repeat(2170, "DOWN", 4) + padPress(2220, "CIRCLE", 2) + padPress(2250, "RIGHT", 20) +
            padPress(2280, "UP", 20) + padPress(2320, "CIRCLE", 2);
  // The preview, then finish and back to the grid.
  script += padPress(2350, "DOWN") + padPress(2370, "CIRCLE", 2);
  return script + padPress(2470, "DOWN") + padPress(2490, "CIRCLE", 2) + padPress(2520, "CROSS", 2);
}

// The singer's body, lit and shaded.
constexpr Rgb kSingerBody{230, 80, 140};
constexpr Rgb kSingerBodyShade{180, 50, 120};
// The 3D view above the notice banner.
constexpr int kViewTop = 20;
constexpr int kViewBottom = 212;

class Koru2EditCameraPageTest : public EditRunTest {
 protected:
  static int SingerPixels(const Shot& shot) {
    return CountNear(shot, 0, kViewTop, 480, kViewBottom, kSingerBody, 12) +
           CountNear(shot, 0, kViewTop, 480, kViewBottom, kSingerBodyShade, 12);
  }
  // The stage's floor, lit from any side: a pale violet.
  static int FloorPixels(const Shot& shot) {
    int count = 0;
    for (int y = kViewTop; y < kViewBottom && shot.width == 480; ++y) {
      for (int x = 0; x < 480; ++x) {
        const uint8_t* p = shot.At(x, y);
        count += p[2] >= 160 && p[2] - p[0] >= 25 && p[1] >= 100 && p[0] >= 90 ? 1 : 0;
      }
    }
    return count;
  }
};

TEST_F(Koru2EditCameraPageTest, AShotIsFramedEasedAndPreviewed) {
  const std::string out = RunSampleEdit(kFrames, kGoldens, kGoldenFolder, PadScript());
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;

  // What must be on screen, whatever the goldens hold.
  // The title path, the help line and the counter never print over each
  // other; the stage stays in every shot, the singer in the eased shot and
  // its preview (the framing has turned the view off the singer).
  for (const GoldenFrame& golden : kGoldens) {
    const Shot shot = Read(golden.blank);
    ExpectTopStripClear(shot, golden.file);
    if (golden.blank != kFramingBlank) { EXPECT_GE(SingerPixels(shot), 100) << golden.file << ": the singer"; }
    EXPECT_GE(FloorPixels(shot), 5000) << golden.file << ": the stage's floor";
  }
  // Framing: the info panel's coordinates, tilt and speed in its own box
  // right of the view, its left margin free of any other text, and the
  // speed arrows beside the speed.
  const Shot framing = Read(kFramingBlank);
  EXPECT_GE(CountLight(framing, 367, 144, 480, 206, 200), 300) << "the panel's five lines";
  EXPECT_EQ(CountLight(framing, 345, 150, 367, 195, 200), 0) << "nothing prints into the panel's margin";
  EXPECT_GE(CountLight(framing, 357, 196, 367, 208, 200), 10) << "the left speed arrow";
  EXPECT_GE(CountLight(framing, 20, 58, 70, 72, 200), 10) << "the active tab's label";
  // The ease curve: the strength on its plate.
  const Shot curve = Read(kCurveBlank);
  EXPECT_GE(CountLight(curve, 20, 60, 165, 76, 200), 40) << "the ease strength";
  // The preview shows the shot alone: no panel, no curve.
  const Shot preview = Read(kPreviewBlank);
  // (Its left columns, where the framing shows over 100 light pixels: the
  // singer stands further right, from x 385.)
  EXPECT_EQ(CountLight(preview, 367, 144, 384, 206, 200), 0) << "no info panel in the preview";
}

}  // namespace
