// The singer module pages: the module each of the two singers wears, from
// the built-in modules the player has collected or from extra content,
// tried on the stage before the choice is final. A module for the second
// singer costs capacity, so the second page greys out what the edit cannot
// afford. The choice reaches the edit at once; only a cancel puts the
// module on entry back.
#include <cstdio>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/ExtraContentScan.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditModulePageRules.h"
#include "game/edit/setup/EditModulePageStrip.h"
#include "game/edit/setup/EditSetupShared.h"
#include "game/edit/setup/EditWizardPages.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/ListWindowHelpers.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

// Steps one singer's module page call by call: the summary opens the built-in list, R there leads
// to the extra-content list, and trying a module runs a load before the step that asked for it
// resumes. Window 0 serves the summary and both lists, so a step that replaces its contents first
// waits for the closing animation. A module goes into the edit as soon as it is tried or decided,
// and moduleOnEntry holds what a cancelled list puts back. The second singer's character is made
// on demand before slot 1 gets a module from a list, and released when the slot is left empty.
enum ModuleStep : int32_t {
  kOpen = 0,
  kRebuild = 1,
  kBanner = 2,
  kSummary = 3,
  kListOpen = 4,
  kListWait = 5,
  kList = 6,
  kExtraScan = 7,
  kExtraWait = 8,
  kExtraList = 9,
  kFailure = 10,
  kLoad = 11,
  kCancelled = 12,
  kDone = 13,
  kRefused = 14,  // no memory for a second singer: the message, then the summary
};
enum SummaryRow : int32_t { kRowModule = 0, kRowDone = 1 };

constexpr int32_t kListWindow = 0;
constexpr uint32_t kMarkedBit = 1u;
constexpr uint32_t kDecideRowBit = 32u;
constexpr int32_t kSoundDecided = 3;
constexpr int32_t kSoundCancelled = 4;
constexpr int32_t kSoundRefused = 5;
constexpr int32_t kSoundSwitched = 7;
constexpr int32_t kIndicatorSprite = 12;
constexpr int32_t kIndicatorSlot = 3;
constexpr int32_t kIndicatorFrame = 16;  // 17 for singer 1
// Includes the terminator, so snprintf cuts a name after 23 bytes.
constexpr int32_t kModuleNameBytes = 24;
constexpr float kStickThreshold = 0.8f;
constexpr float kTurnDegrees = 6.0f;

// The list texts of the built-in modules: a list never copies its texts.
char gModuleNames[kEditBuiltInModules][kModuleNameBytes];

const char* Text(int32_t id) { return edit::GetEditText(id); }
ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(kListWindow, 0); }
bool Still() { return !ui::CUiContext::IsWindowAnimating(kListWindow); }

// Each built-in module writes into its own buffer, so names already handed to a list stay valid
// while others are made. Numbers are shown from 1: module 0 ends in 1. An extra module is looked
// up in the edit, and one not found there gets the text of the none row.
const char* ModuleName(const CKruEditData& edit, int32_t module) {
  if (module >= 0 && module < kEditBuiltInModules) {
    std::snprintf(gModuleNames[module], kModuleNameBytes, "%s %d", Text(edit::kEditTextModuleName), module + 1);
    return gModuleNames[module];
  }
  const int32_t row = edit.FindExtraModule(module);
  return row >= 0 ? edit.GetChart().extraModules[row].name : Text(edit::kEditTextNoneRow);
}

bool IsCollected(int32_t module) { return IsModuleCollected(GetGameData().GetSaveData(), module); }

// Adds the turn and brings the yaw back within 360 degrees either way: 358 plus 5.4 gives 363.4,
// which becomes 3.4. One correction is enough as long as the yaw started in range and the step is
// less than a full circle.
void AddCharacterYaw(stage::CKruPvChara& singer, float degrees) {
  float yaw = singer.GetRotation().y + degrees;
  if (yaw > 360.0f) yaw -= 360.0f;
  if (yaw < -360.0f) yaw += 360.0f;
  singer.SetAngleY(yaw);
}

// With no second character the slot falls back to 0, as in TurnSinger: on the second page the
// stick then turns the first singer, and that is the one to straighten.
void SetSingerYaw(CKruEditData& edit, int32_t slot, float yaw) {
  stage::CKruPvChara* singer = edit.GetSinger(edit.GetSinger(1) != nullptr ? slot : 0);
  if (singer != nullptr) singer->SetAngleY(yaw);
}

// An empty slot has no character and is passed over, so callers need not check.
void HideSinger(CKruEditData& edit, int32_t slot) {
  if (stage::CKruPvChara* singer = edit.GetSinger(slot)) singer->SetVisible(false, false);
}

}  // namespace

void CKruEditSession::TurnSinger() {
  if (edit == nullptr) return;
  const int32_t slot = edit->GetSinger(1) != nullptr ? modulePage.previewedSinger : 0;
  stage::CKruPvChara* singer = edit->GetSinger(slot);
  const CPadState* pad = GetPadState();
  if (singer == nullptr || pad == nullptr) return;
  const float x = pad->GetStickX();
  if (x > kStickThreshold || x < -kStickThreshold) AddCharacterYaw(*singer, kTurnDegrees * x);
  if (pad->IsPressed(kPadSelect)) singer->SetAngleY(0.0f);
}

// Does one call's work for a slot; anything but 1 is taken as slot 0. The result is 0 while the
// page goes on, 1 on done and the value of SingerPageBackSteps on cancel, or -1 at once when there
// is no edit.
int32_t CKruEditSession::UpdateSingerPage(int32_t slot) {
  if (edit == nullptr) return -1;
  slot = slot == 1 ? 1 : 0;
  EditModulePageState& page = modulePage;
  page.slot = slot;
  CKruEditData& data = *edit;
  CSoundManager& sound = GetSoundManager();
  const CPadState* pad = GetPadState();
  ui::CUiListMenu* list = List();
  const bool modify = IsModifyMode();
  const int32_t marker = slot == 0 ? kMarkerFirstSinger : kMarkerSecondSinger;
  // Rows of the module lists count from 1 on slot 1 (row 0: none).
  const int32_t firstModuleRow = slot == 1 ? 1 : 0;

  auto labels = [&]() {
    const int32_t label = slot == 0 ? edit::kEditTextFirstSingerLabel : edit::kEditTextSecondSingerLabel;
    SetSetupPagePath(label);
    ShowHelpPanel(Text(slot == 0 ? edit::kEditTextHelpFirstSinger : edit::kEditTextHelpSecondSinger));
  };
  auto openWindow = [&](int32_t rows) {
    OpenSideList(kListWindow, Text(slot == 0 ? edit::kEditTextFirstSingerTitle : edit::kEditTextSecondSingerTitle));
    list = List();
    if (list != nullptr) list->Reallocate(rows);
  };
  // The second singer's character for slot 1; false (sound 5 and the
  // message follow) when the game pool has no room for it.
  auto ensureSinger = [&]() {
    // The first singer needs no making. For slot 1, a false result has already moved the page to
    // kRefused and hidden the window, so the caller must return without setting a step of its own.
    if (slot == 0) return true;
    data.EnsureSecondSinger();
    if (data.GetSinger(1) != nullptr) return true;
    data.SetSingerModule(1, -1);
    sound.PlaySe(kSoundRefused, 0);
    ui::CUiContext::HideWindow(kListWindow);
    page.refusal = 0;
    pageStep = kRefused;
    return false;
  };
  auto releaseEmptySecond = [&]() {
    if (slot == 1 && data.GetSingerModule(1) == -1) data.ReleaseSecondSinger();
  };
  // The module on entry back in the slot.
  auto restore = [&]() {
    HideSinger(data, slot);
    // Only the module number goes back: nothing is loaded here, and the character is left hidden.
    // A second slot that was empty also gives up the character a preview may have made.
    if (slot == 1 && moduleOnEntry == -1) {
      data.ReleaseSecondSinger();
      data.SetSingerModule(1, -1);
    } else if (moduleOnEntry >= 0) {
      data.SetSingerModule(slot, moduleOnEntry);
    }
    previewLoaded[slot] = 0;
  };
  // Builds the built-in (extra = false) or the extra-content module list.
  auto buildList = [&](bool extra) {
    const int64_t motions = MotionSlotCostSum(data);
    // Measured once as the list is built, so the cost to be freed stays that of the module the
    // slot had then, even after a preview has put another one there.
    page.secondCost = SecondSingerCost(data);
    const int64_t remaining = data.RemainingCapacity();
    const int32_t current = data.GetSingerModule(slot);
    const ExtraContentScan& scan = *data.GetExtraScan();
    const int32_t count = extra ? scan.entryCount : kEditBuiltInModules;
    openWindow(count + firstModuleRow + 1);
    if (list == nullptr) return;
    list->SetAllButton5React(1);
    if (slot == 1) {
      list->AddItem(Text(edit::kEditTextNoneRow), -1);
      list->SetButton5Allowed(0, 0);
    }
    int32_t selected = 0;
    for (int32_t i = 0; i < count; ++i) {
      // A row's position is not its module number. The number travels as the item's value, and
      // listModule reads it back from there.
      const int32_t module = extra ? ExtraTableBase(kExtraModules) + scan.entries[i].itemNumber : ModuleAtListRow(i);
      const int64_t cost = extra ? scan.entries[i].cost : EditModuleCost(data, module);
      const bool collected = extra || IsCollected(module);
      const ModuleRowState state = DescribeModuleRow(slot, module, current, collected,
                                                     IsModuleAffordable(remaining, page.secondCost, motions, cost));
      const int32_t row = list->GetCount();
      list->AddItem(
          state.named ? (extra ? scan.entries[i].name : ModuleName(data, module)) : Text(edit::kEditTextLockedRow),
          module);
      list->SetDecideAllowed(row, state.decidable ? 1 : 0);
      list->SetButton5Allowed(row, state.previewable ? 1 : 0);
      if (state.marked) {
        list->SetItemFlag(row, kMarkedBit, 1);
        selected = row;
      }
    }
    if (extra)
      SetListMenuFirstOption(list, 1);
    else
      SetListMenuOption(list, 1);
    list->Select(selected);
    list->SetCursorRow(0);
    ui::CUiContext::ShowWindow(kListWindow);
  };
  auto listModule = [&](int32_t row) {
    const ui::UiListItem* item = list != nullptr ? list->GetItem(row) : nullptr;
    return item != nullptr ? item->value : -1;
  };
  // The module of the highlighted row tried on the stage.
  auto preview = [&](int32_t module, int32_t returnStep) {
    data.SetSingerModule(slot, -1);
    if (!ensureSinger()) return;
    page.chosenModule = module;
    data.SetSingerModule(slot, module);
    inputArmed = 0;
    // The load step is shared by the summary and both lists, and this tells it where to resume.
    page.loadReturnStep = returnStep;
    pageStep = kLoad;
  };
  // The highlighted row becomes the slot's module.
  auto decide = [&](int32_t row) {
    const int32_t module = listModule(row);
    // The none row, which only slot 1 has, carries -1; the second character goes together with its
    // module.
    if (module < 0) {
      data.ReleaseSecondSinger();
      data.SetSingerModule(1, -1);
    } else {
      data.SetSingerModule(slot, -1);
      if (!ensureSinger()) return;
      page.chosenModule = module;
      data.SetSingerModule(slot, module);
      // The choice is only recorded here, without a load; button 5 on the summary's module row
      // brings it onto the stage.
      HideSinger(data, slot);
    }
    if (row != page.lastChosenRow[slot]) previewLoaded[slot] = 0;
    page.lastChosenRow[slot] = row;
    pageStep = kRebuild;
    ui::CUiContext::HideWindow(kListWindow);
  };
  // The capacity preview of the list's highlighted row.
  auto showCost = [&](int32_t row, bool extra) {
    if (slot != 1) return;
    const int32_t module = listModule(row);
    const int64_t motions = MotionSlotCostSum(data);
    // The preview has two sides, what the present second singer gives back and what the
    // highlighted row would take. With 500 given back, motions of 200 and a module of 350, the row
    // takes 550, a net 50 more. The none row takes 0, and a module not yet collected takes the
    // same 500, so it changes nothing.
    int64_t pending = 0;
    if (module >= 0) {
      const int64_t cost = extra ? [&]() -> int64_t {
        const ExtraContentScan& scan = *data.GetExtraScan();
        // Leaves out the none row, so row 3 is entry 2; an index outside the scan costs 0 and
        // reads no entry.
        const int32_t i = row - firstModuleRow;
        return i >= 0 && i < scan.entryCount ? scan.entries[i].cost : 0;
      }()
          : EditModuleCost(data, module);
      pending = (extra || IsCollected(module)) ? motions + cost : page.secondCost;
    }
    SetPendingCostFreed(static_cast<int32_t>(page.secondCost));
    SetPendingCostUsed(static_cast<int32_t>(pending < 0 ? 0 : pending));
  };
  auto runList = [&](bool extra) {
    const int32_t result = ui::CUiContext::GetWindowResult(kListWindow);
    const int32_t row = list != nullptr ? list->GetSelected() : 0;
    // Window results come before the pad, so L and R switch lists only in a call where the window
    // reports neither button 5, cancel nor decide.
    if (result == ui::kWindowButton5) {
      const int32_t module = listModule(row);
      if (module >= 0) preview(module, extra ? kExtraList : kList);
      return;
    }
    if (result == ui::kWindowCancel) {
      // A module tried on the stage is already in the edit, so leaving the list without a decision
      // has to put the earlier one back. The switches by L and R below do the same.
      restore();
      ClearCapacityPreview();
      ui::CUiContext::HideWindow(kListWindow);
      pageStep = kRebuild;
      return;
    }
    if (result == ui::kWindowDecide) {
      decide(row);
      return;
    }
    if (pad != nullptr && !extra && pad->IsPressed(kPadR)) {
      sound.PlaySe(kSoundSwitched, 0);
      HideSinger(data, slot);
      restore();
      ui::CUiContext::HideWindow(kListWindow);
      extraSubStep = 0;
      pageStep = kExtraScan;
      return;
    }
    if (pad != nullptr && extra && pad->IsPressed(kPadL)) {
      restore();
      ui::CUiContext::HideWindow(kListWindow);
      pageStep = kListOpen;
      return;
    }
    page.previewedSinger = slot;
    TurnSinger();
    showCost(row, extra);
  };

  switch (pageStep) {
    case kOpen: {
      labels();
      if (!modify) {
        CreateProgressStrip();
        MarkProgress(marker, true);
      }
      SetupCameraView();
      SetHelpCounterMode(slot == 1 ? kCounterBudget : kCounterNone);
      openWindow(slot == 0 ? kEditBuiltInModules : kEditBuiltInModules + 1);
      const bool twoSingers = data.GetSinger(1) != nullptr;
      int32_t module = data.GetSingerModule(slot);
      // The first slot is not shown empty: -1 becomes module 0, and the write before the window is
      // shown puts that into the edit. For slot 1, a module number without a character counts as
      // none.
      if (slot == 0 && module == -1) module = 0;
      if (slot == 1 && !twoSingers) module = -1;
      // Taken each time the summary opens, also after a decision in a list, so cancelling a later
      // list returns to the module last decided and not to the one the page first found.
      moduleOnEntry = module;
      if (list != nullptr) {
        list->AddItem(module == -1 ? Text(edit::kEditTextNoneRow) : ModuleName(data, module), kRowModule);
        list->AddItem(Text(edit::kEditTextPageDone), kRowDone);
        list->SetItemFlag(kRowDone, kDecideRowBit, 1);
        list->SetAllButton5React(1);
        list->SetButton5Allowed(kRowModule, module == -1 ? 0 : 1);
        list->SetButton5Allowed(kRowDone, 0);
        list->Select(kRowModule);
        list->SetCursorRow(0);
      }
      if (module != -1) data.SetSingerModule(slot, module);
      ui::CUiContext::ShowWindow(kListWindow);
      ResetExtraScan(*data.GetExtraScan());
      extraSubStep = 0;
      page.loadReturnStep = kSummary;
      pageStep = kBanner;
      return 0;
    }
    case kRebuild:
      // Opening is left to the next call, which builds the summary from the edit's present module.
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kListWindow);
      pageStep = kOpen;
      return 0;
    case kBanner:
      if (!Still()) return 0;
      if (modify)
        ShowNoticeBanner({41, 32, 2, 11, 66, 69});
      else
        ShowNoticeBanner({41, 85, 82, 32, 2, 11, 66, 69});
      pageStep = kSummary;
      return 0;
    case kSummary: {
      const int32_t result = ui::CUiContext::GetWindowResult(kListWindow);
      const int32_t row = list != nullptr ? list->GetSelected() : kRowModule;
      // Tries the module already chosen. An empty slot holds -1 and does not pass this test.
      if (result == ui::kWindowButton5 && row == kRowModule && data.GetSingerModule(slot) >= 0) {
        inputArmed = 0;
        page.loadReturnStep = kSummary;
        data.SetSingerModule(slot, data.GetSingerModule(slot));
        HideSinger(data, slot);
        pageStep = kLoad;
        return 0;
      }
      if (result == ui::kWindowCancel) {
        ClearCapacityPreview();
        HideSinger(data, slot);
        releaseEmptySecond();
        pageStep = kCancelled;
        ui::CUiContext::HideWindow(kListWindow);
        return 0;
      }
      if (result == ui::kWindowDecide) {
        lastRow = row;
        HideSinger(data, slot);
        releaseEmptySecond();
        if (row == kRowDone) {
          pageStep = kDone;
        } else {
          page.currentRow = data.GetSingerModule(slot);
          pageStep = kListOpen;
        }
        ui::CUiContext::HideWindow(kListWindow);
        return 0;
      }
      // Outside modify mode, L cancels and R finishes from either row; in modify mode only the
      // window's own results count.
      if (!modify && pad != nullptr && pad->IsPressed(kPadL)) {
        sound.PlaySe(kSoundCancelled, 0);
        HideSinger(data, slot);
        releaseEmptySecond();
        pageStep = kCancelled;
        ui::CUiContext::HideWindow(kListWindow);
        return 0;
      }
      if (!modify && pad != nullptr && pad->IsPressed(kPadR)) {
        sound.PlaySe(kSoundDecided, 0);
        HideSinger(data, slot);
        releaseEmptySecond();
        pageStep = kDone;
        ui::CUiContext::HideWindow(kListWindow);
        return 0;
      }
      page.previewedSinger = slot;
      TurnSinger();
      return 0;
    }
    case kListOpen:
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kListWindow);
      labels();
      // The page's help has just been put up by labels(); the list's own help follows it.
      ShowHelpPanel(Text(edit::kEditTextHelpModuleList));
      buildList(false);
      pageStep = kListWait;
      return 0;
    case kListWait:
      if (!Still()) return 0;
      ShowNoticeBanner({41, 88, 32, 2, 11, 66, 69});
      pageStep = kList;
      return 0;
    case kList:
      runList(false);
      return 0;
    case kExtraScan:
      if (!Still()) return 0;
      // Called again on each frame until it reports 1. The list can be built only then, because
      // its rows come from the scan's entries.
      if (RunExtraScan(edit::kExtraKindModules) == 1) {
        buildList(true);
        pageStep = kExtraWait;
      }
      return 0;
    case kExtraWait:
      if (Still()) pageStep = kExtraList;
      return 0;
    case kExtraList:
      runList(true);
      return 0;
    case kFailure:
      ShowExtraFailure(edit::kExtraKindModules);
      return 0;
    case kLoad: {
      // The window input stays off while the load runs and takes the pad
      // again in the frame it ends, so that the key that started the load
      // is not read twice.
      if (data.LoadSingers(slot) == 0) {
        inputArmed = 0;
        loadingText = 1;
        return 0;
      }
      // The load has ended, and the flag tells how: clear means success, so the singer gets a
      // motion and is enabled.
      if (!data.GetLoadFlag()) {
        data.ApplySingerMotionSlot(slot, 0, 0, true, true, 0.0f);
        data.SetSingerEnabled(slot, true);
        // The window was not hidden for the load, so the summary or the list goes on as it stands,
        // without being opened again.
        pageStep = page.loadReturnStep;
        return 0;
      }
      // Cleared so that the next load is not taken for a failed one. The restore below takes back
      // a module tried from a list; one tried from the summary is itself moduleOnEntry and so
      // stays.
      data.ClearLoadFlag();
      ResetExtraScan(*data.GetExtraScan());
      restore();
      ui::CUiContext::HideWindow(kListWindow);
      extraSubStep = 0;
      pageStep = kFailure;
      return 0;
    }
    case kRefused:
      // The message takes window 0 once the list has gone.
      if (page.refusal == 0) {
        if (!Still()) return 0;
        ui::CUiContext::DeleteWindow(kListWindow);
        // From here on window 0 belongs to the message, so later calls must not wait for the list
        // or delete the window again; refusal at 1 makes them skip this part.
        page.refusal = 1;
      }
      if (ShowMessage({Text(edit::kEditTextNoSecondSinger0), Text(edit::kEditTextNoSecondSinger1)}) == 0) return 0;
      page.refusal = 0;
      pageStep = kOpen;
      return 0;
    case kCancelled:
    case kDone:
    default: {
      if (!Still()) return 0;
      // Read before pageStep is reset below. A step outside the enum also ends here and counts as
      // a cancel.
      const bool done = pageStep == kDone;
      ui::CUiContext::DeleteWindow(kListWindow);
      pageStep = kOpen;
      lastRow = 0;
      SetSingerYaw(data, slot, 0.0f);
      ShowStageCamera();
      if (!done) {
        if (!modify) {
          // Backing out of the first page removes the whole strip, which kOpen creates again on
          // the next entry; the second page clears only its own marker.
          if (slot == 0)
            DeleteProgressStrip();
          else
            MarkProgress(marker, false);
        }
        // How far back to go depends on the slot and on where the song comes from, so a cancel
        // returns the value the page rules give and not a fixed one.
        return edit::SingerPageBackSteps(slot, songSource);
      }
      if (!modify) MarkProgress(marker, false);
      page.previewedSinger = 0;
      ui::GetSpriteManager().SetFrame(kSpriteGroup, kIndicatorSprite, kIndicatorSlot, kIndicatorFrame);
      return 1;
    }
  }
}
