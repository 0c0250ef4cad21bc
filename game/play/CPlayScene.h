// The play scene: the record of one rhythm-play session. It embeds the script
// player and the stage and prop managers, keeps the hand-item models, the
// singers' modules, the music source, the play condition, the lyric line and
// every play counter. The play mode (or the edit session) owns it from its
// load to its teardown. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "game/app/scene/CModelObject.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlaySceneScoreRules.h"
#include "game/play/CPvScriptPlayer.h"
#include "game/play/SongTable.h"
#include "game/play/UnlockTables.h"
#include "game/stage/CPropManager.h"
#include "game/stage/CStageManager.h"
#include "game/ui/CScreenShotTask.h"

class CKruEditData;
namespace Window {
class CWindowHelp;
}
namespace ui {
class CSpriteManager;
}
namespace stage {
class CExtraContentLoader;
struct ExtraSongRecord;
}  // namespace stage

namespace play {

class CPlayHud;

inline constexpr int32_t kHandItemModels = 20;
inline constexpr int32_t kUnlockNotices = 40;
inline constexpr int32_t kLyricBytes = 41;
inline constexpr int32_t kSongTextBytes = 37;
inline constexpr int32_t kPlaySoundBanks = 9;
// Lines of the notice window: 40 notices over 11 kinds need 51.
inline constexpr int32_t kNoticeLines = 51;
inline constexpr int32_t kNoticeKinds = 11;
// Module id of "no singer".
inline constexpr int32_t kNoModule = 106;
// Bonus-section reward for a whole hit percentage.
int32_t GetBonusSectionReward(int32_t percent);

// The scene's copy of the play condition.
struct PlayCondition {
  uint8_t active;
  int32_t kind;  // -1 none, 0 to 5
  int32_t usesLeft;
  int32_t rescueCount;
  int32_t refillLevel;
  uint8_t refill;
  uint8_t protect;
  uint8_t rescue;
};

struct UnlockNotice {
  int32_t id;  // the notice kind 0 to 10, -1 none
  char text[128];
};

class CPlayScene {
 public:
  using NodeRef = stage::CModelObject::NodeRef;
  using BoneRef = Gap::Core::igSmartPointer<Gap::Sg::igModelViewMatrixBoneSelect>;

  // The play condition cleared, song id -1, no second singer, gauge 127,
  // last grade 5, grade-rate 100, effect weight 1, hands empty, every other
  // counter and flag 0.
  CPlayScene();
  // The help window, the hand bones and hand-item references and models,
  // then the embedded managers and the script player, in this order.
  ~CPlayScene();
  CPlayScene(const CPlayScene&) = delete;
  CPlayScene& operator=(const CPlayScene&) = delete;

  // --- Loading (one step a call: 0 busy, 1 done, -1 failed) ----------------
  // Loads the song the game data names (or the edit's setup) to ready.
  int32_t Load(int64_t now);
  // The sub-loader of an extra-content module: which 1 the first singer, 0
  // the second.
  int32_t LoadSinger(int32_t which, int64_t now);
  // The singer's starting pose; its eye-target model's clock starts at `now`.
  void ResetSinger(CKruPvChara& singer, int64_t now);
  bool IsReady() const { return ready_ != 0; }
  int32_t GetLoadStep() const { return loadStep_; }
  // Difficulty level of the song for difficulty 0 to 3 (1 for edit play).
  int32_t GetDifficultyLevel(int32_t difficulty) const;
  // Duet songs 30 and 42: the second singer's module for the first singer's
  // character index 0 to 8 (-1 for any other song or index).
  static int32_t GetDuetPartnerModule(int32_t song, int32_t characterIndex);
  CKruPvChara* GetSecondSinger() const { return secondSinger_; }
  int32_t GetFirstModule() const { return firstModule_; }
  int32_t GetSecondModule() const { return secondModule_; }
  const char* GetSongText() const { return songText_; }
  const int32_t* GetSoundBanks() const { return soundBanks_; }
  bool IsFinalSong() const { return finalSong_ != 0; }

  // --- Frame -----------------------------------------------------------------
  // One frame of a running session (time in ns, frame time in s): 0 while
  // it goes on, else the value the play mode leaves with.
  int32_t Update(int64_t now, float frameTime);
  // Watches a music stream that can fail (extra songs, user MP3 music).
  void CheckStreamError();
  // The fade-in and HUD slide-in at the start of a song.
  void UpdateHudIntro(float frameTime);
  // Re-seeks the script to the music position; answers the frame time that
  // lands the script there (`frameTime` unchanged when no music plays).
  float Resynchronise(int64_t now, float frameTime);
  // Puts the loaded scene back to the start of its song (start and retry).
  void Restart(int64_t now);
  // Before destruction (play types 1 to 5): stops and frees what the load
  // brought, leaving the program-wide singer hidden in its neutral pose.
  void Teardown();
  bool IsEnding() const { return ending_ != 0; }
  bool IsSystemPaused() const { return systemPaused_ != 0; }
  int32_t GetHudIntroState() const { return hudIntroState_; }
  float GetDemoTimeLeft() const { return demoTimeLeft_; }

  // --- Notices ---------------------------------------------------------------
  // The notice window's lines: per kind 0 to 10 that has a notice, its
  // heading then its notices in queue order. `width` gets the largest half
  // byte length of a line.
  void BuildNoticeLines(float* width);
  int32_t GetNoticeLineCount() const { return noticeLineCount_; }
  const char* GetNoticeLine(int32_t index) const {
    return index >= 0 && index < noticeLineCount_ ? noticeLines_[index] : nullptr;
  }
  UnlockNotice* GetNotices() { return notices_; }

  // --- Lyrics ---------------------------------------------------------------
  // Line -1 clears the lyric; another line is copied from the song's lyric
  // table (a line past the table shows nothing). Edit play keeps the colour
  // of its own lines; songs use colour 0.
  void SetLyricLine(int32_t line);
  const char* GetLyricText() const { return lyric_; }
  bool IsLyricShown() const { return lyricShown_ != 0; }
  int32_t GetLyricColourIndex() const { return lyricColour_; }
  void SetLyricColourIndex(int32_t index) { lyricColour_ = index; }

  // --- Bonus sections --------------------------------------------------------
  // Clears the section's score, combo, hits and first note counter; the play
  // variant becomes 1 and the bonus-end flag 0. `silent` keeps the HUD quiet.
  void StartBonusSection(bool silent);
  // The section's whole hit percentage earns its reward on the section score
  // and the score; the play variant becomes 0 and the bonus-end flag 1.
  void EndBonusSection(bool silent);

  // --- Hands -----------------------------------------------------------------
  // Singer 0 or 1, hand 0 left or 1 right, item index or -1: the hand's
  // current item leaves the hand bone, item `item` hangs under it. A singer,
  // hand or item out of range, or a hand without its bone, changes nothing
  // but what can be kept.
  void SetHandItem(int32_t singer, int32_t hand, int32_t item);
  int32_t GetHandItem(int32_t singer, int32_t hand) const;

  // --- Song end --------------------------------------------------------------
  // The song ended (`completed` 0: failed or abandoned, clear rank 0); the
  // result state starts at 0.
  void FinishPlay(int32_t completed, int64_t now);

  // --- State -----------------------------------------------------------------
  int32_t GetMusicSource() const { return musicSource_; }
  void SetMusicSource(int32_t source) { musicSource_ = source; }
  // The extra song's music (music source -2).
  int32_t GetExtraMusicId() const { return extraMp3_; }
  int32_t GetSongSource() const { return songSource_; }
  void SetSongSource(int32_t source) { songSource_ = source; }
  int32_t GetSongId() const { return songId_; }
  void SetSongId(int32_t id) { songId_ = id; }
  // Paused by the player or by the system.
  bool IsPaused() const { return paused_ != 0 || systemPaused_ != 0; }
  void SetPaused(bool paused) { paused_ = paused ? 1 : 0; }
  // Whether singer 0 or 1 is updated by the scene (edit play).
  void SetSingerUpdate(int32_t singer, bool on);
  bool GetSingerUpdate(int32_t singer) const;
  int32_t GetInfoPage() const { return infoPage_; }
  void SetInfoPage(int32_t page) { infoPage_ = page; }
  bool IsSongEnded() const { return songEnded_ != 0; }
  int32_t GetResultState() const { return resultState_; }
  int32_t GetClearRank() const { return clearRank_; }
  int32_t GetScore() const { return score_; }
  int32_t GetGauge() const { return gauge_; }
  int32_t GetLastGrade() const { return lastGrade_; }
  float GetSongEndTime() const { return songEndTime_; }

  // Bonus-section counters, as the judgement and the tests read them.
  struct BonusSection {
    int32_t score;
    int32_t combo;
    int32_t hits;
    int32_t notes[2];
    int32_t percent;
  };
  BonusSection& GetBonusSection() { return bonus_; }

  stage::CStageManager& GetStageManager() { return stages_; }
  stage::CPropManager& GetPropManager() { return props_; }
  CPvScriptPlayer& GetScriptPlayer() { return player_; }
  CPlayHud* GetHud() const { return hud_; }
  PlayCondition& GetPlayCondition() { return condition_; }
  bool GetStaffRollFlag() const { return staffRoll_ != 0; }
  int32_t GetNoteCount() const { return noteCount_; }
  void SetNoteCount(int32_t count) { noteCount_ = count; }
  // Stores the offset (s) and marks it present and not yet applied.
  void SetStartOffset(float seconds);
  bool HasStartOffset() const { return startOffsetPresent_ != 0; }
  float GetStartOffset() const { return startOffset_; }
  void ResetHudIntro();
  void ResetLoadStep() { loadStep_ = 0; }

 private:
  // The singer's ground height in the starting pose.
  static constexpr float kGroundHeight = 0.2f;
  // Load step 100: music, sound banks, counters; the scene becomes ready.
  int32_t FinishLoad(int64_t now);
  // Transform and ground height reset, the neutral face.
  static void SetNeutralPose(CKruPvChara& singer);
  // The counters, flags and end step of a fresh start.
  void ResetPlayCounters();

  CKruPvChara* secondSinger_ = nullptr;
  uint8_t ready_ = 0;
  uint8_t paused_ = 0;
  uint8_t systemPaused_ = 0;
  uint8_t ending_ = 0;
  int32_t pauseMenuState_ = 0;
  uint8_t screenshotRunning_ = 0;
  int32_t loadStep_ = 0;
  int32_t songSource_ = 0;
  int32_t songId_ = -1;
  int32_t loadCounter_ = 0;
  int32_t clearedWord_ = 0;
  int32_t firstModule_ = 0;
  CPvScriptPlayer player_;
  stage::CStageManager stages_;
  stage::CPropManager props_;
  CPlayHud* hud_ = nullptr;
  CScreenShotTask screenshot_;
  ui::CSpriteManager* spriteManager_ = nullptr;
  stage::CModelObject* handModels_[kHandItemModels] = {};
  NodeRef firstHandNodes_[kHandItemModels];
  stage::CModelObject secondHandModels_[kHandItemModels];
  NodeRef secondHandNodes_[kHandItemModels];
  int32_t hands_[4];
  BoneRef firstHandBones_[2];
  BoneRef secondHandBones_[2];
  stage::CExtraContentLoader* extraLoader_ = nullptr;
  Window::CWindowHelp* helpWindow_ = nullptr;
  PlayCondition condition_ = {};
  int32_t secondModule_ = 0;
  int32_t musicSource_ = 0;
  char songText_[kSongTextBytes] = {};
  float effectWeight_ = 1.0f;
  int32_t soundBanks_[kPlaySoundBanks] = {};
  char lyric_[kLyricBytes] = {};
  uint8_t lyricShown_ = 0;
  float demoTimeLeft_ = 0.0f;
  int32_t scriptInitWord_ = 0;  // 7 once the script player is initialised
  int32_t lyricColour_ = 0;
  uint8_t finalSong_ = 0;
  uint8_t returned_ = 0;
  int32_t startOffsetPresent_ = 0;  // also the start frame counter
  uint8_t startOffsetApplied_ = 0;
  float startOffset_ = 0.0f;
  int32_t hudIntroState_ = 0;
  float hudIntroTimer_ = 0.0f;
  float hudIntroDuration_ = 0.0f;
  uint8_t songEnded_ = 0;
  int32_t resultState_ = 0;
  int32_t endCounters_[2] = {};
  int32_t clearRank_ = 0;
  int32_t endWords_[2] = {};
  uint8_t staffRoll_ = 0;
  int32_t endStep_ = 0;
  float comboPosition_[2] = {};
  int32_t gauge_ = 127;
  int32_t score_ = 0;
  int32_t combo_ = 0;
  int32_t maxCombo_ = 0;
  int32_t lastGrade_ = 5;
  int32_t gradeCounts_[5] = {};
  float gradeRate_ = 100.0f;
  int32_t noteCount_ = 0;
  int32_t comboBonusTotal_ = 0;
  int32_t referenceScore_ = 0;
  int32_t referenceNotes_ = 0;
  uint8_t newRecord_ = 0;
  BonusSection bonus_ = {};
  uint8_t sectionMarks_[8] = {};
  int32_t pendingHoldBonus_ = 0;
  int32_t characterIndexes_[2] = {};
  int32_t bodyTypes_[2] = {};
  int32_t pointsEarned_ = 0;
  int32_t affectionChange_ = 0;
  uint8_t theaterInfoOverlay_ = 0;
  uint8_t theaterPaused_ = 0;
  uint8_t theaterScreenshot_ = 0;
  uint8_t workArea_[200] = {};
  int32_t workWords_[3] = {};
  UnlockNotice notices_[kUnlockNotices];
  const char* noticeLines_[kNoticeLines] = {};
  int32_t noticeLineCount_ = 0;
  int32_t singerLoadStep_ = 0;
  uint8_t endRequest_ = 0;
  uint8_t errorShown_ = 0;
  int32_t editDisplayCounter_ = 0;
  int32_t editLoadStep_ = 0;
  uint8_t skipFrame_ = 0;
  uint8_t singerUpdate_[2] = {};
  int32_t extraMp3_ = 0;
  float songEndTime_ = 0.0f;
  int32_t refillRunning_ = 0;
  int32_t refillTotal_ = 0;
  // The edit play's information page (0 none, 1 stage, 2 and 3 singers).
  int32_t infoPage_ = 0;
  // Loader state within a step: the hand item, camera slot or group in hand.
  int32_t handItemIndex_ = 0;
  int32_t loadSubStep_ = 0;
  int32_t soundBankIndex_ = 0;
  // Frames counted after an applied start offset before the resync pause.
  int32_t offsetFrames_ = 0;
  uint8_t inputFlag_ = 0;

  // --- Play mode / pause -----------------------------------------------------
 public:
  // Pauses the music and the clock, dims the UI, opens the pause menu
  // (state 0) and sets paused; answers the menu window's show result.
  int32_t PauseMenu();
  // One frame of the open pause menu (time in ns, frame time in s): the
  // menu's choice resumes the song with the script resynchronised to the
  // music, restarts it, or ends the session (ending, and returned for
  // "RETURN"). 0.
  int32_t UpdatePauseMenu(int64_t now, float frameTime);
  // A running hold whose button is up while the menu is open is broken:
  // the note container cancels it, the pending hold bonus and the hold
  // outcome become 0 and the hold and combo digits are hidden. A held
  // button keeps the hold.
  void CheckHoldWhilePaused();
  // The theater's buttons, every frame of play types 3 (`listPlayback`) and
  // 4: pause and resume, leave with a theater result, restart, the info
  // overlay. `musicTime` is the song's position (s). Nothing while a
  // screenshot runs or after the song has ended.
  void UpdateTheaterControls(bool listPlayback, float musicTime, int64_t now, float frameTime);
  int32_t GetPauseMenuState() const { return pauseMenuState_; }
  bool IsTheaterPaused() const { return theaterPaused_ != 0; }
  bool IsTheaterOverlayShown() const { return theaterInfoOverlay_ != 0; }
  bool HasReturned() const { return returned_ != 0; }
  int32_t GetPendingHoldBonus() const { return pendingHoldBonus_; }
  void SetPendingHoldBonus(int32_t bonus) { pendingHoldBonus_ = bonus; }
  // Set when a screenshot is taken in a viewing session; a pause clears it.
  void SetTheaterScreenshot(bool taken) { theaterScreenshot_ = taken ? 1 : 0; }

  // --- The R screenshot of viewing sessions (CPlaySceneScreenshot.cpp) ------
  // Pauses the music, hides the corner marker and starts the screenshot
  // task; the screenshot and theater-screenshot flags are set.
  void StartPlayScreenShot();
  // Every frame while a screenshot runs: false while it goes on (the object
  // pool paused, the theater's marks hidden). Once it has ended: the corner
  // marker back, the music resumed and resynchronised when it was playing
  // (`frameTime` then the resynchronised one), the flag cleared, the pool
  // resumed and the theater's marks shown again; true.
  bool UpdatePlayScreenShot(int64_t now, float& frameTime);
  bool IsScreenShotRunning() const { return screenshotRunning_ != 0; }
  bool HasTheaterScreenshot() const { return theaterScreenshot_ != 0; }

  // --- Edit play ---------------------------------------------------------------
  // One step of an edit play's load into this scene, kept by the edit
  // session (time in ns): 0 busy, 1 done (the step is then 0 again).
  int32_t LoadEditPlay(int64_t now);
  // After Restart(0) when an edit play ends: the music and the edit's hit
  // sounds stop, the pause and ending flags clear, the scene waits for the
  // next edit play.
  void StopEditPlay();
  int32_t GetEditLoadStep() const { return editLoadStep_; }

  // --- Recording play (play type 9) ------------------------------------------
  // Where an edit playback is (s): the music position plus the script's
  // music time while the music plays, else the script's current time.
  float GetEditPlaybackTime();

 private:
  // The music's position (s), -1 when none can be read.
  float ReadMusicPosition();
  // One frame of a recording play: the edit's recorder runs at the playback
  // time; at the end measure the recording ends (sprites freed, empty hold
  // notes dropped, fade to white, the pause window gone, ending). True when
  // it ended in this frame.
  bool UpdateRecordingPlay(float frameTime);
  // A recording that stops (quit, music error, song end, its end): the
  // recorder's sprites freed and the hold notes left at length 0 dropped.
  void DropRecording();
  // The music resumed and the script resynchronised to it (when the music
  // plays), the clock restarted, the notes shown, the object pool resumed.
  void ResumeSong(int64_t now, float frameTime);
  // The pause menu's closing paths.
  void ResumeFromPause(int64_t now, float frameTime, bool streamFailed);
  void RetryFromPause(int64_t now);
  void ReturnFromPause();
  void EndEditPlayback();
  // Edit play's music source from the edit's song (none without an edit:
  // both music kinds off), and its hit-sound bank loaded into the first
  // sound-bank word (-1 none: hit sounds off).
  void StartEditMusic(const CKruEditData* edit);
  void LoadEditHitSounds(const CKruEditData* edit);
  // The edit's text line whose key is `key` (line 0 when no line has it)
  // with its colour, as the lyric.
  void CopyEditLyricLine(int32_t key);
  // The theater's pause and resume.
  void PauseTheater();
  void ResumeTheater(int64_t now, float frameTime);

  // --- Lyrics display ---------------------------------------------------------
 public:
  // Once a frame: the song title (once the HUD is in), then the lyric line,
  // through the screen print queue.
  void UpdateLyrics(float frameTime);
  // The title in its shadow, grey while the UI is dimmed.
  void DrawSongTitle();
  // The title's alpha (1 after a restart).
  float GetTitleAlpha() const { return titleAlpha_; }
  void SetTitleAlpha(float alpha) { titleAlpha_ = alpha; }

 private:
  float titleAlpha_ = 1.0f;
  // --- Scoring ---------------------------------------------------------------
 public:
  // A judged grade (5: none) becomes counters, combo, score and gauge after
  // the play condition's grade changes. `comboKept` gets 1 for grades 0
  // and 1, `judged` 1 for grades 0 to 4; grade 5 changes nothing.
  void ApplyJudgement(int32_t grade, int32_t& comboKept, int32_t& judged, const Gap::Math::igVec3f& position);
  // The base score of a note, doubled inside a bonus section, with the
  // combo bonus when the combo continues and the reference play's share.
  void AddScore(int32_t base, bool comboContinues, const Gap::Math::igVec3f& position);
  // The grade's gauge change, capped at 255; only for play types below 8,
  // outside bonus sections and never for the final song.
  void UpdateGauge(int32_t grade);
  // The rank indicator's mark for `hits` of `noteCount` notes; 11 needs a
  // song without any grade 4.
  RankMark GetRankMark(int32_t noteCount, int32_t hits) const;
  // Every frame of note-judging play: ticks the running hold's bonus and
  // settles a hold the judge reports ended.
  void UpdateHoldBonus(const Gap::Math::igVec3f& holdPosition, float frameTime);
  // One hold frame: a new hold (`continuing` false) restarts the tick
  // timer; each `interval` passed adds `step` to the pending bonus (inside a
  // bonus section it starts at twice the last grade's score).
  void AddHoldBonus(int32_t step, int32_t lastGrade, const Gap::Math::igVec3f& position, float frameTime,
                    float interval, bool continuing, bool showOnly);
  // Once a frame after the judgement: an empty gauge fails the song unless
  // the condition refills it; a running refill adds 16 a frame.
  void CheckGauge(int64_t now);
  // The HUD's hold pop-up with the pending bonus at the hold's screen point.
  void ShowHoldBonus(const Gap::Math::igVec3f& position, bool rise);
  // Points a clear rank earns on the song's difficulty level (0 for play
  // types 6 and above); kept as the points earned.
  int32_t ComputePoints(int32_t difficulty, int32_t rank, int32_t songId);
  // Gauge / 16 toward zero, the HUD's level.
  int32_t GetGaugeLevel() const { return gauge_ / 16; }
  // Kind 0 to 5 takes that condition's flags and uses; -1 clears it.
  void SetPlayCondition(int32_t kind);
  void ClearPlayCondition();
  // The result of a finished song (completed 0: failed or abandoned): the
  // clear rank, the points, the play record and best values in the save
  // record, the save's points and affections. FinishPlay runs it for the
  // scoring play types.
  void ComputePlayResult(int32_t completed);

  int32_t GetCombo() const { return combo_; }
  int32_t GetMaxCombo() const { return maxCombo_; }
  int32_t GetGradeCount(int32_t grade) const { return grade >= 0 && grade < 5 ? gradeCounts_[grade] : 0; }
  int32_t GetComboBonusTotal() const { return comboBonusTotal_; }
  int32_t GetReferenceScore() const { return referenceScore_; }
  int32_t GetReferenceNotes() const { return referenceNotes_; }
  int32_t GetPointsEarned() const { return pointsEarned_; }
  bool IsNewRecord() const { return newRecord_ != 0; }
  bool IsRefillRunning() const { return refillRunning_ != 0; }
  void SetGauge(int32_t gauge) { gauge_ = gauge; }
  void SetClearRank(int32_t rank) { clearRank_ = rank; }
  // The result pose: the program-wide singer in its starting pose at
  // x 4.8 (the second singer at -4.8), facing forward, blinking by itself,
  // eyes not following, hands empty.
  void PlaceSingersForResult(int64_t now);
  // Both singers change to motion rank + 1 of motion set 0 (rank 0 to 5).
  void PlayResultMotion(int32_t rank);
  // The hand items and hand shapes songs 20, 24, 27, 29, 39, 43 and 45
  // close with; other songs keep their hands.
  void SetResultHandItems(int32_t songId);

  // --- Unlocks ---------------------------------------------------------------
  // Grants: each marks its reward in the game data or save record and, when
  // the reward is new and fewer than 40 notices are queued, queues a notice;
  // true only when it queued one.
  bool GrantSong(int32_t song);
  // Only while the game data's first-clear flag is set, which it clears.
  bool NoticeFirstClear(int32_t song);
  // HARD (2) or EXTREME (3); other difficulties grant nothing.
  bool GrantDifficulty(int32_t song, int32_t difficulty);
  bool GrantModule(int32_t module);
  bool ListModule(int32_t module);
  bool GrantList16(int32_t n);
  bool GrantList24(int32_t n);
  bool GrantItemA(int32_t n);
  bool GrantItemB(int32_t n);
  bool GrantItemC(int32_t n);
  // Collection entries first to last, announced as numbers of kind 9
  // (from entry 1) or 10 (from entry 149).
  bool GrantCollection(int32_t first, int32_t last, int32_t kind);
  // The song-end checks over the song just played, its clear rank and the
  // game data's play type and difficulty; each true when it queued a notice.
  bool CheckNextSongUnlock();
  bool CheckHiddenSongUnlock();
  bool CheckFirstClear();
  bool CheckHardUnlock();
  bool CheckExtremeUnlock();
  bool CheckCompletionRewards();
  bool CheckSongRewards();
  // Every song 0 to 45 cleared somewhere opens collection entry 1; when that
  // is new the staff roll follows the song. Queues no notice.
  void CheckStaffRollUnlock();
  int32_t GetNoticeCount() const { return noticeCount_; }
  // A notice was queued since the count was last cleared.
  bool IsUnlocked() const { return unlocked_ != 0; }
  // Every record empty and the count 0 (the song end's start).
  void EmptyNotices();
  // The count and the unlocked flag back to 0 (next and retry).
  void ClearNoticeCount();

 private:
  bool IsBonusVariant() const;
  // The HUD's combo digits, hidden when a combo breaks.
  void HideComboSprites();
  // The hold being ticked: its screen anchor, whether it ran last frame and
  // the time since its last tick.
  Gap::Math::igVec3f holdPosition_{0.0f, 0.0f, 0.0f};
  uint8_t holdRunning_ = 0;
  float holdTimer_ = 0.0f;
  // The clear rank before the protect condition's cap (the first singer's
  // affection follows it).
  int32_t uncappedRank_ = 0;
  // Queued notices and whether any was queued.
  int32_t noticeCount_ = 0;
  uint8_t unlocked_ = 0;
  // Queues a notice of `kind` with its text; false when 40 are queued.
  bool QueueNotice(int32_t kind, const char* text);
  bool QueueSongNotice(int32_t kind, int32_t song);
  bool RunGrant(const Grant& grant);
  // The play type allows song rewards (0 or 1) and, with `needsClear`, the
  // clear rank is 2 or above.
  bool RewardsAllowed(bool needsClear) const;

  // --- Song end and results --------------------------------------------------
 public:
  // Every frame once the song has ended (time in ns, frame time in s): the
  // result stage, the result screen, the unlock notices and the result
  // menu, or the shorter paths of viewing, demo and edit preview sessions.
  // 0 while it runs, 1 when the session is over, 3 when a demo was ended by
  // a press with time left. A retry or replay restarts the scene instead.
  int32_t SongEndSequence(int64_t now, float frameTime);
  // The HUD the scene drives (owned by whoever made it; null: none).
  void SetHud(CPlayHud* hud) { hud_ = hud; }
  void SetDemoTimeLeft(float seconds) { demoTimeLeft_ = seconds; }
  int32_t GetResultChoice() const { return resultChoice_; }
  int32_t GetNoticePage() const { return noticePage_; }
  int32_t GetNoticePageCount() const { return noticePages_; }

 private:
  // Main path states 0 to 18 and 24 to 25; notices 19 to 23; menu and help
  // window 26 to 31; viewing, demo and edit preview 32 to 39.
  int32_t RunResultStage(int64_t now, float frameTime);
  void RunNotices(float frameTime);
  int32_t RunResultMenu(int64_t now, float frameTime);
  int32_t RunViewingEnd(int64_t now, float frameTime);
  // The finished song's tally rows, result kind, title, level and clear
  // banner, into the HUD.
  void HandResultToHud();
  // State 1: the result stage, the singers' pose and the camera.
  void SetUpResult(int64_t now);
  // State 3: true once the singers have slid to the centre.
  bool SlideSingersIn(float frameTime);
  void StartResultMusic();
  // The leaving steps shared by the menu and the viewing paths: music,
  // the program-wide singer's motion, the stage.
  void LeaveResultStage();
  // Both singers and their ground shadows shown or hidden.
  void ShowResultSingers(bool shown);
  // The notice count, the lines and the unlocked flag back to 0.
  void ForgetNotices();
  float endTimer_ = 0.0f;
  float endDuration_ = 0.0f;
  int32_t resultChoice_ = -1;
  // The program-wide singer alone ends the session (no slide, no unlocks).
  uint8_t soloResult_ = 0;
  uint8_t replayAfterViewing_ = 0;
  float slideOffset_ = 0.0f;
  int32_t noticePages_ = 0;
  int32_t noticePage_ = 1;
  // The embedded HUD; `hud_` points at it from its load to the teardown.
  CPlayHud hudRecord_;

  // --- Hand items, props, effect groups, demo banner, press sound ------------
 public:
  // Play type 5: the demo banner (sprite 6 of sprite group 1) shown in full
  // colour.
  void ShowDemoBanner();
  // A press on no note: one of the eight note buttons pressed this frame
  // plays the chosen hit-sound set's sound.
  void PlayPressSound();
  // Kind 0 to 5: rectangle 1 and the kind's three lines through the screen
  // print queue; another kind does nothing.
  void ShowConditionInfo(int32_t kind);
  // The model of hand item `item` of singer 0 or 1 and its node (null when
  // not loaded), and the bone-select node of a hand (null when unbound).
  const stage::CModelObject* GetHandItemModel(int32_t singer, int32_t item) const;
  NodeRef GetHandItemNode(int32_t singer, int32_t item) const;
  BoneRef GetHandBone(int32_t singer, int32_t hand) const;

 private:
  // Load step 6: the first singer's hand bones, then one hand item a call;
  // true at the end of the song's list.
  bool LoadHandItemStep(const int32_t* record);
  // Load step 99: the second singer's hand bones and clones of the items.
  void CloneHandItems(int64_t now);
  // Detaches every hand item and releases the models, bones unbound.
  void ReleaseHandItems();
  // Load step 11: one prop of the song's list a call; true at its end.
  bool LoadPropStep(const int32_t* record);
  // Load step 16: the song's effect groups; 0 while busy.
  int32_t LoadEffectGroups(const int32_t* record);
  // Load step 20 and its release at teardown.
  int32_t LoadDemoBanner();
  void FreeDemoBanner();
  uint8_t handBonesBound_[2] = {};
  uint8_t demoBannerLoaded_ = 0;

  // --- The result's system save -----------------------------------------------
  // Requests the autosave, runs it until it ends and reports that once: 1
  // in the call it is done (the same call when nothing is to be written),
  // else 0.
  int32_t RunAutoSave();
  int32_t autoSaveStep_ = 0;

  // --- The result menu's help-item window (CPlaySceneHelpWindow.cpp) ----------
  // Opens the window for choice 0; a refused window is remembered so that
  // state 28 goes straight back to the menu.
  void OpenHelpWindow();
  // State 28: the window, its guide and the chosen item's description;
  // CROSS closes it.
  void RunHelpWindow();
  uint8_t helpWindowOpened_ = 0;

  // --- Extra-content songs and modules (CPlaySceneExtraSong.cpp) --------------
 public:
  // The scene's loader of extra songs and modules (null once torn down).
  stage::CExtraContentLoader* GetExtraLoader() const { return extraLoader_; }
  // The extra song's record while an extra song (id 47 and above) is
  // loaded or played; null otherwise.
  const stage::ExtraSongRecord* GetExtraRecord() const;

 private:
  // The loader's steps that differ for an extra song (IsExtraSongStep).
  int32_t LoadExtraSongStep(int64_t now);
  // The extra song's singer files for a built-in module, the hand items,
  // props, effects and cameras from its record, one step a call: false
  // while busy.
  bool LoadExtraHandItemStep();
  bool LoadExtraPropStep();
  int32_t LoadExtraEffectGroups();
  // The extra song has a second singer (its second singer's motion sets).
  bool HasExtraSecondSinger() const;
  // The extra song's motion set for a body type (the first set when it has
  // one singer).
  int32_t ExtraMotionSet(int32_t bodyType, bool second) const;
  // The extra song's music started from its beginning: false when it
  // cannot start.
  bool StartExtraMusic();
  // The last read of the file loader failed (extra files are checked).
  static bool ExtraReadFailed();
  // Allocates the extra-content loader (construction) and frees it.
  void CreateExtraLoader();
  void FreeExtraLoader();
  // One prop into the next prop slot: false while the prop manager loads.
  bool LoadPropEntry(const SongPropEntry& entry);
  // The first singer's hand bones, bound once a load (hands emptied first).
  void BindFirstHandBones();
};

// The selected extra song's level for difficulty 0 to 3 (0 outside).
int32_t GetExtraSongLevel(int32_t difficulty);

// The time (s) of the script's stop: the TIME parameter before the first
// opcode 32 (0 when there is none, or when it is the first word).
float GetScriptEndTime(const int32_t* words, int32_t wordCount);

}  // namespace play
