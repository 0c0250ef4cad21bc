// One frame of a real-time note recording, on one core: the program started
// headless on the generated disc, an edit of the first game song (120 BPM,
// 600 measures, the defaults every edit holds) loaded into the play scene
// as a recording play (play type 9) with a generated singer in its first
// singer slot, and the edit session's note recorder installed as a
// recording starts it. A frame is the play scene's update, which runs the
// script, the singer, the stages and props and the recorder
// (CKruEditSession::RecordNotesFrame) with all 18 flying marks in use on
// the lane; and the recorder's frame alone. Drawing is not part of it.
// Ends with both as shares of the console's 33.3 ms frame. Run pinned to
// one core (taskset -c N).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/files/CKruFile.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CScreenPrint.h"
#include "platform/io/devices.h"
#include "platform/io/umd.h"
#include "platform/kernel/time.h"
#include "tools/bench/discProgram.h"
#include "tools/bench/ratioReporter.h"
#include "tools/discgen/igDiscSinger.h"
#include "tools/discgen/igDiscSingerMotions.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr int64_t kFrameNanoseconds = 33333333;
constexpr int32_t kMostLoadCalls = 4000;

int64_t gNow = 0;
CKruEditData* gEdit = nullptr;
CKruEditSession* gSession = nullptr;
play::CPlayScene* gScene = nullptr;

// Polls `poll` until it answers true, pumping the file loader between calls.
template <typename Poll>
bool Drive(Poll poll) {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  for (int32_t call = 0; call < kMostLoadCalls; ++call) {
    if (poll()) return true;
    gNow += kFrameNanoseconds;
    loader->Update();
    loader->Pump();
  }
  return false;
}

// The disc, the program, the edit in a recording play with its singer and
// the recorder. False (with a message) when any of it fails.
bool StartRecording() {
  if (!startProgramOnGeneratedDisc("edit_record_bench", KORU2_DATA_DIR)) return false;
  // The drive counts as ready once it has settled (2.5 s of system time,
  // the headless clock's); before that a play frame opens the pause menu.
  platform::io::setDiscInserted(true);
  sceUmdActivate(1, "disc0:");
  for (int32_t wait = 0; wait < 60 && !IsUmdReady(); ++wait) {
    platform::kernel::advanceManualClock(100000);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!IsUmdReady()) {
    std::fprintf(stderr, "edit_record_bench: the disc did not settle\n");
    return false;
  }
  using namespace Gap::Sg::discgen;
  stage::CKruPvChara& singer = stage::GetPvCharacter();
  singer.SetFiles(kSingerBodyFile, kSingerMotionSets[0], kSingerHeadFile, singerFaceMotionFile(0, 0));
  if (!Drive([&] { return singer.Load(false) != nullptr; }) || !File::CKruFile::GetInstance()->IsLoadOk()) {
    std::fprintf(stderr, "edit_record_bench: the singer could not be loaded\n");
    return false;
  }
  singer.SetVisible(true, true);
  singer.ChangeMotion(6, 0, true, false, 0.0f);

  static CKruEditData edit;
  static CKruEditSession session;
  static play::CPlayScene scene;
  gEdit = &edit;
  gSession = &session;
  gScene = &scene;
  edit.SetSong(0);
  edit.SetSongLength(kEditMeasures);
  edit.GetEventList()->ResetWithDefaults(false);
  edit.SetSinger(0, &singer);
  CGameData& game = GetGameData();
  game.SetEditData(&edit);
  game.SetPlayType(kPlayEditToEnd);
  scene.ResetLoadStep();
  if (!Drive([&] { return scene.Load(gNow) != 0; }) || !scene.IsReady()) {
    std::fprintf(stderr, "edit_record_bench: the play scene could not be loaded\n");
    return false;
  }
  session.edit = &edit;
  session.playScene = &scene;
  edit.SetPlayScene(&scene);
  session.SetRecordingKind(CKruEditSession::kRecordNotes);
  session.StartRecordPlay(CKruEditSession::kResumeNotes, 0);
  if (!Drive([&] { return scene.LoadEditPlay(gNow) != 0; })) {
    std::fprintf(stderr, "edit_record_bench: the edit play could not be loaded\n");
    return false;
  }
  scene.Restart(gNow);
  return true;
}

// Set up once for both benchmarks.
bool Started() {
  static const bool started = StartRecording();
  return started;
}

// All 18 marks in flight over the lane, one a slot apart, none yet out.
void FillMarks() {
  for (int32_t i = 0; i < CKruEditSession::kRecordLanes; ++i) {
    gSession->noteRecords[i] = {i, 32 + i, 0, 30.0f + 24.0f * static_cast<float>(i), i % 12};
  }
}

void BM_RecordingPlayFrame(benchmark::State& state) {
  if (!Started()) {
    state.SkipWithError("the recording play could not be set up");
    return;
  }
  int32_t ended = 0;
  for (auto _ : state) {
    FillMarks();
    gNow += kFrameNanoseconds;
    ended |= gScene->Update(gNow, kFrameSeconds);
    // The drawing takes the frame's printed lines.
    ScreenPrintClear();
  }
  // What the frames held, so that a run shows it measured what it says.
  state.counters["song time"] = gScene->GetScriptPlayer().GetCurrentTime();
  state.counters["lanes"] = [] {
    int32_t lanes = 0;
    for (uint8_t active : gSession->laneActive) lanes += active;
    return lanes;
  }();
  state.counters["ended"] = ended;
  state.counters["paused"] = gScene->IsPaused() ? 1 : 0;
}
// 3000 frames a repetition: the five stay within the song's 600 measures.
BENCHMARK(BM_RecordingPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(3000)->Repetitions(5);

void BM_RecordNotesFrame(benchmark::State& state) {
  if (!Started()) {
    state.SkipWithError("the recording play could not be set up");
    return;
  }
  // A minute of the song over and over, well inside its 600 measures.
  const float start = gEdit->SlotToSeconds(gEdit->MeasureStartSlot(10));
  float time = start;
  int32_t measure = 0;
  for (auto _ : state) {
    FillMarks();
    time = time + kFrameSeconds > start + 60.0f ? start : time + kFrameSeconds;
    gSession->RecordNotesFrame(&measure, time, kFrameSeconds);
    ScreenPrintClear();
    benchmark::DoNotOptimize(measure);
  }
  state.counters["measure"] = measure;
}
BENCHMARK(BM_RecordNotesFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double frame = reporter.time("BM_RecordingPlayFrame");
  if (frame > 0.0)
    std::printf(
        "a recording play's frame (play scene and note recorder, 18 marks in flight): %.4f of a %.1f ms frame\n",
        frame / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds);
  const double recorder = reporter.time("BM_RecordNotesFrame");
  if (recorder > 0.0)
    std::printf("the note recorder's frame alone: %.5f of a %.1f ms frame\n",
                recorder / 1000.0 / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds);
  return 0;
}
