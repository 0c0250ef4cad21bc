/*
 * Checks that the camera record held in the game data reaches both the render layers and the scene
 * camera. The test resets the camera and the override, fills the record, calls ApplyStageSettings
 * once and reads the results back. The projection must equal the one from MakePerspectiveDeg in
 * each element, while eye, target and up are compared within 1e-4 after the camera's Update.
 */
#include "game/stage/ApplyStageSettings.h"

#include <gtest/gtest.h>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "game/app/CGameData.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/scene/Perspective.h"

namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

void ExpectVec(const igVec3f& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
  EXPECT_NEAR(v.z, z, 1e-4f);
}

TEST(ApplyStageSettingsTest, TheCameraRecordBecomesTheProjectionAndTheLookAt) {
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  camera.Init();
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  layers.ClearProjectionOverride();

  CameraRecord& record = GetGameData().GetCameraRecord();
  ResetCameraRecord(record);
  // 0.36 + 0.64 = 1, so this is a unit vector, and it stands at right angles to the view along -z;
  // it can therefore come back unchanged as the world up.
  record.matrix[1][0] = 0.6f;  // up: +y tilted towards +x
  record.matrix[1][1] = 0.8f;
  record.matrix[3][0] = 2.0f;  // eye
  record.matrix[3][1] = 3.0f;
  record.matrix[3][2] = 12.0f;
  record.vector[0] = 2.0f;  // target, straight ahead of the eye
  record.vector[1] = 3.0f;
  record.vector[2] = 0.0f;
  record.fieldOfView = 40.0f;
  record.nearPlane = 0.5f;
  record.farPlane = 300.0f;

  ApplyStageSettings();

  igMatrix44f expected;
  stage::MakePerspectiveDeg(expected, 40.0f, -1.0f, 480.0f / 272.0f, 0.5f, 300.0f);
  EXPECT_TRUE(layers.IsProjectionOverridden());
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(layers.GetCameraProjection()(r, c), expected(r, c)) << r << ", " << c;

  camera.Update(0);
  igVec3f v;
  camera.GetWorldEye(v);
  ExpectVec(v, 2.0f, 3.0f, 12.0f);
  camera.GetTarget(v);
  ExpectVec(v, 2.0f, 3.0f, 0.0f);
  camera.GetWorldUp(v);
  ExpectVec(v, 0.6f, 0.8f, 0.0f);
}

}  // namespace
