// The catalogue's staged load: one step a frame, polled by the mode
// function with the application clock paused.
#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/scenes/CCatalogueScene.h"
#include "game/stage/ApplyStageSettings.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiPanelSet.h"

namespace hub {
namespace {

// Load indexes the table by slot up to this count and Release frees the same slots, so a different
// length would read past the table or leave sets unloaded.
static_assert(std::size(kCatalogueSpriteSets) == kCatalogueSetSlots, "set slots 0 to 6");

struct SpriteRow {
  int32_t id, slot, frame, anchor;
  float x, y, depth;
};
// The plates share set slot 6 and differ by frame; the picture starts in slot 0, but RunItemRow
// changes its slot and frame to suit the item.
constexpr SpriteRow kSprites[] = {
    {kCataloguePicture, 0, 0, 0, 366.0f, 79.0f, 3.0f},
    {kCataloguePlate, 6, 1, 1, 274.0f, 17.0f, 4.0f},
    {kCatalogueTitlePlate, 6, 2, 1, 233.0f, 23.0f, 5.0f},
};
// ShowSprites and Release walk the ids from 0 to this count, so the rows must cover exactly those
// ids.
static_assert(std::size(kSprites) == kCatalogueSpriteCount, "sprites 0 to 2");

constexpr int32_t kStageSlot = 0;
constexpr float kFadeSeconds = 0.5f;
constexpr int32_t kPrintFontSize = 1;
constexpr uint8_t kIndicatorOverBlack = 1;
// The music stream's kind and its loop flag.
constexpr int32_t kStreamKind = 1;
constexpr int32_t kMusicLoops = 1;

}  // namespace

// Shares the step field with the window states, which is safe only because no handler is listed
// until the last step. A step that is not ready returns false without moving on and is tried again
// at the next call.
bool CCatalogueScene::Load(const ModeRecord& record) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (step) {
    case kLoadStart:
      game = &GetGameData();
      save = &game->GetSaveData();
      groupCursor = 0;
      lastColumn = -1;
      lastItem = -1;
      inputArmed = 1;
      purchaseMode = kCatalogueBrowsing;
      changed = 0;
      finished = 0;
      // Needs the save pointer set above.
      BuildLists();
      ui::GetLoadingIndicator().Show(kIndicatorOverBlack);
      step = kLoadPanel;
      return false;
    case kLoadPanel:
      if (ui::GetWidgetPanels().Load(kCataloguePanel) != 1) return false;
      ui::GetWidgetPanels().Show(kCataloguePanel);
      subIndex = 0;
      step = kLoadSprites;
      return false;
    case kLoadSprites:
      if (subIndex < kCatalogueSetSlots) {
        // One set at most per call, with the slot advancing only on success. Seven successful
        // calls bring subIndex to 7, and the eighth call moves to the next step.
        if (sprites.LoadSpriteSet(kCatalogueSpriteGroup, subIndex, kCatalogueSpriteSets[subIndex]) != 0) ++subIndex;
        return false;
      }
      subIndex = 0;
      step = kLoadCreateSprites;
      return false;
    case kLoadCreateSprites:
      for (const SpriteRow& s : kSprites) {
        sprites.CreateSprite(kCatalogueSpriteGroup, s.slot, s.id, s.frame, s.anchor, s.x, s.y, s.depth);
        // Hidden until the item list first runs RunItemRow.
        sprites.SetVisible(kCatalogueSpriteGroup, s.id, 0);
      }
      stages.Init();
      step = kLoadStage;
      return false;
    case kLoadStage:
      // A stage that cannot be loaded leaves the slot free: no backdrop.
      if (stages.Load(kCatalogueStage, kStageSlot) == -1) return false;
      step = kLoadSounds;
      return false;
    case kLoadSounds:
      ScreenPrintSetFontSize(kPrintFontSize);
      ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
      ScreenPrintSetScale(1.0f, 1.0f);
      sprites.SetFadeColor(255, 255, 255, 0);
      // Fades up to full white from the clear white set just before. The last step waits for it,
      // so the stage appears under cover, and Intro fades the white away.
      sprites.StartFade(255, 255, 255, 255, kFadeSeconds);
      GetSoundManager().LoadSeBank(kSeBought);
      GetSoundManager().LoadSeBank(kSeRefused);
      step = kLoadWaitFade;
      return false;
    case kLoadWaitFade:
      if (sprites.IsFading()) return false;
      step = 0;
      // From here Release has work to do.
      loaded = 1;
      // Also puts step back to 0, which Intro reads as kOpen.
      SetHandlers(&CCatalogueScene::Intro);
      stages.Select(kStageSlot, static_cast<int64_t>(record.absoluteTime));
      stages.SetVisible(true);
      stage::GetRenderLayers().ClearProjectionOverride();
      ApplyStageSettings();
      GetSoundManager().PlayBgm(kStreamKind, kCatalogueMusic, kMusicLoops, 0, 0.0f, 0.0f, 0.0f, 0.0f);
      ui::GetLoadingIndicator().Hide();
      return true;
    default:
      step = kLoadStart;
      return false;
  }
}

}  // namespace hub
