// The edit being worked on in edit mode: its chart area (the saved body,
// EditChart.h) and the run-time state rebuilt from it. Every word of the
// chart may hold whatever a saved file brought: the lookups check each
// slot and id against its table and never follow a user row's prop-list
// word, and the slot-time conversions stay bounded for any list content.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/igVec3f.h"
#include "game/app/CatalogueRows.h"
#include "game/app/EditChart.h"
#include "game/app/EditClipboard.h"
#include "game/app/EditSlotTidier.h"
#include "game/app/ExtraContentScan.h"

class CKruEditData {
 public:
  // A camera placed by eye, target and up vector.
  using CameraKey = CKruEditEventList::CameraKey;

  // A cleared chart with 120 BPM and 4/4 from measure 0; cursor (0, 0);
  // no play start slot.
  CKruEditData();
  // The clipboard records point back at their edit: not copied.
  CKruEditData(const CKruEditData&) = delete;
  CKruEditData& operator=(const CKruEditData&) = delete;

  // Nothing to do before destruction; the game data calls it first.
  void PrepareDestroy() {}

  // --- The chart area ---------------------------------------------------
  EditChart& GetChart() { return chart_; }
  const EditChart& GetChart() const { return chart_; }
  // Zeros the chart, then: an empty event stream (every free word, every
  // stream byte 0xFF), no text lines, empty change lists, song length 600,
  // singer modules 0 and -1, empty slots but motion slot 0 = motion 0, no
  // bonus section, module proportions on.
  void ClearChart();
  CKruEditEventList* GetEventList() { return &chart_.events; }
  const CKruEditEventList* GetEventList() const { return &chart_.events; }
  // Checks and mends a chart that came from outside (a save, a peer):
  // the event stream is walked within its words and must hold known
  // records in slot-then-kind order, one per kind and slot, in range, then
  // -1 fill; free words and planes are rebuilt from it, text ids and
  // terminators made whole. Values out of range (colours, signatures,
  // tempos, change-list order, slots, module ids, hit sound, bonus range)
  // are reset to their defaults. Answers -1 for a broken stream (the
  // chart must not be used), else the number of values reset.
  int32_t ValidateChart();
  // The default record of `kind` at slot 0; the move defaults depend on
  // whether the edit has a second singer.
  int32_t PutDefaultEvent(int32_t kind);
  // The text event exactly at the cursor, or the latest at or before it:
  // line index, span, and the line's colour and flag. 1 when found.
  int32_t GetTextAtCursor(int32_t* line, int32_t* span, int32_t* colour, uint8_t* flag) const;
  int32_t GetTextInEffect(int32_t* line, int32_t* span, int32_t* colour, uint8_t* flag) const;
  // Removes the text event at the cursor and frees its line.
  int32_t RemoveTextAtCursor();
  // Puts a text line at the cursor in the first free line (replacing the
  // one there). 0 when no line is free or the event is refused; a refused
  // event leaves no line taken.
  int32_t PutTextLine(const char* text, int32_t span, int32_t colour, uint8_t flag);
  // True when the latest text event at or before the slot still covers it.
  bool SlotInSpan(int32_t measure, int32_t slotInMeasure) const;
  // Removes the kind's events from the measure's first slot to the end.
  void RemoveKindFromMeasure(int32_t kind, int32_t measure);
  int32_t* GetSlotTable() { return chart_.slots; }
  // Setting word i counted from singer 0's module id: 0 and 1 the module
  // ids, 2 to 72 the slot table (52 the hit-sound set); 0 outside.
  int32_t GetSettingWord(int32_t i) const;
  // The stream's free words less the 50 only bonus-section markers may use.
  int32_t GetFreeEventWords() const;
  // The last measure of the edit: m, or 599 for 600 and more.
  void SetSongLength(int32_t m) { chart_.songLength = m >= kEditMeasures ? kEditMeasures - 1 : m; }
  int32_t GetSongLengthMeasures() const { return chart_.songLength; }
  void SetPreroll(float seconds) { chart_.preroll = seconds; }
  // Preroll (s) of an edit on the user's music file, else 0.
  float GetPreroll() const;
  void SetHitSoundSet(int32_t i, int32_t value);
  void SetModuleProportions(uint8_t flag) { chart_.moduleProportions = flag; }
  uint8_t GetModuleProportions() const { return chart_.moduleProportions; }
  void SetBonusRange(int32_t startSlot, int32_t endSlot);
  // Index 0..254 of the extra module row that is present and whose item
  // number + 106 is `id`; -1 when none.
  int32_t FindExtraModule(int32_t id) const;

  // --- The cursor and the stage refresh ---------------------------------
  void SetCursorMeasure(int32_t m) {
    cursorMeasure_ = m;
    cursorSlot_ = 0;
  }
  void SetCursorSlot(int32_t s) { cursorSlot_ = s; }
  int32_t GetCursorMeasure() const { return cursorMeasure_; }
  int32_t GetCursorSlot() const { return cursorSlot_; }
  // The cursor as an absolute slot.
  int32_t GetCursorAbsoluteSlot() const { return MeasureStartSlot(cursorMeasure_) + cursorSlot_; }
  void SetRefresh() { refresh_ = 1; }
  bool NeedsRefresh() const { return refresh_ != 0; }

  // --- Events at the cursor ------------------------------------------------
  // The event list's writers with a slot of -1 (any negative) meaning the
  // cursor; the singer argument picks the pair's kind (0 the first).
  int32_t PutStageSet(int32_t stageSlot, int32_t slot);
  int32_t PutSingerEnabled(int32_t singer, int32_t on, int32_t slot);
  int32_t PutSingerMotion(int32_t singer, int32_t motionSlot, int32_t blend, int32_t slot, float speed, float start);
  int32_t PutCamera(int32_t duration, const CameraKey& start, const CameraKey& end, int32_t preset, int32_t slot,
                    float easePoint, float easeStrength);
  int32_t PutExpression(int32_t singer, int32_t preset, int32_t slot);
  int32_t PutNote(int32_t type, int32_t holdLength, int32_t hitSlot, float x, float y, float angle);
  int32_t PutMouthShape(int32_t singer, int32_t shape, int32_t slot);
  int32_t PutSingerMove(int32_t singer, int32_t duration, const Gap::Math::igVec3f& from, const Gap::Math::igVec3f& to,
                        int32_t preset, int32_t slot, float startAngle, float endAngle);
  int32_t PutSingerShown(int32_t singer, int32_t shown, int32_t slot);
  int32_t PutAutoFace(int32_t singer, int32_t value, int32_t slot);
  int32_t PutSingerSetting(int32_t singer, int32_t preset, int32_t span, int32_t slot);
  int32_t PutHandItem(int32_t singer, int32_t itemSlot, int32_t slot);
  int32_t PutStageEffect(int32_t effectSlot, int32_t slot, float speed);
  int32_t PutModelAttach(int32_t singer, int32_t attached, int32_t slot);
  // The event exactly at the cursor (a note by its hit slot): true and the
  // outputs filled when there is one, else false and the outputs untouched.
  bool GetStageSetAtCursor(int32_t* stageSlot) const;
  bool GetMotionAtCursor(int32_t singer, int32_t* motionSlot, float* speed, uint8_t* blend, float* start) const;
  bool GetCameraAtCursor(int32_t* duration, CameraKey* start, CameraKey* end, float* easePoint, float* easeStrength,
                         int32_t* preset) const;
  bool GetExpressionAtCursor(int32_t singer, int32_t* preset) const;
  bool GetNoteAtCursor(int32_t* type, float* x, float* y, float* angle, int32_t* holdLength) const;
  bool GetMouthShapeAtCursor(int32_t singer, int32_t* shape) const;
  bool GetSingerMoveAtCursor(int32_t singer, int32_t* duration, Gap::Math::igVec3f* from, Gap::Math::igVec3f* to,
                             float* startAngle, float* endAngle, int32_t* preset) const;
  bool GetSingerSettingAtCursor(int32_t singer, int32_t* preset, int32_t* span) const;
  bool GetHandItemAtCursor(int32_t singer, int32_t* itemSlot) const;
  bool GetStageEffectAtCursor(int32_t* effectSlot, float* speed) const;
  // The event in effect at the cursor: the latest at or before it; the
  // camera, move and eye-preset forms also give its slot.
  bool GetStageSetInEffect(int32_t* stageSlot) const;
  bool GetSingerValueAtCursor(int32_t singer, uint8_t* on) const;
  bool GetSingerMotionAtCursor(int32_t singer, int32_t* motionSlot, float* speed, uint8_t* blend, float* start) const;
  bool GetCameraInEffect(int32_t* duration, CameraKey* start, CameraKey* end, float* easePoint, float* easeStrength,
                         int32_t* preset, int32_t* foundSlot = nullptr) const;
  bool GetExpressionInEffect(int32_t singer, int32_t* preset) const;
  bool GetMouthShapeInEffect(int32_t singer, int32_t* shape) const;
  bool GetSingerMoveBeforeCursor(int32_t singer, int32_t* duration, Gap::Math::igVec3f* from, Gap::Math::igVec3f* to,
                                 float* startAngle, float* endAngle, int32_t* preset,
                                 int32_t* foundSlot = nullptr) const;
  bool GetShownInEffect(int32_t singer, uint8_t* shown) const;
  bool GetAutoFaceInEffect(int32_t singer, int32_t* value) const;
  bool GetSingerSettingInEffect(int32_t singer, int32_t* preset, int32_t* span, int32_t* foundSlot = nullptr) const;
  bool GetHandItemInEffect(int32_t singer, int32_t* itemSlot) const;
  bool GetStageEffectInEffect(int32_t* effectSlot, float* speed) const;
  bool GetModelAttachInEffect(int32_t singer, uint8_t* attached) const;
  // Removes the event at the cursor; true when there was one.
  bool RemoveStageSetAtCursor();
  bool RemoveSingerEnabledAtCursor(int32_t singer);
  bool RemoveMotionAtCursor(int32_t singer);
  bool RemoveCameraAtCursor();
  bool RemoveExpressionAtCursor(int32_t singer);
  bool RemoveNoteAtCursor();
  bool RemoveMouthShapeAtCursor(int32_t singer);
  bool RemoveSingerMoveAtCursor(int32_t singer);
  bool RemoveShownAtCursor(int32_t singer);
  bool RemoveAutoFaceAtCursor(int32_t singer);
  bool RemoveSingerSettingAtCursor(int32_t singer);
  bool RemoveHandItemAtCursor(int32_t singer);
  bool RemoveStageEffectAtCursor();
  bool RemoveModelAttachAtCursor(int32_t singer);
  // Whether the latest camera, eye-preset or move event at or before
  // (measure, slot in measure) still lasts there: the slot lies fewer than
  // its duration or span slots after it. False with none.
  bool IsInCameraSpan(int32_t measure, int32_t slotInMeasure) const;
  bool IsInSettingSpan(int32_t singer, int32_t measure, int32_t slotInMeasure) const;
  bool IsInMoveSpan(int32_t singer, int32_t measure, int32_t slotInMeasure) const;
  // Whether a hold note (types 8 to 11) is hit at the slot, or the latest
  // note hit before it is a hold that reaches it (the slot at most its hit
  // slot + its length).
  bool IsInHold(int32_t measure, int32_t slotInMeasure) const;

  // --- The event clipboard and the kept camera ----------------------------
  // The eight clipboard records, emptied and tied to this edit.
  EditClipboardRecord* GetSubObject() { return clipboard_; }
  // The camera setting the camera menu keeps between uses.
  void SetCameraVectors(const CameraKey& camera) { keptCamera_ = camera; }
  const CameraKey& GetKeptCamera() const { return keptCamera_; }

  // --- Tempo, time signature and slot time ------------------------------
  // A slot is an eighth note; absolute slots count from measure 0. A
  // signature index 0..3 is 1/4..4/4 (2, 4, 6 or 8 slots); any other reads
  // as 4/4.
  // The value of a change list in effect at measure `m`: 0 before the first
  // change.
  static int32_t ChangeValueAt(const int32_t* list, int32_t m);
  // Makes `v` the value from measure `m` on and drops every later change.
  static void SetChangeValue(int32_t* list, int32_t m, int32_t v);
  void SetTempo(int32_t m, int32_t bpm) { SetChangeValue(chart_.tempos, m, bpm); }
  void SetTimeSignature(int32_t m, int32_t index) { SetChangeValue(chart_.signatures, m, index); }
  void ClearTempos();
  void ClearTimeSignatures();
  // Gives the edit the tempo and signature maps of game song 0..55 (others
  // change nothing).
  void ApplySongTempoMap(int32_t song);
  int32_t TempoAt(int32_t m) const { return ChangeValueAt(chart_.tempos, m); }
  int32_t TimeSignatureAt(int32_t m) const { return ChangeValueAt(chart_.signatures, m); }
  int32_t SlotsInMeasure(int32_t m) const;
  // Seconds per slot in measure `m`; 0 while the BPM in effect is not
  // positive.
  float SlotSeconds(int32_t m) const;
  float MeasureSeconds(int32_t m) const { return SlotSeconds(m) * static_cast<float>(SlotsInMeasure(m)); }
  int32_t MeasureStartSlot(int32_t m) const;
  // Seconds at the start of absolute slot `s` (0 for s <= 0).
  float SlotToSeconds(int32_t s) const;
  // The slot in which time `seconds` falls: a time on a slot boundary
  // belongs to the earlier slot, 0 or less to slot 0. Past measure 599:
  // measure 600, measure 599's slot count, the total slot count.
  void SecondsToSlot(float seconds, int32_t* measure, int32_t* slotInMeasure, int32_t* slot) const;
  // Seconds that `count` slots last from absolute slot `slot`.
  float SlotSpanSeconds(int32_t slot, int32_t count) const { return SlotToSeconds(slot + count) - SlotToSeconds(slot); }
  // The measure holding absolute slot `s`, and the slot within it; past
  // measure 599: 600 and slot 0.
  int32_t SlotToMeasure(int32_t s, int32_t* slotInMeasure) const;

  EditUserRows& GetUserRows() { return chart_.userRows; }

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

  // 1 when a test play judges the edit's notes, 0 when it only shows the
  // video (and the corner marker); 1 after construction.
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
  // The edit's music: -1 none, -2 the user's MP3 file, else an index into
  // the edit songs (-1 after construction).
  static constexpr int32_t kUserMusicChoice = -2;
  int32_t GetMusicChoice() const { return musicChoice_; }
  void SetMusicChoice(int32_t choice) { musicChoice_ = choice; }
  // The item number of the extra-content song the edit's extra-song record
  // describes; 0 after construction.
  void SetMusicFileIndex(int32_t item) { musicFileIndex_ = item; }
  int32_t GetMusicFileIndex() const { return musicFileIndex_; }
  // The hit-sound set (entry kEditHitSoundSetEntry of the slot table).
  int32_t GetHitSoundSet() const { return chart_.slots[kEditHitSoundSetEntry]; }
  // The singer module of slot 0 or 1 (-1 none; from 106 a user module);
  // -1 for another slot. 0 and -1 after construction. Setting one asks
  // for a stage refresh.
  int32_t GetSingerModule(int32_t slot) const { return slot == 0 || slot == 1 ? chart_.modules[slot] : -1; }
  void SetSingerModule(int32_t slot, int32_t module);
  // The title and the second text line: 40 bytes each, zero-filled and
  // not terminated when full, with their lengths in bytes. Readers bound
  // them by kTextBytes. Setting copies at most 40 bytes.
  static constexpr int32_t kTextBytes = kEditNameBytes;
  const char* GetTitle() const { return chart_.title; }
  const char* GetSecondText() const { return chart_.subtitle; }
  int32_t GetSecondTextLength() const { return chart_.subtitleLength; }
  void SetTitle(const char* text);
  void SetSecondText(const char* text);
  // Removes the hold notes of length 0 (a recording that ended while a hold
  // was still held leaves them).
  void RemoveHoldNotes();

  // --- The playable script ----------------------------------------------
  // Writes the script of the edit into `script` (kPlayScriptWords words):
  // a tempo header, the event records, the music-start and end groups,
  // times converted. Re-puts the bonus markers from the bonus range.
  static constexpr int32_t kPlayScriptWords = kEditStreamWords;
  int32_t BuildPvScript(int32_t* script);
  // The music start offset (slots) of the chosen game song, from the edit
  // song table; 0 until set.
  void SetSongStartOffset(int32_t slots) { songStartOffset_ = slots; }
  // Slots to script times (1/100,000 s) and slot spans to milliseconds, up
  // to the end instruction; counts the notes.
  void ConvertScriptTimes(int32_t* script);
  // Removes the two latest bonus-section markers.
  void RemoveBonusMarkers();

 private:
  int32_t SlotOrCursor(int32_t slot) const { return slot < 0 ? GetCursorAbsoluteSlot() : slot; }

  int32_t cursorMeasure_ = 0;
  int32_t cursorSlot_ = 0;
  int32_t playStartSlot_ = -1;
  int32_t musicChoice_ = -1;
  int32_t musicFileIndex_ = 0;
  int32_t songStartOffset_ = 0;
  EditClipboardRecord clipboard_[kEditClipboardRecords];
  // Looking from +z at the origin, y up.
  CameraKey keptCamera_{{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  EditChart chart_;
  uint8_t refresh_ = 1;
  float playbackTime_ = 0.0f;
  uint8_t playbackByte_ = 0;
  uint8_t notesEnabled_ = 1;
  int32_t noteCount_ = 0;
  SingerValues singers_[2];
  int32_t stageEffect_ = -1;
  CameraMove cameraMove_;

  // --- Extra-content references -------------------------------------------
 public:
  // The edit's one extra-content scan state and its slot tidier.
  ExtraContentScan* GetExtraScan() { return &extraScan_; }
  EditSlotTidier* GetSlotTidier() { return &slotTidier_; }
  // The staged check of every resource slot against the extra content on
  // the stick, once a frame: 0 busy, 1 done. A slot whose item is gone is
  // emptied and its events rewritten (a stage edit keeps one stage: built-in
  // stage 80 takes the first missing stage's place when no built-in one is
  // left), the lists packed; a missing module becomes module 0.
  int32_t CheckExtraContent();
  // The last check removed or replaced a reference.
  bool WasRepaired() const { return extraRepaired_ != 0; }
  // Table t's slots held an extra id at the last check's start.
  bool HadExtraIds(int32_t t) const { return t >= 0 && t < kExtraTableCount && extraCheckBytes_[t] != 0; }

 private:
  ExtraContentScan extraScan_{};
  EditSlotTidier slotTidier_;
  int32_t extraCheckStep_ = 0;
  uint8_t extraRepaired_ = 0;
  uint8_t extraCheckBytes_[kExtraTableCount] = {};
};
