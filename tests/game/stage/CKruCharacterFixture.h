// The character tests' files: the generator's test character as an actor
// file (its animation database, beside a scene for the static case) and its
// two motions ("bend", "sway") as a motion file of their own, bound as the
// loader's disc, and the render layers over a test context.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/stage/CKruCharacter.h"
#include "tests/game/stage/CModelObjectFixture.h"

namespace stage {
namespace testing::character {

inline constexpr int32_t kActorFile = 10;
inline constexpr int32_t kMotionFile = 11;
inline constexpr int32_t kMissingFile = 99;

// The test character's database and an empty scene (root group "root"),
// in one file.
inline std::string WriteActorFileBytes() {
  Gap::Sg::igAnimationDatabase* database = Gap::Sg::discgen::buildCharacter();
  if (!database) return {};
  Gap::Sg::igGroup* root = nullptr;
  Gap::Sg::igSceneInfo* scene = testing::model::NewScene(root);
  return testing::model::WriteInfos({database, scene});
}

// The motions built on the character's skeleton, written alone: the file
// carries its own copy of the skeleton.
inline std::string WriteMotionFileBytes() {
  Gap::Sg::igAnimationDatabase* character = Gap::Sg::discgen::buildCharacter();
  if (!character) return {};
  auto* skeleton = static_cast<Gap::Sg::igSkeleton*>(character->_skeletonList->get(0));
  Gap::Sg::igAnimationDatabase* motions = Gap::Sg::discgen::buildMotions(skeleton);
  character->release();
  return motions ? testing::model::WriteInfos({motions}) : std::string();
}

}  // namespace testing::character

class CharacterTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    using namespace testing::character;
    PSPContextFixture::SetUp();
    testing::model::StartStage(context);
    testing::model::BindDisc(devices, {{kActorFile, "actor.igb", WriteActorFileBytes()},
                                       {kMotionFile, "motion.igb", WriteMotionFileBytes()}});
    loader = File::CKruFile::GetInstance();
  }
  // The layers drop what they hold while the context still lives.
  void TearDown() override {
    GetRenderLayers() = CRenderLayers();
    PSPContextFixture::TearDown();
  }

  // Polls Load until it hands out a node.
  CKruCharacter::NodeRef Load(CKruCharacter& character, int32_t actor, int32_t motion) {
    character.BeginLoad();
    CKruCharacter::NodeRef node;
    for (int calls = 0; calls < 32 && !node; ++calls) node = character.Load(actor, motion, false);
    EXPECT_NE(node, nullptr) << "the load did not finish";
    return node;
  }
  // Polls a motion-set load until done; the loader's result.
  bool LoadSet(CKruCharacter& character, int32_t set, int32_t file) {
    character.ResetLoadStep();
    bool done = false;
    for (int calls = 0; calls < 32 && !done; ++calls) done = character.LoadMotionSet(set, file);
    EXPECT_TRUE(done) << "the motion set load did not finish";
    return loader->IsLoadOk();
  }
  bool Append(CKruCharacter& character, int32_t file) {
    character.ResetLoadStep();
    bool done = false;
    for (int calls = 0; calls < 32 && !done; ++calls) done = character.AppendMotions(file);
    EXPECT_TRUE(done) << "the append did not finish";
    return loader->IsLoadOk();
  }
  // The character loaded with its motions; asserts in the caller.
  void LoadActor(CKruCharacter& character) {
    CKruCharacter::NodeRef node = Load(character, testing::character::kActorFile, testing::character::kMotionFile);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(loader->IsLoadOk());
    ASSERT_NE(character.GetCombiner(), nullptr);
  }

  io_test::DeviceSandbox devices;
  File::CKruFile* loader = nullptr;
};

}  // namespace stage
