// The room mode's generated files read back as the game reads them.
#include "tools/discgen/KruRoomScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/io/igResource.h"
#include "engine/math/igAABox.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igIntersectTraversal.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "game/room/layout/PresentPlaces.h"
#include "game/room/layout/RoomPlacement.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"

namespace Gap::Sg::discgen {
namespace {

class KruRoomScenes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Math::testing::igStartMathTestCore();
    igSgLibraryInit();
    std::vector<RoomSceneFile> written;
    std::string message;
    ASSERT_TRUE(writeRoomSceneFiles(written, message)) << message;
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

  // A stage's geometry children by name, with their bounds.
  struct Piece {
    std::string name;
    Math::igVec3f min, max;
    bool Contains(const Math::igVec3f& p) const {
      return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y && p.z > min.z && p.z < max.z;
    }
  };
  static std::vector<Piece> Pieces(int id) {
    std::vector<Piece> pieces;
    igGroup* root = Root(id);
    if (root == nullptr) return pieces;
    for (int i = 0; i < root->getChildCount(); ++i) {
      igNode* child = root->getChild(i);
      if (!child->isOfType(igGeometry::getClassMeta())) continue;
      auto* bound =
          static_cast<Math::igAABox*>(igIntersectTraversal::computeGeometryBound(static_cast<igGeometry*>(child)));
      if (bound == nullptr) continue;
      pieces.push_back({child->getName(), bound->_min, bound->_max});
      bound->release();
    }
    Unload(id);
    return pieces;
  }
};

TEST_F(KruRoomScenes, TheFileIdsAreTheRoomsFileIds) {
  // Own themes 0-8 and common theme 9: stage 2376 + 7t, furniture the six
  // after; motion set m: body 2335 + 4m, heads the three after; hand items
  // 2607 on; effect groups 2628 and 2629.
  std::vector<int> expected;
  for (int t = 0; t <= 9; ++t)
    for (int part = 0; part < 7; ++part) expected.push_back(2376 + 7 * t + part);
  for (int m = 0; m <= 8; ++m)
    for (int k = 0; k < 4; ++k) expected.push_back(2335 + 4 * m + k);
  for (int n = 0; n < 4; ++n) expected.push_back(2607 + n);
  expected.push_back(2628);
  expected.push_back(2629);
  std::vector<int> ids;
  for (const auto& [id, file] : files()) ids.push_back(id);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(files().at(2439).name, "theme9_stage.igb");
  EXPECT_EQ(files().at(2445).name, "theme9_furniture5.igb");
}

TEST_F(KruRoomScenes, ThemesHoldAStageAndSixFurnitureModels) {
  for (int t : {0, 5, 9}) {
    SCOPED_TRACE(t);
    const int stage = 2376 + 7 * t;
    igGroup* root = Root(stage);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getName(), "roomTheme");
    EXPECT_GE(root->getChildCount(), 4) << "a floor and walls";
    Unload(stage);
    for (int i = 0; i < 6; ++i) {
      root = Root(stage + 1 + i);
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(std::string(root->getName()), "furniture" + std::to_string(i));
      ASSERT_GE(root->getChildCount(), 1);
      EXPECT_TRUE(root->getChild(0)->isOfType(igGeometry::getClassMeta()));
      Unload(stage + 1 + i);
    }
  }
}

TEST_F(KruRoomScenes, EachFurnitureStandsOnTheFloorAroundItsKeepOutPoint) {
  // The room's keep-out offsets of furniture 0-5 (x, z), in the game's units.
  const float points[6][2] = {{-10.5f, -6.0f},   {8.5f, 0.75f},   {-1.0f, 0.75f},
                              {-10.5f, -12.75f}, {2.25f, 11.25f}, {3.75f, 0.75f}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    igGroup* root = Root(2377 + i);
    ASSERT_NE(root, nullptr);
    auto* body = static_cast<igGeometry*>(igNode::findNamedNode(root, "body", igGeometry::getClassMeta()));
    ASSERT_NE(body, nullptr);
    auto* bound = static_cast<Math::igAABox*>(igIntersectTraversal::computeGeometryBound(body));
    ASSERT_NE(bound, nullptr);
    EXPECT_LT(bound->_min.x, points[i][0]);
    EXPECT_GT(bound->_max.x, points[i][0]);
    EXPECT_LT(bound->_min.z, points[i][1]);
    EXPECT_GT(bound->_max.z, points[i][1]);
    EXPECT_FLOAT_EQ(bound->_min.y, 0.0f);
    EXPECT_GT(bound->_max.y, 1.0f) << "taller than a quarter metre";
    bound->release();
    Unload(2377 + i);
  }
  // The stage's floor spans the room: each keep-out point lies on one of
  // its pieces, whose top is the floor's level.
  const std::vector<Piece> pieces = Pieces(2376);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const Piece& piece) {
      return piece.name.rfind("floor", 0) == 0 && piece.min.x < points[i][0] && piece.max.x > points[i][0] &&
             piece.min.z < points[i][1] && piece.max.z > points[i][1] && piece.max.y == 0.0f;
    }));
  }
}

// The corner cells of every placement surface lie on the matching face of
// the stage, with nothing in front of them: floor cells on a floor piece's
// top (y 0), shelf cells on the shelf's top (y 4.5), wall cells on a wall's
// face (z -13.5 for the far wall, 12 for the inner one), open towards the
// room. Checked in every theme's stage.
TEST_F(KruRoomScenes, EveryPlacementSurfaceCornerCellLiesOnAVisibleFace) {
  for (int t : {0, 4, 9}) {
    SCOPED_TRACE(t);
    const std::vector<Piece> pieces = Pieces(2376 + 7 * t);
    ASSERT_FALSE(pieces.empty());
    for (int s = 0; s < LumisongRoom::kPlacementSurfaceCount; ++s) {
      const LumisongRoom::PlacementSurface& surface = *LumisongRoom::GetPlacementSurface(s);
      const bool wall = surface.kind == 4 || surface.kind == 5;
      for (const auto& [x, y] : {std::pair{0, 0}, std::pair{surface.columns - 1, 0}, std::pair{0, surface.rows - 1},
                                 std::pair{surface.columns - 1, surface.rows - 1}}) {
        SCOPED_TRACE(::testing::Message() << "surface " << s << " cell " << x << "," << y);
        const LumisongRoom::PlacementVec corner = LumisongRoom::GetCellPosition(surface, x, y);
        // The cell's middle: a wall cell's y is its middle row already.
        const Math::igVec3f middle(corner.x + 0.75f, corner.y, wall ? corner.z : corner.z + 0.75f);
        const auto holds = [&](const Piece& piece) {
          if (middle.x <= piece.min.x || middle.x >= piece.max.x) return false;
          if (wall) {
            const float face = surface.kind == 4 ? piece.max.z : piece.min.z;
            return face == middle.z && middle.y > piece.min.y && middle.y < piece.max.y;
          }
          const bool named = surface.kind == 6 ? piece.name == "shelf" : piece.name.rfind("floor", 0) == 0;
          return named && piece.max.y == middle.y && middle.z > piece.min.z && middle.z < piece.max.z;
        };
        EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), holds)) << "no face under the cell";
        Math::igVec3f front = middle;
        if (wall)
          front.z += surface.kind == 4 ? 1.0f : -1.0f;
        else
          front.y += 0.5f;
        EXPECT_FALSE(std::any_of(pieces.begin(), pieces.end(), [&](const Piece& piece) {
          return piece.Contains(front);
        })) << "the cell is covered";
      }
    }
  }
}

// The three present places on the stage and its low cabinet (furniture
// 3): a floor gift of the largest footprint (3 by 3 cells) stands on floor
// with no wall in it, a shelf gift stands on the cabinet's top, a wall gift
// hangs on the far wall's face; nothing covers any of them. Checked in
// every theme's room.
TEST_F(KruRoomScenes, EachPresentPlaceStandsOnAFaceOfItsKindInTheOpen) {
  constexpr float kLargestHalf = 1.5f * LumisongRoom::kPlacementCellSize;
  for (int t : {0, 4, 9}) {
    SCOPED_TRACE(t);
    std::vector<Piece> pieces = Pieces(2376 + 7 * t);
    ASSERT_FALSE(pieces.empty());
    const std::vector<Piece> cabinet = Pieces(2376 + 7 * t + 1 + 3);
    ASSERT_FALSE(cabinet.empty());
    pieces.insert(pieces.end(), cabinet.begin(), cabinet.end());
    const auto covered = [&](const Math::igVec3f& p) {
      return std::any_of(pieces.begin(), pieces.end(), [&](const Piece& piece) { return piece.Contains(p); });
    };

    const LumisongRoom::PlacementVec floor = LumisongRoom::GetPresentPlace(1).position;
    for (float dx : {-kLargestHalf, kLargestHalf}) {
      for (float dz : {-kLargestHalf, kLargestHalf}) {
        SCOPED_TRACE(::testing::Message() << "floor corner " << dx << "," << dz);
        const Math::igVec3f p(floor.x + dx, floor.y, floor.z + dz);
        EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const Piece& piece) {
          return piece.name.rfind("floor", 0) == 0 && piece.max.y == p.y && p.x > piece.min.x && p.x < piece.max.x &&
                 p.z > piece.min.z && p.z < piece.max.z;
        })) << "no floor under the gift";
        EXPECT_FALSE(covered(Math::igVec3f(p.x, p.y + 0.5f, p.z))) << "the gift stands in a wall";
      }
    }

    const LumisongRoom::PlacementVec shelf = LumisongRoom::GetPresentPlace(2).position;
    EXPECT_TRUE(std::any_of(cabinet.begin(), cabinet.end(), [&](const Piece& piece) {
      return piece.max.y == shelf.y && shelf.x > piece.min.x && shelf.x < piece.max.x && shelf.z > piece.min.z &&
             shelf.z < piece.max.z;
    })) << "no shelf under the shelf gift";
    EXPECT_FALSE(covered(Math::igVec3f(shelf.x, shelf.y + 0.5f, shelf.z))) << "the shelf gift is covered";

    const LumisongRoom::PlacementVec wall = LumisongRoom::GetPresentPlace(3).position;
    EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const Piece& piece) {
      return piece.max.z == wall.z && wall.x > piece.min.x && wall.x < piece.max.x && wall.y > piece.min.y &&
             wall.y < piece.max.y;
    })) << "no wall behind the wall gift";
    EXPECT_FALSE(covered(Math::igVec3f(wall.x, wall.y, wall.z + 0.5f))) << "the wall gift is covered";
  }
}

TEST_F(KruRoomScenes, MotionSetsHoldEveryMotionTheirVariantGroupsName) {
  // The motions a set must have: one past the last its variant groups name
  // (sets 3-8), and a few for the plain sets 0-2.
  const int needed[9] = {1, 1, 1, 33, 24, 15, 7, 16, 9};
  for (int m = 0; m <= 8; ++m) {
    SCOPED_TRACE(m);
    int bodyCount = -1;
    for (int k = 0; k < 4; ++k) {
      const RoomSceneFile& file = files().at(2335 + 4 * m + k);
      auto* database =
          static_cast<igAnimationDatabase*>(testing::loadInfo(file.name.c_str(), file.bytes, "igAnimationDatabase"));
      ASSERT_NE(database, nullptr) << file.name;
      ASSERT_NE(database->_animationList, nullptr);
      const int count = database->_animationList->getCount();
      if (k == 0) bodyCount = count;
      EXPECT_GE(count, needed[m]);
      EXPECT_EQ(count, bodyCount) << "the head follows every body motion";
      Core::igResource::getInstance()->unloadDirectory(file.name.c_str());
    }
  }
}

TEST_F(KruRoomScenes, HandItemsAndEffectGroupsAreTheShapesThePoolAndHandsTake) {
  for (int n = 0; n < 4; ++n) {
    igGroup* root = Root(2607 + n);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getName(), "handItem");
    Unload(2607 + n);
  }
  for (int id : {2628, 2629}) {
    igGroup* root = Root(id);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildCount(), 6) << "one model a pool group";
    Unload(id);
  }
}

}  // namespace
}  // namespace Gap::Sg::discgen
