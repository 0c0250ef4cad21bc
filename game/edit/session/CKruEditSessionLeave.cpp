#include "game/app/CGameData.h"
#include "game/app/ExtraContentScan.h"
#include "game/app/GamePool.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/menus/CEditMeasureMenu.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiNoticeBanner.h"

void CKruEditSession::Leave() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  HideHelpPanel();
  GetKruFile().SetLoaderExtraArchive(false);
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.SlideOut();
  banner.FinishSlide();
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  camera.ReleaseScenes();
  camera.UnbindAnimation();
  stage::GetRenderLayers().ClearProjectionOverride();
  GetSoundManager().DisableBgmKinds(kBgmKindMp3);
  if (edit != nullptr) {
    edit->UnloadResources();
    ResetExtraScan(*edit->GetExtraScan());
  }
  Teardown();
  for (int32_t id = 0; id < kSpriteIds; ++id) {
    if (sprites.GetSpriteIndex(kSpriteGroup, id) != -1) sprites.DeleteSprite(kSpriteGroup, id);
  }
  for (int32_t slot = 0; slot < kSpriteSets; ++slot) sprites.FreeSpriteSet(kSpriteGroup, slot);
  // The time in edit mode is booked once, from the last mark of the play
  // time (plays in between book nothing of their own).
  CGameData& game = GetGameData();
  game.SetSaveRequest(true);
  game.GetSaveData().BookPlayTime(game.GetPlayTimeMark());
  game.MarkPlayTime();
}

void CKruEditSession::Teardown() {
  if (playScene != nullptr) {
    if (edit != nullptr) edit->SetPlayScene(nullptr);
    playScene->Teardown();
    playScene->~CPlayScene();
    FreeToGamePool(playScene);
    playScene = nullptr;
  }
  if (edit != nullptr) edit->ReleaseSingers();
  // The tempo and measure settings menu, made when it was first opened.
  CEditMeasureMenu::Release(measureMenu);
  measureMenu = nullptr;
  // The singer action menu, likewise.
  CEditCharaMenu::Release(charaMenu);
  charaMenu = nullptr;
  edit = nullptr;
}
