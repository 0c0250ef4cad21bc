// The button preset page's L/R step in a nearly full edit: the refusal
// tests, a preset painted into a measure near the start (eight notes put in
// front of almost the whole event stream) and the next measure read, then
// the notes taken out again; against the same step near the end of the
// stream (where the walks to the slot are longest), and against the
// console's frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "game/app/CKruEditData.h"
#include "game/edit/menus/EditNoteEntryRules.h"
#include "game/edit/menus/EditNotePresetRules.h"
#include "tools/bench/ratioReporter.h"

namespace {

constexpr int32_t kNoteCost = 8;
constexpr int32_t kPreset = 9;
// Room left for the painted measure's eight notes and a little more.
constexpr int32_t kFreeLeft = kEditReserveWords + 8 * kNoteCost + 40;

// Every slot a stage set and a singer motion until only kFreeLeft words
// are free, but for measures `kept` and `kept + 1`.
std::unique_ptr<CKruEditData> NearlyFullEdit(int32_t kept) {
  auto edit = std::make_unique<CKruEditData>();
  CKruEditEventList& events = *edit->GetEventList();
  events.ResetWithDefaults(true);
  edit->SetTimeSignature(0, 3);
  for (int32_t slot = 1; slot < kEditPlaneSlots && events.freeWords > kFreeLeft + 20; ++slot) {
    if (slot >= 8 * kept && slot < 8 * (kept + 2)) continue;
    events.PutStageSet(slot % 20, slot);
    events.PutMotion(slot & 1, slot % 30, 0, slot, 1.0f, 0.0f);
  }
  return edit;
}

// One L/R step of the preset page from `measure`, then its notes removed.
void PaintAndTakeBack(benchmark::State& state, int32_t measure) {
  auto edit = NearlyFullEdit(measure);
  CKruEditEventList& events = *edit->GetEventList();
  NoteRecord records[8] = {};
  NoteRecord next[8] = {};
  uint8_t has[8] = {};
  const int32_t first = edit->MeasureStartSlot(measure);
  state.counters["free words"] = events.freeWords;
  for (auto _ : state) {
    if (!CanApplyPreset(*edit, measure, kNoteCost)) state.SkipWithError("refused");
    ApplyPreset(*edit, measure, kPreset, records);
    ReadMeasureNotes(*edit, measure + 1, next, has);
    benchmark::DoNotOptimize(has);
    for (int32_t s = 0; s < 8; ++s) events.Remove(kEventNote, first + s);
  }
}

void BM_PaintNearStart(benchmark::State& state) { PaintAndTakeBack(state, 2); }
BENCHMARK(BM_PaintNearStart)->Unit(benchmark::kMicrosecond);

// The same step on one of the last measures, after every other event:
// nothing to move.
void BM_PaintNearEnd(benchmark::State& state) {
  const int32_t last = kEditPlaneSlots / 8 - 3;
  PaintAndTakeBack(state, last);
}
BENCHMARK(BM_PaintNearEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double start = reporter.time("BM_PaintNearStart");
  const double end = reporter.time("BM_PaintNearEnd");
  if (start > 0.0 && end > 0.0)
    std::printf("a preset painted near the start of a nearly full edit: %.2f times near its end\n", start / end);
  // Both in microseconds.
  const double frame = kConsoleFrameMilliseconds * 1000.0;
  if (start > 0.0) std::printf("a preset painted near the start: %.5f of a 33.3 ms frame\n", start / frame);
  if (end > 0.0) std::printf("a preset painted near the end: %.5f of a 33.3 ms frame\n", end / frame);
  return 0;
}
