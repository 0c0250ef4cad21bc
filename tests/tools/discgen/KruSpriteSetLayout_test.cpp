// The screens built from the disc's sprite sets can be read: on each screen,
// the places where the sprites shown together draw text or digits (and the
// lines the game prints there) neither overlap one another nor leave the
// 480 x 272 screen. Each table row is a sprite as the game places it (set
// description, frame or alternative frames, anchor, point); the frames'
// sizes and text boxes come from the descriptions in data/sprites.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/ui/SpriteRecord.h"
#include "game/ui/SpriteSetText.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace koru2::discgen {
namespace {

// A description's frames and their text boxes.
struct LoadedSet {
  ui::SpriteSetDescription parsed;
  std::vector<std::vector<FrameBox>> boxes;
};

const LoadedSet& Set(const std::string& file) {
  static std::map<std::string, LoadedSet> sets;
  auto found = sets.find(file);
  if (found != sets.end()) return found->second;
  LoadedSet& set = sets[file];
  std::string text, message;
  EXPECT_TRUE(readHostFile(koru2SourcePath("data/sprites/" + file).string(), text, message)) << message;
  EXPECT_EQ(ui::ParseSpriteSetText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), set.parsed),
            ui::SpriteSetTextResult::kOk)
      << file;
  EXPECT_TRUE(SpriteSetTextBoxes(text, set.boxes, message)) << file << ": " << message;
  return set;
}

struct Rect {
  float left, top, right, bottom;
  std::string what;
};

// One thing on screen that may show text: a sprite (all of whose frames
// are tried, one at a time) or a line of printed text.
struct Shown {
  std::string what;
  std::vector<Rect> rects;  // every text box of every alternative frame
};

// A sprite of `file` showing one of `frames`, placed at (x, y) by `anchor`.
Shown Sprite(const std::string& what, const std::string& file, std::vector<int> frames, int anchor, float x, float y) {
  const LoadedSet& set = Set(file);
  Shown shown{what, {}};
  for (int frame : frames) {
    EXPECT_LT(frame, set.parsed.frameCount) << what;
    if (frame >= set.parsed.frameCount || frame >= static_cast<int>(set.boxes.size())) continue;
    const float w = set.parsed.frames[frame].w, h = set.parsed.frames[frame].h;
    float left = x, top = y;
    if (anchor == ui::kAnchorCentre) left -= w / 2, top -= h / 2;
    if (anchor == ui::kAnchorTopRight || anchor == ui::kAnchorBottomRight) left -= w;
    if (anchor == ui::kAnchorBottomLeft || anchor == ui::kAnchorBottomRight) top -= h;
    for (const FrameBox& box : set.boxes[frame]) {
      shown.rects.push_back({left + box.x, top + box.y, left + box.x + box.w, top + box.y + box.h,
                             what + " (frame " + std::to_string(frame) + ")"});
    }
  }
  return shown;
}

std::vector<int> Frames(int first, int last) {
  std::vector<int> frames;
  for (int frame = first; frame <= last; ++frame) frames.push_back(frame);
  return frames;
}

// A printed line of `chars` characters of `advance` pixels at (x, y).
Shown Printed(const std::string& what, float x, float y, int chars, int advance, int height) {
  return {what, {{x, y, x + static_cast<float>(chars * advance), y + static_cast<float>(height), what}}};
}

// Every text box inside the screen, and no two of different things
// overlapping.
void ExpectReadable(const std::string& screen, const std::vector<Shown>& shown) {
  SCOPED_TRACE(screen);
  for (size_t a = 0; a < shown.size(); ++a) {
    for (const Rect& r : shown[a].rects) {
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 480 && r.bottom <= 272)
          << r.what << " leaves the screen: " << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
      for (size_t b = a + 1; b < shown.size(); ++b) {
        for (const Rect& s : shown[b].rects) {
          const bool apart = r.right <= s.left || s.right <= r.left || r.bottom <= s.top || s.bottom <= r.top;
          EXPECT_TRUE(apart) << r.what << " overlaps " << s.what;
        }
      }
    }
  }
}

constexpr char kHudParts[] = "set1547_hud_parts.txt";
constexpr char kHudDigits[] = "set1549_hud_digits.txt";
constexpr char kResult[] = "set1649_result.txt";
// The printed lines' font: the normal size advances 6 pixels a byte and is
// 12 high, the small one 8 and 16.
constexpr int kNormalAdvance = 6, kNormalHeight = 12, kSmallAdvance = 8, kSmallHeight = 16;

// What stays on screen through a song: the title over the top-left label,
// the difficulty, the score, the rank, the gauge's arrow, the play
// condition's markers and a lyric line of 40 bytes centred in the small font.
std::vector<Shown> PlayingHud() {
  std::vector<Shown> shown{
      Printed("song title", 21, 2, 40, kNormalAdvance, kNormalHeight),
      Sprite("difficulty", kHudParts, Frames(27, 30), ui::kAnchorTopLeft, 277, 1),
      Sprite("rank", kHudParts, Frames(36, 47), ui::kAnchorTopLeft, 5, 218),
      Sprite("gauge", kHudParts, Frames(0, 18), ui::kAnchorTopLeft, 13, 228),
      Sprite("gauge arrow", kHudParts, Frames(19, 25), ui::kAnchorTopLeft, 13, 228),
      Printed("lyric", 80, 240, 40, kSmallAdvance, kSmallHeight),
  };
  for (int i = 0; i < 7; ++i) {
    shown.push_back(Sprite("score digit " + std::to_string(i), kHudDigits, Frames(10, 19), ui::kAnchorCentre,
                           461.0f - 13.5f * i, 8));
  }
  for (int i = 0; i < 10; ++i) {
    shown.push_back(Sprite("condition marker " + std::to_string(i), kHudParts, Frames(48, 53), ui::kAnchorTopLeft,
                           424.0f + 10.0f * (i % 5), i < 5 ? 250.0f : 259.0f));
  }
  return shown;
}

TEST(SpriteSetLayout, ThePlayHudReadsThroughTheSong) { ExpectReadable("play HUD", PlayingHud()); }

// The gauge in danger: the bands over the top and bottom bars, the word on
// the bottom one clear of the lyric, the rank and the gauge.
TEST(SpriteSetLayout, TheDangerWordReadsOverTheHud) {
  std::vector<Shown> shown = PlayingHud();
  shown.push_back(Sprite("danger band, top", kHudDigits, {48}, ui::kAnchorTopLeft, 0, 0));
  shown.push_back(Sprite("danger band, bottom", kHudDigits, {49}, ui::kAnchorTopLeft, 0, 212));
  ExpectReadable("danger", shown);
}

// The bonus section's result over the HUD: the banner word, its mark and
// eight digits of points centred on x 240.
TEST(SpriteSetLayout, TheBonusBannerReadsOverTheHud) {
  std::vector<Shown> shown = PlayingHud();
  shown.push_back(Sprite("bonus banner", kHudDigits, {41, 42}, ui::kAnchorCentre, 240, 237));
  shown.push_back(Sprite("bonus mark", kHudDigits, {45}, ui::kAnchorCentre, 40.5f, 261));
  for (int k = 1; k <= 8; ++k) {
    shown.push_back(Sprite("bonus digit " + std::to_string(k), kHudDigits, Frames(20, 29), ui::kAnchorCentre,
                           240.0f + 12.0f * (0.5f * 8 - 0.5f) - 12.0f * (k - 1), 215));
  }
  ExpectReadable("bonus banner", shown);
}

// Around a judged note at (x, y): the grade word, a combo of 1 to 4 digits
// and the points of the press, 1 to 5 digits and the sign, as they first
// appear; near the right edge the word and the combo move left.
TEST(SpriteSetLayout, TheGradeWordReadsBesideTheComboAndThePoints) {
  for (const float x : {240.0f, 450.0f}) {
    const float y = 136.0f;
    const float gradeX = x >= 440.0f ? x - 64.0f : x - 32.0f, gradeY = y - 40.0f;
    const float comboX = x >= 440.0f ? x + 12.0f : x + 44.0f, comboY = y - 32.0f;
    const float gradeOffsets[5] = {-4, -4, -4, -8, 8};
    for (int grade = 0; grade < 5; ++grade) {
      for (int comboDigits = 1; comboDigits <= 4; ++comboDigits) {
        for (int points = 1; points <= 5; ++points) {
          std::vector<Shown> shown{Sprite("grade word", kHudParts, {31 + grade}, ui::kAnchorTopLeft,
                                          gradeX + gradeOffsets[grade], gradeY + 12)};
          const float shift = 6.0f * (comboDigits - 1);
          for (int j = 0; j < comboDigits; ++j) {
            shown.push_back(Sprite("combo digit " + std::to_string(j), kHudDigits, Frames(0, 9), ui::kAnchorCentre,
                                   comboX - 16 - 8.0f * j + shift, comboY + 13.5f));
          }
          float popupX = x + 10.0f * (0.5f * (points + 1) - 0.5f);
          for (int k = 1; k <= points; ++k, popupX -= 10) {
            shown.push_back(Sprite("points digit " + std::to_string(k), kHudDigits, Frames(30, 39), ui::kAnchorCentre,
                                   popupX, y - 25.5f));
          }
          shown.push_back(Sprite("points sign", kHudDigits, {40}, ui::kAnchorCentre, popupX, y - 25.5f));
          ExpectReadable("note at x " + std::to_string(x) + ", grade " + std::to_string(grade) + ", combo digits " +
                             std::to_string(comboDigits) + ", points digits " + std::to_string(points),
                         shown);
        }
      }
    }
  }
}

// The tally with every row at its longest, for each clear kind (the stamp
// and the play-condition marks beside it) and each menu choice; edit play
// has its own head and two choices further right.
TEST(SpriteSetLayout, TheResultScreenReadsWithEveryTallyAtItsLongest) {
  for (const bool edit : {false, true}) {
    for (int kind = 0; kind <= 5; ++kind) {
      for (int choice = 0; choice < (edit ? 2 : 3); ++choice) {
        std::vector<Shown> shown{
            Sprite("background", kResult, {0}, ui::kAnchorTopLeft, 0, 0),
            Sprite("head", edit ? "set1653_edit_result_head.txt" : "set1651_result_head.txt", {0}, ui::kAnchorTopLeft,
                   0, 0),
            Printed("song title", 254, 2, 37, kNormalAdvance, kNormalHeight),
            Sprite("button guide", kResult, {1}, ui::kAnchorTopLeft, 48, 246),
            Sprite("clear stamp", kResult, {12 - 2 * kind}, ui::kAnchorTopLeft, 134, 40),
            Sprite("new record", kResult, {45}, ui::kAnchorTopLeft, 324, 151),
            Sprite("menu choice", kResult, {(edit ? 23 : 22) + choice}, ui::kAnchorTopLeft,
                   (edit ? 342.0f : 290.0f) + 52.0f * choice, 213),
        };
        if (!edit) {
          shown.push_back(Sprite("difficulty", kResult, Frames(14, 17), ui::kAnchorTopLeft, 119, 71));
          shown.push_back(Sprite("level", kResult, {18}, ui::kAnchorTopLeft, 219, 71));
          for (int i = 0; i < 9; ++i) {
            shown.push_back(
                Sprite("star " + std::to_string(i), kResult, {19}, ui::kAnchorTopLeft, 219.0f + 16.0f * i, 71));
          }
        }
        const float markX[6][2] = {{96, 344}, {136, 302}, {96, 344}, {136, 302}, {96, 344}, {116, 323}};
        for (int i = 0; i < 2; ++i) {
          shown.push_back(
              Sprite("condition mark " + std::to_string(i), kResult, {46}, ui::kAnchorTopLeft, markX[kind][i], 43));
        }
        const int rowDigits[13] = {4, 4, 4, 4, 4, 4, 4, 7, 7, 7, 8, 5, 7};
        for (int row = 0; row < 13; ++row) {
          for (int e = 0; e < rowDigits[row]; ++e) {
            float x = 0, y = 0;
            std::vector<int> frames = Frames(25, 34);
            if (row <= 6) {
              x = 189.0f - 9.0f * e, y = 100.0f + 18.0f * row;
            } else if (row <= 9) {
              x = 433.0f - 9.0f * e, y = 100.0f + 18.0f * (row - 7);
            } else {
              x = 433.0f - 11.0f * e, y = row == 10 ? 154.0f : 176.0f + 20.0f * (row - 11);
              frames = Frames(35, 44);
            }
            shown.push_back(Sprite("tally row " + std::to_string(row) + " digit " + std::to_string(e), kResult, frames,
                                   ui::kAnchorTopLeft, x, y));
          }
        }
        ExpectReadable(std::string(edit ? "edit " : "") + "result, kind " + std::to_string(kind) + ", choice " +
                           std::to_string(choice),
                       shown);
      }
    }
  }
}

// The tallies say what they count: the background holds a label on each of
// the thirteen rows, left of its digits.
TEST(SpriteSetLayout, TheResultBackgroundLabelsEveryTallyRow) {
  const LoadedSet& set = Set(kResult);
  ASSERT_FALSE(set.boxes.empty());
  const std::vector<FrameBox>& labels = set.boxes[0];
  const struct {
    float y, digitsLeft;
  } rows[13] = {{100, 162}, {118, 162}, {136, 162}, {154, 162}, {172, 162}, {190, 162}, {208, 162},
                {100, 379}, {118, 379}, {136, 379}, {154, 356}, {176, 389}, {196, 367}};
  for (const auto& row : rows) {
    bool labelled = false;
    for (const FrameBox& box : labels) {
      labelled |= box.y <= row.y + 8 && row.y + 8 < box.y + box.h && box.x + box.w <= row.digitsLeft &&
                  box.x + box.w >= row.digitsLeft - 60;
    }
    EXPECT_TRUE(labelled) << "row at y " << row.y;
  }
}

// The stamp's pulsing glow is drawn in front of it, so it may only frame
// the word: no text of its own and nothing opaque over the word's box.
TEST(SpriteSetLayout, TheStampGlowLeavesTheWordUncovered) {
  const LoadedSet& set = Set(kResult);
  for (int kind = 0; kind <= 5; ++kind) {
    const int glow = 13 - 2 * kind;
    ASSERT_LT(glow, static_cast<int>(set.boxes.size()));
    EXPECT_TRUE(set.boxes[glow].empty()) << "glow frame " << glow << " shows text";
  }
}

// The head of the song list: the panel's bar, the player's points (seven
// digits), the list's percentage badge (two digits or the full mark) and
// the caption's text, here "SONGS" in the normal font, on every panel.
TEST(SpriteSetLayout, TheSongListHeadReadsOnEveryPanel) {
  const char* panels[] = {"set089_panel00.txt", "set2675_panel01.txt", "set2669_panel02.txt", "set095_panel03.txt",
                          "set099_panel04.txt", "set091_panel05.txt",  "set2667_panel06.txt", "set2671_panel07.txt",
                          "set097_panel08.txt", "set2673_panel09.txt", "set2677_panel10.txt", "set093_panel11.txt"};
  for (const char* panel : panels) {
    for (const bool full : {false, true}) {
      std::vector<Shown> shown{
          Sprite("panel", panel, {0, 1}, ui::kAnchorTopLeft, 0, 0),
          Printed("caption", 36, 23, 16, kNormalAdvance, kNormalHeight),
          Sprite("badge label", "set021_ui_frames.txt", {22}, ui::kAnchorTopLeft, 394, 18),
      };
      if (full) {
        shown.push_back(Sprite("full mark", "set021_ui_frames.txt", {21}, ui::kAnchorTopLeft, 442, 18));
      } else {
        shown.push_back(Sprite("badge tens", "set023_ui_parts.txt", Frames(12, 21), ui::kAnchorTopLeft, 446, 18));
        shown.push_back(Sprite("badge units", "set023_ui_parts.txt", Frames(12, 21), ui::kAnchorTopLeft, 454, 18));
      }
      for (int i = 0; i < 7; ++i) {
        shown.push_back(Sprite("points digit " + std::to_string(i), "set023_ui_parts.txt", Frames(1, 10),
                               ui::kAnchorTopLeft, 466.0f - 10.0f * i, 1));
      }
      ExpectReadable(std::string(panel) + (full ? ", full mark" : ", two digits"), shown);
    }
  }
}

// The clear banner before the result screen, and each notice message on
// the banner strip at the bottom: the strip itself shows no text.
TEST(SpriteSetLayout, TheClearBannerAndTheNoticesStayOnScreen) {
  ExpectReadable("clear banner", {Sprite("clear banner", kResult, {47, 48}, ui::kAnchorTopLeft, 0, 198)});
  for (const char* file : {"set025_notices_a.txt", "set027_notices_b.txt"}) {
    const LoadedSet& set = Set(file);
    const int strip = std::string(file) == "set025_notices_a.txt" ? 0 : 27;
    for (int frame = 0; frame < set.parsed.frameCount; ++frame) {
      if (frame == strip) continue;
      const float y = 254.0f + set.parsed.frames[strip].h - 2 - set.parsed.frames[frame].h;
      ExpectReadable(std::string(file) + " message " + std::to_string(frame),
                     {Sprite("strip", file, {strip}, ui::kAnchorTopLeft, 0, 254),
                      Sprite("message", file, {frame}, ui::kAnchorTopLeft, 12, y)});
    }
  }
}

}  // namespace
}  // namespace koru2::discgen
