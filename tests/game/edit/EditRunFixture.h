// What the whole-program runs of edit mode share: the way from the title
// into edit mode with the sample edit "EDIT00", the run itself, and the
// checks of a captured frame's pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/EditChart.h"
#include "game/app/save/SaveKeys.h"
#include "platform/ge/raster/frame_image.h"
#include "platform/utility/savedata_store.h"
#include "tests/game/PadScripts.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/whole_program.h"
#include "tools/discgen/KruEditSave.h"
#include "tools/discgen/KruHostFile.h"

namespace edit_run {

using koru2::testing::GoldenFrame;
using koru2::testing::padPress;

struct Rgb {
  int r, g, b;
};

// A captured frame, RGB rows from the top.
struct Shot {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  const uint8_t* At(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
};

// `count` presses of `button` 10 frames apart from `frame` on.
inline std::string Repeat(unsigned int frame, const char* button, int32_t count) {
  std::string script;
  for (int32_t k = 0; k < count; ++k) script += padPress(frame + 10 * k, button);
  return script;
}

// The pad script's start, by frame: the title's NEW GAME and its notices
// bring the hub by frame 1030; DOWN five times to EDIT MODE and its
// question; edit mode is ready by frame 1410 with the first visit's notice;
// the top menu's second entry opens EDIT00 through the save utility's list,
// the song page follows with the edit's song highlighted, and its CIRCLE
// has the grid stand by frame 1620, the cursor on measure 1, row 0.
inline std::string EnterSampleEditScript() {
  std::string script = koru2::testing::NewGameToHub();
  script += Repeat(1060, "DOWN", 5) + padPress(1150, "CIRCLE", 2) + padPress(1250, "CIRCLE", 2);
  return script + padPress(1425, "CIRCLE", 2) + padPress(1450, "DOWN") + padPress(1460, "CIRCLE", 2) +
         padPress(1490, "CIRCLE", 2);
}

// The song page gives a loaded edit its song's whole length; the runs that
// play EDIT00 put its end back on measure 9 on the grid's end line, from
// measure 1, row 0, at `frame`: DOWN to the end line, RIGHT to measure 9,
// CIRCLE, and back. The cursor is on measure 1, row 0 again 270 frames on.
inline std::string SampleEndScript(unsigned int frame) {
  return Repeat(frame, "DOWN", 4) + Repeat(frame + 40, "RIGHT", 8) + padPress(frame + 130, "CIRCLE", 2) +
         Repeat(frame + 150, "LEFT", 8) + Repeat(frame + 230, "UP", 4);
}

// The note icons on the note menu's measure bar: CIRCLE red, CROSS blue,
// SQUARE pink, TRIANGLE green.
enum NoteIcon { kNoIcon, kRedIcon, kBlueIcon, kPinkIcon, kGreenIcon };

// The icon that fills the bar's cell of `slot` (x 135 + 26 slot, y 231,
// 26 by 21 pixels), kNoIcon when none does.
inline NoteIcon NoteIconIn(const Shot& shot, int slot) {
  int counts[5] = {};
  for (int y = 231; y < 252 && shot.width == 480; ++y) {
    for (int x = 135 + 26 * slot; x < 161 + 26 * slot; ++x) {
      const uint8_t* p = shot.At(x, y);
      const int r = p[0], g = p[1], b = p[2];
      counts[kRedIcon] += r > 200 && g < 110 && b < 120 ? 1 : 0;
      counts[kBlueIcon] += b > 200 && r < 140 && g < 190 ? 1 : 0;
      counts[kPinkIcon] += r > 200 && b > 150 && g < 140 ? 1 : 0;
      counts[kGreenIcon] += g > 150 && r < 140 && b < 160 ? 1 : 0;
    }
  }
  for (int colour = kRedIcon; colour <= kGreenIcon; ++colour) {
    if (counts[colour] >= 60) return static_cast<NoteIcon>(colour);
  }
  return kNoIcon;
}

inline void ExpectNoteIcons(const Shot& shot, const NoteIcon (&icons)[8], const char* what) {
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(NoteIconIn(shot, slot), icons[slot]) << what << ", slot " << slot;
}

class EditRunTest : public koru2::testing::WholeProgramTest {
 protected:
  static constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n1 install install\n";

  // Runs koru2 headless in the run folder "main" for `frames` frames with
  // the sample edit on its memory stick, the pad script `pad` and the
  // dialog answers (`dialogs`, the frame script of the system utilities);
  // checks the captured `goldens` against `goldenFolder`. What the program
  // printed.
  std::string RunSampleEdit(const char* frames, const std::vector<GoldenFrame>& goldens, const char* goldenFolder,
                            const std::string& pad, const std::string& dialogs = kDialogScript) {
    const std::string runFolder = folder + "/main";
    std::vector<std::string> args = headlessArguments(runFolder, frames, goldens);
    ui_test::RegisterDiscTextTables();
    std::string message;
    EXPECT_TRUE(koru2::discgen::WriteSampleEditSave(runFolder + "/ms", koru2SourcePath("data").string(), message))
        << message;
    std::ofstream(runFolder + "/pad.txt") << pad;
    std::ofstream(runFolder + "/dialogs.txt") << dialogs;
    args.insert(args.end(), {"--pad", "pad.txt", "--dialogs", "dialogs.txt"});
    runSideBySide(KORU2_PROGRAM, {{"main", args}});
    expectGoldenFrames(runFolder, goldenFolder, goldens);
    return printed("main");
  }

  // The secure file of the edit saved as `name` on the run's stick.
  std::string SaveFile(const char* name) const {
    return koru2::discgen::EditSaveFolder(folder + "/main/ms", name) + "/" + platform::utility::kSavedataSecureFile;
  }
  // The edit saved as `name` on the run's stick, read back whole; null (and
  // a failure) when it holds none.
  std::unique_ptr<CKruEditData> SavedEdit(const char* name) const {
    std::string bytes, message;
    const std::string path = SaveFile(name);
    EXPECT_TRUE(koru2::discgen::readHostFile(path, bytes, message)) << message;
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!platform::utility::DecodeSecureFile(kSaveKeyK, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                             &data, &size) ||
        size != sizeof(EditChart)) {
      ADD_FAILURE() << path << " holds no edit";
      return nullptr;
    }
    auto edit = std::make_unique<CKruEditData>();
    std::memcpy(static_cast<void*>(&edit->GetChart()), data, size);
    return edit;
  }

  // The frame captured after `blank` in the run folder "main".
  Shot Read(unsigned int blank) const {
    Shot shot;
    const std::string path = folder + "/main/" + koru2::testing::capturedFrameName(blank);
    EXPECT_TRUE(platform::ge::readRgbPng(path.c_str(), shot.rgb, shot.width, shot.height)) << path;
    EXPECT_EQ(shot.width, 480) << path;
    return shot;
  }

  static void ExpectPixel(const Shot& shot, int x, int y, Rgb want, const char* what) {
    if (shot.width != 480) return;
    const uint8_t* p = shot.At(x, y);
    EXPECT_NEAR(p[0], want.r, 12) << what << " at " << x << ", " << y;
    EXPECT_NEAR(p[1], want.g, 12) << what << " at " << x << ", " << y;
    EXPECT_NEAR(p[2], want.b, 12) << what << " at " << x << ", " << y;
  }

  static bool SamePixel(const Shot& shot, int x, int y, int otherX, int otherY) {
    const uint8_t* p = shot.At(x, y);
    const uint8_t* q = shot.At(otherX, otherY);
    return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
  }

  // A translucent dark plate over whatever the stage shows there: no
  // channel brighter than 140 (the brightest stage behind it, 255, dims to
  // less).
  static void ExpectDimmed(const Shot& shot, int x, int y, const char* what) {
    if (shot.width != 480) return;
    const uint8_t* p = shot.At(x, y);
    EXPECT_TRUE(p[0] <= 140 && p[1] <= 140 && p[2] <= 140)
        << what << " at " << x << ", " << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  }

  // The stage's floor at (x, y): the same lit colour (a channel of 90 or
  // more) as at (otherX, otherY), whatever colour the stage's lights give it
  // at that moment of the song.
  static void ExpectFloor(const Shot& shot, int x, int y, int otherX, int otherY, const char* what) {
    if (shot.width != 480) return;
    const uint8_t* p = shot.At(x, y);
    EXPECT_TRUE(SamePixel(shot, x, y, otherX, otherY) && std::max({p[0], p[1], p[2]}) >= 90)
        << what << " at " << x << ", " << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  }

  // The scroll list's highlight bar: blue, brighter or darker as its
  // overlay blinks, over whatever the stage shows behind it.
  static void ExpectHighlightBar(const Shot& shot, int x, int y, const char* what) {
    if (shot.width != 480) return;
    const uint8_t* p = shot.At(x, y);
    EXPECT_TRUE(p[2] >= 110 && p[2] - p[0] >= 40 && p[2] - p[1] >= 20)
        << what << " at " << x << ", " << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  }

  // Pixels in the box whose channels all reach `level` (white or grey text).
  static int CountLight(const Shot& shot, int x0, int y0, int x1, int y1, int level) {
    int count = 0;
    for (int y = y0; y < y1 && shot.width == 480; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = shot.At(x, y);
        count += p[0] >= level && p[1] >= level && p[2] >= level ? 1 : 0;
      }
    }
    return count;
  }

  // Pixels in the box within `tolerance` of `want` in each channel.
  static int CountNear(const Shot& shot, int x0, int y0, int x1, int y1, Rgb want, int tolerance) {
    int count = 0;
    for (int y = y0; y < y1 && shot.width == 480; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = shot.At(x, y);
        count += std::abs(p[0] - want.r) <= tolerance && std::abs(p[1] - want.g) <= tolerance &&
                 std::abs(p[2] - want.b) <= tolerance;
      }
    }
    return count;
  }

  // The longest run of near-white pixels in a row.
  static int LongestWhiteRun(const Shot& shot, int y) {
    int longest = 0, run = 0;
    for (int x = 0; x < shot.width; ++x) {
      const uint8_t* p = shot.At(x, y);
      run = p[0] >= 160 && p[1] >= 160 && p[2] >= 160 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return longest;
  }

  // The title path, the help line and the counter never print over each
  // other: no white wider than a glyph cell (6 pixels) in the top strip's
  // 20 rows.
  static void ExpectTopStripClear(const Shot& shot, const char* file) {
    for (int y = 0; y < 20; ++y) EXPECT_LE(LongestWhiteRun(shot, y), 6) << file << " row " << y;
  }
};

}  // namespace edit_run
