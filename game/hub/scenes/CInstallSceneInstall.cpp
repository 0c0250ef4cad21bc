// The data install offered from the title: the offer window, the system's
// install utility, its result window, and the save utility's delete mode
// to make room; every way ends back in the title menu.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/app/CPadState.h"
#include "game/app/ClearColor.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CKruInstall.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CInstallScene.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kMusicFadeIn = 0.5f;
// In seconds: a frame of 0.25 keeps kBackWaitFrame waiting, one of 0.03 lets it go on.
constexpr float kShortFrame = 0.1f;

// The offer window: 25 x 9 glyphs; the result window: 32 x 3.
constexpr float kOfferColumns = 25.0f;
constexpr float kOfferRows = 9.0f;
constexpr float kResultColumns = 32.0f;
constexpr float kResultRows = 3.0f;

// The offer's texts: three lines, the size, an empty line, three lines.
constexpr int16_t kOfferTexts[] = {
    hub::kTextInstallOffer0, hub::kTextInstallOffer1, hub::kTextInstallNeeds,   hub::kHubNoText,
    hub::kHubBlankText,      hub::kTextInstallNow,    hub::kTextInstallButtons, hub::kTextInstallDelete,
};
// Index of the kHubNoText entry in kOfferTexts, whose place the composed size line takes.
constexpr int32_t kSizeLine = 3;
constexpr int16_t kResultTexts[] = {hub::kTextInstalled, hub::kTextInstalledTurnOn, hub::kTextInstalledOptions};
constexpr int32_t kOfferNotices[] = {14, 5, 13};
constexpr int32_t kResultNotice = 6;

bool WindowOpen() { return ui::CUiContext::GetWindowState(kTitleWindow) == ui::kWindowOpen; }
// A window that has been deleted counts as closed as well as a hidden one.
bool WindowClosed() {
  const int32_t state = ui::CUiContext::GetWindowState(kTitleWindow);
  return state == ui::kWindowHidden || state == ui::kWindowFree;
}

void SetPicture(bool visible) { ui::GetSpriteManager().SetVisible(kTitleSpriteGroup, kTitlePicture, visible ? 1 : 0); }

void ClearToBlack() { SetClearColor(0.0f, 0.0f, 0.0f, 1.0f); }

}  // namespace

// Builds the eight offer lines in the object's own buffers, adds them to the window's list, then
// shows the window and its notices.
void CInstallScene::StartOfferWindow() {
  ui::CUiContext::CreateSizedWindow(kTitleWindow, 1, ui::kWindowPanel, 0, -1.0f, -1.0f, kOfferColumns, kOfferRows);
  std::memset(lines, 0, sizeof(lines));
  // Joins the number and the hub text, giving 460 followed directly by that text. A text too long
  // for the buffer is cut at 64 characters.
  std::snprintf(sizeLine, sizeof(sizeLine), "%d%s", kInstallMegabytes, hub::GetHubText(hub::kTextInstallSize));
  const char* texts[std::size(kOfferTexts)] = {};
  hub::GetHubTexts(kOfferTexts, static_cast<int32_t>(std::size(kOfferTexts)), texts);
  // Has to come after GetHubTexts, which fills the whole array.
  texts[kSizeLine] = sizeLine;
  static_assert(std::size(texts) < kTitleLineCount, "a line buffer for each");
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kTitleWindow, 0);
  for (size_t i = 0; i < std::size(texts); ++i) {
    hub::PadSceneLine(lines[i], texts[i]);
    // Without a list the line buffer is still filled, but the window gets no item.
    if (list != nullptr) list->AddItem(lines[i], 0);
  }
  ui::CUiContext::ShowWindow(kTitleWindow);
  SetNotices(static_cast<int32_t>(std::size(kOfferNotices)), kOfferNotices);
}

void CInstallScene::StartResultWindow() {
  ui::CUiContext::CreateSizedWindow(kTitleWindow, 1, ui::kWindowPanel, 0, -1.0f, -1.0f, kResultColumns, kResultRows);
  std::memset(lines, 0, sizeof(lines));
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kTitleWindow, 0);
  for (size_t i = 0; i < std::size(kResultTexts); ++i) {
    hub::PadSceneLine(lines[i], hub::GetHubText(kResultTexts[i]));
    if (list != nullptr) list->AddItem(lines[i], 0);
  }
  // kOfferAccepted hid the picture before the install ran, so it is brought back behind this
  // window.
  SetPicture(true);
  SetNotices(1, &kResultNotice);
  ui::CUiContext::ShowWindow(kTitleWindow);
}

// Leaves the menu for the install windows: the menu items, mark and background go while a black
// cover clears over half a second, and InstallWindow takes over as the handler.
int32_t CInstallScene::PrepareInstall(ModeRecord& record) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Returning 0 keeps this handler in place, so it is tried again until the running fade has
  // ended.
  if (sprites.IsFading()) return 0;
  sprites.SetFadeColor(0, 0, 0, 255);
  sprites.StartFade(0, 0, 0, 0, kFadeSeconds);
  ShowMenuItems(false, true);
  ShowBackground(false, static_cast<int64_t>(record.absoluteTime));
  subStep = kOfferOpen;
  update = &CInstallScene::InstallWindow;
  return 1;
}

// Runs the whole install dialogue, one sub-step a call. Accepting leads through kInstallRun, and
// on success the result window, to kInstallEnd; declining goes there directly; deleting runs the
// save utility and returns to kOfferOpen. From kInstallEnd a fade through white leads back to
// TitleMenu.
int32_t CInstallScene::InstallWindow(ModeRecord& record) {
  using ui::CUiContext;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Holds every sub-step while a fade runs. The steps rely on it: kBackShow follows the start of
  // the fade to white and so runs once the screen is covered.
  if (sprites.IsFading()) return 0;
  const CPadState& pad = *GetPadState();
  CSoundManager& sound = GetSoundManager();
  switch (subStep) {
    case kOfferOpen:
      SetPicture(true);
      StartOfferWindow();
      // Coming back from kDeleteRun, the wrapper of the previous offer is still held, so it is
      // deleted before a new one is made.
      DestroyInstall();
      install = new CKruInstall;
      if (install != nullptr) install->SetType(2);
      ClearToBlack();
      subStep = kOfferInput;
      return 1;
    case kOfferInput: {
      // Buttons count only once the window is fully open.
      if (!WindowOpen()) return 1;
      struct Answer {
        int32_t button, sound, next;
      };
      constexpr Answer kAnswers[] = {
          {kPadCircle, kSeWindowDecide, kOfferAccepted},
          {kPadCross, kSeWindowCancel, kOfferDeclined},
          {kPadTriangle, kSeWindowDecide, kOfferDelete},
      };
      // The first pressed button in table order wins: circle and cross in the same frame accept
      // the offer. The break keeps a second answer from being handled.
      for (const Answer& answer : kAnswers) {
        if (!pad.IsPressed(answer.button)) continue;
        ClearNotices();
        sound.PlaySe(answer.sound, 0);
        CUiContext::HideWindow(kTitleWindow);
        subStep = answer.next;
        break;
      }
      return 1;
    }
    case kOfferAccepted:
      // HideWindow only starts the closing, so the window is deleted after it has reached the
      // hidden state.
      if (!WindowClosed()) return 1;
      SetPicture(false);
      CUiContext::DeleteWindow(kTitleWindow);
      subStep = kInstallRun;
      return 1;
    case kOfferDeclined:
      if (!WindowClosed()) return 1;
      CUiContext::DeleteWindow(kTitleWindow);
      subStep = kInstallEnd;
      return 1;
    case kInstallRun:
      // Run is called once a frame until it returns true; without a wrapper the step goes straight
      // to the end.
      if (install != nullptr && !install->Run()) return 1;
      ClearToBlack();
      // Every outcome but success skips the result window and returns to the title.
      if (install == nullptr || !install->IsSucceeded()) {
        subStep = kInstallEnd;
        return 1;
      }
      StartResultWindow();
      subStep = kResultInput;
      return 1;
    case kOfferDelete:
      if (!WindowClosed()) return 1;
      SetPicture(false);
      // The member may still hold the save wrapper from an earlier use, so that one goes before
      // the delete mode gets its own.
      DestroySystemSave();
      systemSave = new CKruSystemSave;
      if (systemSave != nullptr) systemSave->Start(CTovPspSave::kListAllDelete);
      CUiContext::DeleteWindow(kTitleWindow);
      subStep = kDeleteRun;
      return 1;
    case kDeleteRun:
      // Whatever the utility did, the offer opens again: with room made the
      // player can now accept it.
      if (systemSave != nullptr && !systemSave->Update()) return 1;
      DestroySystemSave();
      subStep = kOfferOpen;
      return 1;
    case kInstallEnd:
      DestroyInstall();
      // Starts from a clear cover and fades to opaque white, behind which the title is put back.
      sprites.SetFadeColor(0, 0, 0, 0);
      sprites.StartFade(255, 255, 255, 255, kFadeSeconds);
      subStep = kBackShow;
      return 1;
    case kResultInput:
      if (!WindowOpen() || !pad.IsPressed(kPadCircle)) return 1;
      ClearNotices();
      CUiContext::HideWindow(kTitleWindow);
      subStep = kResultClosed;
      return 1;
    case kResultClosed:
      if (!WindowClosed()) return 1;
      CUiContext::DeleteWindow(kTitleWindow);
      subStep = kInstallEnd;
      return 1;
    case kBackShow:
      RestoreTitle(static_cast<int64_t>(record.absoluteTime));
      // The picture is still up after a declined offer or a result window, and RestoreTitle does
      // not hide it.
      SetPicture(false);
      sound.PlayBgm(1, kTitleMusic, 1, 0, 0.0f, 0.0f, kMusicFadeIn, 0.0f);
      // The steps do not run in the order of their numbers here: kBackShow, 10, goes to
      // kBackWaitFrame, 13, then to kBackFadeIn, 11, and kBackFaded, 12.
      subStep = kBackWaitFrame;
      return 1;
    case kBackWaitFrame:
      if (record.frameTime <= kShortFrame) subStep = kBackFadeIn;
      return 1;
    case kBackFadeIn:
      sprites.SetFadeColor(255, 255, 255, 255);
      sprites.StartFade(255, 255, 255, 0, kFadeSeconds);
      subStep = kBackFaded;
      return 1;
    // kBackFaded has no case of its own and ends here; the fade test at the top means the title is
    // fully visible by then.
    default:
      subStep = kOfferOpen;
      update = &CInstallScene::TitleMenu;
      return 1;
  }
}
