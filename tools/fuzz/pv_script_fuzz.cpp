// libFuzzer harness of the music-video script player: each input is a script
// file's bytes, preceded by four control bytes (play type, difficulty, seek
// time, frame step). The script is cut at the word limit as a load cuts it,
// counted, walked for its bonus state, sought to the fuzzed time and to its
// end, and played for two seconds of frames before and after a rewind. Each
// frame runs the note container's judge after the player's update, as the
// play scene does, with the pad's buttons taken from the script's bytes; the
// container is set up once from the generator's note model file and trail
// images on a disc bound in a temporary folder, and reset for every input.
// No read may pass the script's words.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "tests/game/app/files/disc_archives.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/PvScriptText.h"
#include "tools/discgen/igDiscNotes.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/igbUseHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

constexpr size_t kControlBytes = 4;

// The disc's scripts, each behind the control bytes of a viewing play and
// of a rhythm play whose frames of 67 ms span 4 s of notes per run, sought
// to 4 s.
int writeSeeds(const char* folder) {
  fuzzseed::Seeds seeds;
  for (int song : {0, 1}) {
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
      char name[64];
      std::snprintf(name, sizeof(name), "song%02d_d%d.pvs", song, difficulty);
      std::ifstream file(std::string(KORU2_SOURCE_DIR) + "/data/scripts/" + name);
      std::stringstream text;
      text << file.rdbuf();
      std::vector<int32_t> words;
      std::string message;
      if (!koru2::discgen::CompilePvScriptText(text.str(), name, words, message)) {
        std::fprintf(stderr, "pv_script_fuzz: %s\n", message.c_str());
        return 1;
      }
      const std::string script = koru2::discgen::PvScriptBytes(words);
      const auto level = static_cast<char>(difficulty);
      seeds.push_back({std::string("seed_") + name + ".bin", std::string{1, level, 40, 33} + script});
      seeds.push_back(
          {std::string("seed_play_") + name + ".bin", std::string{0, level, 8, static_cast<char>(255)} + script});
    }
  }
  return fuzzseed::writeFiles("pv_script_fuzz", folder, seeds);
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "pv_script_fuzz: %s\n", what);
  std::abort();
}

// The disc of the note container: the generator's note model file and
// trail images in one archive under the loader's three names, in a
// temporary folder that lives as long as the program.
void bindNoteDisc() {
  static io_test::DeviceSandbox devices;
  discgen::KruArchiveWriter writer;
  if (!writer.add(play::CNoteContainer::kNoteModelFile, Gap::Sg::discgen::noteModelName(),
                  Gap::Sg::discgen::writeNoteModelBytes()))
    fail("the note model file was not written");
  for (int32_t set = 0; set < play::kTrailSetCount; ++set) {
    std::string bytes, message;
    if (!Gap::Sg::discgen::writeTrailImageBytes(set, bytes, message) ||
        !writer.add(static_cast<uint16_t>(play::CNoteContainer::kFirstTrailImageFile + set),
                    Gap::Sg::discgen::trailImageName(set), bytes))
      fail("a trail image was not written");
  }
  files_test::putDiscArchives(devices, writer.bytes());
  if (File::CKruFile::GetInstance()->Init() != 1) fail("the disc did not bind");
}

// The note container's staged set-up run to its end, pumping the loader as
// the frame loop does.
void setUpNotes() {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  for (int call = 0; call < 400; ++call) {
    loader->Update();
    if (play::GetNoteContainer().Init() == 1) return;
  }
  fail("the note container did not set up");
}

// Presses of the play's frames, one pad word per frame, read from the
// input's bytes round; an empty input holds nothing.
struct Presses {
  const uint8_t* bytes;
  size_t size;
  size_t next = 0;
  int16_t take() {
    if (size == 0) return 0;
    const int16_t held = static_cast<int16_t>(bytes[next % size] | bytes[(next + 1) % size] << 8);
    next += 2;
    return held;
  }
};

// 60 frames of `step` ns from `start`: the player's update, then the
// pad's sample and the judge with the input flag set, as the play scene
// runs them; the scene's reading of the hold outcome clears it.
void PlayFrames(play::CPvScriptPlayer& player, int64_t start, int64_t step, Presses& presses) {
  const float frameTime = static_cast<float>(step) * 1.0e-9f;
  play::CNoteContainer& notes = play::GetNoteContainer();
  for (int32_t frame = 0; frame < 60; ++frame) {
    const int64_t now = start + frame * step;
    player.Update(now, frameTime);
    GetPadState()->held = presses.take();
    GetPadState()->Update(frameTime);
    int32_t result[2] = {-1, -1};
    Gap::Math::igVec3f position{0, 0, 0};
    uint8_t input = 1;
    notes.Judge(now, result, position, input, frameTime);
    if (result[0] < 0 || result[0] > play::kGradeNone || result[1] != play::kGradeNone) std::abort();
    notes.SetHoldOutcome(play::kHoldOutcomeNone);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("PV_SCRIPT_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  Gap::Core::fuzzharness::startEngine("pv_script_fuzz");
  Gap::Core::igbuse::registerLibraries();
  Gap::Sg::igSgLibraryInit();
  if (!Gap::Core::igbuse::startContext()) fail("the console rendering context did not start");
  stage::GetRenderLayers().Init(Gap::Core::igbuse::stage().context, 480.0f, 272.0f);
  stage::GetSceneCamera().Init();
  bindNoteDisc();
  SetPadInputGate(nullptr);
  setUpNotes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < kControlBytes) return 0;
  CGameData& game = GetGameData();
  game.Reset();
  game.SetPlayType(1 + data[0] % 9);
  game.difficulty = data[1] % 4;
  const float seekSeconds = static_cast<float>(data[2]) * 0.5f;
  const int64_t step = 16000000 + int64_t{data[3]} * 200000;

  static auto scene = std::make_unique<play::CPlayScene>();
  scene->SetSongId(data[1] % 47);
  scene->SetSongSource(data[0] & 0x80 ? -1 : 0);
  scene->SetMusicSource(-3);
  play::CPvScriptPlayer& player = scene->GetScriptPlayer();
  int32_t* words = player.GetScriptWords();
  std::memset(words, 0, play::kPvScriptBytes);
  const size_t bytes = std::min<size_t>(size - kControlBytes, play::kPvScriptBytes);
  std::memcpy(words, data + kControlBytes, bytes);
  play::GetNoteContainer().Reset();
  *GetPadState() = CPadState{};
  player.Init(scene.get(), nullptr, nullptr, &scene->GetStageManager(), &scene->GetPropManager());

  const int32_t notes = player.CountNotes(false);
  if (notes < 0 || notes > play::kPvScriptWords / 12) std::abort();
  for (int32_t index : {0, 1, 100, play::kPvScriptWords - 1, play::kPvScriptWords}) {
    const int32_t state = play::CPvScriptPlayer::FindBonusValue(words, index, game.difficulty);
    if (state < 0 || state > 2) std::abort();
  }
  Presses presses{data + kControlBytes, bytes};
  PlayFrames(player, 0, step, presses);
  player.Seek(5000000000, seekSeconds);
  PlayFrames(player, 5000000000, step, presses);
  player.Seek(1000000, 3.0e5f);
  player.Rewind();
  PlayFrames(player, 9000000000, step, presses);
  return 0;
}
