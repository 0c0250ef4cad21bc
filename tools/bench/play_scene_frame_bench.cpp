// One frame of a song being played, on one core: the application core on
// the generated disc, headless, with song 0 on difficulty 3 (its densest
// chart) loaded into the play scene and played perfectly from the pad
// script the perfect-pad planner writes. A first untimed pass through the
// song finds the frame with the most notes on screen; the timed frames are
// the ones around it, reached again and again by restarting the song and
// seeking its script to a few seconds before (the seek adds no past notes,
// so the notes of the busy point fly in from there, untimed). A frame is
// AppUpdate (the scene's update: script, judge, scoring, singer, stage,
// props, HUD and lyrics; then the engine's layers), AppRender and the wait
// until the software rasteriser has drawn it. Ends with the whole frame and
// its engine side (everything but the scene's own update) as shares of the
// console's 33.3 ms frame. Run pinned to one core (taskset -c N).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/app/AppRender.h"
#include "game/app/AppUpdate.h"
#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/ModeSlots.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "game/play/PvScript.h"
#include "platform/ge/ge.h"
#include "tools/bench/discProgram.h"
#include "tools/bench/ratioReporter.h"
#include "tools/perfectpad/PerfectPad.h"

namespace {

constexpr double kConsoleFrameMilliseconds = 1000.0 / 30.0;
constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr int32_t kSong = 0;
constexpr int32_t kDifficulty = 3;
// Frames the load may take, and the song at most.
constexpr int32_t kMostLoadFrames = 4000;
constexpr int32_t kMostSongFrames = 30 * 120;
// The seek lands this many frames before the timed ones: a note's flight
// (2 s in song 0) and the longest hold (1.5 s), so that the busy point's
// notes are all in the air again.
constexpr int32_t kLeadFrames = 120;
// Timed frames per seek, centred on the busiest frame.
constexpr int32_t kTimedFrames = 16;

// Never destroyed: the engine it holds objects of is gone by exit time.
play::CPlayScene* gScene = nullptr;
int32_t gLoadResult = 0;
// The song frame the next scene update plays (its script clock reads
// gSongFrame frames), and the frame a restart seeks to (-1: none pending).
int32_t gSongFrame = 0;
int32_t gSeekFrame = -1;
// Game buttons held at each song frame, from the perfect pad script.
std::vector<int16_t> gPad;
// Nanoseconds the scene's own update took in the timed frames.
bool gTiming = false;
int64_t gSceneNs = 0;

int16_t GameButton(const char* name) {
  struct Row {
    const char* name;
    int32_t bit;
  };
  static constexpr Row kRows[] = {{"UP", kPadUp},       {"RIGHT", kPadRight},       {"DOWN", kPadDown},
                                  {"LEFT", kPadLeft},   {"TRIANGLE", kPadTriangle}, {"CIRCLE", kPadCircle},
                                  {"CROSS", kPadCross}, {"SQUARE", kPadSquare}};
  for (const Row& row : kRows) {
    if (std::strcmp(row.name, name) == 0) return static_cast<int16_t>(1 << row.bit);
  }
  return 0;
}

// The buttons held at every frame of the perfect play of the loaded chart.
void PlanPad() {
  const koru2::perfectpad::PadPlan plan = koru2::perfectpad::PlanPerfectPad(
      gScene->GetScriptPlayer().GetScriptWords(), play::kPvScriptWords, koru2::perfectpad::PadTiming{});
  gPad.assign(kMostSongFrames + 1, 0);
  int16_t held = 0;
  size_t next = 0;
  for (int32_t frame = 0; frame <= kMostSongFrames; ++frame) {
    for (; next < plan.changes.size() && plan.changes[next].frame == static_cast<uint32_t>(frame); ++next) {
      const int16_t bit = GameButton(plan.changes[next].button);
      held = static_cast<int16_t>(plan.changes[next].down ? held | bit : held & ~bit);
    }
    gPad[frame] = held;
  }
}

// The root mode: loads the scene, then plays it one song frame a call,
// restarting and seeking first when the driver asks.
void PlaySceneBenchMode(ModeRecord* record) {
  const auto now = static_cast<int64_t>(record->absoluteTime);
  if (gLoadResult == 0) {
    gLoadResult = gScene->Load(now);
    if (gLoadResult == 1) PlanPad();
    return;
  }
  if (gLoadResult != 1) return;
  if (gSeekFrame >= 0) {
    gScene->Restart(now);
    if (gSeekFrame > 0) gScene->GetScriptPlayer().Seek(now, static_cast<float>(gSeekFrame) * kFrameSeconds);
    gSongFrame = gSeekFrame;
    gSeekFrame = -1;
  }
  const auto start = std::chrono::steady_clock::now();
  gScene->Update(now, record->frameTime);
  if (gTiming)
    gSceneNs += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
  ++gSongFrame;
}

// One frame of the program (the headless clock moves with the drawn
// frames), the pad holding what the perfect play holds at the song frame
// about to run.
void ProgramFrame() {
  GetPadState()->held = gPad.empty() ? 0 : gPad[std::min(gSongFrame, kMostSongFrames)];
  AppUpdate();
  AppRender();
  sceGeDrawSync(0);
}

int32_t gBusiestFrame = -1;
int32_t gBusiestNotes = 0;
// Misses of the untimed pass: 0 when the pad and the song's clock agree.
int32_t gScanMisses = -1;

// The program started, the scene loaded, the song played through once
// (untimed) to find the frame with the most notes on screen.
bool StartPlay() {
  if (!startProgramOnGeneratedDisc("play_scene_frame_bench", KORU2_DATA_DIR)) return false;
  CGameData& game = GetGameData();
  game.SetPlayType(kPlaySong);
  game.songId = kSong;
  game.difficulty = kDifficulty;
  gScene = new play::CPlayScene();
  gScene->ResetLoadStep();
  SetRootModeTask(GetModeSlots(), &PlaySceneBenchMode);
  for (int32_t frame = 0; gLoadResult == 0; ++frame) {
    if (frame == kMostLoadFrames) {
      std::fprintf(stderr, "play_scene_frame_bench: the scene was still loading after %d frames (load step %d)\n",
                   kMostLoadFrames, gScene->GetLoadStep());
      return false;
    }
    ProgramFrame();
  }
  if (gLoadResult != 1) {
    std::fprintf(stderr, "play_scene_frame_bench: song %d could not be loaded\n", kSong);
    return false;
  }
  gSeekFrame = 0;
  while (gSongFrame < kMostSongFrames && (gSeekFrame == 0 || !gScene->IsSongEnded())) {
    ProgramFrame();
    const int32_t notes = play::GetNoteContainer().GetAttachedCount();
    if (notes > gBusiestNotes) {
      gBusiestNotes = notes;
      gBusiestFrame = gSongFrame - 1;
    }
  }
  gScanMisses = gScene->GetGradeCount(4);
  if (gBusiestFrame < kLeadFrames + kTimedFrames / 2) {
    std::fprintf(stderr, "play_scene_frame_bench: the song's busiest frame is %d (%d notes), too early to seek to\n",
                 gBusiestFrame, gBusiestNotes);
    return false;
  }
  return true;
}

// Restarts the song and plays, untimed, up to the first timed frame.
void SeekToBusyPoint() {
  gSeekFrame = gBusiestFrame - kTimedFrames / 2 - kLeadFrames;
  for (int32_t frame = 0; frame < kLeadFrames; ++frame) ProgramFrame();
}

int32_t gMostNotesTimed = 0;
// Every timed frame's whole time, and their count.
int64_t gFrameNs = 0;
int64_t gFrames = 0;
bool gLyricShown = false;

void BM_PlaySceneFrame(benchmark::State& state) {
  static const bool started = StartPlay();
  if (!started) {
    state.SkipWithError("the song could not be loaded and played");
    return;
  }
  int32_t timed = kTimedFrames;
  for (auto _ : state) {
    if (timed == kTimedFrames) {
      state.PauseTiming();
      SeekToBusyPoint();
      timed = 0;
      state.ResumeTiming();
    }
    gTiming = true;
    const auto start = std::chrono::steady_clock::now();
    ProgramFrame();
    gFrameNs += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    ++gFrames;
    gTiming = false;
    ++timed;
    gMostNotesTimed = std::max(gMostNotesTimed, play::GetNoteContainer().GetAttachedCount());
    gLyricShown = gLyricShown || gScene->GetLyricText()[0] != '\0';
  }
  // What the frames held, so that a run shows it measured what it says.
  state.counters["notes"] = gMostNotesTimed;
  state.counters["busiest"] = gBusiestNotes;
  state.counters["hud"] = gScene->GetHud() != nullptr;
  state.counters["lyric"] = gLyricShown;
  state.counters["misses"] = gScanMisses;
  state.counters["ended"] = gScene->IsSongEnded();
}
BENCHMARK(BM_PlaySceneFrame)->Unit(benchmark::kMillisecond)->Iterations(64)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double frame = reporter.time("BM_PlaySceneFrame");
  if (frame > 0.0 && gBusiestFrame >= 0) {
    std::printf("busiest point: song frame %d (%.2f s), %d notes on screen\n", gBusiestFrame,
                gBusiestFrame * static_cast<double>(kFrameSeconds), gBusiestNotes);
    std::printf(
        "play scene frame (song 0 difficulty 3 at its busiest, played perfectly, rasterised): "
        "%.3f of a %.1f ms frame\n",
        frame / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds);
  }
  if (gFrames > 0) {
    // Means over every timed frame of every repetition.
    const double whole = static_cast<double>(gFrameNs) * 1e-6 / static_cast<double>(gFrames);
    const double scene = static_cast<double>(gSceneNs) * 1e-6 / static_cast<double>(gFrames);
    std::printf("mean of %lld frames: whole %.3f, engine side %.3f, scene update %.3f of a %.1f ms frame\n",
                static_cast<long long>(gFrames), whole / kConsoleFrameMilliseconds,
                (whole - scene) / kConsoleFrameMilliseconds, scene / kConsoleFrameMilliseconds,
                kConsoleFrameMilliseconds);
  }
  return 0;
}
