// The notice banner calls, the side list and the modal message windows the
// edit screens share.
#include <algorithm>
#include <cstring>

#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

// messageStep holds one of these between calls; each call of RunMessageWindow does the work of one
// step at most.
enum MessageStep : int32_t {
  kMessageOpen = 0,
  kMessageOpening = 1,
  kMessageInput = 2,
  kMessageClosing = 3,
  kMessageClosed = 4,
};

constexpr int32_t kMessageWindow = 0;
constexpr int32_t kMessageWindowType = 4;
constexpr int32_t kSideListType = 0;
constexpr float kSideListX = 7.0f;
constexpr float kSideListColumns = 12.0f;
constexpr float kTitledSideListY = 86.0f;
constexpr float kTitledSideListRows = 6.0f;
constexpr float kSideListY = 61.0f;
constexpr float kSideListRows = 7.0f;
// Notice banner messages: 3 "CIRCLE: on", 11 "CROSS: back".
constexpr int32_t kBannerDecide = 3;
constexpr int32_t kBannerCancel = 11;
constexpr int32_t kSoundDecide = 3;
constexpr int32_t kSoundCancel = 4;

}  // namespace

void CKruEditSession::ShowNoticeBanner(std::initializer_list<int32_t> ids) {
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.Reset();
  banner.Start(1);
  for (int32_t id : ids) {
    // -1 stands for no entry: ShowMessage passes it for its second banner.
    if (id != -1) banner.Add(id);
  }
  banner.SlideIn();
}

// The row empties with the next ShowNoticeBanner: emptying it now would cut
// the slide short.
void CKruEditSession::HideNoticeBanner() { ui::GetNoticeBanner().SlideOut(); }

// A title moves the list down from 61 to 86 and takes one row off, 6 instead of 7.
void CKruEditSession::OpenSideList(int32_t window, const char* title) {
  const bool titled = title != nullptr;
  ui::CUiContext::CreateSizedWindow(window, 1, kSideListType, 0, kSideListX, titled ? kTitledSideListY : kSideListY,
                                    kSideListColumns, titled ? kTitledSideListRows : kSideListRows);
  if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(window, 0)) {
    if (titled) list->SetTitle(title);
    list->Select(0);
  }
}

// Returns 0 while the window is up and 1 once it has closed, so call it every frame until then.
int32_t CKruEditSession::ShowMessage(std::initializer_list<const char*> lines) {
  return RunMessageWindow(kMessageWindowType, false, kBannerDecide, -1, lines);
}

// Gives 0 while undecided or closing, then once 1 for circle or -1 for cross.
int32_t CKruEditSession::AskYesNo(int32_t windowType, std::initializer_list<const char*> lines) {
  return RunMessageWindow(windowType, true, kBannerDecide, kBannerCancel, lines);
}

int32_t CKruEditSession::AskYesNoWith(int32_t windowType, int32_t bannerA, int32_t bannerB,
                                      std::initializer_list<const char*> lines) {
  return RunMessageWindow(windowType, true, bannerA, bannerB, lines);
}

// One message runs over many frames: the caller repeats the call until the result is not 0. The
// lines are read in the opening step only, but question counts in later steps too, so it must stay
// the same throughout. ShowMessage, AskYesNo and AskYesNoWith share the step, the copied lines and
// the result, so only one message can run at a time.
int32_t CKruEditSession::RunMessageWindow(int32_t windowType, bool question, int32_t bannerA, int32_t bannerB,
                                          std::initializer_list<const char*> lines) {
  switch (messageStep) {
    case kMessageOpen: {
      std::memset(messageLines, 0, sizeof(messageLines));
      int32_t count = 0;
      size_t longest = 0;
      for (const char* line : lines) {
        // Lines beyond kMessageLines are dropped.
        if (count == kMessageLines) break;
        // One byte less than the row, so the zero from the memset still ends the text; a null line
        // becomes an empty row.
        const size_t length = line != nullptr ? strnlen(line, kMessageLineBytes - 1) : 0;
        if (length > 0) std::memcpy(messageLines[count], line, length);
        longest = std::max(longest, length);
        ++count;
      }
      if (question) messageResult = 0;
      // The width is half the longest line's bytes plus 1: 21 bytes give 21 / 2 + 1 = 11 columns.
      ui::CUiContext::CreateSizedWindow(kMessageWindow, 1, windowType, 0, -1.0f, -1.0f,
                                        static_cast<float>(longest / 2 + 1), static_cast<float>(count));
      if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kMessageWindow, 0)) {
        list->SetStyleFlag(1);
        list->Select(0);
        for (int32_t i = 0; i < count; ++i) list->AddItem(messageLines[i], i);
      }
      ui::CUiContext::SetWindowButtonHints(kMessageWindow, 0);
      ui::CUiContext::ShowWindow(kMessageWindow);
      ShowNoticeBanner({bannerA, bannerB});
      messageStep = kMessageOpening;
      return 0;
    }
    case kMessageOpening:
      if (ui::CUiContext::IsWindowAnimating(kMessageWindow)) return 0;
      inputArmed = 0;
      messageStep = kMessageInput;
      return 0;
    case kMessageInput: {
      // The modal window answers here; the window-input handler stays out.
      inputArmed = 0;
      const CPadState* pad = GetPadState();
      if (pad == nullptr) return 0;
      // Circle is tested first and wins when both are pressed. Cross only answers a question.
      if (pad->IsPressed(kPadCircle)) {
        GetSoundManager().PlaySe(kSoundDecide, 0);
        if (question) messageResult = 1;
      } else if (question && pad->IsPressed(kPadCross)) {
        GetSoundManager().PlaySe(kSoundCancel, 0);
        messageResult = -1;
      } else {
        return 0;
      }
      // The answer waits in messageResult until the window has finished closing.
      ui::CUiContext::HideWindow(kMessageWindow);
      messageStep = kMessageClosing;
      return 0;
    }
    case kMessageClosing:
      if (!ui::CUiContext::IsWindowAnimating(kMessageWindow)) messageStep = kMessageClosed;
      return 0;
    case kMessageClosed:
    default:
      // Back to the first step before returning, so the next call opens a new message.
      messageStep = kMessageOpen;
      ui::CUiContext::DeleteWindow(kMessageWindow);
      return question ? messageResult : 1;
  }
}
