// The room mode, on one core: the application core on the generated disc,
// headless, the boot's record handed to the room of singer 0. Two measures
// in one run:
// - a frame of the room as it plays a generated idle script (two
//   characters, the theme, the room's sprites), AppUpdate, AppRender and
//   the wait until the software rasteriser has drawn it, as a share of the
//   console's 33.3 ms frame;
// - 1,000 state-setting commands (poses, visibility, expressions, the
//   camera rig's eye, target and distance) run by the room's script task
//   through their handlers against the running room, against only reading
//   them: the headers and operands decoded and the cursor moved on, as the
//   task does before it calls a handler.
// Run pinned to one core (taskset -c N).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/room/script/CKruVRScript.h"
#include "game/room/script/RoomScriptCommands.h"
#include "tools/bench/ratioReporter.h"
#include "tools/bench/roomProgram.h"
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
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double frame = reporter.time("BM_RoomFrame");
  if (frame > 0.0)
    std::printf("room frame (script, two characters, theme), rasterised: %.3f of a %.1f ms frame (%.2f ms)\n",
                frame / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds, frame);
  const double interpreted = reporter.time("BM_RoomCommandsInterpreted");
  const double read = reporter.time("BM_RoomCommandsRead");
  if (interpreted > 0.0 && read > 0.0)
    std::printf("1,000 state-setting commands interpreted: %.2f us, %.1f times reading their bytes (%.2f us)\n",
                interpreted, interpreted / read, read);
  return 0;
}
