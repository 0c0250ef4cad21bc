/*
 * Builds a small skeleton by hand and checks what it answers about its bones, that it survives
 * being written and read back in both byte orders, and that reading refuses a damaged one. The
 * tests share a six-bone table and a builder that fills the bone list, the rest translations and
 * the inverse joint matrices. startSgCore runs before any object is made by class name, and each
 * test releases the skeleton it built. The failure cases start from the same sound skeleton and
 * apply one named change, so a refused read can be put down to that change.
 */
#include "engine/sg/igSkeleton.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathConstants.h"
#include "tests/engine/sg/igSgBlocks.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using Math::igMatrix44f;
using Math::igVec3f;

// parent is an index into the same table, with -1 for the root. blendMatrix is the matrix slot the
// bone carries, or -1 for none.
struct BoneRow {
  const char* name;
  int parent;
  int blendMatrix;
};

// root, hip, legL, legR, spine and an unnamed bone under the spine; three
// blend matrices.
const BoneRow kBones[] = {
    {"root", -1, -1}, {"hip", 0, 0}, {"legL", 1, 1}, {"legR", 1, -1}, {"spine", 0, 2}, {nullptr, 4, -1},
};

// The caller owns the result and must release it. count sizes both the bone list and the
// translations, while joints sizes the inverse matrices and becomes _jointCount, so the skeleton
// is consistent as long as the table's blend matrices lie below joints.
igSkeleton* makeSkeleton(const BoneRow* bones, int count, int joints) {
  auto* skeleton = createByName<igSkeleton>("igSkeleton");
  skeleton->setName("body");
  for (int i = 0; i < count; ++i) {
    auto* bone = createByName<igSkeletonBoneInfo>("igSkeletonBoneInfo");
    bone->setName(bones[i].name);
    bone->_parentIdx = bones[i].parent;
    bone->_bmIdx = bones[i].blendMatrix;
    skeleton->_boneInfoList->append(bone);
    // The list holds its own reference by now, so the creating one is given up.
    bone->release();
  }
  auto* translations = allocateBlock<igVec3f>(skeleton, "_boneTranslationArray", count);
  // x carries the bone's index, which lets a reader tell the entries apart after a round trip.
  for (int i = 0; i < count; ++i) translations[i] = igVec3f(static_cast<float>(i), 1.0f, 2.0f);
  auto* inverseJoints = allocateBlock<igMatrix44f>(skeleton, "_invJointArray", joints);
  for (int i = 0; i < joints; ++i) {
    inverseJoints[i] = Math::kIGIdentityMatrix;
    inverseJoints[i].m[12] = static_cast<float>(i);
  }
  skeleton->_jointCount = joints;
  return skeleton;
}

TEST(igSkeletonTest, NewBonesSkeletonsAndListsStartFromTheirDefaults) {
  startSgCore();
  auto* bone = createByName<igSkeletonBoneInfo>("igSkeletonBoneInfo");
  ASSERT_NE(bone, nullptr);
  // The default parent is 0, not -1, so a root has to be given its -1 explicitly.
  EXPECT_EQ(bone->_parentIdx, 0);
  EXPECT_EQ(bone->_bmIdx, -1);
  EXPECT_EQ(bone->_flags, 0);
  bone->release();

  auto* skeleton = createByName<igSkeleton>("igSkeleton");
  ASSERT_NE(skeleton, nullptr);
  ASSERT_NE(skeleton->_boneInfoList, nullptr);
  EXPECT_EQ(skeleton->_boneInfoList->getCount(), 0);
  EXPECT_EQ(skeleton->_boneTranslationArray, nullptr);
  EXPECT_EQ(skeleton->_invJointArray, nullptr);
  EXPECT_EQ(skeleton->_jointCount, 0);
  EXPECT_EQ(skeleton->getBoneCount(), 0);
  skeleton->release();

  for (const char* list : {"igSkeletonList", "igSkeletonBoneInfoList"}) {
    SCOPED_TRACE(list);
    auto* made = createByName<Core::igObjectList>(list);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getElementMeta()->getName(),
                 std::strcmp(list, "igSkeletonList") == 0 ? "igSkeleton" : "igSkeletonBoneInfo");
    made->release();
  }
}

TEST(igSkeletonTest, QueriesFindBonesNamesParentsAndChildren) {
  startSgCore();
  // Indices 0 to 5 form the tree 0 > (1 > (2, 3), 4 > 5), which the expected numbers below refer
  // to.
  igSkeleton* skeleton = makeSkeleton(kBones, 6, 3);
  EXPECT_EQ(skeleton->getBoneCount(), 6);

  const struct {
    const char* what;
    std::function<int()> query;
    int expected;
  } kIntCases[] = {
      {"children of the root", [&] { return skeleton->getChildCount(0); }, 2},
      {"children of the hip", [&] { return skeleton->getChildCount(1); }, 2},
      {"children of a leaf", [&] { return skeleton->getChildCount(2); }, 0},
      {"first child of the root", [&] { return skeleton->getChild(0, 0); }, 1},
      {"second child of the root", [&] { return skeleton->getChild(0, 1); }, 4},
      {"third child of the root", [&] { return skeleton->getChild(0, 2); }, -1},
      {"child of a leaf", [&] { return skeleton->getChild(2, 0); }, -1},
      {"negative child", [&] { return skeleton->getChild(0, -1); }, -1},
      {"parent", [&] { return skeleton->getBoneParent(3); }, 1},
      {"parent out of range", [&] { return skeleton->getBoneParent(6); }, -1},
      {"named bone", [&] { return skeleton->findBone("legR"); }, 3},
      {"letter case ignored", [&] { return skeleton->findBone("LEGr"); }, 3},
      {"absent bone", [&] { return skeleton->findBone("tail"); }, -1},
      {"null name", [&] { return skeleton->findBone(nullptr); }, -1},
  };
  // The second argument of getChild counts children, not bones: child 1 of the root is bone 4,
  // because bones 2 and 3 belong to the hip.
  for (const auto& c : kIntCases) EXPECT_EQ(c.query(), c.expected) << c.what;

  const struct {
    const char* what;
    std::function<const char*()> query;
    const char* expected;
  } kNameCases[] = {
      {"bone name", [&] { return skeleton->getBoneName(2); }, "legL"},
      {"unnamed bone", [&] { return skeleton->getBoneName(5); }, ""},
      {"bone out of range", [&] { return skeleton->getBoneName(9); }, ""},
      {"blend matrix 1", [&] { return skeleton->getBlendMatrixBoneName(1); }, "legL"},
      {"blend matrix 2", [&] { return skeleton->getBlendMatrixBoneName(2); }, "spine"},
      {"blend matrix nobody carries", [&] { return skeleton->getBlendMatrixBoneName(7); }, "(unknown)"},
  };
  for (const auto& c : kNameCases) EXPECT_STREQ(c.query(), c.expected) << c.what;
  // The reference keeps a distinction that getBoneName hides: the unnamed bone has a null string
  // here and an empty one there.
  EXPECT_EQ(skeleton->getBoneNameRef(5).getString(), nullptr);
  EXPECT_STREQ(skeleton->getBoneNameRef(4).getString(), "spine");

  // The cursor walks the root's children and stops past the last.
  int cursor = 0;
  // The cursor is the bone index at which the next search starts, not a child count. Finding bone
  // 1 leaves 2 and finding bone 4 leaves 5; from there just bone 5 remains, whose parent is 4, so
  // the answer is -1.
  EXPECT_EQ(skeleton->getNextChild(0, cursor), 1);
  EXPECT_EQ(cursor, 2);
  EXPECT_EQ(skeleton->getNextChild(0, cursor), 4);
  EXPECT_EQ(cursor, 5);
  EXPECT_EQ(skeleton->getNextChild(0, cursor), -1);
  skeleton->release();
}

TEST(igSkeletonTest, ASoundSkeletonReadsBackInBothByteOrders) {
  startSgCore();
  igSkeleton* skeleton = makeSkeleton(kBones, 6, 3);
  for (const bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    igSgRoundTrip trip(skeleton, swap);
    ASSERT_GT(trip.written, 0);
    ASSERT_GT(trip.read, 0);
    auto* read = trip.get<igSkeleton>();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isAlikeDeep(skeleton));
    EXPECT_EQ(read->getBoneCount(), 6);
    EXPECT_EQ(read->_jointCount, 3);
    EXPECT_STREQ(read->getBoneName(4), "spine");
    // The last entry of each block is compared, so a block cut short would show: 5 is the index
    // stored in bone 5's x, and 2 the index stored in the third joint matrix.
    EXPECT_EQ(read->_boneTranslationArray[5].x, 5.0f);
    EXPECT_EQ(read->_invJointArray[2].m[12], 2.0f);
  }
  skeleton->release();
}

// The rules a read enforces: a parent comes before its bone, a bone below the root has a parent, a
// blend matrix is -1 or lies in 0 to _jointCount - 1, and neither the joint count nor the number
// of blended bones exceeds the inverse matrices. There must also be a translation for each bone.
TEST(igSkeletonTest, AFileSkeletonThatBreaksWhatTheMatricesRelyOnFailsTheRead) {
  startSgCore();
  const struct {
    const char* what;
    std::function<void(igSkeleton*)> spoil;
  } kCases[] = {
      {"a parent listed after its bone", [](igSkeleton* s) { s->getBone(2)->_parentIdx = 3; }},
      {"a bone that is its own parent", [](igSkeleton* s) { s->getBone(3)->_parentIdx = 3; }},
      {"a negative parent below the root", [](igSkeleton* s) { s->getBone(1)->_parentIdx = -1; }},
      {"a blend matrix beyond the joint count", [](igSkeleton* s) { s->getBone(1)->_bmIdx = 3; }},
      {"a negative blend matrix other than -1", [](igSkeleton* s) { s->getBone(1)->_bmIdx = -2; }},
      {"more joints than inverse joint matrices", [](igSkeleton* s) { s->_jointCount = 4; }},
      {"a negative joint count", [](igSkeleton* s) { s->_jointCount = -1; }},
      {"more blended bones than inverse joint matrices",
       [](igSkeleton* s) {
         // Bones 1, 2 and 4 already carry matrices 0, 1 and 2. With these two there are five
         // blended bones for three inverse matrices, although each index by itself is in range.
         s->getBone(3)->_bmIdx = 1;
         s->getBone(5)->_bmIdx = 2;
       }},
      {"fewer rest translations than bones",
       [](igSkeleton* s) { allocateBlock<igVec3f>(s, "_boneTranslationArray", 2); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    igSkeleton* skeleton = makeSkeleton(kBones, 6, 3);
    void* translations = skeleton->_boneTranslationArray;
    c.spoil(skeleton);
    // The replaced block is not freed by allocation; the test frees it.
    if (skeleton->_boneTranslationArray != translations) Core::igFree(translations);
    for (const bool swap : {false, true}) {
      igSgRoundTrip trip(skeleton, swap);
      // Writing a spoiled skeleton still succeeds; the refusal has to come from the read, which
      // then returns a negative result and yields no skeleton.
      ASSERT_GT(trip.written, 0);
      EXPECT_LT(trip.read, 0);
      EXPECT_EQ(trip.get<igSkeleton>(), nullptr);
    }
    skeleton->release();
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
