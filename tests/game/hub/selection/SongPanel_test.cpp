// The free-play info panel: the tempo line, one line per offered
// difficulty with its level cells and their overlay (grey empty cells, red
// filled cells at level 9), and the best-score line of the difficulty
// selector with dashes where a song has no score to show.
#include "game/hub/selection/SongPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "tests/game/hub/HubTextsFixture.h"

namespace MyRoom {
namespace {

// The level marks and the label of the hub's text table, as game text.
constexpr char kFilledLevelMark[] = "\x81\x9a";
constexpr char kEmptyLevelMark[] = "\x81\x99";
constexpr char kBestScoreLabel[] = "BEST";

// A count of zero or less gives an empty string, which the level 0 and level 9 lines rely on.
std::string Repeat(const char* text, int32_t n) {
  std::string out;
  for (int32_t i = 0; i < n; ++i) out += text;
  return out;
}

// The expected line and overlay of `level` after an 8-byte head.
std::string Cells(int32_t level) { return Repeat(kFilledLevelMark, level) + Repeat("  ", 9 - level); }
// This is the complement of Cells: level 3 gives three blanks and six empty marks. A blank is two
// spaces because a mark is two bytes, so both strings are 18 bytes long and their cells fall on
// each other.
std::string OverlayCells(int32_t level) { return Repeat("  ", level) + Repeat(kEmptyLevelMark, 9 - level); }

void ExpectColor(const PanelLine& line, float r, float g, float b) {
  EXPECT_FLOAT_EQ(line.color[0], r);
  EXPECT_FLOAT_EQ(line.color[1], g);
  EXPECT_FLOAT_EQ(line.color[2], b);
  EXPECT_FLOAT_EQ(line.color[3], 1.0f);
}

// Bit d of `difficulties` offers the difficulty whose level is levels[d]. The levels 1, 3, 8 and 9
// cover both sides of the change to red at 9, and only difficulty 2 is given a score.
SongPanelSource Source(uint8_t difficulties) {
  SongPanelSource source;
  source.shown = true;
  source.tempo = 7;
  source.levels[0] = 1;
  source.levels[1] = 3;
  source.levels[2] = 8;
  source.levels[3] = 9;
  source.difficulties = difficulties;
  source.scoreShown = true;
  source.bestScores[2] = 1234;
  return source;
}

TEST(SongPanel, EachOfferedDifficultyGetsALineAndAnOverlayOfNineCells) {
  LoadDataHubTexts();
  SongPanel panel;
  ASSERT_EQ(BuildSongPanel(panel, Source(0b1110)), 4) << "the tempo line and three difficulties";
  EXPECT_STREQ(panel.lines[0].text, "BPM 007");

  struct Row {
    const char* name;
    int32_t level;
    bool red;
  };
  // Each name is padded to eight bytes, the same width as the eight spaces that open its overlay.
  const Row rows[] = {{" NORMAL ", 3, false}, {"   HARD ", 8, false}, {"EXTREME ", 9, true}};
  for (int32_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(rows[n].name);
    const PanelLine& line = panel.lines[1 + n];
    const PanelLine& overlay = panel.lines[5 + n];
    ASSERT_NE(line.text, nullptr);
    ASSERT_NE(overlay.text, nullptr);
    // A line has one colour for its whole text. At level 9 the filled marks therefore move to the
    // red overlay, and the line keeps its white name with nine blank cells.
    if (rows[n].red) {
      EXPECT_EQ(std::string(line.text), std::string(rows[n].name) + Repeat("  ", 9));
      EXPECT_EQ(std::string(overlay.text), std::string(8, ' ') + Repeat(kFilledLevelMark, 9));
      ExpectColor(overlay, 1.0f, 0.11f, 0.404f);
    } else {
      EXPECT_EQ(std::string(line.text), std::string(rows[n].name) + Cells(rows[n].level));
      EXPECT_EQ(std::string(overlay.text), std::string(8, ' ') + OverlayCells(rows[n].level));
      ExpectColor(overlay, 0.5f, 0.5f, 0.5f);
    }
    ExpectColor(line, 1.0f, 1.0f, 1.0f);
  }
  EXPECT_EQ(panel.lines[4].text, nullptr);
  EXPECT_EQ(panel.lines[8].text, nullptr);
}

TEST(SongPanel, AnUnavailableSongShowsNothingAndALevelAboveNineStaysInItsCells) {
  LoadDataHubTexts();
  SongPanel panel;
  // All four difficulties are offered, so `shown` alone must empty the panel.
  SongPanelSource hidden = Source(0b1111);
  hidden.shown = false;
  EXPECT_EQ(BuildSongPanel(panel, hidden), 0);
  for (const PanelLine& line : panel.lines) EXPECT_EQ(line.text, nullptr);

  SongPanelSource odd = Source(0b0001);
  // 250 is held to 9 and also takes the level 9 form, with the filled marks in the overlay. The -3
  // below is held to 0 and leaves nine blank cells.
  odd.levels[0] = 250;
  ASSERT_EQ(BuildSongPanel(panel, odd), 2);
  EXPECT_EQ(std::string(panel.lines[5].text), std::string(8, ' ') + Repeat(kFilledLevelMark, 9));
  odd.levels[0] = -3;
  ASSERT_EQ(BuildSongPanel(panel, odd), 2);
  EXPECT_EQ(std::string(panel.lines[1].text), "   EASY " + Cells(0));
}

TEST(SongPanel, TheDifficultyPanelShowsTheBestScoreOrDashes) {
  LoadDataHubTexts();
  SongPanel panel;
  SongPanelSource source = Source(0b1111);
  ASSERT_EQ(BuildDifficultyPanel(panel, source, 2), 3);
  EXPECT_STREQ(panel.lines[0].text, "BPM 007");
  EXPECT_EQ(std::string(panel.lines[1].text), std::string(kBestScoreLabel) + "  0001234  ");
  EXPECT_EQ(std::string(panel.lines[2].text), Cells(8));
  EXPECT_EQ(std::string(panel.lines[6].text), OverlayCells(8));
  EXPECT_EQ(panel.lines[3].text, nullptr);

  source.scoreShown = false;
  // Difficulty 3 has level 9, so this build also covers the red overlay on the selector.
  ASSERT_EQ(BuildDifficultyPanel(panel, source, 3), 3);
  EXPECT_EQ(std::string(panel.lines[1].text), std::string(kBestScoreLabel) + " -------  ");
  ExpectColor(panel.lines[6], 1.0f, 0.11f, 0.404f);
}

TEST(SongPanel, LinesAreCentredBelowY148AndOverlaysTakeTheirLinesPlaces) {
  LoadDataHubTexts();
  SongPanel panel;
  ASSERT_EQ(BuildSongPanel(panel, Source(0b1111)), 5);
  LayoutSongPanel(panel, 5, 16, 16);
  // step = 60 / 6 + 16 / 6; line i at trunc(step i) + trunc(step + 148 - 16).
  const int32_t ys[5] = {144, 156, 169, 182, 194};
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(panel.lines[i].y, ys[i]);
    if (i > 0) {
      // The 26 bytes are the 8-byte name and nine two-byte cells, so x is 375 - 104 = 271.
      EXPECT_EQ(panel.lines[i].x, 375 - 26 * 4) << "26 bytes, half a glyph each, halved";
      EXPECT_EQ(panel.lines[i + 4].x, panel.lines[i].x);
      EXPECT_EQ(panel.lines[i + 4].y, panel.lines[i].y);
    }
  }
  EXPECT_EQ(panel.lines[0].x, 375 - 7 * 4);

  ASSERT_EQ(BuildDifficultyPanel(panel, Source(0b1111), 1), 3);
  LayoutSongPanel(panel, 3, 16, 16);
  EXPECT_EQ(panel.lines[0].y, 151);
  EXPECT_EQ(panel.lines[2].y, 189);
  EXPECT_EQ(panel.lines[6].y, panel.lines[2].y);
}

class SongPanelSourceTest : public testing::Test {
 protected:
  // Each test gets a new save and a reset selection, so scores and unlocks written by one test
  // cannot reach the next.
  void SetUp() override {
    save_ = std::make_unique<CKruSaveData>();
    ResetSongSelection(extra_);
  }
  std::unique_ptr<CKruSaveData> save_;
  SongSelection extra_{};
};

TEST_F(SongPanelSourceTest, BuiltInSongsReadTheirRecordsAndTheSave) {
  // Difficulties 0 and 1 are switched on and 2 and 3 off, which reads back as the bits 0b0011.
  for (int32_t d = 0; d < 4; ++d) save_->SetSongDifficulty(d, 22, d < 2 ? 1 : 0);
  save_->SetUnlockA(UnlockKind::kSongs, 22, 1);
  save_->GetDifficulty(22, 1)->bestScore = 4321;
  const SongPanelSource source = ReadSongPanelSource(*save_, extra_, 1, 22);
  EXPECT_TRUE(source.shown);
  EXPECT_EQ(source.difficulties, 0b0011);
  EXPECT_TRUE(source.scoreShown);
  EXPECT_EQ(source.bestScores[1], 4321u);

  save_->SetUnlockA(UnlockKind::kSongs, 22, 0);
  EXPECT_FALSE(ReadSongPanelSource(*save_, extra_, 1, 22).shown);

  save_->SetUnlockA(UnlockKind::kSongs, 46, 1);
  EXPECT_FALSE(ReadSongPanelSource(*save_, extra_, 0, 46).scoreShown) << "song 46 shows dashes";
}

TEST_F(SongPanelSourceTest, ExtraContentTakesTheSelectedRecordAndNeverReadsPastTheLastSongRecord) {
  // The selected record holds the tempo in values[0] and the levels in values[1] to values[4], so
  // difficulty 3 has level 2 + 3 = 5.
  extra_.values[0] = 128;
  for (int32_t d = 0; d < 4; ++d) extra_.values[1 + d] = 2 + d;
  struct Case {
    int32_t item;
    bool scoreShown;
  };
  // Item n keeps its score in song record n + 47. Item 99 uses record 146, the last one; item 100
  // would need 147, and item -1 would fall on 46, a built-in song's record. Both must give no
  // score, while tempo and levels still come from the selection.
  for (const Case& c : {Case{0, true}, Case{99, true}, Case{100, false}, Case{254, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.item);
    extra_.firstId = c.item;
    if (c.scoreShown) save_->GetDifficulty(c.item + 47, 3)->bestScore = 77;
    const SongPanelSource source = ReadSongPanelSource(*save_, extra_, 2, 47);
    EXPECT_TRUE(source.shown);
    EXPECT_EQ(source.tempo, 128);
    EXPECT_EQ(source.levels[3], 5);
    EXPECT_EQ(source.difficulties, 0b1111);
    EXPECT_EQ(source.scoreShown, c.scoreShown);
    EXPECT_EQ(source.bestScores[3], c.scoreShown ? 77u : 0u);
  }
}

}  // namespace
}  // namespace MyRoom
