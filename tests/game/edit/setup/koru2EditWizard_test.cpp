// koru2 --headless on the generated disc, into edit mode from the hub on a
// new game, and through the new-edit wizard with the pad:
// - the first-visit notice, the top menu's new edit, a game song with its
//   preview;
// - singer 1's page: module 1 tried on the stage (the first module), done;
// - singer 2's page: its module list (none, the first module, uncollected
//   modules as placeholders), the first module chosen; done;
// - the motion page: a motion added after its preview on the singer; the
//   hand-item page: an item added after its preview in the singer's hands;
//   the stage page: the catalogue's end (locked stages as placeholders, a
//   refused preview), a stage previewed and added; the effect page: an
//   effect previewed and added; R ends each page;
// - the hit-sound page: a set heard in the list and chosen; R ends the
//   wizard, the resource loader opens the grid.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ge/raster/frame_image.h"
#include "tests/game/PadScripts.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/whole_program.h"

namespace {

using koru2::testing::GoldenFrame;
using koru2::testing::padPress;

constexpr const char* kGoldenFolder = "tests/game/edit/setup/fixtures/koru2EditWizard";
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n1 install install\n";
constexpr const char* kFrames = "4600";

// Captures count vertical blanks, two a frame.
enum Blank : unsigned int {
  kFirstSinger = 4400,
  kSecondSingerList = 4800,
  kMotionPreview = 5920,
  kHandItemPreview = 6420,
  kLockedStages = 6960,
  kStagePreview = 7120,
  kEffectPreview = 7760,
  kHitSoundList = 8400,
  kGrid = 9120,
};
const std::vector<GoldenFrame> kGoldens = {
    {kFirstSinger, "first_singer.png"},
    {kSecondSingerList, "second_singer_list.png"},
    {kMotionPreview, "motion_preview.png"},
    {kHandItemPreview, "hand_item_preview.png"},
    {kLockedStages, "locked_stages.png"},
    {kStagePreview, "stage_preview.png"},
    {kEffectPreview, "effect_preview.png"},
    {kHitSoundList, "hit_sound_list.png"},
    {kGrid, "grid.png"},
};

std::string Press(unsigned int frame, const char* button) { return padPress(frame, button, 2); }
std::string Step(unsigned int frame, const char* button) { return padPress(frame, button); }

// By frame: the title's NEW GAME and its notices bring the hub by frame
// 1030; DOWN five times to EDIT MODE and its question; edit mode is ready
// by frame 1460 with the first-visit notice.
std::string PadScript() {
  std::string script = koru2::testing::NewGameToHub();
  for (unsigned int k = 0; k < 5; ++k) script += Step(1100 + 10 * k, "DOWN");
  script += Press(1200, "CIRCLE") + Press(1300, "CIRCLE");
  // The notice, the top menu's new edit, the first game song heard and
  // chosen.
  script += Press(1800, "CIRCLE") + Press(1860, "CIRCLE") + Press(1950, "SQUARE") + Press(2000, "CIRCLE");
  // Singer 1: the module tried on, done.
  script += Press(2100, "SQUARE") + Step(2200, "DOWN") + Press(2230, "CIRCLE");
  // Singer 2: the module list, the first module tried on and chosen; done.
  script += Press(2330, "CIRCLE") + Step(2420, "DOWN") + Press(2440, "SQUARE") + Press(2540, "CIRCLE") +
            Step(2600, "DOWN") + Press(2620, "CIRCLE") + Step(2700, "DOWN") + Press(2720, "CIRCLE");
  // Motions: the add row, the fourth motion tried on and added; R.
  script += Step(2800, "DOWN") + Press(2820, "CIRCLE") + Step(2880, "DOWN") + Step(2890, "DOWN") + Step(2900, "DOWN") +
            Press(2920, "SQUARE") + Press(3000, "CIRCLE") + Press(3060, "R");
  // Hand items: the add row, the second item tried on and added; R.
  script += Press(3120, "CIRCLE") + Step(3170, "DOWN") + Step(3180, "DOWN") + Press(3190, "SQUARE") +
            Press(3260, "CIRCLE") + Press(3320, "R");
  // Stages: the add row, UP to the catalogue's last (locked) row and its
  // preview refused, DOWN twice to the second stage, tried and added; R.
  script += Press(3400, "CIRCLE") + Step(3450, "UP") + Press(3470, "SQUARE") + Step(3490, "DOWN") + Step(3500, "DOWN") +
            Press(3520, "SQUARE") + Press(3620, "CIRCLE") + Press(3700, "R");
  // Effects: the add row, the second effect tried and added; R.
  script += Press(3780, "CIRCLE") + Step(3830, "DOWN") + Step(3840, "DOWN") + Press(3850, "SQUARE") +
            Press(3940, "CIRCLE") + Press(4000, "R");
  // Hit sounds: the set list, the third set heard and chosen; R ends the
  // wizard.
  return script + Press(4080, "CIRCLE") + Step(4130, "DOWN") + Step(4140, "DOWN") + Press(4150, "SQUARE") +
         Press(4220, "CIRCLE") + Press(4300, "R");
}

struct Rgb {
  int r, g, b;
};
// The progress strip's markers: the current page's lit, the others plain.
constexpr int kMarkerY = 42;
constexpr Rgb kMarkerLit{255, 208, 64};
constexpr Rgb kMarkerPlain{96, 112, 144};
// The list window's plate beside its rows' texts.
constexpr Rgb kListPlate{126, 61, 138};
// The singer's body, lit and shaded; the preview stage's floor.
constexpr Rgb kSingerBody{230, 80, 140};
constexpr Rgb kSingerBodyShade{180, 50, 120};
constexpr Rgb kStageFloor{240, 170, 50};
// The grid's marked cell.
constexpr Rgb kMarkedCell{40, 93, 159};

int MarkerX(int page) { return 380 + 12 * page; }
// The top strip: the title path's tabs (the new edit's label, then the
// page's) and the help line. With a page label of n bytes the label's text
// ends at 56 + 6n and the help line's text starts past the last tab, at
// 70 + 6n.
constexpr int kStripRows = 20;
constexpr int kGlyphCell = 6;
constexpr uint8_t kWhiteLevel = 160;
int HelpGapStart(int labelBytes) { return 56 + 6 * labelBytes; }
int HelpTextX(int labelBytes) { return 70 + 6 * labelBytes; }

class Koru2EditWizardTest : public koru2::testing::WholeProgramTest {
 protected:
  struct Shot {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    const uint8_t* At(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
    bool Is(int x, int y, Rgb c) const {
      const uint8_t* p = At(x, y);
      return p[0] == c.r && p[1] == c.g && p[2] == c.b;
    }
    // Pixels of exactly one of `colours` right of the list window.
    int CountRightOfList(std::initializer_list<Rgb> colours) const {
      int count = 0;
      for (int y = 30; y < 250; ++y) {
        for (int x = 215; x < width; ++x) {
          for (const Rgb& c : colours) count += Is(x, y, c) ? 1 : 0;
        }
      }
      return count;
    }
  };
  Shot Read(unsigned int blank) const {
    Shot shot;
    const std::string path = folder + "/wizard/" + koru2::testing::capturedFrameName(blank);
    EXPECT_TRUE(platform::ge::readRgbPng(path.c_str(), shot.rgb, shot.width, shot.height)) << path;
    EXPECT_EQ(shot.width, 480) << path;
    return shot;
  }
  // The longest run of near-white pixels in row y: text is at most a glyph
  // cell wide where nothing overlaps it.
  static bool IsWhite(const Shot& shot, int x, int y) {
    const uint8_t* p = shot.At(x, y);
    return p[0] >= kWhiteLevel && p[1] >= kWhiteLevel && p[2] >= kWhiteLevel;
  }
  static int LongestWhiteRun(const Shot& shot, int y) {
    int longest = 0, run = 0;
    for (int x = 0; x < shot.width; ++x) {
      run = IsWhite(shot, x, y) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return longest;
  }
  // The strip lights marker `page` (0 singer 1 .. 6 hit sounds) alone.
  static void ExpectStrip(const Shot& shot, int page, const char* what) {
    for (int i = 0; i < 7; ++i) {
      EXPECT_TRUE(shot.Is(MarkerX(i), kMarkerY, i == page ? kMarkerLit : kMarkerPlain)) << what << ": marker " << i;
    }
  }
};

TEST_F(Koru2EditWizardTest, TheWizardsPagesChooseModulesSlotsAndHitSoundsWithPreviewsAndOpenTheGrid) {
  const std::string runFolder = folder + "/wizard";
  std::vector<std::string> args = headlessArguments(runFolder, kFrames, kGoldens);
  ui_test::RegisterDiscTextTables();
  std::ofstream(runFolder + "/pad.txt") << PadScript();
  std::ofstream(runFolder + "/dialogs.txt") << kDialogScript;
  args.insert(args.end(), {"--pad", "pad.txt", "--dialogs", "dialogs.txt"});
  runSideBySide(KORU2_PROGRAM, {{"wizard", args}});
  expectGoldenFrames(runFolder, kGoldenFolder, kGoldens);
  const std::string out = printed("wizard");
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;

  // What must be on screen, whatever the goldens hold.
  const struct {
    unsigned int blank;
    int page;
    const char* what;
    // The page's label: "Singer 1", "Motions", ...
    int labelBytes;
  } strips[] = {{kFirstSinger, 0, "singer 1", 8},  {kSecondSingerList, 1, "singer 2", 8},
                {kMotionPreview, 2, "motions", 7}, {kHandItemPreview, 3, "hand items", 10},
                {kLockedStages, 4, "stages", 6},   {kStagePreview, 4, "a stage's preview", 6},
                {kEffectPreview, 5, "effects", 7}, {kHitSoundList, 6, "hit sounds", 10}};
  for (const auto& s : strips) {
    const Shot shot = Read(s.blank);
    ExpectStrip(shot, s.page, s.what);
    // The page's label and the help line side by side, not over each other:
    // no glyph wider than its cell, and nothing white in the gap before the
    // help line's text.
    for (int y = 0; y < kStripRows; ++y) {
      EXPECT_LE(LongestWhiteRun(shot, y), kGlyphCell) << s.what << " row " << y;
      for (int x = HelpGapStart(s.labelBytes); x < HelpTextX(s.labelBytes); ++x)
        EXPECT_FALSE(IsWhite(shot, x, y)) << s.what << " at " << x << ", " << y;
    }
    // The list's plate stands behind its rows (the stage and the effect
    // show through it in their previews).
    if (s.blank != kStagePreview && s.blank != kEffectPreview) {
      EXPECT_TRUE(shot.Is(160, 128, kListPlate)) << s.what << ": the list's plate";
    }
  }
  // The singer on the stage in the module, motion and hand-item previews;
  // not in the module list before a preview.
  EXPECT_GE(Read(kFirstSinger).CountRightOfList({kSingerBody, kSingerBodyShade}), 40) << "singer 1 tried on";
  EXPECT_EQ(Read(kSecondSingerList).CountRightOfList({kSingerBody, kSingerBodyShade}), 0) << "no preview yet";
  EXPECT_GE(Read(kMotionPreview).CountRightOfList({kSingerBody, kSingerBodyShade}), 40) << "the motion's preview";
  EXPECT_GE(Read(kHandItemPreview).CountRightOfList({kSingerBody, kSingerBodyShade}), 150)
      << "the close view of the hand items";
  // The stage preview shows the stage's floor; the effect preview draws
  // over the backdrop that the hit-sound page shows bare.
  EXPECT_GE(Read(kStagePreview).CountRightOfList({kStageFloor}), 5000) << "the stage's floor";
  const Shot effect = Read(kEffectPreview);
  const Shot bare = Read(kHitSoundList);
  int changed = 0;
  for (int y = 60; y < 240; ++y) {
    for (int x = 220; x < 400; ++x) {
      const uint8_t* p = bare.At(x, y);
      changed += effect.Is(x, y, {p[0], p[1], p[2]}) ? 0 : 1;
    }
  }
  EXPECT_GE(changed, 2000) << "the effect over the backdrop";
  // The grid: the strip gone, measure 1's tempo, singer and camera rows
  // marked by the new edit's defaults.
  const Shot grid = Read(kGrid);
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(grid.Is(MarkerX(i), kMarkerY, kMarkerLit) || grid.Is(MarkerX(i), kMarkerY, kMarkerPlain))
        << "the strip is gone: marker " << i;
  }
  EXPECT_TRUE(grid.Is(115, 103, kMarkedCell)) << "measure 1's tempo";
  // The new edit's default camera shows the second singer behind the grid:
  // its dress through the grid's tint.
  int dress = 0;
  for (int y = 110; y < 200; ++y) {
    for (int x = 300; x < 400; ++x) {
      const uint8_t* p = grid.At(x, y);
      dress += p[0] > p[1] + 60 && p[0] > 120 ? 1 : 0;
    }
  }
  EXPECT_GE(dress, 300) << "the singer behind the grid";
  EXPECT_TRUE(grid.Is(115, 153, kMarkedCell)) << "measure 1's singers";
  EXPECT_TRUE(grid.Is(115, 178, kMarkedCell)) << "measure 1's camera";
}

}  // namespace
