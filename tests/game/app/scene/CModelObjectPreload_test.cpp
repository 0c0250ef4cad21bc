// The model object: a file preloaded once, models instantiated from the
// children of its scene's root with their pump selections, and the
// failures of both.
#include <gtest/gtest.h>

#include <iterator>

#include "engine/core/io/igResource.h"
#include "game/app/scene/CModelObject.h"
#include "tests/game/stage/CModelObjectFixture.h"

namespace stage {
namespace {

using namespace testing::model;
using testing::kSecond;

// The probe's field of view after the test set it to -1: -1 when no pump
// wrote it since.
constexpr float kUnpumped = -1.0f;

// Everything up to the file's release builds the models; the second loop updates them after the
// loader has let its directory and buffer go. A model that still leaned on the loader's data would
// fail there and not in the first loop.
TEST_F(ModelObjectTest, InstancesTakeTheirChildAndSelectedPumpsAndOutliveThePreload) {
  const struct {
    const char* name;
    int32_t child;
    // Two pump info indices, then the end time. The indices are read in order: {-1, 1} stops at
    // the first and selects nothing, while {7, 1} skips the missing 7 and still takes 1.
    PumpSelection pumps;
    int32_t mode;
    int32_t pumpInfos;
    bool movesProbe0, movesProbe1;  // updated at 3 s
  } kCases[] = {
      {"child 0 with pump info 0", 0, {0, -1, 4 * kSecond}, kPlayStop, 1, true, false},
      {"child 1 with pump infos 1 and 0", 1, {1, 0, 6 * kSecond}, kPlayLoop, 2, true, true},
      {"a negative first index ends the list", 1, {-1, 1, 5 * kSecond}, kPlayOnce, 0, false, false},
      {"a missing index adds nothing", 0, {7, 1, 5 * kSecond}, kPlayLoop, 1, false, true},
  };
  constexpr int kCount = static_cast<int>(std::size(kCases));
  CModelObject models[kCount];
  // Only the first model asks for the file. The other three instantiate from the directory the
  // loader still holds, so the release must wait until all four are built.
  ASSERT_TRUE(Preload(models[0], kGroupFile));
  // The directory stays for the instances.
  EXPECT_EQ(loader->GetNameEntryCount(), 1);
  EXPECT_NE(Gap::Core::igResource::getInstance()->getInfo(loader->GetLoadedName(), "igSceneInfo", 0), nullptr);
  for (int i = 0; i < kCount; ++i) {
    const auto& c = kCases[i];
    SCOPED_TRACE(c.name);
    CModelObject::NodeRef node;
    CModelObject::Instantiate(node, &models[i], c.child, c.pumps, c.mode, false, true);
    ASSERT_NE(node, nullptr);
    // node > time transform > the child
    ASSERT_EQ(node->getChildCount(), 1);
    ASSERT_EQ(models[i].GetTimeTransform()->getChildCount(), 1);
    Gap::Sg::igNode* child = models[i].GetTimeTransform()->getChild(0);
    EXPECT_EQ(child, models[i].GetSceneInfo()->_sceneGraph);
    EXPECT_STREQ(child->getName(), c.child == 0 ? "arm0" : "arm1");
    EXPECT_EQ(models[i].GetEndTime(), c.pumps.endTime);
    // The selection's end time is expected in the scene info too, not just in the model's clock.
    EXPECT_EQ(models[i].GetSceneInfo()->_animationEnd, c.pumps.endTime);
    EXPECT_EQ(models[i].GetPlayMode(), c.mode);
    // A model without pumps may have no list or an empty one; both count as 0.
    const int32_t infos = models[i].GetPumpInfos() ? models[i].GetPumpInfos()->getCount() : 0;
    EXPECT_EQ(infos, c.pumpInfos);
  }
  CModelObject::ReleaseLoadedFile(kGroupFile);
  EXPECT_EQ(loader->GetNameEntryCount(), 0);
  EXPECT_EQ(loader->GetData(), nullptr);

  // The probes are looked up once, in the models built on arm0 and arm1, and serve all four cases.
  // The last case shows that a pump is not bound to the model's own child: it hangs arm0 but moves
  // probe1.
  Gap::Sg::igCamera* probe0 = Probe(models[0], "probe0");
  Gap::Sg::igCamera* probe1 = Probe(models[1], "probe1");
  ASSERT_NE(probe0, nullptr);
  ASSERT_NE(probe1, nullptr);
  for (int i = 0; i < kCount; ++i) {
    const auto& c = kCases[i];
    SCOPED_TRACE(c.name);
    // The models drive the same two cameras, so both are reset for each case. Otherwise the case
    // without pumps would find the 52 degrees left by the one before it.
    probe0->_horizontalFieldOfView = probe1->_horizontalFieldOfView = kUnpumped;
    models[i].SetStartTime(0);
    // Three seconds lies before the shortest end time, 4 s, so no play mode wraps, holds or ends
    // here. The model without pumps still returns true.
    EXPECT_TRUE(models[i].Update(3 * kSecond));
    // 40 degrees and 4 a second.
    EXPECT_NEAR(probe0->_horizontalFieldOfView, c.movesProbe0 ? 52.0f : kUnpumped, 1e-4);
    EXPECT_NEAR(probe1->_horizontalFieldOfView, c.movesProbe1 ? 52.0f : kUnpumped, 1e-4);
  }
  for (CModelObject& model : models) model.Release();
}

// The group file's root has children 0 and 1, so -1, 2 and 1000 miss on both sides. The last row
// has a valid index but no scene to take it from. The caller still gets a node, without children.
TEST_F(ModelObjectTest, AnInstanceWithoutItsChildIsTheEmptyModel) {
  const struct {
    int32_t file, child;
  } kCases[] = {{kGroupFile, -1}, {kGroupFile, 2}, {kGroupFile, 1000}, {kNoSceneFile, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "file " << c.file << " child " << c.child);
    CModelObject model;
    ASSERT_TRUE(Preload(model, c.file));
    CModelObject::NodeRef node;
    CModelObject::Instantiate(node, &model, c.child, PumpSelection{0, 1, kEnd}, kPlayLoop, true, true);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getChildCount(), 0);
    EXPECT_EQ(model.GetSceneInfo(), nullptr);
    EXPECT_EQ(model.GetPumpInfos(), nullptr);
    EXPECT_FALSE(model.HasBillboard());
    EXPECT_FALSE(model.Update(kSecond));
    CModelObject::ReleaseLoadedFile(c.file);
    model.Release();
  }
}

TEST_F(ModelObjectTest, AFailedOrRefusedPreloadOrOneWithoutSceneReleasesTheModel) {
  for (int32_t file : {kMissingFile, -1, kNoSceneFile}) {
    SCOPED_TRACE(file);
    CModelObject model;
    // A complete model is loaded first, so that the failing preload has something to release.
    Load(model, kModelFile, kPlayLoop);
    ASSERT_NE(model.GetSceneInfo(), nullptr);
    bool finished = false;
    // PreloadFile works in stages and returns false until it is done. The limit of 16 calls turns
    // a load that never finishes into a failed check instead of an endless loop.
    for (int calls = 0; calls < 16 && !finished; ++calls) finished = CModelObject::PreloadFile(&model, file);
    EXPECT_TRUE(finished);
    // A refused request leaves the loader's last result as it was; a file
    // without a scene is read.
    if (file == kMissingFile) { EXPECT_FALSE(loader->IsLoadOk()); }
    EXPECT_EQ(model.GetNode(), nullptr);
    EXPECT_EQ(model.GetSceneInfo(), nullptr);
    EXPECT_FALSE(model.Update(kSecond));
    // The release is also called for the missing file and the refused index, and must leave the
    // loader idle with no directory entry.
    CModelObject::ReleaseLoadedFile(file);
    EXPECT_TRUE(loader->IsIdle());
    EXPECT_EQ(loader->GetNameEntryCount(), 0);
  }
}

}  // namespace
}  // namespace stage
