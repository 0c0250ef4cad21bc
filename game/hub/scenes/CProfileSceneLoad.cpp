// The profile-card scene's staged load: one step a frame, polled by the
// mode function with the application clock paused.
#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/hub/cards/TitleUnlocks.h"
#include "game/hub/scenes/CProfileScene.h"
#include "game/stage/ApplyStageSettings.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/SpriteRecord.h"

namespace hub {
namespace {

// The array index doubles as the slot number in Load, so another set would also need a slot of its
// own.
static_assert(std::size(kProfileSpriteSets) == 2, "set slots 0 and 1");

struct SpriteRow {
  int32_t id, frame;
  float x, y;
};
// The scene's own sprites of the parts' set (the card's are made by the
// card view): the record marks, the arrows and the header's underline.
constexpr SpriteRow kSprites[] = {
    {kSpriteRecordMark + 0, kFrameNoMark, 340.0f, 118.0f}, {kSpriteRecordMark + 1, kFrameNoMark, 340.0f, 143.0f},
    {kSpriteRecordMark + 2, kFrameNoMark, 340.0f, 168.0f}, {kSpriteRecordMark + 3, kFrameNoMark, 340.0f, 193.0f},
    {kSpriteArrowLeft, kFrameArrowLeft, 8.0f, 120.0f},     {kSpriteArrowRight, kFrameArrowRight, 448.0f, 120.0f},
    {kSpriteUnderline, kFrameUnderline, 31.0f, 37.0f},
};
constexpr float kSpriteDepth = 4.0f;

constexpr int32_t kStageSlot = 0;
constexpr float kFadeSeconds = 0.5f;
constexpr int32_t kPrintFontSize = 1;
constexpr uint8_t kIndicatorOverBlack = 1;

}  // namespace

// Returns false until the last step has run, then true once with the top menu set. A step that has
// to wait leaves loadStep unchanged and is tried again on the next call.
bool CProfileScene::Load(const ModeRecord& record) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (loadStep) {
    case kLoadStart:
      // Set first, because the title check below and the scene's pages reach the save through
      // these pointers.
      game = &GetGameData();
      save = &game->GetSaveData();
      finished = 0;
      edited = 0;
      ui::GetLoadingIndicator().Show(kIndicatorOverBlack);
      loadStep = kLoadPanel;
      return false;
    case kLoadPanel:
      if (ui::GetWidgetPanels().Load(kProfilePanel) != 1) return false;
      ui::GetWidgetPanels().Show(kProfilePanel);
      subIndex = 0;
      loadStep = kLoadSprites;
      return false;
    case kLoadSprites:
      if (subIndex < static_cast<int32_t>(std::size(kProfileSpriteSets))) {
        // The index moves on when a set reports it is loaded. With two sets, the sprites are
        // created on the first call that finds subIndex at 2.
        if (sprites.LoadSpriteSet(kProfileSpriteGroup, subIndex, kProfileSpriteSets[subIndex]) != 0) ++subIndex;
        return false;
      }
      for (const SpriteRow& s : kSprites) {
        sprites.CreateSprite(kProfileSpriteGroup, kProfilePartsSlot, s.id, s.frame, ui::kAnchorTopLeft, s.x, s.y,
                             kSpriteDepth);
        // Created hidden, so nothing shows until a page asks for it.
        sprites.SetVisible(kProfileSpriteGroup, s.id, 0);
      }
      // The singers page's six cells and their ranks.
      for (int32_t cell = 0; cell < kSingerCells; ++cell) {
        // Ids run upward from each base, so kSpriteCell and kSpriteRank need to lie at least
        // kSingerCells apart. The cells get depth 5 and their ranks 4, which keeps the two layers
        // distinct.
        sprites.CreateSprite(kProfileSpriteGroup, kProfilePartsSlot, kSpriteCell + cell, kFrameCell, ui::kAnchorTopLeft,
                             SingerCellX(cell), SingerCellY(cell), kSpriteDepth + 1.0f);
        sprites.CreateSprite(kProfileSpriteGroup, kProfilePartsSlot, kSpriteRank + cell, kFrameRank, ui::kAnchorTopLeft,
                             SingerCellX(cell) + kRankX, SingerCellY(cell) + kRankY, kSpriteDepth);
        sprites.SetVisible(kProfileSpriteGroup, kSpriteCell + cell, 0);
        sprites.SetVisible(kProfileSpriteGroup, kSpriteRank + cell, 0);
      }
      CreateProfileCardSprites();
      loadStep = kLoadPrint;
      return false;
    case kLoadPrint:
      ScreenPrintSetFontSize(kPrintFontSize);
      ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
      ScreenPrintSetScale(1.0f, 1.0f);
      // Starts at zero alpha and covers the screen in white over half a second while the stage and
      // titles load.
      sprites.SetFadeColor(255, 255, 255, 0);
      sprites.StartFade(255, 255, 255, 255, kFadeSeconds);
      stages.Init();
      loadStep = kLoadStage;
      return false;
    case kLoadStage:
      // A stage that cannot be loaded leaves the slot free: no backdrop.
      if (stages.Load(kProfileStage, kStageSlot) == -1) return false;
      loadStep = kLoadTitles;
      return false;
    case kLoadTitles:
      // Done before the first page is set, so the title page reads its unlocks after this check.
      CheckTitleUnlocks(*save);
      loadStep = kLoadWaitFade;
      return false;
    case kLoadWaitFade:
      // The backdrop is switched on behind full white, so the change is not seen; the fade at the
      // end uncovers it.
      if (sprites.IsFading()) return false;
      loadStep = 0;
      loaded = 1;
      SetPage(&CProfileScene::TopMenu);
      stages.Select(kStageSlot, static_cast<int64_t>(record.absoluteTime));
      stages.SetVisible(true);
      stage::GetRenderLayers().ClearProjectionOverride();
      ApplyStageSettings();
      ui::GetLoadingIndicator().Hide();
      sprites.StartFade(255, 255, 255, 0, kFadeSeconds);
      return true;
    default:
      // An unknown step does no work in this call and starts the load over on the next.
      loadStep = kLoadStart;
      return false;
  }
}

}  // namespace hub
