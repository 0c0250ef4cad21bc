// The edit's events at the cursor: each form turns the cursor into an
// absolute slot and calls the event list's operation of the kind.
#include "game/app/CKruEditData.h"

namespace {

using Gap::Math::igVec3f;

// The kind of a singer pair, by its first kind, for singer 0 or another.
int32_t Pair(int32_t first, int32_t singer) { return CKruEditEventList::SingerPairKind(first, singer); }

}  // namespace

// --- Put: a negative slot is the cursor's ----------------------------------

int32_t CKruEditData::PutStageSet(int32_t stageSlot, int32_t slot) {
  // Stage events number the stage slots from 1: CheckExtraContent rewrites table index i as i + 1,
  // so index 0 goes by stageSlot 1.
  return chart_.events.PutStageSet(stageSlot, SlotOrCursor(slot));
}

int32_t CKruEditData::PutSingerEnabled(int32_t singer, int32_t on, int32_t slot) {
  return chart_.events.PutSingerEnabled(singer, on, SlotOrCursor(slot));
}

// motionSlot is an index within the edit's motion slots, counted from 0, not a resource id.
// CheckExtraContent relies on that when it turns references to a lost motion into slot 0.
int32_t CKruEditData::PutSingerMotion(int32_t singer, int32_t motionSlot, int32_t blend, int32_t slot, float speed,
                                      float start) {
  return chart_.events.PutMotion(singer, motionSlot, blend, SlotOrCursor(slot), speed, start);
}

// The duration is in slots from the event's own slot, as IsInCameraSpan reads it.
// ConvertScriptTimes keeps only its value modulo kEditNoPreset, so it has to stay below that to
// play at full length.
int32_t CKruEditData::PutCamera(int32_t duration, const CameraKey& start, const CameraKey& end, int32_t preset,
                                int32_t slot, float easePoint, float easeStrength) {
  // Copies first: a key may be read from the stream that the put moves.
  const CameraKey from = start;
  const CameraKey to = end;
  return chart_.events.PutCamera(duration, from, to, preset, SlotOrCursor(slot), easePoint, easeStrength);
}

int32_t CKruEditData::PutExpression(int32_t singer, int32_t preset, int32_t slot) {
  return chart_.events.PutExpression(singer, preset, SlotOrCursor(slot));
}

// hitSlot is where the note is to be hit, while the time in its record is the earlier entry:
// ConvertScriptTimes adds kEditNoteLead to that time to get the hit back.
int32_t CKruEditData::PutNote(int32_t type, int32_t holdLength, int32_t hitSlot, float x, float y, float angle) {
  return chart_.events.PutNote(type, holdLength, SlotOrCursor(hitSlot), x, y, angle);
}

int32_t CKruEditData::PutMouthShape(int32_t singer, int32_t shape, int32_t slot) {
  return chart_.events.PutMouthShape(singer, shape, SlotOrCursor(slot));
}

int32_t CKruEditData::PutSingerMove(int32_t singer, int32_t duration, const igVec3f& from, const igVec3f& to,
                                    int32_t preset, int32_t slot, float startAngle, float endAngle) {
  // Local copies for the same reason as in PutCamera: the references may point into the stream,
  // whose words the put can move before it has read them.
  const igVec3f start = from;
  const igVec3f end = to;
  return chart_.events.PutMove(singer, duration, start, end, preset, SlotOrCursor(slot), startAngle, endAngle);
}

int32_t CKruEditData::PutSingerShown(int32_t singer, int32_t shown, int32_t slot) {
  return chart_.events.PutShown(singer, shown, SlotOrCursor(slot));
}

int32_t CKruEditData::PutAutoFace(int32_t singer, int32_t value, int32_t slot) {
  return chart_.events.PutAutoFace(singer, value, SlotOrCursor(slot));
}

// This writes the eye preset event, so its counterparts are GetEyePreset, GetLastEyePreset and the
// kind pair that starts at 18. The span counts slots from the event, as IsInSettingSpan measures
// it.
int32_t CKruEditData::PutSingerSetting(int32_t singer, int32_t preset, int32_t span, int32_t slot) {
  return chart_.events.PutEyePreset(singer, preset, span, SlotOrCursor(slot));
}

// itemSlot indexes the hand item slots from 0; -1 is what CheckExtraContent writes into events
// whose item is gone. Stage effects follow the same rule.
int32_t CKruEditData::PutHandItem(int32_t singer, int32_t itemSlot, int32_t slot) {
  return chart_.events.PutHandItem(singer, itemSlot, SlotOrCursor(slot));
}

int32_t CKruEditData::PutStageEffect(int32_t effectSlot, int32_t slot, float speed) {
  return chart_.events.PutStageEffect(effectSlot, SlotOrCursor(slot), speed);
}

int32_t CKruEditData::PutModelAttach(int32_t singer, int32_t attached, int32_t slot) {
  return chart_.events.PutModelAttach(singer, attached, SlotOrCursor(slot));
}

// --- Get at the cursor: only when the kind's bit is set there ----------------

bool CKruEditData::GetStageSetAtCursor(int32_t* stageSlot) const {
  return chart_.events.GetStageSet(stageSlot, GetCursorAbsoluteSlot()) != 0;
}

// The slot is worked out once so that the bit test and the read look at the same place. When the
// bit is clear, && stops before GetMotion and the caller's outputs stay as they were; the other
// forms below that test HasEvent first work the same way.
bool CKruEditData::GetMotionAtCursor(int32_t singer, int32_t* motionSlot, float* speed, uint8_t* blend,
                                     float* start) const {
  const int32_t slot = GetCursorAbsoluteSlot();
  // The second singer's kind is not always the first plus one: CheckExtraContent rewrites motions
  // under 2 and 9 but hand items under 20 and 21. Pair has to do the mapping.
  return chart_.events.HasEvent(slot, Pair(2, singer)) &&
         chart_.events.GetMotion(singer, motionSlot, speed, blend, start, slot) != 0;
}

bool CKruEditData::GetCameraAtCursor(int32_t* duration, CameraKey* start, CameraKey* end, float* easePoint,
                                     float* easeStrength, int32_t* preset) const {
  const int32_t slot = GetCursorAbsoluteSlot();
  return chart_.events.HasEvent(slot, kEventCamera) &&
         chart_.events.GetCamera(duration, start, end, easePoint, easeStrength, preset, slot) != 0;
}

bool CKruEditData::GetExpressionAtCursor(int32_t singer, int32_t* preset) const {
  const int32_t slot = GetCursorAbsoluteSlot();
  return chart_.events.HasEvent(slot, Pair(4, singer)) && chart_.events.GetExpression(singer, preset, slot) != 0;
}

// The cursor stands for the hit slot, not for the slot where the note enters the screen, so this
// finds what PutNote placed with the same slot.
bool CKruEditData::GetNoteAtCursor(int32_t* type, float* x, float* y, float* angle, int32_t* holdLength) const {
  const int32_t slot = GetCursorAbsoluteSlot();
  return chart_.events.HasEvent(slot, kEventNote) && chart_.events.GetNote(type, x, y, angle, holdLength, slot) != 0;
}

bool CKruEditData::GetMouthShapeAtCursor(int32_t singer, int32_t* shape) const {
  const int32_t slot = GetCursorAbsoluteSlot();
  return chart_.events.HasEvent(slot, Pair(7, singer)) && chart_.events.GetMouthShape(singer, shape, slot) != 0;
}

bool CKruEditData::GetSingerMoveAtCursor(int32_t singer, int32_t* duration, igVec3f* from, igVec3f* to,
                                         float* startAngle, float* endAngle, int32_t* preset) const {
  return chart_.events.GetMove(singer, duration, from, to, startAngle, endAngle, preset, GetCursorAbsoluteSlot()) != 0;
}

bool CKruEditData::GetSingerSettingAtCursor(int32_t singer, int32_t* preset, int32_t* span) const {
  const int32_t slot = GetCursorAbsoluteSlot();
  return chart_.events.HasEvent(slot, Pair(18, singer)) && chart_.events.GetEyePreset(singer, preset, span, slot) != 0;
}

bool CKruEditData::GetHandItemAtCursor(int32_t singer, int32_t* itemSlot) const {
  const int32_t slot = GetCursorAbsoluteSlot();
  return chart_.events.HasEvent(slot, Pair(20, singer)) && chart_.events.GetHandItem(singer, itemSlot, slot) != 0;
}

bool CKruEditData::GetStageEffectAtCursor(int32_t* effectSlot, float* speed) const {
  const int32_t slot = GetCursorAbsoluteSlot();
  return chart_.events.HasEvent(slot, kEventStageEffect) && chart_.events.GetStageEffect(effectSlot, speed, slot) != 0;
}

// --- In effect at the cursor ------------------------------------------------

bool CKruEditData::GetStageSetInEffect(int32_t* stageSlot) const {
  return chart_.events.GetLastStageSet(stageSlot, GetCursorAbsoluteSlot()) != 0;
}

// Looks up the last such event rather than one placed exactly at the cursor, so it can succeed on
// a slot that holds none.
bool CKruEditData::GetSingerValueAtCursor(int32_t singer, uint8_t* on) const {
  return chart_.events.GetLastSingerEnabled(singer, on, GetCursorAbsoluteSlot()) != 0;
}

// Answers the motion still in force at the cursor, which may have begun many slots earlier;
// GetMotionAtCursor is the form that demands an event on the cursor's own slot.
bool CKruEditData::GetSingerMotionAtCursor(int32_t singer, int32_t* motionSlot, float* speed, uint8_t* blend,
                                           float* start) const {
  return chart_.events.GetLastMotion(singer, motionSlot, speed, blend, start, GetCursorAbsoluteSlot()) != 0;
}

// foundSlot receives the slot where the camera event sits. The cursor minus that slot, set against
// the duration, tells whether the move is still running, as in IsInCameraSpan.
bool CKruEditData::GetCameraInEffect(int32_t* duration, CameraKey* start, CameraKey* end, float* easePoint,
                                     float* easeStrength, int32_t* preset, int32_t* foundSlot) const {
  return chart_.events.GetLastCamera(duration, start, end, easePoint, easeStrength, preset, GetCursorAbsoluteSlot(),
                                     foundSlot) != 0;
}

bool CKruEditData::GetExpressionInEffect(int32_t singer, int32_t* preset) const {
  return chart_.events.GetLastExpression(singer, preset, GetCursorAbsoluteSlot()) != 0;
}

bool CKruEditData::GetMouthShapeInEffect(int32_t singer, int32_t* shape) const {
  return chart_.events.GetLastMouthShape(singer, shape, GetCursorAbsoluteSlot()) != 0;
}

bool CKruEditData::GetSingerMoveBeforeCursor(int32_t singer, int32_t* duration, igVec3f* from, igVec3f* to,
                                             float* startAngle, float* endAngle, int32_t* preset,
                                             int32_t* foundSlot) const {
  return chart_.events.GetLastMove(singer, duration, from, to, startAngle, endAngle, preset, GetCursorAbsoluteSlot(),
                                   foundSlot) != 0;
}

bool CKruEditData::GetShownInEffect(int32_t singer, uint8_t* shown) const {
  return chart_.events.GetLastShown(singer, shown, GetCursorAbsoluteSlot()) != 0;
}

bool CKruEditData::GetAutoFaceInEffect(int32_t singer, int32_t* value) const {
  return chart_.events.GetLastAutoFace(singer, value, GetCursorAbsoluteSlot()) != 0;
}

bool CKruEditData::GetSingerSettingInEffect(int32_t singer, int32_t* preset, int32_t* span, int32_t* foundSlot) const {
  return chart_.events.GetLastEyePreset(singer, preset, span, GetCursorAbsoluteSlot(), foundSlot) != 0;
}

bool CKruEditData::GetHandItemInEffect(int32_t singer, int32_t* itemSlot) const {
  return chart_.events.GetLastHandItem(singer, itemSlot, GetCursorAbsoluteSlot()) != 0;
}

bool CKruEditData::GetStageEffectInEffect(int32_t* effectSlot, float* speed) const {
  return chart_.events.GetLastStageEffect(effectSlot, speed, GetCursorAbsoluteSlot()) != 0;
}

bool CKruEditData::GetModelAttachInEffect(int32_t singer, uint8_t* attached) const {
  return chart_.events.GetLastModelAttach(singer, attached, GetCursorAbsoluteSlot()) != 0;
}

// --- Remove at the cursor ---------------------------------------------------

bool CKruEditData::RemoveStageSetAtCursor() { return chart_.events.Remove(kEventStageSet, GetCursorAbsoluteSlot()); }
// The kind depends on the singer, so removing one singer's event leaves the other's on the same
// slot alone.
bool CKruEditData::RemoveSingerEnabledAtCursor(int32_t singer) {
  return chart_.events.Remove(Pair(1, singer), GetCursorAbsoluteSlot());
}
bool CKruEditData::RemoveMotionAtCursor(int32_t singer) {
  return chart_.events.Remove(Pair(2, singer), GetCursorAbsoluteSlot());
}
bool CKruEditData::RemoveCameraAtCursor() { return chart_.events.Remove(kEventCamera, GetCursorAbsoluteSlot()); }
bool CKruEditData::RemoveExpressionAtCursor(int32_t singer) {
  return chart_.events.Remove(Pair(4, singer), GetCursorAbsoluteSlot());
}
bool CKruEditData::RemoveNoteAtCursor() { return chart_.events.Remove(kEventNote, GetCursorAbsoluteSlot()); }
bool CKruEditData::RemoveMouthShapeAtCursor(int32_t singer) {
  return chart_.events.Remove(Pair(7, singer), GetCursorAbsoluteSlot());
}
bool CKruEditData::RemoveSingerMoveAtCursor(int32_t singer) {
  return chart_.events.Remove(Pair(12, singer), GetCursorAbsoluteSlot());
}
bool CKruEditData::RemoveShownAtCursor(int32_t singer) {
  return chart_.events.Remove(Pair(14, singer), GetCursorAbsoluteSlot());
}
bool CKruEditData::RemoveAutoFaceAtCursor(int32_t singer) {
  return chart_.events.Remove(Pair(16, singer), GetCursorAbsoluteSlot());
}
bool CKruEditData::RemoveSingerSettingAtCursor(int32_t singer) {
  return chart_.events.Remove(Pair(18, singer), GetCursorAbsoluteSlot());
}
bool CKruEditData::RemoveHandItemAtCursor(int32_t singer) {
  return chart_.events.Remove(Pair(20, singer), GetCursorAbsoluteSlot());
}
bool CKruEditData::RemoveStageEffectAtCursor() {
  return chart_.events.Remove(kEventStageEffect, GetCursorAbsoluteSlot());
}
bool CKruEditData::RemoveModelAttachAtCursor(int32_t singer) {
  return chart_.events.Remove(Pair(24, singer), GetCursorAbsoluteSlot());
}

// --- Spans and holds --------------------------------------------------------

bool CKruEditData::IsInCameraSpan(int32_t measure, int32_t slotInMeasure) const {
  const int32_t slot = MeasureStartSlot(measure) + slotInMeasure;
  int32_t duration = 0;
  int32_t found = -1;
  if (chart_.events.GetLastCamera(&duration, nullptr, nullptr, nullptr, nullptr, nullptr, slot, &found) == 0)
    return false;
  // The span is half open: a camera at slot 100 with duration 8 covers 100 to 107, and at 108 the
  // difference is 8, which fails. A duration of 0 covers nothing, not even its own slot.
  return slot - found < duration;
}

// Only the singer's latest event counts: a new preset ends the span of the one before it, even if
// that one was to last longer.
bool CKruEditData::IsInSettingSpan(int32_t singer, int32_t measure, int32_t slotInMeasure) const {
  const int32_t slot = MeasureStartSlot(measure) + slotInMeasure;
  int32_t span = 0;
  int32_t found = -1;
  if (chart_.events.GetLastEyePreset(singer, nullptr, &span, slot, &found) == 0) return false;
  return slot - found < span;
}

bool CKruEditData::IsInMoveSpan(int32_t singer, int32_t measure, int32_t slotInMeasure) const {
  const int32_t slot = MeasureStartSlot(measure) + slotInMeasure;
  int32_t duration = 0;
  int32_t found = -1;
  if (chart_.events.GetLastMove(singer, &duration, nullptr, nullptr, nullptr, nullptr, nullptr, slot, &found) == 0)
    return false;
  return slot - found < duration;
}

// Unlike the span tests above, this includes the end slot: a hold at slot 100 with length 8
// answers true for 100 to 108, as long as no other note comes between.
bool CKruEditData::IsInHold(int32_t measure, int32_t slotInMeasure) const {
  const int32_t slot = MeasureStartSlot(measure) + slotInMeasure;
  const auto isHold = [](int32_t type) { return type >= 8 && type <= 11; };
  // Type 12 lies outside the hold range 8 to 11, so a read that fills nothing in counts as no
  // hold.
  int32_t type = 12;
  int32_t length = 0;
  if (chart_.events.HasEvent(slot, kEventNote)) {
    chart_.events.GetNote(&type, nullptr, nullptr, nullptr, nullptr, slot);
    if (isHold(type)) return true;
  }
  int32_t found = -1;
  // Searches from slot - 1 so that a plain note on the slot itself does not hide a hold that runs
  // over it. Only the nearest earlier note is looked at, so a note placed inside a hold ends the
  // hold for the slots after it.
  if (chart_.events.GetLastNote(&type, nullptr, nullptr, nullptr, &length, slot - 1, &found) == 0) return false;
  return isHold(type) && slot <= found + length;
}

// Counts from the slot after the cursor, so an event on the cursor itself is ignored and the
// result is at least 1. With the cursor at 96 and the next event at 120 it answers 24. If none
// follows, it answers the distance to the end of the edit's last measure.
int32_t CKruEditData::SlotsToNextEvent(int32_t kind) const {
  const int32_t from = GetCursorAbsoluteSlot();
  const int32_t total = MeasureStartSlot(kEditMeasures);
  int32_t n = 1;
  while (from + n < total && chart_.events.HasEvent(from + n, kind) == 0) ++n;
  return n;
}
