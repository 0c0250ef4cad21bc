// The camera page's framing pages: frame start and end (the start camera,
// the end camera, then the duration, in one go) and the start camera and
// end camera pages, on which the pad drives the orbit controller.
#include <cmath>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/menus/EditCameraInfoPanel.h"
#include "game/edit/menus/EditCameraPresets.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
// The capture label (frame 19 start camera, 20 end camera) and the two
// controller-mode tabs with their active overlay.
constexpr int32_t kCaptureLabelSprite = 61;
constexpr int32_t kActiveTabSprite = 62;
constexpr int32_t kActiveTabBlinkSprite = 63;
// The two tabs take ids 64 and 65, so the five capture sprites run from 61 to 65 without a gap.
// The loops below that show and delete them as one range, ending at kTabSprites + 1, depend on
// that.
constexpr int32_t kTabSprites = 64;  // + mode
constexpr int32_t kStartFrame = 19;
constexpr int32_t kEndFrame = 20;
// The framing page's capture steps.
enum CaptureStep : int32_t { kCaptureStart = 0, kCaptureEnd = 1, kCaptureDuration = 2 };
// Rows of the camera list whose names head the framing steps.
constexpr int32_t kStartRow = 2;
constexpr int32_t kEndRow = 3;
constexpr int32_t kDurationRow = 4;
// The blink of the capture label (period 1 s, wrapping by 90 above 100)
// and of the active tab (period 1.2 s).
constexpr float kTabPeriod = 1.2f;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

const char* Text(int32_t id) { return edit::GetEditText(id); }

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

void ShowCaptureSprites(bool on) {
  for (int32_t id = kCaptureLabelSprite; id <= kTabSprites + 1; ++id) Sprites().SetVisible(kGroup, id, on ? 1 : 0);
}

// Shared by the page entry and by the step back from duration to end camera, because the duration
// step puts up its own banner in between.
void ShowCaptureBanner(CKruEditSession& session) {
  session.ShowNoticeBanner({68, 75, 52, 50, 83, 16, 2, 11, 31, 63, 57});
}

}  // namespace

// Common setup of the framing page and the single-camera pages: row picks the heading, labelFrame
// says whether the start or the end camera is being captured. LeaveCapturePage is its counterpart
// and deletes the sprites created here.
void CEditCameraMenu::EnterCapturePage(int32_t row, int32_t helpText, int32_t labelFrame) {
  SetCameraHelp(row);
  session->ShowHelpPanel(Text(helpText));
  blinkTimers[0] = blinkTimers[1] = 0.0f;
  spanLineShown = 0;
  infoPanel->SetShown(true);
  infoPanel->SetSpeedArrows(true);
  Sprites().CreateSprite(kGroup, 3, kCaptureLabelSprite, labelFrame, 1, 361.0f, 214.0f, 0.1f);
  Sprites().CreateSprite(kGroup, 0, kActiveTabSprite, 50, 1, 8.0f, 55.0f, 0.8f);
  Sprites().CreateSprite(kGroup, 0, kActiveTabBlinkSprite, 63, 1, 8.0f, 55.0f, 0.9f);
  Sprites().CreateSprite(kGroup, 0, kTabSprites, 49, 1, 8.0f, 55.0f, 1.0f);
  Sprites().CreateSprite(kGroup, 0, kTabSprites + 1, 49, 1, 98.0f, 55.0f, 1.0f);
  // controllerMode outlives the page, so the mode chosen last time is applied again to the new
  // sprites.
  SetControllerMode(controllerMode);
  controller.ShowGuide();
  ShowCaptureBanner(*session);
  scrollList->Clear();
}

// Undoes EnterCapturePage. It leaves cameraPageState alone, so callers set that themselves, and
// they must return right afterwards, since StepCapture would go on colouring sprites that are
// gone.
void CEditCameraMenu::LeaveCapturePage() {
  StopMusic();
  controller.HideGuide();
  // The duration step moves the cursor to the end of the span, so it is put back on the slot the
  // shot starts from.
  edit->SetCursorMeasure(startMeasure);
  edit->SetCursorSlot(startSlot);
  for (int32_t i = 0; i < kColumns; ++i) Sprites().SetColor(kGroup, kMarkSprites + i, 255, 255, 255, 255);
  ShowMenuSprites(false);
  for (int32_t id = kCaptureLabelSprite; id <= kTabSprites + 1; ++id) Sprites().DeleteSprite(kGroup, id);
  // The next page to run finds kStepEnter and builds its own screen.
  pageStep = kStepEnter;
}

// One frame of the two capture steps: the controller moves first, then the blinking sprites and
// the tab texts are drawn again.
void CEditCameraMenu::StepCapture() {
  controller.Step(absoluteTime, frameTime);
  // The capture label pulses once a second; the active tab fades out and in.
  float& t1 = blinkTimers[0];
  t1 += frameTime;
  // Taking off a whole number keeps the fraction, so the pulse does not jump: 100.25 becomes
  // 10.25.
  if (t1 > 100.0f) t1 -= 90.0f;
  const float fraction = t1 - std::floor(t1);
  // Alpha runs from 102 at a whole second (255 - 0.5 x 1.2 x 255) to 255 at the half second, so
  // the label dims but does not vanish.
  Sprites().SetColor(kGroup, kCaptureLabelSprite, 255, 255, 255,
                     255 - static_cast<int32_t>(std::fabs(0.5f - fraction) * 1.2f * 255.0f));
  float& t2 = blinkTimers[1];
  t2 += frameTime;
  if (t2 >= kTabPeriod) t2 -= kTabPeriod;
  // The value falls from 255 at 0 s through 0 at 0.6 s towards -255 at 1.2 s, and the absolute
  // value turns the second half into the fade back in.
  Sprites().SetColor(kGroup, kActiveTabBlinkSprite, 255, 255, 255,
                     std::abs(static_cast<int32_t>(255.0f - 510.0f * t2 / kTabPeriod)));
  // The tab labels, the active one with a black shadow first.
  const int32_t labels[2] = {edit::kEditTextCameraTabMove, edit::kEditTextCameraTabTurn};
  // Mode 0 is the left tab and every other value the right one. The tabs lie 90 apart like their
  // sprites, so the right text stands at x 116 with its shadow at 117.
  const int32_t active = controllerMode == 0 ? 0 : 1;
  ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 1.0f);
  ScreenPrintf(27 + 90 * active, 64, "%s", Text(labels[active]));
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ScreenPrintf(26 + 90 * active, 63, "%s", Text(labels[active]));
  ScreenPrintf(26 + 90 * (1 - active), 63, "%s", Text(labels[1 - active]));
}

// Switches the motion of each singer between the one at the cursor and none. The two flags flip
// independently, and one sound covers both.
void CEditCameraMenu::ToggleSingerMotions() {
  bool changed = false;
  for (int32_t i = 0; i < 2; ++i) {
    int32_t motion = 0;
    float speed = 1.0f;
    uint8_t blend = 0;
    float start = 0.0f;
    // A singer who is absent or has no motion at the cursor keeps the old flag, and if that holds
    // for both the button stays silent.
    if (edit->GetSinger(i) == nullptr || !edit->GetMotionAtCursor(i, &motion, &speed, &blend, &start) || motion <= 0) {
      continue;
    }
    singerMotionOn[i] = singerMotionOn[i] ? 0 : 1;
    // Motion 0 stands for off; speed, start and blend are passed along either way.
    edit->SetSingerMotion(i, singerMotionOn[i] ? motion : 0, absoluteTime, speed, start, blend != 0, true);
    changed = true;
  }
  if (changed) PlaySound(3);
}

// Runs three captures in a row. Circle goes one step forward and Cross one back; only Circle on
// the last step commits to backupKey, and Cross on the first step restores from it.
void CEditCameraMenu::UpdateFramingPage() {
  if (pageStep == kStepEnter) {
    captureStep = kCaptureStart;
    EnterCapturePage(kStartRow, edit::kEditTextCameraStartHelp, kStartFrame);
    pageStep = kStepSettle;
    return;
  }
  // One frame goes by between building the page and first reading the pad.
  if (pageStep == kStepSettle) {
    pageStep = kStepRun;
    return;
  }
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  bool leave = false;
  if (pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    if (captureStep == kCaptureStart) {
      workingKey.start = ReadSceneCamera();
      // The start view waits in scratchView until the last step, so Start still returns to the old
      // startView while the end camera is framed. The last argument is true for copies into the
      // controller and false for all others.
      CopyControllerView(scratchView, controller, false);
      blinkTimers[0] = blinkTimers[1] = 0.0f;
      SetCameraHelp(kEndRow);
      session->ShowHelpPanel(Text(edit::kEditTextCameraEndHelp));
      Sprites().SetFrame(kGroup, kCaptureLabelSprite, 3, kEndFrame);
      spanLineShown = 0;
      captureStep = kCaptureEnd;
    } else if (captureStep == kCaptureEnd) {
      workingKey.end = ReadSceneCamera();
      CopyControllerView(endView, controller, false);
      SetCameraHelp(kDurationRow);
      session->ShowHelpPanel(Text(edit::kEditTextCameraDurationHelp));
      ShowCaptureSprites(false);
      ShowMenuSprites(true);
      Sprites().SetVisible(kGroup, kNamePlateSprite, 0);
      // Same order as on entering the duration page: cursor to the start slot, key written, then
      // cursor on to the end of the span.
      edit->SetCursorMeasure(startMeasure);
      edit->SetCursorSlot(startSlot);
      WriteWorkingCamera();
      MoveCursorToSpanEnd(workingKey.duration);
      session->ShowNoticeBanner({46, 89, 28, 2, 11});
      infoPanel->SetShown(false);
      spanLineShown = 1;
      captureStep = kCaptureDuration;
    } else {
      // Only now does the parked view become the start view.
      CopyControllerView(startView, scratchView, false);
      ShowViewForDuration();
      workingKey.preset = kEditUserShot;
      // From here on Cross on any of these pages brings back this shot, as they all restore from
      // backupKey.
      backupKey = workingKey;
      cameraPageState = -1;
      captureStep = kCaptureStart;
      leave = true;
    }
  } else if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    if (captureStep == kCaptureStart) {
      workingKey = backupKey;
      ShowViewForDuration();
      cameraPageState = -1;
      leave = true;
    } else if (captureStep == kCaptureEnd) {
      SetCameraHelp(kStartRow);
      session->ShowHelpPanel(Text(edit::kEditTextCameraStartHelp));
      blinkTimers[0] = blinkTimers[1] = 0.0f;
      // Brings the controller back to the view that was captured as the start, ready to be
      // adjusted.
      CopyControllerView(controller, scratchView, true);
      Sprites().SetFrame(kGroup, kCaptureLabelSprite, 3, kStartFrame);
      spanLineShown = 0;
      captureStep = kCaptureStart;
    } else {
      SetCameraHelp(kEndRow);
      session->ShowHelpPanel(Text(edit::kEditTextCameraEndHelp));
      ShowCaptureSprites(true);
      ShowMenuSprites(false);
      ShowCaptureBanner(*session);
      StopMusic();
      blinkTimers[0] = blinkTimers[1] = 0.0f;
      Sprites().SetFrame(kGroup, kCaptureLabelSprite, 3, kEndFrame);
      // Only the length is taken back. The start camera just captured stays in the key, and the
      // end camera is read again on the next Circle.
      workingKey.duration = backupKey.duration;
      infoPanel->SetShown(true);
      spanLineShown = 1;
      captureStep = kCaptureEnd;
    }
  } else if (pad->IsPressed(kPadSquare)) {
    if (captureStep == kCaptureDuration) {
      ToggleMusic();
    } else {
      ToggleSingerMotions();
    }
  } else if (captureStep == kCaptureDuration) {
    // Standing at this point of the chain, the branch keeps Start, Select, R and the info panel
    // out of the duration step, where no camera is being framed.
    StepLength(&workingKey.duration, 0, longestDuration, &CEditCameraMenu::WriteWorkingCamera);
  } else if (pad->IsPressed(kPadStart)) {
    PlaySound(4);
    CopyControllerView(controller, startView, true);
  } else if (pad->IsPressed(kPadSelect)) {
    PlaySound(4);  // the controller resets its orbit itself
  } else if (pad->IsPressed(kPadR)) {
    PlaySound(3);
    controllerMode = controllerMode == 0 ? 1 : 0;
    SetControllerMode(controllerMode);
  } else if (infoPanel->HandleInput()) {
    SetControllerSpeed(controller, infoPanel->GetSpeedValue());
  }
  // Returning here keeps the drawing below from touching the sprites that LeaveCapturePage has
  // deleted.
  if (leave) {
    LeaveCapturePage();
    return;
  }
  // The step is tested again after the input, so a frame that changes it already draws the new
  // step.
  if (captureStep == kCaptureDuration) {
    BlinkSpan(workingKey.duration);
    Refresh(kItemCamera, true, false, true);
  } else {
    StepCapture();
  }
}

void CEditCameraMenu::UpdateCameraEditPage() {
  // State 3 edits the end camera; any other state that gets here edits the start camera.
  const bool end = cameraPageState == 3;
  if (pageStep == kStepEnter) {
    EnterCapturePage(end ? kEndRow : kStartRow, end ? edit::kEditTextCameraEndHelp : edit::kEditTextCameraStartHelp,
                     end ? kEndFrame : kStartFrame);
    // The saved view goes in first and the key's camera is applied on top, so the page opens on
    // the camera stored in the key.
    CopyControllerView(controller, end ? endView : startView, true);
    SetControllerFromCamera(controller, end ? workingKey.end : workingKey.start);
    pageStep = kStepSettle;
    return;
  }
  if (pageStep == kStepSettle) {
    pageStep = kStepRun;
    return;
  }
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  if (pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    (end ? workingKey.end : workingKey.start) = ReadSceneCamera();
    CopyControllerView(end ? endView : startView, controller, false);
    ShowViewForDuration();
    workingKey.preset = kEditUserShot;
    // Commits the one camera that was changed; the other one and the length stay as they were.
    backupKey = workingKey;
    cameraPageState = -1;
    LeaveCapturePage();
    return;
  }
  if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    CopyControllerView(controller, startView, true);
    // Drops whatever was changed since the last commit, then shows the view again from the
    // restored key.
    workingKey = backupKey;
    ShowViewForDuration();
    cameraPageState = -1;
    LeaveCapturePage();
    return;
  }
  if (pad->IsPressed(kPadSquare)) {
    ToggleSingerMotions();
  } else if (pad->IsPressed(kPadR)) {
    PlaySound(3);
    controllerMode = controllerMode == 0 ? 1 : 0;
    SetControllerMode(controllerMode);
  } else if (pad->IsPressed(kPadStart)) {
    PlaySound(4);
    CopyControllerView(controller, startView, true);
  } else if (pad->IsPressed(kPadSelect)) {
    PlaySound(4);
  } else if (infoPanel->HandleInput()) {
    SetControllerSpeed(controller, infoPanel->GetSpeedValue());
  }
  StepCapture();
}
