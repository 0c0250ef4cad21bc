// The camera page's preview: the working shot played from its start slot
// with the singers moving as the edit moves them, until the move has ended,
// its slots have passed or the player stops it.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/menus/EditCameraInfoPanel.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/stage/CKruPvChara.h"

namespace {

constexpr int32_t kPreviewRow = 6;
// The edit's playback part that moves the singers.
constexpr int32_t kPlaybackMoves = 1;

}  // namespace

// Plays one frame and returns false once the preview is over. The slot is worked out for the time
// after this frame, and previewTime only moves on if playback continues.
bool CEditCameraMenu::AdvancePreview() {
  const int32_t start = edit->MeasureStartSlot(startMeasure) + startSlot;
  int32_t measure = 0;
  int32_t slotInMeasure = 0;
  int32_t reached = 0;
  edit->SecondsToSlot(previewTime + frameTime, &measure, &slotInMeasure, &reached);
  // The shot also ends with its slots: starting at slot 96 with a length of 24, it stops once slot
  // 120 is reached.
  if (edit->AdvanceCameraMove(frameTime) == 0 || reached >= start + workingKey.duration) return false;
  edit->SeekPlayback(kPlaybackMoves, 1, frameTime);
  previewTime += frameTime;
  edit->ApplyCameraAtTime(previewTime);
  return true;
}

void CEditCameraMenu::UpdatePreviewPage() {
  const int32_t start = edit->MeasureStartSlot(startMeasure) + startSlot;
  switch (pageStep) {
    case kStepEnter:
      SetCameraHelp(kPreviewRow);
      session->ShowHelpPanel(edit::GetEditText(edit::kEditTextCameraRowHelp0 + kPreviewRow));
      spanLineShown = 0;
      infoPanel->SetShown(false);
      session->ShowNoticeBanner({11});
      scrollList->Clear();
      edit->ResetPlayback(0);
      // Song time of the start slot; AdvancePreview counts on from here.
      previewTime = edit->SlotToSeconds(start);
      WriteWorkingCamera();
      pageStep = kStepSettle;
      return;
    case kStepSettle: {
      // The view is kept aside and put back into the controller when the preview stops.
      CopyControllerView(scratchView, controller, false);
      const float seconds = edit->SlotSpanSeconds(start, workingKey.duration);
      // The key holds the ease values in percent, the move takes fractions: strength 150 becomes
      // 1.5.
      edit->StartCameraMove(workingKey.start, workingKey.end, seconds,
                            static_cast<float>(workingKey.easePoint) / 100.0f,
                            static_cast<float>(workingKey.easeStrength) / 100.0f);
      for (int32_t i = 0; i < 2; ++i) {
        const stage::CKruPvChara* singer = edit->GetSinger(i);
        if (singer == nullptr) continue;
        // The playback moves the singers, so their place and angle are noted before the first seek
        // and restored at the end.
        savedSingerPositions[i] = singer->GetPosition();
        savedSingerAngles[i] = singer->GetRotation().y;
      }
      // After the reset, one seek by the whole previewTime brings the motions up to the start
      // slot; later seeks add a frame each.
      edit->SeekPlayback(kPlaybackMoves, 1, previewTime);
      pageStep = kStepRun;
      return;
    }
    case kStepRun: {
      // The frame is advanced before the pad is read, so a preview that ends by itself plays no
      // sound.
      bool stop = !AdvancePreview();
      if (!stop) {
        const CPadState* pad = GetPadState();
        stop = pad != nullptr && pad->IsPressed(kPadCross);
        if (stop) GetSoundManager().PlaySe(4, 0);
      }
      if (!stop) return;
      CopyControllerView(controller, scratchView, true);
      cameraPageState = -1;
      // Falls into the restoring step within the same frame, which then sets kStepEnter for the
      // next visit.
      pageStep = kStepLeave;
      [[fallthrough]];
    }
    default:
      for (int32_t i = 0; i < 2; ++i) {
        stage::CKruPvChara* singer = edit->GetSinger(i);
        if (singer == nullptr) continue;
        const Gap::Math::igVec3f& p = savedSingerPositions[i];
        singer->SetPosition(p.x, p.y, p.z);
        singer->SetAngleY(savedSingerAngles[i]);
      }
      pageStep = kStepEnter;
      return;
  }
}
