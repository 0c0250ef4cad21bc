// The result screen after a song: the rolling tally of the play's
// counters, the clear stamp and the menu of what comes next.
#include <algorithm>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CPlayHud.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace play {
namespace {

// Drives the result screen as one state machine, advanced by a call to UpdateResultScreen each
// frame. State 0 creates the sprites, state 1 rolls the tally digit by digit, states 2 to 4 time
// the stamp, state 5 waits until the menu is allowed and state 6 reads the pad. The tally keeps
// its place in member fields, so TallyStep does one small step per call, and a skip simply runs
// the remaining steps at once. DeleteResultSprites returns the machine to state 0, so that the
// next update builds the screen anew.
constexpr int32_t kR = CPlayHud::kResultGroup;
constexpr int32_t kTickSound = 1544;
constexpr int32_t kFailSound = 1545;
constexpr int32_t kClearSound = 1543;
constexpr int32_t kMoveSound = 2;
constexpr int32_t kChooseSound = 3;
constexpr float kMenuY = 213.0f;

bool IsEditPlay() { return GetGameData().GetPlayType() >= kPlayEditTest; }

// Where digit `e` (0 the units) of tally row `r` goes; `room` digits fit.
struct TallyPlace {
  int32_t id;
  float x, y;
  int32_t firstFrame;  // the frame of digit 0
  int32_t room;
};

// The place of digit e of row r; room 0 when the row shows nothing (the
// points rows of edit play, whose targets are 0).
TallyPlace TallyLayout(int32_t r, int32_t e) {
  const float ef = static_cast<float>(e);
  // Each row owns a fixed block of ids, with the units first and further digits 9 or 11 pixels to
  // the left. Row 2, digit 1 gives id 20 at (180, 136). The blocks follow one another from 11 to
  // 79, so a digit beyond the row's room would take a sprite of the next row.
  if (r <= 6) return {11 + 4 * r + e, 189.0f - 9.0f * ef, 100.0f + 18.0f * static_cast<float>(r), 25, 4};
  if (r <= 9) {
    static constexpr int32_t kBase[3] = {39, 46, 53};
    return {kBase[r - 7] + e, 433.0f - 9.0f * ef, 100.0f + 18.0f * static_cast<float>(r - 7), 25, 7};
  }
  if (r == 10) return {60 + e, 433.0f - 11.0f * ef, 154.0f, 35, 8};
  // With room 0 no sprite is made, and a target of 0 matches at once, so TallyStep leaves such a
  // row after a single step.
  if (IsEditPlay()) return {0, 0.0f, 0.0f, 25, 0};
  return {(r == 11 ? 68 : 73) + e, 433.0f - 11.0f * ef, 176.0f + 20.0f * static_cast<float>(r - 11), 35,
          r == 11 ? 5 : 7};
}

// Sets alpha 0 before the sprite becomes visible, so that it does not flash at full strength
// before the fade.
void FadeIn(int32_t id, float t) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetColorNoShow(kR, id, 255, 255, 255, 0);
  sprites.StartColorTween(kR, id, 255, 255, 255, 255, t);
  sprites.SetVisible(kR, id, 1);
}

}  // namespace

void CPlayHud::CreateResultSprites() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const CGameData& data = GetGameData();
  const bool edit = IsEditPlay();
  resultState_ = 0;
  spareTimers_[0] = 0.0f;
  tallyDigit_ = 0;
  tallyRow_ = 0;
  tallyState_ = 0;
  accumulated_ = 0;
  currentDigit_ = 0;
  skip_ = 0;
  digitStarted_ = 1;
  menuEnabled_ = 0;
  // The first choice of edit play has the place and image of the second choice elsewhere, so both
  // begin on the same entry.
  menuSelection_ = edit ? 0 : 1;
  // This place and the image of sprite 8 are provisional: PlaceMenu sets both from menuSelection_
  // before state 5 shows the menu.
  const float menuX = edit || data.songId == kPlainSong ? 342.0f : 290.0f;
  // Kinds run from 0 to 5, and each has a pair of images, the stamp and its glow layer above it:
  // kind 0 uses 12 and 13, kind 5 uses 2 and 3. The clamp keeps other values within these pairs.
  const int32_t kind = std::clamp(resultKind_, 0, 5);
  sprites.CreateSprite(kR, 0, 0, 0, 1, 0.0f, 0.0f, 1.5f);
  sprites.CreateSprite(kR, 0, 1, 1, 1, 48.0f, 246.0f, 1.5f);
  sprites.CreateSprite(kR, 1, 2, 0, 1, 0.0f, 0.0f, 1.5f);
  if (!edit) sprites.CreateSprite(kR, 0, 3, 17 - std::clamp(data.difficulty, 0, 3), 1, 119.0f, 71.0f, 0.8f);
  sprites.CreateSprite(kR, 0, 6, 20, 1, menuX, kMenuY, 0.9f);
  sprites.CreateSprite(kR, 0, 7, 21, 1, menuX, kMenuY, 0.85f);
  sprites.SetColorNoShow(kR, 7, 255, 255, 255, 64);
  // The tween runs between alpha 64 and 255 and, with ping-pong on, goes back and forth as long as
  // the sprite lives.
  sprites.StartColorTween(kR, 7, 255, 255, 255, 255, 0.6f);
  sprites.SetColorPingPong(kR, 7, 1);
  sprites.CreateSprite(kR, 0, 8, edit || data.songId == kPlainSong ? 23 : 22, 1, menuX, kMenuY, 0.8f);
  sprites.CreateSprite(kR, 0, 9, 12 - 2 * kind, 1, 134.0f, 40.0f, 0.8f);
  sprites.CreateSprite(kR, 0, 10, 13 - 2 * kind, 1, 134.0f, 40.0f, 0.7f);
  sprites.SetColorNoShow(kR, 10, 255, 255, 255, 64);
  for (int32_t id : {6, 7, 8, 9, 10}) sprites.SetVisible(kR, id, 0);
  // Edit play shows no difficulty, level label or stars.
  if (edit) return;
  sprites.CreateSprite(kR, 0, 84, 18, 1, 219.0f, 71.0f, 0.8f);
  // At most nine stars, in ids 85 to 93.
  const int32_t stars = std::clamp(level_, 0, 9);
  for (int32_t i = 0; i < stars; ++i) {
    sprites.CreateSprite(kR, 0, 85 + i, 19, 1, 219.0f + 16.0f * static_cast<float>(i), 71.0f, 0.7f);
  }
}

void CPlayHud::ApplyTallyDigit(int32_t row, int32_t index, int32_t digit, bool create) {
  const TallyPlace place = TallyLayout(row, index);
  // Digits beyond the row's room are dropped, which also covers rows with room 0.
  if (index >= place.room) return;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (create) {
    sprites.CreateSprite(kR, 0, place.id, place.firstFrame + digit, 1, place.x, place.y, 0.8f);
  } else {
    sprites.SetFrame(kR, place.id, 0, place.firstFrame + digit);
  }
}

// One roll of the current digit; returns the tally state.
int32_t CPlayHud::TallyStep() {
  // Works from the units up. For a target of 305 the units take one step to appear as 0, five to
  // roll to 5 and one to settle; the tens appear and settle; the hundreds appear, roll three times
  // and settle. That is 14 steps for the row.
  if (tallyState_ != 0) return 1;
  const int32_t room = TallyLayout(tallyRow_, tallyDigit_).room;
  // The new digit appears as 0 and its sprite is created here, once; the later rolls only change
  // the frame, so they rely on this step having come first.
  if (digitStarted_ && tallyDigit_ < room) {
    ApplyTallyDigit(tallyRow_, tallyDigit_, 0, true);
    digitStarted_ = 0;
    GetSoundManager().PlaySe(kTickSound, 0);
    return 0;
  }
  GetSoundManager().PlaySe(kTickSound, 0);
  const int32_t target = tallyTargets_[tallyRow_];
  if (currentDigit_ != DecimalDigit(target, tallyDigit_ + 1)) {
    currentDigit_ = (currentDigit_ + 1) % 10;
    ApplyTallyDigit(tallyRow_, tallyDigit_, currentDigit_, false);
    return 0;
  }
  uint32_t place = 1;
  for (int32_t k = 0; k < tallyDigit_; ++k) place *= 10;
  // Adds up the settled digits, so that the comparison below tells whether higher digits remain. A
  // zero inside a number, as in 305, does not end the row, because 5 is still less than 305.
  accumulated_ += static_cast<uint32_t>(currentDigit_) * place;
  // A number longer than its row's room shows its lowest digits: the row
  // ends with its last sprite instead of spilling into the next row's.
  if (accumulated_ < static_cast<uint32_t>(target) && tallyDigit_ + 1 < room) {
    // The next digit starts from 0 again, and digitStarted_ makes the next step create its sprite.
    currentDigit_ = 0;
    ++tallyDigit_;
    digitStarted_ = 1;
    return 0;
  }
  if (++tallyRow_ >= kTallyRows) {
    tallyState_ = 1;
    return 1;
  }
  currentDigit_ = 0;
  accumulated_ = 0;
  tallyDigit_ = 0;
  digitStarted_ = 1;
  return 0;
}

// Does one step per frame until Circle or Cross asks for a skip. When the last step happens
// without a skip, this call still returns 0 and the next one returns 1.
int32_t CPlayHud::UpdateTally() {
  if (tallyState_ != 0) return 1;
  TallyStep();
  const CPadState& pad = *GetPadState();
  if (pad.IsRepeated(kPadCircle) || pad.IsPressed(kPadCross)) skip_ = 1;
  if (!skip_) return 0;
  // Ends because a digit matches within ten rolls and a row has a limited number of digits.
  while (TallyStep() == 0) {}
  return 1;
}

void CPlayHud::PlaceMenu() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const bool edit = IsEditPlay();
  // Choices stand 52 pixels apart: 290, 342 and 394, or 342 and 394 in edit play.
  const float x = (edit ? 342.0f : 290.0f) + 52.0f * static_cast<float>(menuSelection_);
  for (int32_t id : {6, 7, 8}) sprites.SetPosition(kR, id, x, kMenuY);
  sprites.SetFrame(kR, 8, 0, (edit ? 23 : 22) + menuSelection_);
}

// The half-transparent black copy, one pixel right and down, is drawn first so that it lies under
// the text as a shadow. The title is passed as an argument to "%s", so percent signs in it print
// as they are. The colour goes back to white for later printing.
void CPlayHud::DrawTitle() const {
  const char* text = title_ ? title_ : "No Title";
  ScreenPrintSetScale(1.0f, 1.0f);
  ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 0.5f);
  ScreenPrintf(255, 3, "%s", text);
  const float level = ui::CUiContext::IsDimmed() ? 0.3f : 1.0f;
  ScreenPrintSetColor(level, level, level, 1.0f);
  ScreenPrintf(254, 2, "%s", text);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

// Returns the chosen menu entry on the call in which Circle is pressed and -1 otherwise. A choice
// does not change the state, so the caller must act on it when it is returned.
int32_t CPlayHud::UpdateResultScreen(bool lockInput, float frameTime) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // One timer serves states 2, 3 and 4 in turn; each sets it back to 0 on leaving, so that the
  // next starts from nothing.
  float& timer = spareTimers_[0];
  int32_t chosen = -1;
  switch (resultState_) {
    case 0:
      CreateResultSprites();
      resultState_ = 1;
      break;
    case 1:
      if (UpdateTally() == 1) resultState_ = 2;
      break;
    case 2:
      timer += frameTime;
      if (timer >= 0.5f) {
        timer = 0.0f;
        resultState_ = 3;
      }
      break;
    case 3:
      // Restarted every call: the stamp stays clear while the state lasts.
      sprites.SetColor(kR, 9, 255, 255, 255, 0);
      sprites.StartColorTween(kR, 9, 255, 255, 255, 255, 0.5f);
      timer += frameTime;
      if (timer >= 0.3f) {
        timer = 0.0f;
        GetSoundManager().PlaySe(resultKind_ < 2 ? kFailSound : kClearSound, 0);
        resultState_ = 4;
      }
      break;
    case 4:
      // The fade last restarted in state 3 now runs undisturbed. The wait equals its 0.5 s, after
      // which the alpha is set to full and the glow layer starts.
      timer += frameTime;
      if (timer >= 0.5f) {
        timer = 0.0f;
        sprites.SetColor(kR, 9, 255, 255, 255, 255);
        sprites.StartColorTween(kR, 10, 255, 255, 255, 255, 0.75f);
        sprites.SetColorPingPong(kR, 10, 1);
        sprites.SetVisible(kR, 10, 1);
        resultState_ = 5;
      }
      break;
    case 5:
      skip_ = 0;
      // menuEnabled_ is cleared when the sprites are created, so the menu waits here until it is
      // set and lockInput is off.
      if (menuEnabled_ && !lockInput) {
        PlaceMenu();
        for (int32_t id : {6, 7, 8}) sprites.SetVisible(kR, id, 1);
        resultState_ = 6;
      }
      break;
    case 6: {
      const CPadState& pad = *GetPadState();
      const int32_t choices = IsEditPlay() ? 2 : 3;
      int32_t step = 0;
      if (pad.IsPressed(kPadLeft) || pad.IsPressed(kPadUp)) step = -1;
      if (step == 0 && (pad.IsPressed(kPadRight) || pad.IsPressed(kPadDown))) step = 1;
      if (step != 0) {
        // Adding choices before the remainder keeps the value from going negative: with three
        // choices, a step of -1 from 0 gives 2.
        menuSelection_ = (menuSelection_ + step + choices) % choices;
        GetSoundManager().PlaySe(kMoveSound, 0);
        PlaceMenu();
      } else if (pad.IsPressed(kPadCircle)) {
        GetSoundManager().PlaySe(kChooseSound, 0);
        chosen = menuSelection_;
      }
      break;
    }
    default:
      break;
  }
  DrawTitle();
  return chosen;
}

void CPlayHud::ShowNewRecord(float entryTime) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Makes repeated calls harmless: the fade is started once, when the sprite is created.
  if (sprites.GetSpriteIndex(kR, 80) >= 0) return;
  sprites.CreateSprite(kR, 0, 80, 45, 1, 324.0f, 151.0f, 0.8f);
  FadeIn(80, entryTime - 0.25f);
}

void CPlayHud::ShowConditionMarks(int32_t resultKind, float entryTime) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Beside the stamp, whose width depends on the kind.
  float left = 96.0f;
  float step = 248.0f;
  // Kinds 1 and 3 put the marks at x 136 and 302, kind 5 at 116 and 323, the others at 96 and 344.
  if (resultKind == 1 || resultKind == 3) {
    left = 136.0f;
    step = 166.0f;
  } else if (resultKind == 5) {
    left = 116.0f;
    step = 207.0f;
  }
  for (int32_t i = 0; i < 2; ++i) {
    if (sprites.GetSpriteIndex(kR, 81 + i) >= 0) continue;
    sprites.CreateSprite(kR, 0, 81 + i, 46, 1, left + step * static_cast<float>(i), 43.0f, 0.8f);
    FadeIn(81 + i, entryTime - 0.25f);
  }
}

void CPlayHud::CreateClearBanner(int32_t resultKind) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Kinds 0 and 1 get image 47, the split that also picks the fail sound in state 3.
  sprites.CreateSprite(kR, 0, 83, resultKind > 1 ? 48 : 47, 1, 0.0f, 198.0f, 0.75f);
  sprites.SetVisible(kR, 83, 0);
}

void CPlayHud::ShowClearBanner() { ui::GetSpriteManager().SetVisible(kR, 83, 1); }

void CPlayHud::HideClearBanner(float time) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetColorNoShow(kR, 83, 255, 255, 255, 255);
  sprites.StartColorTween(kR, 83, 255, 255, 255, 0, time);
  sprites.SetVisible(kR, 83, 0);
}

void CPlayHud::HideResultScreen() {
  for (int32_t id = 0; id <= 94; ++id) ui::GetSpriteManager().SetVisible(kR, id, 0);
}

void CPlayHud::ShowResultScreen() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = 0; id <= 94; ++id) sprites.SetVisible(kR, id, 1);
  // The loop above covers the banner too, but it should appear through ShowClearBanner.
  sprites.SetVisible(kR, 83, 0);
}

void CPlayHud::ShowButtonGuide() {
  ui::GetSpriteManager().SetPosition(kR, 1, 0.0f, 246.0f);
  ui::GetSpriteManager().SetVisible(kR, 1, 1);
}

void CPlayHud::HideButtonGuide() {
  ui::GetSpriteManager().SetPosition(kR, 1, 48.0f, 246.0f);
  ui::GetSpriteManager().SetVisible(kR, 1, 0);
}

// Clears the state as well as the sprites; the menu and skip fields are reset later by
// CreateResultSprites.
void CPlayHud::DeleteResultSprites() {
  for (int32_t id = 0; id <= 94; ++id) ui::GetSpriteManager().DeleteSprite(kR, id);
  resultState_ = 0;
  spareTimers_[0] = spareTimers_[1] = 0.0f;
  tallyDigit_ = 0;
  tallyRow_ = 0;
  tallyState_ = 0;
  accumulated_ = 0;
  currentDigit_ = 0;
}

}  // namespace play
