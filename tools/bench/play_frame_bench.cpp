// One frame of rhythm play's notes and singers, on one core: the program
// started headless on the generated disc, the note container set up from the
// disc's note models and trail images, and two generated singers (body 157,
// head 564, the first singer's and the duet partner's motion sets) on the
// stage with their eyes following the camera. A frame is what the play
// frame spends on them: the scene camera, the judge with 15 notes in flight
// (their targets, flying models, waves and trails), both singers' updates,
// the render layers' character pass and the layers' traversal that poses the
// actors and the note models. Drawing is not part of it. Ends with the
// frame's share of the console's 33.3 ms frame. Run pinned to one core
// (taskset -c N).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CNoteContainer.h"
#include "game/stage/CKruPvChara.h"
#include "tools/bench/discProgram.h"
#include "tools/bench/ratioReporter.h"
#include "tools/discgen/igDiscSinger.h"
#include "tools/discgen/igDiscSingerMotions.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr int64_t kFrameNanoseconds = 33333333;
// Notes kept in flight: the container's 15 slots.
constexpr int32_t kNotesInFlight = 15;
// Polls a staged load may take.
constexpr int32_t kMostLoadCalls = 2000;

stage::CKruPvChara* gSecondSinger = nullptr;
int64_t gNow = 0;
int32_t gNextKind = 0;

// Polls `poll` until it answers true, pumping the file loader between calls.
template <typename Poll>
bool Drive(Poll poll) {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  for (int32_t call = 0; call < kMostLoadCalls; ++call) {
    if (poll()) return true;
    loader->Update();
    loader->Pump();
  }
  return false;
}

// A singer of module 0 with motion set `set`, shown at x, following the
// camera with its eyes.
bool LoadSinger(stage::CKruPvChara& singer, int set, float x) {
  using namespace Gap::Sg::discgen;
  singer.SetFiles(kSingerBodyFile, kSingerMotionSets[set], kSingerHeadFile, singerFaceMotionFile(set, 0));
  if (!Drive([&] { return singer.Load(false) != nullptr; }) || !File::CKruFile::GetInstance()->IsLoadOk()) return false;
  singer.SetVisible(true, true);
  singer.SetPosition(x, 0.0f, 0.0f);
  singer.ChangeMotion(6 + set, 0, true, false, 0.0f);
  singer.SetEyeMode(1);
  singer.SetEyeFollow(true, 0.1f);
  return true;
}

// The disc in a temporary folder, the program started on it, the notes set
// up and the two singers loaded. False (with a message) when any of it fails.
bool StartPlay() {
  if (!startProgramOnGeneratedDisc("play_frame_bench", KORU2_DATA_DIR)) return false;
  play::CNoteContainer& notes = play::GetNoteContainer();
  if (!Drive([&] { return notes.Init() == 1; })) return false;
  notes.Reset();
  static stage::CKruPvChara second;
  gSecondSinger = &second;
  if (!LoadSinger(stage::GetPvCharacter(), 0, -0.6f) || !LoadSinger(second, 1, 0.6f)) {
    std::fprintf(stderr, "play_frame_bench: the singers could not be loaded\n");
    return false;
  }
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  camera.SetEye(0.0f, 1.2f, 4.0f);
  camera.SetTarget(0.0f, 1.0f, 0.0f);
  camera.SetUp(0.0f, 1.0f, 0.0f);
  return true;
}

// Tops the container up to kNotesInFlight notes, of every kind in turn but
// the holds, spread over the screen, due within their one-second flight.
void AddNotes() {
  play::CNoteContainer& notes = play::GetNoteContainer();
  while (notes.GetAttachedCount() < kNotesInFlight) {
    const int32_t kind = gNextKind++ % 8;
    const float x = -2.0f + 0.5f * static_cast<float>(kind);
    notes.SetFlyTime(1.0f);
    const int32_t slot = notes.AddTarget(kind, {x, 1.5f, -20.0f}, {x + 3.0f, 4.0f, -20.0f}, gNow, false, 0.0f);
    if (slot < 0) return;
    notes.SetTargetWave(slot, 0.5f, 2);
  }
}

// Whether the last frame's character pass ran (a singer's eyes follow).
int32_t gCharacterPass = 0;

void PlayFrame() {
  gNow += kFrameNanoseconds;
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  camera.Update(gNow, kFrameSeconds);
  AddNotes();
  int32_t result[2] = {-1, -1};
  Gap::Math::igVec3f position{0.0f, 0.0f, 0.0f};
  uint8_t input = 1;
  play::GetNoteContainer().Judge(gNow, result, position, input, kFrameSeconds);
  stage::GetPvCharacter().Update(kFrameSeconds, gNow);
  gSecondSinger->Update(kFrameSeconds, gNow);
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  gCharacterPass = layers.UpdateCharacterPass(camera, gNow, kFrameSeconds);
  layers.Update(camera, gNow);
  benchmark::DoNotOptimize(result);
}

void BM_PlayFrame(benchmark::State& state) {
  static const bool started = StartPlay();
  if (!started) {
    state.SkipWithError("the notes and singers could not be set up");
    return;
  }
  for (auto _ : state) PlayFrame();
  // What the frames held, so that a run shows it measured what it says.
  state.counters["notes"] = play::GetNoteContainer().GetAttachedCount();
  state.counters["pass"] = gCharacterPass;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double frame = reporter.time("BM_PlayFrame");
  if (frame > 0.0)
    std::printf(
        "play frame (judge and visuals of 15 notes with trails, two singers, character pass, layer traversal): "
        "%.3f of a %.1f ms frame\n",
        frame / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds);
  return 0;
}
