// The setup screen's extra-content check page (step 9): a stored edit is
// loaded only to find out which extra-content items it uses are no longer
// on the stick; those are listed by kind, or a message says all are there.
// A load that fails or is cancelled leaves the working edit as it was (a
// failure is told); the top menu follows either way.
#include <iterator>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditCheckReport.h"
#include "game/edit/setup/EditSetupSteps.h"
#include "game/edit/setup/EditStoredLoad.h"
#include "game/ui/CUiContext.h"
#include "game/ui/ListWindowHelpers.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

// Kept in screenTarget. A good load runs from 3 to 7, where the count of missing lines picks
// either the list (8 to 10) or the message (11). A load that fails or is cancelled goes through 2
// instead.
enum CheckStep : int32_t {
  kCheckStart = 0,
  kCheckLoading = 1,
  kCheckNotLoaded = 2,
  kCheckLoaded = 3,
  kCheckWindowOpening = 4,
  kCheckRunning = 5,
  kCheckWindowClosing = 6,
  kCheckCount = 7,
  kCheckListOpening = 8,
  kCheckListShown = 9,
  kCheckListClosing = 10,
  kCheckAllPresent = 11,
};

// The running message and the list of missing items share this window, so the first must be
// deleted before the second is opened.
constexpr int32_t kWindow = 0;
constexpr int32_t kMessageType = 7;
constexpr int32_t kMessageColumns = 14;
constexpr int32_t kSoundCancel = 4;
// Banner messages 41 and 11: the list's keys, "CROSS: back".
constexpr int32_t kBannerList = 41;
constexpr int32_t kBannerBack = 11;

// The missing lines are listed by kind in this order.
constexpr struct {
  // The ranges have to cover the report's 72 lines between them: kCheckCount counts over all lines
  // but lists only through this table, so a range left out would be counted and never shown.
  int32_t first, count;
} kListOrder[] = {
    {EditCheckReport::kModuleLines, 2},
    {EditCheckReport::kMotionLines, kEditMotionSlotCount},
    {EditCheckReport::kHandItemLines, kEditHandItemSlotCount},
    {EditCheckReport::kStageLines, kEditStageSlotCount},
    {EditCheckReport::kEffectLines, kEditEffectSlotCount},
};

const char* Text(int32_t id) { return edit::GetEditText(id); }

}  // namespace

// Runs one step of the page per call and returns at once while a load, message, check or window
// animation is still going on.
void CKruEditSession::UpdateExtraCheckPage() {
  switch (screenTarget) {
    case kCheckStart:
      HideHelpPanel();
      if (!StartStoredLoad(*this)) {
        pageNotice = edit::kEditTextLoadFailed;
        screenTarget = kCheckNotLoaded;
        return;
      }
      screenTarget = kCheckLoading;
      return;
    case kCheckLoading:
      switch (PollStoredLoad(*this)) {
        case kStoredLoadRunning:
          return;
        case kStoredLoaded:
          screenTarget = kCheckLoaded;
          return;
        // Leaves pageNotice alone. At -1 it makes kCheckNotLoaded skip the message, since the user
        // chose to cancel.
        case kStoredLoadCancelled:
          break;
        case kStoredLoadDamaged:
          pageNotice = edit::kEditTextLoadDamaged;
          break;
        default:
          pageNotice = edit::kEditTextLoadFailed;
          break;
      }
      screenTarget = kCheckNotLoaded;
      return;
    case kCheckNotLoaded:
      // Runs again on every call while the message is up, not just on the first.
      ReleaseStoredLoad(*this);
      if (pageNotice >= 0 && ShowMessage({Text(pageNotice), Text(edit::kEditTextEditUnchanged)}) == 0) return;
      pageNotice = -1;
      // screenTarget is shared by the setup pages, so it goes back to 0 together with the change
      // of screenStep; the next page then begins at its own first step.
      screenTarget = 0;
      screenStep = edit::kSetupTopMenu;
      if (edit != nullptr) ResetExtraScan(*edit->GetExtraScan());
      return;
    case kCheckLoaded: {
      ReleaseStoredLoad(*this);
      checkReport = static_cast<EditCheckReport*>(AllocateFromGamePool(sizeof(EditCheckReport)));
      // The report may have been allocated while edit is null, so the block is given back before
      // the page turns to the no-room message.
      if (checkReport == nullptr || edit == nullptr) {
        FreeToGamePool(checkReport);
        checkReport = nullptr;
        pageNotice = edit::kEditTextImportNoRoom;
        screenTarget = kCheckNotLoaded;
        return;
      }
      // Must follow FillCheckReport's kind order of module, stage, motion, hand item, effect. This
      // is not the order of kListOrder.
      const char* const prefixes[5] = {Text(edit::kEditTextCheckModule), Text(edit::kEditTextCheckStage),
                                       Text(edit::kEditTextCheckMotion), Text(edit::kEditTextCheckHandItem),
                                       Text(edit::kEditTextCheckEffect)};
      // Has to come before CheckExtraContent, which takes missing items out of their slots.
      // Afterwards the ids needed to find the names would be gone.
      FillCheckReport(*checkReport, *edit, prefixes);
      SetHelpText(Text(edit::kEditTextSetupModeLabel), Text(edit::kEditTextCheckLabel), nullptr);
      ShowHelpPanel(Text(edit::kEditTextHelpTopCheck));
      const int32_t lines[] = {edit::kEditTextCheckLine0, edit::kEditTextCheckLine1, edit::kEditTextCheckLine2};
      ui::CUiContext::CreateSizedWindow(kWindow, 1, kMessageType, 0, -1.0f, -1.0f, kMessageColumns,
                                        static_cast<float>(std::size(lines)));
      if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0)) {
        list->SetStyleFlag(1);
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(lines)); ++i) list->AddItem(Text(lines[i]), i);
        SetListMenuDecideEnabled(list, 0);
      }
      ui::CUiContext::ShowWindow(kWindow);
      screenTarget = kCheckWindowOpening;
      return;
    }
    case kCheckWindowOpening:
      if (!ui::CUiContext::IsWindowAnimating(kWindow)) screenTarget = kCheckRunning;
      return;
    case kCheckRunning:
      // Polled until nonzero. edit needs no test here because kCheckLoaded does not let a null one
      // through.
      if (edit->CheckExtraContent() == 0) return;
      ui::CUiContext::HideWindow(kWindow);
      screenTarget = kCheckWindowClosing;
      return;
    case kCheckWindowClosing:
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return;
      ui::CUiContext::DeleteWindow(kWindow);
      screenTarget = kCheckCount;
      return;
    case kCheckCount: {
      // A line counts when it was flagged and no slot of its kind still holds its id. Two slots
      // that named the same missing item give two lines, and both are counted and listed.
      checkMissing = 0;
      for (int32_t line = 0; line < EditCheckReport::kLines; ++line)
        if (IsLineMissing(*checkReport, *edit, line)) ++checkMissing;
      if (checkMissing == 0) {
        screenTarget = kCheckAllPresent;
        return;
      }
      OpenSideList(kWindow, Text(edit::kEditTextCheckMissingTitle));
      if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0)) {
        int32_t row = 0;
        for (const auto& kind : kListOrder)
          for (int32_t line = kind.first; line < kind.first + kind.count; ++line)
            if (IsLineMissing(*checkReport, *edit, line)) list->AddItem(checkReport->lines[line], row++);
        SetListMenuDecideEnabled(list, 0);
      }
      ui::CUiContext::ShowWindow(kWindow);
      screenTarget = kCheckListOpening;
      return;
    }
    case kCheckListOpening:
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return;
      ShowNoticeBanner({kBannerList, kBannerBack});
      screenTarget = kCheckListShown;
      return;
    case kCheckListShown: {
      const CPadState* pad = GetPadState();
      if (pad == nullptr || !pad->IsPressed(kPadCross)) return;
      GetSoundManager().PlaySe(kSoundCancel, 0);
      ui::CUiContext::HideWindow(kWindow);
      screenTarget = kCheckListClosing;
      return;
    }
    case kCheckListClosing:
    case kCheckAllPresent:
    default:
      // Both endings share the clean-up below. The message path has no window or banner to remove,
      // because the check's window was deleted in kCheckWindowClosing and the banner appears only
      // with the list.
      if (screenTarget == kCheckAllPresent) {
        if (ShowMessage({Text(edit::kEditTextCheckAllPresent0), Text(edit::kEditTextCheckAllPresent1)}) == 0) return;
      } else if (ui::CUiContext::IsWindowAnimating(kWindow)) {
        return;
      } else {
        ui::CUiContext::DeleteWindow(kWindow);
        HideNoticeBanner();
      }
      // Freed only once the list window is deleted, so the line texts handed to AddItem last as
      // long as the list.
      FreeToGamePool(checkReport);
      checkReport = nullptr;
      HideHelpPanel();
      SetHelpText(nullptr, nullptr, nullptr);
      screenTarget = 0;
      screenStep = edit::kSetupTopMenu;
      if (edit != nullptr) {
        InitExtraScan(*edit->GetExtraScan());
        ResetExtraScan(*edit->GetExtraScan());
        edit->ClearLoadFlag();
      }
      return;
  }
}
