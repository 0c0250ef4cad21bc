// The play HUD over its real sprite sets: the staged load and unload, the
// counting score, the gauge and its arrow, the grade word, the combo
// number, the score pop-ups, the rank indicator, the play-condition markers
// and the bonus banner.
#include "game/play/CPlayHud.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/play/PlayHudFixture.h"

namespace play {
namespace {

using play_test::kHud;

// These tests start from a full load for a played song and change the game data where they need
// something else.
class PlayHudTest : public play_test::LoadedPlayHudFixture {};

TEST_F(PlayHudTest, TheFullLoadCreatesThePlaySpritesHiddenWhereTheyWait) {
  EXPECT_TRUE(hud.IsFullLoaded());
  EXPECT_FALSE(hud.GetLoadFailed());
  // The HUD spreads over two sprite groups: four set slots in its own and two in group 5. Load and
  // unload have to treat both alike.
  for (int32_t slot = 0; slot < 4; ++slot) EXPECT_NE(sprites.GetSetSlot(kHud, slot), ui::kFreeSetSlot) << slot;
  EXPECT_NE(sprites.GetSetSlot(5, 0), ui::kFreeSetSlot);
  EXPECT_NE(sprites.GetSetSlot(5, 1), ui::kFreeSetSlot);
  // Several sprites wait outside the 480 by 272 screen, such as 25 at y -28 and the pop-up and
  // combo digits at x -10, and are moved in when they are needed.
  const SpriteCase cases[] = {
      {25, 1, 46, 1, 0, -28, 1.1f},     {35, 1, 47, 1, 0, 266, 1.1f},    {26, 1, 48, 1, 0, -28, 1.05f},
      {36, 1, 49, 1, 0, 266, 1.05f},    {27, 0, 26, 1, 5, -25, 0.6f},    {28, 1, 10, 0, 461, 8, 0.8f},
      {34, 1, 10, 0, 461, 8, 0.8f},     {37, 0, 6, 1, 13, 282, 1.0f},    {38, 0, 15, 1, 13, 282, 0.95f},
      {39, 0, 19, 1, 13, 282, 0.9f},    {40, 0, 31, 1, -10, 34, 0.6f},   {41, 0, 29, 1, 277, 55, 1.0f},
      {53, 1, 41, 0, 240, 237, 0.55f},  {54, 1, 43, 0, 240, -56, 0.65f}, {55, 1, 44, 0, 240, 328, 0.65f},
      {56, 1, 45, 0, 40.5f, 313, 0.6f}, {57, 1, 30, 0, -10, -20, 0.55f}, {62, 1, 20, 0, 240, 215, 0.55f},
      {69, 1, 20, 0, 240, 215, 0.55f},  {70, 1, 0, 0, -10, 34, 0.59f},   {73, 1, 0, 0, -10, 34, 0.59f},
  };
  ExpectSprites(cases);
  EXPECT_EQ(sprites.GetAlpha(kHud, 39), 0);
  for (int32_t id : {26, 36, 38, 40, 39, 41, 53, 60, 69, 28, 34, 70, 73}) EXPECT_FALSE(Visible(id)) << id;
  // These four carry blinks and fades, which have to go on running while the sprite is hidden.
  for (int32_t id : {38, 40, 26, 36}) EXPECT_TRUE(Sprite(id).updateWhenHidden) << id;
  EXPECT_FALSE(Exists(42)) << "the rank indicator comes later";
  EXPECT_FALSE(Exists(43)) << "and so do the condition markers";
}

TEST_F(PlayHudTest, UnloadLeavesNothingAndASecondUnloadIsHarmless) {
  // The rank sprite is not part of the load, so it is created here to show that Unload removes the
  // sprites made later too.
  hud.ShowRank(4);
  hud.Unload();
  EXPECT_FALSE(hud.IsFullLoaded());
  EXPECT_EQ(hud.GetShownRank(), CPlayHud::kNoRank);
  for (int32_t id = 0; id <= 136; ++id) EXPECT_FALSE(Exists(id)) << id;
  for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(sprites.GetSetSlot(kHud, slot), ui::kFreeSetSlot) << slot;
  EXPECT_EQ(sprites.GetSetSlot(5, 0), ui::kFreeSetSlot);
  EXPECT_EQ(sprites.GetSetSlot(5, 1), ui::kFreeSetSlot);
  EXPECT_EQ(sprites.GetSetRecordsInUse(), 0);
  // The second call finds no sets and no sprites and must leave it that way.
  hud.Unload();
  EXPECT_EQ(sprites.GetSpritesInUse(), 0);
}

TEST_F(PlayHudTest, ScoreCountsUpByFortyPercentThenByTwentyAndLandsOnTheScore) {
  // The score counts only while the HUD is shown, and showing it sets the displayed score back to
  // 0, where the sequence below starts.
  hud.SetShown(true, true, false, 0.0f);
  std::vector<int32_t> shown;
  // The gaps of 1000, 600, 360 and 216 are above 140 and add 400, 240, 144 and 86, with the
  // fraction of 86.4 dropped. That makes 870; the gap of 130 then closes in steps of 20, and the
  // last 10 at 990 are added at once.
  for (int32_t frame = 0; frame < 12; ++frame) {
    hud.UpdateScore(1000);
    shown.push_back(hud.GetDisplayedScore());
  }
  // 40 % of the gap while it is above 140, then 20 a frame, the last 20 or
  // less at once.
  EXPECT_EQ(shown, (std::vector<int32_t>{400, 640, 784, 870, 890, 910, 930, 950, 970, 990, 1000, 1000}));
  hud.UpdateScore(1015);
  EXPECT_EQ(hud.GetDisplayedScore(), 1015) << "a jump of 15 is shown at once";
  // The display stands at 1015, so the gap is 21, just over what may be added at once. It moves by
  // 20 and leaves 1 for the next call.
  hud.UpdateScore(1036);
  EXPECT_EQ(hud.GetDisplayedScore(), 1035) << "21 is past the last step";
}

TEST_F(PlayHudTest, ScoreDigitsShowTheLowestSevenDigitsWithLeadingZeros) {
  hud.SetShown(true, true, false, 0.0f);
  // There are seven digit sprites, so 123456789 loses its two highest digits and reads 3456789,
  // while 0 fills all seven places.
  const struct {
    int32_t score;
    int32_t digits[7];  // units first
  } cases[] = {{0, {0, 0, 0, 0, 0, 0, 0}}, {1234567, {7, 6, 5, 4, 3, 2, 1}}, {123456789, {9, 8, 7, 6, 5, 4, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    hud.SetShown(true, true, false, 0.0f);  // displayed score back to 0
    hud.UpdateScore(c.score);
    while (hud.GetDisplayedScore() != c.score) hud.UpdateScore(c.score);
    for (int32_t i = 0; i < 7; ++i) {
      // Sprite 28 is the units digit and 34 the highest one; frame 10 of slot 1 is the digit 0.
      EXPECT_TRUE(Shows(28 + i, 1, 10 + c.digits[i])) << i;
      EXPECT_TRUE(Visible(28 + i)) << i;
    }
  }
  // Taking the HUD out does not reset the displayed score, unlike bringing it in, so the last
  // value from the loop must still be there.
  hud.SetShown(false, true, false, 0.0f);
  hud.UpdateScore(5);
  EXPECT_EQ(hud.GetDisplayedScore(), 123456789) << "nothing counts while the HUD is out";
}

TEST_F(PlayHudTest, DecimalDigitTakesDigitNFromTheUnits) {
  // Digits are numbered from 1 at the units. A position above the number's highest digit gives 0,
  // which is how 1234 has a fifth digit of 0.
  const struct {
    int32_t value, n, digit;
  } cases[] = {{0, 1, 0}, {7, 1, 7}, {1234, 1, 4}, {1234, 2, 3}, {1234, 4, 1}, {1234, 5, 0}, {9999999, 7, 9}};
  for (const auto& c : cases) EXPECT_EQ(CPlayHud::DecimalDigit(c.value, c.n), c.digit) << c.value << " " << c.n;
}

TEST_F(PlayHudTest, AFallingGaugeTurnsTheArrowAndPlaysItsFramesTwice) {
  hud.SetShown(true, true, false, 0.0f);
  // The step is an exact binary fraction, so no rounding builds up. One call is less than a 0.1 s
  // frame step and two are more, which gives each arrow frame two calls.
  constexpr float kDt = 0.0625f;  // two calls a 0.1 s step
  // The first level has nothing to be compared with, so it sets the bar and leaves the arrow
  // transparent. Without this call the 9 below would not count as a fall.
  hud.ShowGaugeLevel(10, kDt);
  EXPECT_TRUE(Shows(37, 0, 9));
  EXPECT_TRUE(Shows(39, 0, 19));
  EXPECT_EQ(sprites.GetAlpha(kHud, 39), 0) << "the first level after showing plays no arrow";
  std::vector<int32_t> frames;
  hud.ShowGaugeLevel(9, kDt);
  EXPECT_FLOAT_EQ(Sprite(39).rotation, 180.0f);
  EXPECT_EQ(sprites.GetAlpha(kHud, 39), 255);
  frames.push_back(Frame(39));
  // One pass is five frames, 20 to 23 and then 19. At two calls a frame, two passes make the 20
  // calls collected here, and the call after them starts the fade.
  for (int32_t call = 1; call < 20; ++call) {
    hud.ShowGaugeLevel(9, kDt);
    frames.push_back(Frame(39));
  }
  const ui::SpriteRecord bar = Sprite(37);
  EXPECT_EQ(bar.frame, 8) << "level 9's bar";
  EXPECT_EQ(sprites.GetAlpha(kHud, 39), 255);
  EXPECT_EQ(frames, (std::vector<int32_t>{20, 20, 21, 21, 22, 22, 23, 23, 19, 19,  //
                                          20, 20, 21, 21, 22, 22, 23, 23, 19, 19}));
  hud.ShowGaugeLevel(9, kDt);
  EXPECT_EQ(sprites.GetAlpha(kHud, 39), 0) << "then the arrow fades out";
  hud.ShowGaugeLevel(10, kDt);
  EXPECT_FLOAT_EQ(Sprite(39).rotation, 0.0f) << "a rising gauge points up";
}

TEST_F(PlayHudTest, GaugeLevelsFrameTheBarAndDriveTheDangerAndFullEffects) {
  hud.SetShown(true, true, false, 0.0f);
  // From level 4 up the bar's frame is the level minus 1; levels 1 to 3 use another set of bars,
  // at level + 15, so 3 shows 18. At 0 the bar is hidden with the frame it had. The arrow has
  // frame 24 at the full level and 25 from level 3 down.
  const struct {
    int32_t level;
    bool barShown;
    int32_t barFrame;
    int32_t arrowFrame;  // a change inside levels 4 to 14 starts the arrow's first frame
    bool danger;
    bool glow;
  } cases[] = {
      {15, true, 14, 24, false, true},  {3, true, 18, 25, false, false}, {2, true, 17, 25, true, false},
      {1, true, 16, 25, true, false},   {0, false, 16, 25, true, false}, {4, true, 3, 20, false, false},
      {14, true, 13, 20, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    hud.ShowGaugeLevel(c.level, 0.0f);
    EXPECT_EQ(hud.GetLastGaugeLevel(), c.level);
    EXPECT_EQ(Visible(37), c.barShown);
    EXPECT_TRUE(Shows(37, 0, c.barFrame));
    EXPECT_TRUE(Shows(39, 0, c.arrowFrame));
    // The two edge sprites blink from level 3 down. Going back to level 4 must both stop the blink
    // and hide them, or a half-finished blink would stay on the screen.
    if (c.level <= 3) {
      EXPECT_TRUE(Sprite(26).blink);
      EXPECT_TRUE(Sprite(36).blink);
    } else {
      EXPECT_FALSE(Sprite(26).blink);
      EXPECT_FALSE(Visible(26));
    }
    // Level 15 alone starts the glow, which swings between alpha 128 and its starting value. The
    // step from 15 down to 3 and the later rise to 4 and 14 check that it is stopped again.
    if (c.glow) {
      EXPECT_TRUE(Visible(38));
      EXPECT_TRUE(sprites.IsColorTweening(kHud, 38));
      EXPECT_TRUE(Sprite(38).colorPingPong);
      EXPECT_EQ(Sprite(38).colorTween.to[3], 128);
    } else if (c.level >= 4) {
      EXPECT_FALSE(Visible(38));
      EXPECT_FALSE(sprites.IsColorTweening(kHud, 38));
    }
  }
  hud.HideGaugeEffects();
  EXPECT_FALSE(hud.IsLive());
  // The level goes from 14 to 0, but the effects were put away, so the call is ignored and 14
  // stays as the last level.
  hud.ShowGaugeLevel(0, 0.0f);
  EXPECT_EQ(hud.GetLastGaugeLevel(), 14) << "a HUD that is not live shows no level";
}

TEST_F(PlayHudTest, TheGradeWordRunsItsStatesFromTheNotesScreenPoint) {
  // The word is drawn left of the note, with a shift that depends on the grade: 100 becomes 64 for
  // grade 0, and 200 becomes 160 for grade 3. At 450, close to the right edge, it moves further
  // left, to 394, to stay on the screen; 439 still counts as normal.
  const struct {
    int32_t grade;
    float screenX;
    float x;  // of the word
  } cases[] = {{0, 100, 100 - 32 - 4}, {2, 439, 439 - 32 - 4}, {3, 200, 200 - 32 - 8}, {4, 450, 450 - 64 + 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grade);
    // Each case starts while the word before it is still in state 1 or 2, so a new grade must
    // restart the states and replace frame and place.
    hud.ShowGradeAt(c.grade, c.screenX, 150.0f);
    EXPECT_EQ(hud.GetGradeState(), 1);
    hud.UpdateGrade(0.0f);
    EXPECT_TRUE(Shows(40, 0, 31 + c.grade));
    EXPECT_TRUE(Visible(40));
    EXPECT_FLOAT_EQ(Sprite(40).x, c.x);
    EXPECT_FLOAT_EQ(Sprite(40).y, 150.0f - 40 + 12);
  }
  // States 1 and 2 pass in one call each. State 3 holds for 0.5 s, so its second quarter second
  // ends it, and state 4 takes two calls of 0.125 s before the word goes idle.
  const struct {
    float dt;
    int32_t state;
  } steps[] = {{0.0f, 2}, {0.03125f, 3}, {0.25f, 3}, {0.25f, 4}, {0.125f, 4}, {0.125f, 0}};
  hud.UpdateGrade(0.0f);  // state 1 again after the last grade
  for (const auto& s : steps) {
    hud.UpdateGrade(s.dt);
    EXPECT_EQ(hud.GetGradeState(), s.state);
  }
  EXPECT_FALSE(Visible(40));
  EXPECT_FLOAT_EQ(Sprite(40).x, -10.0f);
}

TEST_F(PlayHudTest, ComboDigitsShowFromTheHighestNonZeroDigitShiftedPerDigit) {
  hud.SetShown(true, true, false, 0.0f);
  // Each digit after the first moves the number 6 pixels right, so three digits shift by 12 and
  // four by 18. The zero in 105 is shown because a higher digit is not zero. 10000 keeps its four
  // lowest digits, all zero: a single 0 is left, still with the four-digit shift.
  const struct {
    int32_t combo;
    bool shown[4];  // sprites 70 to 73
    int32_t frames[4];
    float shift;
  } cases[] = {
      {7, {true, false, false, false}, {7, 0, 0, 0}, 0},
      {1234, {true, true, true, true}, {4, 3, 2, 1}, 18},
      {10000, {true, false, false, false}, {0, 0, 0, 0}, 18},
      {105, {true, true, true, false}, {5, 0, 1, 0}, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.combo);
    hud.ShowCombo(c.combo, {100.0f, 150.0f});
    // The number stands 44 pixels right of the note and 32 above it. Near the right edge that
    // offset drops to 12, as the case at 450 below shows.
    EXPECT_FLOAT_EQ(hud.GetComboAnchorX(), 144.0f);
    EXPECT_FLOAT_EQ(hud.GetComboAnchorY(), 118.0f);
    hud.UpdateBanners(0.0f);
    for (int32_t n = 0; n < 4; ++n) {
      EXPECT_EQ(Visible(70 + n), c.shown[n]) << n;
      if (!c.shown[n]) continue;
      EXPECT_TRUE(Shows(70 + n, 1, c.frames[n])) << n;
      // The units are rightmost and each higher digit is 8 pixels further left: 1234 has its 4 at
      // 146 and its 1 at 122.
      EXPECT_FLOAT_EQ(Sprite(70 + n).x, 144.0f - 16 - 8 * n + c.shift) << n;
      EXPECT_FLOAT_EQ(Sprite(70 + n).y, 118.0f + 13.5f) << n;
    }
  }
  hud.ShowCombo(12, {450.0f, 150.0f});
  EXPECT_FLOAT_EQ(hud.GetComboAnchorX(), 462.0f) << "near the right edge: 12 pixels right";
  const struct {
    float dt;
    int32_t state;
  } steps[] = {{0.0f, 1}, {0.03125f, 2}, {0.25f, 2}, {0.25f, 3}, {0.25f, 4}};
  for (const auto& s : steps) {
    hud.UpdateBanners(s.dt);
    EXPECT_EQ(hud.GetComboState(), s.state);
  }
  for (int32_t id = 70; id <= 73; ++id) EXPECT_FALSE(Visible(id)) << id;
  EXPECT_FLOAT_EQ(Sprite(70).x, -10.0f);
}

TEST_F(PlayHudTest, ScorePopupsShowTheirDigitsAndSignCentredAndRise) {
  hud.SetShown(true, true, false, 0.0f);
  // The pop-up has five sprites, four digits and a sign. With 0 points the sign takes the first
  // one and stands on the note's x itself.
  hud.ShowScorePopup(0, 200.0f, 100.0f);
  EXPECT_TRUE(Shows(57, 1, 40)) << "0 shows only the plus sign";
  EXPECT_FLOAT_EQ(Sprite(57).x, 200.0f);
  for (int32_t id = 58; id <= 61; ++id) EXPECT_FALSE(Visible(id));
  // The digits come units first and the sign takes the sprite after the highest digit. The four
  // places, 185 to 215, average 200, so the whole group is centred, not just the number.
  hud.ShowScorePopup(500, 200.0f, 100.0f);
  // Three digits and the sign, 10 pixels apart, centred on x 200.
  const struct {
    int32_t id, frame;
    float x;
  } cases[] = {{57, 30, 215.0f}, {58, 30, 205.0f}, {59, 35, 195.0f}, {60, 40, 185.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(Shows(c.id, 1, c.frame));
    EXPECT_TRUE(Visible(c.id));
    EXPECT_FLOAT_EQ(Sprite(c.id).x, c.x);
    EXPECT_FLOAT_EQ(Sprite(c.id).y, 74.5f);
    EXPECT_TRUE(Sprite(c.id).moveTween.active);
    EXPECT_FLOAT_EQ(Sprite(c.id).moveTween.toY, 44.5f);
  }
  EXPECT_FALSE(Visible(61));
  hud.UpdateBanners(0.0f);
  EXPECT_TRUE(Visible(57)) << "kept while it rises";
  // Two seconds let the 30 pixel rise finish. The sprites stay where they are until the next
  // UpdateBanners finds the move over and parks them.
  for (int32_t frame = 0; frame < 4; ++frame) sprites.Update(0.5f);
  hud.UpdateBanners(0.0f);
  EXPECT_FALSE(Visible(57)) << "cleaned up once it has risen";
  EXPECT_FLOAT_EQ(Sprite(57).x, -10.0f);
  // The second argument decides whether the pop-up rises; without it no move is started and it
  // stays at its first height.
  hud.ShowHoldPopup(25, false, 200.0f, 100.0f);
  EXPECT_FALSE(Sprite(57).moveTween.active) << "a hold pop-up without rise stays";
  EXPECT_FLOAT_EQ(Sprite(57).y, 74.5f);
}

TEST_F(PlayHudTest, TheRankIndicatorChangesOnlyWithTheRankAndWaitsBelowInABonusSection) {
  hud.ShowRank(11);
  ASSERT_TRUE(Exists(42));
  EXPECT_FLOAT_EQ(Sprite(42).y, 218.0f);
  EXPECT_TRUE(Shows(42, 0, 47)) << "the rank already shown: nothing changes";
  hud.ShowRank(5);
  EXPECT_TRUE(Shows(42, 0, 42));
  EXPECT_EQ(hud.GetShownRank(), 5);
  // The frame is changed behind the HUD's back. If the repeated rank set the frame again, 42 would
  // come back, so a frame of 0 shows that the call did nothing.
  sprites.SetFrame(kHud, 42, 0, 0);
  hud.ShowRank(5);
  EXPECT_TRUE(Shows(42, 0, 0)) << "the same rank twice changes nothing";
  hud.HideRank();
  EXPECT_FALSE(Visible(42));
  // The height is chosen when the sprite is created, so the sprite has to go before the play
  // variant can take effect. At y 272 it waits just below the screen.
  sprites.DeleteSprite(kHud, 42);
  GetGameData().SetPlayVariant(1);
  hud.ShowRank(3);
  EXPECT_FLOAT_EQ(Sprite(42).y, 272.0f);
}

TEST_F(PlayHudTest, ConditionMarkersStandInTwoRowsAndSlideUpWhenShown) {
  GetGameData().SetPlayCondition(2);
  hud.CreateConditionMarkers(2, 7);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(Exists(43 + i), i < 7) << i;
  // There are five markers to a row, 10 pixels apart, and the second row is 9 pixels lower. Marker
  // 6 is the second of that row: x 424 + 10 and y 304 + 9. When raised, each one is 54 pixels
  // higher.
  const struct {
    int32_t index;
    float x, lowY, raisedY;
  } cases[] = {{0, 424, 304, 250}, {4, 464, 304, 250}, {5, 424, 313, 259}, {6, 434, 313, 259}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_TRUE(Shows(43 + c.index, 0, 50));
    EXPECT_FALSE(Visible(43 + c.index));
    EXPECT_FLOAT_EQ(Sprite(43 + c.index).x, c.x);
    EXPECT_FLOAT_EQ(Sprite(43 + c.index).y, c.lowY);
  }
  hud.SetShown(true, true, false, 1.0f);
  // The updates add up to 1.5 s, enough for the one-second slide to finish before the heights are
  // compared.
  for (int32_t frame = 0; frame < 3; ++frame) sprites.Update(0.5f);
  for (const auto& c : cases) {
    EXPECT_TRUE(Visible(43 + c.index)) << c.index;
    EXPECT_FLOAT_EQ(Sprite(43 + c.index).y, c.raisedY) << c.index;
  }
  // Marker 6 is sprite 49. The third argument of SetShown then asks for the markers still visible
  // before, so 45 comes back and 49 does not.
  hud.HideConditionMarker(6);
  hud.SetShown(false, true, false, 0.0f);
  EXPECT_FLOAT_EQ(Sprite(43).y, 304.0f);
  hud.SetShown(true, true, true, 0.0f);
  EXPECT_TRUE(Visible(45));
  EXPECT_FALSE(Visible(49)) << "a spent use stays hidden when only visible markers return";
  // Seven markers exist and ten are asked for; the ids that were never created have to be passed
  // over.
  hud.DeleteConditionMarkers(10);
  EXPECT_FALSE(Exists(43));
  GetGameData().songId = CPlayHud::kPlainSong;
  hud.CreateConditionMarkers(2, 3);
  hud.SetShown(true, true, false, 0.0f);
  EXPECT_FALSE(Visible(43)) << "song 46 slides no markers";
}

TEST_F(PlayHudTest, TheBonusBannerComesWithTheSectionAndItsResultFollows) {
  hud.SetShown(true, true, false, 0.0f);
  // Gives the displayed score a value other than 0, so that the 0 after the bonus result is seen
  // to be a reset.
  hud.UpdateScore(5000);
  // A result belongs to a running banner. Without StartBonusBanner first, it must change neither
  // the state nor the sprites.
  hud.ShowBonusResult(300);
  EXPECT_EQ(hud.GetBannerState(), 0) << "no banner is active: nothing happens";
  EXPECT_FALSE(Visible(53));
  hud.StartBonusBanner();
  EXPECT_TRUE(hud.IsBannerActive());
  EXPECT_TRUE(hud.IsLive());
  EXPECT_TRUE(Shows(53, 1, 41));
  EXPECT_TRUE(Visible(53));
  // The two bars slide in by 52 pixels from outside the screen, the upper from y -56 to -4 and the
  // lower from 328 to 276. The mark rises by the same distance, from 313 to 261.
  EXPECT_FLOAT_EQ(Sprite(54).moveTween.toY, -4.0f);
  EXPECT_FLOAT_EQ(Sprite(55).moveTween.toY, 276.0f);
  EXPECT_FLOAT_EQ(Sprite(56).moveTween.toY, 261.0f);
  // Fade in, two seconds held, fade out, then wait for the result.
  const float dt = 0.25f;
  std::vector<int32_t> states;
  int32_t held = 0;
  for (int32_t frame = 0; frame < 40 && hud.GetBannerState() != 3; ++frame) {
    // The sprites are moved on before the banner looks at them, because its states change when a
    // fade has ended.
    sprites.Update(dt);
    hud.UpdateBanners(dt);
    if (states.empty() || states.back() != hud.GetBannerState()) states.push_back(hud.GetBannerState());
    if (hud.GetBannerState() == 1) ++held;
  }
  EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(held, 8) << "2 s at 0.25 s a frame";
  EXPECT_FALSE(Visible(53));
  EXPECT_TRUE(sprites.IsColorTweening(kHud, 56)) << "the mark pulses";
  // State 3 waits for this call however long it takes. A result of 0 still runs the result banner,
  // just without digits.
  hud.ShowBonusResult(0);
  EXPECT_EQ(hud.GetBannerState(), 4);
  EXPECT_TRUE(Shows(53, 1, 42));
  EXPECT_EQ(hud.GetDisplayedScore(), 0) << "the score counts up again";
  for (int32_t id = 62; id <= 69; ++id) EXPECT_FALSE(Visible(id)) << "a reward of 0 shows no digits";
  // The limit of 16 frames gives the result four seconds to fade and put itself away.
  for (int32_t frame = 0; frame < 16 && hud.IsBannerActive(); ++frame) {
    sprites.Update(dt);
    hud.UpdateBanners(dt);
  }
  EXPECT_FALSE(hud.IsBannerActive());
  for (int32_t id = 53; id <= 56; ++id) EXPECT_FALSE(Visible(id)) << id;
}

TEST_F(PlayHudTest, BonusResultDigitsAreCentredOnTheScreen) {
  // The banner has to be running, or the result would be ignored and no digit shown.
  hud.StartBonusBanner();
  hud.ShowBonusResult(12345);
  // The digits are 12 pixels apart with the units on the right, so five of them reach from 216 to
  // 264, evenly around the middle at 240. Frame 20 is the digit 0, so the 5 shows frame 25.
  const struct {
    int32_t id, frame;
    float x;
  } cases[] = {{62, 25, 264}, {63, 24, 252}, {64, 23, 240}, {65, 22, 228}, {66, 21, 216}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(Shows(c.id, 1, c.frame));
    EXPECT_TRUE(Visible(c.id));
    EXPECT_FLOAT_EQ(Sprite(c.id).x, c.x);
    EXPECT_FLOAT_EQ(Sprite(c.id).y, 215.0f);
  }
  EXPECT_FALSE(Visible(67));
}

TEST_F(PlayHudTest, ResetPutsThePlayHudBackAsBeforeTheSong) {
  // Each call here disturbs something that Reset has to undo: the live flag, the gauge and its
  // blink, the rank sprite and the combo.
  hud.SetShown(true, true, false, 0.0f);
  hud.ShowGaugeLevel(2, 0.0f);
  hud.ShowRank(3);
  hud.ShowCombo(20, {100.0f, 100.0f});
  hud.UpdateBanners(0.0f);
  hud.Reset();
  EXPECT_FALSE(hud.IsLive());
  // With -1 no level counts as shown before, so the first level of the next song plays no arrow.
  // HideGaugeEffects, in contrast, keeps the last level.
  EXPECT_EQ(hud.GetLastGaugeLevel(), -1);
  EXPECT_EQ(hud.GetComboState(), CPlayHud::kComboIdle);
  // The rank sprite is deleted, not hidden, since it is created again by the next ShowRank.
  EXPECT_FALSE(Exists(42));
  EXPECT_FALSE(Sprite(26).blink);
  for (int32_t id : {25, 26, 27, 28, 35, 36, 37, 38, 39, 40, 41, 70}) EXPECT_FALSE(Visible(id)) << id;
  EXPECT_TRUE(Shows(39, 0, 19));
  EXPECT_EQ(sprites.GetAlpha(kHud, 39), 0);
  EXPECT_FLOAT_EQ(Sprite(70).x, -10.0f);
}

// This base fixture does not load the HUD, so the test can choose the reduced load as its first
// one.
class PlayHudReducedTest : public play_test::PlayHudFixture {};

TEST_F(PlayHudReducedTest, TheReducedLoadTakesOnlyTheCardSets) {
  ASSERT_GT(LoadHud(true), 0);
  EXPECT_TRUE(hud.IsReducedLoaded());
  EXPECT_FALSE(hud.IsFullLoaded());
  // Slots 0 and 1 hold the play sprites' sets and stay free, while 2 and 3 serve the intro card.
  EXPECT_EQ(sprites.GetSetSlot(kHud, 0), ui::kFreeSetSlot);
  EXPECT_EQ(sprites.GetSetSlot(kHud, 1), ui::kFreeSetSlot);
  EXPECT_NE(sprites.GetSetSlot(kHud, 2), ui::kFreeSetSlot);
  EXPECT_NE(sprites.GetSetSlot(kHud, 3), ui::kFreeSetSlot);
  EXPECT_EQ(sprites.GetSetSlot(5, 0), ui::kFreeSetSlot);
  for (int32_t id = 0; id <= 73; ++id) EXPECT_FALSE(Exists(id)) << id;
  // These calls reach for play sprites that the reduced load never made. They must pass over the
  // missing ones, and Unload must still free the two sets that were loaded.
  hud.ClearScoreDigits();
  hud.HideGaugeEffects();
  hud.Reset();
  hud.Unload();
  EXPECT_FALSE(hud.IsReducedLoaded());
  EXPECT_EQ(sprites.GetSetRecordsInUse(), 0);
}

}  // namespace
}  // namespace play

namespace play {
namespace {

// The song has to be chosen before the load, so this fixture too starts with nothing loaded.
class PlayHudExtraSongTest : public play_test::PlayHudFixture {};

// An extra song's set comes from the extra-content archive; with none bound
// the load ends at once with the failure flag and the HUD's sets freed.
TEST_F(PlayHudExtraSongTest, AnUnreadableExtraSongSetFailsTheLoadAndFreesTheSets) {
  GetGameData().songId = 47;
  // The positive result means that the load has ended. Whether it worked has to be asked
  // separately, through GetLoadFailed.
  ASSERT_GT(LoadHud(false), 0);
  EXPECT_TRUE(hud.GetLoadFailed());
  EXPECT_FALSE(hud.IsFullLoaded());
  for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(sprites.GetSetSlot(kHud, slot), ui::kFreeSetSlot) << slot;
  EXPECT_EQ(sprites.GetSpritesInUse(), 0);
  // The failure flag outlives the freed sets so that the caller can still see it, and it stays on
  // until it is cleared here.
  hud.ClearLoadFailed();
  EXPECT_FALSE(hud.GetLoadFailed());
}

}  // namespace
}  // namespace play
