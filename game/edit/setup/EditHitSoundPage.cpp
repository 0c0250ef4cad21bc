// The hit-sound page: the set of sounds the edit's notes make when hit,
// one of 43, heard before it is chosen. The edit's set changes only on a
// decision in the set list; at most one preview bank is loaded at a time.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/HitSoundSets.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditModulePageStrip.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

// Works as a step machine: a call does the work of one step and returns 0 while the page goes on,
// 1 when it ends by done and -1 when it ends by cancel. A two-row summary and the list of sets
// take turns in window 0, so each is hidden in one step and deleted in a later call, once its
// closing animation is over. A decision in the list goes into the edit, and the summary is then
// built anew from the edit, which is how the new name gets there.
enum HitSoundStep : int32_t {
  kSummaryOpen = 0,
  kRebuild = 1,
  kSummaryBanner = 2,
  kSummary = 3,
  kListOpen = 4,
  kListBanner = 5,
  kList = 6,
  kCancelled = 7,
  kDone = 8,
};
// GetSelected gives a row's position, so the summary has to add its rows in this order.
enum SummaryRow : int32_t { kRowSet = 0, kRowDone = 1 };

constexpr int32_t kListWindow = 0;
constexpr uint32_t kMarkedBit = 1u;
constexpr uint32_t kDecideRowBit = 32u;
constexpr int32_t kSoundDecided = 3;
constexpr int32_t kSoundCancelled = 4;

const char* Text(int32_t id) { return edit::GetEditText(id); }
ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(kListWindow, 0); }
bool Still() { return !ui::CUiContext::IsWindowAnimating(kListWindow); }
// A set outside the table takes the name of set 0 (with 43 sets, both 43 and -1 do), so the text
// id stays within the run of set names.
int32_t SetName(int32_t set) { return edit::kEditTextHitSoundSet0 + (set >= 0 && set < kHitSoundSetCount ? set : 0); }

}  // namespace

int32_t CKruEditSession::UpdateHitSoundPage() {
  EditHitSoundPageState& page = hitSoundPage;
  CSoundManager& sound = GetSoundManager();
  const CPadState* pad = GetPadState();
  ui::CUiListMenu* list = List();
  const bool modify = IsModifyMode();
  // Read afresh on each call, so the summary opened after a decision already has the new set;
  // without an edit it counts as set 0.
  const int32_t editSet = edit != nullptr ? edit->GetHitSoundSet() : 0;

  // The preview: the edit's set in the summary, the highlighted one in the
  // list; the bank before it is unloaded first.
  auto preview = [&](int32_t set) {
    if (page.previewBank != -1) sound.UnloadSeBank(page.previewBank, 0);
    // Cleared before the checks below: a set without a sound returns early, and a stale id left
    // here would have the same bank unloaded twice.
    page.previewBank = -1;
    const HitSoundSetRow* row = GetHitSoundSetEntry(set);
    if (row == nullptr || row->soundId == -1) return;
    sound.LoadSeBank(row->soundId);
    page.previewBank = row->soundId;
    sound.PlaySe(row->soundId, 0);
  };
  auto helpLabels = [&]() {
    SetSetupPagePath(edit::kEditTextHitSoundsLabel);
    ShowHelpPanel(Text(edit::kEditTextHelpHitSounds));
  };

  switch (pageStep) {
    case kSummaryOpen:
      OpenSideList(kListWindow, nullptr);
      // The pointer fetched at the top was taken before this window was opened, so it is fetched
      // again before rows are added.
      list = List();
      helpLabels();
      if (!modify) MarkProgress(kMarkerHitSounds, true);
      if (list != nullptr) {
        list->AddItem(Text(SetName(editSet)), kRowSet);
        list->AddItem(Text(edit::kEditTextPageDone), kRowDone);
        list->SetItemFlag(kRowDone, kDecideRowBit, 1);
        list->Select(kRowSet);
      }
      SetHelpCounterMode(kCounterBudget);
      ui::CUiContext::ShowWindow(kListWindow);
      page.previewBank = -1;
      pageStep = kSummaryBanner;
      return 0;
    case kRebuild:
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kListWindow);
      pageStep = kSummaryOpen;
      return 0;
    case kSummaryBanner:
      if (!Still()) return 0;
      if (modify)
        ShowNoticeBanner({41, 33, 2, 11});
      else
        ShowNoticeBanner({41, 85, 82, 33, 2, 11});
      pageStep = kSummary;
      return 0;
    case kSummary: {
      const int32_t result = ui::CUiContext::GetWindowResult(kListWindow);
      const int32_t row = list != nullptr ? list->GetSelected() : kRowSet;
      if (result == ui::kWindowCancel) {
        pageStep = kCancelled;
      } else if (result == ui::kWindowDecide) {
        if (row == kRowSet) {
          // Kept for the list step, which marks this set and puts the cursor on it.
          page.currentSet = editSet;
          pageStep = kListOpen;
        } else {
          pageStep = kDone;
        }
      } else {
        page.lastRow = row;
        if (!modify && pad != nullptr && pad->IsPressed(kPadL)) {
          sound.PlaySe(kSoundCancelled, 0);
          pageStep = kCancelled;
        } else if (!modify && pad != nullptr && pad->IsPressed(kPadR)) {
          sound.PlaySe(kSoundDecided, 0);
          pageStep = kDone;
        } else {
          // The idle case returns here, so the hide below is reached only after a branch above has
          // picked another step.
          if (pad != nullptr && pad->IsPressed(kPadSquare)) preview(editSet);
          return 0;
        }
      }
      ui::CUiContext::HideWindow(kListWindow);
      return 0;
    }
    case kListOpen:
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kListWindow);
      OpenSideList(kListWindow, Text(edit::kEditTextHitSoundsLabel));
      list = List();
      helpLabels();
      if (list != nullptr) {
        list->Reallocate(kHitSoundSetCount + 1);
        // Sets are added from 0 upwards, so a row's position is its set number; the list step
        // relies on this when it uses the row directly as a set.
        for (int32_t set = 0; set < kHitSoundSetCount; ++set) list->AddItem(Text(SetName(set)), set);
        // Set 0 gets the cursor but no mark: with currentSet 12, row 12 is marked and selected,
        // while 0 or an out-of-range 43 marks nothing and selects row 0.
        const bool chosen = page.currentSet >= 1 && page.currentSet < kHitSoundSetCount;
        if (chosen) list->SetItemFlag(page.currentSet, kMarkedBit, 1);
        list->Select(chosen ? page.currentSet : 0);
        list->SetCursorRow(0);
      }
      ui::CUiContext::ShowWindow(kListWindow);
      pageStep = kListBanner;
      return 0;
    case kListBanner:
      if (!Still()) return 0;
      ShowNoticeBanner({41, 33, 2, 11});
      pageStep = kList;
      return 0;
    case kList: {
      const int32_t result = ui::CUiContext::GetWindowResult(kListWindow);
      const int32_t row = list != nullptr ? list->GetSelected() : 0;
      if (result == ui::kWindowCancel || result == ui::kWindowDecide) {
        if (result == ui::kWindowDecide && edit != nullptr && row >= 0 && row < kHitSoundSetCount)
          edit->SetHitSoundSet(0, row);
        ui::CUiContext::HideWindow(kListWindow);
        pageStep = kRebuild;
        return 0;
      }
      page.lastRow = row;
      // Square on row 0 does nothing here, whereas the summary passes on whatever set the edit
      // has, 0 included.
      if (row != 0 && pad != nullptr && pad->IsPressed(kPadSquare)) preview(row);
      return 0;
    }
    case kCancelled:
    case kDone:
    // Both endings wait for the window to close, and a step outside the enum ends here too,
    // counting as a cancel.
    default: {
      if (!Still()) return 0;
      const bool done = pageStep == kDone;
      pageStep = kSummaryOpen;
      if (page.previewBank != -1) sound.UnloadSeBank(page.previewBank, 0);
      page.previewBank = -1;
      ui::CUiContext::DeleteWindow(kListWindow);
      // A cancel leaves the progress strip up and clears only this page's marker, while done
      // removes the strip and the help panel. Modify mode skips both.
      if (!done) {
        if (!modify) MarkProgress(kMarkerHitSounds, false);
        return -1;
      }
      if (!modify) {
        HideHelpPanel();
        DeleteProgressStrip();
      }
      return 1;
    }
  }
}
