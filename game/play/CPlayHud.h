// The play HUD: the two-dimensional display of a rhythm-play session in
// sprite group 4 (the play HUD, the intro card and its details page) and
// sprite group 5 (the result screen). It owns no game state: the play scene
// hands it the score, gauge, grades, combo, rank and play-condition uses, and
// the HUD only shows them. Every sprite is created by the load and afterwards
// only moved, re-framed, re-coloured, shown and hidden, except the rank
// indicator and the condition markers, created at most once a session.
// Main thread only; sprites go through the program-wide sprite manager.
//
// Positions are screen pixels (480 x 272, y downwards), times seconds of
// frame time.
#pragma once

#include <cstdint>

#include "engine/math/igVec2f.h"
#include "engine/math/igVec3f.h"

namespace play {

class CPlayHud {
 public:
  static constexpr int32_t kHudGroup = 4;
  static constexpr int32_t kResultGroup = 5;
  static constexpr int32_t kHitSoundIds = 10;
  // The shown rank after a load or unload: no rank mark shown yet.
  static constexpr int32_t kNoRank = 11;
  static constexpr int32_t kComboIdle = 4;
  // The song id that shows no condition markers and no intro-card extras.
  static constexpr int32_t kPlainSong = 46;

  CPlayHud() { Init(); }
  CPlayHud(const CPlayHud&) = delete;
  CPlayHud& operator=(const CPlayHud&) = delete;

  // --- Loading ---------------------------------------------------------------
  // The record as before a load: nothing loaded, nothing live, score step
  // 0.04, no gauge level shown, combo pop-up idle, shown rank kNoRank, the
  // hit-sound choice from the save record.
  void Init();
  void ResetLoadStep() { loadStep_ = 0; }
  // One load step a call: 0 while busy, 1 when done (also after a failure,
  // which sets the load-failure flag). `reduced` loads only set slots 2
  // and 3 and the intro-card sprites (play types without the play HUD);
  // `songSet` is the song's set number for slot 2.
  int32_t Load(bool reduced, int32_t songSet);
  bool GetLoadFailed() const { return loadFailed_ != 0; }
  void ClearLoadFailed() { loadFailed_ = 0; }
  // Deletes every sprite and frees every set of both groups; unloads the
  // play sound banks. Harmless when nothing is loaded.
  void Unload();
  // Only with the full HUD loaded: the play HUD as before the song, hidden.
  void Reset();
  // Two rows of five sample ids.
  void SetHitSoundIds(const int32_t* ids);

  // --- While the song plays ----------------------------------------------------
  // Slides the play HUD in (show) or out over `duration`; showing restarts
  // the displayed score at 0 and forgets the last gauge level.
  void SetShown(bool show, bool withLabel, bool onlyVisibleMarkers, float duration);
  // Only with the full HUD loaded: the seven score digits show 0.
  void ClearScoreDigits();
  // While live: counts the displayed score towards `score` (40 % of a gap
  // above 140, then steps of 20, the last 20 at once) and shows its lowest
  // seven digits.
  void UpdateScore(int32_t score);
  // While live: the gauge level 0 to 15 (gauge / 16); a change re-frames the
  // bar, starts or stops the danger blinking and the full glow, and plays
  // the arrow; then the arrow animation runs.
  void ShowGaugeLevel(int32_t level, float frameTime);
  // Only with the full HUD loaded: not live, no danger blinking, no glow.
  void HideGaugeEffects();
  // The grade word for `grade` 0 to 4 near the note at scene `position`.
  void ShowGrade(int32_t grade, const Gap::Math::igVec3f& position);
  // The grade word's animation, placed from the screen point of a note.
  void ShowGradeAt(int32_t grade, float screenX, float screenY);
  // A note's scene position on the screen, seen through the camera's overlay
  // view as the note layer draws it.
  static Gap::Math::igVec2f NoteScreenPoint(const Gap::Math::igVec3f& position);
  void UpdateGrade(float frameTime);
  // The combo number beside the note's screen point.
  void ShowCombo(int32_t combo, const Gap::Math::igVec2f& screenPosition);
  // While live: the combo pop-up, the bonus banner and the score pop-up
  // clean-up, in this order.
  void UpdateBanners(float frameTime);
  // The points of a hit rising from the screen point, with a plus sign.
  void ShowScorePopup(int32_t points, float x, float y);
  // The same for a hold's running bonus: it rises only when `rise` is set.
  void ShowHoldPopup(int32_t points, bool rise, float x, float y);
  // The rank indicator shows rank mark `rank` 0 to 11 (created on first use).
  void ShowRank(int32_t rank);
  void HideRank();
  // Markers 0 to count - 1 of the play condition of `kind`, hidden.
  void CreateConditionMarkers(int32_t kind, int32_t count);
  void DeleteConditionMarkers(int32_t count);
  // One use of the play condition spent.
  void HideConditionMarker(int32_t index);
  void HideAllConditionMarkers();
  // Shows the markers (visible ones only when `onlyVisible`) sliding up, or
  // moves every marker down.
  void SlideConditionMarkers(bool show, bool onlyVisible, float duration);
  // A bonus section starts: the play HUD slides out and the banner in.
  void StartBonusBanner();
  // A bonus section ends with its reward: only while the banner is active.
  void ShowBonusResult(int32_t points);
  // Hide, show or move to (-10, -20) the combo digits, the grade word and
  // the score pop-up that exist.
  void HidePopups();
  void ShowPopups();
  void ParkPopups();

  // --- State, for the scene and tests ---------------------------------------
  bool IsFullLoaded() const { return fullLoaded_ != 0; }
  bool IsReducedLoaded() const { return reducedLoaded_ != 0; }
  bool IsLive() const { return live_ != 0; }
  int32_t GetDisplayedScore() const { return displayedScore_; }
  int32_t GetLastGaugeLevel() const { return lastGaugeLevel_; }
  int32_t GetShownRank() const { return shownRank_; }
  int32_t GetGradeState() const { return gradeState_; }
  float GetGradeAnchorX() const { return gradeAnchorX_; }
  float GetGradeAnchorY() const { return gradeAnchorY_; }
  int32_t GetComboState() const { return comboState_; }
  float GetComboAnchorX() const { return comboAnchorX_; }
  float GetComboAnchorY() const { return comboAnchorY_; }
  bool IsBannerActive() const { return bannerActive_ != 0; }
  int32_t GetBannerState() const { return bannerState_; }
  int32_t GetHitSoundChoice() const { return hitSoundChoice_; }
  int32_t GetHitSoundId(int32_t index) const { return hitSoundIds_[index]; }
  int32_t GetSetNumber(int32_t slot) const { return setNumbers_[slot]; }

  // Digit n of a value (n = 1 the units), computed in double precision.
  static int32_t DecimalDigit(int32_t value, int32_t n);

 private:
  // The load's sprite steps: create the sprites (3), then hide them (4).
  void CreateSprites(bool reduced);
  void HideLoadedSprites(bool reduced);
  // The two result sets into group 5, one poll a call; 1 when both are in.
  int32_t LoadResultSets();
  // Digit k of the pop-up (units first) and the plus sign, from (x, y).
  void PlaceScorePopup(int32_t points, bool rise, float x, float y);
  void RunComboPopup(float frameTime);
  void RunBanner(float frameTime);
  void RunArrow(float frameTime);

  uint8_t fullLoaded_ = 0;
  uint8_t reducedLoaded_ = 0;
  int32_t loadStep_ = 0;
  int32_t setNumbers_[4] = {};
  uint8_t setSlotCounter_ = 0;
  int32_t lastGaugeLevel_ = -1;
  uint8_t live_ = 0;
  int32_t bannerState_ = 0;
  uint8_t bannerActive_ = 0;
  float bannerTimer_ = 0.0f;
  float scoreStepFactor_ = 0.04f;
  int32_t displayedScore_ = 0;
  float spareTimers_[2] = {};
  int32_t gradeState_ = 0;
  float gradeTimer_ = 0.0f;
  int32_t grade_ = 0;
  int32_t comboState_ = kComboIdle;
  int32_t comboValue_ = 0;
  float comboTimer_ = 0.0f;
  float comboAnchorX_ = 0.0f;
  float comboAnchorY_ = 0.0f;
  // The result screen's and intro card's own fields.
  int32_t tallyTargets_[13] = {};
  int32_t starCount_ = 0;
  float starTimer_ = 0.0f;
  uint8_t quiet_ = 0;
  int32_t resultLoadStep_ = 0;
  int32_t resultSetIndex_ = 0;
  int32_t menuSelection_ = 0;
  float gradeAnchorX_ = 0.0f;
  float gradeAnchorY_ = 0.0f;
  int32_t shownRank_ = kNoRank;
  int32_t hitSoundChoice_ = 0;
  int32_t hitSoundIds_[kHitSoundIds] = {};
  uint8_t loadFailed_ = 0;

  // --- Intro card and result screen -----------------------------------------
 public:
  // What UpdateIntroCard answers.
  static constexpr int32_t kIntroStart = 0;
  static constexpr int32_t kIntroBack = 1;
  static constexpr int32_t kIntroDetails = 2;
  static constexpr int32_t kIntroNothing = -1;
  static constexpr int32_t kHitSoundOff = 9;
  static constexpr int32_t kTallyRows = 13;

  // Shows the card: the best score is clamped to 9,999,999, the combo and
  // the clears to 9,999; the records, stars and details button only with
  // the full HUD and without the quiet flag. `animate` fades each sprite in
  // over `entryTime`.
  void ShowIntroCard(int32_t level, int32_t bestScore, int32_t bestCombo, int32_t clearCount, bool animate,
                     float entryTime);
  // Per frame while the card fades in: 1 once the background's fade ended
  // (the button icons then pulse), else 0.
  int32_t UpdateIntroCardEntry();
  // Per frame while the card is shown: lights the stars one by one, reads
  // the pad and changes the hit-sound choice. kIntroStart, kIntroBack,
  // kIntroDetails or kIntroNothing.
  int32_t UpdateIntroCard(int32_t level, bool returning, float frameTime);
  // Hides (play types 2 and 7, song 46) or deletes the card's sprites.
  void CloseIntroCard();
  void ShowIntroDetails();
  // The details page: the note count and the hits needed for clear ranks
  // 4, 3 and 2 (97, 95 and 85 % of it), each without leading zeros.
  void UpdateIntroDetails(int32_t noteCount);
  void HideIntroDetails();
  int32_t GetLitStars() const { return starCount_; }
  bool IsQuiet() const { return quiet_ != 0; }
  void SetHitSoundChoice(int32_t choice) { hitSoundChoice_ = choice; }

  // What the finished song hands the result screen (rows as the tally
  // shows them: counts 0 to 6, scores 7 to 10, points 11 and 12).
  void SetTallyTarget(int32_t row, int32_t value) { tallyTargets_[row] = value; }
  int32_t GetTallyTarget(int32_t row) const { return tallyTargets_[row]; }
  void SetResultKind(int32_t kind) { resultKind_ = kind; }
  void SetTitle(const char* title) { title_ = title; }
  void SetLevel(int32_t level) { level_ = level; }
  // The result screen's group-5 sprites as the screen starts; the tally
  // and menu state cleared.
  void CreateResultSprites();
  // One tally step a call (the whole tally once skipped): 1 when every row
  // is shown, else 0.
  int32_t UpdateTally();
  // Per frame: the chosen menu entry once CIRCLE is pressed in the menu,
  // else -1. `lockInput` keeps the menu from opening.
  int32_t UpdateResultScreen(bool lockInput, float frameTime);
  int32_t GetResultState() const { return resultState_; }
  void SetResultState(int32_t state) { resultState_ = state; }
  void EnableResultMenu() { menuEnabled_ = 1; }
  int32_t GetMenuSelection() const { return menuSelection_; }
  bool IsTallyDone() const { return tallyState_ != 0; }
  void ShowNewRecord(float entryTime);
  void ShowConditionMarks(int32_t resultKind, float entryTime);
  void CreateClearBanner(int32_t resultKind);
  void ShowClearBanner();
  void HideClearBanner(float time);
  void HideResultScreen();
  void ShowResultScreen();
  void ShowButtonGuide();
  void HideButtonGuide();
  void DeleteResultSprites();

 private:
  void CreateIntroSprites(bool full);
  void ApplyTallyDigit(int32_t row, int32_t index, int32_t digit, bool create);
  int32_t TallyStep();
  void PlaceMenu();
  void DrawTitle() const;

  int32_t tallyState_ = 0;
  int32_t tallyDigit_ = 0;
  uint8_t digitStarted_ = 0;
  int32_t resultState_ = 0;
  int32_t resultKind_ = 0;
  int32_t tallyRow_ = 0;
  int32_t currentDigit_ = 0;
  uint32_t accumulated_ = 0;
  uint8_t menuEnabled_ = 0;
  const char* title_ = nullptr;
  uint8_t skip_ = 0;
  int32_t level_ = 0;
};

// The background colour of a viewing session, chosen with held buttons
// (theater play types), into the game data and the clear colour.
void SelectTheaterBackground();

}  // namespace play
