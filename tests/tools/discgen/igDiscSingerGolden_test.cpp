// The generated singer drawn through the console context and rasterised,
// as the game puts it together: the head actor hung under the body's
// bone-select node "head", each actor playing a motion of its files, and
// the morph parts at chosen weights. Each picture was reviewed once by eye.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/igMatrix44f.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationBlendParameters.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igMorphInstance2.h"
#include "engine/sg/igSkin.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/sg/igSgTestSupport.h"
#include "tests/golden_image.h"
#include "tests/test_paths.h"
#include "tests/tools/discgen/igDiscPassFrame.h"
#include "tests/tools/discgen/igDiscSingerLoad.h"
#include "tools/discgen/igDiscMotion.h"
#include "tools/discgen/igDiscSinger.h"
#include "tools/discgen/igDiscSingerMotions.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {
namespace {

using Math::igMatrix44f;
using Math::igVec3f;

// An actor of the actor file playing motion `motion` of the motion file.
struct SingerActor {
  // Loads both files, joins the actor file's skeleton and appearance in a new actor, and starts
  // the motion. False when a file does not load or the combiner does not answer 1; members not
  // reached stay null.
  bool make(int actorFile, int motionFile, int motion) {
    auto* actors = static_cast<igAnimationDatabase*>(testing::loadSingerFile(actorFile, "igAnimationDatabase"));
    auto* motions = static_cast<igAnimationDatabase*>(testing::loadSingerFile(motionFile, "igAnimationDatabase"));
    if (!actors || !motions) return false;
    combiner = Sg::testing::createByName<igAnimationCombiner>("igAnimationCombiner");
    // The skeleton is the actor file's, not the motion file's, and is set before the motion is
    // added to the combiner.
    combiner->setSkeleton(static_cast<igSkeleton*>(actors->_skeletonList->get(0)));
    actor = Sg::testing::createByName<igActor>("igActor");
    actor->setAnimationSystem(combiner);
    appearance = static_cast<igAppearance*>(actors->_appearanceList->get(0));
    // The database holds this appearance too. The actor's field is set directly, so the actor's
    // reference is added by hand; the destructor here does not release the appearance itself.
    appearance->addRef();
    actor->_appearance = appearance;
    igAnimationBlendParameters play;
    play.setAnimation(static_cast<igAnimation*>(motions->_animationList->get(motion)));
    return combiner->addAnimation(play) == 1;
  }
  // The fixture holds its actors as members, so this runs after TearDown. A make() that stopped
  // early leaves null pointers, which are skipped.
  ~SingerActor() {
    Core::igObject::releaseIfSet(actor);
    Core::igObject::releaseIfSet(combiner);
  }
  // This is the loaded file's own graph, not a copy, so weights set in it and nodes hung under it
  // stay until they are changed back.
  igNode* graph() { return appearance->_skin->_skinnedGraph; }
  // Sets the part's weights and hands them to its morphed geometry.
  void setWeights(const char* part, std::initializer_list<std::pair<int, float>> weights) {
    // The lookup goes by name alone, with no class given, so `part` must name a morph instance for
    // the cast to hold.
    auto* instance = static_cast<igMorphInstance2*>(igNode::findNamedNode(graph(), part, nullptr));
    ASSERT_NE(instance, nullptr) << part;
    for (const auto& [target, weight] : weights) instance->setCoefficient(target, weight);
    instance->updateMorphGeometry();
  }

  igAnimationCombiner* combiner = nullptr;
  igActor* actor = nullptr;
  igAppearance* appearance = nullptr;
};

// SetUp joins two actors into one graph, and frame() draws that graph from a given eye and time.
class igDiscSingerGoldenTest : public Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    startContext();
    ASSERT_TRUE(body.make(kSingerBodyFile, kSingerMotionSets[0], 6));
    // Set 0 and motion 6 are chosen for the face as for the body, so that both actors play the
    // same entry.
    ASSERT_TRUE(head.make(kSingerHeadFile, singerFaceMotionFile(0, 0), 6));
    mount = static_cast<igGroup*>(igNode::findNamedNode(body.graph(), "head", nullptr));
    ASSERT_NE(mount, nullptr);
    // With the head under the body's node, drawing the body's actor draws both, and the head
    // follows the bone.
    mount->appendChild(head.actor);
    pass = Sg::testing::createByName<igCommonTraversal>("igCommonTraversal");
    pass->setVisualContext(context);
    pass->_userTimeState = true;
    pass->_displayListInProjection = true;
    // The near and far distances go through world() like the eye, so that they are in the scale of
    // the models. The aspect is that of the 480 x 272 pictures.
    pass->setPerspective(-1.0f, 60.0f, 480.0f / 272.0f, world(0.1f), world(100.0f));
  }
  void TearDown() override {
    // The head is unhooked while both actors still exist. GoogleTest calls TearDown even after a
    // fatal failure in SetUp, so mount may still be null here.
    if (mount) mount->removeChild(head.actor);
    Core::igObject::releaseIfSet(pass);
    stopContext();
  }

  // Eye and centre are given unscaled and converted here. The up vector is only a direction and
  // needs no scaling.
  std::vector<uint8_t> frame(const igVec3f& eye, const igVec3f& centre, int64_t time) {
    igMatrix44f view;
    igMatrix44f::makeLookAt(view, world(eye), world(centre), igVec3f(0, 1, 0));
    pass->setViewMatrix(view);
    pass->setTime(time);
    return testing::passFrame(context, pass, body.actor, 0xFF503828u);
  }

  SingerActor body, head;
  igGroup* mount = nullptr;
  igCommonTraversal* pass = nullptr;
};

TEST_F(igDiscSingerGoldenTest, TheSingerPointsAndSmilesWithItsMouthOpen) {
  ASSERT_EQ(configureResult, 0);
  body.setWeights("LhandShape", {{1, 1.0f}});
  body.setWeights("RhandShape", {{3, 1.0f}});
  // Each pair is a morph target and its weight, so the face mixes target 0 in full with target 8
  // at 0.8.
  head.setWeights("faceShape", {{0, 1.0f}, {8, 0.8f}});
  head.setWeights("mayuShape", {{0, 0.8f}});
  head.setWeights("LeyeShape", {{1, 1.0f}});
  head.setWeights("ReyeShape", {{1, 1.0f}});
  const int64_t time = kMotionTimeUnit * 60;
  // The picture of this frame is dropped. It runs the motions at time 0 first, before the pass
  // moves on to the time the views show.
  frame(igVec3f(0, 1, 3), igVec3f(0, 1, 0), 0);
  const struct {
    const char* picture;
    igVec3f eye, centre;
  } kViews[] = {{"singer_body.png", {0.8f, 1.1f, 2.1f}, {0, 0.95f, 0}},
                {"singer_face.png", {0.1f, 1.6f, 0.55f}, {0, 1.56f, 0}}};
  // Both views use the same time, so only the camera differs between the pictures. A mismatch in
  // one does not stop the other from being compared.
  for (const auto& view : kViews) {
    SCOPED_TRACE(view.picture);
    const std::vector<uint8_t> rgb = frame(view.eye, view.centre, time);
    EXPECT_TRUE(koru2::testing::matchesGoldenRgb(
        koru2SourcePath(std::string("tests/tools/discgen/fixtures/") + view.picture).string(), rgb, 480, 272));
  }
}

}  // namespace
}  // namespace Gap::Sg::discgen
