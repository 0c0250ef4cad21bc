// The model object: staged loads through the file loader, the clock of the
// four play modes, the node chain in the render layers, and release.
#include "game/app/scene/CModelObject.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/io/igResource.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationState.h"
#include "tests/game/stage/CModelObjectFixture.h"

namespace stage {
namespace {

using namespace testing::model;
using testing::kSecond;

// One frame of a clock case: optionally a continuous rate change at `now`,
// then the update; `pumped` is the time in seconds the pumps ran at, -1
// when they did not run.
struct Frame {
  double now;
  // Zero means no change, so a case cannot ask for a change to rate 0.
  float changeRate;
  bool result;
  double pumped;
  // The count after the update; it runs on through the frames of a case. A loop counts the frame
  // that reaches the end, while stop and once count the frames past it.
  int32_t loops;
};

struct ClockCase {
  const char* name;
  int32_t mode;
  float rate;
  Frame frames[4];
  int frameCount;
};

// The clock is read through the scene: a pump writes 40 degrees plus 4 a second into the probe
// camera, and the test turns that angle back into seconds.
TEST_F(ModelObjectTest, ClockRunsThePumpsByPlayModeAndRate) {
  // In the rate change case the model is at 2 s when the rate goes from 1 to 2. One second later
  // it is at 2 + 1 * 2 = 4, and at 6 s it is at 2 + 4 * 2 = 10, the end, which counts a loop.
  const ClockCase kCases[] = {
      {"loop wraps once a frame, the wrapping frame at the end",
       kPlayLoop,
       1.0f,
       {{9.0, 0, true, 9.0, 0}, {10.0, 0, true, 10.0, 1}, {10.5, 0, true, 0.5, 1}},
       3},
      {"loop at rate 2", kPlayLoop, 2.0f, {{4.0, 0, true, 8.0, 0}, {5.0, 0, true, 10.0, 1}, {5.5, 0, true, 1.0, 1}}, 3},
      {"stop holds the end",
       kPlayStop,
       1.0f,
       {{10.0, 0, true, 10.0, 0}, {11.0, 0, true, 10.0, 1}, {20.0, 0, true, 10.0, 2}},
       3},
      {"once reports each frame past the end",
       kPlayOnce,
       1.0f,
       {{10.0, 0, true, 10.0, 0}, {10.5, 0, false, -1, 1}, {11.0, 0, false, -1, 2}},
       3},
      {"once at half rate", kPlayOnce, 0.5f, {{19.0, 0, true, 9.5, 0}, {21.0, 0, false, -1, 1}}, 2},
      {"none never pumps", kPlayNone, 1.0f, {{5.0, 0, true, -1, 0}, {50.0, 0, true, -1, 0}}, 2},
      {"a rate change keeps the time continuous",
       kPlayLoop,
       1.0f,
       {{2.0, 0, true, 2.0, 0}, {2.0, 2.0f, true, 2.0, 0}, {3.0, 0, true, 4.0, 0}, {6.0, 0, true, 10.0, 1}},
       4},
  };
  for (const ClockCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CModelObject model;
    // Each case loads a model of its own, so no loop count, anchor or rate carries over.
    Load(model, kModelFile, c.mode);
    ASSERT_NE(model.GetSceneInfo(), nullptr);
    model.SetPlaybackRate(c.rate);
    model.SetStartTime(0);
    Gap::Sg::igCamera* probe = Probe(model);
    ASSERT_NE(probe, nullptr);
    for (int i = 0; i < c.frameCount; ++i) {
      const Frame& f = c.frames[i];
      SCOPED_TRACE(f.now);
      const int64_t now = static_cast<int64_t>(f.now * kSecond);
      // The change comes before the update of the same instant, so that update shows whether the
      // time jumped: it must still pump at 2 s.
      if (f.changeRate != 0) model.ChangePlaybackRate(now, f.changeRate);
      // The pumps write 40 or more for the times used here, so a negative angle afterwards means
      // that none ran.
      probe->_horizontalFieldOfView = -1.0f;
      EXPECT_EQ(model.Update(now), f.result);
      const double pumped = probe->_horizontalFieldOfView < 0 ? -1.0 : (probe->_horizontalFieldOfView - 40.0) / 4.0;
      EXPECT_NEAR(pumped, f.pumped, 1e-4);
      EXPECT_EQ(model.GetLoopCount(), f.loops);
      // The subtree's clock agrees with the model's.
      EXPECT_EQ(model.GetTimeTransform()->getScale(), model.GetRate());
      // The transform maps t to t * scale + bias. After the change at 2 s to rate 2 the bias has
      // to be -2 s, so that 2 * 2 - 2 is still 2 and 3 * 2 - 2 gives 4.
      EXPECT_EQ(model.GetTimeTransform()->getBias(),
                model.GetOffset() - static_cast<int64_t>(static_cast<double>(model.GetAnchor()) * model.GetRate()));
    }
    model.Release();
  }
}

// A plain load differs from a failed preload: the caller gets a node to attach even when there is
// nothing to show, and it simply has no children. Update returns false on such a model.
TEST_F(ModelObjectTest, AFileWithoutSceneOrDataGivesAnEmptyModel) {
  for (int32_t file : {kMissingFile, kNoSceneFile, -1}) {
    SCOPED_TRACE(file);
    CModelObject model;
    CModelObject::NodeRef node = Load(model, file, kPlayLoop);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getChildCount(), 0);
    EXPECT_EQ(model.GetSceneInfo(), nullptr);
    EXPECT_EQ(model.GetPumpInfos(), nullptr);
    EXPECT_FALSE(model.Update(kSecond));
    // The loader is free and holds no directory.
    EXPECT_TRUE(loader->IsIdle());
    EXPECT_EQ(loader->GetNameEntryCount(), 0);
    model.Release();
  }
}

// Here the test drives the loader itself and the model builds from the finished file. Building
// removes the directory entry but not the buffer, which stays with the loader until
// ReleaseLoadedFile.
TEST_F(ModelObjectTest, InstantiateLoadedBuildsFromTheLoadersFileAndLeavesItsBuffer) {
  for (int32_t file : {kModelFile, kNoSceneFile}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(loader->RequestIgb(file), 0);
    // ProcessLoaded returns 1 when the request is finished; the limit keeps a stuck loader from
    // hanging the test.
    for (int polls = 0; polls < 16 && loader->ProcessLoaded() != 1; ++polls) {}
    ASSERT_TRUE(loader->IsLoadOk());
    CModelObject model;
    CModelObject::NodeRef node;
    CModelObject::InstantiateLoaded(node, &model, file, kPlayStop, false, false);
    ASSERT_NE(node, nullptr);
    // Both files are read successfully, so IsLoadOk alone does not tell whether a model will have
    // a scene.
    EXPECT_EQ(model.GetSceneInfo() != nullptr, file == kModelFile);
    EXPECT_EQ(node->getChildCount(), file == kModelFile ? 1 : 0);
    EXPECT_EQ(loader->GetNameEntryCount(), 0);
    EXPECT_NE(loader->GetData(), nullptr);
    CModelObject::ReleaseLoadedFile(file);
    EXPECT_EQ(loader->GetData(), nullptr);
    model.Release();
  }
}

// A memory file keeps its bytes registered, and each InstantiateLoaded reads a fresh scene from
// them. The buffer therefore has to stay until the last model is built, and is released at the
// end.
TEST_F(ModelObjectTest, InstantiateLoadedGivesEachCallAModelOfItsOwnFromAMemoryFile) {
  Gap::Core::igResource* resources = Gap::Core::igResource::getInstance();
  ASSERT_EQ(loader->RequestMemoryFile(kModelFile), 0);
  for (int polls = 0; polls < 16 && loader->ProcessLoaded() != 1; ++polls) {}
  ASSERT_TRUE(loader->IsLoadOk());
  // Registered only: nothing is loaded yet.
  EXPECT_EQ(resources->getInfo(loader->GetLoadedName(), "igSceneInfo", 0), nullptr);
  CModelObject models[2];
  for (CModelObject& model : models) {
    CModelObject::NodeRef node;
    CModelObject::InstantiateLoaded(node, &model, kModelFile, kPlayLoop, false, true);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(model.GetSceneInfo(), nullptr);
    // Each build unloads what it loaded.
    EXPECT_EQ(resources->getInfo(loader->GetLoadedName(), "igSceneInfo", 0), nullptr);
  }
  // Different scene infos alone could still share nodes, so the cameras inside them are compared
  // as well.
  EXPECT_NE(models[0].GetSceneInfo(), models[1].GetSceneInfo());
  Gap::Sg::igCamera* probes[2] = {Probe(models[0]), Probe(models[1])};
  ASSERT_NE(probes[0], probes[1]);
  probes[0]->_horizontalFieldOfView = probes[1]->_horizontalFieldOfView = -1.0f;
  // Only the first model is started and updated. The second probe keeping its -1 shows that the
  // pumps of one model do not reach the other's scene.
  models[0].SetStartTime(0);
  EXPECT_TRUE(models[0].Update(3 * kSecond));
  EXPECT_NEAR(probes[0]->_horizontalFieldOfView, 52.0f, 1e-4);
  EXPECT_EQ(probes[1]->_horizontalFieldOfView, -1.0f);
  CModelObject::ReleaseLoadedFile(kModelFile);
  EXPECT_EQ(loader->GetData(), nullptr);
  EXPECT_EQ(loader->GetNameEntryCount(), 0);
  for (CModelObject& model : models) model.Release();
}

TEST_F(ModelObjectTest, TheChainHangsInALayerTargetAndReleaseFreesTheScene) {
  CModelObject model;
  CModelObject::NodeRef node = Load(model, kModelFile, kPlayLoop, true, true);
  // node > time transform > billboard > inner node > the scene's root
  ASSERT_EQ(node->getChildCount(), 1);
  EXPECT_EQ(node->getChild(0), model.GetTimeTransform());
  ASSERT_TRUE(model.HasBillboard());
  EXPECT_EQ(model.GetBillboard()->_mode, 3);
  // Kept past the release, to see the chain taken apart.
  Gap::Core::igSmartPointer<Gap::Sg::igGroup> inner = static_cast<Gap::Sg::igGroup*>(model.GetBillboard()->getChild(0));
  // A plain pointer, valid while the model holds the scene; a counted reference is taken before
  // the release.
  Gap::Sg::igNode* root = model.GetSceneInfo()->_sceneGraph;
  EXPECT_EQ(inner->getChild(0), root);
  EXPECT_NE(model.FindTransform("arm"), nullptr);
  EXPECT_EQ(model.FindTransform("probe"), nullptr);

  CRenderLayers& layers = GetRenderLayers();
  layers.AttachNode(node, 0);
  Gap::Sg::igGroup* target = layers.GetTargetGroup(0);
  ASSERT_EQ(target->getChildCount(), 1);
  EXPECT_EQ(target->getChild(0), node);
  layers.DetachNode(node, 0);
  EXPECT_EQ(target->getChildCount(), 0);

  // Only our own references stay on the scene after the release.
  Gap::Core::igSmartPointer<Gap::Sg::igNode> kept = root;
  // Taken before Release, because the model returns null for its scene afterwards.
  Gap::Core::igSmartPointer<Gap::Sg::igSceneInfo> scene = model.GetSceneInfo();
  model.Release();
  EXPECT_EQ(model.GetNode(), nullptr);
  EXPECT_EQ(model.GetSceneInfo(), nullptr);
  EXPECT_FALSE(model.Update(kSecond));
  // Release has to cut the link from the inner node to the root. Since the test keeps the inner
  // node alive, a link left in place would hold one more reference on the root, and the count
  // below would be 3.
  EXPECT_EQ(inner->getChildCount(), 0);
  EXPECT_EQ(inner->getRefCount(), 1);
  EXPECT_EQ(scene->getRefCount(), 1);
  EXPECT_EQ(kept->getRefCount(), 2);  // ours and the scene's
  node = nullptr;
}

// The setters store values and Update writes them to the node's matrix. With kPlayNone no pump
// runs, so the updates are there for the transform alone.
TEST_F(ModelObjectTest, TheTransformAppliesAtTheNextUpdateAndANanPositionResets) {
  CModelObject model;
  CModelObject::NodeRef node = Load(model, kModelFile, kPlayNone);
  model.SetScaleX(2.0f);
  model.SetRotationZ(90.0f);
  model.SetPosition(1.0f, 2.0f, 3.0f);
  // The position is already set to 1, but the node still has its old translation.
  EXPECT_EQ(node->_m.m[12], 0.0f);
  model.Update(0);
  // Rotation times scale, then the translation row.
  Gap::Math::igMatrix44f rotation, scale, expected;
  Gap::Math::igMatrix44f::makeEulerRotation(rotation, 0.0f, 0.0f, 90.0f * 0.017453292f);
  Gap::Math::igMatrix44f::makeScale(scale, Gap::Math::igVec3f(2.0f, 1.0f, 1.0f));
  Gap::Math::igMatrix44f::multiply(expected, rotation, scale);
  // Elements 0 to 11 hold the rotation and scale, 12 to 14 the translation. They are compared
  // exactly, so the model has to multiply in the same order as above.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(node->_m.m[i], expected.m[i]) << i;
  EXPECT_EQ(node->_m.m[12], 1.0f);
  EXPECT_EQ(node->_m.m[13], 2.0f);
  EXPECT_EQ(node->_m.m[14], 3.0f);
  // Adding NaN makes the stored x NaN. The next update replaces it with 0 in the matrix and in the
  // model's own position, so later additions start from a number again.
  model.AddPosition(NAN, 0.0f, 0.0f);
  model.Update(0);
  EXPECT_EQ(node->_m.m[12], 0.0f);
  EXPECT_EQ(model.GetPosition().x, 0.0f);
  model.Release();
}

TEST_F(ModelObjectTest, AnimationsPlayOnTheActorByIndexWithBlendsInFrames) {
  CModelObject model;
  Load(model, kActorFile, kPlayLoop);
  Gap::Sg::igAnimationCombiner* combiner = model.GetCombiner();
  ASSERT_NE(combiner, nullptr);
  auto* bend = static_cast<Gap::Sg::igAnimation*>(model.GetAnimationDatabase()->_animationList->get(0));
  auto* sway = static_cast<Gap::Sg::igAnimation*>(model.GetAnimationDatabase()->_animationList->get(1));
  // Frames of a sixtieth of a second, in nanoseconds: 10 frames are about 0.167 s. The product is
  // taken in single precision and then cut to an integer, because the cases compare it exactly.
  const auto blendOf = [](float frames) { return static_cast<int64_t>(frames * 0.016666668f * 1e9f); };
  // The cases rely on these lengths: 10 frames must fit into sway, and 100 must exceed bend so
  // that the blend is cut.
  ASSERT_LT(blendOf(10), sway->_duration - 1);
  ASSERT_GT(blendOf(100), bend->_duration - 1);
  // The load cut to animation 0.
  EXPECT_EQ(model.GetCurrentAnimation(), 0);
  // The rows build on each other and cannot be reordered. Blends add states, 1 to 2 to 3, the two
  // ignored calls leave the list alone, and the forced cut brings it back to 1.
  const struct {
    const char* name;
    int32_t index;
    int64_t start;
    float blend;
    bool force;
    int32_t current, states;
    Gap::Sg::igAnimation* animation;  // of the last state
    // A start past the animation's end is held at the duration less 1: the second row asks for 3 s
    // and gets sway's last nanosecond.
    int64_t blendDuration, startTime;
  } kCases[] = {
      {"the current one unforced: nothing", 0, 0, 0.0f, false, 0, 1, bend, 0, 0},
      {"a blend of 10 frames", 1, 3 * kSecond, 10.0f, false, 1, 2, sway, blendOf(10), sway->_duration - 1},
      {"an index the database lacks: nothing", 7, 0, 0.0f, true, 1, 2, sway, blendOf(10), sway->_duration - 1},
      {"a blend longer than the animation is cut", 0, 0, 100.0f, false, 0, 3, bend, bend->_duration - 1, 0},
      {"forced, the current one restarts alone", 0, 2, 0.0f, true, 0, 1, bend, 0, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model.PlayAnimation(c.index, c.start, c.blend, c.force);
    EXPECT_EQ(model.GetCurrentAnimation(), c.current);
    Gap::Core::igObjectList* states = combiner->_animationStateList;
    ASSERT_EQ(states->getCount(), c.states);
    // The newest state is at the end of the list. After an ignored call it is still the one from
    // the row before.
    auto* last = static_cast<Gap::Sg::igAnimationState*>(states->get(c.states - 1));
    EXPECT_EQ(last->_animation, c.animation);
    EXPECT_EQ(last->_blendDuration, c.blendDuration);
    EXPECT_EQ(last->_animationStartTime, c.startTime);
  }
  model.Release();
}

}  // namespace
}  // namespace stage
