// The edit being worked on in edit mode, as far as the resource catalogues
// read it: the edit's resource slots and the user rows that continue each
// built-in catalogue. Both are parts of the edit's saved body, so every
// word in them may hold whatever a saved file brought: the lookups check
// each slot and id against its table and never follow a user row's
// prop-list word. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/igVec3f.h"
#include "game/app/CatalogueRows.h"

// The resource slot table: catalogue ids, -1 for an empty slot.
inline constexpr int32_t kEditSlotTableSize = 71;
inline constexpr int32_t kEditStageSlotFirst = 0;
inline constexpr int32_t kEditStageSlotCount = 20;
inline constexpr int32_t kEditMotionSlotFirst = 20;
inline constexpr int32_t kEditMotionSlotCount = 30;
// The edit's hit-sound set: in the table, but of no catalogue.
inline constexpr int32_t kEditHitSoundSetEntry = 50;
inline constexpr int32_t kEditHandItemSlotFirst = 51;
inline constexpr int32_t kEditHandItemSlotCount = 10;
inline constexpr int32_t kEditEffectSlotFirst = 61;
inline constexpr int32_t kEditEffectSlotCount = 10;

// The user rows of the four catalogues, one block in this order.
struct EditUserRows {
  stage::StageCatalogueRow stages[stage::kUserCatalogueRows];
  stage::MotionCatalogueRow motions[stage::kUserCatalogueRows];
  stage::HandItemCatalogueRow handItems[stage::kUserCatalogueRows];
  stage::EffectCatalogueRow effects[stage::kUserCatalogueRows];
};
static_assert(sizeof(EditUserRows) == 57120, "the user rows' size");
static_assert(offsetof(EditUserRows, motions) == 13260, "the user motion rows' offset");
static_assert(offsetof(EditUserRows, handItems) == 27540, "the user hand-item rows' offset");
static_assert(offsetof(EditUserRows, effects) == 41820, "the user effect rows' offset");

class CKruEditData {
 public:
  // Every slot empty but motion slot 0 (motion 0) and the hit-sound set
  // (0); every user row zero, so absent.
  CKruEditData();

  int32_t* GetSlotTable() { return slots_; }

  // The value of a change list in effect at measure `m`: the list is 600
  // start measures (ascending, -1 ends it) followed by their 600 values; 0
  // before the first change.
  static int32_t ChangeValueAt(const int32_t* list, int32_t m);
  EditUserRows& GetUserRows() { return userRows_; }

  // The row of the id in that slot: null for a slot outside the kind's
  // range, an empty slot, or an id that names no row.
  const stage::StageCatalogueRow* GetStageEntry(int32_t slot);
  const stage::MotionCatalogueRow* GetMotionEntry(int32_t slot);
  const stage::HandItemCatalogueRow* GetHandItemEntry(int32_t slot);
  const stage::EffectCatalogueRow* GetEffectEntry(int32_t slot);

  // The row of catalogue id `id`: the built-in row below the built-in
  // count, else user row id - count while that row's name is not empty;
  // null for a negative id, one past the user rows, or an empty user row.
  // A user row found has its name's last byte cleared and, for a stage, its
  // prop-list word set to null: user stages have no prop list.
  const stage::StageCatalogueRow* FindStageEntry(int32_t id);
  const stage::MotionCatalogueRow* FindMotionEntry(int32_t id);
  const stage::HandItemCatalogueRow* FindHandItemEntry(int32_t id);
  const stage::EffectCatalogueRow* FindEffectEntry(int32_t id);

  // --- What edit play calls; edit mode gives the timeline its behaviour ----
  // Playback back to its start: time 0, the playback byte := `value`.
  void ResetPlayback(int32_t value);
  // Advances playback part 0 (camera), 1 (singer moves) or 2 (eye presets);
  // with `advance` the playback time first grows by `seconds`.
  void SeekPlayback(int32_t part, int32_t advance, float seconds);
  float GetPlaybackTime() const { return playbackTime_; }
  // The timeline position of script time `seconds`: measure, slot within
  // the measure and absolute slot (all 0 until the edit has a tempo map).
  void SecondsToSlot(float seconds, int32_t* measure, int32_t* slotInMeasure, int32_t* slot) const;
  // Seconds that `count` slots last from absolute slot `slot` (0 without a
  // tempo map).
  float SlotSpanSeconds(int32_t slot, int32_t count) const;
  // Preroll (s) of an edit on a user music file, else 0.
  float GetPreroll() const { return 0.0f; }
  // --- The edit singers and the stage effect, as edit play sets them -------
  // Each keeps the value it was given for singer 0 or 1 (others are
  // ignored); edit mode applies them to its singers and effects.
  void SetSingerMotion(int32_t singer, int32_t slot, int64_t time, float rate, float start, bool blend, bool force);
  int32_t SetSingerExpression(int32_t singer, int32_t preset);
  int32_t SetSingerFaceValue(int32_t singer, int32_t shape, float seconds);
  void SetSingerShown(int32_t singer, int32_t shown);
  void SetSingerAutoFace(int32_t singer, int32_t value);
  void SetSingerHandItems(int32_t singer, int32_t slot);
  void SetSingerEnabled(int32_t singer, bool on);
  void SetSingerExtraModel(int32_t singer, bool on);
  // Effect slot -1 stops every stage effect.
  void PlayStageEffect(int32_t slot, int64_t start, float speed);
  struct SingerValues {
    int32_t motion = -1;
    int32_t expression = -1;
    int32_t faceValue = -1;
    int32_t shown = -1;
    int32_t autoFace = -1;
    int32_t handItems = -1;
    int32_t enabled = -1;
    int32_t extraModel = -1;
  };
  const SingerValues& GetSingerValues(int32_t singer) const { return singers_[singer & 1]; }
  int32_t GetStageEffect() const { return stageEffect_; }

  // --- The edit camera move ---------------------------------------------
  // A camera placed by eye, target and up vector.
  struct CameraKey {
    Gap::Math::igVec3f eye;
    Gap::Math::igVec3f target;
    Gap::Math::igVec3f up;
  };
  // A move between two keys along the speed curve of the two ease values;
  // all zero (inactive) until started.
  struct CameraMove {
    uint8_t active = 0;
    float duration = 0.0f;
    float elapsed = 0.0f;
    CameraKey from{};
    CameraKey to{};
    float easePoint = 0.0f;
    float easeStrength = 0.0f;
    float progress = 0.0f;
  };
  // Starts a move from `from` to `to` over `seconds`: both up vectors made
  // unit length (one too short to normalise is kept as given), elapsed time
  // and progress 0, active. Edit mode steps the move and places the camera.
  void StartCameraMove(const CameraKey& from, const CameraKey& to, float seconds, float easePoint, float easeStrength);
  const CameraMove& GetCameraMove() const { return cameraMove_; }

  // 1 when edit play plays the edit's notes and bonus sections.
  void SetNotesEnabled(bool on) { notesEnabled_ = on ? 1 : 0; }
  bool GetNotesEnabled() const { return notesEnabled_ != 0; }
  // Notes of the last built script.
  int32_t GetNoteCount() const { return noteCount_; }
  void SetNoteCount(int32_t count) { noteCount_ = count; }

  // --- What the play mode and the edit play loader read ---------------------
  // The slot an edit play starts from (-1: the song's start).
  void SetPlayStartSlot(int32_t slot) { playStartSlot_ = slot; }
  int32_t GetPlayStartSlot() const { return playStartSlot_; }
  // -1.0 when no start slot is set; else the slot's time (s) less 0.001,
  // and the start slot becomes -1.
  float TakePlayStartTime();
  // While 0 the corner marker shows during edit play; 1 after construction.
  uint8_t GetCornerMarkerFlag() const { return cornerMarkerFlag_; }
  void SetCornerMarkerFlag(uint8_t flag) { cornerMarkerFlag_ = flag; }
  // The edit's music: -1 none, -2 the user's MP3 file, else an index into
  // the edit songs (-1 after construction).
  int32_t GetMusicChoice() const { return musicChoice_; }
  void SetMusicChoice(int32_t choice) { musicChoice_ = choice; }
  // The hit-sound set (entry kEditHitSoundSetEntry of the slot table).
  int32_t GetHitSoundSet() const { return slots_[kEditHitSoundSetEntry]; }
  // The singer module of slot 0 or 1 (-1 none; from 106 a user module);
  // -1 for another slot. Both -1 after construction.
  int32_t GetSingerModule(int32_t slot) const { return slot == 0 || slot == 1 ? singerModules_[slot] : -1; }
  void SetSingerModule(int32_t slot, int32_t module);
  // The title and the second text line: 40 bytes each, zero-filled, with
  // the second text's length in bytes. Setting copies at most 39 bytes.
  static constexpr int32_t kTextBytes = 40;
  const char* GetTitle() const { return title_; }
  const char* GetSecondText() const { return secondText_; }
  int32_t GetSecondTextLength() const { return secondTextLength_; }
  void SetTitle(const char* text);
  void SetSecondText(const char* text);
  // Removes the hold notes of length 0 from the edit's note slots (the
  // edit has no note slots until edit mode gives it its chart).
  void RemoveHoldNotes() {}

 private:
  int32_t playStartSlot_ = -1;
  uint8_t cornerMarkerFlag_ = 1;
  int32_t musicChoice_ = -1;
  int32_t singerModules_[2] = {-1, -1};
  char title_[kTextBytes] = {};
  char secondText_[kTextBytes] = {};
  int32_t secondTextLength_ = 0;
  int32_t slots_[kEditSlotTableSize];
  EditUserRows userRows_;
  float playbackTime_ = 0.0f;
  uint8_t playbackByte_ = 0;
  uint8_t notesEnabled_ = 1;
  int32_t noteCount_ = 0;
  SingerValues singers_[2];
  int32_t stageEffect_ = -1;
  CameraMove cameraMove_;
};
