// The catalogue's object: its handler list, its per-frame update, what it
// gives back when it ends, and the mode function around it.
#include "game/hub/scenes/CCatalogueScene.h"

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/CatalogueGoods.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/scenes/CatalogueScene.h"
#include "game/hub/scenes/HubSceneMode.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindowListMenu.h"

namespace hub {
namespace {

// Null while no catalogue runs, so users of GetCatalogueScene must check it.
CCatalogueScene* gScene = nullptr;

}  // namespace

CCatalogueScene::CCatalogueScene() { SetHandlers(nullptr); }

CCatalogueScene::~CCatalogueScene() { Release(); }

// Null gives an empty list, as in the constructor. A state calls this from inside Update's loop:
// without the break flag the loop would go on to index 1 of the new list and run PumpInput in the
// same frame.
void CCatalogueScene::SetHandlers(Handler first) {
  handlerCount = 0;
  step = 0;
  if (first != nullptr) {
    handlers[handlerCount++] = first;
    handlers[handlerCount++] = &CCatalogueScene::PumpInput;
  }
  breakFlag = 1;
}

// The times are stored first because handlers read them from the fields, as DrawMessage does with
// frameTime.
bool CCatalogueScene::Update(float time, int64_t now) {
  frameTime = time;
  absoluteTime = now;
  breakFlag = 0;
  for (int32_t i = 0; i < handlerCount && i < kCatalogueHandlerLimit; ++i) {
    // Through a local: g++'s bounds check misreads a call straight on the
    // array element (it reports the function's address as the index).
    const Handler handler = handlers[i];
    (this->*handler)();
    if (breakFlag) break;
  }
  // Outside the loop, so the backdrop and camera still advance in a frame whose round was broken
  // off.
  if (stages.IsInitialised()) stages.Update(now);
  stage::GetSceneCamera().Update(now, time);
  return finished != 0;
}

void CCatalogueScene::PumpInput() {
  // A state that clears the flag in frame 1 has this call only arm it again; window input resumes
  // in frame 2 unless the state clears it anew.
  if (!inputArmed) {
    inputArmed = 1;
    return;
  }
  ui::CUiContext::HandleWindowInput();
  // RunWindowWaits may have deleted the window earlier in this frame; selected then keeps its last
  // value.
  if (!ui::CUiContext::WindowExists(kCatalogueWindow)) return;
  const int32_t column = ui::CUiContext::GetWindowColumn(kCatalogueWindow);
  if (const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kCatalogueWindow, column)) {
    selected = list->GetSelected();
  }
}

void CCatalogueScene::BuildLists() { BuildCatalogueLists(*save, lists); }

// RunConfirmation has taken the points before this call. The flag makes QuitConfirm request a save
// on leaving.
void CCatalogueScene::Buy(int32_t category, int32_t candidate) {
  app::BuyCatalogueGood(*game, category, candidate);
  changed = 1;
}

// Acts once per completed load: loaded is set in Load's last step and cleared here, so the
// destructor may follow an explicit call.
void CCatalogueScene::Release() {
  if (!loaded) return;
  ui::GetWidgetPanels().Unload(kCataloguePanel);
  if (stages.IsInitialised()) stages.ReleaseAll();
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The sprites are deleted before the sets that hold their pictures are freed.
  for (int32_t sprite = 0; sprite < kCatalogueSpriteCount; ++sprite) {
    sprites.DeleteSprite(kCatalogueSpriteGroup, sprite);
  }
  for (int32_t slot = 0; slot < kCatalogueSetSlots; ++slot) sprites.FreeSpriteSet(kCatalogueSpriteGroup, slot);
  stage::GetRenderLayers().ClearProjectionOverride();
  GetSoundManager().UnloadSeBank(kSeBought, 0);
  GetSoundManager().UnloadSeBank(kSeRefused, 0);
  loaded = 0;
}

CCatalogueScene* GetCatalogueScene() { return gScene; }

}  // namespace hub

void CatalogueScene(ModeRecord* record) { hub::RunHubScene(*record, hub::gScene, "the catalogue", false); }
