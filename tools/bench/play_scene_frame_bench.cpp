// One frame of a song being played, on one core: the application core on
// the generated disc, headless, with song 0 on difficulty 1 (or the song
// and difficulty "--song S,D" names) loaded into the play scene (singer,
// stage, props, HUD, lyrics) and played from the pad script the
// perfect-pad planner writes, fed to the controller as the
// program's --pad feeds it, planned with the headless frame time. A first
// pass through the song counts the notes in the note container every frame
// and finds the busiest frames: the first run of frames holding the most,
// from the seek lead on.
// That pass times every frame of the song whole (wall time until drawn)
// and ends with their median, 90th percentile and worst.
// Each timed frame is then reached again by restarting the song, seeking
// its script a lead before (a seek adds no past notes, so the busy point's
// notes fly in again) and playing up to it. Two cases: the chart's own
// notes, and the same frames with the container topped up to its 15 slots
// by the chart's later notes (their targets, approaches and waves as the
// pass saw them), brought in early and spread along their flights.
//
// The engine side of a frame is the main thread's processor time in
// AppUpdate and AppRender: the scene's update, the layers' traversal and
// everything up to handing the display lists to the graphics engine. The
// whole frame is the wall time of the same plus the wait until the
// graphics engine's software rasteriser has drawn it; on one core that
// includes the rasteriser thread's time. Ends with both as shares of the
// console's 33.3 ms frame. Run pinned to one core (taskset -c N).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/math/igVec3f.h"
#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/ModeSlots.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/main/AppRender.h"
#include "game/app/main/AppUpdate.h"
#include "game/app/main/FrameLoop.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CNoteSlot.h"
#include "game/play/CPlayScene.h"
#include "game/play/PvScript.h"
#include "platform/ctrl/padScript.h"
#include "platform/ge/ge.h"
#include "tools/bench/discProgram.h"
#include "tools/bench/ratioReporter.h"
#include "tools/perfectpad/PerfectPad.h"

namespace {

// The headless frame: two blanks of the manual clock.
constexpr float kFrameSeconds = static_cast<float>(2 * kHeadlessBlankMicroseconds) / 1e6f;
// The song and difficulty played: song 0 on difficulty 1 unless
// "--song S,D" names another.
int32_t gSong = 0;
int32_t gDifficulty = 1;
// Frames the load may take, and the song at most.
constexpr int32_t kMostLoadFrames = 4000;
constexpr int32_t kMostSongFrames = 30 * 120;
// The seek lands this many frames before the first timed one: a note's
// flight (2 s in song 0) and the longest hold (1 s), with room to spare,
// so that the busy point's notes are all in the air again.
constexpr int32_t kLeadFrames = 120;
// Timed frames per seek at most: the busiest run of frames, from its start.
constexpr int32_t kMostTimedFrames = 8;

// Never destroyed: the engine it holds objects of is gone by exit time.
play::CPlayScene* gScene = nullptr;
int32_t gLoadResult = 0;
// The song frame the next scene update plays (its script clock reads
// gSongFrame frames, the pad plays its frame gSongFrame), and the frame a
// restart seeks to (-1: none pending).
int32_t gSongFrame = 0;
int32_t gSeekFrame = -1;
// The perfect play's pad script, and its player since the last restart.
platform::ctrl::PadScript gPadScript;
platform::ctrl::PadScriptPlayer gPad{{}};

// The root mode: loads the scene, then plays it one song frame a call,
// restarting and seeking first when the driver asks.
void PlaySceneBenchMode(ModeRecord* record) {
  const auto now = static_cast<int64_t>(record->absoluteTime);
  if (gLoadResult == 0) {
    // The scene pauses itself while the drive is not ready, so the load
    // waits until the drive has settled, as the boot leaves it.
    if (IsUmdReady()) gLoadResult = gScene->Load(now);
    return;
  }
  if (gLoadResult != 1) return;
  if (gSeekFrame >= 0) {
    gScene->Restart(now);
    if (gSeekFrame > 0) gScene->GetScriptPlayer().Seek(now, static_cast<float>(gSeekFrame) * kFrameSeconds);
    gSongFrame = gSeekFrame;
    gSeekFrame = -1;
  }
  gScene->Update(now, record->frameTime);
  ++gSongFrame;
}

// Restarts the song at `frame` at the next update; the pad starts over
// there too.
void RequestSeek(int32_t frame) {
  gSeekFrame = frame;
  gPad = platform::ctrl::PadScriptPlayer(gPadScript);
}

// The notes listed in the container: those in flight, pressed or not yet.
int32_t NotesInFlight() {
  int32_t count = 0;
  for (const play::CNoteSlot* note = play::GetNoteContainer().GetHead(); note; note = note->next) ++count;
  return count;
}

// One drawn frame of the program at the song frame about to run.
void ProgramFrame() {
  const int32_t frame = gSeekFrame >= 0 ? gSeekFrame : gSongFrame;
  gPad.playFrame(static_cast<uint32_t>(frame));
  runDrawnFrame();
}

int64_t ThreadNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A timed frame, in milliseconds: the engine side (main-thread processor
// time up to the hand-over of the display lists), the wall time to the
// same point (on one core it also holds the rasteriser's time slices so
// far), and the whole frame (wall time until drawn).
struct FrameTimes {
  double engine;
  double engineWall;
  double whole;
};

FrameTimes TimedFrame() {
  const auto wallStart = std::chrono::steady_clock::now();
  const int64_t cpuStart = ThreadNanoseconds();
  gPad.playFrame(static_cast<uint32_t>(gSongFrame));
  AppUpdate();
  AppRender();
  const int64_t cpuEnd = ThreadNanoseconds();
  const auto handedOver = std::chrono::steady_clock::now();
  sceGeDrawSync(0);
  const auto wallEnd = std::chrono::steady_clock::now();
  return {static_cast<double>(cpuEnd - cpuStart) * 1e-6,
          std::chrono::duration<double, std::milli>(handedOver - wallStart).count(),
          std::chrono::duration<double, std::milli>(wallEnd - wallStart).count()};
}

// A note of the chart as the container placed it, to be shown again.
struct SeenNote {
  int32_t frame;  // the song frame it appeared in
  int32_t kind;
  Gap::Math::igVec3f target;
  Gap::Math::igVec3f travel;
  float waveAmplitude;
  int32_t waveHalfCycles;
};
std::vector<SeenNote> gSeenNotes;

// Keeps the notes that appeared in this frame: those not listed before.
void KeepNewNotes(std::vector<const play::CNoteSlot*>& listed) {
  std::vector<const play::CNoteSlot*> now;
  for (play::CNoteSlot* note = play::GetNoteContainer().GetHead(); note; note = note->next) {
    now.push_back(note);
    if (std::find(listed.begin(), listed.end(), note) != listed.end()) continue;
    // Single and double notes only: a hold would take a hold clock of the
    // chart's own holds.
    if (note->endMarker || note->kind >= play::kFirstHoldKind) continue;
    // A wave that starts half a period on has its phase near 180 degrees.
    const int32_t halfCycles = static_cast<int32_t>(note->waveDegreesPerFlight / 180.0f + 0.5f);
    gSeenNotes.push_back({gSongFrame - 1, note->kind, note->TargetPosition(), note->travel, note->waveAmplitude,
                          note->wavePhase >= 90.0f ? -halfCycles : halfCycles});
  }
  listed = now;
}

// The whole frame (wall time until drawn) of every frame of the first
// pass, in milliseconds: the song from its start to its end.
std::vector<double> gPassFrames;

int32_t gBusiestFrame = -1;
int32_t gBusiestNotes = 0;
// Frames from the busiest one on that hold as many notes, up to
// kMostTimedFrames.
int32_t gBusyFrames = 0;
// Grade counts of the first pass: 0 misses when the pad and the song's
// clock agree.
int32_t gScanPerfect = -1;
int32_t gScanMisses = -1;

// The program started, the scene loaded, the song played through once
// to find its busiest frames. False (with a message) when
// any of it fails.
bool StartPlay() {
  if (!startProgramOnGeneratedDisc("play_scene_frame_bench", KORU2_DATA_DIR)) return false;
  CGameData& game = GetGameData();
  game.SetPlayType(kPlaySong);
  game.songId = gSong;
  game.difficulty = gDifficulty;
  gScene = new play::CPlayScene();
  gScene->ResetLoadStep();
  ActivateDisc();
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
    std::fprintf(stderr, "play_scene_frame_bench: song %d could not be loaded\n", gSong);
    return false;
  }
  const koru2::perfectpad::PadPlan plan = koru2::perfectpad::PlanPerfectPad(
      gScene->GetScriptPlayer().GetScriptWords(), play::kPvScriptWords, koru2::perfectpad::PadTiming{0, kFrameSeconds});
  std::string error;
  if (!platform::ctrl::parsePadScript(koru2::perfectpad::PadPlanText(plan), gPadScript, error)) {
    std::fprintf(stderr, "play_scene_frame_bench: the perfect pad script does not read: %s\n", error.c_str());
    return false;
  }
  RequestSeek(0);
  std::vector<const play::CNoteSlot*> listed;
  int32_t run = 0;
  while (gSeekFrame == 0 || (gSongFrame < kMostSongFrames && !gScene->IsSongEnded())) {
    const auto wallStart = std::chrono::steady_clock::now();
    ProgramFrame();
    gPassFrames.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
    KeepNewNotes(listed);
    // Frames before the seek lead cannot be reached again by a seek.
    const int32_t notes = gSongFrame - 1 >= kLeadFrames ? NotesInFlight() : 0;
    if (notes > gBusiestNotes) {
      gBusiestNotes = notes;
      gBusiestFrame = gSongFrame - 1;
      run = 1;
    } else if (notes == gBusiestNotes && gBusiestFrame + run == gSongFrame - 1) {
      ++run;
    }
  }
  gBusyFrames = std::min(run, kMostTimedFrames);
  gScanPerfect = gScene->GetGradeCount(0);
  gScanMisses = gScene->GetGradeCount(4);
  if (gBusiestNotes == 0 || gBusiestFrame < kLeadFrames) {
    std::fprintf(stderr, "play_scene_frame_bench: the song's busiest frame is %d (%d notes), too early to seek to\n",
                 gBusiestFrame, gBusiestNotes);
    return false;
  }
  return true;
}

// Fills the container's free slots with the chart's notes that appear
// after the busy point, in order, each `elapsed` further into its flight
// than the last so that they spread along the way.
void TopUpNotes() {
  play::CNoteContainer& notes = play::GetNoteContainer();
  const int64_t now = GetAppTime();
  auto next =
      std::find_if(gSeenNotes.begin(), gSeenNotes.end(), [](const SeenNote& seen) { return seen.frame > gSongFrame; });
  const float flight = notes.GetFlyTime();
  for (int32_t added = 0; NotesInFlight() < play::kNoteSlotCount; ++added) {
    if (next == gSeenNotes.end()) next = gSeenNotes.begin();
    const SeenNote& seen = *next++;
    const Gap::Math::igVec3f start{seen.target.x - seen.travel.x, seen.target.y - seen.travel.y,
                                   seen.target.z - seen.travel.z};
    const float elapsed = flight * 0.8f * static_cast<float>(added) / static_cast<float>(play::kNoteSlotCount);
    const int32_t slot = notes.AddTarget(seen.kind, seen.target, start, now, false, elapsed);
    if (slot < 0) return;
    notes.SetTargetWave(slot, seen.waveAmplitude, seen.waveHalfCycles);
  }
}

// Restarts the song and plays, untimed, up to the first timed frame.
void SeekToBusyPoint() {
  RequestSeek(gBusiestFrame - kLeadFrames);
  for (int32_t frame = 0; frame < kLeadFrames; ++frame) ProgramFrame();
}

// Every timed frame's times, per case.
std::vector<FrameTimes> gTimes[2];
int32_t gFewestNotesTimed[2] = {play::kNoteSlotCount + 1, play::kNoteSlotCount + 1};
int32_t gMostNotesTimed[2] = {0, 0};
bool gLyricShown = false;

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Argument 0: the chart's own notes; 1: topped up to the 15 slots.
void BM_PlaySceneFrame(benchmark::State& state) {
  static const bool started = StartPlay();
  if (!started) {
    state.SkipWithError("the song could not be loaded and played");
    return;
  }
  const auto full = static_cast<int32_t>(state.range(0));
  const size_t first = gTimes[full].size();
  int32_t timed = gBusyFrames;
  for (auto _ : state) {
    if (timed == gBusyFrames) {
      SeekToBusyPoint();
      timed = 0;
    }
    if (full != 0) TopUpNotes();
    const FrameTimes times = TimedFrame();
    state.SetIterationTime(times.whole * 1e-3);
    gTimes[full].push_back(times);
    ++timed;
    const int32_t notes = NotesInFlight();
    gFewestNotesTimed[full] = std::min(gFewestNotesTimed[full], notes);
    gMostNotesTimed[full] = std::max(gMostNotesTimed[full], notes);
    gLyricShown = gLyricShown || gScene->IsLyricShown();
  }
  // This repetition's means of the engine side and of the wall time to the
  // hand-over.
  double engine = 0.0;
  double engineWall = 0.0;
  for (size_t at = first; at < gTimes[full].size(); ++at) {
    engine += gTimes[full][at].engine;
    engineWall += gTimes[full][at].engineWall;
  }
  const auto frames = static_cast<double>(std::max<size_t>(gTimes[full].size() - first, 1));
  state.counters["engine_ms"] = engine / frames;
  state.counters["handover_ms"] = engineWall / frames;
  // What the frames held, so that a run shows it measured what it says.
  state.counters["notes_min"] = gFewestNotesTimed[full];
  state.counters["notes_max"] = gMostNotesTimed[full];
  state.counters["hud"] = gScene->GetHud() != nullptr;
  state.counters["lyric"] = gLyricShown;
  state.counters["scan_misses"] = gScanMisses;
}
BENCHMARK(BM_PlaySceneFrame)
    ->ArgName("full")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->Repetitions(3);

}  // namespace

// Takes "--song S,D" out of the arguments; false for a malformed one.
bool TakeSongArgument(int* argc, char** argv) {
  for (int at = 1; at < *argc; ++at) {
    if (std::string(argv[at]) != "--song") continue;
    if (at + 1 == *argc || std::sscanf(argv[at + 1], "%d,%d", &gSong, &gDifficulty) != 2 || gSong < 0 ||
        gDifficulty < 0 || gDifficulty > 3) {
      std::fprintf(stderr, "play_scene_frame_bench: --song takes SONG,DIFFICULTY (difficulty 0 to 3)\n");
      return false;
    }
    for (int from = at + 2; from <= *argc; ++from) argv[from - 2] = argv[from];
    *argc -= 2;
    return true;
  }
  return true;
}

int main(int argc, char** argv) {
  // Line by line, so that a run cut short keeps what it printed.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!TakeSongArgument(&argc, argv)) return 2;
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  if (gBusiestFrame < 0) return 0;
  std::printf("first pass: %d perfect, %d missed; busiest: song frame %d (%.2f s), %d notes, for %d frames\n",
              gScanPerfect, gScanMisses, gBusiestFrame, gBusiestFrame * static_cast<double>(kFrameSeconds),
              gBusiestNotes, gBusyFrames);
  if (!gPassFrames.empty()) {
    std::vector<double> sorted = gPassFrames;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "play scene frame, song %d difficulty %d, every frame of the first pass (%zu): whole frame (rasterised) "
        "median %.3f, 90th percentile %.3f, worst %.3f of a %.1f ms frame\n",
        gSong, gDifficulty, sorted.size(), Median(sorted) / kConsoleFrameMilliseconds,
        sorted[sorted.size() * 9 / 10] / kConsoleFrameMilliseconds, sorted.back() / kConsoleFrameMilliseconds,
        kConsoleFrameMilliseconds);
  }
  static const char* const kCases[2] = {"the chart's notes", "topped up to 15 notes"};
  for (int32_t full = 0; full < 2; ++full) {
    if (gTimes[full].empty()) continue;
    std::vector<double> engine;
    std::vector<double> engineWall;
    std::vector<double> whole;
    for (const FrameTimes& times : gTimes[full]) {
      engine.push_back(times.engine);
      engineWall.push_back(times.engineWall);
      whole.push_back(times.whole);
    }
    std::printf(
        "play scene frame, song %d difficulty %d at its busiest, %s (%d to %d in flight), medians of %zu frames: "
        "engine side %.3f (wall time to the hand-over %.3f), whole frame (rasterised) %.3f of a %.1f ms frame\n",
        gSong, gDifficulty, kCases[full], gFewestNotesTimed[full], gMostNotesTimed[full], gTimes[full].size(),
        Median(engine) / kConsoleFrameMilliseconds, Median(engineWall) / kConsoleFrameMilliseconds,
        Median(whole) / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds);
  }
  return 0;
}
