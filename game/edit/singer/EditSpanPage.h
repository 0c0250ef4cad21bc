// The rules of the singer menu's span pages, apart from their sprites: an
// eye preset or move event starts at a slot and covers `span` slots after
// it (0 and 1 both end on the start slot). RIGHT and LEFT change the span
// by a slot, R and L move its end a measure on or back by the edit's one
// measure-step rule, never past the next event of the kind (the maximum
// span). The value line reads the start, the end and the length. Shared by
// the eye preset group and the move group's span editors.
#pragma once

#include <cstdint>

class CKruEditData;

// The keys of a span page, in the order they are read (first wins).
enum SpanKey : int32_t {
  kSpanNoKey = 0,
  kSpanSlotOn,       // RIGHT
  kSpanSlotBack,     // LEFT
  kSpanMeasureOn,    // R
  kSpanMeasureBack,  // L
};

// The absolute slot a span from absolute slot `start` ends on: start + span
// - 1, the start itself for a span of 0 or 1.
int32_t SpanEndSlot(int32_t start, int32_t span);

// The span after `key` from absolute slot `start` (maximum `maxSpan`):
// RIGHT one more, held at the maximum; LEFT one less, held at 0; R moves
// the end a measure on while it is not yet in the measure of the maximum
// span's end, then cut to the maximum; L moves it a measure back while it
// lies in a later measure than the start, held at 0. Any other key, or a
// step with no measure to go to, keeps the span.
int32_t StepSpan(const CKruEditData& edit, int32_t start, int32_t span, int32_t maxSpan, int32_t key);

// This frame's span key from the pad (auto-repeat): RIGHT, LEFT, R, L in
// that order; kSpanNoKey for none.
int32_t ReadSpanKey();

// The numbers of the value line of a span from (measure, slot): the start
// measure as shown (measure + 1) and beat ((slot + 2) / 2), the end the
// start stepped on span - 1 slots (none below 2), and the length in beats
// (span / 2).
struct ValueLine {
  int32_t startMeasure;
  double startBeat;
  int32_t endMeasure;
  double endBeat;
  double beats;
};
ValueLine MakeValueLine(const CKruEditData& edit, int32_t measure, int32_t slot, int32_t span);
// Which of the value line's four texts a span takes: they differ only in the
// spaces before the length, so that its last digit stays in one column:
// three below 20 slots, two below 200, one below 2000, none from 2000 on.
int32_t ValueLineVariant(int32_t span);
// The value line as printed (at most `size` - 1 bytes of game text).
void FormatValueLine(const CKruEditData& edit, int32_t measure, int32_t slot, int32_t span, char* out, int32_t size);
