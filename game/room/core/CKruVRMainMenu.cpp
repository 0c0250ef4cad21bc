// The main menu's life, its popups' opening and closing sequences and its
// list window. The choice between the popups is in CKruVRMainMenuChoice.
#include "game/room/core/CKruVRMainMenu.h"

#include <cstdio>
#include <cstring>

#include "game/room/activities/RoomTimers.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/support/RoomBanner.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"

namespace LumisongRoom {
namespace {

// Banner contexts of the open popups.
constexpr int32_t kMenuBanner = 10;
constexpr int32_t kQuestionBanner = 3;
constexpr int32_t kRewardBanner = 4;
// Passed for both x and y of a popup window.
constexpr float kCentred = -1.0f;
constexpr int32_t kQuestionHints = 1;

// The task state of the room base and its later siblings; the
// extra-content sound checker stays active whatever the room base does.
void SetRoomBaseState(int32_t state) {
  IVRTask::SetStateTree(GetVRBase(), state);
  if (IVRTask* checker = IVRTask::FindById(GetRootTask(), kTaskDlcSoundChecker)) checker->state = kTaskActive;
}

// Whether the conversions of `format` are exactly `conversions` in order
// (one letter each; "%%" is text): a disc text that asks for other
// arguments is shown as it stands instead of being formatted.
bool FormatTakes(const char* format, const char* conversions) {
  // Walks from one percent sign to the next, skipping "%%" and any flags or width. "%2d:%02d"
  // matches "dd", and "100%% %s" matches "s".
  for (const char* p = std::strchr(format, '%'); p != nullptr; p = std::strchr(p, '%')) {
    ++p;
    if (*p == '%') {
      ++p;
      continue;
    }
    while (*p == '-' || *p == '0' || (*p >= '1' && *p <= '9')) ++p;
    // Refuses a conversion too many, one of another kind, and a percent sign at the very end of
    // the text. Precisions and length marks such as "%.2d" or "%ld" are refused as well, because
    // only '-' and digits are skipped.
    if (*conversions == 0 || *p != *conversions) return false;
    ++conversions;
  }
  // Letters left over mean the text asks for too few arguments: "%d" alone does not match "dd".
  return *conversions == 0;
}

void FormatText(char* out, size_t size, const char* format, const char* text) {
  if (FormatTakes(format, "s")) {
    std::snprintf(out, size, format, text);
  } else {
    // The text goes in as an argument, so percent signs in it are copied and not read as
    // conversions. Text longer than the buffer is cut and still terminated.
    std::snprintf(out, size, "%s", format);
  }
}

void FormatNumbers(char* out, size_t size, const char* format, int32_t first, int32_t second) {
  if (FormatTakes(format, "dd")) {
    std::snprintf(out, size, format, static_cast<int>(first), static_cast<int>(second));
  } else {
    std::snprintf(out, size, "%s", format);
  }
}

// A banner already sliding out counts as out, so RunOpening does not start the slide a second
// time.
bool BannerIsOut(const ui::CUiNoticeBanner& banner) {
  return banner.GetState() == ui::kBannerHidden || banner.GetState() == ui::kBannerSlidingOut;
}

}  // namespace

CKruVRMainMenu::CKruVRMainMenu() : IVRTask(kTaskMainMenu), CWindowBase(kMenuWindowId, 1) {}

// The window base deletes a menu window still open.
CKruVRMainMenu::~CKruVRMainMenu() = default;

// Resets the popup sequence. backFromMp3Theater is the one value read from before: if set, it is
// used up and the menu popup is requested straight away, with popupShown still 0 so that
// RunOpening opens its window.
int32_t CKruVRMainMenu::Init() {
  selectedEntry = kNoEntry;
  SetPopup(kPopupNone);
  popupShown = 0;
  closing = 0;
  confirmed = 0;
  openStep = 0;
  nextPopup = kPopupNone;
  timerQuestionFromCross = 0;
  animationFrozen = 0;
  resumeRoomOnClose = 1;
  initialized = 1;
  if (backFromMp3Theater != 0) {
    backFromMp3Theater = 0;
    windowRequested = 1;
    SetPopup(kPopupMenu);
  }
  return 1;
}

void CKruVRMainMenu::Exit() {
  // Window 0 is the menu window only while popup 1 has it; another task
  // may own a window of that id otherwise.
  if (popup == kPopupMenu) Window::CWindowBase::Close();
  questionA.Close();
  questionB.Close();
  // Goes through SetPopup so that the busy flag is cleared as well; left set, it would keep the
  // room base in its menu branch after this task has gone.
  if (popup != kPopupNone) SetPopup(kPopupNone);
}

// Every change of popup comes through here, because the busy flag has to agree with it: the room
// base's RunRoom reads that flag to hold the room.
void CKruVRMainMenu::SetPopup(int32_t value) {
  popup = value;
  SetMenuWindowBusy(popup != kPopupNone);
}

// Closing is run before opening, so a popup that follows another can start to open in the same
// frame. Choose is reached only when neither sequence is still waiting, so input never acts on a
// window in motion.
int32_t CKruVRMainMenu::Update() {
  if (animationFrozen != 0) HoldRoomAnimationTimes();
  if (!IsRoomIdle() || !RunClosing() || !RunOpening()) return 1;
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  if (banner.GetState() == ui::kBannerReady && closing == 0) banner.SlideIn();
  Choose();
  if (animationFrozen != 0) HoldRoomAnimationTimes();
  return 1;
}

// Returns true when there is nothing to open or the popup is fully open. Otherwise it does one
// stage a frame, kept in openStep: banner out, window open, animation finished, then shown.
bool CKruVRMainMenu::RunOpening() {
  if (popup == kPopupNone || popupShown != 0) return true;
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  switch (openStep) {
    case 0:
      if (!BannerIsOut(banner)) banner.SlideOut();
      openStep = 1;
      return false;
    case 1:
      if (banner.IsSliding()) return false;
      // The room base is suspended only after the old banner has left, and before the popup's
      // window opens. In an event the animation is frozen too, and animationFrozen remembers that
      // for ResumeRoom.
      SetRoomBaseState(kTaskSuspended);
      if (IsEventScriptRunning()) {
        FreezeRoomAnimation(true);
        animationFrozen = 1;
      }
      OpenPopupWindow();
      openStep = 2;
      return false;
    case 2: {
      const bool animating = popup == kPopupMenu ? ui::CUiContext::IsWindowAnimating(kMenuWindowId)
                                                 : questionA.IsAnimating() || questionB.IsAnimating();
      if (animating) return false;
      openStep = 3;
      return false;
    }
    default:
      openStep = 0;
      popupShown = 1;
      return true;
  }
}

// The question popups leave the switch by break and share the banner set at the end; the menu and
// the reward set their own banner and return.
void CKruVRMainMenu::OpenPopupWindow() {
  switch (popup) {
    case kPopupMenu:
      if (Open(kMenuX, kMenuY, 0, Window::kStyleSized, kMenuColumns, kMenuRows) != 0) {
        ui::CUiContext::ShowWindow(kMenuWindowId);
      }
      SetBannerContext(kMenuBanner, false);
      return;
    case kPopupLeave:
      // The leave question uses questionB and the other message popups questionA, which is why the
      // waiting and closing code always handles both.
      questionB.OpenMessage(kLeaveWindowId, kCentred, kCentred, GetRoomText(kTextMainMenuAskLeave), kQuestionHints);
      questionB.Show(1);
      break;
    case kPopupEntry:
      // The entry's label is the question's one argument.
      FormatText(entryText, sizeof entryText, GetMainMenuQuestionFormat(selectedEntry),
                 GetMainMenuLabel(selectedEntry));
      questionA.OpenMessage(kEntryWindowId, kCentred, kCentred, entryText, kQuestionHints);
      questionA.Show(1);
      break;
    case kPopupAbsenceReward:
      questionA.OpenSizedPlainMessage(kRewardWindowId, kCentred, kCentred, kRewardColumns, kTwoLineRows,
                                      GetRoomText(kTextAbsenceReward0));
      questionA.AddLine(GetRoomText(kTextAbsenceReward1), 0);
      questionA.Show(1);
      SetBannerContext(kRewardBanner, false);
      return;
    case kPopupTimer: {
      const ArmedTimerTime armed = GetArmedTimerTime();
      FormatNumbers(timeText, sizeof timeText, GetRoomText(kTextTimerQuestionTime), armed.first, armed.second);
      FormatText(timerKindText, sizeof timerKindText, GetRoomText(kTextTimerQuestionKind),
                 GetArmedTimerLabel(GetArmedTimerKind()));
      questionA.OpenSizedMessage(kTimerWindowId, kCentred, kCentred, kTimerColumns, kTwoLineRows, timeText,
                                 kQuestionHints);
      questionA.AddLine(timerKindText, 0);
      questionA.Show(1);
      break;
    }
    default:
      return;
  }
  SetBannerContext(kQuestionBanner, false);
}

// Only starts the closing: the window and banner begin to leave, and RunClosing finishes the work
// in later frames. With resume false the room base stays suspended afterwards.
void CKruVRMainMenu::ClosePopup(bool resume) {
  if (popup == kPopupMenu) {
    ui::CUiContext::HideWindow(kMenuWindowId);
  } else {
    questionA.Show(0);
    questionB.Show(0);
  }
  ui::GetNoticeBanner().SlideOut();
  closing = 1;
  resumeRoomOnClose = resume ? 1 : 0;
}

// Returns false while the window or the banner is still moving. Once all are still it closes the
// windows, resumes the room if asked and puts the next popup in place.
bool CKruVRMainMenu::RunClosing() {
  if (closing == 0) return true;
  if ((popup == kPopupMenu && ui::CUiContext::IsWindowAnimating(kMenuWindowId)) || questionA.IsAnimating() ||
      questionB.IsAnimating() || ui::GetNoticeBanner().IsSliding()) {
    return false;
  }
  if (popup == kPopupMenu) {
    Window::CWindowBase::Close();
  } else {
    questionA.Close();
    questionB.Close();
  }
  windowRequested = 0;
  if (resumeRoomOnClose != 0) ResumeRoom();
  // With popupShown back at 0, RunOpening takes up the new popup later in the same Update.
  // nextPopup is cleared so that it is used only once.
  if (nextPopup != kPopupNone) {
    SetPopup(nextPopup);
    popupShown = 0;
    if (nextPopup == kPopupAbsenceReward) closing = 0;
    nextPopup = kPopupNone;
  }
  return true;
}

// Undoes what RunOpening did to the room. The animation times are held once more after the freeze
// ends, and only if this menu had frozen them.
void CKruVRMainMenu::ResumeRoom() {
  SetRoomBaseState(kTaskActive);
  FreezeRoomAnimation(false);
  if (animationFrozen != 0) {
    HoldRoomAnimationTimes();
    animationFrozen = 0;
  }
}

const char* CKruVRMainMenu::GetColumnTitle(int32_t /*column*/) { return GetRoomText(kTextMainMenuTitle); }

// Describes the list to the window: kEntryCount rows, the first one selected, each row's text
// fetched through GetMainMenuLabel. Resetting the struct first leaves the other fields at their
// defaults.
void CKruVRMainMenu::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  info = Window::tagColumnInfo{};
  info.text = &GetMainMenuLabel;
  info.itemCount = kEntryCount;
  info.current = 0;
}

// The label texts must have consecutive ids in entry order, since the entry is added to the first
// id. The range check keeps any other value from reaching an unrelated text.
const char* GetMainMenuLabel(int32_t entry) {
  if (entry < 0 || entry >= CKruVRMainMenu::kEntryCount) return "";
  return GetRoomText(kTextMainMenuLabel0 + entry);
}

// Entries 0 and 1 have questions of their own; every other value gets the common one.
// OpenPopupWindow fills the entry's label into the result, so each text should hold a single %s.
const char* GetMainMenuQuestionFormat(int32_t entry) {
  if (entry == 0) return GetRoomText(kTextMainMenuAskEntry0);
  if (entry == 1) return GetRoomText(kTextMainMenuAskEntry1);
  return GetRoomText(kTextMainMenuAskEntry);
}

// Kinds 0 to 2 map to three consecutive text ids; any other kind gives an empty label.
const char* GetArmedTimerLabel(int32_t kind) {
  if (kind < 0 || kind > 2) return "";
  return GetRoomText(kTextArmedTimerLabel0 + kind);
}

}  // namespace LumisongRoom
