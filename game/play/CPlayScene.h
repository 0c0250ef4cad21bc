// The play scene: the record of one rhythm-play session. It embeds the script
// player and the stage and prop managers, keeps the hand-item models, the
// singers' modules, the music source, the play condition, the lyric line and
// every play counter. The play mode (or the edit session) owns it from its
// load to its teardown. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "game/play/CPvScriptPlayer.h"
#include "game/stage/CModelObject.h"
#include "game/stage/CPropManager.h"
#include "game/stage/CStageManager.h"

namespace Window {
class CWindowHelp;
}
namespace ui {
class CSpriteManager;
}

namespace play {

class CExtraSongLoader;
class CPlayHud;
class CScreenShot;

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
  CScreenShot* screenshot_ = nullptr;
  ui::CSpriteManager* spriteManager_ = nullptr;
  stage::CModelObject* handModels_[kHandItemModels] = {};
  NodeRef firstHandNodes_[kHandItemModels];
  stage::CModelObject secondHandModels_[kHandItemModels];
  NodeRef secondHandNodes_[kHandItemModels];
  int32_t hands_[4];
  BoneRef firstHandBones_[2];
  BoneRef secondHandBones_[2];
  CExtraSongLoader* extraLoader_ = nullptr;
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
};

// The time (s) of the script's stop: the TIME parameter before the first
// opcode 32 (0 when there is none, or when it is the first word).
float GetScriptEndTime(const int32_t* words, int32_t wordCount);

}  // namespace play
