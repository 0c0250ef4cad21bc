// The hub's room read back as the hub reads it: the layout model's singer
// positions and camera records by name, the room stage through the stage
// manager, the lamp through the prop manager and the reaction burst as a
// model played once. Values are the ones KruHubScenes.h promises.
#include "tools/discgen/KruHubScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/sg/igCamera.h"
#include "engine/sg/igGeometry.h"
#include "tests/tools/discgen/KruHubSceneLoad.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {
namespace {

using Math::igMatrix44f;
using Math::igVec3f;

class KruHubScenesTest : public testing::HubSceneTest {};

// `want` in metres, as the header gives places: the file holds world lengths.
void ExpectNear(const igVec3f& got, const float (&want)[3], float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, world(want[0]), tolerance);
  EXPECT_NEAR(got.y, world(want[1]), tolerance);
  EXPECT_NEAR(got.z, world(want[2]), tolerance);
}

TEST_F(KruHubScenesTest, TheLayoutNamesTheSingerPositionsAndFourCameraRecords) {
  ASSERT_TRUE(LoadModel(0, kHubLayoutFile, stage::kPlayNone));
  for (const HubSingerPlace& place : kHubSingerPlaces) {
    SCOPED_TRACE(place.name);
    igTransform* transform = Find<igTransform>(models[0], place.name);
    ASSERT_NE(transform, nullptr);
    ExpectNear(Translation(transform->_m), {place.x, place.y, place.z});
    float x = 0, y = 0, z = 0;
    igMatrix44f::getEulerAngles(transform->_m, x, y, z);
    EXPECT_NEAR(y * 57.29578f, place.yaw, 1e-3f);
    EXPECT_NEAR(x, 0.0f, 1e-5f);
    EXPECT_NEAR(z, 0.0f, 1e-5f);
  }
  for (const HubCamera& record : kHubCameras) {
    SCOPED_TRACE(record.name);
    igTransform* place = Find<igTransform>(models[0], record.name);
    igTransform* aim = Find<igTransform>(models[0], (std::string(record.name) + "_aim").c_str());
    igCamera* camera = Find<igCamera>(models[0], (std::string(record.name) + "Shape").c_str());
    ASSERT_TRUE(place && aim && camera);
    ASSERT_LE(std::string(record.name).size() + 4, 29u) << "fits the reader's name buffer";
    ExpectNear(Translation(place->_m), record.eye);
    ExpectNear(Translation(aim->_m), record.aim);
    EXPECT_FLOAT_EQ(camera->_horizontalFieldOfView, record.fieldOfView);
    EXPECT_FLOAT_EQ(camera->_nearPlane, record.nearPlane);
    EXPECT_FLOAT_EQ(camera->_farPlane, record.farPlane);
    // The scene camera made from the record (eye = the translation, target
    // = the aim, up = the transform's second row) is the transform's
    // inverse: the record looks where its node looks.
    const igVec3f up(place->_m.m[4], place->_m.m[5], place->_m.m[6]);
    EXPECT_GT(up.y, 0.9f);
    igMatrix44f view, inverse;
    igMatrix44f::makeLookAt(view, Translation(place->_m), Translation(aim->_m), up);
    igMatrix44f::invertRigid(inverse, place->_m);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(view.m[i], inverse.m[i], 1e-4f) << i;
  }
  // The base camera keeps the reset record's lens.
  EXPECT_FLOAT_EQ(kHubCameras[0].fieldOfView, 54.43f);
}

TEST_F(KruHubScenesTest, TheRoomStageLoopsWithFloorWallsAndFurniture) {
  stages.Init();
  ASSERT_EQ(Drive([&] { return stages.Load(kHubStageFile, 0); }), 0);
  ASSERT_TRUE(stages.Select(0, 0));
  const stage::CModelObject& room = stages.GetModel(0);
  EXPECT_EQ(room.GetPlayMode(), stage::kPlayLoop);
  EXPECT_EQ(room.GetEndTime(), kRoomLoopEnd);
  for (const char* part : {"floor", "backWall", "leftWall", "rightWall", "sofa", "shelf", "table"})
    EXPECT_NE(Find<igGeometry>(room, part), nullptr) << part;
}

TEST_F(KruHubScenesTest, TheLampShadeBobsInALoop) {
  props.Init(&stage::GetRenderLayers());
  ASSERT_EQ(Drive([&] { return props.Load(kHubPropFile, 0, stage::kPlayLoop, true, false); }), 0);
  const stage::CModelObject& lamp = props.GetModel(0);
  EXPECT_EQ(lamp.GetEndTime(), kLampLoopEnd);
  igTransform* shade = Find<igTransform>(lamp, "lampShade");
  ASSERT_NE(shade, nullptr);
  const float low = Translation(MatrixAt(shade, 0)).y;
  EXPECT_NEAR(Translation(MatrixAt(shade, kLampLoopEnd / 2)).y - low, world(0.1f), 1e-4f);
  EXPECT_NEAR(Translation(MatrixAt(shade, kLampLoopEnd + kLampLoopEnd / 2)).y - low, world(0.1f), 1e-4f) << "repeats";
}

TEST_F(KruHubScenesTest, TheReactionBurstGrowsOnceAndEnds) {
  ASSERT_TRUE(LoadModel(0, kHubDecorationFile, stage::kPlayOnce));
  stage::CModelObject& burst = models[0];
  EXPECT_EQ(burst.GetEndTime(), kReactionEnd);
  igTransform* star = Find<igTransform>(burst, "burst");
  ASSERT_NE(star, nullptr);
  auto scaleAt = [&](int64_t t) {
    const igMatrix44f m = MatrixAt(star, t);
    return std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2]);
  };
  EXPECT_NEAR(scaleAt(0), kBurstScales[0], 1e-4f);
  EXPECT_NEAR(scaleAt(kReactionEnd), kBurstScales[1], 1e-4f);
  EXPECT_NEAR(scaleAt(2 * kReactionEnd), kBurstScales[1], 1e-4f) << "held, not repeated";
  burst.SetStartTime(0);
  EXPECT_TRUE(burst.Update(kReactionEnd / 2));
  EXPECT_FALSE(burst.Update(kReactionEnd + kHubSecond / 10)) << "a ONCE model reports its end";
}

}  // namespace
}  // namespace Gap::Sg::discgen
