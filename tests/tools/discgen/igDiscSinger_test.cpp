// The generated singer read back through the resource manager, as the game
// loads its files: the actors' bones, bone-select nodes and morph parts,
// and the motion files' skeletons, animations and keys.
#include "tools/discgen/igDiscSinger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igMorphedGeometryAttr2.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igAABox.h"
#include "engine/math/igQuaternionf.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igMorphInstance2.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igSkin.h"
#include "tests/engine/attrs/igGeometryAttrTestSupport.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"
#include "tools/discgen/igDiscMotion.h"
#include "tools/discgen/igDiscSingerFiles.h"
#include "tools/discgen/igDiscSingerMorph.h"
#include "tools/discgen/igDiscSingerMotions.h"

namespace Gap::Sg::discgen {
namespace {

// The singer's files, written once and read back by id.
class SingerFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Math::testing::igStartMathTestCore();
    igSgLibraryInit();
    std::string message;
    ASSERT_TRUE(writeSingerFiles(files(), message)) << message;
  }
  static std::vector<DiscSceneFile>& files() {
    static std::vector<DiscSceneFile> all;
    return all;
  }
  static igAnimationDatabase* load(int id) {
    for (DiscSceneFile& file : files())
      if (file.id == id)
        return static_cast<igAnimationDatabase*>(testing::loadInfo(file.name, file.bytes, "igAnimationDatabase"));
    return nullptr;
  }
};

void expectSkeleton(igAnimationDatabase* database, std::span<const SingerBone> bones) {
  ASSERT_EQ(database->_skeletonList->getCount(), 1);
  auto* skeleton = static_cast<igSkeleton*>(database->_skeletonList->get(0));
  ASSERT_EQ(skeleton->getBoneCount(), static_cast<int>(bones.size()));
  EXPECT_EQ(skeleton->_jointCount, static_cast<int>(bones.size()) - 1);
  for (int i = 0; i < skeleton->getBoneCount(); ++i) {
    const SingerBone& bone = bones[static_cast<std::size_t>(i)];
    SCOPED_TRACE(bone.name);
    EXPECT_STREQ(skeleton->getBoneName(i), bone.name);
    EXPECT_EQ(skeleton->getBoneParent(i), bone.parent);
    EXPECT_EQ(skeleton->getBone(i)->_bmIdx, i - 1);
    EXPECT_EQ(skeleton->_boneTranslationArray[i].y, bone.y);
  }
}

// The morph part's targets: as many as named, each moving some vertex,
// no two alike, over the vertices the drawn geometry holds.
void expectPart(igNode* root, const SingerPart& part) {
  SCOPED_TRACE(part.name);
  auto* select = static_cast<igModelViewMatrixBoneSelect*>(igNode::findNamedNode(root, part.boneSelect, nullptr));
  ASSERT_NE(select, nullptr);
  auto* instance = static_cast<igMorphInstance2*>(igNode::findNamedNode(select, part.name, nullptr));
  ASSERT_NE(instance, nullptr);
  ASSERT_TRUE(instance->isOfType(igMorphInstance2::getClassMeta()));
  EXPECT_EQ(instance->getCoefficientCount(), part.targetCount);
  Attrs::igMorphedGeometryAttr2* morph = instance->_morphGeometry;
  ASSERT_NE(morph, nullptr);
  ASSERT_EQ(instance->_attributes->getCount(), 1);
  EXPECT_EQ(instance->_attributes->get(0), morph) << "the instance draws its morphed geometry";
  ASSERT_NE(morph->_geometry, nullptr);
  Attrs::igMorphVertexArrayList* targets = morph->_morphVertexArrayList;
  ASSERT_EQ(targets->getCount(), part.targetCount);
  ASSERT_NE(targets->_baseVertexArray, nullptr);
  const unsigned int vertices = morph->_geometry->_vertexArray->getVertexCount(0);
  EXPECT_GT(vertices, 0u);
  EXPECT_EQ(vertices % kMorphVerticesPerQuad, 0u);
  const Attrs::testing::Vectors base =
      Attrs::testing::readComponent(targets->_baseVertexArray, Gfx::IG_VERTEX_COMPONENT_POSITION, vertices);
  EXPECT_EQ(base.size(), vertices);
  std::set<std::vector<float>> seen;
  for (int t = 0; t < part.targetCount; ++t) {
    const Attrs::testing::Vectors offsets = Attrs::testing::readComponent(
        static_cast<Gfx::igVertexArray2*>(targets->get(t)), Gfx::IG_VERTEX_COMPONENT_POSITION, vertices);
    ASSERT_EQ(offsets.size(), vertices) << t;
    std::vector<float> flat;
    float largest = 0.0f;
    for (const Math::igVec3f& offset : offsets) {
      flat.insert(flat.end(), {offset.x, offset.y, offset.z});
      largest = std::fmax(largest, std::fabs(offset.x) + std::fabs(offset.y));
    }
    EXPECT_GE(largest, 0.005f) << "target " << t << " moves a vertex visibly";
    EXPECT_TRUE(seen.insert(flat).second) << "target " << t << " repeats another";
  }
}

// Every bone but the root draws under a bone-select node of its name that
// selects it.
void expectActor(igAnimationDatabase* actor, const char* name, std::span<const SingerBone> bones,
                 std::span<const SingerPart> parts) {
  ASSERT_NE(actor, nullptr);
  EXPECT_STREQ(actor->getName(), name);
  expectSkeleton(actor, bones);
  ASSERT_EQ(actor->_skinList->getCount(), 1);
  ASSERT_EQ(actor->_appearanceList->getCount(), 1);
  auto* skin = static_cast<igSkin*>(actor->_skinList->get(0));
  EXPECT_EQ(static_cast<igAppearance*>(actor->_appearanceList->get(0))->_skin, skin);
  ASSERT_TRUE(skin->_bound && skin->_bound->isOfType(Math::igAABox::getClassMeta()));
  ASSERT_NE(skin->_skinnedGraph, nullptr);
  for (std::size_t i = 1; i < bones.size(); ++i) {
    SCOPED_TRACE(bones[i].name);
    igNode* node = igNode::findNamedNode(skin->_skinnedGraph, bones[i].name, nullptr);
    ASSERT_TRUE(node && node->isOfType(igModelViewMatrixBoneSelect::getClassMeta()));
    EXPECT_EQ(static_cast<igModelViewMatrixBoneSelect*>(node)->_matrixIndex, static_cast<int>(i));
  }
  for (const SingerPart& part : parts) expectPart(skin->_skinnedGraph, part);
}

TEST_F(SingerFiles, TheBodyHasItsBonesMountHandsAndHandParts) {
  igAnimationDatabase* body = load(kSingerBodyFile);
  expectActor(body, kSingerBodyName, kSingerBodyBones, kSingerBodyParts);
  auto* skeleton = static_cast<igSkeleton*>(body->_skeletonList->get(0));
  for (const char* bone : {"root", "hip", "neck", "head", "L_hand", "R_hand"})
    EXPECT_GE(skeleton->findBone(bone), 0) << bone;
  auto* skin = static_cast<igSkin*>(body->_skinList->get(0));
  auto* mount = static_cast<igGroup*>(igNode::findNamedNode(skin->_skinnedGraph, "head", nullptr));
  EXPECT_EQ(mount->getChildCount(), 0) << "the head actor is hung there";
}

TEST_F(SingerFiles, TheHeadHasItsEyeBonesFrameAndFaceParts) {
  igAnimationDatabase* head = load(kSingerHeadFile);
  expectActor(head, kSingerHeadName, kSingerHeadBones, kSingerHeadParts);
  auto* skeleton = static_cast<igSkeleton*>(head->_skeletonList->get(0));
  const int frame = skeleton->findBone("head_ref");
  EXPECT_GE(frame, 0);
  for (const char* eye : {"L_eye_ctrl", "R_eye_ctrl"})
    EXPECT_EQ(skeleton->getBoneParent(skeleton->findBone(eye)), frame);
}

// Each track plays its bone's swing: the keys decode to the swing's angles.
void expectMotions(igAnimationDatabase* database, std::span<const SingerBone> bones,
                   std::span<const SingerMotion> motions) {
  ASSERT_NE(database, nullptr);
  expectSkeleton(database, bones);
  auto* skeleton = static_cast<igSkeleton*>(database->_skeletonList->get(0));
  ASSERT_EQ(database->_animationList->getCount(), static_cast<int>(motions.size()));
  for (int m = 0; m < static_cast<int>(motions.size()); ++m) {
    const SingerMotion& motion = motions[static_cast<std::size_t>(m)];
    SCOPED_TRACE(motion.name);
    auto* animation = static_cast<igAnimation*>(database->_animationList->get(m));
    EXPECT_STREQ(animation->getName(), motion.name);
    EXPECT_EQ(animation->_duration, kMotionTimeUnit * motion.units);
    ASSERT_EQ(animation->getTrackCount(), static_cast<int>(motion.swings.size()));
    for (int t = 0; t < animation->getTrackCount(); ++t) {
      const SingerSwing& swing = motion.swings[static_cast<std::size_t>(t)];
      igAnimationTrack* track = animation->getTrack(t);
      EXPECT_STREQ(track->getName(), swing.bone);
      EXPECT_GE(skeleton->findBone(swing.bone), 1) << swing.bone;
      for (int k = 0; k <= motion.units / kSingerKeyStep; k += 5) {
        Math::igQuaternionf q{};
        track->_source->getTransform(&q, nullptr, nullptr, kMotionTimeUnit * kSingerKeyStep * k, nullptr);
        const float half = 0.5f * singerSwingDegrees(swing, motion, k) * 0.017453292f;
        const float axis = swing.axis == 0 ? q.x : swing.axis == 1 ? q.y : q.z;
        // The sign of a decoded rotation is free.
        EXPECT_NEAR(std::fabs(axis), std::fabs(std::sin(half)), 2e-4f) << k;
        EXPECT_NEAR(std::fabs(q.w), std::fabs(std::cos(half)), 2e-4f) << k;
      }
    }
  }
}

TEST_F(SingerFiles, TheMotionFilesHoldTheirActorsSkeletonAndEveryMotion) {
  expectMotions(load(kSingerMotionFile), kSingerBodyBones, singerBodyMotions());
  EXPECT_GE(singerBodyMotions().size(), 11u) << "idle, six result motions, a handful of script motions";
  for (int face = 0; face < 3; ++face) {
    SCOPED_TRACE(face);
    EXPECT_EQ(kSingerFaceMotionFiles[face], kSingerMotionFile + face + 1);
    expectMotions(load(kSingerFaceMotionFiles[face]), kSingerHeadBones, singerFaceMotions(face));
    EXPECT_EQ(singerFaceMotions(face).size(), singerBodyMotions().size()) << "the head follows every body motion";
  }
  expectMotions(load(kSingerHeadFallbackFile), kSingerHeadBones, singerHeadFallbackMotions());
}

TEST_F(SingerFiles, TheBodysScriptMotionsDiffer) {
  std::set<std::string> names;
  for (const SingerMotion& motion : singerBodyMotions()) EXPECT_TRUE(names.insert(motion.name).second) << motion.name;
  std::set<std::map<std::string, float>> poses;
  for (const SingerMotion& motion : singerBodyMotions()) {
    std::map<std::string, float> pose;
    for (const SingerSwing& swing : motion.swings)
      pose[std::string(swing.bone) + char('x' + swing.axis)] = singerSwingDegrees(swing, motion, 3);
    EXPECT_TRUE(poses.insert(pose).second) << motion.name;
  }
}

}  // namespace
}  // namespace Gap::Sg::discgen
