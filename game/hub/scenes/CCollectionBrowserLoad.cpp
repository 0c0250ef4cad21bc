// The collection browser's staged load, one step a call with the
// application clock paused, and the filling of a bank of thumbnails.
#include <iterator>

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/hub/scenes/CCollectionBrowser.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"
#include "game/stage/ApplyStageSettings.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/SpriteRecord.h"

namespace hub {
namespace {

// Load indexes kBrowserSpriteSets with subIndex right up to kBrowserSetSlots, so a shorter table
// would be read past its end and a longer one would leave sets unloaded.
static_assert(std::size(kBrowserSpriteSets) == kBrowserSetSlots, "set slots 0 to 5");

constexpr int32_t kStageSlot = 0;
constexpr int32_t kPrintFontSize = 1;
constexpr int32_t kNotices[] = {88, 41, 2, 11};

// Set slot 0's frames.
enum BrowserFrame : int32_t {
  kFrameBackdrop = 0,
  kFrameCursor = 1,
  kFrameArrowLeft = 2,
  kFrameArrowRight = 3,
  kFrameNotCollected = 4,
  kFrameNewBadge = 5,
};

// The sprites besides the cells: id, set slot, frame, place, depth, shown.
struct SpriteRow {
  // The frame counts within the set of its slot, so the same number under slot 0 and slot 1 means
  // two different pictures.
  int32_t id, slot, frame;
  float x, y, depth;
  // Handed straight to SetVisible; the two full pictures start at 0 and stay hidden through the
  // load.
  uint8_t shown;
};
constexpr SpriteRow kSprites[] = {
    {kBrowserBackdrop, 0, kFrameBackdrop, 240.0f, 232.5f, 2.9f, 1},
    {kArrowLeft, 0, kFrameArrowLeft, 16.5f, 136.0f, 2.85f, 1},
    {kArrowRight, 0, kFrameArrowRight, 463.5f, 136.0f, 2.85f, 1},
    {kFullPictureA, 0, kFrameBackdrop, 240.0f, 136.0f, 1.7f, 0},
    {kFullPictureB, 0, kFrameBackdrop, 240.0f, 136.0f, 1.7f, 0},
    {kPlateLeft, 1, 17, 0.0f, 24.0f, 3.0f, 1},
    {kPlateMiddle, 1, 18, 59.0f, 24.0f, 3.0f, 1},
    {kPlateRight, 1, 19, 102.0f, 24.0f, 3.0f, 1},
};
// The plate's middle piece stretched to 36 of its 7 pixels.
constexpr float kPlateStretch = 36.0f / 7.0f;

}  // namespace

// Does at most one step a call and returns 1 only from kLoadReady. A step whose resource is not in
// yet returns 0 with loadStep unchanged, so the next call tries the same step again.
int32_t CCollectionBrowser::Load() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (loadStep) {
    case kLoadReset: {
      CGameData& game = GetGameData();
      save = &game.GetSaveData();
      // Idle stands in as the update handler until kLoadReady puts Browse in its place.
      update = &CCollectionBrowser::Idle;
      finished = 0;
      successor = nullptr;
      headerAlpha = captionAlpha = 1.0f;
      page = column = row = 0;
      browseInFullView = doubleBuffer = slideRight = 0;
      // Back from the staff roll: on the extras' page, picture 1.
      if (game.GetOpenOnExtras()) {
        page = kExtrasPage;
        column = kStaffRollPicture;
        row = 0;
        // The request is used up here, so a later entry opens on page 0 again unless it is set
        // anew.
        game.SetOpenOnExtras(false);
      }
      // Paired with ResumeAppClock in kLoadReady; the clock stays paused over all the steps
      // between.
      PauseAppClock();
      stages.Init();
      subIndex = 0;
      loadStep = kLoadSets;
      return 0;
    }
    case kLoadSets:
      // One set a call. Any answer but 1 keeps subIndex, so the same set is asked for again; the
      // call that brings in the last set also moves on to the panel.
      if (sprites.LoadSpriteSet(kBrowserSpriteGroup, subIndex, kBrowserSpriteSets[subIndex]) == 1) ++subIndex;
      if (subIndex < kBrowserSetSlots) return 0;
      subIndex = 0;
      loadStep = kLoadPanel;
      return 0;
    case kLoadPanel:
      if (ui::GetWidgetPanels().Load(kBrowserPanel) != 1) return 0;
      ui::GetWidgetPanels().Show(kBrowserPanel);
      loadStep = kLoadStage;
      return 0;
    case kLoadStage: {
      // A stage that cannot be loaded leaves the slot free: no backdrop.
      const int32_t loadedSlot = stages.Load(kBrowserStage, kStageSlot);
      // -1 repeats this step on the next call. Any other negative answer skips the selection below
      // but still goes on to the sprites.
      if (loadedSlot == -1) return 0;
      if (loadedSlot >= 0) {
        stages.Select(kStageSlot, absoluteTime);
        stages.SetVisible(true);
        stage::GetRenderLayers().ClearProjectionOverride();
        ApplyStageSettings();
      }
      loadStep = kLoadSprites;
      return 0;
    }
    case kLoadSprites:
      for (int32_t slot = 0; slot < kCollectionSlots; ++slot) {
        // Slots run row by row: the remainder is the column and the quotient the row, so slot
        // kCollectionColumns is column 0 of row 1.
        const float x = CellX(slot % kCollectionColumns);
        const float y = CellY(slot / kCollectionColumns);
        // Each cell gets a picture and a badge in both banks, at the same place. Bank A starts
        // shown and bank B hidden, and every badge starts hidden until FillPage decides.
        for (const int32_t bank : {kBankA, kBankB}) {
          sprites.CreateSprite(kBrowserSpriteGroup, 2, bank + slot, kFrameNotCollected, ui::kAnchorCentre, x, y, 2.8f);
          sprites.SetVisible(kBrowserSpriteGroup, bank + slot, bank == kBankA ? 1 : 0);
          const int32_t badge = bank + kBadgeOffset + slot;
          sprites.CreateSprite(kBrowserSpriteGroup, 0, badge, kFrameNewBadge, ui::kAnchorCentre, x + kBadgeDx,
                               y + kBadgeDy, 2.75f);
          sprites.SetVisible(kBrowserSpriteGroup, badge, 0);
        }
      }
      // Uses the column and row set in kLoadReset, so after the staff roll the cursor already
      // stands on that picture.
      sprites.CreateSprite(kBrowserSpriteGroup, 0, kBrowserCursor, kFrameCursor, ui::kAnchorCentre, CellX(column),
                           CellY(row), 2.85f);
      sprites.SetColor(kBrowserSpriteGroup, kBrowserCursor, kCursorColour[0], kCursorColour[1], kCursorColour[2], 255);
      for (const SpriteRow& s : kSprites) {
        sprites.CreateSprite(kBrowserSpriteGroup, s.slot, s.id, s.frame, ui::kAnchorCentre, s.x, s.y, s.depth);
        sprites.SetVisible(kBrowserSpriteGroup, s.id, s.shown);
      }
      sprites.SetScaleXY(kBrowserSpriteGroup, kPlateMiddle, kPlateStretch, 1.0f);
      SetSceneNotices(kNotices, static_cast<int32_t>(std::size(kNotices)));
      // Has to follow the creation loop, because FillPage changes frames and visibility of
      // existing sprites and creates none.
      FillPage(page, kBankA);
      ScreenPrintSetFontSize(kPrintFontSize);
      ScreenPrintSetScale(1.0f, 1.0f);
      loadStep = kLoadReady;
      return 0;
    case kLoadReady:
      ResumeAppClock();
      SetUpdate(&CCollectionBrowser::Browse);
      loaded = 1;
      return 1;
    // An unknown step does no work in this call; the next one starts the load from the beginning.
    default:
      loadStep = kLoadReset;
      return 0;
  }
}

// Gives the bank starting at firstSprite the pictures of shownPage. It touches nothing but that
// bank's cells and their badges, so the other bank keeps what it shows.
void CCollectionBrowser::FillPage(int32_t shownPage, int32_t firstSprite) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t slot = 0; slot < kCollectionSlots; ++slot) {
    const int32_t sprite = firstSprite + slot;
    const int32_t badge = sprite + kBadgeOffset;
    const int32_t picture = PictureAt(shownPage, slot);
    // A slot without a picture must hide its cell and badge explicitly, since the bank may still
    // show those of the page it held before.
    if (picture == kNoPicture) {
      sprites.SetVisible(kBrowserSpriteGroup, sprite, 0);
      sprites.SetVisible(kBrowserSpriteGroup, badge, 0);
      continue;
    }
    // Without save data every picture counts as not collected and none as new.
    const bool collected = save != nullptr && save->IsCollectionOwned(picture);
    // A thumbnail is a set slot and a frame together; one not collected is frame 4 of slot 0,
    // whatever set the cell used before.
    const Thumbnail thumbnail = collected ? PictureThumbnail(picture) : Thumbnail{0, kFrameNotCollected};
    sprites.SetFrame(kBrowserSpriteGroup, sprite, thumbnail.setSlot, thumbnail.frame);
    sprites.SetVisible(kBrowserSpriteGroup, sprite, 1);
    const bool isNew = save != nullptr && save->IsNewA(UnlockKind::kCollection, picture) != 0;
    // The badge follows the new mark alone and is not tied to the collected test above.
    sprites.SetVisible(kBrowserSpriteGroup, badge, isNew ? 1 : 0);
  }
}

}  // namespace hub
