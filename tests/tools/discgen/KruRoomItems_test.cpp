// The room's item models read back as the game reads them: one per item of
// the catalogue, sized by its footprint, the fire items with their nodes.
#include "tools/discgen/KruRoomItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/io/igResource.h"
#include "engine/math/igAABox.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igIntersectTraversal.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTransform.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"

namespace Gap::Sg::discgen {
namespace {

class KruRoomItems : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Math::testing::igStartMathTestCore();
    igSgLibraryInit();
    std::vector<RoomSceneFile> written;
    std::string message;
    ASSERT_TRUE(writeRoomItemFiles(written, message)) << message;
    for (RoomSceneFile& file : written) files()[file.id] = std::move(file);
  }
  static std::map<int, RoomSceneFile>& files() {
    static std::map<int, RoomSceneFile> byId;
    return byId;
  }
  static igGroup* Root(int id) {
    const RoomSceneFile& file = files().at(id);
    igSceneInfo* scene = testing::loadScene(file.name.c_str(), file.bytes);
    return scene && scene->_sceneGraph && scene->_sceneGraph->isOfType(igGroup::getClassMeta())
               ? static_cast<igGroup*>(scene->_sceneGraph)
               : nullptr;
  }
  static void Unload(int id) { Core::igResource::getInstance()->unloadDirectory(files().at(id).name.c_str()); }
  // The bound of the root's geometry, in the game's units.
  static Math::igAABox Bound(igGroup* root) {
    Math::igAABox total;
    bool first = true;
    for (int i = 0; i < root->getChildCount(); ++i) {
      igNode* child = root->getChild(i);
      if (!child->isOfType(igGeometry::getClassMeta())) continue;
      auto* bound =
          static_cast<Math::igAABox*>(igIntersectTraversal::computeGeometryBound(static_cast<igGeometry*>(child)));
      if (bound == nullptr) continue;
      if (first) {
        total._min = bound->_min;
        total._max = bound->_max;
        first = false;
      } else {
        total._min.x = std::min(total._min.x, bound->_min.x);
        total._min.y = std::min(total._min.y, bound->_min.y);
        total._min.z = std::min(total._min.z, bound->_min.z);
        total._max.x = std::max(total._max.x, bound->_max.x);
        total._max.y = std::max(total._max.y, bound->_max.y);
        total._max.z = std::max(total._max.z, bound->_max.z);
      }
      bound->release();
    }
    return total;
  }
};

TEST_F(KruRoomItems, EveryCatalogueItemHasItsModelFile) {
  // Kind 1 items 0-13: 2493-2506; kind 3 items 0-48: 2507-2555; kind 2
  // items 0-50: 2556-2606. Together one run of ids.
  ASSERT_EQ(files().size(), 14u + 49u + 51u);
  EXPECT_EQ(files().begin()->first, 2493);
  EXPECT_EQ(files().rbegin()->first, 2606);
  EXPECT_EQ(files().at(2507).name, "roomitem2507.igb");
  for (int id = 2493; id <= 2606; ++id) EXPECT_EQ(files().count(id), 1u) << id;
  EXPECT_TRUE(writeRoomItemBytes(1, 14).empty()) << "extra content has no built-in model";
  EXPECT_TRUE(writeRoomItemBytes(0, 0).empty());
}

// Footprints in the game's units (cells of 1.5): floor and shelf items rise
// from the floor within their cells, wall items lie flat in front of the wall.
TEST_F(KruRoomItems, ModelsFitTheirFootprints) {
  struct Case {
    int file;
    int columns, rows;
    bool wall;
  };
  const Case cases[] = {
      {2493 + 0, 2, 2, false},  // floor item 0: size kind 3
      {2493 + 1, 3, 2, false},  // floor item 1: size kind 5
      {2556 + 5, 2, 1, false},  // shelf item 5: size kind 2
      {2556 + 0, 1, 1, false},  // shelf item 0
      {2507 + 37, 3, 3, true},  // wall item 37: size kind 6
      {2507 + 3, 1, 2, true},   // wall item 3: size kind 1
      {2507 + 29, 3, 1, true},  // wall item 29: size kind 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    igGroup* root = Root(c.file);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getName(), "roomItem");
    const Math::igAABox box = Bound(root);
    const float halfWidth = 0.75f * static_cast<float>(c.columns);
    const float halfDepth = 0.75f * static_cast<float>(c.rows);
    EXPECT_GE(box._min.x, -halfWidth);
    EXPECT_LE(box._max.x, halfWidth);
    EXPECT_GT(box._max.x - box._min.x, halfWidth) << "fills more than half its cells";
    if (c.wall) {
      EXPECT_GE(box._min.y, -halfDepth);
      EXPECT_LE(box._max.y, halfDepth);
      EXPECT_GT(box._max.y - box._min.y, halfDepth);
      EXPECT_FLOAT_EQ(box._min.z, 0.0f) << "against the wall";
      EXPECT_LT(box._max.z, 0.5f);
    } else {
      EXPECT_FLOAT_EQ(box._min.y, 0.0f) << "standing on its surface";
      EXPECT_GT(box._max.y, 0.3f);
      EXPECT_GE(box._min.z, -halfDepth);
      EXPECT_LE(box._max.z, halfDepth);
    }
    Unload(c.file);
  }
}

TEST_F(KruRoomItems, FireItemsCarryTheirFireNodes) {
  const auto node = [](igGroup* root, const char* name) {
    return igNode::findNamedNode(root, name, igTransform::getClassMeta());
  };
  igGroup* root = Root(2556 + 2);  // shelf item 2: one fire
  ASSERT_NE(root, nullptr);
  EXPECT_NE(node(root, "ef_fire01"), nullptr);
  EXPECT_EQ(node(root, "ef_fire02"), nullptr);
  Unload(2556 + 2);
  root = Root(2507 + 18);  // wall item 18: two fires
  ASSERT_NE(root, nullptr);
  EXPECT_NE(node(root, "ef_fire02"), nullptr);
  EXPECT_NE(node(root, "ef_fire03"), nullptr);
  EXPECT_EQ(node(root, "ef_fire01"), nullptr);
  Unload(2507 + 18);
  for (int file : {2493, 2556 + 3, 2507 + 17}) {
    root = Root(file);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(node(root, "ef_fire01"), nullptr) << file;
    EXPECT_EQ(node(root, "ef_fire02"), nullptr) << file;
    Unload(file);
  }
}

}  // namespace
}  // namespace Gap::Sg::discgen
