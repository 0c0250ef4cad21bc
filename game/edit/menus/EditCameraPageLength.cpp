// The camera page's duration and ease curve pages: the move's length in
// slots on the strip, and the speed along it as a curve of 60 dots with its
// ease point and strength.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/menus/EditCameraInfoPanel.h"
#include "game/edit/menus/EditCameraPageRules.h"
#include "game/edit/menus/EditCameraPresets.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kDurationRow = 4;
constexpr int32_t kCurveRow = 5;
// The curve page's rectangle (behind the strength line) and sprites.
constexpr int32_t kCurveRect = 2;
// The sprites of the curve page fill ids 66 to 132 without a gap, and the page is torn down by one
// loop over that range. A new sprite must fit into it or be deleted separately.
constexpr int32_t kCurvePanelSprite = 66;
constexpr int32_t kCurveGraphSprite = 67;
constexpr int32_t kPointMarkerSprite = 68;
constexpr int32_t kStrengthUpSprite = 69;
constexpr int32_t kStrengthDownSprite = 70;
constexpr int32_t kPointLeftSprite = 71;
constexpr int32_t kPointRightSprite = 72;
constexpr int32_t kDotSprites = 73;  // + sample, 60 of them
constexpr int32_t kDots = 60;
constexpr int32_t kArrowFrame = 54;
constexpr int32_t kArrowAtLimitFrame = 55;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

const char* Text(int32_t id) { return edit::GetEditText(id); }

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

// Samples lie 5 apart: with base 88 the dots reach from x 88 to x 383 for sample 59.
float ScreenX(int32_t base, int32_t sample) { return static_cast<float>(base + 5 * sample); }

}  // namespace

// --- Duration ------------------------------------------------------------------------

void CEditCameraMenu::UpdateDurationPage() {
  // Unlike the curve and framing pages, this one goes from entering straight to running, with no
  // settling frame between.
  if (pageStep == kStepEnter) {
    SetCameraHelp(kDurationRow);
    session->ShowHelpPanel(Text(edit::kEditTextCameraDurationHelp));
    session->ShowNoticeBanner({46, 89, 28, 2, 11});
    spanLineShown = 1;
    // The blink starts from full brightness on each visit rather than where the last one stopped.
    blinkAlpha = 255;
    blinkDirection = 0;
    infoPanel->SetShown(false);
    ShowMenuSprites(true);
    ui::GetSpriteManager().SetVisible(kGroup, kNamePlateSprite, 0);
    // The cursor must stand on the start slot before the key is written; afterwards it moves to
    // the end of the span, which is where the length is shown.
    edit->SetCursorMeasure(startMeasure);
    edit->SetCursorSlot(startSlot);
    WriteWorkingCamera();
    MoveCursorToSpanEnd(workingKey.duration);
    scrollList->Clear();
    Refresh(kItemCamera, true, false, true);
    pageStep = kStepRun;
    return;
  }
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  bool leave = false;
  if (pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    ShowViewForDuration();
    // A shot whose length was confirmed here counts as the player's own, even if it began as a
    // preset.
    workingKey.preset = kEditUserShot;
    backupKey = workingKey;
    cameraPageState = -1;
    leave = true;
  } else if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    // StepLength changes workingKey directly, so leaving without confirming means copying the last
    // committed key over it.
    workingKey = backupKey;
    cameraPageState = -1;
    leave = true;
  } else if (pad->IsPressed(kPadSquare)) {
    ToggleMusic();
  } else {
    // StepLength gets the length itself, the bounds 0 and longestDuration, and WriteWorkingCamera
    // as the method that brings the edit up to date.
    StepLength(&workingKey.duration, 0, longestDuration, &CEditCameraMenu::WriteWorkingCamera);
  }
  if (leave) {
    StopMusic();
    edit->SetCursorMeasure(startMeasure);
    edit->SetCursorSlot(startSlot);
    // The marks go back to opaque white, so that no colour left by the blinking span shows on the
    // next page.
    for (int32_t i = 0; i < kColumns; ++i) Sprites().SetColor(kGroup, kMarkSprites + i, 255, 255, 255, 255);
    ShowMenuSprites(false);
    pageStep = kStepEnter;
    // Skips the drawing below, which would colour the marks again.
    return;
  }
  BlinkSpan(workingKey.duration);
  Refresh(kItemCamera, true, false, true);
}

// --- Ease curve ----------------------------------------------------------------------

void CEditCameraMenu::DrawCurve() {
  // Places the dots, marker and arrows from the two ease values in workingKey. The sprites must
  // exist already, so the page creates them first and then calls this.
  const int32_t point = workingKey.easePoint;
  const int32_t strength = workingKey.easeStrength;
  for (int32_t i = 0; i < kDots; ++i) {
    const float v = EaseCurveSample(point, strength, i);
    // A sample of 0 lies on the middle line at y 221. Larger values go up the screen: 1 gives 221
    // - 18 = 203, and -0.5 gives 230.
    Sprites().SetPosition(kGroup, kDotSprites + i, ScreenX(88, i), 221.0f - 18.0f * v);
  }
  // The marker takes the height of the curve at its own dot, 12 higher up. Point 50 gives sample
  // 30, so the marker stands at x 85 + 150 = 235, with an arrow on either side.
  const int32_t k = EaseMarkerSample(point);
  const float y = 209.0f - 18.0f * EaseCurveSample(point, strength, k);
  Sprites().SetPosition(kGroup, kPointMarkerSprite, ScreenX(85, k), y);
  Sprites().SetPosition(kGroup, kPointLeftSprite, ScreenX(74, k), y);
  Sprites().SetPosition(kGroup, kPointRightSprite, ScreenX(94, k), y);
  // The strength arrows stay visible and change frame at 200 and 0, while the point arrows below
  // disappear at 0 and 99. The limits must match those in StepEasePoint and StepEaseStrength.
  Sprites().SetFrame(kGroup, kStrengthUpSprite, 0, strength == 200 ? kArrowAtLimitFrame : kArrowFrame);
  Sprites().SetFrame(kGroup, kStrengthDownSprite, 0, strength == 0 ? kArrowAtLimitFrame : kArrowFrame);
  Sprites().SetVisible(kGroup, kPointLeftSprite, point != 0 ? 1 : 0);
  Sprites().SetVisible(kGroup, kPointRightSprite, point != 99 ? 1 : 0);
  // The camera where the move reaches the ease point.
  session->BlendCameraKeys(workingKey.start, workingKey.end, static_cast<float>(point) / 100.0f);
}

// Edits easePoint and easeStrength directly in workingKey and redraws after each change; Circle
// commits them and Cross copies backupKey back. The preset number is left alone, unlike on the
// duration page.
void CEditCameraMenu::UpdateCurvePage() {
  if (pageStep == kStepEnter) {
    SetCameraHelp(kCurveRow);
    session->ShowHelpPanel(Text(edit::kEditTextCameraCurveHelp));
    session->ShowNoticeBanner({53, 49, 39, 2, 11});
    spanLineShown = 0;
    ui::CUiContext::FillRect(kCurveRect, 0, 0, 0, 128, 0.0f, 56.0f, 165.0f, 24.0f, 5.0f);
    infoPanel->SetShown(false);
    Sprites().CreateSprite(kGroup, 3, kCurvePanelSprite, 0, 1, 0.0f, 190.0f, 3.2f);
    Sprites().CreateSprite(kGroup, 0, kCurveGraphSprite, 51, 1, 42.0f, 196.0f, 3.1f);
    Sprites().CreateSprite(kGroup, 0, kPointMarkerSprite, 52, 1, 100.0f, 223.0f, 2.9f);
    Sprites().CreateSprite(kGroup, 0, kStrengthUpSprite, kArrowFrame, 1, 392.0f, 199.0f, 3.0f);
    Sprites().CreateSprite(kGroup, 0, kStrengthDownSprite, kArrowFrame, 1, 392.0f, 235.0f, 3.0f);
    // One arrow frame serves all four directions: mirrored for down, turned by 270 degrees for
    // left and by 90 for right.
    Sprites().SetMirror(kGroup, kStrengthDownSprite, 0, 1);
    Sprites().CreateSprite(kGroup, 0, kPointLeftSprite, kArrowFrame, 1, 100.0f, 223.0f, 2.9f);
    Sprites().CreateSprite(kGroup, 0, kPointRightSprite, kArrowFrame, 1, 100.0f, 223.0f, 2.9f);
    Sprites().SetRotation(kGroup, kPointLeftSprite, 270.0f);
    Sprites().SetRotation(kGroup, kPointRightSprite, 90.0f);
    for (int32_t i = 0; i < kDots; ++i) {
      // These positions are only provisional, as DrawCurve sets the real ones before this step
      // ends.
      Sprites().CreateSprite(kGroup, 0, kDotSprites + i, 53, 1, ScreenX(100, i), 223.0f, 3.0f);
    }
    DrawCurve();
    scrollList->Clear();
    pageStep = kStepSettle;
    return;
  }
  if (pageStep == kStepSettle) {
    pageStep = kStepRun;
    return;
  }
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  // Counts the seconds for which Up or Down is held, for the faster steps of StepEaseStrength. It
  // returns to 0 only when both are released, so rolling from one to the other keeps the speed.
  heldTime = pad->IsHeld(kPadUp) || pad->IsHeld(kPadDown) ? heldTime + frameTime : 0.0f;
  bool leave = false;
  bool changed = false;
  if (pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    backupKey = workingKey;
    cameraPageState = -1;
    leave = true;
  } else if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    workingKey = backupKey;
    cameraPageState = -1;
    leave = true;
  } else if (pad->IsPressed(kPadSquare)) {
    // Puts the strength back to 100 percent and leaves the ease point where it is.
    workingKey.easeStrength = 100;
    PlaySound(3);
    changed = true;
  } else if (pad->IsRepeated(kPadLeft) || pad->IsRepeated(kPadRight)) {
    // Left wins if both directions are reported, as Down does for the strength. At a bound the
    // value comes back unchanged and no sound is played.
    const EditCameraStep step = StepEasePoint(workingKey.easePoint, pad->IsRepeated(kPadLeft) ? -1 : 1);
    workingKey.easePoint = step.value;
    if (step.moved) PlaySound(2);
    changed = true;
  } else if (pad->IsRepeated(kPadUp) || pad->IsRepeated(kPadDown)) {
    const EditCameraStep step = StepEaseStrength(workingKey.easeStrength, pad->IsRepeated(kPadDown) ? -1 : 1, heldTime);
    workingKey.easeStrength = step.value;
    if (step.moved) PlaySound(2);
    changed = true;
  }
  if (leave) {
    ui::CUiContext::RemoveRect(kCurveRect);
    // Deletes ids 66 to 132, the last being the dot of sample 59.
    for (int32_t id = kCurvePanelSprite; id < kDotSprites + kDots; ++id) Sprites().DeleteSprite(kGroup, id);
    ShowViewForDuration();
    pageStep = kStepEnter;
    return;
  }
  // Sprites keep their places, so the curve is only rebuilt after a change, while the strength
  // text is printed on every running frame.
  if (changed) DrawCurve();
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ScreenPrintf(20, 62, "%s %4d%%", Text(edit::kEditTextCameraCurveStrength), workingKey.easeStrength);
}
