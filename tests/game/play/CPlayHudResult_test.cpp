// The result screen over the HUD's real sprite sets: the tally's digit
// layout and counting (numbers longer than their row keep to their own
// sprites), the skip, the screen's state sequence and its menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/play/CPlayHud.h"
#include "tests/game/play/PlayHudFixture.h"

namespace play {
namespace {

// The result screen has its own sprite group, so its ids are separate from the play HUD's: 39 is a
// tally digit here and the gauge arrow there.
constexpr int32_t kResult = CPlayHud::kResultGroup;

class PlayHudResultTest : public play_test::LoadedPlayHudFixture {
 protected:
  // Sets the newly pressed word alone; a negative button clears it. The press stays until the next
  // call, so one Press acts on each update that follows it.
  static void Press(int32_t button) { GetPadState()->pressed = static_cast<int16_t>(button < 0 ? 0 : 1 << button); }
  ui::SpriteRecord ResultSprite(int32_t id) const {
    ui::SpriteRecord record;
    sprites.GetSpriteRecord(kResult, id, record);
    return record;
  }
  bool ResultExists(int32_t id) const { return sprites.GetSpriteIndex(kResult, id) >= 0; }
  // The digits the sprites from `first` show, units first, frame `zero`
  // showing 0; stops at the first absent sprite or after `count`.
  std::string Digits(int32_t first, int32_t count, int32_t zero) const {
    // The units come first in id order, so each digit is put in front of the text to make it read
    // normally. With zero at 25, frame 28 gives '3'; a frame outside the ten digits gives another
    // character and fails the comparison.
    std::string shown;
    for (int32_t id = first; id < first + count && ResultExists(id); ++id) {
      shown.insert(shown.begin(), static_cast<char>('0' + ResultSprite(id).frame - zero));
    }
    return shown;
  }
  // Calls the tally until it reports done: the calls it took, -1 if never.
  int32_t RunTally() {
    // The limit makes a tally that never finishes fail the test instead of hanging it.
    for (int32_t call = 1; call <= 2000; ++call) {
      if (hud.UpdateTally() == 1) return call;
    }
    return -1;
  }
};

TEST_F(PlayHudResultTest, TallyPlacesEachRowsDigitsUnitsFirst) {
  // The targets are in row order, and the rows take consecutive sprite blocks: rows 0 to 3 start
  // at 11, 15, 19 and 23, rows 7 to 12 at 39, 46, 53, 60, 68 and 73. Rows 4 to 6, with 5, 6 and 7,
  // are counted but not checked below.
  const int32_t targets[CPlayHud::kTallyRows] = {0, 123, 9999, 40, 5, 6, 7, 1234567, 0, 10, 12345678, 99999, 9999999};
  for (int32_t row = 0; row < CPlayHud::kTallyRows; ++row) hud.SetTallyTarget(row, targets[row]);
  hud.CreateResultSprites();
  ASSERT_GT(RunTally(), 0);
  EXPECT_TRUE(hud.IsTallyDone());
  // `room` is the number of sprites a row owns, `zero` the frame of its digit 0, and x the place
  // of the units. The last three rows use another digit set, from frame 35, spaced 11 pixels
  // instead of 9.
  const struct {
    int32_t first, room, zero;
    const char* shown;
    float x, y, step;
  } rows[] = {
      {11, 4, 25, "0", 189, 100, 9},        {15, 4, 25, "123", 189, 118, 9},       {19, 4, 25, "9999", 189, 136, 9},
      {23, 4, 25, "40", 189, 154, 9},       {39, 7, 25, "1234567", 433, 100, 9},   {46, 7, 25, "0", 433, 118, 9},
      {53, 7, 25, "10", 433, 136, 9},       {60, 8, 35, "12345678", 433, 154, 11}, {68, 5, 35, "99999", 433, 176, 11},
      {73, 7, 35, "9999999", 433, 196, 11},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.first);
    EXPECT_EQ(Digits(row.first, row.room, row.zero), row.shown);
    const int32_t length = static_cast<int32_t>(std::string(row.shown).size());
    // A full row is left out because the next id already belongs to the row below: 19 + 4 is 23,
    // the first sprite of row 3.
    if (length < row.room) { EXPECT_FALSE(ResultExists(row.first + length)) << "one sprite a digit"; }
    for (int32_t e = 0; e < length; ++e) {
      const ui::SpriteRecord record = ResultSprite(row.first + e);
      // Higher digits go to the left of the units, so 123 stands at x 189, 180 and 171 from the 3
      // to the 1.
      EXPECT_FLOAT_EQ(record.x, row.x - row.step * static_cast<float>(e));
      EXPECT_FLOAT_EQ(record.y, row.y);
      EXPECT_FLOAT_EQ(record.depth, 0.8f);
      EXPECT_EQ(record.anchor, 1);
    }
  }
}

TEST_F(PlayHudResultTest, ANumberLongerThanItsRowShowsItsLowestDigitsAndLeavesTheNextRowAlone) {
  // The long numbers sit directly before short ones. Row 0 owns sprites 11 to 14, so the two extra
  // digits of 123456 would land on 15 and 16 and spoil the 7 of row 1.
  const int32_t targets[CPlayHud::kTallyRows] = {123456, 7, 0, 0, 0, 0, 0, 123456789, 3, 0, 987654321, 1234567, 2};
  for (int32_t row = 0; row < CPlayHud::kTallyRows; ++row) hud.SetTallyTarget(row, targets[row]);
  hud.CreateResultSprites();
  ASSERT_GT(RunTally(), 0);
  const struct {
    int32_t first, room, zero;
    const char* shown;
  } rows[] = {
      {11, 4, 25, "3456"},     {15, 4, 25, "7"},     {39, 7, 25, "3456789"}, {46, 7, 25, "3"},
      {60, 8, 35, "87654321"}, {68, 5, 35, "34567"}, {73, 7, 35, "2"},
  };
  // Digits reads on until a sprite is missing, so a stray digit spilled into a short row would
  // lengthen its text and be noticed.
  for (const auto& row : rows) EXPECT_EQ(Digits(row.first, row.room, row.zero), row.shown) << row.first;
}

TEST_F(PlayHudResultTest, EachDigitRollsOneStepACallAndCrossCompletesTheTallyInOneFrame) {
  // Zero targets: each row creates its digit, then finds it equal.
  hud.CreateResultSprites();
  // Each row takes one call to create its digit and one to find it equal to the target, and one
  // more call reports the end.
  EXPECT_EQ(RunTally(), 2 * CPlayHud::kTallyRows + 1);
  hud.DeleteResultSprites();
  // The screen is torn down first so that the new target is counted from a fresh tally, starting
  // at row 0.
  hud.SetTallyTarget(0, 3);
  hud.CreateResultSprites();
  // The first call creates the digit at 0, the second makes it 1 and the third 2, one short of the
  // target.
  for (int32_t call = 0; call < 3; ++call) hud.UpdateTally();
  EXPECT_EQ(Digits(11, 4, 25), "2") << "created at 0, then one step a call";
  Press(kPadCross);
  // The same call that sees the press finishes the remaining rows as well, so it already reports
  // done.
  EXPECT_EQ(hud.UpdateTally(), 1);
  EXPECT_EQ(Digits(11, 4, 25), "3");
  EXPECT_TRUE(ResultExists(73)) << "the last row is drawn";
}

TEST_F(PlayHudResultTest, EditPlayDrawsNoPointsRows) {
  hud.Unload();
  GetGameData().SetPlayType(kPlayEditTest);
  ASSERT_GT(LoadHud(false), 0);
  // Row 10 is the last one drawn in edit play. Its 55 fills sprites 60 and 61, so the ids from 62
  // to 79 cover the unused rest of the row and both rows after it.
  hud.SetTallyTarget(10, 55);
  hud.CreateResultSprites();
  // The tally must still come to its end although its last two rows have nothing to draw.
  ASSERT_GT(RunTally(), 0);
  EXPECT_EQ(Digits(60, 8, 35), "55");
  for (int32_t id = 62; id <= 79; ++id) EXPECT_FALSE(ResultExists(id)) << id;
  EXPECT_FALSE(ResultExists(3)) << "no difficulty name for edit play";
  EXPECT_FALSE(ResultExists(84)) << "nor the level";
}

TEST_F(PlayHudResultTest, CreatingTheScreenPlacesTheStampMenuAndLevelStars) {
  // Kind and level are set before the sprites are created, since the creation chooses the stamp
  // and the stars from them.
  hud.SetResultKind(3);
  hud.SetLevel(4);
  hud.CreateResultSprites();
  EXPECT_EQ(hud.GetMenuSelection(), 1);
  const struct {
    int32_t id, frame;
    float x, y;
    bool visible;
  } cases[] = {
      {0, 0, 0, 0, true},       {1, 1, 48, 246, true},    {3, 16, 119, 71, true}, {6, 20, 290, 213, false},
      {7, 21, 290, 213, false}, {8, 22, 290, 213, false}, {9, 6, 134, 40, false}, {10, 7, 134, 40, false},
      {84, 18, 219, 71, true},  {88, 19, 267, 71, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const ui::SpriteRecord record = ResultSprite(c.id);
    ASSERT_TRUE(record.used);
    EXPECT_EQ(record.frame, c.frame);
    EXPECT_FLOAT_EQ(record.x, c.x);
    EXPECT_FLOAT_EQ(record.y, c.y);
    EXPECT_EQ(sprites.IsVisible(kResult, c.id) != 0, c.visible);
  }
  // Level 4 ends at sprite 84 + 4 = 88, so 89 has to be absent.
  EXPECT_FALSE(ResultExists(89)) << "one star a level step";
  // Sprites 9 and 10 share one place; the second is created at a quarter of full opacity.
  EXPECT_EQ(sprites.GetAlpha(kResult, 10), 64);
}

TEST_F(PlayHudResultTest, TheScreenRunsTallyStampAndMenuInOrder) {
  hud.SetResultKind(5);
  std::vector<int32_t> states;
  // Records a state when it differs from the last one, so the list holds the sequence of states
  // however many frames each one lasts.
  auto frame = [&](bool lock, float dt) {
    const int32_t chosen = hud.UpdateResultScreen(lock, dt);
    if (states.empty() || states.back() != hud.GetResultState()) states.push_back(hud.GetResultState());
    return chosen;
  };
  // CreateResultSprites is not called: the screen creates its sprites on the way through its
  // states. State 2 means the tally is over, and the limit guards against it never ending.
  for (int32_t call = 0; call < 200 && hud.GetResultState() < 2; ++call) frame(false, 0.1f);
  // 0.5 s wait, 0.3 s transparent stamp, 0.5 s until it is opaque.
  for (int32_t call = 0; call < 6; ++call) EXPECT_EQ(frame(false, 0.25f), -1);
  // The six frames above add up to 1.5 s, more than the 0.5 + 0.3 + 0.5 = 1.3 s of the stamp, so
  // state 5 is reached with the stamp opaque.
  EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(sprites.GetAlpha(kResult, 9), 255);
  EXPECT_TRUE(sprites.IsVisible(kResult, 10));
  // State 5 waits for two things: the menu has to be enabled, and the frame must not be locked.
  // Enabling it alone does not open it.
  hud.EnableResultMenu();
  frame(true, 0.1f);
  EXPECT_EQ(hud.GetResultState(), 5) << "a locked menu stays shut";
  frame(false, 0.1f);
  EXPECT_EQ(hud.GetResultState(), 6);
  EXPECT_TRUE(sprites.IsVisible(kResult, 6));
  Press(kPadCircle);
  // The update returns -1 until a choice is confirmed, then the number of the selected entry.
  EXPECT_EQ(frame(false, 0.1f), 1) << "retry is the first choice offered";
}

TEST_F(PlayHudResultTest, MenuMovesWrapAroundItsChoices) {
  // A song offers three choices with the cursor at x 290, 342 and 394, 52 pixels apart. Edit play
  // offers two and starts at 342. Right and down go forward, left and up go back, and both ends
  // wrap.
  const struct {
    int32_t playType;
    int32_t start;
    int32_t button;
    int32_t selection;
    float x;
  } cases[] = {
      {kPlaySong, 1, kPadLeft, 0, 290},      {kPlaySong, 0, kPadLeft, 2, 394},      {kPlaySong, 2, kPadDown, 0, 290},
      {kPlayEditTest, 0, kPadRight, 1, 394}, {kPlayEditTest, 1, kPadRight, 0, 342}, {kPlayEditTest, 0, kPadUp, 1, 394},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playType << " " << c.start << " " << c.button);
    hud.Unload();
    GetGameData().SetPlayType(c.playType);
    ASSERT_GT(LoadHud(false), 0);
    hud.UpdateResultScreen(false, 0.0f);
    hud.EnableResultMenu();
    // The press stays on, so it skips the tally, and the one-second steps run through the stamp
    // until the menu opens in state 6.
    Press(kPadCross);
    while (hud.GetResultState() < 6) hud.UpdateResultScreen(false, 1.0f);
    Press(kPadRight);
    // Right is still pressed, so each update moves one entry. From the initial 1 a song reaches 0
    // by way of 2.
    for (int32_t move = hud.GetMenuSelection(); move != c.start; move = hud.GetMenuSelection()) {
      hud.UpdateResultScreen(false, 0.0f);
    }
    Press(c.button);
    EXPECT_EQ(hud.UpdateResultScreen(false, 0.0f), -1);
    EXPECT_EQ(hud.GetMenuSelection(), c.selection);
    EXPECT_FLOAT_EQ(ResultSprite(6).x, c.x);
    // Edit play has no first entry of the song menu, so its labels start one frame later: its
    // choice 0 shows frame 23, the same label as a song's choice 1.
    const int32_t labelBase = c.playType >= kPlayEditTest ? 23 : 22;
    EXPECT_EQ(ResultSprite(8).frame, labelBase + c.selection);
    Press(kPadCircle);
    EXPECT_EQ(hud.UpdateResultScreen(false, 0.0f), c.selection);
    hud.DeleteResultSprites();
  }
}

TEST_F(PlayHudResultTest, MarksBannerAndDeletion) {
  hud.CreateResultSprites();
  hud.ShowNewRecord(0.5f);
  hud.ShowConditionMarks(1, 0.5f);
  hud.CreateClearBanner(1);
  EXPECT_EQ(ResultSprite(80).frame, 45);
  EXPECT_FLOAT_EQ(ResultSprite(81).x, 136.0f);
  EXPECT_FLOAT_EQ(ResultSprite(82).x, 302.0f);
  EXPECT_EQ(ResultSprite(83).frame, 47) << "kind 1 is a failure banner";
  // Creating the banner does not show it, and neither does showing the result screen; it needs
  // ShowClearBanner.
  EXPECT_FALSE(sprites.IsVisible(kResult, 83));
  hud.ShowResultScreen();
  EXPECT_FALSE(sprites.IsVisible(kResult, 83));
  hud.ShowClearBanner();
  EXPECT_TRUE(sprites.IsVisible(kResult, 83));
  hud.HideClearBanner(0.5f);
  EXPECT_FALSE(sprites.IsVisible(kResult, 83));
  // HideClearBanner keeps the sprite, so it is removed here to let the next kind be created afresh
  // under the same id.
  sprites.DeleteSprite(kResult, 83);
  hud.CreateClearBanner(2);
  const ui::SpriteRecord banner = ResultSprite(83);
  EXPECT_EQ(banner.frame, 48) << "kind 2 and above clear";
  EXPECT_LT(banner.frame, sprites.GetSetRecord(banner.set).frameCount) << "the result set holds the frame";
  hud.ShowButtonGuide();
  EXPECT_FLOAT_EQ(ResultSprite(1).x, 0.0f);
  hud.HideButtonGuide();
  // Hiding the guide also puts it back at x 48, where the creation placed it, so the shift to 0
  // does not last.
  EXPECT_FLOAT_EQ(ResultSprite(1).x, 48.0f);
  EXPECT_FALSE(sprites.IsVisible(kResult, 1));
  hud.DeleteResultSprites();
  for (int32_t id = 0; id <= 94; ++id) EXPECT_FALSE(ResultExists(id)) << id;
  // Deleting the sprites also takes the screen back to its first state and forgets the finished
  // tally, so it can run again from the start.
  EXPECT_EQ(hud.GetResultState(), 0);
  EXPECT_FALSE(hud.IsTallyDone());
}

}  // namespace
}  // namespace play
