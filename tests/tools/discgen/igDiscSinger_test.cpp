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
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igSkin.h"
#include "tests/engine/attrs/igGeometryAttrTestSupport.h"
#include "tests/tools/discgen/igDiscSingerLoad.h"
#include "tools/discgen/igDiscMotion.h"
#include "tools/discgen/igDiscSingerMorph.h"
#include "tools/discgen/igDiscSingerMotions.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {
namespace {

// Loads the generated singer's actor and motion files by id and compares them, entry by entry,
// with the bone, part and motion tables the generator is built from. The expect helpers stack: an
// actor check runs the skeleton check, then the bone-select nodes, then each morph part, while a
// motion check runs the same skeleton check before sampling tracks. The last two tests load
// nothing and compare the motion tables with each other. Because the tables serve as the expected
// values, order matters throughout: bones, motions and mirrored swings are matched by index.
igAnimationDatabase* load(int id) {
  return static_cast<igAnimationDatabase*>(testing::loadSingerFile(id, "igAnimationDatabase"));
}

// The database must hold exactly one skeleton whose bones stand in table order. Bone 0 is the root
// and counts as no joint, so a table of 20 bones gives a joint count of 19.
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
    // Matrix slots are numbered without the root: bone 0 gets -1, bone 1 gets 0, bone 5 gets 4.
    EXPECT_EQ(skeleton->getBone(i)->_bmIdx, i - 1);
    // The table's heights are in the generator's own units, so they pass through world() before
    // being compared with the stored translation.
    EXPECT_EQ(skeleton->_boneTranslationArray[i].y, world(bone.y));
  }
}

// The morph part's targets: as many as named, each moving some vertex,
// no two alike, over the vertices the drawn geometry holds.
void expectPart(igNode* root, const SingerPart& part) {
  SCOPED_TRACE(part.name);
  // The part is searched for below its bone-select node and not from the root, so a part hung
  // under the wrong bone is not found.
  auto* select = static_cast<igModelViewMatrixBoneSelect*>(igNode::findNamedNode(root, part.boneSelect, nullptr));
  ASSERT_NE(select, nullptr);
  auto* instance = static_cast<igMorphInstance2*>(igNode::findNamedNode(select, part.name, nullptr));
  ASSERT_NE(instance, nullptr);
  // The node was found by name alone and cast unchecked; this confirms its type before any morph
  // member is read.
  ASSERT_TRUE(instance->isOfType(igMorphInstance2::getClassMeta()));
  EXPECT_EQ(instance->getCoefficientCount(), part.targetCount);
  Attrs::igMorphedGeometryAttr2* morph = instance->_morphGeometry;
  ASSERT_NE(morph, nullptr);
  ASSERT_EQ(instance->_attributes->getCount(), 1);
  // Pointer identity matters here: the one attribute that is drawn has to be the same object whose
  // targets are checked below.
  EXPECT_EQ(instance->_attributes->get(0), morph) << "the instance draws its morphed geometry";
  ASSERT_NE(morph->_geometry, nullptr);
  Attrs::igMorphVertexArrayList* targets = morph->_morphVertexArrayList;
  ASSERT_EQ(targets->getCount(), part.targetCount);
  ASSERT_NE(targets->_baseVertexArray, nullptr);
  const unsigned int vertices = morph->_geometry->_vertexArray->getVertexCount(0);
  EXPECT_GT(vertices, 0u);
  // The part is built from whole quads, so a remainder would mean a quad with missing vertices.
  EXPECT_EQ(vertices % kMorphVerticesPerQuad, 0u);
  const Attrs::testing::Vectors base =
      Attrs::testing::readComponent(targets->_baseVertexArray, Gfx::IG_VERTEX_COMPONENT_POSITION, vertices);
  EXPECT_EQ(base.size(), vertices);
  // Holds the flattened offsets of the targets seen so far, so a repeat shows up as a failed
  // insert.
  std::set<std::vector<float>> seen;
  for (int t = 0; t < part.targetCount; ++t) {
    const Attrs::testing::Vectors offsets = Attrs::testing::readComponent(
        static_cast<Gfx::igVertexArray2*>(targets->get(t)), Gfx::IG_VERTEX_COMPONENT_POSITION, vertices);
    ASSERT_EQ(offsets.size(), vertices) << t;
    std::vector<float> flat;
    float largest = 0.0f;
    for (const Math::igVec3f& offset : offsets) {
      flat.insert(flat.end(), {offset.x, offset.y, offset.z});
      // The size of a move is |x| + |y|, with z left out. An offset of (0.004, -0.003, 0) counts
      // as 0.007 and passes, while one that only moves along z counts as 0.
      largest = std::fmax(largest, std::fabs(offset.x) + std::fabs(offset.y));
    }
    EXPECT_GE(largest, 0.005f) << "target " << t << " moves a vertex visibly";
    // The comparison is exact over all three components of every vertex, so two targets are alike
    // only if each float matches.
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
  // The appearance must point at the very skin in the skin list, not at an equal one.
  EXPECT_EQ(static_cast<igAppearance*>(actor->_appearanceList->get(0))->_skin, skin);
  // The null test comes first in the condition, so a skin without a bound fails here instead of
  // being dereferenced.
  ASSERT_TRUE(skin->_bound && skin->_bound->isOfType(Math::igAABox::getClassMeta()));
  ASSERT_NE(skin->_skinnedGraph, nullptr);
  // Starts at 1 because the root has no bone-select node of its own.
  for (std::size_t i = 1; i < bones.size(); ++i) {
    SCOPED_TRACE(bones[i].name);
    igNode* node = igNode::findNamedNode(skin->_skinnedGraph, bones[i].name, nullptr);
    ASSERT_TRUE(node && node->isOfType(igModelViewMatrixBoneSelect::getClassMeta()));
    // This index counts the root, unlike the bone's _bmIdx: bone 3 is selected by matrix index 3
    // although its _bmIdx is 2.
    EXPECT_EQ(static_cast<igModelViewMatrixBoneSelect*>(node)->_matrixIndex, static_cast<int>(i));
  }
  for (const SingerPart& part : parts) expectPart(skin->_skinnedGraph, part);
}

TEST(igDiscSingerTest, TheBodyHasItsBonesMountHandsAndHandParts) {
  igAnimationDatabase* body = load(kSingerBodyFile);
  expectActor(body, kSingerBodyName, kSingerBodyBones, kSingerBodyParts);
  auto* skeleton = static_cast<igSkeleton*>(body->_skeletonList->get(0));
  // These names are looked up as literals, apart from the table, so renaming a bone in the table
  // alone breaks this test.
  for (const char* bone : {"root", "hip", "neck", "head", "L_hand", "R_hand"})
    EXPECT_GE(skeleton->findBone(bone), 0) << bone;
  // Zero is excluded as well as the negative result for a missing name, so the bone called "root"
  // cannot be the first entry of the table.
  EXPECT_GT(skeleton->findBone("root"), 0) << "an attachment on bone 0 would never apply";
  auto* skin = static_cast<igSkin*>(body->_skinList->get(0));
  // The same name serves twice, as a bone of the skeleton and as the bone-select node that draws
  // under it; expectActor has already checked that node's type.
  auto* mount = static_cast<igGroup*>(igNode::findNamedNode(skin->_skinnedGraph, "head", nullptr));
  EXPECT_EQ(mount->getChildCount(), 0) << "the head actor is hung there";
}

TEST(igDiscSingerTest, TheHeadHasItsEyeBonesFrameAndFaceParts) {
  igAnimationDatabase* head = load(kSingerHeadFile);
  expectActor(head, kSingerHeadName, kSingerHeadBones, kSingerHeadParts);
  auto* skeleton = static_cast<igSkeleton*>(head->_skeletonList->get(0));
  const int frame = skeleton->findBone("head_ref");
  EXPECT_GE(frame, 0);
  // Both eyes must hang directly from the frame bone, not from some bone between.
  for (const char* eye : {"L_eye_ctrl", "R_eye_ctrl"})
    EXPECT_EQ(skeleton->getBoneParent(skeleton->findBone(eye)), frame);
}

// Each track plays its bone's swing: the keys decode to the swing's angles.
void expectMotions(igAnimationDatabase* database, std::span<const SingerBone> bones,
                   std::span<const SingerMotion> motions) {
  // Motion files carry a copy of the actor's skeleton, which is checked first because the tracks
  // below are matched to bones through it.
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
    // The root has no track, so track t belongs to bone t + 1.
    ASSERT_EQ(animation->getTrackCount(), skeleton->getBoneCount() - 1);
    int swung = 0;
    for (int t = 0; t < animation->getTrackCount(); ++t) {
      igAnimationTrack* track = animation->getTrack(t);
      EXPECT_STREQ(track->getName(), skeleton->getBoneName(t + 1)) << "one track a bone, in bone order";
      const SingerSwing* swing = nullptr;
      // A later swing for the same bone replaces an earlier one here. Two swings on one bone would
      // therefore be counted once, and the total compared after the loop would come out short.
      for (const SingerSwing& candidate : motion.swings)
        if (std::string(candidate.bone) == track->getName()) swing = &candidate;
      // A bone the motion doesn't swing has no key source, only a constant rotation, and w = 1
      // makes that the identity.
      if (!swing) {
        EXPECT_EQ(track->_source, nullptr) << track->getName();
        EXPECT_EQ(track->_constantQuaternion.w, 1.0f) << track->getName() << " keeps its rest pose";
        continue;
      }
      ++swung;
      // k counts keys, not time units, and every fifth key is sampled: a motion of 12 key steps is
      // read at keys 0, 5 and 10.
      for (int k = 0; k <= motion.units / kSingerKeyStep; k += 5) {
        Math::igQuaternionf q{};
        track->_source->getTransform(&q, nullptr, nullptr, kMotionTimeUnit * kSingerKeyStep * k, nullptr);
        // A quaternion stores the sine and cosine of half the angle, hence the 0.5 beside the
        // degrees-to-radians factor. A swing of 60 degrees gives a half angle of about 0.5236, so
        // the axis component is 0.5 and w about 0.866.
        const float half = 0.5f * singerSwingDegrees(*swing, motion, k) * 0.017453292f;
        const float axis = swing->axis == 0 ? q.x : swing->axis == 1 ? q.y : q.z;
        // The sign of a decoded rotation is free.
        EXPECT_NEAR(std::fabs(axis), std::fabs(std::sin(half)), 2e-4f) << k;
        EXPECT_NEAR(std::fabs(q.w), std::fabs(std::cos(half)), 2e-4f) << k;
      }
    }
    // Falls short when a swing names an unknown bone or the root, since neither has a track to
    // match.
    EXPECT_EQ(swung, static_cast<int>(motion.swings.size())) << "every swing names a bone";
  }
}

TEST(igDiscSingerTest, TheMotionFilesHoldTheirActorsSkeletonAndEveryMotion) {
  for (int set = 0; set < kSingerMotionSetCount; ++set) {
    SCOPED_TRACE(kSingerMotionSets[set]);
    expectMotions(load(kSingerMotionSets[set]), kSingerBodyBones, singerBodyMotions(set));
    EXPECT_GE(singerBodyMotions(set).size(), 11u) << "idle, six result motions, a handful of script motions";
    for (int face = 0; face < kSingerFaceValues; ++face) {
      SCOPED_TRACE(face);
      // The expected face motions depend on the face alone, so the files of both sets must hold
      // the same ones for a given face.
      expectMotions(load(singerFaceMotionFile(set, face)), kSingerHeadBones, singerFaceMotions(face));
      EXPECT_EQ(singerFaceMotions(face).size(), singerBodyMotions(set).size()) << "the head follows every body motion";
    }
  }
  EXPECT_EQ(kSingerMotionSets[1], kSingerMotionSets[0] + 4) << "a duet's second singer";
  EXPECT_EQ(kSingerMotionFile, 1656);
  // The face files follow the body's file directly: face 0 is 1657, face 1 is 1658.
  for (int face = 0; face < kSingerFaceValues; ++face) EXPECT_EQ(kSingerFaceMotionFiles[face], 1656 + face + 1);
  expectMotions(load(kSingerHeadFallbackFile), kSingerHeadBones, singerHeadFallbackMotions());
}

// The second set mirrors the first: the same motions, left and right
// swapped, turns about y and z reversed.
TEST(igDiscSingerTest, TheSecondSingersMotionsMirrorTheFirsts) {
  // Equal sizes are asserted before indexing, since the loop is bounded by the first set and reads
  // the second at the same positions.
  ASSERT_EQ(singerBodyMotions(1).size(), singerBodyMotions(0).size());
  for (std::size_t m = 0; m < singerBodyMotions(0).size(); ++m) {
    const SingerMotion& first = singerBodyMotions(0)[m];
    const SingerMotion& second = singerBodyMotions(1)[m];
    SCOPED_TRACE(first.name);
    EXPECT_STREQ(second.name, first.name);
    ASSERT_EQ(second.swings.size(), first.swings.size());
    for (std::size_t i = 0; i < first.swings.size(); ++i) {
      std::string bone = first.swings[i].bone;
      // Only names with an underscore in second place are swapped: "L_hand" becomes "R_hand",
      // while "head" stays as it is. The size test keeps one-letter names from being read past
      // their text.
      if (bone.size() > 1 && bone[1] == '_') bone[0] = bone[0] == 'L' ? 'R' : bone[0] == 'R' ? 'L' : bone[0];
      EXPECT_EQ(second.swings[i].bone, bone);
      // Mirroring left and right keeps a turn about x and reverses the others, so a z swing with
      // base 10 and amplitude -5 becomes -10 and 5.
      const float sign = first.swings[i].axis == 0 ? 1.0f : -1.0f;
      EXPECT_EQ(second.swings[i].base, sign * first.swings[i].base);
      EXPECT_EQ(second.swings[i].amplitude, sign * first.swings[i].amplitude);
    }
  }
}

TEST(igDiscSingerTest, TheBodysScriptMotionsDiffer) {
  std::set<std::string> names;
  for (const SingerMotion& motion : singerBodyMotions(0)) EXPECT_TRUE(names.insert(motion.name).second) << motion.name;
  // A pose maps each bone and axis to its angle, and the set of poses rejects a motion that equals
  // an earlier one.
  std::set<std::map<std::string, float>> poses;
  for (const SingerMotion& motion : singerBodyMotions(0)) {
    std::map<std::string, float> pose;
    // The key joins the bone's name and an axis letter, so axis 2 on "L_hand" gives "L_handz".
    // Angles are taken at key 3 only, so motions must already differ there.
    for (const SingerSwing& swing : motion.swings)
      pose[std::string(swing.bone) + char('x' + swing.axis)] = singerSwingDegrees(swing, motion, 3);
    EXPECT_TRUE(poses.insert(pose).second) << motion.name;
  }
}

}  // namespace
}  // namespace Gap::Sg::discgen
