// The music-video singer on the generated singer's files: the staged load
// (head mounted, six parts bound), the keep-body path, motion sets with the
// head fallback, the overrides that reach the head only for sets it has
// motions in, motion blends, cuts, rates and the size attachment, the
// shadow, proximity hiding, the head turn's weight, the eye-target load and
// release; and a figure without "hip", "neck" and "head" bones.
#include "game/stage/CKruPvChara.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/sg/igAnimationState.h"
#include "game/app/CGameData.h"
#include "tests/game/stage/CKruPvCharaFixture.h"

namespace stage::testing {
namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

// The usual view of these tests: level, at height 1 and 6 units from the origin along z.
const igVec3f kFront(0.0f, 1.0f, 6.0f);
const igVec3f kAim(0.0f, 1.0f, 0.0f);

// Whether the group holds the node among its children.
bool HasChild(Gap::Sg::igGroup* group, Gap::Sg::igNode* node) {
  // A missing group, child list or node counts as not held. An expected false therefore says
  // nothing about whether the node exists, which needs its own check.
  return group && group->_childList && node && group->_childList->indexOf(node) >= 0;
}

// A modifier affects an actor through this list. It can exist without being in it, which is how
// the head turn and the eyes are switched off.
bool InModifierList(Gap::Sg::igActor* actor, Gap::Sg::igAnimationModifier* modifier) {
  return actor && actor->_modifierList && modifier && actor->_modifierList->indexOf(modifier) >= 0;
}

// Returns -1 without a combiner or list, so that this cannot be mistaken for an empty combiner
// with 0 states.
int StateCount(const CKruCharacter& character) {
  Gap::Sg::igAnimationCombiner* combiner = character.GetCombiner();
  return combiner && combiner->_animationStateList ? combiner->_animationStateList->getCount() : -1;
}

// The position comes from the last pose, so a Frame has to run before it means anything. A failed
// lookup is reported here, but the caller goes on.
igVec3f BoneWorld(Gap::Sg::igActor* actor, int32_t bone) {
  igMatrix44f m;
  EXPECT_TRUE(GetBoneWorldMatrix(actor, bone, m));
  igVec3f at;
  igMatrix44f::getTranslation(m, at);
  return at;
}

TEST_F(SingerTest, LoadMountsTheHeadAndBindsTheSixParts) {
  CKruPvChara singer;
  CKruCharacter::NodeRef node = LoadGenerated(singer);
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(loader->IsLoadOk());
  EXPECT_EQ(node, singer.GetTransformNode());
  Gap::Sg::igSkeleton* skeleton = singer.GetSkeleton();
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(singer.GetMountBone(), skeleton->findBone("head"));
  EXPECT_EQ(singer.GetHipBone(), skeleton->findBone("hip"));
  EXPECT_EQ(singer.GetHeadBone(), skeleton->findBone("head"));
  EXPECT_EQ(singer.GetNeckBone(), skeleton->findBone("neck"));
  Gap::Sg::igModelViewMatrixBoneSelect* mount = singer.GetHeadMount();
  ASSERT_NE(mount, nullptr);
  // The mount selects the matrix of the body's head bone, so what hangs under it moves with that
  // bone.
  EXPECT_EQ(mount->_matrixIndex, singer.GetMountBone());
  EXPECT_TRUE(HasChild(mount, singer.GetHead().GetActor())) << "the head hangs under the mount";
  // The head's actor has left its own transform node. It must hang in one place, or the graph
  // would hold it twice.
  EXPECT_FALSE(HasChild(singer.GetHead().GetTransformNode(), singer.GetHead().GetActor()));
  for (int32_t part = 0; part < CSingerFace::kPartCount; ++part)
    EXPECT_NE(singer.GetFace().GetPart(part), nullptr) << "part " << part;
  EXPECT_NE(singer.GetShadowModel().GetNode(), nullptr);
  EXPECT_NE(singer.GetHeadModifier(), nullptr);
  // The load prepares the modifier but does not put it into the actor's list; StartLookAtCamera
  // does that.
  EXPECT_FALSE(InModifierList(singer.GetActor(), singer.GetHeadModifier())) << "no head turn yet";
  EXPECT_TRUE(singer.GetLeftEyeController().IsReady());
  EXPECT_TRUE(singer.GetRightEyeController().IsReady());
  EXPECT_FLOAT_EQ(singer.GetGroundHeight(), kDefaultGroundHeight);
  EXPECT_EQ(singer.GetShownFlag(), 1);
  EXPECT_EQ(singer.GetFace().GetExpression(), CSingerFace::kNoExpression);
  EXPECT_EQ(singer.GetCurrentMotion(), 0);
  EXPECT_EQ(singer.GetHead().GetCurrentMotion(), 0);
}

// SetFiles with the loaded body sets the keep-body flag and clears set 0, and the following Load
// uses the flag up. The actors and face parts must be the same objects as before, while the
// combiner, the expression and the position start afresh.
TEST_F(SingerTest, TheSameBodyAgainKeepsBodyHeadAndPartsAndReloadsMotions) {
  CKruPvChara singer;
  ASSERT_NE(LoadGenerated(singer), nullptr);
  Gap::Sg::igActor* body = singer.GetActor();
  Gap::Sg::igActor* head = singer.GetHead().GetActor();
  Gap::Sg::igMorphInstance2* face = singer.GetFace().GetPart(CSingerFace::kFace);
  Gap::Sg::igAnimationCombiner* combiner = singer.GetCombiner();
  // An expression and a position that differ from the defaults, so that the reset at the end of
  // the load can be seen.
  singer.SetExpression(3);
  singer.SetPosition(1.0f, 0.0f, 2.0f);

  // Just the face motion file differs from the first load; the body and head files are the same.
  singer.SetFiles(disc::kSingerBodyFile, disc::kSingerMotionFile, disc::kSingerHeadFile,
                  disc::kSingerFaceMotionFiles[1]);
  EXPECT_TRUE(singer.IsKeepBody());
  // Between SetFiles and the end of Load the singer has no combiner, so code that plays motions
  // has to allow for null here.
  EXPECT_EQ(singer.GetCombiner(), nullptr) << "set 0 cleared";
  CKruCharacter::NodeRef node;
  ASSERT_TRUE(Drive([&] { return (node = singer.Load(false)) != nullptr; }));
  EXPECT_FALSE(singer.IsKeepBody());
  EXPECT_EQ(singer.GetActor(), body);
  EXPECT_EQ(singer.GetHead().GetActor(), head);
  EXPECT_EQ(singer.GetFace().GetPart(CSingerFace::kFace), face);
  EXPECT_NE(singer.GetCombiner(), nullptr);
  EXPECT_NE(singer.GetCombiner(), combiner) << "a new combiner for the reloaded set";
  EXPECT_EQ(singer.GetHeadMotionId(0), disc::kSingerFaceMotionFiles[1]);
  EXPECT_EQ(singer.GetFace().GetExpression(), CSingerFace::kNoExpression) << "the face is reset";
  EXPECT_FLOAT_EQ(singer.GetPosition().x, 0.0f) << "the transform is reset";
}

TEST_F(SingerTest, MotionSetsWithoutHeadMotionsTakeTheFallbackAndLeaveTheHeadAlone) {
  CKruPvChara singer;
  ASSERT_NE(LoadGenerated(singer), nullptr);
  // The -1 says that set 1 has no head motion file. The head still gets the fallback file loaded,
  // but it does not follow the body into this set.
  singer.SetMotionFiles(1, disc::kSingerMotionFile, -1);
  ASSERT_TRUE(LoadMotionSet(singer, 1));
  ASSERT_TRUE(loader->IsLoadOk());
  EXPECT_TRUE(singer.HasMotionSet(1));
  EXPECT_TRUE(singer.GetHead().HasMotionSet(1)) << "the head took the fallback file";
  EXPECT_NE(singer.GetHeadModifier(), nullptr) << "the head turn is remade on the new set";

  // Set 1 has no head motions: only the body follows.
  const int32_t headMotion = singer.GetHead().GetCurrentMotion();
  singer.ChangeMotionInSet(1, 1, 0, false, false, -1.0f);
  EXPECT_EQ(singer.GetCurrentMotionSet(), 1);
  EXPECT_EQ(singer.GetCurrentMotion(), 1);
  // The head stays in set 0 on the motion it was playing, although it has a set 1 loaded from the
  // fallback.
  EXPECT_EQ(singer.GetHead().GetCurrentMotionSet(), 0);
  EXPECT_EQ(singer.GetHead().GetCurrentMotion(), headMotion);

  // Set 0 has them: the head follows the set and the motion.
  singer.ChangeMotionInSet(0, 1, 0, false, false, -1.0f);
  EXPECT_EQ(singer.GetCurrentMotionSet(), 0);
  EXPECT_EQ(singer.GetHead().GetCurrentMotionSet(), 0);
  // The face motion file need not have a motion 1. Where it is missing, just the set is checked.
  if (singer.GetHead().GetMotion(1, 0)) { EXPECT_EQ(singer.GetHead().GetCurrentMotion(), 1); }

  // A set outside 0..29 is done at once and changes nothing.
  EXPECT_TRUE(singer.LoadMotionSet(30));
  // One call clears the set for body and head and also forgets the file number, which goes back to
  // -1.
  singer.ClearMotionSet(1);
  EXPECT_FALSE(singer.HasMotionSet(1));
  EXPECT_FALSE(singer.GetHead().HasMotionSet(1));
  EXPECT_EQ(singer.GetBodyMotionId(1), -1);
}

// The first animation of an appended file is left out. With 3 animations in the set and in the
// file, the count goes from 3 to 5 and then to 7, which are 2 * 3 - 1 and 3 * 3 - 2.
TEST_F(SingerTest, AppendedMotionsReachTheHeadOnlyWithAHeadFile) {
  auto count = [](const CKruCharacter& character) { return character.GetMotionSet(0)->_animationList->getCount(); };
  CKruPvChara singer;
  ASSERT_NE(LoadGenerated(singer), nullptr);
  const int body = count(singer);
  const int head = count(singer.GetHead());
  singer.SetAppendMotionFiles(disc::kSingerMotionFile, -1);
  ASSERT_TRUE(Drive([&] { return singer.AppendMotions(); }));
  EXPECT_EQ(count(singer), 2 * body - 1) << "all but the file's first animation";
  EXPECT_EQ(count(singer.GetHead()), head);

  singer.SetAppendMotionFiles(disc::kSingerMotionFile, disc::kSingerFaceMotionFiles[1]);
  ASSERT_TRUE(Drive([&] { return singer.AppendMotions(); }));
  EXPECT_EQ(count(singer), 3 * body - 2);
  // The face files may hold different numbers of motions, so this asks for growth and not for an
  // exact count.
  EXPECT_GT(count(singer.GetHead()), head);
  // Trimming undoes both appends in one call, for the body and for the head.
  singer.TrimAnimationList();
  EXPECT_EQ(count(singer), body);
  EXPECT_EQ(count(singer.GetHead()), head);
}

// Follows the number of states through the three kinds of change, 1, 2, 3 and back to 1, then
// checks that rate and size reach the singer.
TEST_F(SingerTest, BlendsCutsHoldsItsRateAndScalesItsRoot) {
  CKruPvChara singer;
  ASSERT_NE(LoadGenerated(singer), nullptr);
  // The changes below use the motions 0, 1 and 2.
  ASSERT_GE(singer.GetMotionCount(), 3);
  EXPECT_EQ(StateCount(singer), 1);
  singer.ChangeMotion(1, 0, false, false, 10.0f);
  EXPECT_EQ(StateCount(singer), 2) << "a blend keeps the motion it blends from";
  singer.ChangeMotion(2, 0, false, true, 10.0f);
  EXPECT_EQ(StateCount(singer), 3) << "a cut adds without emptying";
  singer.ChangeMotion(0, 0, false, false, -1.0f);
  EXPECT_EQ(StateCount(singer), 1) << "a hard change empties the combiner";
  EXPECT_EQ(singer.GetHead().GetCurrentMotion(), 0);

  singer.SetPlaybackRateHold(kSingerSecond, 0.0f);
  // The singer passes its rate on to the head, so both combiners are checked. A head that went on
  // while the body stands would show a moving face on a still figure.
  const CKruCharacter* const kBoth[] = {&singer, &singer.GetHead()};
  for (const CKruCharacter* character : kBoth) {
    Gap::Sg::igAnimationCombiner* combiner = character->GetCombiner();
    ASSERT_NE(combiner, nullptr);
    for (int i = 0; i < combiner->_animationStateList->getCount(); ++i) {
      auto* state = static_cast<Gap::Sg::igAnimationState*>(combiner->_animationStateList->get(i));
      EXPECT_EQ(state->_status, Gap::Sg::igAnimationState::kPaused);
      EXPECT_FLOAT_EQ(state->_timeScale, 0.0f);
    }
  }
  singer.SetPlaybackRateHold(2 * kSingerSecond, 1.0f);
  auto* state = static_cast<Gap::Sg::igAnimationState*>(singer.GetCombiner()->_animationStateList->get(0));
  EXPECT_EQ(state->_status, Gap::Sg::igAnimationState::kPlaying);

  // The singer's size: a kPre attachment scaling "root", so that the whole
  // figure above the ground grows by the size factor.
  ASSERT_TRUE(singer.SetVisible(true, false));
  Frame(singer, kFront, kAim, 3 * kSingerSecond);
  const igVec3f hipBefore = BoneWorld(singer.GetActor(), singer.GetHipBone());
  // The size is measured as a height above the ground, so the hip has to be clearly above 0 for
  // the factor to show.
  EXPECT_GT(hipBefore.y, 0.5f);
  const float size = 1.07f;
  ASSERT_TRUE(singer.CreateBoneAttachment("root"));
  ASSERT_TRUE(singer.SetBoneAttachmentScale("root", size, size, size));
  // A new frame is needed because the scale reaches the bones when the actor is posed. A thirtieth
  // of a second later the motion has hardly moved: a hip at 3.4 would be expected at 3.638.
  Frame(singer, kFront, kAim, 3 * kSingerSecond + kSingerSecond / 30);
  const igVec3f hipAfter = BoneWorld(singer.GetActor(), singer.GetHipBone());
  EXPECT_NEAR(hipAfter.y, hipBefore.y * size, 1e-3f) << "the hip rises by the size factor";
  const int32_t root = singer.GetSkeleton()->findBone("root");
  Gap::Sg::igAnimationModifier* modifier = singer.GetBoneModifier(root);
  ASSERT_NE(modifier, nullptr);
  EXPECT_TRUE(InModifierList(singer.GetActor(), modifier));
  EXPECT_EQ(modifier->_type, Gap::Sg::igAnimationModifier::kPre);
  const igMatrix44f& m = singer.GetBoneModifierNode(root)->_m;
  // The elements 0, 5 and 10 form the diagonal, which holds the scales of the three axes.
  EXPECT_FLOAT_EQ(m.m[0], size);
  EXPECT_FLOAT_EQ(m.m[5], size);
  EXPECT_FLOAT_EQ(m.m[10], size);
}

// The shadow takes x and z from the hip and its height from the ground value. SetPlacement
// replaces x and z for one update, while SetHeight lasts until it is set again.
TEST_F(SingerTest, TheShadowFollowsTheHipOrTheOneShotPlacement) {
  CKruPvChara singer;
  ASSERT_NE(LoadGenerated(singer), nullptr);
  ASSERT_TRUE(singer.SetVisible(true, false));
  EXPECT_TRUE(singer.IsShadowAttached());
  singer.SetPosition(1.0f, 0.0f, 2.0f);
  Frame(singer, kFront, kAim, 0);
  // SetPosition just marks the transform, and Frame runs the layers' pass before the singer's
  // update. The second frame gives a pass with the new position in place.
  Frame(singer, kFront, kAim, kSingerSecond / 30);
  const igVec3f hip = BoneWorld(singer.GetActor(), singer.GetHipBone());
  // The wide tolerance leaves room for the hip's own movement in the motion.
  EXPECT_NEAR(hip.x, 1.0f, 0.3f);
  EXPECT_NEAR(hip.z, 2.0f, 0.3f);
  const igVec3f& shadow = singer.GetShadowModel().GetPosition();
  EXPECT_FLOAT_EQ(shadow.x, hip.x);
  EXPECT_FLOAT_EQ(shadow.y, kDefaultGroundHeight);
  EXPECT_FLOAT_EQ(shadow.z, hip.z);

  singer.SetHeight(0.5f);
  singer.SetPlacement(5.0f, 6.0f);
  EXPECT_TRUE(singer.IsPlacementPending());
  // This update uses the placement up: the shadow goes to x 5 and z 6 at the new height 0.5, and
  // the pending flag falls.
  Frame(singer, kFront, kAim, 2 * kSingerSecond / 30);
  EXPECT_FALSE(singer.IsPlacementPending());
  EXPECT_FLOAT_EQ(singer.GetShadowModel().GetPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(singer.GetShadowModel().GetPosition().y, 0.5f);
  EXPECT_FLOAT_EQ(singer.GetShadowModel().GetPosition().z, 6.0f);
  // Without a pending placement the shadow returns to the hip, but the height of 0.5 stays.
  Frame(singer, kFront, kAim, 3 * kSingerSecond / 30);
  const igVec3f back = BoneWorld(singer.GetActor(), singer.GetHipBone());
  EXPECT_FLOAT_EQ(singer.GetShadowModel().GetPosition().x, back.x) << "once only";
  EXPECT_FLOAT_EQ(singer.GetShadowModel().GetPosition().y, 0.5f);

  // A change of set holds the shadow where the hip is now.
  singer.SetMotionFiles(1, disc::kSingerMotionFile, -1);
  ASSERT_TRUE(LoadMotionSet(singer, 1));
  singer.SetMotionSet(1);
  EXPECT_TRUE(singer.IsPlacementPending());

  // The coloured background never shows the shadow.
  singer.SetShadowVisible(false);
  GetGameData().SetColoredBackground(true);
  singer.SetShadowVisible(true);
  EXPECT_FALSE(singer.IsShadowAttached());
  // The flag is in the shared game data, so it is put back for the code that runs after this test.
  GetGameData().SetColoredBackground(false);
}

// With the hip at about 3.4, an eye at 6.0 is 2.6 above it and passes the 2.4 limit, so the singer
// stays visible. An eye at 5.6 is just 2.2 above it and, being close to the axis, hides the
// singer.
TEST_F(SingerTest, TheCameraCloseToTheSingerHidesIt) {
  struct Case {
    const char* name;
    igVec3f eye;
    bool visible;
  };
  // The hip stands about 3.4 above the origin, the head about 5.8.
  const Case kCases[] = {
      {"close in front", {1.0f, 4.0f, 1.0f}, false},
      {"straight above, 2.4 or more over the hip", {0.0f, 6.0f, 0.1f}, true},
      {"just under 2.4 over the hip, inside the near circle", {0.0f, 5.6f, 0.1f}, false},
      {"level and outside the near circle and the cone", {0.0f, 4.0f, 12.0f}, true},
      {"low and inside the cone", {0.0f, -3.0f, 3.0f}, false},
      {"far away", {0.0f, 1.5f, 30.0f}, true},
  };
  CKruPvChara singer;
  ASSERT_NE(LoadGenerated(singer), nullptr);
  ASSERT_TRUE(singer.SetVisible(true, false));
  // One singer goes through all the rows, and each row expects the opposite of the row before. So
  // both hiding and coming back are checked.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The time is 0 in each row, so the pose is the same and just the camera differs.
    Frame(singer, c.eye, kAim, 0);
    singer.UpdateProximityVisibility(true);
    EXPECT_EQ(singer.IsVisible(), c.visible);
    // Hiding works through the actor's render flag and the shadow, while the node stays in its
    // group. SetVisible without force would therefore see no change when asked to hide it again.
    EXPECT_EQ(singer.GetActor()->_render, c.visible);
    EXPECT_EQ(singer.IsShadowAttached(), c.visible);
    EXPECT_TRUE(HasChild(GetRenderLayers().GetTargetGroup(kCharacterTarget), singer.GetTransformNode()))
        << "the node stays attached";
  }
  singer.UpdateProximityVisibility(false);
  EXPECT_FALSE(singer.IsShadowAttached()) << "no shadow unless wanted";
}

// The weight rises by the frame time over the look time and stops at 1. Stopping has no such ramp:
// the modifier leaves the list at once.
TEST_F(SingerTest, TheHeadTurnBlendsInAndStopsAtOnce) {
  CKruPvChara singer;
  ASSERT_NE(LoadGenerated(singer), nullptr);
  ASSERT_TRUE(singer.SetVisible(true, false));
  EXPECT_FLOAT_EQ(singer.LookAtCameraWeight(0.25f), 1.0f) << "inactive";

  singer.StartLookAtCamera(0.0f);
  EXPECT_TRUE(InModifierList(singer.GetActor(), singer.GetHeadModifier()));
  EXPECT_FLOAT_EQ(singer.LookAtCameraWeight(0.25f), 1.0f) << "a look time of 0 turns fully at once";
  Frame(singer, kFront, kAim, 0);
  // The head looks along the modifier's third row: towards the camera, in
  // the neck's frame.
  igMatrix44f neck, toNeck;
  ASSERT_TRUE(GetBoneWorldMatrix(singer.GetActor(), singer.GetNeckBone(), neck));
  // The inverse of the neck's world matrix takes world points into the neck's frame; invert writes
  // to its first argument and returns 0 on success.
  ASSERT_EQ(igMatrix44f::invert(toNeck, neck), 0);
  igVec3f eye, d;
  GetSceneCamera().GetWorldEye(eye);
  // The result is the first argument here, unlike igMatrix44f::transformPoint, which takes the
  // matrix first and the result last.
  igVec3f::transformPoint(d, eye, toNeck);
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const float* m = singer.GetHeadModifierNode()->_m.m;
  // The sum divided by the length is the cosine of the angle between the look direction and the
  // camera. A value within 0.001 of 1 allows about 2.6 degrees.
  EXPECT_NEAR((m[8] * d.x + m[9] * d.y + m[10] * d.z) / length, 1.0f, 1e-3f);

  singer.StopLookAtCamera();
  EXPECT_FALSE(InModifierList(singer.GetActor(), singer.GetHeadModifier())) << "back to its animation at once";
  EXPECT_FALSE(singer.IsLookActive());

  singer.StartLookAtCamera(1.0f);
  const float kWeights[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
  // LookAtCameraWeight is more than a getter: each call moves the turn on by the time it is given.
  // Four steps of 0.25 reach the look time of 1, and the fifth stays at 1.
  for (float expected : kWeights) EXPECT_FLOAT_EQ(singer.LookAtCameraWeight(0.25f), expected);
  singer.StartLookAtCamera(5.0f);
  // A restart with a look time of 5 would give 0.25 / 5 = 0.05 here.
  EXPECT_FLOAT_EQ(singer.LookAtCameraWeight(0.25f), 1.0f) << "starting again while active changes nothing";
}

TEST_F(SingerTest, TheLoadedEyeTargetIdAgainIsDoneAtOnce) {
  CKruPvChara singer;
  ASSERT_NE(LoadGenerated(singer), nullptr);
  ASSERT_TRUE(Drive([&] { return singer.LoadEyeTargets(disc::kSingerEyeTargetFile); }));
  EXPECT_EQ(singer.GetEyeTargetId(), disc::kSingerEyeTargetFile);
  Gap::Sg::igTransform* model = singer.GetEyeTargets().GetNode();
  ASSERT_NE(model, nullptr);
  // Called once and not through Drive: it has to answer true at the first call, and the idle
  // loader below shows that no read was started.
  EXPECT_TRUE(singer.LoadEyeTargets(disc::kSingerEyeTargetFile)) << "no reload";
  EXPECT_EQ(singer.GetEyeTargets().GetNode(), model);
  EXPECT_TRUE(loader->IsIdle());

  singer.SetEyeFollow(true, 0.0f);
  EXPECT_TRUE(singer.GetLeftEyeController().IsFollowing());
  // Adding the singer a second time returns 0, which shows that SetEyeFollow has registered it
  // already.
  EXPECT_EQ(GetRenderLayers().AddPassSinger(&singer), 0) << "registered for the character pass";
  // One call ends the following, forgets the file number and takes the singer out of the character
  // pass.
  singer.StopEyeTargets();
  EXPECT_FALSE(singer.GetLeftEyeController().IsFollowing());
  EXPECT_EQ(singer.GetEyeTargetId(), -1);
  EXPECT_TRUE(GetRenderLayers().RemovePassSinger(&singer) == false) << "no longer registered";

  // A model without target transforms is done as well and keeps its id.
  singer.ResetEyeTargetLoad();
  // The shadow model stands for a file that can be read but has no eye targets. The load is done
  // and keeps the number, so the same file would not be read again.
  ASSERT_TRUE(Drive([&] { return singer.LoadEyeTargets(kShadowModelFile); }));
  EXPECT_EQ(singer.GetEyeTargetId(), kShadowModelFile);
  singer.StopEyeTargets();
  singer.ResetEyeTargetLoad();
  // A failed read also ends the polling with true. The caller learns of the failure from the
  // number, which stays -1.
  ASSERT_TRUE(Drive([&] { return singer.LoadEyeTargets(kMissingFile); }));
  EXPECT_EQ(singer.GetEyeTargetId(), -1) << "a failed read keeps no id";
}

TEST_F(SingerTest, FollowingEyesAimFromTheCharacterPass) {
  CKruPvChara singer;
  ASSERT_NE(LoadGenerated(singer), nullptr);
  ASSERT_TRUE(singer.SetVisible(true, false));
  Frame(singer, kFront, kAim, 0);
  CSceneCamera& camera = GetSceneCamera();
  // The character pass returns how many singers it has updated: 0 before the eyes follow, 1 while
  // they do.
  EXPECT_EQ(GetRenderLayers().UpdateCharacterPass(camera, 0, 1.0f / 30.0f), 0) << "not following yet";

  // Mode 1 aims the eyes at the camera, mode 0 at the eye-target model.
  singer.SetEyeMode(1);
  singer.SetEyeFollow(true, 0.0f);
  Gap::Sg::igActor* head = singer.GetHead().GetActor();
  // The eye modifiers belong in the list of the head's actor, not in that of the body.
  EXPECT_TRUE(InModifierList(head, singer.GetLeftEyeController().GetModifier()));
  EXPECT_TRUE(InModifierList(head, singer.GetRightEyeController().GetModifier()));
  EXPECT_EQ(GetRenderLayers().UpdateCharacterPass(camera, 0, 1.0f / 30.0f), 1);
  igVec3f eye;
  camera.GetWorldEye(eye);
  for (CEyeController* controller : {&singer.GetLeftEyeController(), &singer.GetRightEyeController()}) {
    EXPECT_FLOAT_EQ(controller->GetTarget().x, eye.x);
    EXPECT_FLOAT_EQ(controller->GetTarget().y, eye.y);
    EXPECT_FLOAT_EQ(controller->GetTarget().z, eye.z);
  }

  // Without the eye-target model the eyes aim at the origin.
  singer.SetEyeMode(0);
  singer.UpdateEyeLook(1.0f / 30.0f);
  // The z value tells the two aims apart: the camera stands at 6, the origin is 0.
  EXPECT_FLOAT_EQ(singer.GetLeftEyeController().GetTarget().z, 0.0f);

  singer.SetEyeFollow(false, 0.0f);
  EXPECT_FALSE(InModifierList(head, singer.GetLeftEyeController().GetModifier())) << "back to the animation";
  EXPECT_EQ(GetRenderLayers().UpdateCharacterPass(camera, 0, 1.0f / 30.0f), 0);
}

TEST_F(SingerTest, ReleaseEmptiesTheSinger) {
  CKruPvChara singer;
  ASSERT_NE(LoadGenerated(singer), nullptr);
  ASSERT_TRUE(singer.SetVisible(true, false));
  singer.StartLookAtCamera(0.0f);
  // These references keep the objects alive past Release, so that the test can look at what the
  // singer has let go of.
  Gap::Core::igSmartPointer<Gap::Sg::igModelViewMatrixBoneSelect> mount = singer.GetHeadMount();
  Gap::Core::igSmartPointer<Gap::Sg::igAppearance> appearance = singer.GetAppearance();
  CModelObject::NodeRef shadow = singer.GetShadowModel().GetNode();
  CKruCharacter::NodeRef node = singer.GetTransformNode();

  singer.Release();
  EXPECT_EQ(singer.GetActor(), nullptr);
  EXPECT_EQ(singer.GetHead().GetActor(), nullptr);
  EXPECT_EQ(singer.GetHeadMount(), nullptr);
  EXPECT_EQ(mount->getChildCount(), 0) << "the head's actor left the mount";
  // The list may not exist at all, which counts as -1. Both that and a list without the mount
  // satisfy the check.
  EXPECT_LT(appearance->_attachedGraphs ? appearance->_attachedGraphs->indexOf(mount) : -1, 0);
  EXPECT_EQ(singer.GetShadowModel().GetNode(), nullptr);
  EXPECT_FALSE(singer.IsShadowAttached());
  EXPECT_FALSE(HasChild(GetRenderLayers().GetTargetGroup(kShadowTarget), shadow));
  EXPECT_FALSE(HasChild(GetRenderLayers().GetTargetGroup(kCharacterTarget), node));
  EXPECT_EQ(singer.GetHeadModifier(), nullptr);
  EXPECT_FALSE(singer.IsLookActive());
  // The bone indices and file numbers go back to -1, the value that stands for none.
  EXPECT_EQ(singer.GetMountBone(), -1);
  EXPECT_EQ(singer.GetHipBone(), -1);
  EXPECT_EQ(singer.GetBodyActorId(), -1);
  EXPECT_EQ(singer.GetHeadActorId(), -1);
  EXPECT_EQ(singer.GetBodyMotionId(0), -1);
  for (int32_t part = 0; part < CSingerFace::kPartCount; ++part) EXPECT_EQ(singer.GetFace().GetPart(part), nullptr);
  EXPECT_FALSE(singer.GetLeftEyeController().IsReady());

  // It loads again.
  ASSERT_NE(LoadGenerated(singer), nullptr);
  // A full load has to work after a release, down to a new head mount.
  EXPECT_NE(singer.GetHeadMount(), nullptr);
}

// Bones that are not found have the index -1, and each feature that needs one stays off without
// making the load fail: the head mount, the head turn, the shadow's following and the hiding by
// distance.
TEST_F(SingerTest, MissingHipNeckAndHeadBonesSwitchOffWhatNeedsThem) {
  CKruPvChara singer;
  ASSERT_NE(LoadSinger(singer, kPlainBody, kPlainMotions, disc::kSingerHeadFile, disc::kSingerFaceMotionFiles[0]),
            nullptr);
  ASSERT_TRUE(loader->IsLoadOk());
  EXPECT_EQ(singer.GetMountBone(), -1);
  EXPECT_EQ(singer.GetHipBone(), -1);
  EXPECT_EQ(singer.GetHeadMount(), nullptr) << "no head is mounted";
  EXPECT_EQ(singer.GetHeadModifier(), nullptr);
  ASSERT_TRUE(singer.SetVisible(true, false));

  singer.StartLookAtCamera(0.0f);
  EXPECT_FALSE(singer.IsLookActive()) << "no head turn runs";
  // The shadow is put away from the singer's own position, so any following would move it off x 3
  // and z 4.
  singer.GetShadowModel().SetPosition(3.0f, 0.2f, 4.0f);
  singer.SetPosition(1.0f, 0.0f, 2.0f);
  Frame(singer, kFront, kAim, 0);
  Frame(singer, kFront, kAim, kSingerSecond / 30);
  EXPECT_FLOAT_EQ(singer.GetShadowModel().GetPosition().x, 3.0f) << "the shadow stays where it is";
  EXPECT_FLOAT_EQ(singer.GetShadowModel().GetPosition().z, 4.0f);
  singer.SetMotionSet(1);
  // On a figure with a hip this change of set leaves a placement pending; without one there is no
  // position to hold.
  EXPECT_FALSE(singer.IsPlacementPending());
  singer.UpdateProximityVisibility(true);
  // There is no hip to measure from, so the singer stays visible.
  EXPECT_TRUE(singer.IsVisible());
  singer.Release();
}

}  // namespace
}  // namespace stage::testing
