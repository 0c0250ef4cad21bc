// The notes of a rhythm play and the judge of the player's presses. The
// script player adds a note when the song reaches its note event; the note
// flies for its flight time from its start to its target, and once a frame
// the judge turns the frame's presses and releases into at most one grade:
// 0 to 3 by timing window, 4 a miss or wrong press, 5 nothing judged.
// Presses are only ever judged against the oldest listed note.
//
// The same per-frame call runs the note visuals: each note shows a target
// model (render-layer target 7), a flying model that travels with a
// sideways wave (target 8), an appear effect played once at the target
// (target 8) and a trail ribbon under one of five attribute sets (target
// 6); a judged note shows a hit effect of the object pool (target 8).
//
// One program-wide object (GetNoteContainer); its staged set-up runs once,
// Reset empties it for every play. Every operation but Init does nothing
// on a container that is not initialized. Main thread only.
#pragma once

#include <cstdint>

#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igAttrSet.h"
#include "game/play/CNoteSlot.h"

class CGameData;
class CObjectPool;
class CPadState;

namespace Gap::Gfx {
class igVisualContext;
}

namespace stage {
class CRenderLayers;
class CSceneCamera;
}  // namespace stage

namespace play {

inline constexpr int32_t kNoteSlotCount = 15;
inline constexpr int32_t kTrailSetCount = 5;
inline constexpr int32_t kHoldClockCount = 8;
inline constexpr int32_t kHitSoundCount = 9;
inline constexpr int32_t kPressWindowCount = 4;

enum NoteGrade : int32_t { kGradeMiss = 4, kGradeNone = 5 };

enum HoldOutcome : uint8_t {
  kHoldOutcomeNone = 0,
  kHoldOutcomeGood = 1,   // released in window 0 or 1
  kHoldOutcomeFair = 2,   // released in window 2 or 3, or pressed in window 3
  kHoldOutcomeEarly = 3,  // released too early
  kHoldOutcomeLate = 4,   // held too long
};

// A timing window over the remaining time, seconds; both bounds inclusive.
struct PressWindow {
  float upper;
  float lower;
};

class CNoteContainer {
 public:
  // Render-layer attach targets of the note visuals.
  static constexpr int32_t kTrailTarget = 6;
  static constexpr int32_t kTargetTarget = 7;
  static constexpr int32_t kFlyingTarget = 8;
  // Files: the note models, then the five trail images.
  static constexpr int32_t kNoteModelFile = 74;
  static constexpr int32_t kFirstTrailImageFile = 75;
  // Set-up steps.
  static constexpr int32_t kStepStart = 0;
  static constexpr int32_t kStepPreload = 1;
  static constexpr int32_t kStepAppear = 2;
  static constexpr int32_t kStepTargets = 3;
  static constexpr int32_t kStepFlying = 4;
  static constexpr int32_t kStepFirstImage = 5;
  static constexpr int32_t kStepFinish = 100;
  // The shortest flight a note gets, one frame of 1/60 s: a later note
  // event would otherwise give an infinite or negative playback rate.
  static constexpr float kMinFlightTime = 1.0f / 60.0f;
  // Hold trails are sized from at most this many seconds of hold.
  static constexpr float kMaxTrailHoldSeconds = 60.0f;

  // Slots, models and references empty, hit-sound ids -1, fly time 1.0.
  CNoteContainer();
  CNoteContainer(const CNoteContainer&) = delete;
  CNoteContainer& operator=(const CNoteContainer&) = delete;

  // The staged set-up, one step per call: 0 while busy, 1 when done. A
  // container already initialized only resets its per-play fields. A
  // missing note model file leaves the notes without models, a missing
  // trail image leaves its trail untextured; neither stops the set-up.
  int32_t Init();
  // Empties the container for a new play.
  void Reset();

  // Adds a note of kind 0 to 11 due `fly time - elapsed` seconds from now:
  // its slot index, or -1 when no slot is free, the kind is outside 0 to
  // 11 or the container is not initialized.
  int32_t AddTarget(int32_t kind, const Gap::Math::igVec3f& target, const Gap::Math::igVec3f& start, int64_t startTime,
                    bool endMarker, float elapsed);
  // Wave amplitude, and 180 x |halfCycles| degrees of wave per flight; a
  // negative count starts half a period on.
  void SetTargetWave(int32_t slot, float amplitude, int32_t halfCycles);
  void SetFlyTime(float seconds);
  // Hold clock `index` (0 to 7; others are ignored) becomes `seconds`.
  void SetHoldLength(int32_t index, float seconds);
  void SetSkipNextNote(bool skip);
  bool GetSkipNextNote() const { return _skipNextNote != 0; }
  void SetHitSounds(const int32_t (&ids)[kHitSoundCount]);
  void SetHitSoundsOn(bool on);

  bool IsHoldActive() const { return _holding != 0; }
  int32_t GetHoldOutcome() const { return _holdOutcome; }
  void SetHoldOutcome(int32_t outcome) { _holdOutcome = static_cast<uint8_t>(outcome); }
  void SetCancelHold(bool cancel) { _cancelHold = cancel ? 1 : 0; }
  // ButtonBitToIndex of the button that started the current hold.
  int32_t GetHoldButtonIndex() const;
  void SetHoldMissed(bool missed) { _holdMissed = missed ? 1 : 0; }
  bool GetHoldMissed() const { return _holdMissed != 0; }

  // Once a frame during play, at absolute time `now` (ns) and `frameTime`
  // seconds after the last: both result words become 5 and the first
  // receives the grade; `position` the graded note's target. The caller
  // sets `input` to 1; the judge clears it when a note consumed the press,
  // and whenever the hit sounds are off. Then every note is advanced, and
  // passes when it is 0.13 s late. Nothing while not initialized.
  void Judge(int64_t now, int32_t (&result)[2], Gap::Math::igVec3f& position, uint8_t& input, float frameTime);
  bool HasNotes() const { return _head != nullptr; }

  // Visuals.
  void AttachNote(CNoteSlot& slot);
  void DetachNote(CNoteSlot& slot);
  // Detaches every listed note and its appear effect while hidden; Show
  // puts them back.
  void HideNotes();
  void ShowNotes();
  // The object-pool effect of a grade (effect type = grade + 1) at
  // `position`, started at `time` (ns).
  void ShowHitEffect(int32_t effectType, const Gap::Math::igVec3f& position, float time);
  // The trail geometry for the slot's vertex count (nothing when built).
  void BuildTrail(CNoteSlot& slot);
  void InitTrail(CNoteSlot& slot);
  void UpdateTrail(CNoteSlot& slot, float frameTime);
  // The edit screen's update: models at `now`, appear effects stopped,
  // targets frozen at time 0.
  void UpdateStill(int64_t now);

  // State for the play scene and tests.
  bool IsInitialized() const { return _initialized != 0; }
  int32_t GetAttachedCount() const { return _attachedCount; }
  float GetFlyTime() const { return _flyTime; }
  float GetHoldClock(int32_t index) const { return _holdClocks[index & (kHoldClockCount - 1)]; }
  int32_t GetHoldReadIndex() const { return _holdReadIndex; }
  bool IsRelocked() const { return _relock != 0; }
  CNoteSlot* GetHead() const { return _head; }
  CNoteSlot& GetSlot(int32_t index) { return _slots[index]; }
  Gap::Sg::igAttrSet* GetTrailSet(int32_t index) const { return _trailSets[index]; }
  Gap::Attrs::igTextureAttr* GetTrailTexture(int32_t index) const { return _trailTextures[index]; }
  static constexpr PressWindow kPressWindows[kPressWindowCount] = {
      {0.03f, -0.03f}, {0.07f, -0.07f}, {0.10f, -0.10f}, {0.13f, -0.13f}};

 private:
  // One judgement of a frame: the grade, the effect type it shows (0 none)
  // and where.
  struct Verdict {
    int32_t grade = kGradeNone;
    int32_t effectType = 0;
    Gap::Math::igVec3f position{0.0f, 0.0f, 0.0f};
  };

  int32_t RunSetupStep();
  void BuildNoteModels(int32_t step);
  bool LoadTrailImage(int32_t set);
  void MakeTrailSet(int32_t set, Gap::Gfx::igImage* image);
  void FinishSetup();
  void ClearPlayState();

  // Judging.
  int32_t HitSoundVariant() const;
  void PlayHitSound(int32_t variant) const;
  void JudgeHead(CNoteSlot& head, Verdict& verdict);
  void JudgePress(CNoteSlot& head, Verdict& verdict);
  void JudgeHoldPress(CNoteSlot& head, int32_t pressed, Verdict& verdict);
  void JudgeHolding(Verdict& verdict, float frameTime);
  // A passing note, removed: the note the per-note loop goes on with.
  CNoteSlot* PassNote(CNoteSlot& note, Verdict& verdict);
  void AdvanceNotes(int64_t now, float frameTime, Verdict& verdict);
  void RemoveNote(CNoteSlot& slot);
  void Unlink(CNoteSlot& slot);

  // Visual steps of one note and frame.
  void StepPop(CNoteSlot& slot, float frameTime);
  void StepFade(CNoteSlot& slot);
  void StepReleaseFade(CNoteSlot& slot);
  void StepFlight(CNoteSlot& slot, float frameTime);
  void UpdateNoteModels(CNoteSlot& slot, int64_t now);
  void SetWaveAxis(CNoteSlot& slot);
  int32_t TrailSetOf(const CNoteSlot& slot) const;
  int32_t HoldTrailVertices();

  uint8_t _initialized = 0;
  int32_t _setupStep = kStepStart;
  stage::CRenderLayers* _layers = nullptr;
  stage::CSceneCamera* _camera = nullptr;
  CPadState* _pad = nullptr;
  CObjectPool* _pool = nullptr;
  CGameData* _gameData = nullptr;
  Gap::Gfx::igVisualContext* _context = nullptr;
  Gap::Core::igSmartPointer<Gap::Sg::igAttrSet> _trailSets[kTrailSetCount];
  Gap::Core::igSmartPointer<Gap::Attrs::igBlendStateAttr> _blendStates[kTrailSetCount];
  Gap::Core::igSmartPointer<Gap::Attrs::igBlendFunctionAttr> _blendFunctions[kTrailSetCount];
  Gap::Core::igSmartPointer<Gap::Attrs::igTextureStateAttr> _textureStates[kTrailSetCount];
  Gap::Core::igSmartPointer<Gap::Attrs::igTextureBindAttr> _textureBinds[kTrailSetCount];
  int32_t _attachedCount = 0;
  CNoteSlot* _head = nullptr;
  CNoteSlot _slots[kNoteSlotCount];
  float _flyTime = 1.0f;
  Gap::Core::igSmartPointer<Gap::Attrs::igTextureAttr> _trailTextures[kTrailSetCount];
  int32_t _hitSoundIds[kHitSoundCount];
  uint8_t _notesHidden = 0;
  uint8_t _hitSoundsOn = 0;
  float _holdClocks[kHoldClockCount] = {};
  int32_t _holdReadIndex = 0;
  uint8_t _holding = 0;
  uint8_t _skipNextNote = 0;
  uint8_t _releaseFade = 0;
  uint8_t _holdOutcome = kHoldOutcomeNone;
  int32_t _holdWriteIndex = 0;
  int16_t _holdButton = 0;
  int16_t _heldMask = 0;
  int16_t _relock = 0;
  uint8_t _holdFailed = 0;
  uint8_t _holdPressJudged = 0;
  uint8_t _holdMissed = 0;
  uint8_t _cancelHold = 0;
  // The judge's own state (one container, so one of each).
  float _relockTimer = 0.0f;
  Gap::Math::igVec3f _lastMissPosition{0.0f, 0.0f, 0.0f};
  uint8_t _hideTarget = 0;
};

// The program's note container, set up by the play, edit and hub loaders.
CNoteContainer& GetNoteContainer();

}  // namespace play
