// The intro card before a song: the level as stars, the best records, the
// hit-sound choice, and the details page with the hits each clear rank
// needs.
#include <algorithm>
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayHud.h"
#include "game/play/PlayBackground.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

constexpr int32_t kG = CPlayHud::kHudGroup;
// Both the full and the reduced load fill this set slot.
constexpr int32_t kSongSlot = 2;
constexpr int32_t kDigitFrame = 5;  // frames 5 to 14: digits 0 to 9
constexpr int32_t kStarLit = 16;
constexpr int32_t kSampleLabel = 25;
constexpr int32_t kOffLabel = 26;
constexpr int32_t kSampleName = 6;  // frame of sample 0
constexpr int32_t kDetailsDigit = 10;

// One row of the creation table; x and y are screen pixels and frame is an index into the set in
// slot 2.
struct IntroSprite {
  int32_t id;
  int32_t frame;
  int32_t anchor;
  float x, y;
  float depth;
};

// 74 to 82 exist in both modes; 75 moves down for edit play.
constexpr IntroSprite kCardSprites[] = {
    {74, 0, 0, 240.0f, 136.0f, 0.45f}, {75, 1, 0, 240.0f, 56.0f, 0.4f},    {76, 3, 0, 354.0f, 257.0f, 0.4f},
    {77, 4, 0, 442.0f, 257.0f, 0.4f},  {78, 18, 0, 310.0f, 257.0f, 0.4f},  {79, 19, 0, 394.0f, 257.0f, 0.4f},
    {80, 20, 0, 240.0f, 163.0f, 0.4f}, {81, 26, 1, 0.0f, 248.0f, 0.4f},    {82, 6, 1, 77.0f, 248.0f, 0.4f},
    {83, 2, 1, 80.0f, 146.0f, 0.4f},   {118, 27, 0, 258.0f, 257.0f, 0.4f}, {119, 28, 0, 210.0f, 257.0f, 0.4f},
};
constexpr int32_t kDifficultyFrames[4] = {22, 23, 24, 29};
// Top to bottom: the note count, then the hits for clear ranks 4, 3 and 2.
constexpr int32_t kDetailsRowY[4] = {116, 144, 171, 198};

// In kCardSprites this picks 83, 118 and 119, which are created only along with the records.
bool IsRecordsSprite(int32_t id) { return id >= 83; }

// Fades in over `t` when animating; otherwise only shows.
void ShowSprite(int32_t id, float t, bool animate) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (animate) {
    // Alpha 0 is set before the sprite becomes visible, so it does not flash up opaque ahead of
    // its fade.
    sprites.SetColorNoShow(kG, id, 255, 255, 255, 0);
    sprites.StartColorTween(kG, id, 255, 255, 255, 255, t);
  }
  sprites.SetVisible(kG, id, 1);
}

// Opaque, then a ping-pong tween to alpha 128 over 1 s.
void Pulse(int32_t id) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetColorNoShow(kG, id, 255, 255, 255, 255);
  sprites.StartColorTween(kG, id, 255, 255, 255, 128, 1.0f);
  sprites.SetColorPingPong(kG, id, 1);
  sprites.SetVisible(kG, id, 1);
}

// `count` digits of `value` from the highest, on sprites from `first`;
// leading zeros hidden, the units always shown.
void ShowRecordDigits(int32_t first, int32_t count, int32_t value) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  bool started = false;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t digit = CPlayHud::DecimalDigit(value, count - k);
    // Once set, started stays set, so inner zeros show. 305 on four sprites gives 0, 3, 0, 5 with
    // only the first hidden; the test on the last k makes a value of 0 show one 0.
    started = started || digit != 0 || k == count - 1;
    sprites.SetFrame(kG, first + k, kSongSlot, kDigitFrame + digit);
    sprites.SetVisible(kG, first + k, started ? 1 : 0);
  }
}

void ShowHitSoundChoice(int32_t choice) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Choice 9 has no sample name, so only the label stays. Choices 0 to 8 take frames 6 to 14.
  if (choice == CPlayHud::kHitSoundOff) {
    sprites.SetFrame(kG, 81, kSongSlot, kOffLabel);
    sprites.SetVisible(kG, 81, 1);
    sprites.SetVisible(kG, 82, 0);
    return;
  }
  sprites.SetFrame(kG, 81, kSongSlot, kSampleLabel);
  sprites.SetVisible(kG, 81, 1);
  sprites.SetFrame(kG, 82, kSongSlot, kSampleName + choice);
  sprites.SetVisible(kG, 82, 1);
}

// Edit play's title and second text line, each centred, at `alpha`.
void DrawEditTexts(float alpha) {
  const CGameData& data = GetGameData();
  const int32_t playType = data.GetPlayType();
  const CKruEditData* edit = data.GetEditData();
  // Outside the two edit play types, or without edit data, nothing is printed and the print state
  // stays untouched.
  if ((playType != kPlayEditTest && playType != kPlayEditPreview) || !edit) return;
  ScreenPrintSetFontSize(0);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, alpha);
  const struct {
    const char* text;
    int32_t y;
  } lines[] = {{edit->GetTitle(), 24}, {edit->GetSecondText(), 60}};
  for (const auto& line : lines) {
    // The length is bounded by kTextBytes, and the same length limits the print, so a text that
    // fills its buffer without a terminator is not read past its end.
    const int32_t length = static_cast<int32_t>(strnlen(line.text, CKruEditData::kTextBytes));
    // Centred at 8 pixels a character: 10 characters take 80 pixels and start at x = 200.
    ScreenPrintf((480 - 8 * length) / 2, line.y, "%.*s", length, line.text);
  }
  // Colour and font size are print settings that outlast this call, so they are set to white and
  // size 1 for later prints.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ScreenPrintSetFontSize(1);
}

}  // namespace

void CPlayHud::CreateIntroSprites(bool full) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Even a full load leaves out the records, stars and details page for song 46 or while quiet_ is
  // set.
  const bool records = full && !quiet_ && GetGameData().songId != kPlainSong;
  const bool editPlay = GetGameData().GetPlayType() >= kPlayEditTest;
  for (const IntroSprite& s : kCardSprites) {
    if (IsRecordsSprite(s.id) && !records) continue;
    const float y = s.id == 75 && editPlay ? 163.0f : s.y;
    sprites.CreateSprite(kG, kSongSlot, s.id, s.frame, s.anchor, s.x, y, s.depth);
  }
  if (!records) return;
  // Keeps the index inside the four entries of kDifficultyFrames.
  const int32_t difficulty = std::clamp(GetGameData().difficulty, 0, 3);
  sprites.CreateSprite(kG, kSongSlot, 93, kDifficultyFrames[difficulty], 1, 80.0f, 124.0f, 0.4f);
  // Nine unlit stars, 84 to 92, each with a second sprite, 94 to 102, at the same place for the
  // pulse once all stars are lit. Id 93 between them is the difficulty sprite.
  for (int32_t i = 0; i < 9; ++i) {
    const float x = 228.0f + 22.0f * static_cast<float>(i);
    sprites.CreateSprite(kG, kSongSlot, 84 + i, 15, 1, x, 124.0f, 0.4f);
    sprites.CreateSprite(kG, kSongSlot, 94 + i, 17, 1, x, 124.0f, 0.35f);
  }
  // Ids 103 to 109 are the best score, 110 to 113 the best combo and 114 to 117 the clear count,
  // highest digit first, as ShowRecordDigits expects.
  for (int32_t i = 0; i < 7; ++i) {
    sprites.CreateSprite(kG, kSongSlot, 103 + i, kDigitFrame, 1, 314.0f + 14.0f * static_cast<float>(i), 154.0f, 0.0f);
  }
  for (int32_t i = 0; i < 4; ++i) {
    const float x = 356.0f + 14.0f * static_cast<float>(i);
    sprites.CreateSprite(kG, kSongSlot, 110 + i, kDigitFrame, 1, x, 181.0f, 0.0f);
    sprites.CreateSprite(kG, kSongSlot, 114 + i, kDigitFrame, 1, x, 211.0f, 0.0f);
  }
  // The details page is 120 plus 16 digits, 121 to 136; row 2, digit 3 is 121 + 8 + 3 = 132.
  sprites.CreateSprite(kG, 3, 120, 0, 0, 240.0f, 136.0f, 0.4f);
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t i = 0; i < 4; ++i) {
      sprites.CreateSprite(kG, 1, 121 + 4 * row + i, kDetailsDigit, 0, 294.0f + 14.0f * static_cast<float>(i),
                           static_cast<float>(kDetailsRowY[row]), 0.35f);
    }
  }
}

void CPlayHud::ShowIntroCard(int32_t level, int32_t bestScore, int32_t bestCombo, int32_t clearCount, bool animate,
                             float entryTime) {
  (void)level;  // the stars light one by one in UpdateIntroCard
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const CGameData& data = GetGameData();
  const int32_t playType = data.GetPlayType();
  const float t = entryTime;
  for (int32_t id = 74; id <= 77; ++id) ShowSprite(id, t, animate);
  // These two end 0.05 s before the background's fade, so their own tweens are over when
  // UpdateIntroCardEntry starts to pulse them.
  ShowSprite(78, t - 0.05f, animate);
  ShowSprite(79, t - 0.05f, animate);
  if (reducedLoaded_ || (playType < kPlayEditTest && data.songId == kPlainSong)) ShowSprite(80, t, animate);
  // Edit preview swaps 75 for 80 and sets quiet_, which ends this method before the records and
  // keeps UpdateIntroCard from lighting stars. CloseIntroCard clears the flag.
  if (playType == kPlayEditPreview) {
    sprites.SetColorNoShow(kG, 75, 255, 255, 255, 255);
    sprites.SetVisible(kG, 75, 0);
    sprites.StartColorTween(kG, 80, 255, 255, 255, 255, t);
    sprites.SetVisible(kG, 80, 1);
    quiet_ = 1;
  }
  if (playType != kPlaySong) {
    sprites.SetVisible(kG, 81, 0);
    sprites.SetVisible(kG, 82, 0);
  } else {
    ShowHitSoundChoice(hitSoundChoice_);
  }
  if (!fullLoaded_ || quiet_) return;
  // The first star lights after 0.2 s, the following ones 0.1 s apart.
  starTimer_ = 0.2f;
  starCount_ = 0;
  // Covers the unlit stars and the difficulty sprite; the pulse sprites from 94 on wait until the
  // last star is lit.
  for (int32_t id = 83; id <= 93; ++id) ShowSprite(id, t, animate);
  // Each limit is the largest number its sprites can hold; a higher value would lose its top
  // digits.
  ShowRecordDigits(103, 7, std::clamp(bestScore, 0, 9999999));
  ShowRecordDigits(110, 4, std::clamp(bestCombo, 0, 9999));
  ShowRecordDigits(114, 4, std::clamp(clearCount, 0, 9999));
  if (data.songId != kPlainSong) {
    ShowSprite(118, t, animate);
    ShowSprite(119, t - 0.05f, animate);
  }
}

int32_t CPlayHud::UpdateIntroCardEntry() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The texts are printed, not sprites, so they borrow the background's current alpha to fade in
  // with it.
  DrawEditTexts(static_cast<float>(sprites.GetAlpha(kG, 74)) / 255.0f);
  if (sprites.IsColorTweening(kG, 74)) return 0;
  // Reached on each call after the fade has ended, so calling again after the first 1 starts the
  // pulses over from full alpha.
  Pulse(78);
  Pulse(79);
  sprites.SetVisible(kG, 76, 1);
  sprites.SetVisible(kG, 77, 1);
  if (GetGameData().GetPlayType() == kPlaySong && GetGameData().songId != kPlainSong) {
    Pulse(119);
    sprites.SetVisible(kG, 118, 1);
  }
  return 1;
}

int32_t CPlayHud::UpdateIntroCard(int32_t level, bool returning, float frameTime) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  CGameData& data = GetGameData();
  const int32_t playType = data.GetPlayType();
  // Once starCount_ reaches level this block is skipped. A level above 9 would run past the star
  // sprites, as 84 + 9 is the difficulty sprite.
  if (fullLoaded_ && !quiet_ && data.songId != kPlainSong && !returning && starCount_ < level) {
    starTimer_ -= frameTime;
    if (starTimer_ <= 0.0f) {
      sprites.SetFrame(kG, 84 + starCount_, kSongSlot, kStarLit);
      sprites.SetVisible(kG, 84 + starCount_, 1);
      ++starCount_;
      starTimer_ = 0.1f;
      // The pulses start together on the last star, so they stay in step. With level 3, stars 84
      // to 86 light in turn, then 94 to 96 pulse.
      if (starCount_ == level) {
        for (int32_t id = 94; id <= 93 + level; ++id) {
          sprites.SetColorNoShow(kG, id, 255, 255, 255, 0);
          sprites.StartColorTween(kG, id, 255, 255, 255, 255, 1.0f);
          sprites.SetColorPingPong(kG, id, 1);
          sprites.SetVisible(kG, id, 1);
        }
      }
    }
  }
  DrawEditTexts(1.0f);
  const CPadState& pad = *GetPadState();
  // Tested before CROSS and TRIANGLE, so CIRCLE wins when several are pressed in one frame.
  if (pad.IsPressed(kPadCircle)) {
    if (playType == kPlayEditTest || playType == kPlayEditPreview) {
      static constexpr BackgroundChoice kChoices[] = {
          {kPadDown, {1.0f, 0.2f, 0.0f}},
          {kPadRight, {1.0f, 1.0f, 0.0f}},
          {kPadUp, {0.0f, 0.0f, 1.0f}},
          {kPadLeft, {0.6f, 1.0f, 0.0f}},
      };
      // Stays null unless L, R and a direction are all held. With several directions held, the
      // first in the table's order counts.
      const BackgroundChoice* chosen = nullptr;
      if (pad.IsHeld(kPadL) && pad.IsHeld(kPadR)) {
        for (const BackgroundChoice& c : kChoices) {
          if (pad.IsHeld(c.button)) {
            chosen = &c;
            break;
          }
        }
      }
      SetPlayBackground(chosen);
      ApplyPlayBackground();
    }
    return kIntroStart;
  }
  if (pad.IsPressed(kPadCross)) return kIntroBack;
  // The details button answers only in normal song play outside song 46, and not during a screen
  // fade.
  if (pad.IsPressed(kPadTriangle) && playType == kPlaySong && data.songId != kPlainSong && !sprites.IsFading()) {
    return kIntroDetails;
  }
  // ShowIntroDetails hides 81, so left and right cannot change the choice while the details page
  // is up.
  if (!sprites.IsVisible(kG, 81) || playType != kPlaySong) return kIntroNothing;
  int32_t choice = hitSoundChoice_;
  const bool left = pad.IsPressed(kPadLeft);
  // The choice runs in a ring of ten: left from 0 goes to 9 (off), right from 9 goes to 0. Left
  // wins if both are pressed.
  if (left) choice = choice == 0 ? kHitSoundOff : choice - 1;
  if (!left && pad.IsPressed(kPadRight)) choice = choice == kHitSoundOff ? 0 : choice + 1;
  if (choice != hitSoundChoice_) {
    hitSoundChoice_ = choice;
    ShowHitSoundChoice(choice);
    // Plays the newly chosen sample as a preview; off stays silent.
    if (choice != kHitSoundOff) GetSoundManager().PlaySe(hitSoundIds_[choice], 0);
  }
  // Passed on every frame the choice is on show, changed or not, so the note container and the
  // save record match the card even if the player never touches it.
  GetNoteContainer().SetHitSoundsOn(hitSoundChoice_ != kHitSoundOff);
  data.GetSaveData().SetHitSoundChoice(hitSoundChoice_);
  return kIntroNothing;
}

void CPlayHud::CloseIntroCard() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const int32_t playType = GetGameData().GetPlayType();
  // In these cases the sprites are only hidden and can be shown again; otherwise they are deleted
  // and must be created anew before another card.
  const bool keep = playType == kPlayWatchVideo || playType == kPlayEditPreview || GetGameData().songId == kPlainSong;
  for (int32_t id = 74; id <= 136; ++id) {
    // A reduced load, song 46 or a quiet card creates only some of these ids, so the gaps are
    // skipped.
    if (sprites.GetSpriteIndex(kG, id) < 0) continue;
    if (keep) {
      sprites.SetVisible(kG, id, 0);
    } else {
      sprites.DeleteSprite(kG, id);
    }
  }
  // The next card starts with no star lit and may show its records again.
  starTimer_ = 0.0f;
  starCount_ = 0;
  quiet_ = 0;
}

void CPlayHud::ShowIntroDetails() {
  // Only clears the card away; the page itself appears with UpdateIntroDetails.
  for (int32_t id = 74; id <= 119; ++id) ui::GetSpriteManager().SetVisible(kG, id, 0);
}

void CPlayHud::HideIntroDetails() {
  // Does not bring the card back; that takes another ShowIntroCard. Hiding the digits also matters
  // to UpdateIntroDetails, which never hides a leading one itself.
  for (int32_t id = 120; id <= 136; ++id) ui::GetSpriteManager().SetVisible(kG, id, 0);
}

void CPlayHud::UpdateIntroDetails(int32_t noteCount) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Four sprites a row hold at most 9999.
  const int32_t n = std::clamp(noteCount, 0, 9999);
  const double notes = static_cast<double>(n);
  // The casts cut off the fraction: 333 notes give 323, 316 and 283.
  const int32_t rows[4] = {n, static_cast<int32_t>(0.97 * notes), static_cast<int32_t>(0.95 * notes),
                           static_cast<int32_t>(0.85 * notes)};
  sprites.SetVisible(kG, 120, 1);
  for (int32_t r = 0; r < 4; ++r) {
    bool shown = false;
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t id = 121 + 4 * r + k;
      const int32_t digit = DecimalDigit(rows[r], 4 - k);
      sprites.SetFrame(kG, id, 1, kDetailsDigit + digit);
      // 283 has the digits 0, 2, 8, 3, so showing starts at the second sprite; a row of 0 still
      // shows its last digit.
      shown = shown || digit != 0 || k == 3;
      // Digits left of the first shown one keep their visibility.
      if (shown) sprites.SetVisible(kG, id, 1);
    }
  }
}

}  // namespace play
