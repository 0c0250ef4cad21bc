/*
 * Turns pad keys into span lengths and span lengths into the numbers and text of the value line.
 * Spans are counted in absolute slots, and the edit converts between these and measures, so a span
 * may cross measure borders. Nothing is stored here: the caller keeps the span and passes it in
 * again.
 */
#include <cstdio>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/edit/EditTexts.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/edit/singer/EditSpanPage.h"

// From slot 10, a span of 4 covers 10 to 13 and ends on 13.
int32_t SpanEndSlot(int32_t start, int32_t span) { return span > 1 ? start + span - 1 : start; }

int32_t StepSpan(const CKruEditData& edit, int32_t start, int32_t span, int32_t maxSpan, int32_t key) {
  const int32_t end = SpanEndSlot(start, span);
  switch (key) {
    case kSpanSlotOn:
      return span + 1 > maxSpan ? maxSpan : span + 1;
    case kSpanSlotBack:
      return span - 1 < 0 ? 0 : span - 1;
    case kSpanMeasureOn: {
      const int32_t lastMeasure = edit.SlotToMeasure(SpanEndSlot(start, maxSpan), nullptr);
      // Compares measures, not slots: once the end is in the last measure R does nothing, and
      // RIGHT has to cover the slots left.
      if (edit.SlotToMeasure(end, nullptr) >= lastMeasure) return span;
      const int32_t next = edit.StepSlotByMeasure(end, 1);
      if (next < 0) return span;
      // The reverse of SpanEndSlot: from start 10, an end moved to 21 gives 21 - 10 + 1 = 12, cut
      // to 9 if the maximum is 9.
      const int32_t stepped = next - start + 1;
      return stepped > maxSpan ? maxSpan : stepped;
    }
    case kSpanMeasureBack: {
      if (edit.SlotToMeasure(end, nullptr) <= edit.SlotToMeasure(start, nullptr)) return span;
      const int32_t previous = edit.StepSlotByMeasure(end, -1);
      if (previous < 0) return span;
      const int32_t stepped = previous - start + 1;
      // The step back can land before the start: from start 10, an end moved to 8 gives -1, held
      // at 0.
      return stepped < 0 ? 0 : stepped;
    }
    default:
      return span;
  }
}

int32_t ReadSpanKey() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return kSpanNoKey;
  if (pad->IsRepeated(kPadRight)) return kSpanSlotOn;
  if (pad->IsRepeated(kPadLeft)) return kSpanSlotBack;
  if (pad->IsRepeated(kPadR)) return kSpanMeasureOn;
  if (pad->IsRepeated(kPadL)) return kSpanMeasureBack;
  return kSpanNoKey;
}

// Two slots make a beat and beats count from 1. Slot 3 with a span of 4 starts at beat 2.5, ends
// on slot 6 at beat 4.0 and is 2.0 beats long.
ValueLine MakeValueLine(const CKruEditData& edit, int32_t measure, int32_t slot, int32_t span) {
  int32_t endMeasure = measure;
  int32_t endSlot = slot;
  CEditCharaMenu::AdvanceSlots(edit, span < 2 ? 0 : span - 1, measure, slot, &endMeasure, &endSlot);
  return {measure + 1, static_cast<double>(slot + 2) / 2.0, endMeasure + 1, static_cast<double>(endSlot + 2) / 2.0,
          static_cast<double>(span) / 2.0};
}

// The limits are where the printed length gains a digit: 19 slots are 9.5 beats, 20 are 10.0, 200
// are 100.0.
int32_t ValueLineVariant(int32_t span) { return span < 20 ? 0 : span < 200 ? 1 : span < 2000 ? 2 : 3; }

void FormatValueLine(const CKruEditData& edit, int32_t measure, int32_t slot, int32_t span, char* out, int32_t size) {
  if (out == nullptr || size <= 0) return;
  const ValueLine line = MakeValueLine(edit, measure, slot, span);
  const char* format = edit::GetEditText(edit::kEditTextValueLine + ValueLineVariant(span));
  // The text is used as the format, so each of the four must take an integer, a double, an integer
  // and two doubles, in this order.
  std::snprintf(out, static_cast<size_t>(size), format, line.startMeasure, line.startBeat, line.endMeasure,
                line.endBeat, line.beats);
}

void CEditCharaMenu::AdvanceSlots(const CKruEditData& edit, int32_t count, int32_t measure, int32_t slot,
                                  int32_t* outMeasure, int32_t* outSlot) {
  // Going through the absolute slot leaves the crossing of measures to SlotToMeasure. A negative
  // count moves nothing, and either output may be null.
  const int32_t from = edit.MeasureStartSlot(measure) + slot;
  int32_t within = 0;
  const int32_t to = edit.SlotToMeasure(from + (count > 0 ? count : 0), &within);
  if (outMeasure != nullptr) *outMeasure = to;
  if (outSlot != nullptr) *outSlot = within;
}
