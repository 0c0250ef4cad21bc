// The lyric line on the screen print: where and in which colour each play
// type shows it, and when it shows nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"

namespace play {
namespace {

struct Printed {
  int32_t x, y;
  float colour[4];
  int32_t glyphSize;
  std::string text;
};

class PlaySceneLyricsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetGameData().Reset();
    ScreenPrintInit(ScreenPrintDrawLine);
    ScreenPrintSetFontSize(1);  // the normal font, as the font renderer's start leaves it
    scene->SetSongId(3);
    scene->SetLyricLine(0);
  }
  void TearDown() override {
    ScreenPrintInit(ScreenPrintDrawLine);
    GetGameData().Reset();
  }
  // The lines one UpdateLyrics queues.
  std::vector<Printed> Update() {
    ScreenPrintClear();
    scene->UpdateLyrics(1.0f / 30.0f);
    std::vector<Printed> lines;
    for (int32_t i = 0; i < ScreenPrintGetCount(); ++i) {
      const ScreenPrintLine& line = ScreenPrintGetEntries()[i];
      Printed printed = {line.x, line.y, {}, line.glyphSize, line.text};
      std::memcpy(printed.colour, line.colour, sizeof(printed.colour));
      lines.push_back(printed);
    }
    return lines;
  }
  static void ExpectColour(const Printed& line, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(line.colour[0], r);
    EXPECT_FLOAT_EQ(line.colour[1], g);
    EXPECT_FLOAT_EQ(line.colour[2], b);
    EXPECT_FLOAT_EQ(line.colour[3], a);
  }

  std::unique_ptr<CPlayScene> scene = std::make_unique<CPlayScene>();
};

// A song's line: a shadow at (83, 254), then the line at (82, 253) in the
// colour of its row; an index outside the seven rows shows white.
TEST_F(PlaySceneLyricsTest, ColoursByIndex) {
  const struct {
    int32_t index;
    float r, g, b;
  } cases[] = {{0, 1.0f, 1.0f, 1.0f},     {1, 1.0f, 0.847f, 0.114f}, {2, 1.0f, 0.114f, 0.29f},
               {3, 0.0f, 0.773f, 0.165f}, {4, 0.114f, 0.482f, 1.0f}, {5, 1.0f, 0.396f, 0.098f},
               {6, 1.0f, 0.184f, 0.78f},  {7, 1.0f, 1.0f, 1.0f}};
  GetGameData().SetPlayType(kPlaySong);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    scene->SetLyricColourIndex(c.index);
    const std::vector<Printed> lines = Update();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].x, 83);
    EXPECT_EQ(lines[0].y, 254);
    ExpectColour(lines[0], 0.0f, 0.0f, 0.0f, 0.75f);
    EXPECT_EQ(lines[1].text, "SONG 03 LINE 01");
    EXPECT_EQ(lines[1].x, 82);
    EXPECT_EQ(lines[1].y, 253);
    ExpectColour(lines[1], c.r, c.g, c.b, 1.0f);
    EXPECT_EQ(lines[1].glyphSize, lines[0].glyphSize);
  }
}

// While a window dims the screen the line is grey, whatever its colour.
TEST_F(PlaySceneLyricsTest, GreyWhileDimmed) {
  GetGameData().SetPlayType(kPlaySong);
  scene->SetLyricColourIndex(2);
  ui::CUiContext::SetDimmed(1);
  const std::vector<Printed> lines = Update();
  ui::CUiContext::SetDimmed(0);
  ui::CUiContext::Reset();
  ASSERT_EQ(lines.size(), 2u);
  ExpectColour(lines[0], 0.0f, 0.0f, 0.0f, 0.75f);
  ExpectColour(lines[1], 0.3f, 0.3f, 0.3f, 1.0f);
}

// Viewing types centre the line in the small font at y 240 without a
// shadow; edit playback (9) centres it at y 236 without a shadow; both
// leave the normal font for the next line. "SONG 03 LINE 01" is 15 bytes:
// x = (480 - 8 x 15) / 2.
TEST_F(PlaySceneLyricsTest, PositionsByPlayType) {
  const struct {
    int32_t playType;
    size_t count;
    int32_t x, y, glyphSize;
  } cases[] = {
      {kPlaySong, 2, 82, 253, 1},         {kPlayEditTest, 2, 82, 253, 1},     {kPlayEditNoIntro, 2, 82, 253, 1},
      {kPlayWatchVideo, 1, 180, 240, 0},  {kPlayTheaterList, 1, 180, 240, 0}, {kPlayTheaterSingle, 1, 180, 240, 0},
      {kPlayEditPreview, 1, 180, 240, 0}, {kPlayEditToEnd, 1, 180, 236, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playType);
    GetGameData().SetPlayType(c.playType);
    const std::vector<Printed> lines = Update();
    ASSERT_EQ(lines.size(), c.count);
    const Printed& line = lines.back();
    EXPECT_EQ(line.x, c.x);
    EXPECT_EQ(line.y, c.y);
    EXPECT_EQ(line.glyphSize, c.glyphSize);
    ExpectColour(line, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(ScreenPrintGetEntries()[ScreenPrintGetCount()].glyphSize, 1);
  }
}

// An edit whose corner-marker flag is 0 has its play's lines centred in the
// small font without a shadow, as viewing types do; with the flag set the
// line stays where a song's goes.
TEST_F(PlaySceneLyricsTest, AnEditWithoutCornerMarkerFlagCentresTheLine) {
  auto edit = std::make_unique<CKruEditData>();
  GetGameData().SetEditData(edit.get());
  for (const uint8_t flag : {0, 1}) {
    SCOPED_TRACE(int{flag});
    edit->SetNotesEnabled(flag != 0);
    for (const int32_t type : {kPlayEditTest, kPlayEditNoIntro}) {
      GetGameData().SetPlayType(type);
      const std::vector<Printed> lines = Update();
      ASSERT_EQ(lines.size(), flag == 0 ? 1u : 2u) << type;
      EXPECT_EQ(lines.back().x, flag == 0 ? 180 : 82);
      EXPECT_EQ(lines.back().y, flag == 0 ? 240 : 253);
    }
  }
  GetGameData().SetEditData(nullptr);
}

TEST_F(PlaySceneLyricsTest, NothingForTheDemoAColouredBackgroundOrNoLine) {
  CGameData& game = GetGameData();
  game.SetPlayType(kPlayDemo);
  EXPECT_TRUE(Update().empty());

  // The coloured background hides the line unless the overlay is kept.
  game.SetPlayType(kPlayTheaterSingle);
  game.SetColoredBackground(true);
  EXPECT_TRUE(Update().empty());
  game.SetBackgroundOption(1);
  EXPECT_EQ(Update().size(), 1u);
  game.SetBackgroundOption(0);
  game.SetPlayType(kPlayEditTest);  // above 5: the background does not matter
  EXPECT_EQ(Update().size(), 2u);

  game.SetColoredBackground(false);
  game.SetPlayType(kPlaySong);
  scene->SetLyricLine(-1);
  EXPECT_TRUE(Update().empty());
  // Before the HUD is in, no title either.
  EXPECT_EQ(ScreenPrintGetCount(), 0);
}

// A line number past the song's table shows an empty line (shown, but
// nothing in it).
TEST_F(PlaySceneLyricsTest, ALinePastTheTableShowsAnEmptyLine) {
  GetGameData().SetPlayType(kPlaySong);
  scene->SetLyricLine(24);  // song 3 has 22 lines
  const std::vector<Printed> lines = Update();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "");
}

}  // namespace
}  // namespace play
