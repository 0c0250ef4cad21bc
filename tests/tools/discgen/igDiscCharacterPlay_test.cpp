// The test character plays its motions as the game plays them: an actor
// with a combiner set to the character's skeleton plays "bend" (compressed
// tracks), then cross-fades to "sway" (a Keyflow stream) over ten frames.
// The drawn bone and blend matrices are checked against products worked out
// here from the tracks' decoded values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/attrs/igDisplayListAttr.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igQuaternionf.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationBlendParameters.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAnimationState.h"
#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igKeyflowAnimationState.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igTransformSequence.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/engine/sg/igSgTestSupport.h"
#include "tests/golden_image.h"
#include "tests/test_paths.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"
#include "tools/discgen/igDiscCharacter.h"
#include "tools/discgen/igDiscMotion.h"

namespace Gap::Sg::discgen {
namespace {

using Math::igMatrix44f;
using Math::igQuaternionf;

constexpr int64_t kFrame = 16666667;
// "bend" plays alone from time 0; the fade to "sway" starts here.
constexpr int64_t kFadeStart = 30 * kFrame;
constexpr int64_t kFadeLength = 10 * kFrame;

// A state's local time at T when it was anchored to 0 at `anchor`, scale 1:
// whole units of 2^18 ns.
int64_t localTime(int64_t time, int64_t anchor) { return ((time >> 18) - (anchor >> 18)) << 18; }

igQuaternionf decoded(igTransformSource* source, int64_t time) {
  igQuaternionf q{0.0f, 0.0f, 0.0f, 1.0f};
  source->getTransform(&q, nullptr, nullptr, time, nullptr);
  return q;
}

// The local matrix of a bone turned by q and standing one bone length above
// its parent (no motion moves the bones).
igMatrix44f localMatrix(const igQuaternionf& q) {
  igMatrix44f m = Math::kIGIdentityMatrix;
  igQuaternionf::getRotation(q, m);
  m.m[12] = 0.0f;
  m.m[13] = kCharacterBoneLength;
  m.m[14] = 0.0f;
  m.m[15] = 1.0f;
  return m;
}

igMatrix44f product(const igMatrix44f& a, const igMatrix44f& b) {
  igMatrix44f m;
  igMatrix44f::multiply(m, a, b);
  return m;
}

void expectNear(const igMatrix44f& actual, const igMatrix44f& expected, const char* what) {
  for (int e = 0; e < 16; ++e) EXPECT_NEAR(actual.m[e], expected.m[e], 1e-5f) << what << " element " << e;
}

// The character as the game sets it up: read from its files, a combiner set
// to its skeleton, an actor drawing its appearance with that combiner.
struct CharacterRig {
  // False (with a failure reported) when the files do not load.
  bool make() {
    std::string message;
    if (!testing::loadCharacterFiles(files, message)) {
      ADD_FAILURE() << message;
      return false;
    }
    skeleton = static_cast<igSkeleton*>(files.character->_skeletonList->get(0));
    bend = static_cast<igAnimation*>(files.motions->_animationList->get(0));
    sway = static_cast<igAnimation*>(files.motions->_animationList->get(1));
    combiner = Sg::testing::createByName<igAnimationCombiner>("igAnimationCombiner");
    combiner->setSkeleton(skeleton);
    actor = Sg::testing::createByName<igActor>("igActor");
    actor->setAnimationSystem(combiner);
    actor->_appearance = static_cast<igAppearance*>(files.character->_appearanceList->get(0));
    actor->_appearance->addRef();
    return true;
  }
  ~CharacterRig() {
    Core::igObject::releaseIfSet(actor);
    Core::igObject::releaseIfSet(combiner);
  }

  // "bend" from the next update on.
  void playBend() {
    igAnimationBlendParameters play;
    play.setAnimation(bend);
    EXPECT_EQ(combiner->addAnimation(play), 1);
  }
  // "sway" blended in over kFadeLength from the next update on, replacing
  // every state when the ramp ends.
  void fadeToSway() {
    igAnimationBlendParameters fade;
    fade.setAnimation(sway);
    fade._combineMode = igAnimationState::kBlend;
    fade._transitionMode = igAnimationState::kEaseInReplaceAll;
    fade._blendStartRatio = 0.0f;
    fade._blendEndRatio = 1.0f;
    fade._blendDuration = kFadeLength;
    EXPECT_EQ(combiner->addAnimation(fade), 1);
  }

  testing::CharacterFiles files;
  igSkeleton* skeleton = nullptr;
  igAnimation* bend = nullptr;
  igAnimation* sway = nullptr;
  igAnimationCombiner* combiner = nullptr;
  igActor* actor = nullptr;
};

class igDiscCharacterPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igSgLibraryInit();
    ASSERT_TRUE(rig.make());
    pass = Sg::testing::createByName<igCommonTraversal>("igCommonTraversal");
    pass->setVisualContext(nullptr);
    pass->_userTimeState = true;
    // Keyflow tracks decode through a state's context: the test's own.
    swayReader = static_cast<igKeyflowAnimationState*>(
        Core::igMetaObject::createInstance(Core::igMetaObject::findMetaObject("igAnimationState")));
    rig.sway->addRef();
    swayReader->_animation = rig.sway;
    swayReader->prepare();
  }
  void TearDown() override {
    if (swayReader) {
      swayReader->unprepare();
      swayReader->release();
    }
    Core::igObject::releaseIfSet(pass);
  }

  void drawAt(int64_t time) {
    pass->setTime(time);
    pass->reset();
    pass->begin(nullptr);
    EXPECT_EQ(pass->traverseNode(rig.actor), 0);
    pass->end(nullptr);
  }

  igQuaternionf swayAt(int bone, int64_t time) {
    swayReader->beginEvaluation();
    const igQuaternionf q = decoded(rig.sway->getTrack(bone)->_source, time);
    swayReader->endEvaluation();
    return q;
  }

  CharacterRig rig;
  igCommonTraversal* pass = nullptr;
  igKeyflowAnimationState* swayReader = nullptr;
};

TEST_F(igDiscCharacterPlayTest, BendCrossFadesToSwayOverTenFramesAndSwayIsLeftAsTheOverride) {
  rig.playBend();
  for (int64_t time = 0; time < kFadeStart; time += kFrame) drawAt(time);
  rig.fadeToSway();

  for (int frame = 0; frame <= 10; ++frame) {
    const int64_t time = kFadeStart + frame * kFrame;
    drawAt(time);
    if (frame % 5 != 0) continue;
    SCOPED_TRACE(::testing::Message() << "frame " << frame);
    const float w = std::min(1.0f, static_cast<float>(time - kFadeStart) / static_cast<float>(kFadeLength));
    igMatrix44f local[3];
    for (int bone = 1; bone <= 2; ++bone) {
      // Track 0 drives "upper" (bone 1), track 1 "lower" (bone 2).
      const igQuaternionf a = decoded(rig.bend->getTrack(bone - 1)->_source, localTime(time, 0));
      const igQuaternionf b = swayAt(bone - 1, localTime(time, kFadeStart));
      igQuaternionf q = b;
      if (w < 1.0f) igQuaternionf::slerp(q, a, b, w);
      local[bone] = localMatrix(q);
    }
    const igMatrix44f upper = local[1];
    const igMatrix44f lower = product(local[2], upper);
    expectNear(rig.actor->getBoneMatrices()[1], upper, "bone 1");
    expectNear(rig.actor->getBoneMatrices()[2], lower, "bone 2");
    expectNear(rig.actor->getBlendMatrices()[0], product(rig.skeleton->_invJointArray[0], upper), "blend 0");
    expectNear(rig.actor->getBlendMatrices()[1], product(rig.skeleton->_invJointArray[1], lower), "blend 1");
  }

  // The fade has finished "bend", and the update removed it.
  ASSERT_EQ(rig.combiner->_animationStateList->getCount(), 1);
  auto* left = static_cast<igAnimationState*>(rig.combiner->_animationStateList->get(0));
  EXPECT_EQ(left->_animation, rig.sway);
  EXPECT_EQ(left->_combineMode, igAnimationState::kOverride);
  EXPECT_EQ(left->_status, igAnimationState::kPlaying);
}

// "sway" as full-precision sequences: the stream's samples as keys, slerped.
igAnimation* swayAsSequences() {
  auto* animation = Sg::testing::createByName<igAnimation>("igAnimation");
  animation->setName("swaySequences");
  animation->_duration = kSwaySampleTime * (kSwaySamples - 1);
  for (const bool upper : {true, false}) {
    auto* sequence = Sg::testing::createByName<igTransformSequence1_5>("igTransformSequence1_5");
    sequence->setDrivenChannels(2);
    sequence->setKeyCount(kSwaySamples);
    for (int s = 0; s < kSwaySamples; ++s) {
      const float half = 0.5f * swayDegrees(upper, s) * 0.017453292f;
      sequence->setKeyTime(s, kSwaySampleTime * s);
      sequence->setQuaternionKey(s, igQuaternionf{std::sin(half), 0.0f, 0.0f, std::cos(half)});
    }
    sequence->setAnimationDuration(kSwaySampleTime * (kSwaySamples - 1));
    auto* track = Sg::testing::createByName<igAnimationTrack>("igAnimationTrack");
    track->setName(upper ? "upper" : "lower");
    track->_source = sequence;
    animation->_trackList->append(track);
    track->release();
  }
  return animation;
}

// Played through a combiner each, the stream and the sequences pose the
// bones alike, within the stream's value scale (the samples and the times
// asked for fall on whole units of the sequences' clock, which counts key
// fractions in those units).
TEST_F(igDiscCharacterPlayTest, TheSwayStreamPosesLikeTheSameMotionAsSequences) {
  igAnimation* sequences = swayAsSequences();
  auto* other = Sg::testing::createByName<igAnimationCombiner>("igAnimationCombiner");
  other->setSkeleton(rig.skeleton);
  igAnimationBlendParameters playSequences;
  playSequences.setAnimation(sequences);
  ASSERT_EQ(other->addAnimation(playSequences), 1);
  igAnimationBlendParameters playStream;
  playStream.setAnimation(rig.sway);
  ASSERT_EQ(rig.combiner->addAnimation(playStream), 1);
  // Times on the clock of 2^18 ns, across the cycle and into the next.
  for (int64_t units = 0; units < 6000; units += 97) {
    const int64_t time = units << 18;
    SCOPED_TRACE(time);
    pass->setTime(time);
    pass->reset();
    const igMatrix44f* stream = rig.combiner->update(pass, nullptr);
    const igMatrix44f* reference = other->update(pass, nullptr);
    for (int bone = 1; bone <= 2; ++bone)
      for (int e = 0; e < 16; ++e) EXPECT_NEAR(stream[bone].m[e], reference[bone].m[e], 1.0f / 16384.0f) << bone;
  }
  other->release();
  sequences->release();
}

// The same fade drawn through the console context and rasterised: the strip
// seen from the front at frames 0, 5 and 10, each compared with a picture
// reviewed once by eye.
class igDiscCharacterGoldenTest : public Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    startContext();
    igSgLibraryInit();
    ASSERT_TRUE(rig.make());
    pass = Sg::testing::createByName<igCommonTraversal>("igCommonTraversal");
    pass->setVisualContext(context);
    pass->_userTimeState = true;
    pass->_displayListInProjection = true;
    igMatrix44f view;
    igMatrix44f::makeLookAt(view, Math::igVec3f(0, 2, 5), Math::igVec3f(0, 2, 0), Math::igVec3f(0, 1, 0));
    pass->setViewMatrix(view);
    pass->setPerspective(-1.0f, 60.0f, 480.0f / 272.0f, 0.5f, 100.0f);
  }
  void TearDown() override {
    Core::igObject::releaseIfSet(pass);
    stopContext();
  }

  std::vector<uint8_t> frameAt(int64_t time) {
    pass->setTime(time);
    return Gfx::testing::shownFrame(context, [&] {
      context->setClearColorPacked(0xFF403020u);
      context->clear(3);
      pass->reset();
      pass->apply(rig.actor);
      Attrs::igDisplayListAttr* list = pass->getDisplayList(igCommonTraversal::kDisplayListWhole);
      ASSERT_NE(list, nullptr);
      list->apply(context);
    });
  }

  CharacterRig rig;
  igCommonTraversal* pass = nullptr;
};

TEST_F(igDiscCharacterGoldenTest, TheFadeFromBendToSwayDrawsItsPictures) {
  ASSERT_EQ(configureResult, 0);
  rig.playBend();
  for (int64_t time = 0; time < kFadeStart; time += kFrame) frameAt(time);
  rig.fadeToSway();
  for (int frame = 0; frame <= 10; ++frame) {
    const std::vector<uint8_t> rgb = frameAt(kFadeStart + frame * kFrame);
    if (frame % 5 != 0) continue;
    const std::string picture = "character_fade_frame_" + std::to_string(frame) + ".png";
    SCOPED_TRACE(picture);
    EXPECT_TRUE(koru2::testing::matchesGoldenRgb(koru2SourcePath("tests/tools/discgen/fixtures/" + picture).string(),
                                                 rgb, 480, 272));
  }
}

}  // namespace
}  // namespace Gap::Sg::discgen
