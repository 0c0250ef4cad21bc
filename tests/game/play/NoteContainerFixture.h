// The note container tests' disc and frame driver: the note model file
// (25 small transforms "note00" to "note24") and the five trail images in
// an archive bound as the loader's, the program's render layers and camera
// over a test context, a container of the test's own, and frames of 1/30 s
// whose presses reach the judge as the pad's samples.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/sg/igSgLibrary.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CNoteContainer.h"
#include "game/play/NoteButtons.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/stage/CModelObjectFixture.h"
#include "tests/game/ui/TinySpriteSet.h"
#include "tests/test_paths.h"
#include "tools/discgen/igDiscEffects.h"
#include "tools/discgen/igDiscNotes.h"

namespace play_test {

using namespace play;

inline constexpr float kFrame = 1.0f / 30.0f;
inline constexpr int64_t kNanoseconds = 1000000000;
inline constexpr int32_t kNoteModels = 25;

// The note model file: the scene root's children 0 to 24, child i a
// transform "note<i>" at x = i, so that a model tells which child it is.
inline std::string WriteNoteModelBytes() {
  Gap::Sg::igGroup* root = nullptr;
  Gap::Sg::igSceneInfo* scene = stage::testing::model::NewScene(root);
  for (int i = 0; i < kNoteModels; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "note%02d", i);
    stage::testing::detail::Rig(name, 1.0f, 0.0f, Gap::Math::igVec3f(static_cast<float>(i), 0, 0), root);
  }
  return stage::testing::model::WriteInfos({scene});
}

// What one frame of the judge gave.
struct JudgeFrame {
  int32_t grade;
  uint8_t input;
  Gap::Math::igVec3f position;
  int32_t holdOutcome;  // as the play scene read it
};

class NoteContainerTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  // Which files the disc holds.
  struct Disc {
    bool noteModels = true;
    bool trailImages = true;
    bool hitEffects = false;
    // The generator's note model file in place of the small one.
    bool generatedNotes = false;
    // Sound effects kFirstHitSoundFile + i (i = 0 to 8) for the hit sounds.
    bool hitSounds = false;
  };
  static constexpr int32_t kFirstHitSoundFile = 3000;

  void SetUp() override { StartWith(Disc{}); }

  void StartWith(const Disc& disc) {
    PSPContextFixture::SetUp();
    Gap::Attrs::igRegisterAttrsClasses();
    Gap::Sg::igRegisterSgClasses();
    Gap::Utils::igRegisterUtilsClasses();
    Gap::Sg::igSgLibraryInit();
    stage::GetRenderLayers().Init(context, 480.0f, 272.0f);
    stage::GetSceneCamera().Init();
    discgen::KruArchiveWriter writer;
    if (disc.generatedNotes) {
      ASSERT_TRUE(writer.add(CNoteContainer::kNoteModelFile, Gap::Sg::discgen::noteModelName(),
                             Gap::Sg::discgen::writeNoteModelBytes()));
    } else if (disc.noteModels) {
      ASSERT_TRUE(writer.add(CNoteContainer::kNoteModelFile, "notes.igb", WriteNoteModelBytes()));
    }
    for (int32_t i = 0; disc.trailImages && i < kTrailSetCount; ++i) {
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(CNoteContainer::kFirstTrailImageFile + i), "trail.png",
                             ui_test::TinyPngBytes()));
    }
    for (int kind = 0; disc.hitEffects && kind < Gap::Sg::discgen::kEffectKinds; ++kind) {
      std::string companion, effect, message;
      ASSERT_TRUE(Gap::Sg::discgen::writeEffectBytes(kind, 1.0f, companion, effect, message)) << message;
      const auto id = static_cast<uint16_t>(Gap::Sg::discgen::kEffectFileIds[kind]);
      ASSERT_TRUE(writer.add(id - 1, Gap::Sg::discgen::effectCompanionName(kind), companion));
      ASSERT_TRUE(writer.add(id, Gap::Sg::discgen::effectFileName(kind), effect));
    }
    for (int32_t i = 0; disc.hitSounds && i < kHitSoundCount; ++i) {
      std::ifstream tone(koru2SourcePath("tests/platform/kit/fixtures/tone.ogg"), std::ios::binary);
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(kFirstHitSoundFile + i), "hit.ogg",
                             std::string(std::istreambuf_iterator<char>(tone), {})));
    }
    ASSERT_TRUE(writer.add(1, "filler.bin", std::string(4, '\0')));
    files_test::putDiscArchives(devices, writer.bytes());
    loader = File::CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
    if (disc.hitEffects) {
      ASSERT_EQ(GetObjectPool().Init(&stage::GetRenderLayers()), 1);
      GetObjectPool().ResetLoadState();
      bool loaded = false;
      for (int call = 0; call < 400 && !loaded; ++call) loaded = GetObjectPool().LoadFixedGroups() == 1;
      ASSERT_TRUE(loaded);
    }
    SetPadInputGate(nullptr);
    *GetPadState() = CPadState{};
    notes = std::make_unique<CNoteContainer>();
    ASSERT_TRUE(SetUpNotes());
  }

  // The models and the layers let go while the context lives.
  void TearDown() override {
    notes.reset();
    for (int32_t group = 0; group < kPoolGroupCount; ++group) GetObjectPool().ClearGroup(group, nullptr);
    SetPadInputGate(nullptr);
    *GetPadState() = CPadState{};
    stage::GetRenderLayers() = stage::CRenderLayers();
    PSPContextFixture::TearDown();
  }

  // Polls the set-up, pumping the loader as the frame loop does.
  bool SetUpNotes() {
    for (int call = 0; call < 400; ++call) {
      loader->Update();
      if (notes->Init() == 1) return true;
    }
    return false;
  }

  // A note of `kind` due `due` seconds from now, added at the current frame.
  int32_t Add(int32_t kind, float due, bool endMarker = false, Gap::Math::igVec3f target = {1.0f, 2.0f, -20.0f}) {
    notes->SetFlyTime(due);
    return notes->AddTarget(kind, target, {target.x, target.y + 5.0f, target.z}, Now(), endMarker, 0.0f);
  }

  // One frame: the pad's held buttons become `held`, the pad derives the
  // frame's edges, and the judge runs with the input flag set, as the play
  // scene does; the scene's reading of the hold outcome clears it.
  JudgeFrame Frame(int32_t held = 0, float dt = kFrame) {
    GetPadState()->held = static_cast<int16_t>(held);
    GetPadState()->Update(dt);
    time += dt;
    JudgeFrame frame{-1, 1, {0, 0, 0}, kHoldOutcomeNone};
    int32_t result[2] = {-1, -1};
    notes->Judge(Now(), result, frame.position, frame.input, dt);
    frame.grade = result[0];
    EXPECT_EQ(result[1], kGradeNone);
    frame.holdOutcome = notes->GetHoldOutcome();
    notes->SetHoldOutcome(kHoldOutcomeNone);
    return frame;
  }

  int64_t Now() const { return static_cast<int64_t>(time * kNanoseconds); }
  int32_t Children(int32_t target) const { return stage::GetRenderLayers().GetTargetGroup(target)->getChildCount(); }

  io_test::DeviceSandbox devices;
  File::CKruFile* loader = nullptr;
  std::unique_ptr<CNoteContainer> notes;
  double time = 0.0;
};

}  // namespace play_test
