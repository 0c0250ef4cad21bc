// One staff-roll frame at its densest, on one core: the program started
// headless on the generated disc and the staff roll loaded from it (singer,
// camera scene, models, sprite sets, script), then its entries replaced by
// 24 texts and 8 pictures all active around the singer, so that every frame
// pushes and separates them and a swing hits each of them, with every text
// and picture debris slot in flight. A frame is the roll's update (entries,
// collisions, swing, debris, the singer's control, motion and update) and
// draw into the print queue, then the render layers' character pass and
// traversal that pose the singer. Each frame starts from the same state.
// Ends with the frame's share of the console's 33.3 ms frame. Run pinned to
// one core (taskset -c N).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/CPadState.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/staffroll/CStaffRollScene.h"
#include "game/ui/CScreenPrint.h"
#include "tools/bench/discProgram.h"
#include "tools/bench/ratioReporter.h"
#include "tools/discgen/KruStaffRoll.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr int64_t kFrameNanoseconds = 33333333;
constexpr int32_t kMostLoadCalls = 5000;
constexpr int32_t kTexts = 24;
constexpr int32_t kPictures = 8;

staffroll::CStaffRollScene* gScene = nullptr;
std::vector<staffroll::tagStaffEntry> gTable;
std::vector<staffroll::tagStaffEntry> gStartEntries;
staffroll::StaffTextDebris gStartText[staffroll::kStaffTextDebrisCount];
staffroll::StaffPictureDebris gStartPictures[staffroll::kStaffPictureDebrisCount];
ModeRecord gRecord{};
int32_t gSeparated = 0;

bool LoadRoll() {
  if (!startProgramOnGeneratedDisc("staffroll_bench", KORU2_DATA_DIR)) return false;
  static staffroll::CStaffRollScene scene;
  gScene = &scene;
  staffroll::RunningStaffRollScene() = &scene;
  File::CKruFile* loader = File::CKruFile::GetInstance();
  for (int32_t call = 0; call < kMostLoadCalls; ++call) {
    if (scene.Load(gRecord) == 1) return true;
    loader->Update();
    loader->Pump();
  }
  std::fprintf(stderr, "staffroll_bench: the staff roll did not load\n");
  return false;
}

// The dense entries around the singer's rectangle and full debris pools.
bool SetUpDenseFrame() {
  std::string text;
  for (int32_t i = 0; i < kTexts; ++i) text += "text 0 0 0 1000 255 255 255 0 STAFF NAME " + std::to_string(i) + "\n";
  for (int32_t i = 0; i < kPictures; ++i) text += "picture 0 0 0 " + std::to_string(1 + i % 3) + " 0\n";
  std::string bytes, message;
  if (!koru2::discgen::CompileStaffRollScript(text, bytes, message)) return false;
  gTable.resize(kTexts + kPictures);
  gScene->ParseScriptInto(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), gTable.data(),
                          static_cast<int32_t>(gTable.size()));
  if (gScene->entryCount != kTexts + kPictures) return false;
  // One frame to place the singer's rectangle.
  gRecord.frameTime = kFrameSeconds;
  gScene->Update(gRecord);
  const staffroll::StaffRect c = gScene->characterRect;
  for (int32_t i = 0; i < gScene->entryCount; ++i) {
    staffroll::tagStaffEntry& e = gScene->entries[i];
    e.active = 1;
    e.done = 0;
    e.elapsed = 1.0f;
    const float x = c.x - 40.0f + static_cast<float>((i * 37) % 140);
    const float y = c.y - 20.0f + static_cast<float>((i * 23) % 130);
    e.previous =
        e.shown = {x, y, e.shown.width > 0.0f ? e.shown.width : 64.0f, e.shown.height > 0.0f ? e.shown.height : 32.0f};
    // Home such that the scroll's target stays about here.
    e.home = e.shown;
    e.home.x = x - staffroll::kStaffScreenWidth + gScene->scrollSpeed * e.elapsed;
    e.target = e.shown;
  }
  gScene->firstActive = 0;
  gScene->lastActive = gScene->entryCount - 1;
  gScene->startAccumulator = 0.0f;
  gScene->facing = 30.0f;
  for (int32_t i = 0; i < staffroll::kStaffTextDebrisCount; ++i) gScene->AddTextDebris("PIECE", 5, 100.0f, 100.0f);
  for (int32_t i = 0; i < staffroll::kStaffPictureDebrisCount; ++i) gScene->AddPictureDebris(5 + i % 3, 100.0f, 100.0f);
  gStartEntries.assign(gScene->entries, gScene->entries + gScene->entryCount);
  std::memcpy(gStartText, gScene->textDebris, sizeof(gStartText));
  std::memcpy(gStartPictures, gScene->pictureDebris, sizeof(gStartPictures));
  return true;
}

void StaffRollFrame() {
  std::memcpy(gScene->entries, gStartEntries.data(), gStartEntries.size() * sizeof(staffroll::tagStaffEntry));
  std::memcpy(gScene->textDebris, gStartText, sizeof(gStartText));
  std::memcpy(gScene->pictureDebris, gStartPictures, sizeof(gStartPictures));
  gScene->firstActive = 0;
  gScene->lastActive = gScene->entryCount - 1;
  CPadState& pad = *GetPadState();
  pad.pressed = static_cast<int16_t>(1 << kPadSquare);
  pad.current = static_cast<int16_t>(1 << kPadRight);
  gRecord.absoluteTime += kFrameNanoseconds;
  gRecord.frameTime = kFrameSeconds;
  gScene->Update(gRecord);
  gScene->Draw();
  ScreenPrintClear();
  gSeparated = gScene->separatedCount;
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  camera.Update(static_cast<int64_t>(gRecord.absoluteTime), kFrameSeconds);
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  layers.UpdateCharacterPass(camera, static_cast<int64_t>(gRecord.absoluteTime), kFrameSeconds);
  layers.Update(camera, static_cast<int64_t>(gRecord.absoluteTime));
}

void BM_StaffRollFrame(benchmark::State& state) {
  static const bool started = LoadRoll() && SetUpDenseFrame();
  if (!started) {
    state.SkipWithError("the staff roll could not be set up");
    return;
  }
  for (auto _ : state) StaffRollFrame();
  // What the frames held, so that a run shows it measured what it says.
  state.counters["entries"] = gScene->entryCount;
  state.counters["separated"] = gSeparated;
}
BENCHMARK(BM_StaffRollFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double frame = reporter.time("BM_StaffRollFrame");
  if (frame > 0.0)
    std::printf(
        "staff-roll frame (32 entries around the singer: pushes, separation, a swing at each; 30 pieces in flight; "
        "the singer's update, character pass, layer traversal): %.3f of a %.1f ms frame\n",
        frame / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds);
  return 0;
}
