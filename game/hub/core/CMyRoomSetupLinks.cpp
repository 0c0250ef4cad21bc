// Set-up's steps that reach the room view, the decoration, the singer, the
// camera control and the music.
#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CMyRoomResources.h"
#include "game/hub/core/CMyRoomSelection.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CModelObject.h"
#include "game/stage/CharaTables.h"

namespace MyRoom {
namespace {

// Singer file ids of a built-in module m with character c and variant v.
constexpr int32_t kBodyFileBase = 157;
constexpr int32_t kHeadFileBase = 564;
constexpr int32_t kHubMotionSetBase = 263;
constexpr int32_t kHeadMotionBase = 670;
constexpr int32_t kNoHeadMotionVariant = 3;

}  // namespace

bool CMyRoom::ReadLayoutModel() {
  if (layoutModel == nullptr) return true;
  stage::CModelObject::NodeRef node;
  stage::CModelObject::Load(node, layoutModel, kLayoutModelFile, stage::kPlayNone, false, false);
  if (!node) return false;
  // A failed read ends with a model without scene: the room then keeps the
  // reset camera and identity positions rather than waiting for nodes that
  // cannot come.
  if (!layoutModel->GetSceneInfo()) ResetCameraRecord(GetGameData().GetCameraRecord());
  layoutModel->Release();
  delete layoutModel;
  layoutModel = nullptr;
  return true;
}

void CMyRoom::ResetDecorationLoad() { GetObjectPool().ResetLoadState(); }

bool CMyRoom::LoadDecoration() {
  const PoolLoadDescriptor descriptor = {stage::kPlayLoop, 0, 0, {0, 0}};
  if (GetObjectPool().LoadGroup(kDecorationFile, kDecorationGroup, 1, descriptor, 0, false) == 0) return false;
  GetObjectPool().ResetLoadState();
  return true;
}

void CMyRoom::CreateHubSprites() {}

bool CMyRoom::CheckFirstSingerContent() { return true; }

bool CMyRoom::IsFirstSingerContentPresent() const { return IsExtraEntryUsable(save->GetFirstSelectionEntry()); }

void CMyRoom::SetFirstSingerFiles() {
  const int32_t module = save->GetFirstSelectionId();
  if (IsExtraModule(module)) return;
  const int32_t character = stage::GetSongTableValue(module);
  const int32_t variant = stage::GetSongTableValueB(module);
  GetKruFile().SetLoaderExtraArchive(false);
  singer->SetActorFilesExtra(false);
  singer->SetMotionFilesExtra(false);
  const int32_t headMotion = variant == kNoHeadMotionVariant ? -1 : kHeadMotionBase + 3 * character + variant;
  singer->SetFiles(module + kBodyFileBase, kHubMotionSetBase + character, module + kHeadFileBase, headMotion);
}

bool CMyRoom::LoadFirstSinger() {
  if (IsExtraModule(save->GetFirstSelectionId())) return true;
  if (!singer->Load(false)) return false;
  if (!GetKruFile().IsLoadOk()) return true;
  singer->ChangeMotion(0, mode != nullptr ? static_cast<int64_t>(mode->absoluteTime) : 0, true, true, 0.0f);
  return true;
}

bool CMyRoom::IsFirstSingerLoadOk() const {
  // Extra modules load through the extra-content check once it is there.
  return !IsExtraModule(save->GetFirstSelectionId()) && GetKruFile().IsLoadOk();
}

void CMyRoom::StartCameraControl() {}

void CMyRoom::StartHubMusic(int32_t) {}

void CMyRoom::ResetContentCheck() {}

}  // namespace MyRoom
