// The music-video script player: runs a script (PvScript.h) against the song
// clock. Every play frame it executes the instructions whose time has come:
// it hands notes to the note container, sets the fly time and the hold
// clocks, shows lyrics, starts the music, opens and closes bonus sections,
// and passes every instruction on singers, cameras, stages, pictures, effect
// models and edit singers to ExecuteEffect. Seek rebuilds the state of the
// script at a time by walking it from the start; Rewind restarts it. The
// script is a fixed array inside the player: executing allocates nothing.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/igVec3f.h"
#include "game/play/PvScript.h"

class CGameData;
class CKruEditData;
class CObjectPool;
class CSoundManager;
namespace stage {
class CKruPvChara;
class CPropManager;
class CRenderLayers;
class CSceneCamera;
class CStageManager;
}  // namespace stage

namespace play {

using stage::CKruPvChara;
class CNoteContainer;
class CPlayScene;

class CPvScriptPlayer {
 public:
  // ExecuteEffect's seek distance outside a seek.
  static constexpr int64_t kNotSeeking = -1;
  static constexpr int32_t kEffectSlots = 6;
  static constexpr int32_t kEditInfoValues = 14;

  // Not initialised, not playing, words zero, load step 0, start time -1,
  // edit values and flags 0, motion anchors cleared.
  CPvScriptPlayer();
  CPvScriptPlayer(const CPvScriptPlayer&) = delete;
  CPvScriptPlayer& operator=(const CPvScriptPlayer&) = delete;

  // Staged, once a frame: requests script `fileId` (from the extra-content
  // archive when `extra`), copies at most the script's limit of its bytes
  // and initialises. 0 while busy, 1 when done; a read without data leaves
  // the player uninitialised (and, from extra content, marked missing).
  int32_t Load(int32_t fileId, CPlayScene* scene, CKruPvChara* first, CKruPvChara* second, stage::CStageManager* stages,
               stage::CPropManager* props, bool extra);
  // Initialisation after a load, on the words already held.
  void Init(CPlayScene* scene, CKruPvChara* first, CKruPvChara* second, stage::CStageManager* stages,
            stage::CPropManager* props);
  // Initialisation for edit play: copies the whole word array from `words`
  // (null keeps the words held), binds the game data's edit data and resets
  // its playback.
  void InitFromMemory(const int32_t* words, CPlayScene* scene, CKruPvChara* first, stage::CStageManager* stages,
                      stage::CPropManager* props);

  // Once a play frame: the clock starts on the first call; then every due
  // instruction runs.
  void Update(int64_t now, float frameTime);
  // One instruction at the program counter. 1 to go on in this frame, 0 to
  // wait for the next one (or when the script ended). `lateness` is how far
  // script time is past the last time instruction (s); `musicStarted` is set
  // when the music-start instruction ran.
  int32_t Execute(int64_t now, int64_t scriptTime, float* lateness, uint8_t* musicStarted);
  // Rewinds, then walks the script from the start up to `seconds` so that
  // everything but the notes reaches its state at that time; the clock then
  // reads `seconds` at `now`.
  void Seek(int64_t now, float seconds);
  // The clock alone: it reads `seconds` at `now`.
  void SeekTo(int64_t now, float seconds);
  // Program counter and clocks to the start, every visible effect undone.
  void Rewind();
  // Forgets the references and stops; not initialised afterwards.
  void Stop();

  // Note instructions of the script (or, for `edit`, the edit's note count).
  int32_t CountNotes(bool edit);
  // Script time (s) at which the music started, less the edit's preroll.
  float GetMusicTime() const;
  // The bonus-section state at word `index`: the last section instruction
  // before it that counts gives 1 for an end, 2 for a start; none gives 0.
  // `difficulty` -1 reads the edit-script form (26, value); another reads
  // the song form (26, difficulty, value) and counts only that difficulty's
  // sections. The instructions are walked from word 0, so a parameter word
  // is never taken for an opcode.
  static int32_t FindBonusValue(const int32_t* words, int32_t index, int32_t difficulty);
  // The end marker of the pending edit hold note, `lateness` s late.
  void AddEndMarker(int64_t now, float lateness);

  // The edit information overlay (play types above 7).
  void SetInfoOverlay(bool on);
  void UpdateInfoOverlay();
  void DrawEditInfo();

  bool IsInitialized() const { return initialized_ != 0; }
  bool IsPlaying() const { return playing_ != 0; }
  bool IsScriptMissing() const { return scriptMissing_ != 0; }
  int32_t* GetScriptWords() { return words_; }
  int32_t GetProgramCounter() const { return pc_; }
  int64_t GetStartTime() const { return startTime_; }
  int64_t GetSeekOffset() const { return seekOffset_; }
  float GetCurrentTime() const { return currentTime_; }
  float GetTimeStep() const { return timeStep_; }
  float GetLastFlyTime() const { return lastFlyTime_; }
  int32_t GetHoldWriteIndex() const { return holdWriteIndex_; }
  int32_t GetBonusState() const { return bonusState_; }
  int32_t GetNoteCount() const { return noteCount_; }
  int32_t GetCurrentSinger() const { return currentSinger_; }
  // The object-pool handle held in effect handle slot `slot` (0 to 5); -1
  // for none or another slot.
  int32_t GetEffectHandle(int32_t slot) const { return slot >= 0 && slot < kEffectSlots ? effectHandles_[slot] : -1; }
  // Edit information value `index` (0 to 13); -1 outside.
  int32_t GetEditInfo(int32_t index) const { return index >= 0 && index < kEditInfoValues ? editInfo_[index] : -1; }
  bool IsMouthLocked(int32_t singer) const { return (singer == 0 || singer == 1) && mouthLocks_[singer] != 0; }

  // The recording-input flag: a real-time recording sets it while a hold
  // note or a mark run is in progress; a recording play opens no pause menu
  // while it is set.
  void SetRecordingInput(bool on) { recordingInput_ = on ? 1 : 0; }
  bool IsRecordingInput() const { return recordingInput_ != 0; }

 private:
  struct MotionAnchor {
    uint8_t armed;
    int32_t motion;
    int64_t time;
  };
  struct EditNote {
    int32_t kind;
    float targetX;
    float targetY;
    float angle;
    float holdMs;
    float flyTime;
    float startDistance;
    float waveAmplitude;
    int32_t waveHalfCycles;
    int64_t endMarkerTime;
    uint8_t endMarkerPending;
  };

  void ClearMotionAnchors();
  void ResetEditNote();
  bool IsEditPlay() const;
  bool IsNoteFree() const;
  bool CornerMarkerOn() const;
  // Words the instruction at `pc` takes, its opcode word included.
  int32_t InstructionWords(int32_t pc) const;
  // The note container's part (CPvScriptPlayerNotes.cpp).
  void BindNoteContainer();
  void ResetNoteContainer();
  bool SkipNextNote() const;
  // Sets a fly time above 0 (others are ignored) and remembers it.
  void SetFlyTime(float seconds);
  // Writes hold clock [hold write index], wrapping from 8 to 0 first.
  void WriteHoldClock(float seconds);
  // Screen position (pixels) and approach into scene space for a note.
  void NotePositions(float x, float y, float angle, float distance, Gap::Math::igVec3f& target,
                     Gap::Math::igVec3f& start) const;
  void ExecuteNote(const int32_t* p, int64_t now, float lateness);
  void ExecuteEditNote(const int32_t* p, int64_t now, int64_t scriptTime, float lateness);
  // AddTarget for the edit note record, then its wave.
  void AddEditTarget(int64_t now, uint8_t endMarker, float elapsed);
  void StartMusic(float offset, bool seeking);
  void ExecuteBonus(const int32_t* p);
  // Every instruction of singers, cameras, stages, pictures, effect models
  // and edit singers. `seekAgo` is T minus the instruction's time while a
  // seek walks the script, else kNotSeeking.
  void ExecuteEffect(int32_t opcode, const int32_t* params, int64_t now, int64_t seekAgo);
  // The parts of ExecuteEffect, by what they act on
  // (CPvScriptPlayerEffects*.cpp); each answers whether it knew the opcode.
  // `at` is the absolute time at which the instruction is due: now, or
  // now - seekAgo while seeking.
  bool ExecuteSingerEffect(int32_t opcode, const int32_t* p, int64_t now, int64_t at);
  bool ExecuteStageEffect(int32_t opcode, const int32_t* p, int64_t now, int64_t seekAgo);
  bool ExecuteEffectModel(int32_t opcode, const int32_t* p, int64_t now);
  bool ExecuteEditEffect(int32_t opcode, const int32_t* p, int64_t now, int64_t at);
  // A seek over the edit camera instruction starts its move in the edit
  // data (in play the edit's playback moves the camera).
  void StartEditCameraMove(const int32_t* p);
  // Shows effect group `group` at (x, y, z) from `now`: its handle, or -1
  // when nothing was shown.
  int32_t ShowEffectGroup(int32_t group, float x, float y, float z, int64_t now);
  // Hides the model held in handle slot `slot` (0 to 5), if any.
  void HideEffectSlot(int32_t slot);
  // The singer of a singer parameter, made the current singer; null for a
  // singer outside 0 and 1 or one that is not present.
  CKruPvChara* TakeSinger(int32_t singer);
  // The singers' part of Rewind: starting motion, no look at the camera.
  void RewindSingers();
  // The seek's walk from word 0 to the target time.
  void SeekWalk(int64_t now, int64_t target);

  uint8_t initialized_ = 0;
  int32_t loadStep_ = 0;
  uint8_t playing_ = 0;
  int32_t words_[kPvScriptWords] = {};
  int32_t pc_ = 0;
  int64_t startTime_ = -1;
  int64_t seekOffset_ = 0;
  float currentTime_ = 0.0f;
  float musicTime_ = 0.0f;
  int32_t effectHandles_[kEffectSlots];
  int64_t cameraAnchor_ = 0;
  MotionAnchor motionAnchors_[2];
  int32_t editInfo_[kEditInfoValues] = {};
  uint8_t infoOverlay_ = 0;
  int64_t lyricTimeOut_ = 0;
  int32_t currentSinger_ = 0;
  EditNote editNote_;
  float lastTimeWord_ = 0.0f;
  float timeStep_ = 0.0f;
  int32_t noteCount_ = 0;
  float lastFlyTime_ = 0.0f;
  int32_t holdWriteIndex_ = 0;
  int32_t bonusState_ = -1;
  uint8_t mouthLocks_[2] = {};
  uint8_t scriptMissing_ = 0;
  // Set by a note instruction's end-marker flag: that note and every further
  // one up to the next time instruction mark the end of a hold note.
  uint8_t endMarkerFlag_ = 0;
  uint8_t recordingInput_ = 0;

  stage::CRenderLayers* layers_ = nullptr;
  CPlayScene* scene_ = nullptr;
  stage::CSceneCamera* camera_ = nullptr;
  CKruPvChara* singers_[2] = {};
  CObjectPool* objectPool_ = nullptr;
  CNoteContainer* notes_ = nullptr;
  stage::CStageManager* stages_ = nullptr;
  stage::CPropManager* props_ = nullptr;
  CGameData* gameData_ = nullptr;
  CSoundManager* sound_ = nullptr;
  CKruEditData* editData_ = nullptr;
};

}  // namespace play
