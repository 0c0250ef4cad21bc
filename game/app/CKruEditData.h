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
#include "game/app/scene/CModelObject.h"

// The stage and play objects the edit's stage drive works on; their
// operations are defined on the play floor (game/play/Edit*.cpp).
namespace stage {
class CKruPvChara;
}  // namespace stage
namespace play {
class CPlayScene;
}  // namespace play
struct Kr1EditRecord;

class CKruEditData {
 public:
  // A camera placed by eye, target and up vector.
  using CameraKey = CKruEditEventList::CameraKey;

  // A cleared chart with 120 BPM and 4/4 from measure 0; cursor (0, 0);
  // no play start slot; the song of a new edit; no load running.
  CKruEditData();
  // The clipboard records point back at their edit: not copied.
  CKruEditData(const CKruEditData&) = delete;
  CKruEditData& operator=(const CKruEditData&) = delete;

  // Nothing to do before destruction; the game data calls it first.
  void PrepareDestroy() {}
  // A new empty edit on entering edit mode afresh: the event stream and
  // the lists it does not name stay. Module proportions off; the song of a
  // new edit; the default subtitle `subtitle`; cursor (0, 0); 120 BPM and
  // 4/4 from measure 0; no play start slot; the camera move stopped and
  // the kept camera back; each singer's state as new; refresh; no load
  // failure; no load running.
  void Reset(const char* subtitle);
  // Takes a chart that came from outside (a save, a peer) after checking
  // and mending it in place (ValidateChart): -1 leaves this edit's chart as
  // it was (the stream is broken), else the chart is this edit's and the
  // answer is the number of values reset. The cursor goes back to (0, 0)
  // and the stage is refreshed.
  int32_t LoadChart(EditChart& incoming);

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
  static int32_t ValidateChart(EditChart& chart);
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
  // --- The event deletion page's delete step (CKruEditDataDelete.cpp) ---
  // Deletes the flagged kinds (one flag a kind) from the whole edit: their
  // events go, but a kind that had an event at slot 0 gets its default
  // there again (PutDefaultEvent; notes, text lines and bonus-section
  // markers have none). Notes flagged: no bonus section. Text lines
  // flagged: the 600-line table emptied. `clearMarks`: every slot colour
  // mark 0. Answers the events removed (defaults put back not counted).
  int32_t DeleteEventKinds(const uint8_t (&kinds)[kEditEventKinds], bool clearMarks);
  int32_t* GetSlotTable() { return chart_.slots; }
  // Setting word i counted from singer 0's module id: 0 and 1 the module
  // ids, 2 to 72 the slot table (52 the hit-sound set); 0 outside.
  int32_t GetSettingWord(int32_t i) const;
  // The stream's free words less the 50 only bonus-section markers may use.
  int32_t GetFreeEventWords() const;
  // The resource budget left of 6000: less the second singer's module (a
  // built-in module's cost, an extra module's row cost, 0 when no row has
  // its id), each stage, hand-item and effect slot's entry cost, and each
  // motion slot's entry cost once per singer. May be negative.
  int32_t RemainingCapacity();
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

  // --- The main edit screen: slot colour marks and the bonus section -----
  // The colour mark 0..6 of slot 0..7 of a measure, as the chart holds it
  // (0 outside the 600 x 8 marks); setting outside them does nothing.
  static bool InMarks(int32_t measure, int32_t slot) {
    return measure >= 0 && measure < kEditMeasures && slot >= 0 && slot < 8;
  }
  uint8_t MeasureSlotFlag(int32_t measure, int32_t slot) const {
    return InMarks(measure, slot) ? chart_.measureFlags[measure][slot] : 0;
  }
  void SetMeasureSlotFlag(int32_t measure, int32_t slot, uint8_t value) {
    if (InMarks(measure, slot)) chart_.measureFlags[measure][slot] = value;
  }
  // The bonus section's start and end slots; -1 for none.
  void GetBonusRange(int32_t* startSlot, int32_t* endSlot) const {
    *startSlot = chart_.bonusStart;
    *endSlot = chart_.bonusEnd;
  }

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
  // Slots from the cursor to the next event of `kind` after it, or to the
  // end of measure 599: at least 1. The longest span an event put at the
  // cursor may take.
  int32_t SlotsToNextEvent(int32_t kind) const;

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
  // The absolute slot one measure after (`direction` > 0) or before
  // (`direction` < 0) absolute slot `s`: the same column of that measure, or
  // its last slot when it is shorter. -1 when there is no such measure
  // (before measure 0, past measure 599). The span editors' R and L move a
  // span's end by this one rule.
  int32_t StepSlotByMeasure(int32_t s, int32_t direction) const;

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

  // --- The edit's stage: resources, singers, camera and playback ----------
  // Defined on the play floor (game/play/EditStage*.cpp, EditSinger*.cpp);
  // every operation works on the play scene given here and the singers
  // held, and does nothing for a singer slot without a character.
  using NodeRef = stage::CModelObject::NodeRef;
  void SetPlayScene(play::CPlayScene* scene) { playScene_ = scene; }
  play::CPlayScene* GetPlayScene() const { return playScene_; }
  // Singer slot 0 or 1's character; null for an empty or other slot.
  stage::CKruPvChara* GetSinger(int32_t i) const { return i == 0 || i == 1 ? singerCharas_[i] : nullptr; }
  // Holds `singer` in slot i; a singer in slot 1 is destroyed by
  // ReleaseSecondSinger, so it must come from the game pool.
  void SetSinger(int32_t i, stage::CKruPvChara* singer) {
    if (i == 0 || i == 1) singerCharas_[i] = singer;
  }
  // The run-time stage state of a new edit: nothing loaded, every prop
  // handle -1, per singer no hand item, shown, automatic face 0, motion 0,
  // expression preset 21, no attachment; singer 0 the program's singer,
  // no singer 1 (not released: the caller releases first); no effect, no
  // camera move, no load failure, refresh set.
  void ResetStage();

  // Resource slot setters; each asks for a stage refresh. A stage slot
  // that holds a loaded stage gives its props and stage-manager slot back;
  // a motion id below 0 first puts every singer back on motion slot 0, and
  // a loaded motion set trims both singers' animation lists, clearing the
  // loaded bytes of motion slots 1 to 29.
  void SetStageSlot(int32_t slot, int32_t id);
  void SetMotionSlot(int32_t slot, int32_t id);
  void SetHandItemSlot(int32_t slot, int32_t id);
  void SetEffectSlot(int32_t slot, int32_t id);
  // Staged loaders, polled once a frame; they share one load step, so one
  // runs at a time. 0 while busy, 1 when finished, also after a failure,
  // which sets the load-failure byte and leaves the resource not loaded
  // (the slot keeps its id). A loaded or empty slot finishes at once.
  int32_t LoadSingers(int32_t i);
  int32_t LoadStageSlot(int32_t slot);
  // Filled slots by ascending stage id, up to the first empty one.
  int32_t LoadStageSlots();
  int32_t LoadMotionSlot(int32_t slot);
  // Slots 1 upwards, up to the first empty one.
  int32_t LoadMotionSlots();
  int32_t LoadHandItemSlot(int32_t slot);
  // Releases every hand item first, then loads the filled slots.
  int32_t LoadHandItemSlots();
  int32_t LoadEffectSlot(int32_t slot);
  // Clears the effects first, then loads the filled slots.
  int32_t LoadEffectSlots();
  // The two singers' attachment models (model 2210).
  int32_t LoadAttachmentModels();
  bool IsStageSlotLoaded(int32_t slot) const { return InSlots(slot, kEditStageSlotCount) && stageLoaded_[slot] != 0; }
  bool IsMotionSlotLoaded(int32_t slot) const {
    return InSlots(slot, kEditMotionSlotCount) && motionLoaded_[slot] != 0;
  }
  // Stage slot i of the last LoadStageSlots order: filled slots by
  // ascending stage id, then the empty ones.
  int32_t GetStageLoadOrder(int32_t i) const { return InSlots(i, kEditStageSlotCount) ? stageLoadOrder_[i] : -1; }
  // The prop-manager handle of a stage slot's prop record; -1 for none.
  int32_t GetStagePropHandle(int32_t slot, int32_t record) const;
  // Gives back everything loaded: attachment models, stages with their
  // props, hand items, motion sets; hides and releases each singer, whose
  // module id is stored again (to be loaded anew); clears the effects.
  void UnloadResources();
  // Both singers' hand items taken off, then all 40 models released.
  void ReleaseHandItems();
  void ReleaseAttachmentModels();
  // No effect plays; object-pool groups 0 to 9 emptied.
  void ClearEffects();
  // Singer 0 loses its bone attachments and is let go (it is the
  // program's); singer 1 is released and destroyed. Both slots empty.
  void ReleaseSingers();
  // Singer 1 released and destroyed; nothing without one.
  void ReleaseSecondSinger();
  // Makes singer 1's character in the game pool when there is none: the
  // new one, else null. A full pool leaves slot 1 empty (GetSinger(1) is
  // still null): the caller refuses the second singer.
  stage::CKruPvChara* EnsureSecondSinger();
  // The singers a chart just loaded needs: singer 1 made when the chart has
  // a second singer and there is none yet. False when the game pool has no
  // room for it: the caller refuses the chart.
  bool EnsureChartSingers();
  // Runs the clocks of the 40 hand-item models.
  void UpdateHandItemModels(int64_t now);
  // The model at [singer][hand 0 left, 1 right][hand-item slot]; null
  // outside.
  stage::CModelObject* HandItemModel(int32_t singer, int32_t hand, int32_t slot);
  // Effect slot -1 stops every stage effect. The effect of the slot that
  // plays restarts only for an effect id of 18 or more; another slot's
  // starts in the object pool. The copy then takes the speed and the start
  // time.
  void PlayStageEffect(int32_t slot, int64_t start, float speed);
  void StopStageEffects();
  void StopEffect(int32_t handle);
  // The playing effect slot and its object-pool handle (-1, -1 none).
  int32_t GetEffectSlot() const { return effectSlot_; }
  int32_t GetEffectHandle() const { return effectHandle_; }

  // --- The singer drive ---------------------------------------------------
  // A singer's move: from start to end position, turning from the start to
  // the end angle (degrees), over `duration` seconds, `elapsed` of them done.
  struct SingerMove {
    Gap::Math::igVec3f from{};
    Gap::Math::igVec3f to{};
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
  };
  const SingerMove& GetSingerMove(int32_t i) const { return singerMoves_[i & 1]; }
  // Each singer whose motion set 0 and model are ready gets one bone
  // attachment, on "root": with proportions (the given ones with
  // `takeGiven`, else the edit's flag) scaled and raised by its module's
  // body type, else at height 0.
  void ApplySingerRoots(bool proportions, bool takeGiven);
  // Shows or hides the singer; the shadow follows the shown byte when on.
  void SetSingerEnabled(int32_t singer, bool on);
  // Stores the shown byte (also for an empty slot), then the shadow.
  void SetSingerShown(int32_t singer, int32_t shown);
  // The ground shadow shows while the singer is visible and shown.
  void ApplySingerShadow(int32_t singer);
  // The motion of motion slot `slot` (motion 7 of motion set 0 for slot 0,
  // the slot's appended motion for the others) at `time` (ns): blended over 12
  // frames with `blend`, from `start` x its duration, restarted when the
  // start is not 0, the motion changes or `force`; then `rate`.
  void SetSingerMotion(int32_t singer, int32_t slot, int64_t time, float rate, float start, bool blend, bool force);
  // Motion slot `slot` when it holds a motion, restarted at `offset` with
  // the blend time (12 frames when negative); with `shapes` the motion's
  // hand shapes.
  void ApplySingerMotionSlot(int32_t singer, int32_t slot, int64_t offset, bool shapes, bool restart, float blend);
  void ApplyHandShapes(int32_t singer);
  void ApplyMotionHandShapes(int32_t singer, int32_t motionId);
  // Hand-item slot `slot` into the singer's hands (-1 takes them off);
  // only once motion set 0 is loaded.
  void SetSingerHandItems(int32_t singer, int32_t slot);
  void RemoveSingerHandItems(int32_t singer);
  // The singer's attachment model hung on (or taken off) its attachment
  // node, once motion set 0 and the attachment models are loaded.
  void SetSingerAttachment(int32_t singer, bool on);
  void SetSingerAutoFace(int32_t singer, int32_t value);
  void ApplyAutoFace(int32_t singer);
  // Eye preset `preset` shown `elapsed` seconds into a `span`-second change
  // (a negative elapsed time runs the change).
  void SetSingerEyes(int32_t singer, int32_t preset, float span, float elapsed);
  // Advances the eye-preset preview by `step`; true once it reached `span`.
  bool StepSettingPreview(int32_t singer, int32_t preset, float span, float step);
  // The eye-preset preview starts over (time 0).
  void ClearSettingPreview(int32_t singer) { singerStates_[singer & 1].settingPreview = 0.0f; }
  void ApplyEyeLimits(int32_t singer);
  // Starts the singer's walk with elapsed time 0, the angles in [-180, 180]
  // and turning the shorter way.
  void SetWalkPreview(int32_t singer, const Gap::Math::igVec3f& from, const Gap::Math::igVec3f& to, float duration,
                      float startAngle, float endAngle);
  // Advances the walk by `step`: 1 once it reached its duration (or with no
  // character), else 0.
  int32_t MoveSinger(int32_t singer, float step);
  // Places the singer `elapsed` seconds into its walk.
  void ApplySingerMove(int32_t singer, float elapsed);
  // The loop time of the singer's current motion; 1 without one.
  int64_t GetSingerMotionTime(int32_t singer, uint64_t* cycles, int64_t* duration) const;
  // Stores the preset (0 without a character): 0..21 shown with the
  // automatic face, above 21 shows 21 with closed eyelids.
  int32_t SetSingerExpression(int32_t singer, int32_t preset);
  // The mouth tweens to `shape` over `seconds`; 0 without a character.
  int32_t SetSingerFaceValue(int32_t singer, int32_t shape, float seconds);
  // Shows stage slot `slot` alone, its clock and every prop's from time 0;
  // the stage manager's answer.
  bool SetStage(int32_t slot);

  // What edit play handed over last for singer 0 or 1, as it gave it (-1
  // before), for the information pages.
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

  // --- The edit camera move and playback ---------------------------------
  // Places the scene camera between two keys at a fraction 0..1; the edit
  // session or the play scene installs it. Without one the drive computes
  // and keeps the progress only.
  using CameraPlacer = void (*)(void* owner, const CameraKey& a, const CameraKey& b, float t);
  void SetCameraPlacer(CameraPlacer placer, void* owner) {
    cameraPlacer_ = placer;
    cameraPlacerOwner_ = owner;
  }
  bool HasCameraPlacer() const { return cameraPlacer_ != nullptr; }
  // Playback back to its start: time 0, no start slots, camera progress 0,
  // the playback byte := `value`.
  void ResetPlayback(int32_t value);
  // Part 0 the camera, 1 the singer moves, 2 the eye presets at the
  // playback time; with `advance` the time first grows by `seconds`. The
  // cursor is kept.
  void SeekPlayback(int32_t part, int32_t advance, float seconds);
  float GetPlaybackTime() const { return playbackTime_; }
  float GetCameraProgress() const { return cameraProgress_; }
  int32_t GetPlaybackStartSlot(int32_t singer) const { return playbackStartSlots_[singer & 1]; }
  // The camera of the event list at `seconds`: the latest camera event's
  // keys at the fraction of its move reached by then, integrating the
  // speed curve in 0.01-second steps. The cursor is kept.
  void ApplyCameraAtTime(float seconds);
  // The same with the cursor position given.
  void ApplyCameraAtSlotTime(int32_t measure, int32_t slotInMeasure, float seconds);
  // Steps the running move by `seconds`: 1 while it runs, 0 when it is
  // not running or has just ended (at key B). Advance leaves the camera be.
  int32_t StepCameraMove(float seconds);
  int32_t AdvanceCameraMove(float seconds);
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
  // and progress 0, active.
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
  // The edit's song: a game song 0..55 (the game-song table gives its
  // length, music and music start), kUserSong the player's MP3 file,
  // kExtraSong the extra-content song of the chart's extra-song record.
  // The song of a new edit after construction.
  static constexpr int32_t kUserSong = -1;
  static constexpr int32_t kExtraSong = -2;
  int32_t GetSong() const { return songId_; }
  // Stores the song; a game song also sets the edit's length from the
  // table and its tempo map, with 4/4 from measure 0 as the only signature.
  void SetSong(int32_t song);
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
  // Also hides the slot's present singer and starts its loading over
  // (load step 0).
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
  // Slots to script times (1/100,000 s) and slot spans to milliseconds, up
  // to the end instruction; counts the notes.
  void ConvertScriptTimes(int32_t* script);
  // Removes the two latest bonus-section markers.
  void RemoveBonusMarkers();

  // --- The edit's loaders -------------------------------------------------
  // One loader of the edit's resources runs at a time: its step, the phase
  // of a loop over every slot of a kind (0 start, 1 loading, 2 done) and the
  // slot that loop is at; all 0 while idle.
  int32_t GetLoadStep() const { return loadStep_; }
  void SetLoadStep(int32_t step) { loadStep_ = step; }
  int32_t GetLoadPhase() const { return loadPhase_; }
  void SetLoadPhase(int32_t phase) { loadPhase_ = phase; }
  int32_t GetLoadSlotIndex() const { return loadSlotIndex_; }
  void SetLoadSlotIndex(int32_t index) { loadSlotIndex_ = index; }
  // Set when a file of an extra-content entry could not be read.
  bool GetLoadFlag() const { return scanFailed_ != 0; }
  void SetLoadFlag() { scanFailed_ = 1; }
  void ClearLoadFlag() { scanFailed_ = 0; }

  // --- Each singer's run-time state ---------------------------------------
  struct SingerState {
    int32_t handItem = -1;        // the hand-item slot held, -1 none
    int32_t motion = 0;           // the motion slot played
    uint8_t shown = 1;            // whether its ground shadow shows
    int32_t autoFace = 0;         // 0 automatic, 1 off, else blinking only
    float settingPreview = 0.0f;  // seconds of the eye preset being tried
    int32_t expression = 21;      // the facial preset
    uint8_t attachmentShown = 0;  // the extra model hangs on the singer
  };
  // Singer 0 or 1 (any other reads as 1's neighbour: singer & 1).
  SingerState& GetSingerState(int32_t singer) { return singerStates_[singer & 1]; }
  const SingerState& GetSingerState(int32_t singer) const { return singerStates_[singer & 1]; }
  // The singer's shown byte.
  uint8_t GetSingerCostumeFlag(int32_t singer) const { return singerStates_[singer & 1].shown; }

 private:
  int32_t SlotOrCursor(int32_t slot) const { return slot < 0 ? GetCursorAbsoluteSlot() : slot; }

  int32_t loadStep_ = 0;
  int32_t loadPhase_ = 0;
  int32_t cursorMeasure_ = 0;
  int32_t cursorSlot_ = 0;
  int32_t loadSlotIndex_ = 0;
  int32_t playStartSlot_ = -1;
  int32_t songId_ = 0;
  int32_t musicFileIndex_ = 0;
  uint8_t scanFailed_ = 0;
  SingerState singerStates_[2];
  EditClipboardRecord clipboard_[kEditClipboardRecords];
  // Looking from +z at the origin, y up.
  CameraKey keptCamera_{{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  EditChart chart_;
  uint8_t refresh_ = 1;
  uint8_t notesEnabled_ = 1;
  int32_t noteCount_ = 0;

  // --- Run-time stage state (the stage drive's) ---------------------------
  static constexpr int32_t kStagePropRecords = 92;
  static constexpr int32_t kHandItemSlots = kEditHandItemSlotCount;
  static bool InSlots(int32_t slot, int32_t count) { return slot >= 0 && slot < count; }
  // The steps of the loaders, shared (Edit*.cpp).
  int32_t LoadBuiltInStage(int32_t slot, const stage::StageCatalogueRow& row);
  int32_t LoadStageProp(int32_t slot, const stage::StageCatalogueRow& row);
  int32_t LoadMotionSets(int32_t slot);
  int32_t LoadHandItemModels(int32_t slot);
  void ReleaseStageSlot(int32_t slot);
  void FinishLoad(bool failed);
  // The extra-content item of the scan index for kind `kind` (0 motions, 1
  // hand items, 2 stages, 3 effects, 4 modules): 0 while busy, 1 when done;
  // then TakeExtraScanFailure tells (and clears) whether it failed, and
  // ExtraScanFile gives file `j` of group `g` of the item.
  int32_t RunExtraScan(int32_t kind);
  bool TakeExtraScanFailure();
  int32_t ExtraScanFile(int32_t group, int32_t file) const;
  void ResetExtraScan();
  // Takes singer i's attachment model off its attachment node.
  void DetachAttachment(int32_t singer);
  void PlaceCamera(const CameraKey& a, const CameraKey& b, float t) const;
  // The fraction of the camera event in effect at the cursor reached
  // `seconds` into the edit; keys and the event through the outputs. False
  // without a camera event.
  bool CameraFractionAtCursor(float seconds, CameraKey* a, CameraKey* b, float* fraction);
  // The last speed-curve sum: its curve, its move's length (s), its step
  // count and the sum of those steps.
  struct CurveSum {
    float easePoint = -1.0f;
    float easeStrength = -1.0f;
    float length = -1.0f;
    int32_t steps = 0;
    float sum = 0.0f;
  };
  CurveSum curveSum_;

  play::CPlayScene* playScene_ = nullptr;
  stage::CKruPvChara* singerCharas_[2] = {};
  int32_t singerFiles_[2][2] = {{-1, -1}, {-1, -1}};        // body, head
  int32_t singerMotionFiles_[2][2] = {{-1, -1}, {-1, -1}};  // motion, extra motion
  uint8_t stageLoaded_[kEditStageSlotCount] = {};
  int32_t propHandles_[kEditStageSlotCount][kStagePropRecords];
  int32_t stageLoadOrder_[kEditStageSlotCount] = {};
  int32_t propLoadIndex_ = 0;
  uint8_t motionLoaded_[kEditMotionSlotCount] = {};
  stage::CModelObject handItemModels_[2][2][kHandItemSlots];
  NodeRef handItemNodes_[2][2][kHandItemSlots];
  stage::CModelObject attachmentModels_[2];
  NodeRef attachmentNodes_[2];
  uint8_t attachmentsLoaded_ = 0;
  int32_t attachmentIndex_ = 0;
  SingerMove singerMoves_[2];
  int32_t scanIndex_ = 0;
  const stage::HandItemCatalogueRow* currentHandItemEntry_ = nullptr;
  const stage::EffectCatalogueRow* currentEffectEntry_ = nullptr;
  int32_t effectSlot_ = -1;
  int32_t effectHandle_ = -1;
  SingerValues singers_[2];
  int32_t stageEffect_ = -1;
  CameraMove cameraMove_;
  CameraPlacer cameraPlacer_ = nullptr;
  void* cameraPlacerOwner_ = nullptr;
  float playbackTime_ = 0.0f;
  uint8_t playbackByte_ = 0;
  float cameraProgress_ = 0.0f;
  int32_t playbackStartSlots_[2] = {-1, -1};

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
  // The resource loader has brought the stage up to date with the edit.
  void ClearRefresh() { refresh_ = 0; }

 private:
  ExtraContentScan extraScan_{};
  EditSlotTidier slotTidier_;
  int32_t extraCheckStep_ = 0;
  uint8_t extraRepaired_ = 0;
  uint8_t extraCheckBytes_[kExtraTableCount] = {};

  // --- Real-time recording: the recorder a recording play runs ------------
 public:
  // Edit mode installs the recorder when it starts a recording (the play
  // floor cannot name the edit session). A recording play (play type 9)
  // runs it once a frame with the music time and the frame time (s); it
  // answers the measure being played. Its sprites are freed when the
  // recording ends, is quit or the song ends.
  struct Recorder {
    int32_t (*frame)(void* owner, float musicTime, float frameTime) = nullptr;
    void (*freeSprites)(void* owner) = nullptr;
    // Line 0 or 1 of the recording play's pause window.
    const char* (*pauseLine)(void* owner, int32_t line) = nullptr;
    void* owner = nullptr;
  };
  void SetRecorder(const Recorder& recorder) { recorder_ = recorder; }
  // The recorder's frame; without one, only the measure at the music time.
  int32_t RunRecorder(float musicTime, float frameTime);
  void FreeRecorderSprites();
  // Line 0 or 1 of the pause window; "" without a recorder.
  const char* GetRecorderPauseLine(int32_t line) const;
  // Whether a recording play at measure `measure` has reached its end: the
  // song's end measure, or above measure 598.
  bool IsRecordingOver(int32_t measure) const;

 private:
  Recorder recorder_{};

  // --- The predecessor's edits (Kr1EditImport.cpp) --------------------------
 public:
  // Rewrites this edit from a predecessor edit record: a cleared chart with
  // its settings, change lists, names and measure marks, then its events
  // slot by slot (one singer; notes before slot 8 dropped), both singers
  // kept at the origin, the stage and motion slots packed, and the chart's
  // check (ValidateChart) over the result, whose answer it returns. Every
  // stream is clipped to the event area and read within itself; values the
  // edit cannot hold are mapped or dropped. The record is only read.
  int32_t ImportKr1Edit(const Kr1EditRecord& record);
};
