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
  int32_t id;  // -1 none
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
  int32_t lyricColour_ = 0;
  uint8_t finalSong_ = 0;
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
};

}  // namespace play
