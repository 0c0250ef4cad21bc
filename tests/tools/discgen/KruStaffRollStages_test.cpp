// The staff roll's stage models read back as the roll loads them (LOOP
// models of the file loader), and seen by the disc's camera as the roll
// binds it. Values are the ones KruStaffRollStages.h promises.
#include "tools/discgen/KruStaffRollStages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/igAABox.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igIntersectTraversal.h"
#include "engine/sg/igTransform.h"
#include "game/app/scene/CModelObject.h"
#include "tests/game/stage/DiscLoadFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruStaffRoll.h"

namespace Gap::Sg::discgen {
namespace {

class StaffStagesTest : public stage::testing::DiscLoadFixture {
 protected:
  void SetUp() override {
    StartScene();
    // The roll's own contents, as the generator writes them from data/.
    std::vector<koru2::discgen::StaffRollContent> contents;
    std::string message;
    ASSERT_TRUE(koru2::discgen::WriteStaffRollContents(koru2SourcePath("data").string(), contents, message)) << message;
    ::discgen::KruArchiveWriter writer;
    for (const koru2::discgen::StaffRollContent& content : contents) {
      if (content.archive == "data" && content.id >= kStaffStageFirstFile &&
          content.id < kStaffStageFirstFile + kStaffStages) {
        ASSERT_TRUE(writer.add(static_cast<uint16_t>(content.id), content.name, content.bytes));
        ++written;
      }
    }
    BindArchive(writer.bytes());
  }
  void TearDown() override {
    model.Release();
    DiscLoadFixture::TearDown();
  }
  // The stage of file `file` as the roll loads it; false when the load
  // never ends or gives no scene.
  bool Load(int32_t file) {
    model.Release();
    model.ResetLoadStep();
    stage::CModelObject::NodeRef node;
    const int32_t result = Drive([&] {
      stage::CModelObject::Load(node, &model, file, stage::kPlayLoop, false, false);
      return node ? 0 : -1;
    });
    return result == 0 && model.GetSceneInfo();
  }

  stage::CModelObject model;
  int written = 0;
};

TEST_F(StaffStagesTest, FourLoopingStagesOfTheirOwnColoursFloorTheSingersWalk) {
  ASSERT_EQ(written, kStaffStages) << "the roll's files 2309 to 2312";
  std::set<std::tuple<int, int, int>> floors;
  for (int v = 0; v < kStaffStages; ++v) {
    SCOPED_TRACE(v);
    ASSERT_TRUE(Load(kStaffStageFirstFile + v));
    EXPECT_EQ(model.GetEndTime(), kStaffStageLoopEnd);
    igNode* graph = model.GetSceneInfo()->_sceneGraph;
    // The floor reaches past both ends of the walk and runs through the
    // origin the camera looks at.
    auto* floor = static_cast<igGeometry*>(igNode::findNamedNode(graph, "floor", igGeometry::getClassMeta()));
    ASSERT_NE(floor, nullptr);
    auto* bound = static_cast<Math::igAABox*>(igIntersectTraversal::computeGeometryBound(floor));
    ASSERT_NE(bound, nullptr);
    EXPECT_LT(bound->_min.x, -16.0f);
    EXPECT_GT(bound->_max.x, 2.5f);
    EXPECT_LT(bound->_min.z, 0.0f);
    EXPECT_GT(bound->_max.z, 0.0f);
    EXPECT_FLOAT_EQ(bound->_max.y, 0.0f);
    bound->release();
    const uint8_t* c = kStaffStageColours[v][0];
    floors.insert({c[0], c[1], c[2]});
    // The marquee moves while the model loops.
    auto* marquee =
        static_cast<igTransform*>(igNode::findNamedNode(graph, kStaffStageMarquee, igTransform::getClassMeta()));
    ASSERT_NE(marquee, nullptr);
    ASSERT_NE(marquee->_transformInput, nullptr);
    Math::igMatrix44f start, half;
    marquee->_transformInput->getMatrix(start, 0);
    marquee->_transformInput->getMatrix(half, kStaffStageLoopEnd / 2);
    EXPECT_GT(half.m[12], start.m[12]);
  }
  EXPECT_EQ(floors.size(), static_cast<size_t>(kStaffStages)) << "each stage its own floor colour";
}

}  // namespace
}  // namespace Gap::Sg::discgen
