// Actors in the drawing pass: the skeleton's bone and blend matrices from a
// local pose and modifiers, the palettes the skin draws with, actors sharing
// one animation system, and the actor's own caches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimationModifier.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igFieldBlock.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igSkin.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformSource.h"
#include "tests/engine/sg/igGenericPassFixture.h"
#include "tests/engine/sg/igPoseSystem.h"
#include "tests/engine/sg/igSgBlocks.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// The skinned geometry: records the palettes it is drawn with.
class SkinProbe : public igNode {
  IG_DECLARE_META(SkinProbe)
};
IG_DEFINE_META(SkinProbe, igNode)

// A modifier's input: answers `modifierMatrix` and keeps the time asked.
class FixedSource : public igTransformSource {
  IG_DECLARE_META(FixedSource)

 public:
  int getMatrix(Math::igMatrix44f& out, int64_t time) override;
};
IG_DEFINE_META(FixedSource, igTransformSource)

namespace {

using Math::igMatrix44f;
using Math::igVec3f;

struct PaletteVisit {
  const igMatrix44f* bones;
  int boneCount;
  const igMatrix44f* blends;
  int blendCount;
  std::vector<igMatrix44f> boneValues;
  std::vector<igMatrix44f> blendValues;
};

std::vector<PaletteVisit> visits;
int skinResult = 0;
igMatrix44f modifierMatrix;
int64_t modifierAskedAt = -1;

int drawSkinProbe(igTraversal* traversal, igNode*) {
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  PaletteVisit visit{};
  visit.bones = pass->getBonePalette(visit.boneCount);
  visit.blends = pass->getBlendPalette(visit.blendCount);
  if (visit.bones) visit.boneValues.assign(visit.bones, visit.bones + visit.boneCount);
  if (visit.blends) visit.blendValues.assign(visit.blends, visit.blends + visit.blendCount);
  visits.push_back(visit);
  return skinResult;
}

// Axes of quarter turns, row-vector convention: rows (y, -x, z) turn x to
// y about z; rows (x, z, -y) turn y to z about x; rows (y, z, x) are the
// turn about x, then the turn about z.
const igVec3f kX = {1, 0, 0}, kY = {0, 1, 0}, kZ = {0, 0, 1};
const igVec3f kMinusX = {-1, 0, 0}, kMinusY = {0, -1, 0};

// root; "upper" under it with blend matrix 1; "lower" under "upper" with
// blend matrix 0. Inverse joints in bone order: (-1, 0, 0) for "upper",
// (0, 0, -4) for "lower".
igSkeleton* threeBones() {
  return makeTestSkeleton({{"root", -1, -1, {0, 0, 0}}, {"upper", 0, 1, {0, 2, 0}}, {"lower", 1, 0, {0, 3, 0}}},
                          {translation(-1, 0, 0), translation(0, 0, -4)});
}

}  // namespace

int FixedSource::getMatrix(Math::igMatrix44f& out, int64_t time) {
  modifierAskedAt = time;
  out = modifierMatrix;
  return 1;
}

namespace {

// The open pass (view: a translation by (0, 0, -10)) and an actor of the
// three bones posed by a test system: "upper" turned a quarter about z and
// moved by (0, 2, 0), "lower" moved by (0, 3, 0). The actor draws a skin
// whose graph is the probe.
class igActorPoseTest : public igOpenPassTest<SkinProbe, &drawSkinProbe> {
 protected:
  void SetUp() override {
    startSgCore(coreSettings);
    visits.clear();
    skinResult = 0;
    modifierAskedAt = -1;
    igOpenPassTest::SetUp();
    FixedSource::registerClass();
    skeleton = keep(threeBones());
    system = keep(igPoseSystem::create(skeleton));
    system->local[1] = rows(kY, kMinusX, kZ, {0, 2, 0});
    system->local[2] = translation(0, 3, 0);
    actor = newActor();
  }

  igActor* newActor() {
    auto* made = keep(createByName<igActor>("igActor"));
    made->setAnimationSystem(system);
    made->_appearance = createByName<igAppearance>("igAppearance");
    made->_appearance->_skin = createByName<igSkin>("igSkin");
    made->_appearance->_skin->_skinnedGraph = probe();
    made->_appearance->_skin->_skinnedGraph->addRef();
    return made;
  }

  // A modifier of the type on the bone, its matrix coming from its
  // transform's input.
  igAnimationModifier* modifier(igAnimationModifier::ModifierType type, int bone) {
    auto* made = createByName<igAnimationModifier>("igAnimationModifier");
    made->_type = type;
    made->_boneIndex = bone;
    made->_transform = createByName<igTransform>("igTransform");
    made->_transform->_transformInput = keep(createByName<FixedSource>("FixedSource"));
    made->_transform->_transformInput->addRef();
    actor->_modifierList->append(made);
    made->release();
    return made;
  }

  const char* coreSettings = "";
  igSkeleton* skeleton = nullptr;
  igPoseSystem* system = nullptr;
  igActor* actor = nullptr;
};

// Bones and blends without modifiers, worked by hand.
const igMatrix44f kUpper = rows(kY, kMinusX, kZ, {0, 2, 0});
const igMatrix44f kLower = rows(kY, kMinusX, kZ, {-3, 2, 0});
const igMatrix44f kUpperBlend = rows(kY, kMinusX, kZ, {0, 1, 0});  // (-1, 0, 0) first
const igMatrix44f kLowerBlend = rows(kY, kMinusX, kZ, {-3, 2, -4});

TEST_F(igActorPoseTest, SkeletonComputesBonesAndBlendsWithEachModifierKind) {
  // The modifier's matrix: a quarter turn about x (y to z), then (0, 0, 1).
  modifierMatrix = rows(kX, kZ, kMinusY, {0, 0, 1});
  struct Row {
    const char* kind;
    int type;  // -1: no modifier
    igMatrix44f lower;
    igMatrix44f lowerBlend;
  };
  const Row kRows[] = {
      {"none", -1, kLower, kLowerBlend},
      {"pre: M x L", igAnimationModifier::kPre, rows(kY, kZ, kX, {-3, 2, 1}), rows(kY, kZ, kX, {-7, 2, 1})},
      {"post: L x M", igAnimationModifier::kPost, rows(kY, kZ, kX, {0, 2, 4}), rows(kY, kZ, kX, {-4, 2, 4})},
      {"override: M", igAnimationModifier::kOverride, rows(kY, kZ, kX, {0, 2, 1}), rows(kY, kZ, kX, {-4, 2, 1})},
      {"override orientation: M, L's translation", igAnimationModifier::kOverrideOrientation,
       rows(kY, kZ, kX, {-3, 2, 0}), rows(kY, kZ, kX, {-7, 2, 0})},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.kind);
    actor->_modifierList->clear();
    modifierAskedAt = -1;
    if (row.type >= 0) modifier(static_cast<igAnimationModifier::ModifierType>(row.type), 2);
    const igMatrix44f localBefore = system->local[2];
    igMatrix44f bones[3] = {translation(7, 7, 7), {}, {}};
    igMatrix44f blends[2];
    skeleton->computeMatrices(pass, actor, system->local, bones, blends, actor->_modifierList);
    expectMatrixNear(bones[0], translation(7, 7, 7));  // the root is the actor's
    expectMatrixNear(bones[1], kUpper);
    expectMatrixNear(bones[2], row.lower);
    expectMatrixNear(blends[1], kUpperBlend);
    expectMatrixNear(blends[0], row.lowerBlend);
    expectMatrixNear(system->local[2], localBefore);  // the pose is the system's
    EXPECT_EQ(modifierAskedAt, row.type >= 0 ? pass->getTime() : -1) << "the modifier at the pass's time";
  }
}

TEST_F(igActorPoseTest, DrawingPassPosesTheSkeletonAndDrawsTheSkinWithTheSystemsPalettes) {
  const igMatrix44f* modelView = pass->getCurrentModelViewMatrix();
  ASSERT_NE(modelView, nullptr);
  expectMatrixNear(*modelView, view);
  actor->_transform = translation(1, 2, 3);
  skinResult = 0;

  EXPECT_EQ(pass->traverseNode(actor), 0);
  EXPECT_EQ(system->updates, 1);
  EXPECT_TRUE(system->skeletonUpdated);
  EXPECT_FALSE(actor->_actorCacheUsed);
  expectMatrixNear(actor->_mvmWhenTraversed, view);
  expectMatrixNear(actor->_inverseViewWhenTraversed, pass->_viewMatInv);
  ASSERT_EQ(visits.size(), 1u);
  const PaletteVisit& seen = visits[0];
  EXPECT_EQ(seen.bones, system->bones);
  EXPECT_EQ(seen.blends, system->blends);
  ASSERT_EQ(seen.boneCount, 3);
  ASSERT_EQ(seen.blendCount, 2);
  expectMatrixNear(seen.boneValues[0], translation(1, 2, -7));  // _transform x model-view
  expectMatrixNear(seen.boneValues[1], kUpper);
  expectMatrixNear(seen.boneValues[2], kLower);
  expectMatrixNear(seen.blendValues[0], kLowerBlend);
  expectMatrixNear(seen.blendValues[1], kUpperBlend);
  int left = -1;
  EXPECT_EQ(pass->getBonePalette(left), nullptr) << "the palettes are popped";
  EXPECT_EQ(left, 0);

  // The skin's result is the actor's; the skin alone hands its graph over.
  skinResult = igTraversal::kAbort;
  EXPECT_EQ(actor->drawAppearance(pass), igTraversal::kAbort);
  EXPECT_EQ(actor->_appearance->_skin->traverse(pass), igTraversal::kAbort);
  EXPECT_EQ(visits.size(), 3u);
  actor->_appearance->_skin->_skinnedGraph->release();
  actor->_appearance->_skin->_skinnedGraph = nullptr;
  EXPECT_EQ(actor->_appearance->_skin->traverse(pass), 0);
  actor->_appearance->release();
  actor->_appearance = nullptr;
  EXPECT_EQ(actor->drawAppearance(pass), 0);
  EXPECT_EQ(visits.size(), 3u);
}

TEST_F(igActorPoseTest, UpdateAndRenderSwitchThePoseAndTheDrawing) {
  struct Row {
    bool update;
    bool render;
  };
  for (const Row row : {Row{true, true}, Row{false, true}, Row{true, false}, Row{false, false}}) {
    SCOPED_TRACE(std::string(row.update ? "update" : "no update") + (row.render ? ", render" : ", no render"));
    visits.clear();
    system->updates = 0;
    system->bones[2] = translation(5, 5, 5);
    actor->_update = row.update;
    actor->_render = row.render;
    skinResult = igTraversal::kAbort;
    EXPECT_EQ(pass->traverseNode(actor), row.render ? igTraversal::kAbort : 0);
    EXPECT_EQ(system->updates, row.update ? 1 : 0);
    expectMatrixNear(system->bones[2], row.update ? kLower : translation(5, 5, 5));
    expectMatrixNear(system->bones[0], view);  // the root is set either way
    EXPECT_EQ(visits.size(), row.render ? 1u : 0u);
  }
}

TEST_F(igActorPoseTest, ActorsSharingASystemComputeOncePerPoseEachWithItsOwnRoot) {
  igActor* second = newActor();
  second->_transform = translation(0, 1, 0);
  system->keepPose = true;  // one pose for both actors
  pass->traverseNode(actor);
  system->local[2] = translation(0, 6, 0);  // not seen until the pose is re-evaluated
  pass->traverseNode(second);
  EXPECT_EQ(system->updates, 2);
  ASSERT_EQ(visits.size(), 2u);
  expectMatrixNear(visits[0].boneValues[0], view);
  expectMatrixNear(visits[1].boneValues[0], translation(0, 1, -10));
  expectMatrixNear(visits[1].boneValues[2], kLower);

  system->keepPose = false;  // a new pose: the first actor to reach it computes it
  pass->traverseNode(second);
  ASSERT_EQ(visits.size(), 3u);
  expectMatrixNear(visits[2].boneValues[2], rows(kY, kMinusX, kZ, {-6, 2, 0}));
}

struct CacheRow {
  const char* settings;
  bool force;  // else a modifier
};

class igActorCacheTest : public igActorPoseTest, public ::testing::WithParamInterface<CacheRow> {
 protected:
  void SetUp() override {
    coreSettings = GetParam().settings;
    igActorPoseTest::SetUp();
  }
};

// With the caches disallowed an actor that needs them once wrote into
// caches that did not exist; a skeleton that grew left them short.
TEST_P(igActorCacheTest, AnActorUsingItsCachesSizesThemWhenFirstNeededAndWhenTheSkeletonChanges) {
  const CacheRow& row = GetParam();
  const bool allowed = igActor::isActorCacheAllowed();
  EXPECT_EQ(allowed, *row.settings == '\0');
  EXPECT_EQ(fieldBlockCount(actor->_boneMatrixCacheArray), allowed ? 3 : 0);
  modifierMatrix = translation(0, 0, 0);
  if (row.force)
    actor->_forceActorCacheUse = true;
  else
    modifier(igAnimationModifier::kPost, 2);
  system->bones[2] = translation(5, 5, 5);

  pass->traverseNode(actor);
  EXPECT_TRUE(actor->_actorCacheUsed);
  ASSERT_EQ(fieldBlockCount(actor->_boneMatrixCacheArray), 3);
  ASSERT_EQ(fieldBlockCount(actor->_blendMatrixCacheArray), 2);
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(visits[0].bones, actor->_boneMatrixCacheArray);
  EXPECT_EQ(visits[0].blends, actor->_blendMatrixCacheArray);
  expectMatrixNear(actor->_boneMatrixCacheArray[0], view);
  expectMatrixNear(actor->_boneMatrixCacheArray[2], kLower);
  expectMatrixNear(actor->_blendMatrixCacheArray[1], kUpperBlend);
  expectMatrixNear(system->bones[2], translation(5, 5, 5));  // the shared pose is left alone

  // A fourth bone with a third blend matrix under "lower".
  auto* bone = createByName<igSkeletonBoneInfo>("igSkeletonBoneInfo");
  bone->_parentIdx = 2;
  bone->_bmIdx = 2;
  skeleton->_boneInfoList->append(bone);
  bone->release();
  ASSERT_NE(sizeFieldBlock(skeleton, "_invJointArray", 3), nullptr);
  skeleton->_invJointArray[2] = translation(0, -1, 0);
  skeleton->_jointCount = 3;
  system->local[3] = translation(1, 0, 0);

  pass->traverseNode(actor);
  ASSERT_EQ(fieldBlockCount(actor->_boneMatrixCacheArray), 4);
  ASSERT_EQ(fieldBlockCount(actor->_blendMatrixCacheArray), 3);
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(visits[1].boneCount, 4);
  EXPECT_EQ(visits[1].blendCount, 3);
  // (1, 0, 0) turned to (0, 1, 0), from "lower"; then (0, -1, 0) first.
  expectMatrixNear(actor->_boneMatrixCacheArray[3], rows(kY, kMinusX, kZ, {-3, 3, 0}));
  expectMatrixNear(actor->_blendMatrixCacheArray[2], rows(kY, kMinusX, kZ, {-2, 3, 0}));
}

const CacheRow kCacheRows[] = {
    {"", false},
    {"", true},
    {"[SG]\nallowActorCacheUsage = 0\n", false},
    {"[SG]\nallowActorCacheUsage = 0\n", true},
};
INSTANTIATE_TEST_SUITE_P(Settings, igActorCacheTest, ::testing::ValuesIn(kCacheRows));

}  // namespace
}  // namespace Gap::Sg::testing
