// The generator's test character: what its database holds, and that its
// files read back, through the resource manager, with the same skeleton,
// skinned strip, motions and references between them.
#include "tools/discgen/igDiscCharacter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <span>
#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/attrs/igVertexBlendAttrs.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igBlendMatrixSelect.h"
#include "engine/sg/igCompressedAnimationSequenceQS.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igKeyflowAnimationState.h"
#include "engine/sg/igKeyflowTransformSource.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igSkin.h"
#include "engine/sg/igTransform.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"
#include "tools/discgen/igDiscMotion.h"
#include "tools/discgen/igDiscWriter.h"

namespace Gap::Sg::discgen {
namespace {

using Math::igMatrix44f;
using Math::igVec3f;

// Compares exactly, with no tolerance: the heights and offsets checked with it are stored
// constants or small whole numbers, which a float holds without rounding.
void expectVec(const igVec3f& actual, const igVec3f& expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}

// These tests use no fixture, so each calls this first, before it builds or loads any object of
// the scene library.
void start() {
  Math::testing::igStartMathTestCore();
  igSgLibraryInit();
}

// Every property of the character that a file must keep.
void expectCharacter(igAnimationDatabase* database) {
  // A failed ASSERT leaves just this function. The calling test goes on to its next line.
  ASSERT_NE(database, nullptr);
  EXPECT_STREQ(database->getName(), kCharacterName);
  ASSERT_EQ(database->_skeletonList->getCount(), 1);
  ASSERT_EQ(database->_skinList->getCount(), 1);
  ASSERT_EQ(database->_appearanceList->getCount(), 1);
  ASSERT_EQ(database->_combinerList->getCount(), 1);
  // The motions live in a database of their own, which refers back to this skeleton.
  EXPECT_EQ(database->_animationList->getCount(), 0);

  auto* skeleton = static_cast<igSkeleton*>(database->_skeletonList->get(0));
  EXPECT_STREQ(skeleton->getName(), kCharacterSkeleton);
  ASSERT_EQ(skeleton->getBoneCount(), 3);
  // Three bones but two joints: "root" has blend index -1 and so takes no blend matrix.
  EXPECT_EQ(skeleton->_jointCount, 2);
  // restY is measured from the parent bone, inverseY from the origin. "lower" stands 1 above
  // "upper", which stands 1 above "root", so its inverse joint matrix moves down by 1 + 1 = 2.
  const struct {
    const char* name;
    int parent;
    int blend;
    float restY;
    float inverseY;
  } kBones[] = {{"root", -1, -1, 0.0f, 0.0f}, {"upper", 0, 0, 1.0f, -1.0f}, {"lower", 1, 1, 1.0f, -2.0f}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kBones[i].name);
    EXPECT_STREQ(skeleton->getBoneName(i), kBones[i].name);
    EXPECT_EQ(skeleton->getBoneParent(i), kBones[i].parent);
    EXPECT_EQ(skeleton->getBone(i)->_bmIdx, kBones[i].blend);
    expectVec(skeleton->_boneTranslationArray[i], igVec3f(0.0f, kBones[i].restY, 0.0f));
    // "root" must stop here: its index of -1 would read before the start of _invJointArray.
    if (kBones[i].blend < 0) continue;
    igMatrix44f inverse;
    igMatrix44f::makeTranslation(inverse, igVec3f(0.0f, kBones[i].inverseY, 0.0f));
    for (int e = 0; e < 16; ++e) EXPECT_EQ(skeleton->_invJointArray[kBones[i].blend].m[e], inverse.m[e]) << e;
  }

  auto* combiner = static_cast<igAnimationCombiner*>(database->_combinerList->get(0));
  EXPECT_STREQ(combiner->getName(), kCharacterCombiner);
  // Compares pointers, not contents: the combiner must refer to the very skeleton the database
  // lists. After a read this shows that the reference in the file was resolved to that object and
  // not to a second copy. The skin below is held to the same rule.
  EXPECT_EQ(combiner->_skeleton, skeleton);
  auto* skin = static_cast<igSkin*>(database->_skinList->get(0));
  auto* appearance = static_cast<igAppearance*>(database->_appearanceList->get(0));
  EXPECT_STREQ(appearance->getName(), kCharacterAppearance);
  EXPECT_EQ(appearance->_skin, skin);

  // Blending on, blend matrices 0 and 1, the strip below.
  ASSERT_TRUE(skin->_skinnedGraph && skin->_skinnedGraph->isOfType(igBlendMatrixSelect::getClassMeta()));
  // static_cast checks nothing, so the type test above has to pass before any member of the node
  // is used.
  auto* select = static_cast<igBlendMatrixSelect*>(skin->_skinnedGraph);
  ASSERT_EQ(select->_blendMatrixIndices->getCount(), 2);
  // The two entries equal the blend indices of "upper" and "lower" in kBones.
  EXPECT_EQ(static_cast<const int*>(select->_blendMatrixIndices->getData())[0], 0);
  EXPECT_EQ(static_cast<const int*>(select->_blendMatrixIndices->getData())[1], 1);
  ASSERT_EQ(select->_attributes->getCount(), 1);
  auto* blending = static_cast<Attrs::igVertexBlendStateAttr*>(select->_attributes->get(0));
  ASSERT_TRUE(blending->isOfType(Attrs::igVertexBlendStateAttr::getClassMeta()));
  EXPECT_TRUE(blending->_enabled);
  ASSERT_EQ(select->getChildCount(), 1);
  auto* geometry = static_cast<igGeometry*>(select->getChild(0));
  ASSERT_TRUE(geometry->isOfType(igGeometry::getClassMeta()));
  auto* strip = static_cast<Attrs::igGeometryAttr1_5*>(geometry->_attributes->get(0));
  ASSERT_TRUE(strip->isOfType(Attrs::igGeometryAttr1_5::getClassMeta()));
  EXPECT_EQ(strip->getVertexCount(), 6u);
  auto* vertices = static_cast<Gfx::igVertexArray1_1*>(strip->_vertexArray);
  ASSERT_NE(vertices, nullptr);
  // Weight of "upper" for each row of two vertices, from bottom to top; "lower" takes the rest, so
  // the two add up to 1.
  const float kUpper[3] = {1.0f, 0.5f, 0.0f};
  for (unsigned int v = 0; v < 6; ++v) {
    SCOPED_TRACE(v);
    igVec3f position;
    vertices->getPosition(v, &position);
    // Even vertices lie on the left edge, odd ones on the right, and each pair is one unit higher.
    // Vertex 3 gives 3 % 2 = 1 and 3 / 2 = 1: right edge, height 2, weights 0.5 and 0.5.
    expectVec(position, igVec3f(v % 2 ? kStripHalfWidth : -kStripHalfWidth, 1.0f + static_cast<float>(v / 2), 0));
    EXPECT_FLOAT_EQ(vertices->getBlendWeight(0, v), kUpper[v / 2]);
    EXPECT_FLOAT_EQ(vertices->getBlendWeight(1, v), 1.0f - kUpper[v / 2]);
    // Both indices are present on every vertex, even in the end rows, where one of the weights is
    // 0.
    EXPECT_EQ(vertices->getBlendIndex(0, v), 0);
    EXPECT_EQ(vertices->getBlendIndex(1, v), 1);
  }

  // Other files find what the database lists by name.
  EXPECT_EQ(database->findReference(kCharacterSkeleton, nullptr), skeleton);
  // This lookup is also the check of the skin's name, which is not compared directly above.
  EXPECT_EQ(database->findReference(kCharacterSkin, nullptr), skin);
  EXPECT_EQ(database->findReference(kCharacterName, nullptr), database);
}

// Every key of a motion's compressed track decodes to the rotation it was
// built from (about `axis`), within the 16-bit step.
void expectTrackKeys(igTransformSource* source, std::span<const MotionKey> keys, int axis, bool upper) {
  // Callers pass `upper` to choose which angle of each key the track is compared with.
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->isOfType(igCompressedAnimationSequenceQS::getClassMeta()));
  for (const MotionKey& key : keys) {
    // Just the rotation is asked for; the null arguments leave the other outputs out.
    Math::igQuaternionf q{};
    source->getTransform(&q, nullptr, nullptr, key.time, nullptr);
    // A turn by an angle has the sine of half of it on its axis and the cosine in w. A key of 90
    // degrees gives half = 0.785 radians, so both values are about 0.707.
    const float half = 0.5f * (upper ? key.upper : key.lower) * 0.017453292f;
    EXPECT_NEAR(axis == 0 ? q.x : q.z, std::sin(half), 1e-4f) << key.time;
    EXPECT_NEAR(q.w, std::cos(half), 1e-4f) << key.time;
  }
}

// The same checks run on the built database and on the one read back, so a failure in the first
// pass points to the builder and one in the second alone to writing or reading.
TEST(igDiscCharacterTest, TheCharacterFileReadsBackWithItsSkeletonSkinnedStripAndReferences) {
  start();
  igAnimationDatabase* built = buildCharacter();
  expectCharacter(built);
  int written = 0;
  const std::string bytes = writeInfoBytes(built, &written);
  ASSERT_GT(written, 0);
  auto* read =
      static_cast<igAnimationDatabase*>(testing::loadInfo("character-alone.igb", bytes, "igAnimationDatabase"));
  // Without this, a loader that handed back the built object would pass the checks below without
  // reading anything.
  ASSERT_NE(read, built);
  expectCharacter(read);
  // Kept until the end so that the address compared above still belonged to a living object.
  built->release();
}

// The prop file names the motion file, which names the character file: read
// through the resource manager, the motions hold the character's own
// skeleton, and the prop's transform plays the motion's own track.
TEST(igDiscCharacterTest, TheMotionAndPropFilesResolveTheSkeletonAndTrackSourceAcrossTheFiles) {
  start();
  testing::CharacterFiles files;
  std::string message;
  ASSERT_TRUE(testing::loadCharacterFiles(files, message)) << message;
  igAnimationDatabase* character = files.character;
  igAnimationDatabase* motions = files.motions;
  igSceneInfo* prop = files.prop;
  expectCharacter(character);

  EXPECT_STREQ(motions->getName(), kMotionsName);
  ASSERT_EQ(motions->_skeletonList->getCount(), 1);
  // Pointer identity again: a skeleton with equal contents but loaded twice would fail.
  EXPECT_EQ(motions->_skeletonList->get(0), character->_skeletonList->get(0));
  ASSERT_GE(motions->_animationList->getCount(), 1);
  auto* bend = static_cast<igAnimation*>(motions->_animationList->get(0));
  EXPECT_STREQ(bend->getName(), kBendMotion);
  // The last key's time is the length, so the keys must stay in order of time.
  EXPECT_EQ(bend->_duration, kBendKeys[std::size(kBendKeys) - 1].time);
  ASSERT_EQ(bend->getTrackCount(), 2);
  EXPECT_STREQ(bend->getTrack(0)->getName(), "upper");
  EXPECT_STREQ(bend->getTrack(1)->getName(), "lower");
  // "bend" turns about z, hence axis 2.
  expectTrackKeys(bend->getTrack(0)->_source, kBendKeys, 2, true);
  expectTrackKeys(bend->getTrack(1)->_source, kBendKeys, 2, false);

  ASSERT_EQ(motions->_animationList->getCount(), 2);
  auto* sway = static_cast<igAnimation*>(motions->_animationList->get(1));
  EXPECT_STREQ(sway->getName(), kSwayMotion);
  // The first sample is at time 0, so n samples span n - 1 intervals.
  EXPECT_EQ(sway->_duration, kSwaySampleTime * (kSwaySamples - 1));
  ASSERT_EQ(sway->getTrackCount(), 2);
  // Keyflow tracks decode through the context of a state playing them.
  auto* state = static_cast<igKeyflowAnimationState*>(
      Core::igMetaObject::createInstance(Core::igMetaObject::findMetaObject("igAnimationState")));
  ASSERT_TRUE(state && state->isOfType(igKeyflowAnimationState::getClassMeta()));
  // The reference is taken for the state's _animation field, which must be set before prepare().
  // Decoding then has to happen between beginEvaluation() and endEvaluation().
  sway->addRef();
  state->_animation = sway;
  state->prepare();
  state->beginEvaluation();
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    igTransformSource* source = sway->getTrack(t)->_source;
    ASSERT_TRUE(source && source->isOfType(igKeyflowTransformSource::getClassMeta()));
    // Every fifth sample is checked, at its exact time, so no value between two samples is
    // involved.
    for (int sample = 0; sample < kSwaySamples; sample += 5) {
      const int64_t time = kSwaySampleTime * sample;
      Math::igQuaternionf q{};
      // Starts at zero, so the bone length expected below must come from the call.
      Math::igVec3f v{};
      ASSERT_EQ(source->getTransform(&q, &v, nullptr, time, nullptr), 1) << sample;
      const float half = 0.5f * swayDegrees(t == 0, sample) * 0.017453292f;
      // "sway" turns about x, unlike "bend", and is allowed ten times the error.
      EXPECT_NEAR(q.x, std::sin(half), 1e-3f) << sample;
      EXPECT_NEAR(q.w, std::cos(half), 1e-3f) << sample;
      // The stream carries a translation too, which must keep the bone at its rest height above
      // its parent.
      EXPECT_NEAR(v.y, kCharacterBoneLength, 1e-3f) << sample;
    }
  }
  state->endEvaluation();
  state->unprepare();
  state->release();

  auto* follower = static_cast<igTransform*>(igNode::findNamedNode(prop->_sceneGraph, "follower", nullptr));
  ASSERT_NE(follower, nullptr);
  // The transform must share the track's source object itself, not hold an equal copy.
  EXPECT_EQ(follower->_transformInput, bend->getTrack(0)->_source) << "reached by its track-source name";
}

}  // namespace
}  // namespace Gap::Sg::discgen
