// The edit singers' instructions of edit play: they act on the current
// singer through the edit data, and record their values for the edit
// information overlay.
#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "game/play/CPvScriptPlayerEffects.h"
#include "game/stage/CKruPvChara.h"

namespace play {

namespace {

// Seconds the edit's face changes take.
constexpr float kEditFaceSeconds = 0.1f;

}  // namespace

bool CPvScriptPlayer::ExecuteEditEffect(int32_t opcode, const int32_t* p, int64_t now, int64_t at) {
  const int32_t singer = currentSinger_;
  const bool overlay = gameData_ != nullptr && gameData_->GetPlayType() > kPlayEditPreview;
  int32_t* info = &editInfo_[singer * kInfoSingerValues];
  switch (opcode) {
    case kOpEditSingerMotion: {
      if (editData_ != nullptr) {
        // The word three places before the opcode tells a restart.
        const auto pc = static_cast<int32_t>(p - words_) - 1;
        const bool force = pc >= 3 && words_[pc - 3] == 0;
        editData_->SetSingerMotion(singer, p[0], at, PvThousandths(p[1]), PvThousandths(p[3]), p[2] != 0, force);
      }
      if (overlay) info[kInfoMotion] = p[0];
      return true;
    }
    case kOpEditExpression:
      if (editData_ != nullptr) editData_->SetSingerExpression(singer, p[0]);
      info[kInfoExpression] = p[0];
      return true;
    case kOpEditFaceValue:
      if (editData_ != nullptr) editData_->SetSingerFaceValue(singer, p[0], kEditFaceSeconds);
      info[kInfoFaceValue] = p[0];
      return true;
    case kOpEditShown:
      if (editData_ != nullptr) editData_->SetSingerShown(singer, p[0] != 0 ? 1 : 0);
      return true;
    case kOpEditAutoFace:
      if (editData_ != nullptr) editData_->SetSingerAutoFace(singer, p[0]);
      return true;
    case kOpEditSingerSetting:
      info[kInfoSetting] = p[0];
      return true;
    case kOpEditHandItems:
      if (editData_ != nullptr) editData_->SetSingerHandItems(singer, p[0]);
      info[kInfoHandItems] = p[0];
      return true;
    case kOpEditStageEffect:
      if (editData_ != nullptr) editData_->PlayStageEffect(p[0], now, PvThousandths(p[1]));
      editInfo_[kInfoStageEffect] = p[0];
      return true;
    case kOpEditSingerEnabled:
      if (editData_ != nullptr) editData_->SetSingerEnabled(singer, p[0] != 0);
      if (scene_ != nullptr) scene_->SetSingerUpdate(singer, p[0] != 0);
      if (singers_[singer] != nullptr) singers_[singer]->SetShownFlag(p[0] != 0 ? 1 : 0);
      return true;
    case kOpEditExtraModel:
      if (editData_ != nullptr) editData_->SetSingerAttachment(singer, p[0] != 0);
      info[kInfoExtraModel] = p[0] != 0 ? 1 : 0;
      return true;
    case kOpEditCamera:
    case kOpEditMove:
      // The edit's playback moves the camera and the singers.
      return true;
    default:
      return false;
  }
}

void CPvScriptPlayer::StartEditCameraMove(const int32_t* p) {
  if (editData_ == nullptr) return;
  // Words: duration (ms); eye, target and up of the first key, then of the
  // second (thousandths); ease point and ease strength (thousandths).
  auto vector = [p](int32_t first) {
    return Gap::Math::igVec3f(PvThousandths(p[first]), PvThousandths(p[first + 1]), PvThousandths(p[first + 2]));
  };
  const CKruEditData::CameraKey from{vector(1), vector(4), vector(7)};
  const CKruEditData::CameraKey to{vector(10), vector(13), vector(16)};
  editData_->StartCameraMove(from, to, PvThousandths(p[0]), PvThousandths(p[19]), PvThousandths(p[20]));
}

}  // namespace play
