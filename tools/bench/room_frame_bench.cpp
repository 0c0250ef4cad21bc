// The room mode, on one core: the application core on the generated disc,
// headless, the boot's record handed to the room of singer 0. Two measures
// in one run:
// - a frame of the room as it plays a generated idle script (two
//   characters, the theme, the room's sprites), AppUpdate, AppRender and
//   the wait until the software rasteriser has drawn it, as a share of the
//   console's 33.3 ms frame;
// - the same frame without music, and with an MP3 file of the memory stick
//   (128 kbit/s) decoded and played as the room's music, as the MP3
//   theater plays it, each as a share of the 33.3 ms frame;
// - 1,000 state-setting commands (poses, visibility, expressions, the
//   camera rig's eye, target and distance) run by the room's script task
//   through their handlers against the running room, against only reading
//   them: the headers and operands decoded and the cursor moved on, as the
//   task does before it calls a handler.
// Run pinned to one core (taskset -c N). Instruction counts of the frames
// with and without music: run one of those rows under callgrind with
// --instr-atstart=no; each repetition's timed frames are dumped apart
// ("room frames"), all threads counted (the MP3 player's and the mixer's
// too), to be divided by the repetition's iterations.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ROOM_BENCH_ZERO_COUNTS() CALLGRIND_ZERO_STATS
#define ROOM_BENCH_DUMP_COUNTS() CALLGRIND_DUMP_STATS_AT("room frames")
#else
#define ROOM_BENCH_ZERO_COUNTS() ((void)0)
#define ROOM_BENCH_DUMP_COUNTS() ((void)0)
#endif

#include "game/app/sound/CSoundManager.h"
#include "game/app/sound/MusicBrowser.h"
#include "game/room/script/CKruVRScript.h"
#include "game/room/script/RoomScriptCommands.h"
#include "tools/bench/ratioReporter.h"
#include "tools/bench/roomProgram.h"
#include "tools/mp3gen/Mp3Fixture.h"
#include "tools/roomscript/RoomScriptText.h"

namespace {

using LumisongRoom::CKruVRBase;
using LumisongRoom::CKruVRScript;

constexpr int32_t kSettleFrames = 60;
constexpr int32_t kCommands = 1000;
// The commands' file: an event script id the generated disc leaves free.
constexpr int32_t kCommandFile = 299;

bool RoomScriptRuns() {
  const CKruVRBase* base = roomprogram::Base();
  return base != nullptr && base->step == CKruVRBase::kRunning && base->script != nullptr &&
         base->script->GetRunState() != 0;
}

int32_t CharactersLoaded() {
  const CKruVRBase* base = roomprogram::Base();
  int32_t count = 0;
  if (base != nullptr)
    for (const auto* character : base->characters.characters) count += character != nullptr ? 1 : 0;
  return count;
}

bool RoomStarted() {
  static const bool started = [] {
    if (!roomprogram::StartRoom("room_frame_bench", true)) return false;
    if (!runDrawnFramesUntil(&RoomScriptRuns, roomprogram::kMostStartFrames)) {
      std::fprintf(stderr, "room_frame_bench: the room's script did not start\n");
      return false;
    }
    for (int32_t frame = 0; frame < kSettleFrames; ++frame) runDrawnFrameHolding();
    return true;
  }();
  return started;
}

// 1,000 commands that set state at once, over both characters and the rig.
std::string CommandText() {
  std::string text;
  for (int32_t i = 0; i < kCommands; ++i) {
    const std::string c = std::to_string(i % 2);
    switch (i % 8) {
      case 0:
        text += "position " + c + " " + std::to_string(i % 7 - 3) + " 0 3\n";
        break;
      case 1:
        text += "rotation " + c + " 0 " + std::to_string(i % 90) + " 0\n";
        break;
      case 2:
        text += "visible " + c + " 1\n";
        break;
      case 3:
        text += "expression " + c + " " + std::to_string(i % 4) + "\n";
        break;
      case 4:
        text += "camera-eye 0 7.5 24\n";
        break;
      case 5:
        text += "camera-target 0 4.5 0\n";
        break;
      case 6:
        text += "camera-distance 20\n";
        break;
      default:
        text += "free-camera 0\n";
        break;
    }
  }
  return text;
}

// The MP3 file of the frames with music: a minute of a tone, looped.
constexpr double kMp3Seconds = 60.0;
constexpr const char* kMp3Entry = "/MUSIC/bench";

// The file's bytes, encoded before anything is measured or counted.
const std::vector<uint8_t>& Mp3Bytes() {
  static const std::vector<uint8_t> bytes = mp3gen::EncodeMp3({kMp3Seconds, 440.0, 44100, 128, false});
  return bytes;
}

// The file on the bench's memory stick (beside its disc), once.
bool Mp3FileWritten() {
  static const bool written = [] {
    if (!RoomStarted()) return false;
    const std::filesystem::path stick = std::filesystem::path(roomprogram::Program().discRoot).parent_path() / "ms";
    std::filesystem::create_directories(stick / "MUSIC");
    const std::string path = (stick / "MUSIC" / "bench.mp3").string();
    if (!mp3gen::WriteFile(path, Mp3Bytes())) {
      std::fprintf(stderr, "room_frame_bench: %s could not be written\n", path.c_str());
      return false;
    }
    return true;
  }();
  return written;
}

// The room's music stopped; with `mp3`, the stick's file started as the
// MP3 theater starts an entry ("ms0:" + its path + ".mp3", kind 2).
bool SetMusic(bool mp3) {
  CSoundManager& sound = GetSoundManager();
  sound.StopBgm();
  if (!mp3) return true;
  if (!Mp3FileWritten()) return false;
  sound.EnableBgmKinds(kBgmKindMp3);
  MusicBrowser browser;
  browser.SetPathFromText(".mp3", kMp3Entry, 0);
  sound.PlayBgm(kBgmKindMp3, 0, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f);
  // The player's thread opens the file and starts.
  for (int32_t frame = 0; frame < kSettleFrames && sound.IsBgmKindPlaying(kBgmKindMp3) == 0; ++frame)
    runDrawnFrameHolding();
  return sound.IsBgmKindPlaying(kBgmKindMp3) != 0;
}

void RoomFrameWithMusic(benchmark::State& state, bool mp3) {
  if (!RoomStarted()) {
    state.SkipWithError("the room could not be brought up");
    return;
  }
  if (!SetMusic(mp3)) {
    state.SkipWithError("the MP3 file does not play");
    return;
  }
  ROOM_BENCH_ZERO_COUNTS();
  for (auto _ : state) runDrawnFrameHolding();
  ROOM_BENCH_DUMP_COUNTS();
  CSoundManager& sound = GetSoundManager();
  state.counters["mp3_playing"] = sound.IsBgmKindPlaying(kBgmKindMp3);
  state.counters["mp3_seconds"] = sound.GetBgmTime(kBgmKindMp3);
  sound.StopBgm();
  sound.DisableBgmKinds(kBgmKindMp3);
}

void BM_RoomFrameNoMusic(benchmark::State& state) { RoomFrameWithMusic(state, false); }
BENCHMARK(BM_RoomFrameNoMusic)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();

void BM_RoomFrameMp3(benchmark::State& state) { RoomFrameWithMusic(state, true); }
BENCHMARK(BM_RoomFrameMp3)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();

// A script task over the commands' file, loaded, outside the room's task
// tree; null when the file cannot be made or loaded.
CKruVRScript* CommandScript() {
  static CKruVRScript* script = []() -> CKruVRScript* {
    if (!RoomStarted()) return nullptr;
    std::string bytes, message;
    if (!koru2::roomscript::AssembleRoomScript(CommandText(), "commands", bytes, message)) {
      std::fprintf(stderr, "room_frame_bench: %s\n", message.c_str());
      return nullptr;
    }
    if (!roomprogram::PutScripts({{kCommandFile, bytes}})) return nullptr;
    static CKruVRScript task(kCommandFile, &roomprogram::Base()->scriptRoom);
    for (int32_t frame = 0; frame < roomprogram::kMostStartFrames && task.GetBuffer().Load() == 0; ++frame)
      runDrawnFrameHolding();
    if (task.GetBuffer().GetSize() != static_cast<int32_t>(bytes.size())) {
      std::fprintf(stderr, "room_frame_bench: the commands' file did not load\n");
      return nullptr;
    }
    return &task;
  }();
  return script;
}

void BM_RoomFrame(benchmark::State& state) {
  if (!RoomStarted()) {
    state.SkipWithError("the room could not be brought up");
    return;
  }
  for (auto _ : state) runDrawnFrameHolding();
  // What the frames showed, so that a run shows it measured what it says.
  state.counters["characters"] = CharactersLoaded();
  state.counters["script"] = roomprogram::Base()->scriptId;
}
// Iterations are counted by wall time: most of a frame is the rasteriser
// thread's, which the main thread's processor time leaves out.
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();

void BM_RoomCommandsInterpreted(benchmark::State& state) {
  CKruVRScript* script = CommandScript();
  if (script == nullptr) {
    state.SkipWithError("the commands' script could not be loaded");
    return;
  }
  int32_t commands = 0;
  for (auto _ : state) {
    script->GetBuffer().Seek(0, LumisongRoom::CVRScriptBuffer::kFromStart);
    LumisongRoom::tagVRScriptCommand command{};
    commands = 0;
    while (script->ReadCommand(command)) {
      benchmark::DoNotOptimize(script->Dispatch(command));
      ++commands;
    }
  }
  state.counters["commands"] = commands;
}
BENCHMARK(BM_RoomCommandsInterpreted)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_RoomCommandsRead(benchmark::State& state) {
  CKruVRScript* script = CommandScript();
  if (script == nullptr) {
    state.SkipWithError("the commands' script could not be loaded");
    return;
  }
  LumisongRoom::CVRScriptBuffer& buffer = script->GetBuffer();
  int32_t commands = 0;
  for (auto _ : state) {
    buffer.Seek(0, LumisongRoom::CVRScriptBuffer::kFromStart);
    LumisongRoom::tagVRScriptCommand command{};
    commands = 0;
    while (script->ReadCommand(command)) {
      const std::string_view signature = LumisongRoom::FindScriptCommand(command.code)->signature;
      LumisongRoom::ScriptValue operands[LumisongRoom::kScriptMaxOperands] = {};
      const int32_t width = LumisongRoom::DecodeScriptOperands(signature, buffer.GetCursor(),
                                                               static_cast<size_t>(buffer.GetRemaining()), operands);
      buffer.Seek(width, LumisongRoom::CVRScriptBuffer::kFromCursor);
      benchmark::DoNotOptimize(operands);
      ++commands;
    }
  }
  state.counters["commands"] = commands;
}
BENCHMARK(BM_RoomCommandsRead)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  Mp3Bytes();
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double frame = reporter.time("BM_RoomFrame");
  if (frame > 0.0)
    std::printf("room frame (script, two characters, theme), rasterised: %.3f of a %.1f ms frame (%.2f ms)\n",
                frame / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds, frame);
  const double quiet = reporter.time("BM_RoomFrameNoMusic");
  const double mp3 = reporter.time("BM_RoomFrameMp3");
  if (quiet > 0.0 && mp3 > 0.0)
    std::printf(
        "room frame with an MP3 file decoding and playing: %.3f of a %.1f ms frame (%.2f ms); without music: "
        "%.3f (%.2f ms); %.3f times\n",
        mp3 / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds, mp3, quiet / kConsoleFrameMilliseconds, quiet,
        mp3 / quiet);
  const double interpreted = reporter.time("BM_RoomCommandsInterpreted");
  const double read = reporter.time("BM_RoomCommandsRead");
  if (interpreted > 0.0 && read > 0.0)
    std::printf("1,000 state-setting commands interpreted: %.2f us, %.1f times reading their bytes (%.2f us)\n",
                interpreted, interpreted / read, read);
  return 0;
}
