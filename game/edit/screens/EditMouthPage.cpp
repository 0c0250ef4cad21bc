// The mouth movement page of the tool menu: for the singer or singers
// chosen, mouth shapes along every text line of the edit, one line a frame
// under a working message. Mouth shapes already put stay.
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/app/CKruEditEventList.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

// Values of screenTarget, one step per frame at most, apart from the fall through into
// kMouthWorkOpening. The opening steps wait for the window animation to end before input counts.
// Declining the question leads back to kMouthOpen, while cancelling the list and confirming the
// final message both end through kMouthClosing.
enum MouthStep : int32_t {
  kMouthOpen = -2,
  kMouthOpening = -1,
  kMouthChoose = 0,
  kMouthAskOpen = 1,
  kMouthAskOpening = 2,
  kMouthAsk = 3,
  kMouthAskDeclined = 4,
  kMouthAskAccepted = 5,
  kMouthWorkOpening = 6,
  kMouthWork = 7,
  kMouthWorkDone = 8,
  kMouthDoneOpening = 9,
  kMouthDone = 10,
  kMouthClosing = 11,
};
// The values double as list rows and as indices into kItems and kItemHelp, and the first two as
// singer numbers, so the order must stay the same in all of them.
enum MouthTarget : int32_t { kFirstSinger = 0, kSecondSinger = 1, kBothSingers = 2, kTargets = 3 };

// The list, the question and the messages all use this one window id, so each must be deleted
// before the next is created.
constexpr int32_t kWindow = 0;
// The mouth event kind of each singer, indexed by singer number.
constexpr int32_t kMouthKinds[2] = {7, 11};
// The default mouth shape, and the open one it alternates with.
constexpr int32_t kMouthOpenShape = 0;
constexpr int32_t kMouthRestShape = 8;
constexpr int32_t kLastSlot = kEditPlaneSlots - 1;

constexpr int32_t kItems[kTargets] = {edit::kEditTextMouthFirstSinger, edit::kEditTextMouthSecondSinger,
                                      edit::kEditTextMouthBoth};
constexpr int32_t kItemHelp[kTargets] = {edit::kEditTextHelpMouthFirstSinger, edit::kEditTextHelpMouthSecondSinger,
                                         edit::kEditTextHelpMouthBoth};
constexpr int32_t kConfirmLines[] = {edit::kEditTextMouthConfirm0, edit::kEditTextMouthConfirm1,
                                     edit::kEditTextMouthConfirm2, edit::kEditTextMouthConfirm3,
                                     edit::kEditTextMouthConfirm4, edit::kEditTextMouthConfirm5};

const char* Text(int32_t id) { return edit::GetEditText(id); }
bool Still() { return !ui::CUiContext::IsWindowAnimating(kWindow); }
// Falls back to row 0 when there is no list or its row is out of range, so the result can always
// index kItemHelp and be stored as mouthTarget.
int32_t Highlighted() {
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
  const int32_t row = list != nullptr ? list->GetSelected() : 0;
  return row >= 0 && row < kTargets ? row : 0;
}

// A one-line message window in the middle of the screen, as wide as its
// text; false when the game pool cannot hold its list.
bool OpenMessage(int32_t text) {
  // The width is half the text's byte count plus two columns: 20 bytes give 12 columns.
  const auto columns = static_cast<float>(std::strlen(Text(text)) / 2 + 2);
  ui::CUiContext::CreateSizedWindow(kWindow, 1, ui::kWindowPanel, 0, -1.0f, -1.0f, columns, 1.0f);
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
  if (list == nullptr) return false;
  list->SetStyleFlag(1);
  list->AddItem(Text(text), 0);
  ui::CUiContext::ShowWindow(kWindow);
  return true;
}

// A window the game pool could not hold: the page ends at once (sound 5)
// and the tool menu opens again.
int32_t Refuse(CKruEditSession& session) {
  ui::CUiContext::DeleteWindow(kWindow);
  // The refusal can come after the question has dimmed the screen, so the dimming is lifted here
  // too.
  ui::CUiContext::SetDimmed(0);
  GetSoundManager().PlaySe(5, 0);
  session.screenTarget = 0;
  return 1;
}

}  // namespace

// Finds the first text event at or after the slot, puts mouth shapes along its span for the chosen
// singers, and returns the slot to search from next. It returns -1 when the slot is out of range,
// no text event is left, or the one found stands on the last slot.
int32_t CKruEditSession::GenerateMouthForNextLine(int32_t slot) {
  if (edit == nullptr || slot < 0 || slot > kLastSlot) return -1;
  CKruEditEventList& events = *edit->GetEventList();
  int32_t line = slot;
  while (line <= kLastSlot && events.HasEvent(line, kEventText) == 0) ++line;
  if (line > kLastSlot) return -1;
  int32_t index = 0, span = 0;
  events.GetTextEvent(&index, &span, line);
  // Each singer alternates on its own, counting only the shapes it puts.
  int32_t nextShape[2] = {kMouthOpenShape, kMouthOpenShape};
  // Shapes go on every second slot, the end of the span excluded. A line at slot 100 with span 6
  // gets shape 0 at 100, 8 at 102 and 0 at 104. A span running past the last slot is cut off
  // there.
  for (int32_t at = line; at < line + span && at <= kLastSlot; at += 2) {
    for (int32_t singer = 0; singer < 2; ++singer) {
      const bool chosen = mouthTarget == kBothSingers || mouthTarget == singer;
      // A slot that already has a shape is skipped without advancing the alternation: with 102
      // taken in that example, 100 gets 0 and 104 gets 8.
      if (!chosen || events.HasEvent(at, kMouthKinds[singer]) != 0) continue;
      edit->PutMouthShape(singer, nextShape[singer], at);
      nextShape[singer] = nextShape[singer] == kMouthOpenShape ? kMouthRestShape : kMouthOpenShape;
    }
  }
  // The search resumes one slot after the line's start, not after its span, so a line that begins
  // inside this one's span is still found.
  return line >= kLastSlot ? -1 : line + 1;
}

// Runs the page by one frame; returns 0 while it goes on and 1 once it has ended and its window is
// gone.
int32_t CKruEditSession::RunMouthMovementPage() {
  switch (screenTarget) {
    case kMouthOpen: {
      helpCounterMode = kCounterNone;
      SetHelpText(Text(edit::kEditTextToolLabel), Text(edit::kEditTextMouthLabel), nullptr);
      OpenSideList(kWindow, nullptr);
      // The remembered row may hold a value that is no row of this list, and it indexes kItemHelp
      // below.
      if (pageMemory < 0 || pageMemory >= kTargets) pageMemory = kFirstSinger;
      ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
      if (list == nullptr) return Refuse(*this);
      for (int32_t item = 0; item < kTargets; ++item) {
        list->AddItem(Text(kItems[item]), item);
        if (ui::UiListItem* entry = list->GetItem(item)) entry->b5Reacts = 0;
      }
      list->Select(pageMemory);
      list->SetCursorRow(0);
      ShowHelpPanel(Text(kItemHelp[pageMemory]));
      ui::CUiContext::ShowWindow(kWindow);
      screenTarget = kMouthOpening;
      return 0;
    }
    case kMouthOpening:
      if (!Still()) return 0;
      ShowNoticeBanner({41, 2, 11});
      screenTarget = kMouthChoose;
      return 0;
    case kMouthChoose: {
      const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
      if (result == ui::kWindowCancel) {
        ui::CUiContext::HideWindow(kWindow);
        screenTarget = kMouthClosing;
      } else if (result == ui::kWindowDecide) {
        // mouthTarget steers the generation, while pageMemory puts the cursor back on the same row
        // if the question is declined and the list reopens.
        mouthTarget = pageMemory = Highlighted();
        ui::CUiContext::HideWindow(kWindow);
        screenTarget = kMouthAskOpen;
      } else {
        // With no decision yet, the help line follows the highlighted row every frame.
        ShowHelpPanel(Text(kItemHelp[Highlighted()]));
      }
      return 0;
    }
    case kMouthAskOpen: {
      // The list is still playing its hiding animation; it is deleted only when that is over, as
      // the question needs its window id.
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kWindow);
      ui::CUiContext::CreateWindow(kWindow, 300, 200, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f);
      ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
      if (list == nullptr) return Refuse(*this);
      list->SetStyleFlag(1);
      for (int32_t line : kConfirmLines) list->AddItem(Text(line), 0);
      ui::CUiContext::SetWindowButtonHints(kWindow, 1);
      ui::CUiContext::SetDimmed(1);
      ui::CUiContext::ShowWindow(kWindow);
      screenTarget = kMouthAskOpening;
      return 0;
    }
    case kMouthAskOpening:
      if (Still()) screenTarget = kMouthAsk;
      return 0;
    case kMouthAsk: {
      const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
      if (result != ui::kWindowDecide && result != ui::kWindowCancel) return 0;
      ui::CUiContext::HideWindow(kWindow);
      screenTarget = result == ui::kWindowDecide ? kMouthAskAccepted : kMouthAskDeclined;
      return 0;
    }
    case kMouthAskDeclined:
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kWindow);
      ui::CUiContext::SetDimmed(0);
      screenTarget = kMouthOpen;
      return 0;
    case kMouthAskAccepted:
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kWindow);
      if (!OpenMessage(edit::kEditTextMouthWorking)) return Refuse(*this);
      screenTarget = kMouthWorkOpening;
      // Falling through clears inputArmed in the very frame the working message opens, rather than
      // one frame later.
      [[fallthrough]];
    case kMouthWorkOpening:
      // No list input while the page works or waits.
      inputArmed = 0;
      if (!Still()) return 0;
      ShowNoticeBanner({3});
      // The scan covers the whole edit from slot 0, whatever the cursor measure is.
      mouthScanSlot = 0;
      screenTarget = kMouthWork;
      return 0;
    case kMouthWork:
      inputArmed = 0;
      // Each frame handles one text line and keeps the returned slot for the next, so the message
      // stays on screen during a long edit. An edit without text events gets -1 on the first call
      // and goes straight on to the done message.
      mouthScanSlot = GenerateMouthForNextLine(mouthScanSlot);
      if (mouthScanSlot < 0) screenTarget = kMouthWorkDone;
      return 0;
    case kMouthWorkDone:
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kWindow);
      if (!OpenMessage(edit::kEditTextMouthDone)) return Refuse(*this);
      if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0)) {
        if (ui::UiListItem* entry = list->GetItem(0)) entry->cancelReacts = 0;
      }
      screenTarget = kMouthDoneOpening;
      return 0;
    case kMouthDoneOpening:
      inputArmed = 0;
      if (Still()) screenTarget = kMouthDone;
      return 0;
    case kMouthDone: {
      inputArmed = 0;
      // List input is off here, so the button is read from the pad directly; only CIRCLE closes
      // the message.
      const CPadState* pad = GetPadState();
      if (pad == nullptr || !pad->IsPressed(kPadCircle)) return 0;
      GetSoundManager().PlaySe(3, 0);
      ui::CUiContext::HideWindow(kWindow);
      screenTarget = kMouthClosing;
      return 0;
    }
    // Reached from the list, which never dimmed the screen, and from the done message, which did;
    // clearing the dimming serves both.
    case kMouthClosing:
      if (!Still()) return 0;
      screenTarget = 0;
      ui::CUiContext::SetDimmed(0);
      ui::CUiContext::DeleteWindow(kWindow);
      return 1;
    // Any value that is not a step starts the page from its beginning on the next frame.
    default:
      screenTarget = kMouthOpen;
      return 0;
  }
}
