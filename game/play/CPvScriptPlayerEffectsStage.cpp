// The script's camera, stage and picture instructions. Picture and stage
// slots are 1-based in the script.
#include <cmath>
#include <cstdio>

#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/sg/igSceneInfo.h"
#include "game/app/CGameData.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CPvScriptPlayer.h"
#include "game/play/CPvScriptPlayerEffects.h"
#include "game/stage/CPropManager.h"
#include "game/stage/CStageManager.h"

namespace play {

namespace {

// The camera source that names the current stage's own scene.
constexpr int32_t kStageCameraSource = 2;
constexpr int32_t kSongCameraSource = 0;

}  // namespace

bool CPvScriptPlayer::ExecuteStageEffect(int32_t opcode, const int32_t* p, int64_t now, int64_t seekAgo) {
  switch (opcode) {
    case kOpPictureFadeIn:
      if (stages_ != nullptr) stages_->FadePictureIn(p[0] - 1, PvThousandths(p[1]));
      return true;
    case kOpPictureHide:
      if (stages_ != nullptr) stages_->HidePicture(p[0] - 1);
      return true;
    case kOpPictureSlideOut:
      if (stages_ != nullptr) stages_->SlidePictureOut(p[0] - 1, p[1], PvThousandths(p[2]));
      return true;
    case kOpPictureFadeOut:
      if (stages_ != nullptr) stages_->FadePictureOut(p[0] - 1, PvThousandths(p[1]));
      return true;
    case kOpFixedCamera:
      // In edit play the edit's camera rules.
      if (editData_ != nullptr || camera_ == nullptr) return true;
      camera_->UnbindAnimation();
      if (layers_ != nullptr) layers_->ClearProjectionOverride();
      camera_->SetEye(PvThousandths(p[0]), PvThousandths(p[1]), PvThousandths(p[2]));
      camera_->SetTarget(PvThousandths(p[3]), PvThousandths(p[4]), PvThousandths(p[5]));
      camera_->SetUp(0.0f, 1.0f, 0.0f);
      camera_->Update(now);
      return true;
    case kOpCameraAnimation: {
      if (camera_ == nullptr) return true;
      const int32_t source = p[0];
      char text[32];
      std::snprintf(text, sizeof(text), "camera_%02dShape", p[1]);
      Gap::Core::igStringRef name;
      name.adopt(Gap::Core::igInternShared(text));
      Gap::Core::igSmartPointer<Gap::Sg::igSceneInfo> scene;
      if (source == kStageCameraSource && stages_ != nullptr) scene = stages_->GetSceneInfo(-1);
      // The song camera runs from one anchor however often it is bound, so
      // that its cuts stay on its own timeline; the others from their
      // instruction's time.
      int64_t start = seekAgo == kNotSeeking ? now : now - seekAgo;
      if (source == kSongCameraSource) {
        // A seek anchors it at script time 0, where the song camera starts.
        const int64_t target = std::llround(static_cast<double>(currentTime_) * 1e9);
        if (cameraAnchor_ == 0) cameraAnchor_ = seekAgo == kNotSeeking ? now : now - target;
        start = cameraAnchor_;
      }
      Gap::Math::igMatrix44f projection;
      if (camera_->BindAnimation(scene, source, name, projection, start) && layers_ != nullptr) {
        layers_->SetProjection(projection);
      }
      camera_->Update(now);
      return true;
    }
    case kOpStage: {
      if (stages_ == nullptr || (gameData_ != nullptr && gameData_->GetColoredBackground())) return true;
      const int32_t slot = p[0] - 1;
      if (slot == -1) {
        stages_->HideAll();
      } else {
        stages_->Select(slot, now);
        if (props_ != nullptr) {
          props_->SetStartTime(-1, 0);
          props_->SetAnchor(-1, now);
          props_->RestoreOffset(-1);
          if (IsEditPlay()) {
            for (int32_t prop = 0; prop < stage::kPropSlotCount; ++prop)
              props_->PlayAnimation(prop, 0, now, -1.0f, true);
          }
        }
        // Edit play restarts the stage's own animation with it.
        if (IsEditPlay() && stages_->IsUsed(slot)) stages_->GetModel(slot).PlayAnimation(0, now, -1.0f, true);
      }
      if (gameData_ != nullptr && gameData_->GetPlayType() > kPlayEditPreview) editInfo_[kInfoStageSlot] = slot;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace play
