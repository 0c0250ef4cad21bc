// Set-up's steps that reach the room view, the decoration, the singer, the
// camera control and the music.
#include "game/app/CDlcCatalogue.h"
#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/scene/CModelObject.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CMyRoomResources.h"
#include "game/hub/core/CMyRoomSelection.h"
#include "game/hub/core/CThumbnailSprites.h"
#include "game/hub/core/HubSharedOps.h"
#include "game/stage/CKruPvChara.h"

namespace MyRoom {
namespace {

// Extra-content modules follow the built-in ones by the item number of
// category 2.
constexpr int32_t kModuleCategory = 2;

// An extra module's package holds its body and head; the hub's motion sets
// of its character stay on the disc.
void SetExtraFlags(stage::CKruPvChara& singer, bool on) {
  GetKruFile().SetLoaderExtraArchive(on);
  singer.SetActorFilesExtra(on);
  singer.SetMotionFilesExtra(false);
}

}  // namespace

bool CMyRoom::ReadLayoutModel() {
  if (layoutModel == nullptr) return true;
  stage::CModelObject::NodeRef node;
  stage::CModelObject::Load(node, layoutModel, kLayoutModelFile, stage::kPlayNone, false, false);
  if (!node) return false;
  // A failed read ends with a model without scene: the view then keeps the
  // identity places and the reset cameras rather than waiting for nodes
  // that cannot come.
  view.Load(layoutModel->GetSceneInfo());
  layoutModel->Release();
  delete layoutModel;
  layoutModel = nullptr;
  return true;
}

void CMyRoom::ResetDecorationLoad() { decoration.ResetLoad(); }

bool CMyRoom::LoadDecoration() { return decoration.Load(); }

void CMyRoom::CreateHubSprites() { MyRoom::CreateHubSprites(); }

bool CMyRoom::CheckFirstSingerContent() {
  return dlcCheck.CheckEntry(*mode, kModuleCategory, save->GetFirstSelectionId() - kBuiltInModules);
}

bool CMyRoom::IsFirstSingerContentPresent() const {
  return dlcCheck.GetResult() && IsExtraEntryUsable(save->GetFirstSelectionEntry());
}

void CMyRoom::SetFirstSingerFiles() {
  SetSingerFiles(save->GetFirstSelectionId(), true, &save->GetFirstSelectionEntry());
}

void CMyRoom::SetSingerFiles(int32_t module, bool first, const SaveEntry* entry) {
  stage::CKruPvChara* chosen = first ? singer : secondSinger;
  if (chosen == nullptr || save == nullptr) return;
  const bool extra = IsExtraModule(module) && entry != nullptr;
  // The selection block: an extra module keeps its entry, a built-in one
  // the entry it had.
  const SaveEntry kept = extra ? *entry : first ? save->GetFirstSelectionEntry() : save->GetSecondSelectionEntry();
  if (first) {
    save->SetFirstSelection(module, kept);
  } else {
    save->SetSecondSelection(module, kept);
  }
  SingerFiles files{};
  bool known = false;
  if (extra) {
    const CDlcCatalogue& catalogue = GetDlcCatalogue();
    // The package's first group holds the body, its second the head.
    known = GetExtraSingerFiles(*entry, catalogue.GetFileIndex(0, 0), catalogue.GetFileIndex(1, 0), files);
  } else {
    SetExtraFlags(*chosen, false);
    known = GetBuiltInSingerFiles(module, files);
  }
  // A module the tables cannot place keeps the singer's last files; the
  // load result then decides.
  if (!known) return;
  // The last module worn by the character.
  if (first && extra) {
    save->SetRoomModuleAt(files.character, module);
    save->SetRoomEntry(files.character, *entry);
  } else if (first) {
    save->SetRoomModule(module);
  }
  chosen->SetFiles(files.body, files.bodyMotion, files.head, files.headMotion);
  if (extra) SetExtraFlags(*chosen, true);
}

bool CMyRoom::LoadFirstSinger() { return LoadSinger(true); }

bool CMyRoom::LoadSinger(bool first) {
  stage::CKruPvChara* chosen = first ? singer : secondSinger;
  if (chosen == nullptr) return true;
  if (!chosen->Load(false)) return false;
  if (!GetKruFile().IsLoadOk()) return true;
  chosen->ChangeMotion(0, Now(), true, true, 0.0f);
  SetExtraFlags(*chosen, false);
  return true;
}

bool CMyRoom::IsFirstSingerLoadOk() const { return GetKruFile().IsLoadOk(); }

void CMyRoom::StartCameraControl() { cameraControl.Init(view.baseCamera, true); }

void CMyRoom::StartHubMusic(int32_t track) { music.PlayTrack(track, -1.0f); }

void CMyRoom::ResetContentCheck() { dlcCheck.Reset(); }

}  // namespace MyRoom
