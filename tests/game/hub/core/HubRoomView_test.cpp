// The room view read from a scene built in code: the named places and the
// four cameras with their aims and planes, the game data's camera record,
// and the fallbacks when the scene, a place or a camera node is missing.
#include "game/hub/core/HubRoomView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igCamera.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igTransform.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace MyRoom {
namespace {

using Gap::Sg::igCamera;
using Gap::Sg::igGroup;
using Gap::Sg::igTransform;

class RoomViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gap::Sg::testing::startSgCore();
    scene.adopt(Gap::Sg::igSceneInfo::instantiateFromPool(nullptr));
    auto* root = igGroup::instantiateFromPool(nullptr);
    scene->setSceneGraph(root);
    root->release();
    this->root = root;
  }
  // A transform named `name` under `parent` moved to x.
  igTransform* AddTransform(igGroup* parent, const char* name, float x) {
    auto* node = igTransform::instantiateFromPool(nullptr);
    node->setName(name);
    node->_m.m[12] = x;
    parent->appendChild(node);
    node->release();
    return node;
  }
  // Camera `name` at x, its aim at aimX, its shape with `fov`, near 1, far
  // 100.
  void AddCamera(const char* name, float x, float aimX, float fov, bool withShape = true) {
    igTransform* camera = AddTransform(root, name, x);
    AddTransform(root, (std::string(name) + "_aim").c_str(), aimX);
    if (!withShape) return;
    auto* shape = igCamera::instantiateFromPool(nullptr);
    shape->setName((std::string(name) + "Shape").c_str());
    shape->_horizontalFieldOfView = fov;
    shape->_nearPlane = 1.0f;
    shape->_farPlane = 100.0f;
    camera->appendChild(shape);
    shape->release();
  }
  static void ExpectReset(const CameraRecord& record, const char* what) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(record.matrix[r][c], r == c ? 1.0f : 0.0f) << what;
    for (float v : record.vector) EXPECT_FLOAT_EQ(v, 0.0f) << what;
    EXPECT_FLOAT_EQ(record.fieldOfView, 54.43f) << what;
    EXPECT_FLOAT_EQ(record.nearPlane, 0.2f) << what;
    EXPECT_FLOAT_EQ(record.farPlane, 500.0f) << what;
  }
  static bool IsIdentity(const Gap::Math::igMatrix44f& m) {
    for (int i = 0; i < 16; ++i)
      if (m.m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
    return true;
  }

  Gap::Core::igSmartPointer<Gap::Sg::igSceneInfo> scene;
  igGroup* root = nullptr;
};

TEST_F(RoomViewTest, ReadsPlacesAndCamerasByName) {
  AddTransform(root, "loc_base", 1.0f);
  AddTransform(root, "loc_main", 2.0f);
  AddTransform(root, "loc_sub", 3.0f);
  AddCamera("camera_base_00", 10.0f, 11.0f, 40.0f);
  AddCamera("camera_zoomin_00", 20.0f, 21.0f, 30.0f);
  AddCamera("camera_zoomout_00", 30.0f, 31.0f, 60.0f);
  AddCamera("camera_base_01", 40.0f, 41.0f, 50.0f);
  CRoomView view;
  view.Load(scene.get());
  EXPECT_FLOAT_EQ(view.base.m[12], 1.0f);
  EXPECT_FLOAT_EQ(view.main.m[12], 2.0f);
  EXPECT_FLOAT_EQ(view.sub.m[12], 3.0f);
  const struct {
    const CameraRecord* record;
    float x, aim, fov;
  } cameras[] = {{&view.baseCamera, 10.0f, 11.0f, 40.0f},
                 {&view.zoomInCamera, 20.0f, 21.0f, 30.0f},
                 {&view.zoomOutCamera, 30.0f, 31.0f, 60.0f},
                 {&view.altCamera, 40.0f, 41.0f, 50.0f}};
  for (const auto& c : cameras) {
    EXPECT_FLOAT_EQ(c.record->matrix[3][0], c.x);
    EXPECT_FLOAT_EQ(c.record->vector[0], c.aim);
    EXPECT_FLOAT_EQ(c.record->fieldOfView, c.fov);
    EXPECT_FLOAT_EQ(c.record->nearPlane, 1.0f);
    EXPECT_FLOAT_EQ(c.record->farPlane, 100.0f);
  }
  const CameraRecord& game = GetGameData().GetCameraRecord();
  EXPECT_FLOAT_EQ(game.matrix[3][0], 40.0f) << "the alternative camera goes to the game data";
  EXPECT_FLOAT_EQ(game.fieldOfView, 50.0f);
}

// A room file without its camera nodes, or no room file at all, gives the
// reset camera and identity places rather than reading through nothing.
TEST_F(RoomViewTest, MissingNodesGiveResetCamerasAndIdentityPlaces) {
  AddTransform(root, "loc_main", 2.0f);
  AddCamera("camera_base_00", 10.0f, 11.0f, 40.0f, false);  // no shape
  AddCamera("camera_zoomin_00", 20.0f, 21.0f, 30.0f);
  CRoomView view;
  view.Load(scene.get());
  EXPECT_TRUE(IsIdentity(view.base));
  EXPECT_FALSE(IsIdentity(view.main));
  EXPECT_TRUE(IsIdentity(view.sub));
  ExpectReset(view.baseCamera, "a camera without its shape");
  EXPECT_FLOAT_EQ(view.zoomInCamera.fieldOfView, 30.0f);
  ExpectReset(view.zoomOutCamera, "a camera without nodes");
  ExpectReset(view.altCamera, "the alternative camera");

  view.Load(nullptr);
  EXPECT_TRUE(IsIdentity(view.main)) << "no scene";
  ExpectReset(view.zoomInCamera, "no scene");
  ExpectReset(GetGameData().GetCameraRecord(), "the game data's record");

  Gap::Core::igSmartPointer<Gap::Sg::igSceneInfo> empty;
  empty.adopt(Gap::Sg::igSceneInfo::instantiateFromPool(nullptr));
  view.Load(empty.get());
  ExpectReset(view.baseCamera, "a scene without a graph");
}

}  // namespace
}  // namespace MyRoom
