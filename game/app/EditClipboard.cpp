/*
 * Copies single events out of an edit's event list into a clipboard record and puts them back at
 * another place or for another singer. A record has one place per kind of event, two for singer
 * kinds, each with a filled flag that copying sets and pasting requires. It also points to the
 * edit that both directions work on, so it must be cleared with an edit before use; with a null
 * edit, copy and paste do nothing. Pasting moves the edit's cursor to the target for the duration
 * of the put and then restores it.
 */
#include "game/app/EditClipboard.h"

#include <cstring>

#include "game/app/CKruEditData.h"

namespace {

// The kind whose events a pair kind stands for: the pair's first kind, or
// the kind itself for a kind that is no singer event.
int32_t FirstOfPair(int32_t kind) {
  // Lets both kinds of a singer pair share one case in the switches below; the singer is worked
  // out separately from the original kind. A negative answer means the kind belongs to no pair.
  const int32_t first = CKruEditEventList::SingerPairKind(kind, 0);
  return first < 0 ? kind : first;
}

// Reads the event of `kind` at `slot` into the record's fields of it.
void CopyEvent(EditClipboardRecord& r, const CKruEditEventList& list, int32_t kind, int32_t slot) {
  // Kinds without a singer also give 0 here, but their cases don't use it.
  const int32_t s = CKruEditEventList::SingerOfKind(kind) == 1 ? 1 : 0;
  switch (FirstOfPair(kind)) {
    case kEventStageSet:
      r.stageSet.filled = 1;
      list.GetStageSet(&r.stageSet.stageSlot, slot);
      break;
    case 1:
      r.enabled[s].filled = 1;
      list.GetSingerEnabled(s, &r.enabled[s].on, slot);
      break;
    case 2: {
      auto& m = r.motion[s];
      m.filled = 1;
      list.GetMotion(s, &m.motionSlot, &m.speed, &m.blend, &m.start, slot);
      break;
    }
    case kEventCamera: {
      auto& c = r.camera;
      c.filled = 1;
      list.GetCamera(&c.duration, &c.start, &c.end, &c.easePoint, &c.easeStrength, &c.preset, slot);
      break;
    }
    case 4:
      r.expression[s].filled = 1;
      list.GetExpression(s, &r.expression[s].preset, slot);
      break;
    case kEventNote: {
      auto& n = r.note;
      n.filled = 1;
      list.GetNote(&n.type, &n.x, &n.y, &n.angle, &n.holdLength, slot);
      break;
    }
    case kEventText: {
      auto& t = r.text;
      t.filled = 1;
      list.GetTextEvent(&t.line, &t.span, slot);
      // A saved file may name a line outside the table: keep the old text.
      if (t.line >= 0 && t.line < kEditTextLines) {
        // The text is copied, not referenced, so later changes to the list's table don't reach the
        // record. The last byte is forced to zero because a line from a file may lack its
        // terminator.
        std::memcpy(t.text, list.texts[t.line], sizeof(t.text));
        t.text[kEditTextLineBytes - 1] = '\0';
        t.colour = list.textColours[t.line];
      }
      break;
    }
    case 7:
      r.mouthShape[s].filled = 1;
      list.GetMouthShape(s, &r.mouthShape[s].shape, slot);
      break;
    case 12: {
      auto& m = r.move[s];
      m.filled = 1;
      list.GetMove(s, &m.duration, &m.from, &m.to, &m.startAngle, &m.endAngle, &m.preset, slot);
      break;
    }
    case 14:
      r.shown[s].filled = 1;
      list.GetShown(s, &r.shown[s].shown, slot);
      break;
    case 16:
      r.autoFace[s].filled = 1;
      list.GetAutoFace(s, &r.autoFace[s].value, slot);
      break;
    case 18:
      r.eyePreset[s].filled = 1;
      list.GetEyePreset(s, &r.eyePreset[s].preset, &r.eyePreset[s].span, slot);
      break;
    case 20:
      r.handItem[s].filled = 1;
      list.GetHandItem(s, &r.handItem[s].itemSlot, slot);
      break;
    case kEventStageEffect:
      r.stageEffect.filled = 1;
      list.GetStageEffect(&r.stageEffect.effectSlot, &r.stageEffect.speed, slot);
      break;
    case 24:
      r.extraModel[s].filled = 1;
      list.GetModelAttach(s, &r.extraModel[s].attached, slot);
      break;
    default:
      break;
  }
}

// Puts the record's event of `kind` (its singer's values for a singer kind)
// as the event of `singer` at absolute `slot`, the cursor lying there; 1
// when put, 0 when the kind is not kept or the put is refused. `noBlend`
// makes a motion start without blending.
int32_t PutKept(const EditClipboardRecord& r, CKruEditData& edit, int32_t kind, int32_t singer, int32_t slot,
                bool noBlend) {
  CKruEditEventList& list = *edit.GetEventList();
  // The record is read by the singer of the kind, while the put goes to `singer`. The two may
  // differ: a motion kept for singer 0 is read from motion[0] even when it is put for singer 1.
  const int32_t s = CKruEditEventList::SingerOfKind(kind) == 1 ? 1 : 0;
  switch (FirstOfPair(kind)) {
    case kEventStageSet:
      return r.stageSet.filled ? list.PutStageSet(r.stageSet.stageSlot, slot) : 0;
    case 1:
      return r.enabled[s].filled ? list.PutSingerEnabled(singer, r.enabled[s].on, slot) : 0;
    case 2: {
      const auto& m = r.motion[s];
      // Only the blend is replaced; slot, speed and start of the motion are put as they were
      // copied.
      return m.filled ? list.PutMotion(singer, m.motionSlot, noBlend ? 0 : m.blend, slot, m.speed, m.start) : 0;
    }
    case kEventCamera: {
      const auto& c = r.camera;
      return c.filled ? list.PutCamera(c.duration, c.start, c.end, c.preset, slot, c.easePoint, c.easeStrength) : 0;
    }
    case 4:
      return r.expression[s].filled ? list.PutExpression(singer, r.expression[s].preset, slot) : 0;
    case kEventNote: {
      const auto& n = r.note;
      // A note can't lie in the first kEditNoteLead slots, so the paste is refused there and
      // reports 0.
      if (!n.filled || slot < kEditNoteLead) return 0;
      return list.PutNote(n.type, n.holdLength, slot, n.x, n.y, n.angle);
    }
    case kEventText:
      // Unlike the other puts, this one is given no slot and goes through the edit rather than the
      // list; it is the reason the cursor must already be at the target.
      return r.text.filled ? edit.PutTextLine(r.text.text, r.text.span, r.text.colour, 0) : 0;
    case 7:
      return r.mouthShape[s].filled ? list.PutMouthShape(singer, r.mouthShape[s].shape, slot) : 0;
    case 12: {
      const auto& m = r.move[s];
      return m.filled ? list.PutMove(singer, m.duration, m.from, m.to, m.preset, slot, m.startAngle, m.endAngle) : 0;
    }
    case 14:
      return r.shown[s].filled ? list.PutShown(singer, r.shown[s].shown, slot) : 0;
    case 16:
      return r.autoFace[s].filled ? list.PutAutoFace(singer, r.autoFace[s].value, slot) : 0;
    case 18: {
      const auto& e = r.eyePreset[s];
      return e.filled ? list.PutEyePreset(singer, e.preset, e.span, slot) : 0;
    }
    case 20:
      return r.handItem[s].filled ? list.PutHandItem(singer, r.handItem[s].itemSlot, slot) : 0;
    case kEventStageEffect:
      return r.stageEffect.filled ? list.PutStageEffect(r.stageEffect.effectSlot, slot, r.stageEffect.speed) : 0;
    case 24:
      return r.extraModel[s].filled ? list.PutModelAttach(singer, r.extraModel[s].attached, slot) : 0;
    default:
      return 0;
  }
}

// Puts with the cursor at (measure, slot in measure), restoring it after.
int32_t PutAtCursor(const EditClipboardRecord& r, int32_t kind, int32_t measure, int32_t slotInMeasure, int32_t singer,
                    bool noBlend) {
  CKruEditData& edit = *r.edit;
  // Both halves of the cursor are saved before either is changed, so the user's position comes
  // back whether or not the put succeeds.
  const int32_t keptMeasure = edit.GetCursorMeasure();
  const int32_t keptSlot = edit.GetCursorSlot();
  edit.SetCursorMeasure(measure);
  edit.SetCursorSlot(slotInMeasure);
  // The list counts slots from the start of the song: if the measure starts at slot 384, slot 12
  // in it becomes 396.
  const int32_t put = PutKept(r, edit, kind, singer, edit.MeasureStartSlot(measure) + slotInMeasure, noBlend);
  edit.SetCursorMeasure(keptMeasure);
  edit.SetCursorSlot(keptSlot);
  return put;
}

bool IsKind(int32_t kind) { return kind >= 0 && kind < kEditEventKinds; }

}  // namespace

// Empties the record by resetting every filled flag, then binds it to `edit`, which it only points
// to; the edit must outlive the record's use.
void ClearClipboardRecord(EditClipboardRecord* record, CKruEditData* edit) {
  *record = EditClipboardRecord{};
  // Must follow the reset, which overwrites this pointer as well.
  record->edit = edit;
}

// `records` must hold at least kEditClipboardRecords entries; all of them are bound to the same
// edit.
void ClearClipboard(EditClipboardRecord* records, CKruEditData* edit) {
  for (int32_t i = 0; i < kEditClipboardRecords; ++i) ClearClipboardRecord(&records[i], edit);
}

// Adds to the record without clearing it, so calls with different kinds gather several events in
// one record. When there is no event of the kind at that slot, an earlier copy of the kind stays
// in place.
void CopyEventToClipboard(EditClipboardRecord* record, int32_t kind, int32_t measure, int32_t slotInMeasure) {
  if (record->edit == nullptr || !IsKind(kind)) return;
  const CKruEditEventList& list = *record->edit->GetEventList();
  const int32_t slot = record->edit->MeasureStartSlot(measure) + slotInMeasure;
  if (!list.HasEvent(slot, kind)) return;
  CopyEvent(*record, list, kind, slot);
}

bool PasteEventFromClipboard(EditClipboardRecord* record, int32_t kind, int32_t measure, int32_t slotInMeasure) {
  if (record->edit == nullptr || !IsKind(kind)) return false;
  const int32_t singer = CKruEditEventList::SingerOfKind(kind);
  // At the very start of the song a motion is put with blend 0; at measure 0, slot 1 it already
  // keeps its copied blend.
  const bool atStart = measure == 0 && slotInMeasure == 0;
  return PutAtCursor(*record, kind, measure, slotInMeasure, singer, atStart) != 0;
}

// `kind` tells which singer's copied values to read, `singer` who receives them. Kinds without a
// singer are refused, and a motion keeps its blend wherever it lands.
bool PasteSingerEventAs(EditClipboardRecord* record, int32_t kind, int32_t measure, int32_t slotInMeasure,
                        int32_t singer) {
  if (record->edit == nullptr || CKruEditEventList::SingerOfKind(kind) < 0) return false;
  return PutAtCursor(*record, kind, measure, slotInMeasure, singer, false) != 0;
}
