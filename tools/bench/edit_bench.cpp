// The edit's event list and its playable script: a note put into a
// half-full list (and taken out again) against the same words inserted
// into and removed from an int array of the stream's size with memmove;
// the script of a full edit built and its times converted against the
// console's frame; every event of a full edit deleted (the deletion page's
// delete step, one frame) against the console's frame and against removing
// the events one by one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/edit/screens/EditDeletePage.h"
#include "game/edit/session/CKruEditSession.h"
#include "tools/bench/ratioReporter.h"

namespace {

constexpr int32_t kNoteWords = 8;

// Every slot a stage set and a singer motion until the list holds about
// `words` words.
std::unique_ptr<CKruEditData> EditWith(int32_t words) {
  auto edit = std::make_unique<CKruEditData>();
  CKruEditEventList& events = *edit->GetEventList();
  events.ResetWithDefaults(true);
  for (int32_t slot = 1; slot < kEditPlaneSlots && kEditStreamWords - events.freeWords < words; ++slot) {
    events.PutStageSet(slot % 20, slot);
    events.PutMotion(slot & 1, slot % 30, 0, slot, 1.0f, 0.0f);
  }
  return edit;
}

// The slot whose records lie in the middle of the stream.
int32_t MiddleSlot(const CKruEditData& edit) {
  const CKruEditEventList& events = *edit.GetEventList();
  const int32_t middle = (kEditStreamWords - events.freeWords) / 2;
  int32_t at = 0;
  while (at < middle)
    at += CKruEditEventList::KindLength(
        CKruEditEventList::KindOf(events.stream[at + 2], events.stream[at + 3], events.stream[at + 4]));
  return events.stream[at + 1];
}

void BM_NotePutHalfFull(benchmark::State& state) {
  auto edit = EditWith(kEditStreamWords / 2);
  CKruEditEventList& events = *edit->GetEventList();
  const int32_t hit = MiddleSlot(*edit) + kEditNoteLead;
  for (auto _ : state) {
    benchmark::DoNotOptimize(events.PutNote(0, 0, hit, 0.5f, 0.5f, 0.0f));
    benchmark::DoNotOptimize(events.Remove(kEventNote, hit));
  }
}
BENCHMARK(BM_NotePutHalfFull);

// The same words into the same place of a plain array: the tail moved up
// by memmove and the record copied in, then moved back.
void BM_MemmoveInsertHalfFull(benchmark::State& state) {
  std::vector<int32_t> words(kEditStreamWords, -1);
  const int32_t used = kEditStreamWords / 2;
  for (int32_t i = 0; i < used; ++i) words[i] = i;
  const int32_t at = used / 2;
  const int32_t record[kNoteWords] = {1, 12, 35, 0, 500, 500, 0, 0};
  for (auto _ : state) {
    std::memmove(&words[at + kNoteWords], &words[at], (kEditStreamWords - at - kNoteWords) * sizeof(int32_t));
    std::memcpy(&words[at], record, sizeof(record));
    benchmark::DoNotOptimize(words.data());
    std::memmove(&words[at], &words[at + kNoteWords], (kEditStreamWords - at - kNoteWords) * sizeof(int32_t));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemmoveInsertHalfFull);

// A full edit: notes on every other slot between the other events until the
// list refuses more.
std::unique_ptr<CKruEditData> FullEdit() {
  auto edit = EditWith(kEditStreamWords);
  CKruEditEventList& events = *edit->GetEventList();
  for (int32_t slot = 0; slot + kEditNoteLead < kEditPlaneSlots; slot += 2)
    if (events.PutNote(slot % 12, slot % 5 == 0 ? 4 : 0, slot + kEditNoteLead, 0.5f, 0.5f, 0.0f) == 0) break;
  return edit;
}

// The same with a tempo change every 50 measures and a 3/4 stretch.
void BM_BuildFullEdit(benchmark::State& state) {
  auto edit = FullEdit();
  CKruEditEventList& events = *edit->GetEventList();
  for (int32_t m = 0; m < kEditMeasures; m += 50) edit->SetTempo(m, 120 + m / 10);
  edit->SetTimeSignature(300, 2);
  edit->SetTimeSignature(320, 3);
  edit->SetSongLength(599);
  edit->SetSong(CKruEditData::kExtraSong);
  edit->SetBonusRange(800, 1600);
  std::vector<int32_t> script(CKruEditData::kPlayScriptWords);
  state.counters["free words"] = events.freeWords;
  for (auto _ : state) {
    benchmark::DoNotOptimize(edit->BuildPvScript(script.data()));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildFullEdit)->Unit(benchmark::kMillisecond);

// The deletion page's delete step after "everything" on a full edit with
// text lines and colour marks; the full chart put back, untimed, before
// each.
void BM_DeleteEveryEvent(benchmark::State& state) {
  auto full = FullEdit();
  full->GetEventList()->textIds[0] = 0;
  full->SetMeasureSlotFlag(1, 0, 2);
  auto edit = std::make_unique<CKruEditData>();
  auto session = std::make_unique<CKruEditSession>();
  session->edit = edit.get();
  session->deleteChoice = edit::kDeleteEverything;
  std::memset(session->deleteKinds, 1, sizeof session->deleteKinds);
  for (auto _ : state) {
    state.PauseTiming();
    edit->GetChart() = full->GetChart();
    state.ResumeTiming();
    session->DeleteChosenEvents();
    benchmark::ClobberMemory();
  }
  state.counters["free words"] = edit->GetEventList()->freeWords;
  session->edit = nullptr;
}
BENCHMARK(BM_DeleteEveryEvent)->Unit(benchmark::kMillisecond);

// The same events removed one at a time, slot by slot and kind by kind
// (the defaults put back at slot 0): what the single walk replaces.
void BM_DeleteEveryEventOneByOne(benchmark::State& state) {
  auto full = FullEdit();
  auto edit = std::make_unique<CKruEditData>();
  CKruEditEventList& events = *edit->GetEventList();
  for (auto _ : state) {
    state.PauseTiming();
    edit->GetChart() = full->GetChart();
    state.ResumeTiming();
    for (int32_t slot = 0; slot < kEditPlaneSlots; ++slot) {
      for (int32_t kind = 0; kind < kEditEventKinds; ++kind) {
        if (events.HasEvent(slot, kind) == 0) continue;
        if (slot == 0 && edit->PutDefaultEvent(kind) != 0) continue;
        events.Remove(kind, slot);
      }
    }
    benchmark::ClobberMemory();
  }
  state.counters["free words"] = events.freeWords;
}
BENCHMARK(BM_DeleteEveryEventOneByOne)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double put = reporter.time("BM_NotePutHalfFull");
  const double memmove = reporter.time("BM_MemmoveInsertHalfFull");
  if (put > 0.0 && memmove > 0.0)
    std::printf("a note put and removed in a half-full list: %.2f times a memmove insert and delete\n", put / memmove);
  const double build = reporter.time("BM_BuildFullEdit");
  if (build > 0.0)
    std::printf("the script of a full edit built and converted: %.3f of a 33.3 ms frame\n",
                build / kConsoleFrameMilliseconds);
  const double walk = reporter.time("BM_DeleteEveryEvent");
  const double oneByOne = reporter.time("BM_DeleteEveryEventOneByOne");
  if (walk > 0.0)
    std::printf("every event of a full edit deleted (the deletion page's frame): %.4f of a 33.3 ms frame\n",
                walk / kConsoleFrameMilliseconds);
  if (walk > 0.0 && oneByOne > 0.0)
    std::printf("removed one by one instead: %.1f times as long (%.3f of a frame)\n", oneByOne / walk,
                oneByOne / kConsoleFrameMilliseconds);
  return 0;
}
