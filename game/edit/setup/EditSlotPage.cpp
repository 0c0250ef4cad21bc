// The resource slot pages: the motions, hand items, stages and effects an
// edit may use, each page a list of its slots, a catalogue of built-in
// entries and a list of extra-content entries, with a preview on the stage
// before a decision. The slot list is packed through the edit's slot
// tidier whenever it is built or a slot is emptied, so that every event
// keeps naming the resource it named. Slot changes reach the edit at once;
// a cancel in a catalogue undoes only its own preview.
#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/ExtraContentScan.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditModulePageStrip.h"
#include "game/edit/setup/EditSetupShared.h"
#include "game/edit/setup/EditSlotPageRules.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/ListWindowHelpers.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

// A page opens in kOpen, waits in kBanner and rests in kSlotList. Deciding a slot row leads
// through kCatalogueOpen and kCatalogueBanner to kCatalogue; from there R goes on to the
// extra-content steps and L comes back. A decision or a cancel in either catalogue passes through
// kRebuild to kOpen, so the slot list is built anew from the edit. The waiting steps let a window
// finish its animation before it is deleted or read. kCancelled and kDone share the closing code.
enum SlotStep : int32_t {
  kOpen = 0,
  kRebuild = 1,
  kBanner = 2,
  kSlotList = 3,
  kSlotPreview = 4,
  kCatalogueOpen = 5,
  kCatalogueBanner = 6,
  kCatalogue = 7,
  kCataloguePreview = 8,
  kExtraScan = 9,
  kExtraWait = 10,
  kExtraList = 11,
  kExtraPreview = 12,
  kFailure = 13,
  kEmptySlot = 14,
  kCancelled = 15,
  kDone = 16,
};
// The preview's own steps: the singer, then the resource, then the show.
enum PreviewStep : int32_t { kPreviewSinger = 0, kPreviewResource = 1, kPreviewShow = 2 };
// The delete confirmation's steps.
enum EmptyStep : int32_t { kEmptyOpen = 0, kEmptySwap = 1, kEmptyAsk = 2, kEmptyClose = 3 };

constexpr int32_t kListWindow = 0;
constexpr int32_t kQuestionWindow = 1;
constexpr uint32_t kMarkedBit = 1u;
constexpr uint32_t kAddRowBit = 16u;
constexpr uint32_t kDecideRowBit = 32u;
constexpr int32_t kSoundDecided = 3;
constexpr int32_t kSoundCancelled = 4;
constexpr int32_t kSoundRefused = 5;
constexpr int32_t kSoundSwitched = 7;
constexpr int32_t kBackground = 0;
constexpr int32_t kIndicator = 12;
constexpr int32_t kIndicatorBack = 13;
constexpr int32_t kIndicatorSlot = 3;
constexpr int32_t kIndicatorFrame = 16;  // 17 for singer 1
// Row values of the slot list past its slots.
constexpr int32_t kAddValue = -2;
constexpr int32_t kDecideValue = -3;
// Slots and catalogue ids count from 0, so value >= 0 tells a real one from the add, decide and
// none rows. An empty slot is -1 too, so deciding the none row can write its value straight into
// the slot.
constexpr int32_t kNoneValue = -1;

constexpr int32_t kLabels[kSlotPageCount] = {edit::kEditTextMotionsLabel, edit::kEditTextHandItemsLabel,
                                             edit::kEditTextStagesLabel, edit::kEditTextEffectsLabel};

const char* Text(int32_t id) { return edit::GetEditText(id); }
ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(kListWindow, 0); }
// Hiding a window only starts an animation, so a step that deletes or replaces one returns 0 and
// asks again on the next frame until this holds.
bool Still(int32_t window = kListWindow) { return !ui::CUiContext::IsWindowAnimating(window); }

// The catalogue name of entry `id`, null when no row has it.
const char* EntryName(CKruEditData& edit, int32_t page, int32_t id) {
  // Each page has its own finder, and a missing row gives null rather than a text; the lists then
  // show the locked-row text.
  switch (page) {
    case kSlotPageMotions: {
      const auto* row = edit.FindMotionEntry(id);
      return row != nullptr ? row->name : nullptr;
    }
    case kSlotPageHandItems: {
      const auto* row = edit.FindHandItemEntry(id);
      return row != nullptr ? row->name : nullptr;
    }
    case kSlotPageStages: {
      const auto* row = edit.FindStageEntry(id);
      return row != nullptr ? row->name : nullptr;
    }
    default: {
      const auto* row = edit.FindEffectEntry(id);
      return row != nullptr ? row->name : nullptr;
    }
  }
}

void ShowIndicator(int32_t singer, bool on) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetFrame(CKruEditSession::kSpriteGroup, kIndicator, kIndicatorSlot, kIndicatorFrame + (singer & 1));
  sprites.SetVisible(CKruEditSession::kSpriteGroup, kIndicator, on ? 1 : 0);
  sprites.SetVisible(CKruEditSession::kSpriteGroup, kIndicatorBack, on ? 1 : 0);
}

void HideSingers(CKruEditData& edit) {
  // Both are switched off whether or not there is a second singer, and a preview then enables just
  // the one it shows.
  for (int32_t i = 0; i < 2; ++i) edit.SetSingerEnabled(i, false);
}

}  // namespace

int32_t CKruEditSession::UpdateMotionPage() { return RunSlotPage(kSlotPageMotions); }
int32_t CKruEditSession::UpdateHandItemPage() { return RunSlotPage(kSlotPageHandItems); }
int32_t CKruEditSession::UpdateStagePage() { return RunSlotPage(kSlotPageStages); }
int32_t CKruEditSession::UpdateEffectPage() { return RunSlotPage(kSlotPageEffects); }

// Runs one frame of the page. `kind` must be one of the four page constants, as it indexes kLabels
// directly. Returns 0 while the page goes on, 1 when it ended as done, and -1 when it was
// cancelled or there is no edit. What must last between frames lives in slotPage, pageStep and
// lastRow; the locals and lambdas are made afresh on each call.
int32_t CKruEditSession::RunSlotPage(int32_t kind) {
  if (edit == nullptr) return -1;
  CKruEditData& data = *edit;
  EditSlotPageState& page = slotPage;
  const EditSlotPageTraits& traits = SlotPageTraits(kind);
  CSoundManager& sound = GetSoundManager();
  const CPadState* pad = GetPadState();
  ui::CUiListMenu* list = List();
  const bool modify = IsModifyMode();
  const bool twoSingers = data.GetSinger(1) != nullptr;
  // Taken at the start of the frame, so it is out of date once this call writes or packs slots.
  // During a catalogue preview it also counts the previewed entry, which is why the catalogue
  // works from page.filled, stored when the slot list was built.
  const SlotListPlan plan = PlanSlotList(data, kind);

  auto rowValue = [&](int32_t row) {
    // A missing list or row gives -1, which fails the callers' value >= 0 tests.
    const ui::UiListItem* item = list != nullptr ? list->GetItem(row) : nullptr;
    return item != nullptr ? item->value : kNoneValue;
  };
  auto labels = [&]() { SetSetupPagePath(kLabels[kind]); };
  auto slotListBanner = [&]() {
    const bool noStage = kind == kSlotPageStages && plan.filled == 0;
    const int32_t two = twoSingers && kind == kSlotPageMotions ? 58 : -1;
    if (kind == kSlotPageHandItems) {
      if (modify)
        ShowNoticeBanner({41, 32, 20, 2, 11, 66, twoSingers ? 58 : -1, 69});
      else
        ShowNoticeBanner({41, 85, 82, 32, 20, 2, 11, 66, twoSingers ? 58 : -1, 69});
    } else if (modify) {
      // Id 11 is dropped under the same condition that makes kSlotList ignore cancel: modify mode
      // on a stage page with no stage.
      ShowNoticeBanner({41, 32, 20, 2, modify && noStage ? -1 : 11, two});
    } else {
      ShowNoticeBanner({41, 85, 82, 32, 20, 2, 11, two});
    }
  };
  auto catalogueBanner = [&]() {
    const int32_t two = twoSingers ? 58 : -1;
    if (kind == kSlotPageMotions)
      ShowNoticeBanner({41, 88, 32, 2, 11, two});
    else if (kind == kSlotPageHandItems)
      ShowNoticeBanner({41, 88, 32, 2, 11, 66, two, 69});
    else
      ShowNoticeBanner({41, 88, 32, 2, 11});
  };
  auto switchSinger = [&]() {
    // Flips between 0 and 1. Both singers are hidden because the next preview enables only the
    // chosen one, and the other would otherwise stay visible beside it.
    page.previewedSinger ^= 1;
    ShowIndicator(page.previewedSinger, true);
    HideSingers(data);
    sound.PlaySe(kSoundDecided, 0);
  };
  // Puts the entry the edited slot had back after a catalogue preview.
  auto undoReplaced = [&]() {
    // The flag is set only while the slot holds a previewed entry, so a second call does nothing.
    // For an added slot the previous entry is -1: with slots 0 to 2 filled, a preview writes slot
    // 3 and this empties it again.
    if (page.entryReplaced == 0) return;
    page.entryReplaced = 0;
    SetSlotEntry(data, kind, page.editedSlot, page.previousEntry);
    PackSlots(data, kind);
  };
  // One frame of a preview of slot `slot` (sub-step `step`): 1 when done.
  auto runPreview = [&](int32_t& step, int32_t slot) -> int32_t {
    // Without the singer switch, or with one singer, singer 0 is used whatever previewedSinger
    // holds.
    const int32_t singer = traits.singerSwitch && twoSingers ? page.previewedSinger : 0;
    switch (step) {
      case kPreviewSinger:
        // previewLoaded keeps the result for each singer, so later previews skip the load. A 0
        // from LoadSingers leaves the step as it is, and the call is repeated on the next frame.
        if (traits.singerSwitch && previewLoaded[singer] == 0) {
          if (data.LoadSingers(singer) == 0) return 0;
          previewLoaded[singer] = 1;
        }
        step = kPreviewResource;
        return 0;
      case kPreviewResource: {
        int32_t done = 1;
        switch (kind) {
          case kSlotPageMotions:
            // Motion slot 0 is not loaded here and counts as done at once.
            done = slot > 0 ? data.LoadMotionSlot(slot) : 1;
            break;
          case kSlotPageHandItems:
            done = data.LoadHandItemSlot(slot);
            break;
          case kSlotPageStages:
            done = data.LoadStageSlot(slot);
            break;
          default:
            data.StopStageEffects();
            done = data.LoadEffectSlot(slot);
            break;
        }
        if (done == 0) return 0;
        step = kPreviewShow;
        return 0;
      }
      default:
        // Set back before the outcome is known, so the next preview starts with the singer after a
        // failure as well. A raised load flag is cleared and reported as -1; left raised, it would
        // fail the next preview too.
        step = kPreviewSinger;
        if (data.GetLoadFlag()) {
          data.ClearLoadFlag();
          return -1;
        }
        switch (kind) {
          case kSlotPageMotions: {
            // Slot 0's motion goes on first and the previewed slot's after it; for slot 0 itself
            // the first call is enough.
            data.ApplySingerMotionSlot(singer, 0, 0, true, true, -1.0f);
            if (slot > 0) data.ApplySingerMotionSlot(singer, slot, 0, true, true, -1.0f);
            data.ApplyMotionHandShapes(singer, SlotEntryId(data, kind, slot));
            data.SetSingerEnabled(singer, true);
            break;
          }
          case kSlotPageHandItems:
            data.SetSingerHandItems(singer, slot);
            data.ApplyHandShapes(singer);
            data.SetSingerEnabled(singer, true);
            break;
          case kSlotPageStages:
            // The background sprite is hidden so that it does not cover the stage. Closing the
            // page shows the sprite again and hides the stage.
            data.SetStage(slot);
            ShowStageCamera();
            if (playScene != nullptr) playScene->GetStageManager().SetVisible(true);
            ui::GetSpriteManager().SetVisible(kSpriteGroup, kBackground, 0);
            break;
          default:
            data.PlayStageEffect(slot, absoluteTime, 1.0f);
            break;
        }
        return 1;
    }
  };
  // The catalogue (built-in) or the extra-content list of the edited slot.
  auto openCatalogue = [&](bool extra) {
    OpenSideList(kListWindow, Text(kLabels[kind]));
    list = List();
    labels();
    ShowHelpPanel(Text(edit::kEditTextHelpCatalogue));
    const ExtraContentScan& scan = *data.GetExtraScan();
    const int32_t count = extra ? scan.entryCount : traits.builtIn;
    // The none row moves the built-in entries one row down, so a row minus noneRow gives the
    // entry. The extra-content list has no such row, and its rows equal the scan's indexes.
    page.noneRow = !extra && CatalogueHasNoneRow(kind, page.filled, page.editedSlot) ? 1 : 0;
    if (list == nullptr) return;
    // One more than the entries, which leaves room for the none row.
    list->Reallocate(count + 1);
    list->SetAllButton5React(1);
    if (page.noneRow != 0) {
      list->AddItem(Text(edit::kEditTextNoneRow), kNoneValue);
      list->SetButton5Allowed(0, 0);
    }
    int32_t selected = 0;
    for (int32_t i = 0; i < count; ++i) {
      // Extra entries are numbered after the built-in ones: item number 5 becomes builtIn + 5,
      // while built-in ids run from 0 to builtIn - 1.
      const int32_t id = extra ? traits.builtIn + scan.entries[i].itemNumber : i;
      int64_t cost = extra ? scan.entries[i].cost : SlotEntryCost(data, kind, id);
      // SlotEntryCost already doubles a motion when there is a second module. Costs from the scan
      // do not pass through it, so they are doubled here.
      if (extra && traits.doubledWithTwo && data.GetSingerModule(1) != -1) cost *= 2;
      const bool locked = !extra && traits.lockedEntries && IsStageLocked(GetGameData().GetSaveData(), id);
      const bool used = IsEntryInSlots(data, kind, id);
      const bool fits = IsSlotEntryAffordable(page.capacitySnapshot, page.currentCost, cost);
      const char* name = extra ? scan.entries[i].name : EntryName(data, kind, id);
      const int32_t row = list->GetCount();
      list->AddItem(locked || name == nullptr ? Text(edit::kEditTextLockedRow) : name, id);
      // An entry that is already in a slot cannot be decided again but can still be previewed; a
      // locked or unaffordable one allows neither.
      list->SetDecideAllowed(row, !locked && fits && !used ? 1 : 0);
      list->SetButton5Allowed(row, !locked && fits ? 1 : 0);
      if (used) list->SetItemFlag(row, kMarkedBit, 1);
      // Puts the cursor on the entry the slot holds now. With no previous entry, or one from the
      // other list, the first row stays selected.
      if (id == page.previousEntry) selected = row;
    }
    if (extra)
      SetListMenuFirstOption(list, 1);
    else
      SetListMenuOption(list, 1);
    list->Select(selected);
    list->SetCursorRow(0);
    ui::CUiContext::ShowWindow(kListWindow);
  };
  // The catalogue's or the extra list's input.
  auto runCatalogue = [&](bool extra) {
    const int32_t result = ui::CUiContext::GetWindowResult(kListWindow);
    const int32_t row = list != nullptr ? list->GetSelected() : 0;
    const int32_t id = rowValue(row);
    if (result == ui::kWindowButton5 && id >= 0) {
      // Previews load by slot, not by entry, so the entry is written into the edited slot first.
      // entryReplaced marks it as provisional until a decision or an undo.
      SetSlotEntry(data, kind, page.editedSlot, id);
      page.entryReplaced = 1;
      inputArmed = 0;
      page.previewStep[1] = kPreviewSinger;
      pageStep = extra ? kExtraPreview : kCataloguePreview;
      return;
    }
    if (result == ui::kWindowCancel) {
      ClearCapacityPreview();
      undoReplaced();
      HideSingers(data);
      ui::CUiContext::HideWindow(kListWindow);
      pageStep = kRebuild;
      return;
    }
    if (result == ui::kWindowDecide) {
      HideSingers(data);
      // Cleared first, so that no later undo puts the old entry back over the decision. The none
      // row writes -1, and the packing then closes the gap it leaves.
      page.entryReplaced = 0;
      SetSlotEntry(data, kind, page.editedSlot, id);
      PackSlots(data, kind);
      lastRow = page.editedSlot;
      ClearCapacityPreview();
      ui::CUiContext::HideWindow(kListWindow);
      pageStep = kRebuild;
      return;
    }
    if (pad != nullptr && !extra && pad->IsPressed(kPadR)) {
      // The slot must hold its kept entry again before the other list is opened, because that list
      // marks used entries by looking at the slots.
      undoReplaced();
      HideSingers(data);
      sound.PlaySe(kSoundSwitched, 0);
      ui::CUiContext::HideWindow(kListWindow);
      extraSubStep = 0;
      pageStep = kExtraScan;
      return;
    }
    if (pad != nullptr && extra && pad->IsPressed(kPadL)) {
      undoReplaced();
      HideSingers(data);
      ui::CUiContext::HideWindow(kListWindow);
      pageStep = kCatalogueOpen;
      return;
    }
    if (pad != nullptr && traits.singerSwitch && twoSingers && pad->IsPressed(kPadStart)) {
      switchSinger();
      // The entry under the cursor is shown again with the other singer if its row allows
      // previews. If not, the switch still stands and only the refusal sound follows.
      if (list != nullptr && list->GetItem(row) != nullptr && list->GetItem(row)->b5Allowed != 0 && id >= 0) {
        SetSlotEntry(data, kind, page.editedSlot, id);
        page.entryReplaced = 1;
        page.previewStep[1] = kPreviewSinger;
        pageStep = extra ? kExtraPreview : kCataloguePreview;
      } else {
        sound.PlaySe(kSoundRefused, 0);
      }
      return;
    }
    int64_t cost = id >= 0 ? SlotEntryCost(data, kind, id) : 0;
    if (extra && id >= 0) {
      const ExtraContentScan& scan = *data.GetExtraScan();
      const int32_t i = row - page.noneRow;
      cost = i >= 0 && i < scan.entryCount ? scan.entries[i].cost : 0;
      if (traits.doubledWithTwo && data.GetSingerModule(1) != -1) cost *= 2;
    }
    // Reached only on frames where no input was handled, so the capacity figures follow the
    // cursor: the old entry's cost as freed, the one under the cursor as used. The none row uses
    // 0.
    SetPendingCostFreed(static_cast<int32_t>(page.currentCost));
    SetPendingCostUsed(static_cast<int32_t>(cost));
  };

  switch (pageStep) {
    case kOpen: {
      labels();
      if (!modify) MarkProgress(traits.progressMarker, true);
      OpenSideList(kListWindow, nullptr);
      list = List();
      // This step runs again after each slot change. With two singers outside modify mode the
      // chosen singer is therefore kept across rebuilds.
      if (!twoSingers || modify) page.previewedSinger = 0;
      if (modify) ShowIndicator(page.previewedSinger, twoSingers && traits.singerSwitch);
      // Packed as it opens: events follow their slots.
      PackSlots(data, kind);
      // Packing may have moved entries, so the plan is made again instead of using the one from
      // the top of the call.
      const SlotListPlan packed = PlanSlotList(data, kind);
      page.filled = packed.filled;
      page.firstFree = packed.firstFree;
      if (list != nullptr) {
        list->SetAllButton5React(1);
        for (int32_t slot = 0; slot < packed.filled; ++slot) {
          const char* name = EntryName(data, kind, SlotEntryId(data, kind, slot));
          // Slot rows come first and carry their slot number, so row and slot are equal for them.
          list->AddItem(name != nullptr ? name : Text(edit::kEditTextLockedRow), slot);
        }
        if (packed.addRow >= 0) {
          list->AddItem(Text(edit::kEditTextAddRow), kAddValue);
          list->SetItemFlag(packed.addRow, kAddRowBit, 1);
          list->SetButton5Allowed(packed.addRow, 0);
        }
        if (packed.decideRow >= 0) {
          list->AddItem(Text(edit::kEditTextPageDone), kDecideValue);
          list->SetItemFlag(packed.decideRow, kDecideRowBit, 1);
          list->SetButton5Allowed(packed.decideRow, 0);
        }
        // On such a page slot 0 can be previewed but not replaced.
        if (traits.fixedFirstSlot) list->SetDecideAllowed(0, 0);
        // The list may have become shorter since lastRow was stored: row 4 in a list that now has
        // three rows selects row 0.
        list->Select(lastRow >= 0 && lastRow < list->GetCount() ? lastRow : 0);
        list->SetCursorRow(0);
      }
      if (twoSingers && traits.singerSwitch) ShowIndicator(page.previewedSinger, true);
      if (kind == kSlotPageHandItems) {
        // A close view of the hands, nearer than the far projection's near
        // plane: the near projection.
        SetupCameraView();
        RestoreProjection();
        stage::GetSceneCamera().SetEye(-1.0f, 4.0f, 9.0f);
        stage::GetSceneCamera().SetTarget(-2.0f, 4.0f, 0.0f);
      } else if (kind == kSlotPageMotions) {
        SetupCameraView();
      }
      ShowHelpPanel(Text(edit::kEditTextHelpSlotList));
      ui::CUiContext::ShowWindow(kListWindow);
      ResetExtraScan(*data.GetExtraScan());
      ClearCapacityPreview();
      pageStep = kBanner;
      return 0;
    }
    case kRebuild:
      if (!Still()) return 0;
      // The hidden window goes before kOpen creates the list again under the same window id.
      ui::CUiContext::DeleteWindow(kListWindow);
      pageStep = kOpen;
      return 0;
    case kBanner:
      if (!Still()) return 0;
      slotListBanner();
      pageStep = kSlotList;
      return 0;
    case kSlotList: {
      const int32_t result = ui::CUiContext::GetWindowResult(kListWindow);
      const int32_t row = list != nullptr ? list->GetSelected() : 0;
      const int32_t value = rowValue(row);
      // Modify mode reads neither L nor R in this step, and an empty list has no decide row. With
      // cancel ignored too, the page cannot be left from here until a stage has been added.
      const bool cancelOff = modify && kind == kSlotPageStages && plan.filled == 0;
      if (result == ui::kWindowButton5 && value >= 0) {
        inputArmed = 0;
        // previewStep holds three separate steps: [0] for previews from the slot list, [1] for
        // previews from either catalogue, and [2] for the delete question.
        page.previewStep[0] = kPreviewSinger;
        page.editedSlot = value;
        pageStep = kSlotPreview;
        return 0;
      }
      if (result == ui::kWindowCancel && !cancelOff) {
        ClearCapacityPreview();
        HideSingers(data);
        ui::CUiContext::HideWindow(kListWindow);
        pageStep = kCancelled;
        return 0;
      }
      // The decide row, or R as it: ends the page, or on a stage page
      // without a stage opens the catalogue.
      auto decideRow = [&]() {
        if (DecideRowEndsPage(kind, plan)) {
          pageStep = kDone;
        } else {
          page.editedSlot = 0;
          page.previousEntry = -1;
          page.currentCost = 0;
          page.capacitySnapshot = data.RemainingCapacity();
          pageStep = kCatalogueOpen;
        }
        ui::CUiContext::HideWindow(kListWindow);
      };
      if (result == ui::kWindowDecide) {
        lastRow = row;
        HideSingers(data);
        if (value == kDecideValue) {
          decideRow();
        } else if (!(traits.fixedFirstSlot && row == 0)) {
          // The add row edits the first free slot: with 3 slots filled that is slot 3, with
          // previous entry -1 and cost 0. A slot row keeps its present id for the undo and for
          // placing the catalogue's cursor.
          page.editedSlot = value == kAddValue ? plan.filled : value;
          page.previousEntry = value == kAddValue ? -1 : SlotEntryId(data, kind, value);
          page.currentCost = page.previousEntry >= 0 ? SlotEntryCost(data, kind, page.previousEntry) : 0;
          // Taken before any preview writes to the slot, so the affordability tests do not shift
          // with the entry being previewed.
          page.capacitySnapshot = data.RemainingCapacity();
          SetPendingCostUsed(0);
          ui::CUiContext::HideWindow(kListWindow);
          pageStep = kCatalogueOpen;
        }
        return 0;
      }
      if (!modify && pad != nullptr && pad->IsPressed(kPadL)) {
        sound.PlaySe(kSoundCancelled, 0);
        HideSingers(data);
        ui::CUiContext::HideWindow(kListWindow);
        pageStep = kCancelled;
        return 0;
      }
      if (!modify && pad != nullptr && pad->IsPressed(kPadR)) {
        // R can be pressed when the list has no decide row, so the rule that some pages need an
        // entry is tested here as well.
        if (!DecideRowEndsPage(kind, plan)) {
          sound.PlaySe(kSoundRefused, 0);
          return 0;
        }
        sound.PlaySe(kSoundDecided, 0);
        HideSingers(data);
        decideRow();
        return 0;
      }
      if (pad != nullptr && traits.singerSwitch && twoSingers && pad->IsPressed(kPadStart)) {
        switchSinger();
        // On the add and decide rows there is no entry to show, so the switch only changes the
        // indicator and hides the singers.
        if (value >= 0) {
          page.previewStep[0] = kPreviewSinger;
          page.editedSlot = value;
          pageStep = kSlotPreview;
        }
        return 0;
      }
      if (pad != nullptr && pad->IsPressed(kPadTriangle)) {
        // For filled slots the row is the slot number, so once this test has passed the row can be
        // stored as editedSlot.
        if (!CanEmptySlotRow(kind, plan, row)) {
          sound.PlaySe(kSoundRefused, 0);
          return 0;
        }
        HideSingers(data);
        sound.PlaySe(kSoundDecided, 0);
        page.editedSlot = row;
        page.previewStep[2] = kEmptyOpen;
        pageStep = kEmptySlot;
      }
      return 0;
    }
    case kSlotPreview: {
      // As the singer page's load: input off until the preview is shown.
      const int32_t shown = runPreview(page.previewStep[0], page.editedSlot);
      if (shown == 0) {
        inputArmed = 0;
        return 0;
      }
      // On success the page goes back to the list, which stayed open during the load. On failure
      // the list is hidden and the failure step starts with extraSubStep at 0.
      pageStep = shown < 0 ? kFailure : kSlotList;
      if (shown < 0) {
        ui::CUiContext::HideWindow(kListWindow);
        extraSubStep = 0;
      }
      return 0;
    }
    case kCatalogueOpen:
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kListWindow);
      page.entryReplaced = 0;
      openCatalogue(false);
      pageStep = kCatalogueBanner;
      return 0;
    case kCatalogueBanner:
      if (!Still()) return 0;
      catalogueBanner();
      pageStep = kCatalogue;
      return 0;
    case kCatalogue:
      runCatalogue(false);
      return 0;
    case kCataloguePreview:
    case kExtraPreview: {
      // Both catalogues share this case and their preview step; pageStep alone tells which list to
      // go back to.
      const bool extra = pageStep == kExtraPreview;
      const int32_t shown = runPreview(page.previewStep[1], page.editedSlot);
      if (shown == 0) {
        inputArmed = 0;
        return 0;
      }
      if (shown < 0) {
        // The entry did not load, so the slot must not keep it.
        undoReplaced();
        ui::CUiContext::HideWindow(kListWindow);
        extraSubStep = 0;
        pageStep = kFailure;
        return 0;
      }
      pageStep = extra ? kExtraList : kCatalogue;
      return 0;
    }
    case kExtraScan:
      if (!Still()) return 0;
      // Called once a frame until it returns 1; only then are the scan's entries read to fill the
      // list.
      if (RunExtraScan(traits.extraKind) == 1) {
        openCatalogue(true);
        pageStep = kExtraWait;
      }
      return 0;
    case kExtraWait:
      if (Still()) pageStep = kExtraList;
      return 0;
    case kExtraList:
      runCatalogue(true);
      return 0;
    case kFailure:
      ShowExtraFailure(traits.extraKind);
      return 0;
    case kEmptySlot:
      switch (page.previewStep[2]) {
        case kEmptyOpen:
          ui::CUiContext::CreateSizedWindow(kQuestionWindow, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f, 14.0f, 2.0f);
          if (ui::CUiListMenu* lines = ui::CUiContext::GetWindowList(kQuestionWindow, 0)) {
            lines->SetStyleFlag(1);
            lines->AddItem(Text(edit::kEditTextEmptySlot0), 0);
            lines->AddItem(Text(edit::kEditTextEmptySlot1), 1);
          }
          ui::CUiContext::SetWindowButtonHints(kQuestionWindow, 0);
          ui::CUiContext::HideWindow(kListWindow);
          ui::CUiContext::SetDimmed(1);
          page.previewStep[2] = kEmptySwap;
          return 0;
        case kEmptySwap:
          if (!Still()) return 0;
          // The list is deleted once its hiding has ended, and the question takes its place on the
          // screen.
          ui::CUiContext::DeleteWindow(kListWindow);
          ui::CUiContext::ShowWindow(kQuestionWindow);
          page.previewStep[2] = kEmptyAsk;
          return 0;
        case kEmptyAsk:
          // The answer is read straight from the pad, not from a window result, and inputArmed is
          // held at 0 meanwhile. Circle empties the slot, cross leaves it, and without either the
          // question stays.
          inputArmed = 0;
          if (!Still(kQuestionWindow) || pad == nullptr) return 0;
          if (pad->IsPressed(kPadCircle)) {
            EmptySlot(data, kind, page.editedSlot);
            // Emptying packs the slots, so the previewed slot may now be empty or hold another
            // motion. The singer goes back to slot 0's motion instead of staying on it.
            if (kind == kSlotPageMotions) data.ApplySingerMotionSlot(page.previewedSinger, 0, 0, true, true, -1.0f);
            sound.PlaySe(kSoundDecided, 0);
          } else if (pad->IsPressed(kPadCross)) {
            sound.PlaySe(kSoundCancelled, 0);
          } else {
            return 0;
          }
          ui::CUiContext::HideWindow(kQuestionWindow);
          page.previewStep[2] = kEmptyClose;
          return 0;
        default:
          if (!Still(kQuestionWindow)) return 0;
          ui::CUiContext::DeleteWindow(kQuestionWindow);
          ui::CUiContext::SetDimmed(0);
          // Goes to kOpen without kRebuild, because the list window was already deleted when the
          // question was shown.
          pageStep = kOpen;
          return 0;
      }
    case kCancelled:
    case kDone:
    default: {
      if (!Still()) return 0;
      // Read before pageStep is set back to kOpen, which makes the next call start a page from the
      // beginning.
      const bool done = pageStep == kDone;
      // The row and singer belong to the page being left; kept, they would carry over to the next
      // page opened.
      lastRow = 0;
      page.previewedSinger = 0;
      if (!modify) MarkProgress(traits.progressMarker, false);
      switch (kind) {
        case kSlotPageHandItems:
          HideSingers(data);
          // Brings each singer back to angle 0, so that no turn is carried out of the page; a
          // missing singer is skipped.
          for (int32_t i = 0; i < 2; ++i) {
            if (stage::CKruPvChara* singer = data.GetSinger(i)) singer->SetAngleY(0.0f);
          }
          SetupCameraView();
          break;
        case kSlotPageStages:
          if (playScene != nullptr) playScene->GetStageManager().SetVisible(false);
          ui::GetSpriteManager().SetVisible(kSpriteGroup, kBackground, 1);
          SetupCameraView();
          break;
        case kSlotPageEffects:
          data.StopStageEffects();
          SetupCameraView();
          break;
        default:
          ShowStageCamera();
          break;
      }
      ShowIndicator(0, false);
      ui::CUiContext::DeleteWindow(kListWindow);
      pageStep = kOpen;
      return done ? 1 : -1;
    }
  }
}
