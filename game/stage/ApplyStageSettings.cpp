/*
 * Copies the game data's camera record into two shared objects: the lens values go to the render
 * layers as a projection, and the eye, target and up vector go to the scene camera. Nothing is
 * kept here, so a later change to the record needs another call.
 */
#include "game/stage/ApplyStageSettings.h"

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "game/app/CGameData.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/scene/Perspective.h"

void ApplyStageSettings() {
  const CameraRecord& record = GetGameData().GetCameraRecord();
  Gap::Math::igMatrix44f projection;
  stage::MakePerspectiveDeg(projection, record.fieldOfView, -1.0f, stage::kCameraAspect, record.nearPlane,
                            record.farPlane);
  stage::GetRenderLayers().SetProjection(projection);

  stage::CSceneCamera& camera = stage::GetSceneCamera();
  camera.SetEye(record.matrix[3][0], record.matrix[3][1], record.matrix[3][2]);
  camera.SetTargetVec(Gap::Math::igVec3f{record.vector[0], record.vector[1], record.vector[2]});
  camera.SetUp(record.matrix[1][0], record.matrix[1][1], record.matrix[1][2]);
}
