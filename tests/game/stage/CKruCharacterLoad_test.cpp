// The character's loads: actor with motions, static model, failed reads,
// further motion sets, appended motions and release.
#include <gtest/gtest.h>

#include "engine/math/igAABox.h"
#include "game/app/files/AllocPoolSelection.h"
#include "game/stage/CKruCharacter.h"
#include "tests/game/stage/CKruCharacterFixture.h"

namespace stage {
namespace {

using namespace testing::character;
using Gap::Sg::igAnimationState;
using testing::kSecond;

// The index is not checked here, so the tests assert the number of states before they ask for one.
igAnimationState* StateAt(const CKruCharacter& character, int index) {
  return static_cast<igAnimationState*>(character.GetCombiner()->_animationStateList->get(index));
}
int StateCount(const CKruCharacter& character) { return character.GetCombiner()->_animationStateList->getCount(); }

// Follows one complete load and checks how its parts are joined: node to actor, actor to
// appearance and skin, actor to combiner.
TEST_F(CharacterTest, LoadBuildsTheActorAndPlaysItsFirstMotion) {
  CKruCharacter character;
  EXPECT_EQ(character.GetScale().x, 0.0f) << "scale is zero until a load completes";
  CKruCharacter::NodeRef node = Load(character, kActorFile, kMotionFile);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(loader->IsLoadOk());
  // Load hands out the character's own transform node, not a separate one.
  EXPECT_EQ(node, character.GetTransformNode());
  EXPECT_EQ(character.GetLoadStep(), 0);
  EXPECT_EQ(character.GetActorFileId(), kActorFile);
  EXPECT_EQ(character.GetMotionFileId(), kMotionFile);

  Gap::Sg::igActor* actor = character.GetActor();
  ASSERT_NE(actor, nullptr);
  ASSERT_EQ(node->getChildCount(), 1);
  EXPECT_EQ(node->getChild(0), actor);
  EXPECT_EQ(character.GetStaticScene(), nullptr);
  ASSERT_NE(character.GetSkeleton(), nullptr);
  EXPECT_STREQ(character.GetSkeleton()->getName(), Gap::Sg::discgen::kCharacterSkeleton);
  ASSERT_NE(character.GetSkin(), nullptr);
  EXPECT_EQ(actor->_appearance, character.GetAppearance());
  EXPECT_EQ(character.GetAppearance()->_skin, character.GetSkin());
  EXPECT_EQ(character.GetRootNode(), character.GetSkin()->_skinnedGraph);
  EXPECT_EQ(actor->_animationSystem, character.GetCombiner());
  ASSERT_NE(actor->_bound, nullptr);
  EXPECT_TRUE(actor->_bound->isOfType(Gap::Math::igAABox::getClassMeta()));
  // With a box of its own, the actor's bound can change without touching the one that belongs to
  // the skin.
  EXPECT_NE(actor->_bound, character.GetSkin()->_bound) << "the actor's bound is a copy";

  EXPECT_EQ(character.GetMotionCount(), 2);
  EXPECT_TRUE(character.HasMotionSet(0));
  for (int32_t set = 1; set < kMotionSetCount; ++set) EXPECT_FALSE(character.HasMotionSet(set)) << set;
  // The first motion already plays in the combiner, but the current motion stays -1 until
  // ChangeMotion is called.
  EXPECT_EQ(character.GetCurrentMotion(), -1);
  EXPECT_EQ(character.GetCurrentMotionSet(), 0);
  EXPECT_FALSE(character.IsSetChangePending());
  // Every binding exists before the first motion change.
  for (int index = 0; index < 2; ++index) {
    Gap::Sg::igAnimationBinding* binding = nullptr;
    // A negative result would mean that the motion has no binding for this skeleton. The motion
    // file carries its own copy of the skeleton, so a match with the actor's cannot be taken for
    // granted.
    EXPECT_GE(character.GetMotion(index, 0)->findBinding(character.GetSkeleton(), binding), 0) << index;
  }

  ASSERT_EQ(StateCount(character), 1);
  igAnimationState* state = StateAt(character, 0);
  EXPECT_EQ(state->_animation, character.GetMotion(0, 0));
  EXPECT_STREQ(state->_animation->getName(), Gap::Sg::discgen::kBendMotion);
  EXPECT_EQ(state->_combineMode, igAnimationState::kOverride);
  EXPECT_EQ(state->_transitionMode, igAnimationState::kEaseInReplaceAll);
  // Nothing has advanced the combiner since the load, so the transition has not begun.
  EXPECT_EQ(state->_status, igAnimationState::kAwaitingTransitionPoint);

  const Gap::Math::igVec3f& scale = character.GetScale();
  EXPECT_EQ(scale.x, 1.0f);
  EXPECT_EQ(scale.y, 1.0f);
  EXPECT_EQ(scale.z, 1.0f);
  EXPECT_FALSE(character.IsVisible());
  // The load leaves the character hidden; its node is not yet a child of the target group.
  EXPECT_EQ(GetRenderLayers().GetTargetGroup(kCharacterTarget)->getChildCount(), 0) << "registered, not attached";
  EXPECT_TRUE(loader->IsIdle());
}

TEST_F(CharacterTest, StaticModelShowsTheSceneAndIgnoresMotions) {
  CKruCharacter character;
  // A motion file of -1 selects the static path. The actor file holds both a database and a scene,
  // so this argument alone decides which of them is used.
  CKruCharacter::NodeRef node = Load(character, kActorFile, -1);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(loader->IsLoadOk());
  EXPECT_EQ(character.GetActor(), nullptr);
  EXPECT_EQ(character.GetCombiner(), nullptr);
  ASSERT_NE(character.GetStaticScene(), nullptr);
  EXPECT_EQ(character.GetRootNode(), character.GetStaticScene()->_sceneGraph);
  ASSERT_EQ(node->getChildCount(), 1);
  EXPECT_EQ(node->getChild(0), character.GetStaticScene()->_sceneGraph);
  for (int32_t set = 0; set < kMotionSetCount; ++set) EXPECT_FALSE(character.HasMotionSet(set)) << set;

  // The motion calls from here on have no combiner to work with and must do nothing, without the
  // caller having to ask first.
  character.ChangeMotion(0, 0, true, false, -1.0f);
  character.SetPlaybackRate(kSecond, 0.5f);
  character.SetPlaybackRateHold(kSecond, 0.0f);
  EXPECT_FALSE(character.SetMotionTransition(0, 1, 10.0f));
  EXPECT_EQ(character.GetCurrentMotion(), -1);
  EXPECT_EQ(character.GetCurrentMotionState(), nullptr);
  EXPECT_FALSE(character.CreateBoneAttachment("root")) << "no skeleton";
}

TEST_F(CharacterTest, FailedReadGivesAnEmptyNodeAndAReleasedCharacter) {
  const struct {
    const char* name;
    int32_t actor;
    int32_t motion;
  } kCases[] = {{"missing actor file", kMissingFile, kMotionFile},
                {"missing actor file of a static model", kMissingFile, -1},
                {"missing motion file", kActorFile, kMissingFile}};
  // The characters are new for each case, but the loader is shared, so it has to be idle again
  // before the next one.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CKruCharacter character;
    CKruCharacter::NodeRef node = Load(character, c.actor, c.motion);
    // A failed load still hands out a node, an empty one, so that a caller who polls for a node
    // comes to an end. Success has to be read from the loader.
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(loader->IsLoadOk());
    EXPECT_EQ(node->getChildCount(), 0);
    EXPECT_EQ(node, character.GetTransformNode());
    EXPECT_EQ(character.GetActor(), nullptr);
    EXPECT_EQ(character.GetCombiner(), nullptr);
    EXPECT_EQ(character.GetSkeleton(), nullptr);
    EXPECT_FALSE(character.HasMotionSet(0));
    EXPECT_EQ(character.GetLoadStep(), 0);
    EXPECT_EQ(character.GetActorFileId(), -1);
    EXPECT_TRUE(loader->IsIdle());
    // The character loads again afterwards.
    CKruCharacter::NodeRef again = Load(character, kActorFile, kMotionFile);
    // The same character object is used again, so a failed load may leave nothing behind that
    // blocks the next one.
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(loader->IsLoadOk());
    EXPECT_NE(character.GetActor(), nullptr);
  }
}

TEST_F(CharacterTest, TheActorPoolIsSelectedOnlyWhileTheActorFileIsRead) {
  for (int32_t actor : {kActorFile, kMissingFile}) {
    SCOPED_TRACE(actor);
    CKruCharacter character;
    character.BeginLoad();
    // The selector is global. In the second round this also proves that the first one put the
    // value back.
    ASSERT_EQ(ui::GetAllocPoolSelector(), 1);
    // The third argument asks for the pool switch; the fixture's Load passes false. The first call
    // only starts the work, so it gives no node and leaves the selector at 4.
    EXPECT_EQ(character.Load(actor, kMotionFile, true), nullptr);
    EXPECT_EQ(ui::GetAllocPoolSelector(), 4);
    CKruCharacter::NodeRef node;
    for (int calls = 0; calls < 32 && !node; ++calls) node = character.Load(actor, kMotionFile, true);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(loader->IsLoadOk(), actor == kActorFile);
    // The value must be back at 1 after the failed read as well, or later allocations would go on
    // using the actor's choice.
    EXPECT_EQ(ui::GetAllocPoolSelector(), 1);
  }
}

TEST_F(CharacterTest, LoadMotionSetAddsReplacesAndRefuses) {
  CKruCharacter character;
  LoadActor(character);
  Gap::Sg::igAnimationCombiner* first = character.GetCombiner();

  EXPECT_TRUE(LoadSet(character, 1, kMotionFile));
  EXPECT_TRUE(character.HasMotionSet(1));
  // Loading the same file into another set gives that set a database of its own; it is not shared
  // with set 0.
  EXPECT_NE(character.GetMotionSet(1), character.GetMotionSet(0));
  EXPECT_EQ(character.GetCombiner(), first) << "a further set keeps the combiner";
  EXPECT_EQ(character.GetScale().x, 1.0f);

  // A failed read leaves the character as it was.
  EXPECT_FALSE(LoadSet(character, 2, kMissingFile));
  EXPECT_FALSE(character.HasMotionSet(2));
  EXPECT_TRUE(character.HasMotionSet(1));
  EXPECT_TRUE(loader->IsIdle());

  // Sets outside 0..29 are refused at once.
  for (int32_t set : {-1, kMotionSetCount, 1000}) {
    SCOPED_TRACE(set);
    character.ResetLoadStep();
    // Returns true in the first call, which ends a polling loop, and starts no read. True
    // therefore means finished, not loaded.
    EXPECT_TRUE(character.LoadMotionSet(set, kMotionFile));
    EXPECT_TRUE(loader->IsIdle());
    EXPECT_EQ(character.GetLoadStep(), 0);
    character.ClearMotionSet(set);
    character.SetMotionSet(set);
    // Motion 1 exists in the current set 0, so a call that fell back to that set would show up as
    // a current motion of 1.
    character.ChangeMotionInSet(set, 1, 0, true, false, -1.0f);
    EXPECT_EQ(character.GetCurrentMotion(), -1) << "no change in the current set either";
    EXPECT_EQ(character.GetCurrentMotionSet(), 0);
    EXPECT_FALSE(character.IsSetChangePending());
    EXPECT_FALSE(character.HasMotionSet(set));
    EXPECT_EQ(character.GetMotionSet(set), nullptr);
  }
  EXPECT_TRUE(character.HasMotionSet(1));

  // Set 0 again: a new combiner playing the new set's first motion, the
  // other sets emptied.
  Gap::Sg::igAnimationDatabase* old = character.GetMotionSet(0);
  // Makes motion 1 current, so that the -1 after the reload is a real reset and not just the value
  // left from the first load.
  character.ChangeMotion(1, 0, false, false, -1.0f);
  EXPECT_TRUE(LoadSet(character, 0, kMotionFile));
  EXPECT_NE(character.GetMotionSet(0), old);
  EXPECT_NE(character.GetCombiner(), nullptr);
  EXPECT_NE(character.GetCombiner(), first);
  EXPECT_FALSE(character.HasMotionSet(1));
  EXPECT_EQ(character.GetCurrentMotion(), -1);
  // The actor has to be pointed at the new combiner, or it would go on playing from the replaced
  // one.
  EXPECT_EQ(character.GetActor()->_animationSystem, character.GetCombiner());
  ASSERT_EQ(StateCount(character), 1);
  EXPECT_EQ(StateAt(character, 0)->_animation, character.GetMotion(0, 0));

  // Clearing set 0 drops everything motion related.
  character.ClearMotionSet(0);
  EXPECT_EQ(character.GetCombiner(), nullptr);
  EXPECT_EQ(character.GetMotionCount(), 0);
  for (int32_t set = 0; set < kMotionSetCount; ++set) EXPECT_FALSE(character.HasMotionSet(set)) << set;
}

TEST_F(CharacterTest, AppendedMotionsSkipTheFirstAndTrimRemovesThem) {
  CKruCharacter character;
  LoadActor(character);
  Gap::Core::igObjectList* list = character.GetMotionSet(0)->_animationList;
  EXPECT_TRUE(Append(character, kMotionFile));
  // The file holds two motions and the first is skipped, so the list grows from 2 to 3 and the
  // second motion lands at index 2.
  ASSERT_EQ(list->getCount(), 3);
  EXPECT_STREQ(character.GetMotion(2, 0)->getName(), Gap::Sg::discgen::kSwayMotion);
  // The count stays at the number from the load. It marks where the appended motions begin, and
  // trimming goes back to it.
  EXPECT_EQ(character.GetMotionCount(), 2);
  EXPECT_TRUE(loader->IsIdle());

  // The appended motion plays, but is no current-motion state of set 0's
  // first count.
  character.ChangeMotion(2, 0, false, false, -1.0f);
  EXPECT_EQ(character.GetCurrentMotion(), 2);
  // Index 2 is not below the count of 2, so no state is reported although the motion was accepted
  // as current.
  EXPECT_EQ(character.GetCurrentMotionState(), nullptr);

  EXPECT_FALSE(Append(character, kMissingFile));
  EXPECT_EQ(list->getCount(), 3);

  character.TrimAnimationList();
  EXPECT_EQ(list->getCount(), 2);
  // With nothing appended, a second trim must not cut into the motions that came with the load.
  character.TrimAnimationList();
  EXPECT_EQ(list->getCount(), 2);
}

TEST_F(CharacterTest, ReleaseEmptiesTheCharacterForAnotherLoad) {
  CKruCharacter character;
  LoadActor(character);
  // This reference keeps the node alive beyond Release, so its children can be counted afterwards.
  CKruCharacter::NodeRef node = character.GetTransformNode();
  // The attachment and the position give Release something to clear; without them the checks on
  // modifier 0 and on the position would prove nothing.
  ASSERT_TRUE(character.CreateBoneAttachment("root"));
  character.SetPosition(1.0f, 2.0f, 3.0f);
  character.Release();
  EXPECT_EQ(node->getChildCount(), 0) << "the actor is taken out of the node";
  EXPECT_EQ(character.GetTransformNode(), nullptr);
  EXPECT_EQ(character.GetActor(), nullptr);
  EXPECT_EQ(character.GetCombiner(), nullptr);
  EXPECT_EQ(character.GetSkeleton(), nullptr);
  EXPECT_EQ(character.GetLayers(), nullptr);
  EXPECT_EQ(character.GetBoneModifier(0), nullptr);
  EXPECT_EQ(character.GetBoneModifierNode(0), nullptr);
  EXPECT_EQ(character.GetScale().x, 0.0f);
  EXPECT_EQ(character.GetPosition().x, 0.0f);
  EXPECT_FALSE(character.IsTransformDirty());
  EXPECT_EQ(character.GetActorFileId(), -1);
  EXPECT_EQ(character.GetMotionFileId(), -1);
  for (int32_t set = 0; set < kMotionSetCount; ++set) EXPECT_FALSE(character.HasMotionSet(set)) << set;
  character.Release();  // nothing without a node
  LoadActor(character);
}

}  // namespace
}  // namespace stage
