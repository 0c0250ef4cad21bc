// The hub's tear-down: everything set-up made, in the order that keeps
// shown things from pointing at freed ones.
#include "game/app/CPadState.h"
#include "game/app/scene/CModelObject.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CMyRoomResources.h"
#include "game/hub/core/CThumbnailSprites.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/CUiScrollList.h"

namespace MyRoom {
namespace {

// The music kind of the MP3 player.
constexpr uint8_t kMp3MusicKind = 1u << 1;

}  // namespace

// The null and IsInitialised tests let this run when the singers, props, stage or layout model
// were not made.
void CMyRoom::Terminate() {
  ui::GetNoticeBanner().SlideOut();
  ui::GetNoticeBanner().Reset();
  ui::GetHelpLine().Clear();
  ui::GetCaptionText().Clear();
  ui::CUiPanelSet& panels = ui::GetWidgetPanels();
  panels.HideAll();
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The sprites go before the sprite sets they draw from. A set's slot is its index in
  // kHubSpriteSets.
  DeleteHubSprites();
  for (int32_t slot = 0; slot < static_cast<int32_t>(std::size(kHubSpriteSets)); ++slot) {
    sprites.FreeSpriteSet(kHubSpriteGroup, slot);
  }
  for (int32_t panel : kHubPanelSets) panels.Unload(panel);
  for (int32_t bank : kHubSeBanks) GetSoundManager().UnloadSeBank(bank, 0);
  decoration.ReleaseAll();
  if (props.IsInitialised()) props.Shutdown();
  if (stage.IsInitialised()) stage.ReleaseAll();
  // The first singer is only hidden and stripped of its attachments here, while the second is also
  // released and deleted.
  if (singer != nullptr) {
    singer->SetVisible(false, false);
    singer->RemoveAllBoneAttachments();
  }
  if (secondSinger != nullptr) {
    secondSinger->SetVisible(false, false);
    secondSinger->RemoveAllBoneAttachments();
    secondSinger->Release();
    delete secondSinger;
    secondSinger = nullptr;
  }
  // The states live in the game pool, so they go through DestroyHubState and not through delete.
  // The shift state's destructor runs Leave, which also deletes a save job still under way.
  for (ITaskState*& state : states) {
    DestroyHubState(state);
    state = nullptr;
  }
  // Update and Draw test this pointer, so it must not keep the address of a destroyed state.
  current = nullptr;
  // Still set only if ReadLayoutModel has not finished, as that deletes the model once it is read.
  if (layoutModel != nullptr) {
    layoutModel->Release();
    delete layoutModel;
    layoutModel = nullptr;
  }
  ui::CUiContext::SetDimmed(0);
  ui::GetScrollList().Unload();
  stage::GetRenderLayers().ClearProjectionOverride();
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  // Leaves the shared camera 15 units along z from the origin, looking at it with y up.
  camera.SetEye(0.0f, 0.0f, 15.0f);
  camera.SetUp(0.0f, 1.0f, 0.0f);
  camera.SetTarget(0.0f, 0.0f, 0.0f);
  CSoundManager& sound = GetSoundManager();
  sound.StopBgm();
  sound.DisableBgmKinds(kMp3MusicKind);
  sound.SetVolume(0, 100);
  ui::CUiContext::ShowScrollListMarker(0);
  GetPadState()->SetRepeatInterval(0.05f);
  // Comes last because the steps above still read the room's fields.
  ClearFields();
}

}  // namespace MyRoom
