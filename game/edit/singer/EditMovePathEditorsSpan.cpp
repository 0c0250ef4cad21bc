// The move group's span editor (sub-state 4), the span page's steps on the
// move event: every change writes the whole working record at the event's
// start and the cursor follows the span's end; and the walk preview
// (sub-state 5), which plays the move at the song's tempo with the edit's
// camera moves until the span or the walk ends.
#include <cstdint>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/edit/singer/EditMapPanel.h"
#include "game/edit/singer/EditSpanPage.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
// Stored as the record's target when a span is confirmed by hand.
constexpr int32_t kNoTarget = 0xffff;
// Offset of this page's entry in both the editor name texts and the help texts, so the two tables
// must keep the same order.
constexpr int32_t kSpanEditor = 2;
constexpr int32_t kWalkPreview = 3;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

// Passes every field of the record, so a change of span alone also writes the points, angles and
// target again.
void PutMove(CKruEditData& edit, int32_t singer, const CEditCharaMenu::PlacementRecord& r, int32_t slot) {
  edit.PutSingerMove(singer, r.span, r.start, r.end, r.target, slot, r.startAngle, r.endAngle);
}

}  // namespace

// Runs one frame of the page. Step 0 sets it up, step 2 takes input and step 4 leaves; the tests
// follow one another, so the first input is read in the setup call and leaving happens in the call
// that saw the button.
void CEditCharaMenu::UpdateMoveSpanEditor() {
  PlacementRecord& working = moveWorking[currentSinger];
  const int32_t start = SavedStartSlot();
  if (pageStep == 0) {
    session->SetHelpText(edit::GetEditText(edit::kEditTextSingerHeading),
                         edit::GetEditText(edit::kEditTextSingerItemMove),
                         edit::GetEditText(edit::kEditTextMoveEditorNames + kSpanEditor));
    session->ShowHelpPanel(edit::GetEditText(edit::kEditTextMoveEditorHelp + kSpanEditor));
    session->ShowNoticeBanner({46, 89, 28, 2, 11});
    valueLineShown = 1;
    blinkAlpha = 255;
    blinkDirection = 0;
    ShowMenuSprites(true);
    for (int32_t id : {kSingerFrameSprite, kSingerMarkerSprite, kValueSprite}) {
      ui::GetSpriteManager().SetVisible(kGroup, id, 0);
    }
    // Written before any input, so that the event already matches the working record when the page
    // first shows.
    PutMove(*edit, currentSinger, working, start);
    PutCursorAt(SpanEndSlot(start, working.span));
    scrollList->SetEnabled(false);
    Refresh(kItemMove, true, false, false, true);
    pageStep = 2;
  }
  if (pageStep == 2) {
    const CPadState* pad = GetPadState();
    const int32_t span = StepSpanByPad(working.span, moveMaxSpan[currentSinger]);
    // A span change comes first: in a frame that changes it, SQUARE, CIRCLE and CROSS are not
    // looked at.
    if (span != working.span) {
      PlaySound(2);
      working.span = span;
      PutMove(*edit, currentSinger, working, start);
      PutCursorAt(SpanEndSlot(start, working.span));
    } else if (pad != nullptr && pad->IsPressed(kPadSquare)) {
      TogglePreviewMusic();
    } else if (pad != nullptr && pad->IsPressed(kPadCircle)) {
      PlaySound(3);
      // The target is cleared before the copy, so the entered record is kept without one as well.
      working.target = kNoTarget;
      moveEntered[currentSinger] = working;
      moveSubState = -1;
      pageStep = 4;
    } else if (pad != nullptr && pad->IsPressed(kPadCross)) {
      PlaySound(4);
      // Brings back the whole entered record, not just the span.
      working = moveEntered[currentSinger];
      moveSubState = -1;
      pageStep = 4;
    }
    // Skipped in the frame that leaves, when the step is already 4.
    if (pageStep == 2) {
      Refresh(kItemMove, true, false, false, true);
      BlinkSpanMarks(working.span);
    }
  }
  if (pageStep == 4) LeaveSpanPage(start);
}

// Plays the move one frame per call: step 0 sets up, step 1 waits for the list, step 2 walks. The
// clock is walkPreviewTime, in song seconds, while the end of the span is tested in slots.
void CEditCharaMenu::UpdateWalkPreview() {
  const PlacementRecord& working = moveWorking[currentSinger];
  const int32_t start = SavedStartSlot();
  switch (pageStep) {
    case 0:
      session->SetHelpText(edit::GetEditText(edit::kEditTextSingerHeading),
                           edit::GetEditText(edit::kEditTextSingerItemMove),
                           edit::GetEditText(edit::kEditTextMoveEditorNames + kWalkPreview));
      session->ShowHelpPanel(edit::GetEditText(edit::kEditTextMoveEditorHelp + kWalkPreview));
      session->ShowNoticeBanner({11});
      if (mapPanel != nullptr) mapPanel->SetOpen(false);
      valueLineShown = 0;
      scrollList->SetEnabled(false);
      edit->ResetPlayback(0);
      // The clock starts at the move's own start slot, not at the start of the song.
      walkPreviewTime = edit->SlotToSeconds(start);
      pageStep = 1;
      break;
    case 1:
      // May hold for several frames; the walk is handed over only once the list reports ready, so
      // no walking time is lost meanwhile.
      if (scrollList->IsReady() != 0) {
        // The span is in slots but the walk wants seconds, so it is converted from the start slot
        // on.
        edit->SetWalkPreview(currentSinger, working.start, working.end, edit->SlotSpanSeconds(start, working.span),
                             working.startAngle, working.endAngle);
        pageStep = 2;
      }
      break;
    case 2: {
      int32_t slot = 0;
      // Looks up the slot this frame will reach before the clock is moved. A start of 40 with a
      // span of 16 ends the preview once slot 56 is reached.
      edit->SecondsToSlot(walkPreviewTime + frameTime, nullptr, nullptr, &slot);
      // Called ahead of the end test, so the singer takes this frame's step even when the span
      // turns out to be over.
      const bool walked = edit->MoveSinger(currentSinger, frameTime) != 0;
      const CPadState* pad = GetPadState();
      if (walked || slot >= start + working.span) {
        moveSubState = -1;
        pageStep = 4;
      } else {
        // The clock moves before the camera is applied, so the camera is set for the same moment
        // as the singer's step.
        walkPreviewTime += frameTime;
        edit->ApplyCameraAtTime(walkPreviewTime);
        if (pad != nullptr && pad->IsPressed(kPadCross)) {
          PlaySound(4);
          moveSubState = -1;
          pageStep = 4;
        }
      }
      break;
    }
    default:
      break;
  }
  // Reset in the same call, so the next page begins at its setup step.
  if (pageStep == 4) pageStep = 0;
}
