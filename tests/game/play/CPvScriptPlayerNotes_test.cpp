// The script player with the program-wide note container on a test disc:
// notes are due at their script time however the frames fall, a rewound
// run adds its notes in the same frames, and edit notes with their end
// markers fly for the fly time plus their lateness.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/app/CGameData.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "tests/game/play/NoteContainerFixture.h"
#include "tests/game/play/PvScriptBuilder.h"

namespace play_test {
namespace {

using play::test::PvScriptBuilder;

class PlayerNotesTest : public NoteContainerTest {
 protected:
  void SetUp() override {
    NoteContainerTest::SetUp();
    GetGameData().Reset();
    GetGameData().SetPlayType(kPlaySong);
    bool ready = false;
    for (int call = 0; call < 400 && !ready; ++call) {
      loader->Update();
      ready = container().Init() == 1;
    }
    ASSERT_TRUE(ready);
    scene = std::make_unique<CPlayScene>();
    scene->SetSongId(0);
    scene->SetMusicSource(-3);
  }
  void TearDown() override {
    container().Reset();
    scene.reset();
    GetGameData().Reset();
    NoteContainerTest::TearDown();
  }

  static CNoteContainer& container() { return GetNoteContainer(); }

  void Start(const std::vector<int32_t>& words) {
    std::vector<int32_t> all = words;
    all.resize(kPvScriptWords, 0);
    std::copy(all.begin(), all.end(), scene->GetScriptPlayer().GetScriptWords());
    scene->GetScriptPlayer().Init(scene.get(), nullptr, nullptr, &scene->GetStageManager(), &scene->GetPropManager());
  }

  // One play frame: the script, then the judge with the frame time.
  void PlayFrame(int64_t now, float frameTime) {
    scene->GetScriptPlayer().Update(now, frameTime);
    int32_t result[2];
    Gap::Math::igVec3f position;
    uint8_t input = 1;
    container().Judge(now, result, position, input, frameTime);
    container().SetHoldOutcome(kHoldOutcomeNone);
  }

  std::unique_ptr<CPlayScene> scene;
};

// A note every 0.5 s for 120 s, each flying 1 s.
std::vector<int32_t> EveryHalfSecond() {
  PvScriptBuilder script;
  for (int32_t i = 0; i < 240; ++i) script.Time(0.5 * i).Note(i % 4);
  return script.End().words;
}

// Runs the script with `frames` (ns each) and, at every press test, compares
// each note's remaining time with its due script time less the frame's
// script time: the difference may be the change of frame time since the
// note was added, and 0.1 ms besides.
void ExpectNotesDueOnTime(CNoteContainer& notes, CPlayScene& scene, const std::vector<int64_t>& frames) {
  struct Added {
    float due;
    float frameTime;  // the frame time of the frame that added it
  };
  Added added[kNoteSlotCount] = {};
  int32_t count = 0;
  int64_t now = 7 * kNanoseconds;
  int64_t previous = now;
  int32_t checked = 0;
  for (int64_t frame : frames) {
    const float frameTime = static_cast<float>(static_cast<double>(now - previous) * 1e-9);
    bool before[kNoteSlotCount];
    for (int32_t i = 0; i < kNoteSlotCount; ++i) before[i] = notes.GetSlot(i).InUse();
    scene.GetScriptPlayer().Update(now, frameTime);
    const double scriptTime = static_cast<double>(now - 7 * kNanoseconds) * 1e-9;
    for (int32_t i = 0; i < kNoteSlotCount; ++i) {
      if (!before[i] && notes.GetSlot(i).InUse()) added[i] = {0.5f * static_cast<float>(count++) + 1.0f, frameTime};
    }
    for (int32_t i = 0; i < kNoteSlotCount; ++i) {
      if (!notes.GetSlot(i).InUse()) continue;
      const double expected = added[i].due - scriptTime;
      const double allowed = std::fabs(added[i].frameTime - frameTime) + 1e-4;
      ASSERT_NEAR(notes.GetSlot(i).remainingTime, expected, allowed) << "slot " << i << " at " << scriptTime;
      ++checked;
    }
    int32_t result[2];
    Gap::Math::igVec3f position;
    uint8_t input = 1;
    notes.Judge(now, result, position, input, frameTime);
    previous = now;
    now += frame;
  }
  EXPECT_EQ(count, 240);
  EXPECT_GT(checked, 240 * 25);
}

TEST_F(PlayerNotesTest, NotesAreDueAtTheirScriptTimeAtFixedFrames) {
  Start(EveryHalfSecond());
  ExpectNotesDueOnTime(container(), *scene, std::vector<int64_t>(122 * 30, kNanoseconds / 30));
}

TEST_F(PlayerNotesTest, NotesStayWithinTheChangeOfFrameTime) {
  Start(EveryHalfSecond());
  std::vector<int64_t> frames;
  for (int32_t i = 0; i < 122 * 25; ++i) frames.push_back(i % 2 == 0 ? kNanoseconds / 30 : kNanoseconds / 20);
  ExpectNotesDueOnTime(container(), *scene, frames);
}

TEST_F(PlayerNotesTest, RewindThenPlayAddsTheNotesInTheSameFrames) {
  Start(EveryHalfSecond());
  const auto addedPerFrame = [&](int64_t start) {
    std::vector<int32_t> added;
    for (int32_t f = 0; f < 30 * 20; ++f) {
      int32_t before = 0;
      for (int32_t i = 0; i < kNoteSlotCount; ++i) before += container().GetSlot(i).InUse();
      scene->GetScriptPlayer().Update(start + f * (kNanoseconds / 30), kFrame);
      int32_t after = 0;
      for (int32_t i = 0; i < kNoteSlotCount; ++i) after += container().GetSlot(i).InUse();
      added.push_back(after - before);
      int32_t result[2];
      Gap::Math::igVec3f position;
      uint8_t input = 1;
      container().Judge(start + f * (kNanoseconds / 30), result, position, input, kFrame);
    }
    return added;
  };
  const std::vector<int32_t> first = addedPerFrame(0);
  scene->GetScriptPlayer().Rewind();
  for (int32_t i = 0; i < kNoteSlotCount; ++i) EXPECT_FALSE(container().GetSlot(i).InUse());
  EXPECT_EQ(addedPerFrame(3 * kNanoseconds), first);
}

TEST_F(PlayerNotesTest, SongNotesFlyTheirLatenessShorter) {
  // The frame comes 5 ms after the note's time: the note is still due at
  // its time plus its 1 s fly time.
  Start(PvScriptBuilder{}.Time(0).Time(1).Note(2).End().words);
  PlayFrame(0, 0.0f);
  scene->GetScriptPlayer().Update(kNanoseconds + 5000000, kFrame);
  EXPECT_TRUE(container().GetSlot(0).InUse());
  EXPECT_NEAR(container().GetSlot(0).remainingTime, 0.995f, 1e-5f);
}

TEST_F(PlayerNotesTest, EditHoldNotesGetTheirEndMarker) {
  GetGameData().SetPlayType(kPlayEditTest);
  scene->SetSongSource(-1);
  container().SetFlyTime(1.0f);
  // An edit hold note of 500 ms at 0.1 s, run 5 ms late: it flies 5 ms
  // longer, and its end marker follows 500 ms after it ran.
  Start(PvScriptBuilder{}.Time(0.1).Op(play::kOpEditNote, {8, 240000, 136000, 0, 500}).Time(10).End().words);
  scene->GetScriptPlayer().Update(0, 0.0f);
  scene->GetScriptPlayer().Update(105000000, kFrame);
  ASSERT_TRUE(container().GetSlot(0).InUse());
  EXPECT_NEAR(container().GetSlot(0).remainingTime, 1.005f, 1e-5f);
  scene->GetScriptPlayer().Update(604000000, kFrame);
  EXPECT_FALSE(container().GetSlot(1).InUse());
  scene->GetScriptPlayer().Update(705000000, kFrame);
  ASSERT_TRUE(container().GetSlot(1).InUse());
  EXPECT_EQ(container().GetSlot(1).endMarker, 1);
  // 100 ms late: the marker flies 100 ms longer.
  EXPECT_NEAR(container().GetSlot(1).remainingTime, 1.1f, 1e-5f);
}

}  // namespace
}  // namespace play_test
