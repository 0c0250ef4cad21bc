// koru2 --headless on the generated disc, into edit mode from the hub twice:
// - a new game at the title, the hub's EDIT MODE entry; the first visit's
//   notice, closed with CIRCLE, then the top menu;
// - CROSS in the top menu asks whether to leave; CROSS keeps edit mode with
//   the menu's row as it was; CROSS again, and CIRCLE fades to white and
//   the hub comes back, the time spent in edit mode booked in the save;
// - EDIT MODE again: a new empty edit behind the white fade, the top menu;
//   "New edit" opens the song page; SQUARE previews the first song, DOWN and
//   SQUARE switch the preview to the second, CIRCLE chooses it and the
//   wizard goes on past the tempo page (a game song brings its tempo map) to
//   the first singer's page; CROSS there goes two pages back, to the song
//   page with the chosen song under the cursor, and CROSS there to the top
//   menu.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/app/save/CKruSaveData.h"
#include "platform/ge/raster/frame_image.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/whole_program.h"

namespace {

using koru2::testing::GoldenFrame;
using koru2::testing::padPress;
using koru2::testing::readFileBytes;

constexpr const char* kGoldenFolder = "tests/game/edit/setup/fixtures/koru2EditSetup";
constexpr const char* kDialogScript = "1 message yes\n1 install install\n";
constexpr const char* kFrames = "2880";

constexpr unsigned int kNoticeBlank = 3000;
constexpr unsigned int kTopMenuBlank = 3160;
constexpr unsigned int kQuitBlank = 3320;
constexpr unsigned int kMenuAgainBlank = 3460;
constexpr unsigned int kSongPageBlank = 5040;
constexpr unsigned int kSongAgainBlank = 5600;
const std::vector<GoldenFrame> kGoldens = {
    {kNoticeBlank, "first_visit.png"}, {kTopMenuBlank, "top_menu.png"},
    {kQuitBlank, "quit_question.png"}, {kMenuAgainBlank, "top_menu_again.png"},
    {kSongPageBlank, "song_page.png"}, {kSongAgainBlank, "song_page_again.png"},
};

// Frames of the song page: the first preview, the switch to the second song,
// the choice. Edit mode runs at 30 frames a second.
constexpr unsigned int kFirstPreview = 2440;
constexpr unsigned int kSecondPreview = 2500;
constexpr unsigned int kSongChosen = 2560;
constexpr unsigned int kEditEntered = 1453;
constexpr unsigned int kEditLeft = 1969;

// By frame: the title's NEW GAME and its notices bring the hub by frame
// 1030; DOWN five times to EDIT MODE and its question; edit mode is ready by
// frame 1460 with the first visit's notice.
std::string PadScript() {
  std::string script = koru2::testing::NewGameToHub();
  for (unsigned int k = 0; k < 5; ++k) script += padPress(1100 + 10 * k, "DOWN");
  script += padPress(1200, "CIRCLE", 2) + padPress(1300, "CIRCLE", 2);
  // The notice closed; DOWN twice and CROSS in the top menu; no to the
  // question, the menu again on its third row; CROSS, and yes.
  script += padPress(1520, "CIRCLE", 2) + padPress(1580, "DOWN") + padPress(1590, "DOWN") + padPress(1600, "CROSS", 2) +
            padPress(1680, "CROSS", 2) + padPress(1760, "CROSS", 2) + padPress(1840, "CIRCLE", 2);
  // The hub again (by frame 1970), EDIT MODE and its question; the top menu
  // stands by frame 2350.
  script += padPress(2010, "CIRCLE", 2) + padPress(2110, "CIRCLE", 2);
  // New edit; the song page's previews and choice.
  return script + padPress(2360, "CIRCLE", 2) + padPress(kFirstPreview, "SQUARE", 2) + padPress(2480, "DOWN") +
         padPress(kSecondPreview, "SQUARE", 2) + padPress(kSongChosen, "CIRCLE", 2) +
         // Back from the first singer's page; back from the song page.
         padPress(2700, "CROSS", 2) + padPress(2830, "CROSS", 2);
}

struct Rgb {
  int r, g, b;
};
// The list windows' row plate and where their rows' texts stand: from x 32,
// the rows 20 pixels apart.
constexpr Rgb kRowPlate{125, 60, 137};
constexpr int kRowPitch = 20;
constexpr int kRowTextX = 32;
constexpr int kRowTextWidth = 148;
struct ListRows {
  int firstTextY;  // the top of row 0's glyphs
  int rows;
};
constexpr ListRows kTopMenuRows{82, 7};
constexpr ListRows kSongRows{106, 6};
// The singer's body, lit.
constexpr Rgb kSingerBody{185, 73, 163};
// The top strip: glyph cells 6 pixels wide; the help line starts at x 90.
constexpr int kStripRows = 20;
constexpr int kGlyphCell = 6;
constexpr int kHelpTextX = 90;
constexpr uint8_t kWhiteLevel = 160;

struct Shot {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  const uint8_t* At(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
  bool IsWhite(int x, int y) const {
    const uint8_t* p = At(x, y);
    return p[0] >= kWhiteLevel && p[1] >= kWhiteLevel && p[2] >= kWhiteLevel;
  }
  bool Near(int x, int y, Rgb want) const {
    const uint8_t* p = At(x, y);
    return std::abs(p[0] - want.r) <= 12 && std::abs(p[1] - want.g) <= 12 && std::abs(p[2] - want.b) <= 12;
  }
};

// Seconds of audio at `frames` that are not silent, from a 16-bit stereo
// WAV written a frame's worth of samples at a time (44100 / 30).
double Loudness(const std::vector<uint8_t>& wav, unsigned int firstFrame, unsigned int lastFrame) {
  constexpr size_t kHeader = 44;
  constexpr double kSamplesPerFrame = 44100.0 / 30.0;
  double sum = 0.0;
  size_t count = 0;
  const size_t first = kHeader + 4 * static_cast<size_t>(firstFrame * kSamplesPerFrame);
  const size_t last = std::min(wav.size(), kHeader + 4 * static_cast<size_t>(lastFrame * kSamplesPerFrame));
  for (size_t at = first; at + 1 < last; at += 2) {
    const int16_t sample = static_cast<int16_t>(wav[at] | (wav[at + 1] << 8));
    sum += static_cast<double>(sample) * sample;
    ++count;
  }
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

// Across each row's glyph band most of what is not text is the list's plate,
// but on the cursor's row, whose plate is brighter.
void ExpectListRows(const Shot& shot, ListRows list, int cursorRow) {
  ASSERT_EQ(shot.width, 480);
  for (int row = 0; row < list.rows; ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row << " of the list at " << list.firstTextY);
    int plate = 0, white = 0, total = 0;
    const int top = list.firstTextY + kRowPitch * row;
    for (int y = top; y < top + 8; ++y) {
      for (int x = kRowTextX; x < kRowTextX + kRowTextWidth; ++x, ++total) {
        white += shot.IsWhite(x, y) ? 1 : 0;
        plate += shot.Near(x, y, kRowPlate) ? 1 : 0;
      }
    }
    EXPECT_GE(white, 60) << "the entry's text";
    if (row == cursorRow) {
      EXPECT_EQ(plate, 0) << "the cursor's plate";
    } else {
      EXPECT_GE(plate * 2, total) << "the plate behind the text";
    }
  }
}

class Koru2EditSetupTest : public koru2::testing::WholeProgramTest {
 protected:
  Shot Read(unsigned int blank) const {
    Shot shot;
    const std::string path = folder + "/setup/" + koru2::testing::capturedFrameName(blank);
    EXPECT_TRUE(platform::ge::readRgbPng(path.c_str(), shot.rgb, shot.width, shot.height)) << path;
    return shot;
  }
};

TEST_F(Koru2EditSetupTest, TheTopMenuQuitsToTheHubAndANewEditsSongLeadsIntoTheWizardAndBack) {
  const std::string runFolder = folder + "/setup";
  std::vector<std::string> args = headlessArguments(runFolder, kFrames, kGoldens);
  ui_test::RegisterDiscTextTables();
  std::ofstream(runFolder + "/pad.txt") << PadScript();
  std::ofstream(runFolder + "/dialogs.txt") << kDialogScript;
  args.insert(args.end(), {"--pad", "pad.txt", "--dialogs", "dialogs.txt", "--wav", "out.wav"});
  runSideBySide(KORU2_PROGRAM, {{"setup", args}});
  expectGoldenFrames(runFolder, kGoldenFolder, kGoldens);

  // Edit mode twice, the hub between.
  const std::string out = printed("setup");
  const std::string entered = "koru2: edit mode is ready at frame " + std::to_string(kEditEntered);
  const std::string left = "koru2: the hub is ready at frame " + std::to_string(kEditLeft);
  ASSERT_NE(out.find(entered), std::string::npos) << out;
  ASSERT_NE(out.find(left, out.find(entered)), std::string::npos) << out;
  EXPECT_NE(out.find("koru2: edit mode is ready at frame", out.find(left)), std::string::npos) << out;

  // The time in edit mode is booked: the save written on the way back
  // holds at least the frames between the two.
  const std::unique_ptr<CKruSaveData> record = koru2::testing::ReadSystemSave(runFolder);
  ASSERT_NE(record, nullptr);
  EXPECT_GE(record->GetPlayTime(), static_cast<uint64_t>((kEditLeft - kEditEntered) / 30) * 1000000u);

  // The song page's preview plays until the song is chosen; the page was
  // silent before it.
  const std::vector<uint8_t> wav = readFileBytes(runFolder + "/out.wav");
  EXPECT_LT(Loudness(wav, kFirstPreview - 40, kFirstPreview - 5), 1.0) << "before the preview";
  EXPECT_GT(Loudness(wav, kFirstPreview + 10, kSecondPreview - 5), 200.0) << "the first song's preview";
  EXPECT_GT(Loudness(wav, kSecondPreview + 5, kSongChosen - 5), 200.0) << "the second song's preview";
  EXPECT_LT(Loudness(wav, kSongChosen + 20, kSongChosen + 60), 1.0) << "stopped by the choice";

  // What must be on screen, whatever the goldens hold.
  // The title path and the help line never overlap: a clear column before
  // the help line, and no white wider than a glyph through the strip.
  for (unsigned int blank : {kTopMenuBlank, kSongPageBlank}) {
    const Shot shot = Read(blank);
    ASSERT_EQ(shot.width, 480);
    for (int y = 0; y < kStripRows; ++y) {
      int run = 0, longest = 0;
      for (int x = 0; x < shot.width; ++x) {
        run = shot.IsWhite(x, y) ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      EXPECT_LE(longest, kGlyphCell) << blank << " row " << y;
      for (int x = kHelpTextX - 4; x < kHelpTextX; ++x)
        EXPECT_FALSE(shot.IsWhite(x, y)) << blank << " at " << x << ", " << y;
    }
  }
  // The lists' rows: each text stands on the list's plate, the cursor's row
  // on a brighter one: the top menu's (row 0 at first, row 2 when it opens
  // again after the question) and the song page's, with the second song
  // under the cursor both before the wizard and back from it.
  ExpectListRows(Read(kTopMenuBlank), kTopMenuRows, 0);
  ExpectListRows(Read(kMenuAgainBlank), kTopMenuRows, 2);
  ExpectListRows(Read(kSongPageBlank), kSongRows, 1);
  ExpectListRows(Read(kSongAgainBlank), kSongRows, 1);
  // The notice stands alone: no singer or indicator in front of its text.
  const Shot notice = Read(kNoticeBlank);
  for (int x = 220; x < 260; ++x) {
    for (int y = 105; y < 125; ++y) EXPECT_FALSE(notice.Near(x, y, kSingerBody)) << x << ", " << y;
  }
}

}  // namespace
