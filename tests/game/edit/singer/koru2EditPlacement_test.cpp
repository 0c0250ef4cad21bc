// koru2 --headless on the generated disc, into edit mode from the hub with
// the sample edit "EDIT00" on the memory stick, and through the singer
// menu's move group with the pad:
// - CIRCLE on the singers row of measure 1 opens the menu, CIRCLE on its
//   first item the move group (the marker model loads), row 1 the
//   placement editor: the stage from above, the singer on the start point
//   with the marker ring about its feet, the map panel and the tabs;
// - RIGHT walks the start 4 to the right; CIRCLE, DOWN walks the end 3
//   forward; CIRCLE: the span mode writes the move, RIGHT three times
//   stretches it over 3 slots, which the grid's marks and the value line
//   show;
// - CIRCLE back to the move list, CROSS and yes keep it, CROSS closes.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/edit/EditRunFixture.h"

namespace {

using namespace edit_run;

constexpr const char* kGoldenFolder = "tests/game/edit/singer/fixtures/koru2EditPlacement";
constexpr const char* kFrames = "2200";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kStartPointBlank = 3900;
constexpr unsigned int kSpanBlank = 4120;
const std::vector<GoldenFrame> kGoldens = {
    {kStartPointBlank, "placement_start_point.png"},
    {kSpanBlank, "placement_span.png"},
};

std::string PadScript() {
  std::string script = EnterSampleEditScript();
  // The singers row of measure 1: the menu; its move group; the placement
  // editor (the move list's row 1).
  script += padPress(1700, "DOWN") + padPress(1710, "DOWN") + padPress(1730, "CIRCLE", 2) +
            padPress(1790, "CIRCLE", 2) + padPress(1850, "DOWN") + padPress(1870, "CIRCLE", 2);
  // The start 4 to the right (0.2 a frame), the end 3 forward, three slots.
  script += padPress(1900, "RIGHT", 20) + padPress(1960, "CIRCLE", 2) + padPress(1975, "DOWN", 15) +
            padPress(2000, "CIRCLE", 2) + Repeat(2020, "RIGHT", 3);
  // Back to the list; CROSS and yes keep the move; CROSS closes the menu.
  return script + padPress(2080, "CIRCLE", 2) + padPress(2100, "CROSS", 2) + padPress(2140, "CIRCLE", 2) +
         padPress(2180, "CROSS", 2);
}

// The stage's floor from above, the marker ring's yellow.
constexpr Rgb kFloor{90, 128, 217};
constexpr Rgb kRing{255, 214, 40};

class Koru2EditPlacementTest : public EditRunTest {
 protected:
  // The singer seen from above stands at the screen's centre inside the
  // ring (radius about 29 pixels at this height): the ring's four sides, and
  // inside them pixels of neither the floor nor the ring.
  static void ExpectSingerOnRing(const Shot& shot, const char* what) {
    ExpectPixel(shot, 211, 135, kRing, what);
    ExpectPixel(shot, 269, 135, kRing, what);
    ExpectPixel(shot, 240, 106, kRing, what);
    ExpectPixel(shot, 240, 164, kRing, what);
    int singer = 0;
    for (int y = 131; y < 140 && shot.width == 480; ++y) {
      for (int x = 236; x < 245; ++x) {
        const uint8_t* p = shot.At(x, y);
        const bool floor = std::abs(p[0] - kFloor.r) + std::abs(p[1] - kFloor.g) + std::abs(p[2] - kFloor.b) < 40;
        const bool ring = std::abs(p[0] - kRing.r) + std::abs(p[1] - kRing.g) + std::abs(p[2] - kRing.b) < 40;
        singer += floor || ring ? 0 : 1;
      }
    }
    EXPECT_GE(singer, 30) << what << ": the singer inside the ring";
  }
};

TEST_F(Koru2EditPlacementTest, ThePlacementEditorShowsTheSingerOnItsMarkerAndWritesTheSpan) {
  const std::string out = RunSampleEdit(kFrames, kGoldens, kGoldenFolder, PadScript());
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;
  // What must be on screen, whatever the goldens hold.
  for (const GoldenFrame& golden : kGoldens) ExpectTopStripClear(Read(golden.blank), golden.file);
  // The start point: the floor from above, the singer on its ring at the
  // centre, the tab names at the upper left.
  const Shot start = Read(kStartPointBlank);
  ExpectPixel(start, 130, 150, kFloor, "the stage's floor");
  ExpectSingerOnRing(start, "the start point");
  EXPECT_GE(CountLight(start, 24, 58, 70, 72, 200), 15) << "the tab names";
  // The span: the singer still on its ring (now on the end point), the
  // grid's panel back and the value line over the floor.
  const Shot span = Read(kSpanBlank);
  ExpectPixel(span, 130, 150, kFloor, "the stage's floor");
  ExpectSingerOnRing(span, "the span");
  EXPECT_GE(CountLight(span, 5, 172, 250, 188, 200), 60) << "the value line";
  EXPECT_GE(CountLight(span, 135, 218, 345, 252, 200), 60) << "the grid's slot numbers and frame";
}

}  // namespace
