// The layout editor's grids and markers read back as the game reads them.
#include "tools/discgen/KruRoomLayoutModels.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/io/igResource.h"
#include "engine/math/igAABox.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igIntersectTraversal.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "game/room/layout/RoomPlacement.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"

namespace Gap::Sg::discgen {
namespace {

class KruRoomLayoutModels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Math::testing::igStartMathTestCore();
    igSgLibraryInit();
    std::vector<RoomSceneFile> written;
    std::string message;
    ASSERT_TRUE(writeRoomLayoutFiles(written, message)) << message;
    for (RoomSceneFile& file : written) files()[file.id] = std::move(file);
  }
  static std::map<int, RoomSceneFile>& files() {
    static std::map<int, RoomSceneFile> byId;
    return byId;
  }
  // The bound of every geometry under the file's root, and how many.
  static int Bound(int id, Math::igVec3f& min, Math::igVec3f& max) {
    const RoomSceneFile& file = files().at(id);
    igSceneInfo* scene = testing::loadScene(file.name.c_str(), file.bytes);
    if (scene == nullptr || scene->_sceneGraph == nullptr || !scene->_sceneGraph->isOfType(igGroup::getClassMeta()))
      return 0;
    auto* root = static_cast<igGroup*>(scene->_sceneGraph);
    min = Math::igVec3f(1e9f, 1e9f, 1e9f);
    max = Math::igVec3f(-1e9f, -1e9f, -1e9f);
    int count = 0;
    for (int i = 0; i < root->getChildCount(); ++i) {
      igNode* child = root->getChild(i);
      if (!child->isOfType(igGeometry::getClassMeta())) continue;
      auto* bound =
          static_cast<Math::igAABox*>(igIntersectTraversal::computeGeometryBound(static_cast<igGeometry*>(child)));
      if (bound == nullptr) continue;
      min =
          Math::igVec3f(std::min(min.x, bound->_min.x), std::min(min.y, bound->_min.y), std::min(min.z, bound->_min.z));
      max =
          Math::igVec3f(std::max(max.x, bound->_max.x), std::max(max.y, bound->_max.y), std::max(max.z, bound->_max.z));
      bound->release();
      ++count;
    }
    Core::igResource::getInstance()->unloadDirectory(file.name.c_str());
    return count;
  }
};

TEST_F(KruRoomLayoutModels, TheFilesAreTheEditorsIds) {
  std::vector<int> ids;
  for (const auto& [id, file] : files()) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{2371, 2372, 2373, 2374, 2375}));
  EXPECT_EQ(files().at(2371).name, "layoutgrid2371.igb");
  EXPECT_EQ(files().at(2375).name, "layoutmarker2375.igb");
}

TEST_F(KruRoomLayoutModels, MarkersAreOneFlatCell) {
  for (int id : {2374, 2375}) {
    SCOPED_TRACE(id);
    Math::igVec3f min, max;
    ASSERT_EQ(Bound(id, min, max), 1);
    EXPECT_LT(max.x - min.x, 1.5f);
    EXPECT_LT(max.z - min.z, 1.5f);
    EXPECT_FLOAT_EQ(min.x, -max.x) << "centred on the cell";
    EXPECT_FLOAT_EQ(min.z, -max.z);
    EXPECT_LT(max.y - min.y, 0.1f) << "flat";
  }
}

// Each grid covers its surfaces' cells, where the room's placement puts
// them: floors at y 0 over x 0..31.5, z 0..25.5; the shelf at 4.5 over
// x 15..25.5, z 24..25.5; walls from y 0 down to -4.5 on the planes z -13.5
// and 12 over x 4.5..33.
TEST_F(KruRoomLayoutModels, GridsLieOnTheirSurfacesCells) {
  struct Case {
    int id;
    float x0, x1, y0, y1, z0, z1;
  };
  const Case cases[] = {
      {2371, 0.0f, 31.5f, 0.0f, 0.0f, 0.0f, 25.5f},
      {2372, 15.0f, 25.5f, 4.5f, 4.5f, 24.0f, 25.5f},
      {2373, 4.5f, 33.0f, -4.5f, 0.0f, -13.5f, 12.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Math::igVec3f min, max;
    EXPECT_GT(Bound(c.id, min, max), 4);
    // The lines are 0.08 either side of a cell edge and 0.03 off the surface.
    EXPECT_NEAR(min.x, c.x0, 0.1f);
    EXPECT_NEAR(max.x, c.x1, 0.1f);
    EXPECT_NEAR(min.y, c.y0, 0.1f);
    EXPECT_NEAR(max.y, c.y1, 0.1f);
    EXPECT_NEAR(min.z, c.z0, 0.1f);
    EXPECT_NEAR(max.z, c.z1, 0.1f);
  }
}

}  // namespace
}  // namespace Gap::Sg::discgen
