// The per-kind readers of the event list: the record exactly at a slot,
// or the one in effect there.
#include "game/app/CKruEditEventList.h"

namespace {

// Fractions are kept in the stream as whole thousandths, so 1500 reads as about 1.5 and -3000 as
// about -3. The factor has no exact float form, so results are not fit for exact comparison.
float FromThousandths(int32_t value) { return static_cast<float>(value) * 0.001f; }

// The kind of a singer pair for singer 0 or another.
int32_t PairKind(int32_t first, int32_t second, int32_t singer) { return singer == 0 ? first : second; }

// A null output pointer is skipped, so a caller can ask for only some of a record's values. T is
// deduced from both arguments, so the value must have exactly the output's type; that is why
// readers cast or go through Byte first.
template <class T>
void Out(T* out, T value) {
  if (out != nullptr) *out = value;
}

// Keeps the low eight bits and does not reduce them to 0 or 1: 2 stays 2, 256 becomes 0 and -1
// becomes 255.
uint8_t Byte(int32_t value) { return static_cast<uint8_t>(value); }

// The slot of the latest record of `kind` at or before `slot`, also into
// `foundSlot`; -1 when none.
int32_t Latest(const CKruEditEventList& list, int32_t slot, int32_t kind, int32_t* foundSlot) {
  const int32_t found = list.FindLastAtOrBefore(slot, kind);
  // Slot 0 is a valid find, so only a negative result means none. In that case foundSlot keeps the
  // caller's old value, and the return value alone tells the two apart.
  if (found >= 0) Out(foundSlot, found);
  return found;
}

}  // namespace

// The pointer leads into the stream itself, not to a copy. Put, Remove and RemoveKinds can move
// the stream's words, so it must be used before the list changes.
const int32_t* CKruEditEventList::RecordAt(int32_t slot, int32_t kind) const {
  const int32_t at = Find(slot, kind);
  return at < 0 ? nullptr : &stream[at];
}

int32_t CKruEditEventList::GetStageSet(int32_t* stageSlot, int32_t slot) const {
  const int32_t* r = RecordAt(slot, kEventStageSet);
  if (r == nullptr) return 0;
  // The stream holds the number one higher than the answer: a stored 1 gives 0, and a stored 0
  // gives -1.
  Out(stageSlot, r[5] - 1);
  return 1;
}

int32_t CKruEditEventList::GetSingerEnabled(int32_t singer, uint8_t* on, int32_t slot) const {
  // In a singer record r[0] and r[1] are TIME and the slot, r[2] and r[3] are op 37 and the
  // singer, and r[4] is the event's own op, so its values start at r[5]. The other singer readers
  // rely on the same layout. Any singer but 0, even a negative one, reads the pair's second kind.
  const int32_t* r = RecordAt(slot, PairKind(1, 8, singer));
  if (r == nullptr) return 0;
  Out(on, Byte(r[5]));
  return 1;
}

int32_t CKruEditEventList::GetMotion(int32_t singer, int32_t* motionSlot, float* speed, uint8_t* blend, float* start,
                                     int32_t slot) const {
  const int32_t* r = RecordAt(slot, PairKind(2, 9, singer));
  if (r == nullptr) return 0;
  Out(motionSlot, r[5]);
  // Speed and start are thousandths, while the motion slot and blend are plain numbers: the words
  // 5, 1250, 1, 500 from r[5] on give slot 5, speed 1.25, blend 1 and start 0.5.
  Out(speed, FromThousandths(r[6]));
  Out(blend, Byte(r[7]));
  Out(start, FromThousandths(r[8]));
  return 1;
}

int32_t CKruEditEventList::GetExpression(int32_t singer, int32_t* preset, int32_t slot) const {
  const int32_t* r = RecordAt(slot, PairKind(4, 10, singer));
  if (r == nullptr) return 0;
  Out(preset, r[5]);
  return 1;
}

int32_t CKruEditEventList::GetMouthShape(int32_t singer, int32_t* shape, int32_t slot) const {
  const int32_t* r = RecordAt(slot, PairKind(7, 11, singer));
  if (r == nullptr) return 0;
  Out(shape, r[5]);
  return 1;
}

int32_t CKruEditEventList::GetMove(int32_t singer, int32_t* duration, Gap::Math::igVec3f* from, Gap::Math::igVec3f* to,
                                   float* startAngle, float* endAngle, int32_t* preset, int32_t slot) const {
  const int32_t* r = RecordAt(slot, PairKind(12, 13, singer));
  if (r == nullptr) return 0;
  // The word must be split as unsigned. Preset 65535 with duration 60 packs to 4294836285, which
  // is negative as an int32_t, and signed division would give a wrong preset and a negative
  // duration.
  const uint32_t packed = static_cast<uint32_t>(r[5]);
  // The word is preset * 65535 + duration: 131190 gives duration 120 and preset 2. A duration must
  // stay below 65535, since 65535 itself would read as duration 0 and the next preset.
  Out(duration, static_cast<int32_t>(packed % kEditNoPreset));
  Out(preset, static_cast<int32_t>(packed / kEditNoPreset));
  // The record holds only x and z for each end of the move, so y is answered as 0.
  Out(from, Gap::Math::igVec3f(FromThousandths(r[6]), 0.0f, FromThousandths(r[7])));
  Out(to, Gap::Math::igVec3f(FromThousandths(r[8]), 0.0f, FromThousandths(r[9])));
  Out(startAngle, FromThousandths(r[10]));
  Out(endAngle, FromThousandths(r[11]));
  return 1;
}

int32_t CKruEditEventList::GetShown(int32_t singer, uint8_t* shown, int32_t slot) const {
  const int32_t* r = RecordAt(slot, PairKind(14, 15, singer));
  if (r == nullptr) return 0;
  Out(shown, Byte(r[5]));
  return 1;
}

int32_t CKruEditEventList::GetAutoFace(int32_t singer, int32_t* value, int32_t slot) const {
  const int32_t* r = RecordAt(slot, PairKind(16, 17, singer));
  if (r == nullptr) return 0;
  Out(value, r[5]);
  return 1;
}

int32_t CKruEditEventList::GetEyePreset(int32_t singer, int32_t* preset, int32_t* span, int32_t slot) const {
  const int32_t* r = RecordAt(slot, PairKind(18, 19, singer));
  if (r == nullptr) return 0;
  Out(preset, r[5]);
  Out(span, r[6]);
  return 1;
}

int32_t CKruEditEventList::GetHandItem(int32_t singer, int32_t* itemSlot, int32_t slot) const {
  const int32_t* r = RecordAt(slot, PairKind(20, 21, singer));
  if (r == nullptr) return 0;
  Out(itemSlot, r[5]);
  return 1;
}

int32_t CKruEditEventList::GetStageEffect(int32_t* effectSlot, float* speed, int32_t slot) const {
  const int32_t* r = RecordAt(slot, kEventStageEffect);
  if (r == nullptr) return 0;
  // This is no singer event, so there is no op 37 pair in front and the values start at r[3],
  // straight after the op.
  Out(effectSlot, r[3]);
  Out(speed, FromThousandths(r[4]));
  return 1;
}

int32_t CKruEditEventList::GetModelAttach(int32_t singer, uint8_t* attached, int32_t slot) const {
  const int32_t* r = RecordAt(slot, PairKind(24, 25, singer));
  if (r == nullptr) return 0;
  Out(attached, Byte(r[5]));
  return 1;
}

// Only the event's start is searched for; its span is handed back but not tested, so an event that
// began long before the slot is still answered if no later one exists.
int32_t CKruEditEventList::GetLastTextEvent(int32_t* line, int32_t* span, int32_t slot, int32_t* foundSlot) const {
  const int32_t found = Latest(*this, slot, kEventText, foundSlot);
  return found < 0 ? 0 : GetTextEvent(line, span, found);
}

int32_t CKruEditEventList::GetLastCamera(int32_t* duration, CameraKey* start, CameraKey* end, float* easePoint,
                                         float* easeStrength, int32_t* preset, int32_t slot, int32_t* foundSlot) const {
  const int32_t found = Latest(*this, slot, kEventCamera, foundSlot);
  return found < 0 ? 0 : GetCamera(duration, start, end, easePoint, easeStrength, preset, found);
}

// With no note at or before the slot, GetNote is not called, so the type keeps the caller's value
// and is not set to 12.
int32_t CKruEditEventList::GetLastNote(int32_t* type, float* x, float* y, float* angle, int32_t* holdLength,
                                       int32_t slot, int32_t* foundSlot) const {
  const int32_t found = Latest(*this, slot, kEventNote, foundSlot);
  // GetNote looks a note up by its hit slot, so found must be one, not the entry slot 8 earlier: a
  // note stored at slot 92 is asked for as 100.
  return found < 0 ? 0 : GetNote(type, x, y, angle, holdLength, found);
}

// The search gives a slot, and the exact reader then finds the record there by itself. Both steps
// must name the same kind, or the second could miss; the other latest-form readers work the same
// way.
int32_t CKruEditEventList::GetLastStageSet(int32_t* stageSlot, int32_t slot) const {
  const int32_t found = Latest(*this, slot, kEventStageSet, nullptr);
  return found < 0 ? 0 : GetStageSet(stageSlot, found);
}

int32_t CKruEditEventList::GetLastSingerEnabled(int32_t singer, uint8_t* on, int32_t slot) const {
  const int32_t found = Latest(*this, slot, PairKind(1, 8, singer), nullptr);
  return found < 0 ? 0 : GetSingerEnabled(singer, on, found);
}

int32_t CKruEditEventList::GetLastMotion(int32_t singer, int32_t* motionSlot, float* speed, uint8_t* blend,
                                         float* start, int32_t slot) const {
  const int32_t found = Latest(*this, slot, PairKind(2, 9, singer), nullptr);
  return found < 0 ? 0 : GetMotion(singer, motionSlot, speed, blend, start, found);
}

int32_t CKruEditEventList::GetLastExpression(int32_t singer, int32_t* preset, int32_t slot) const {
  const int32_t found = Latest(*this, slot, PairKind(4, 10, singer), nullptr);
  return found < 0 ? 0 : GetExpression(singer, preset, found);
}

int32_t CKruEditEventList::GetLastMouthShape(int32_t singer, int32_t* shape, int32_t slot) const {
  const int32_t found = Latest(*this, slot, PairKind(7, 11, singer), nullptr);
  return found < 0 ? 0 : GetMouthShape(singer, shape, found);
}

// The values are the record's own, not a position worked out for the slot. The caller needs
// foundSlot to tell how far past the move's start the slot lies.
int32_t CKruEditEventList::GetLastMove(int32_t singer, int32_t* duration, Gap::Math::igVec3f* from,
                                       Gap::Math::igVec3f* to, float* startAngle, float* endAngle, int32_t* preset,
                                       int32_t slot, int32_t* foundSlot) const {
  const int32_t found = Latest(*this, slot, PairKind(12, 13, singer), foundSlot);
  return found < 0 ? 0 : GetMove(singer, duration, from, to, startAngle, endAngle, preset, found);
}

int32_t CKruEditEventList::GetLastShown(int32_t singer, uint8_t* shown, int32_t slot) const {
  const int32_t found = Latest(*this, slot, PairKind(14, 15, singer), nullptr);
  return found < 0 ? 0 : GetShown(singer, shown, found);
}

int32_t CKruEditEventList::GetLastAutoFace(int32_t singer, int32_t* value, int32_t slot) const {
  const int32_t found = Latest(*this, slot, PairKind(16, 17, singer), nullptr);
  return found < 0 ? 0 : GetAutoFace(singer, value, found);
}

int32_t CKruEditEventList::GetLastEyePreset(int32_t singer, int32_t* preset, int32_t* span, int32_t slot,
                                            int32_t* foundSlot) const {
  // The pair must match the one in GetEyePreset. The singer is passed on unchanged, so both
  // lookups pick the same kind.
  const int32_t found = Latest(*this, slot, PairKind(18, 19, singer), foundSlot);
  return found < 0 ? 0 : GetEyePreset(singer, preset, span, found);
}

int32_t CKruEditEventList::GetLastHandItem(int32_t singer, int32_t* itemSlot, int32_t slot) const {
  const int32_t found = Latest(*this, slot, PairKind(20, 21, singer), nullptr);
  return found < 0 ? 0 : GetHandItem(singer, itemSlot, found);
}

int32_t CKruEditEventList::GetLastStageEffect(int32_t* effectSlot, float* speed, int32_t slot) const {
  const int32_t found = Latest(*this, slot, kEventStageEffect, nullptr);
  return found < 0 ? 0 : GetStageEffect(effectSlot, speed, found);
}

// ResetWithDefaults places a record of both these kinds at slot 0, so this finds one at any later
// slot until that record is removed; on an emptied list it answers 0 and leaves the output alone.
int32_t CKruEditEventList::GetLastModelAttach(int32_t singer, uint8_t* attached, int32_t slot) const {
  const int32_t found = Latest(*this, slot, PairKind(24, 25, singer), nullptr);
  return found < 0 ? 0 : GetModelAttach(singer, attached, found);
}
