// The intro card over the HUD's real sprite sets: the sprites the load
// creates for it, the record digits, the lighting stars, the hit-sound
// choice, the details page, the player's answers and the background
// colour chosen with held buttons.
#include <gtest/gtest.h>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/save/CKruSaveData.h"
#include "game/play/CPlayHud.h"
#include "game/play/PlayBackground.h"
#include "game/ui/CScreenPrint.h"
#include "tests/game/play/PlayHudFixture.h"

namespace play {
namespace {

using play_test::kHud;

// The base fixture hands each test an already loaded HUD, so a test that needs another play type
// or load mode calls Unload and loads again itself.
class PlayHudIntroTest : public play_test::LoadedPlayHudFixture {
 protected:
  // One frame's pad: `held` buttons down, `pressed` newly down.
  static void Pad(std::initializer_list<int32_t> held, std::initializer_list<int32_t> pressed) {
    // The pad state is one shared object. Clearing both words first keeps the buttons of an
    // earlier step or test from leaking into this frame.
    CPadState& pad = *GetPadState();
    pad.current = 0;
    pad.pressed = 0;
    // The button constants are bit numbers, not masks, so each one is shifted before it is merged
    // into the 16-bit word.
    for (int32_t b : held) pad.current = static_cast<int16_t>(pad.current | (1 << b));
    // A newly pressed button is also marked as held, since a real pad reports both in the frame of
    // the press.
    for (int32_t b : pressed) {
      pad.current = static_cast<int16_t>(pad.current | (1 << b));
      pad.pressed = static_cast<int16_t>(pad.pressed | (1 << b));
    }
  }
  // Counts the stars 84 to 92 that are visible on frame 16 of set slot 2. The load puts them on
  // frame 15, so a star that is merely visible does not count as lit.
  int32_t LitStars() const {
    int32_t lit = 0;
    for (int32_t id = 84; id <= 92; ++id) lit += Visible(id) && Shows(id, 2, 16) ? 1 : 0;
    return lit;
  }
};

TEST_F(PlayHudIntroTest, TheLoadCreatesTheCardAndDetailsSpritesHidden) {
  // Rows of like sprites are checked by their ends. Stars 84 and 92 stand at x 228 and 404, so
  // nine evenly spaced stars are (404 - 228) / 8 = 22 pixels apart.
  const SpriteCase cases[] = {
      {74, 2, 0, 0, 240, 136, 0.45f},   {75, 2, 1, 0, 240, 56, 0.4f},     {79, 2, 19, 0, 394, 257, 0.4f},
      {81, 2, 26, 1, 0, 248, 0.4f},     {82, 2, 6, 1, 77, 248, 0.4f},     {83, 2, 2, 1, 80, 146, 0.4f},
      {84, 2, 15, 1, 228, 124, 0.4f},   {92, 2, 15, 1, 404, 124, 0.4f},   {93, 2, 23, 1, 80, 124, 0.4f},
      {102, 2, 17, 1, 404, 124, 0.35f}, {103, 2, 5, 1, 314, 154, 0.0f},   {113, 2, 5, 1, 398, 181, 0.0f},
      {117, 2, 5, 1, 398, 211, 0.0f},   {119, 2, 28, 0, 210, 257, 0.4f},  {120, 3, 0, 0, 240, 136, 0.4f},
      {121, 1, 10, 0, 294, 116, 0.35f}, {136, 1, 10, 0, 336, 198, 0.35f},
  };
  ExpectSprites(cases);
  for (int32_t id = 74; id <= 136; ++id) EXPECT_FALSE(Visible(id)) << id;
}

TEST_F(PlayHudIntroTest, ReducedAndEditLoadsCreateOnlyTheCard) {
  const struct {
    bool reduced;
    int32_t playType;
    float titleY;
  } cases[] = {{true, kPlaySong, 56.0f}, {false, kPlayEditTest, 163.0f}};
  // The load picks its sprites by the play type, so the type has to be set between Unload and
  // LoadHud.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playType);
    hud.Unload();
    GetGameData().SetPlayType(c.playType);
    // A positive result says that loading has ended, not that it succeeded: the extra-song test in
    // CPlayHud_test.cpp gets one together with the failure flag.
    ASSERT_GT(LoadHud(c.reduced), 0);
    for (int32_t id = 74; id <= 82; ++id) EXPECT_TRUE(Exists(id)) << id;
    for (int32_t id = 83; id <= 136; ++id) EXPECT_FALSE(Exists(id)) << id;
    // The title sprite waits at y 56 for a song, in the reduced load as in the full one, but at
    // 163 for edit play.
    EXPECT_FLOAT_EQ(Sprite(75).y, c.titleY);
  }
}

TEST_F(PlayHudIntroTest, RecordDigitsAreClampedAndShownWithoutLeadingZeros) {
  // The score has seven digits, the other two rows four, so 10000000 is capped to 9999999 and
  // 70000 to 9999. A value of 0 still shows one digit, and zeros inside a number stay, as in 4050.
  const struct {
    int32_t score, combo, clears;
    const char* scoreShown;  // digits 103..109, '-' hidden
    const char* comboShown;
    const char* clearsShown;
  } cases[] = {
      {10000000, 120, 0, "9999999", "-120", "---0"},
      {0, 70000, 1005, "------0", "9999", "1005"},
      {4050, 7, 10, "---4050", "---7", "--10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    // With the animated flag false the card is there at once, so the digits can be checked without
    // running any sprite updates.
    hud.ShowIntroCard(3, c.score, c.combo, c.clears, false, 0.5f);
    const struct {
      int32_t first;
      const char* shown;
    } rows[] = {{103, c.scoreShown}, {110, c.comboShown}, {114, c.clearsShown}};
    for (const auto& row : rows) {
      // The first sprite of a row holds the highest digit here. The play score is laid out the
      // other way round, with the units in its first sprite, 28.
      for (int32_t k = 0; row.shown[k] != '\0'; ++k) {
        const int32_t id = row.first + k;
        // A hidden digit's frame is left unchecked, because it may still be the one a previous
        // card set.
        if (row.shown[k] == '-') {
          EXPECT_FALSE(Visible(id)) << id;
          continue;
        }
        EXPECT_TRUE(Visible(id)) << id;
        // Frame 5 of slot 2 is the digit 0, so a 4 must show frame 9 and a 9 frame 14.
        EXPECT_TRUE(Shows(id, 2, 5 + (row.shown[k] - '0'))) << id;
      }
    }
  }
  for (int32_t id : {74, 75, 76, 77, 78, 79, 83, 84, 92, 93, 118, 119}) EXPECT_TRUE(Visible(id)) << id;
  EXPECT_FALSE(Visible(80)) << "the plain card is for songs without records";
}

TEST_F(PlayHudIntroTest, AnimatedCardFadesInAndTheEntryEndsWithTheBackgroundsFade) {
  hud.ShowIntroCard(3, 100, 10, 1, true, 0.5f);
  // An animated card starts fully transparent, and the entry cannot be over before the sprites
  // have been given any time.
  EXPECT_EQ(sprites.GetAlpha(kHud, 74), 0);
  EXPECT_EQ(hud.UpdateIntroCardEntry(), 0);
  int32_t frames = 0;
  // The entry check takes no time step of its own: the fade moves in sprites.Update. At 0.05 s a
  // frame a 0.5 s fade takes about ten rounds, and the limit of 100 turns an entry that never ends
  // into a failure instead of a hang.
  while (hud.UpdateIntroCardEntry() == 0 && frames < 100) {
    sprites.Update(0.05f);
    ++frames;
  }
  EXPECT_LT(frames, 100);
  EXPECT_TRUE(Sprite(78).colorPingPong);
  EXPECT_TRUE(Sprite(119).colorPingPong);
}

TEST_F(PlayHudIntroTest, StarsLightOneByOneUpToTheLevelThenGlow) {
  // The three levels cover no star, some stars and the full row of nine.
  for (int32_t level : {0, 4, 9}) {
    SCOPED_TRACE(level);
    hud.Unload();
    ASSERT_GT(LoadHud(false), 0);
    hud.ShowIntroCard(level, 0, 0, 0, false, 0.5f);
    // Showing the card leaves the unlit stars visible. Hiding them here means that a star counted
    // later was both made visible and moved to its lit frame by the update.
    for (int32_t id = 84; id <= 92; ++id) sprites.SetVisible(kHud, id, 0);
    // 0.2 s to the first star, then 0.1 s each.
    hud.UpdateIntroCard(level, false, 0.15f);
    EXPECT_EQ(LitStars(), 0);
    for (int32_t expected = 1; expected <= level; ++expected) {
      // The first call tops up 0.15 s to the 0.2 s of the first star. Star n is therefore due at
      // 0.2 + 0.1 * (n - 1) seconds, the fourth at 0.5 s.
      hud.UpdateIntroCard(level, false, expected == 1 ? 0.05f : 0.1f);
      EXPECT_EQ(LitStars(), expected);
      EXPECT_EQ(Visible(94), expected == level) << "the glows start with the last star";
    }
    // A further second must light nothing beyond the level, however much time is left over.
    hud.UpdateIntroCard(level, false, 1.0f);
    EXPECT_EQ(LitStars(), level);
    // Glow 94 + i goes with star 84 + i; the load puts the last pair, 102 and 92, at the same x.
    // With level 4, glows 94 to 97 show and 98 to 102 stay hidden.
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(Visible(94 + i), i < level) << i;
  }
}

TEST_F(PlayHudIntroTest, StarsWaitWhileReturningFromTheDetails) {
  hud.ShowIntroCard(5, 0, 0, 0, false, 0.5f);
  // One second would light all five stars, the last being due at 0.6 s, so a count of 0 shows that
  // the flag holds the star clock back.
  hud.UpdateIntroCard(5, true, 1.0f);
  EXPECT_EQ(hud.GetLitStars(), 0);
}

TEST_F(PlayHudIntroTest, HitSoundChoiceWrapsBetweenOffAndTheSamples) {
  hud.ShowIntroCard(1, 0, 0, 0, false, 0.5f);
  ASSERT_TRUE(Visible(81));
  // The choices run from 0 to 9, with 9 for off. Starting at 0, left wraps to 9, right wraps back
  // to 0 and goes on to 1, and left returns to 0.
  const struct {
    int32_t button;
    int32_t choice;
  } steps[] = {{kPadLeft, 9}, {kPadRight, 0}, {kPadRight, 1}, {kPadLeft, 0}};
  for (const auto& step : steps) {
    Pad({}, {step.button});
    // Changing the sound is not an answer, so the card stays up. The zero time step keeps the
    // stars out of this test.
    EXPECT_EQ(hud.UpdateIntroCard(1, false, 0.0f), CPlayHud::kIntroNothing);
    EXPECT_EQ(hud.GetHitSoundChoice(), step.choice);
    EXPECT_EQ(GetGameData().GetSaveData().GetHitSoundChoice(), step.choice) << "the save record keeps it";
    EXPECT_TRUE(Shows(81, 2, step.choice == 9 ? 26 : 25));
    // Sprite 82 shows frame 6 + choice, which covers frames 6 to 14 for the samples 0 to 8. For
    // off the sum would be 15, the unlit star's frame, so the sprite has to be hidden instead.
    EXPECT_EQ(Visible(82), step.choice != 9);
    if (step.choice != 9) { EXPECT_TRUE(Shows(82, 2, 6 + step.choice)); }
  }
}

// The choice is the save record's, read at the load and again at the
// unload; a value no choice has (a damaged save) counts as off.
TEST_F(PlayHudIntroTest, TheHitSoundChoiceComesFromTheSaveRecord) {
  CKruSaveData& save = GetGameData().GetSaveData();
  // A value outside 0 to 9 is not clamped to the nearer end: -1 becomes 9 as 10 does, so a bad
  // record turns the sound off rather than picking sample 0.
  const struct { int32_t saved, choice; } cases[] = {{0, 0}, {4, 4}, {9, 9}, {10, 9}, {-1, 9}, {1000, 9}};
  for (const auto& c : cases) {
    save.SetHitSoundChoice(c.saved);
    // A newly constructed HUD already has the choice, before any load.
    EXPECT_EQ(CPlayHud().GetHitSoundChoice(), c.choice) << c.saved;
  }
  save.SetHitSoundChoice(3);
  hud.Unload();
  EXPECT_EQ(hud.GetHitSoundChoice(), 3);
  // The record changes while the HUD is unloaded, and the card must show the new value, frame 6 +
  // 5 = 11, not the 3 that Unload picked up.
  save.SetHitSoundChoice(5);
  ASSERT_GT(LoadHud(false), 0);
  hud.ShowIntroCard(1, 0, 0, 0, false, 0.5f);
  EXPECT_TRUE(Shows(82, 2, 6 + 5));
}

TEST_F(PlayHudIntroTest, OtherPlayTypesHideTheHitSoundChoiceAndIgnoreDirections) {
  // The type changes after the load here, so the card has to look at the play type when it is
  // shown and updated, not just at load time.
  GetGameData().SetPlayType(kPlayWatchVideo);
  hud.ShowIntroCard(1, 0, 0, 0, false, 0.5f);
  EXPECT_FALSE(Visible(81));
  Pad({}, {kPadLeft});
  EXPECT_EQ(hud.UpdateIntroCard(1, false, 0.0f), CPlayHud::kIntroNothing);
  // Left would have wrapped the choice from 0 to 9 had the direction been taken.
  EXPECT_EQ(hud.GetHitSoundChoice(), 0);
}

TEST_F(PlayHudIntroTest, ButtonsAnswerStartBackAndDetails) {
  hud.ShowIntroCard(1, 0, 0, 0, false, 0.5f);
  const struct {
    int32_t button;
    int32_t answer;
  } cases[] = {{kPadCircle, CPlayHud::kIntroStart},
               {kPadCross, CPlayHud::kIntroBack},
               {kPadTriangle, CPlayHud::kIntroDetails},
               {kPadSquare, CPlayHud::kIntroNothing}};
  for (const auto& c : cases) {
    Pad({}, {c.button});
    EXPECT_EQ(hud.UpdateIntroCard(1, false, 0.0f), c.answer) << c.button;
  }
  // The card is still up from the cases above, so the same button on the same card now gives no
  // answer purely because of the play type.
  GetGameData().SetPlayType(kPlayWatchVideo);
  Pad({}, {kPadTriangle});
  EXPECT_EQ(hud.UpdateIntroCard(1, false, 0.0f), CPlayHud::kIntroNothing) << "details only for songs played";
}

TEST_F(PlayHudIntroTest, DetailsShowTheHitsEachRankNeedsWithoutLeadingZeros) {
  hud.ShowIntroCard(1, 0, 0, 0, false, 0.5f);
  // This call takes the card away, up to sprite 119. The details page and its digits are then
  // drawn by UpdateIntroDetails.
  hud.ShowIntroDetails();
  for (int32_t id = 74; id <= 119; ++id) EXPECT_FALSE(Visible(id)) << id;
  // The rows are 100, 97, 95 and 85 percent of the notes, rounded down: 5 notes give 4.85, 4.75
  // and 4.25, each shown as 4. The count is capped before the percentages, so 20000 becomes 9999
  // and its second row 9699, not another 9999.
  const struct {
    int32_t notes;
    const char* rows[4];  // '-' a hidden digit
  } cases[] = {
      {1000, {"1000", "-970", "-950", "-850"}},
      {20000, {"9999", "9699", "9499", "8499"}},
      {5, {"---5", "---4", "---4", "---4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notes);
    // Hiding the page first means that a digit seen in this round was turned on by this update and
    // is not left from the longer number before.
    hud.HideIntroDetails();
    hud.UpdateIntroDetails(c.notes);
    EXPECT_TRUE(Visible(120));
    for (int32_t r = 0; r < 4; ++r) {
      for (int32_t k = 0; k < 4; ++k) {
        // Each row takes four sprites with the highest digit first, so the units of the last row
        // are 121 + 4 * 3 + 3 = 136, the last sprite of the page.
        const int32_t id = 121 + 4 * r + k;
        const char shown = c.rows[r][k];
        EXPECT_EQ(Visible(id), shown != '-') << id;
        if (shown != '-') { EXPECT_TRUE(Shows(id, 1, 10 + (shown - '0'))) << id; }
      }
    }
  }
  hud.HideIntroDetails();
  for (int32_t id = 120; id <= 136; ++id) EXPECT_FALSE(Visible(id)) << id;
}

TEST_F(PlayHudIntroTest, ClosingDeletesTheCardOrKeepsItHiddenForLaterShowings) {
  // A played song shows its card once, so closing frees the sprites. For a watched video they
  // stay, hidden, to be shown again without a new load.
  const struct {
    int32_t playType;
    bool kept;
  } cases[] = {{kPlaySong, false}, {kPlayWatchVideo, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playType);
    hud.Unload();
    GetGameData().SetPlayType(c.playType);
    ASSERT_GT(LoadHud(false), 0);
    hud.ShowIntroCard(2, 0, 0, 0, false, 0.5f);
    // For a played song a second is more than the 0.3 s that two stars need, so the 0 below comes
    // from the close resetting the count.
    hud.UpdateIntroCard(2, false, 1.0f);
    hud.CloseIntroCard();
    EXPECT_EQ(hud.GetLitStars(), 0);
    for (int32_t id = 74; id <= 136; ++id) {
      EXPECT_EQ(Exists(id), c.kept) << id;
      EXPECT_FALSE(Visible(id)) << id;
    }
  }
}

TEST_F(PlayHudIntroTest, EditPreviewShowsThePlainCardQuietly) {
  hud.Unload();
  GetGameData().SetPlayType(kPlayEditPreview);
  ASSERT_GT(LoadHud(false), 0);
  hud.ShowIntroCard(4, 100, 10, 1, false, 0.5f);
  EXPECT_TRUE(hud.IsQuiet());
  EXPECT_FALSE(Visible(75));
  EXPECT_TRUE(Visible(80));
  EXPECT_FALSE(Visible(81));
  // Four stars would be lit after 0.5 s on a normal card. The preview must light none in a whole
  // second.
  hud.UpdateIntroCard(4, false, 1.0f);
  EXPECT_EQ(hud.GetLitStars(), 0);
}

TEST_F(PlayHudIntroTest, EditPlayCardPrintsTheEditsTwoTextsCentred) {
  // The game data is given the address of this local object, so the pointer has to be taken back
  // before the test returns.
  CKruEditData edit;
  edit.SetTitle("MY EDIT");
  edit.SetSecondText("BY ME");
  GetGameData().SetEditData(&edit);
  GetGameData().SetPlayType(kPlayEditTest);
  // The print list is shared and keeps its entries, so it is emptied here to make the count exact
  // and again at the end for the tests that follow.
  ScreenPrintClear();
  // ShowIntroCard is not needed for the texts: the update prints them itself in the frame it runs.
  hud.UpdateIntroCard(0, false, 0.0f);
  GetGameData().SetEditData(nullptr);
  // This must stop the test on a wrong count, as the loop below reads two entries.
  ASSERT_EQ(ScreenPrintGetCount(), 2);
  const ScreenPrintLine* lines = ScreenPrintGetEntries();
  // The characters are 8 pixels wide on a 480 pixel line, so seven of them start at (480 - 56) / 2
  // = 212 and five at 220.
  const struct {
    int32_t x, y;
    const char* text;
  } expected[] = {{(480 - 8 * 7) / 2, 24, "MY EDIT"}, {(480 - 8 * 5) / 2, 60, "BY ME"}};
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lines[i].x, expected[i].x);
    EXPECT_EQ(lines[i].y, expected[i].y);
    EXPECT_STREQ(lines[i].text, expected[i].text);
  }
  ScreenPrintClear();
}

TEST_F(PlayHudIntroTest, EditPlayStartsOnTheColourOfTheHeldButtons) {
  // L and R together with a direction choose a colour. Without the direction, or without R, the
  // start gives black and no coloured background.
  const struct {
    std::initializer_list<int32_t> held;
    float r, g, b;
    bool coloured;
  } cases[] = {
      {{kPadL, kPadR, kPadDown}, 1.0f, 0.2f, 0.0f, true},
      {{kPadL, kPadR, kPadLeft}, 0.6f, 1.0f, 0.0f, true},
      {{kPadL, kPadR}, 0.0f, 0.0f, 0.0f, false},
      {{kPadL, kPadUp}, 0.0f, 0.0f, 0.0f, false},
  };
  GetGameData().SetPlayType(kPlayEditTest);
  // The plain cases come after the coloured ones on purpose: they pass only if the start clears
  // the colour and flag left by the case before.
  for (const auto& c : cases) {
    Pad(c.held, {kPadCircle});
    EXPECT_EQ(hud.UpdateIntroCard(0, false, 0.0f), CPlayHud::kIntroStart);
    const float* colour = GetGameData().colour;
    EXPECT_FLOAT_EQ(colour[0], c.r);
    EXPECT_FLOAT_EQ(colour[1], c.g);
    EXPECT_FLOAT_EQ(colour[2], c.b);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
    EXPECT_EQ(GetGameData().GetColoredBackground(), c.coloured);
  }
}

TEST_F(PlayHudIntroTest, TheaterBackgroundNeedsLAndADirectionWithItsButton) {
  // Each direction goes with one button: up with triangle, right with circle, down with cross and
  // left with square. Up with cross is a mismatch and gives no colour, and neither does a right
  // pair without L or in another play type.
  const struct {
    int32_t playType;
    std::initializer_list<int32_t> held;
    float r, g, b;
    bool coloured;
  } cases[] = {
      {kPlayTheaterList, {kPadL, kPadUp, kPadTriangle}, 0.0f, 0.0f, 1.0f, true},
      {kPlayTheaterSingle, {kPadL, kPadRight, kPadCircle}, 1.0f, 1.0f, 0.0f, true},
      {kPlayTheaterList, {kPadL, kPadDown, kPadCross}, 1.0f, 0.2f, 0.0f, true},
      {kPlayTheaterList, {kPadL, kPadLeft, kPadSquare}, 0.6f, 1.0f, 0.0f, true},
      {kPlayTheaterList, {kPadL, kPadUp, kPadCross}, 0.0f, 0.0f, 0.0f, false},
      {kPlayTheaterList, {kPadUp, kPadTriangle}, 0.0f, 0.0f, 0.0f, false},
      {kPlayWatchVideo, {kPadL, kPadUp, kPadTriangle}, 0.0f, 0.0f, 0.0f, false},
  };
  for (const auto& c : cases) {
    // The flag is set beforehand so that the false cases show the call clearing it, not just
    // leaving it alone.
    GetGameData().SetColoredBackground(true);
    GetGameData().SetPlayType(c.playType);
    // The buttons are held without a new press, which is enough for this choice.
    Pad(c.held, {});
    SelectTheaterBackground();
    const float* colour = GetGameData().colour;
    EXPECT_FLOAT_EQ(colour[0], c.r);
    EXPECT_FLOAT_EQ(colour[1], c.g);
    EXPECT_FLOAT_EQ(colour[2], c.b);
    EXPECT_EQ(GetGameData().GetColoredBackground(), c.coloured);
  }
}

}  // namespace
}  // namespace play
