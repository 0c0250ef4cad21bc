// The singer action menu's motion group (item 1): which of the edit's
// motion slots each singer plays from the cursor on, at what speed, from
// which point of the motion and whether it blends in. The values live in
// the working records while the player moves between the pages and play
// on the singers at once; the event list gets them only when the group is
// confirmed, and only for the singers that were current in it.
#include <cstdio>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/edit/singer/EditMotionPagesRules.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;

// The group's sub-states.
enum MotionSubState : int32_t {
  kMotionOpen = -3,
  kMotionLeave = -2,
  kMotionList = -1,
  // The page values equal the rows kRowChoice to kRowBlend, and HandleMotionListInput stores the
  // selected row directly as the sub-state. Reordering one set means reordering the other.
  kMotionChoice = 0,
  kMotionStart = 1,
  kMotionBlend = 2,
};
// The group list's rows.
constexpr int32_t kRowChoice = 0;
constexpr int32_t kRowStart = 1;
constexpr int32_t kRowBlend = 2;
constexpr int32_t kRowConfirm = 3;
constexpr int32_t kMotionRows = 4;

// The speed page's sprites.
enum SpeedSprite : int32_t { kSpeedFrameSprite = 72, kSpeedRightSprite = 73, kSpeedLeftSprite = 74 };
// The start page's sprites.
enum StartSprite : int32_t {
  // The move group's map panel uses ids 77 to 85 of the same sprite group, so the two sets must
  // not exist at the same time.
  kStartPanelSprite = 75,
  kStartLabelSprite = 76,
  kStartBarSprite = 77,
  kStartMarkSprite = 78,
  kStartDotSprite = 79,
  kStartRightSprite = 80,
  kStartLeftSprite = 81,
};
constexpr int32_t kArrowFrame = 46;
constexpr int32_t kArrowEndFrame = 47;
constexpr int32_t kStartArrowFrame = 54;
constexpr int32_t kStartArrowEndFrame = 55;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

const char* Text(int32_t id) { return edit::GetEditText(id); }

}  // namespace

// --- The group's frame ---------------------------------------------------------------

void CEditCharaMenu::UpdateMotionGroup() {
  // Each handler runs one frame of its sub-state and may change motionSubState; the change is
  // dealt with after the switch.
  switch (motionSubState) {
    case kMotionOpen:
      OpenMotionGroup();
      break;
    case kMotionList:
      UpdateMotionList();
      break;
    case kMotionChoice:
      UpdateMotionChoicePage();
      break;
    case kMotionStart:
      UpdateMotionStartPage();
      break;
    case kMotionBlend:
      UpdateMotionBlendPage();
      break;
    default:
      break;
  }
  // Leaving is carried out in the same frame that asked for it, so no frame runs with the leave
  // value in the switch.
  if (motionSubState == kMotionLeave) {
    LeaveMotionGroup();
  } else if (motionSubState != motionPreviousSubState) {
    motionPreviousSubState = motionSubState;
    // The old page's rows go at the change of sub-state; the new page fills the list in its step 0
    // on the next frame.
    if (scrollList != nullptr) scrollList->Clear();
  }
}

void CEditCharaMenu::OpenMotionGroup() {
  FrameSinger();
  ShowMenuSprites(false);
  motionVisited[currentSinger] = 1;
  for (int32_t singer = 0; singer < 2; ++singer) {
    if (edit->GetSinger(singer) == nullptr) continue;
    // These values stand wherever the call below leaves an argument unwritten.
    int32_t slot = 0;
    float speed = 1.0f;
    uint8_t blend = 0;
    float start = 0.0f;
    edit->GetSingerMotionAtCursor(singer, &slot, &speed, &blend, &start);
    // Speed and start are kept as whole percents, so stepping and comparing them is exact;
    // MotionFraction turns them back for playing and writing. Note that start comes before blend
    // here, unlike in the call above.
    motionWorking[singer] = {slot, MotionPercent(speed), MotionPercent(start), blend};
    // The saved copy is what CROSS on a page goes back to. Each page commits or restores only its
    // own fields, for both singers.
    motionSaved[singer] = motionWorking[singer];
  }
  EnableSinger(currentSinger, true);
  motionSubState = kMotionList;
}

void CEditCharaMenu::LeaveMotionGroup() {
  // Nothing is written to the event list here; whoever asks to leave must have called
  // WriteMotionRecords first if the values are to be kept.
  state = kStateTop;
  ResetMotionGroup();
}

void CEditCharaMenu::PlayWorkingMotion(int32_t singer, float speed) {
  const MotionRecord& r = motionWorking[singer];
  // The speed is a separate argument, given as a fraction, while slot and start point come from
  // the working record. The blend flag is not passed on, so it has no part in this playback.
  PlayMotion(singer, r.motionSlot, false, true, speed, MotionFraction(r.start));
}

void CEditCharaMenu::WriteMotionRecords() {
  for (int32_t singer = 0; singer < 2; ++singer) {
    // A singer counts as visited once it was current in the group. If START was never pressed, the
    // other singer's events stay as they were, although its working record was filled on opening.
    if (edit->GetSinger(singer) == nullptr || motionVisited[singer] == 0) continue;
    const MotionRecord& r = motionWorking[singer];
    edit->PutSingerMotion(singer, r.motionSlot, r.blend, -1, MotionFraction(r.speed), MotionFraction(r.start));
  }
}

// --- The group list ------------------------------------------------------------------

void CEditCharaMenu::ShowMotionRowHelp(int32_t row) {
  // A row outside the list gets the help of row 0.
  session->ShowHelpPanel(Text(edit::kEditTextMotionRowHelp + (row >= 0 && row < kMotionRows ? row : 0)));
}

void CEditCharaMenu::UpdateMotionList() {
  const bool atFirstSlot = edit->GetCursorAbsoluteSlot() == 0;
  // The pages share these steps: 0 builds the page, 1 waits for the list, 2 takes input, and 4
  // marks the page as finished.
  switch (pageStep) {
    case 0: {
      SetGroupPath(kItemMotion);
      ShowMotionRowHelp(motionListPosition);
      // The fourth notice is given only with a second singer, the same condition under which START
      // switches singers.
      session->ShowNoticeBanner({51, 2, 11, HasSecondSinger() ? 58 : -1});
      // Both singers are started again from their working records each time the list is built.
      // This makes values restored by CROSS audible and visible, and sets a singer moving again
      // that the start page had frozen at speed 0.
      for (int32_t singer = 0; singer < 2; ++singer) {
        if (edit->GetSinger(singer) != nullptr) PlayWorkingMotion(singer, MotionFraction(motionWorking[singer].speed));
      }
      scrollList->Clear();
      scrollList->SetCount(kMotionRows);
      for (int32_t row = 0; row < kMotionRows; ++row) {
        scrollList->SetItemText(row, Text(edit::kEditTextMotionRows + row));
      }
      // Nothing earlier to blend from at the song's first slot.
      if (atFirstSlot) scrollList->SetItemColour(kRowBlend, 0.0f, 0.0f, 0.0f);
      scrollList->SetWide(false);
      scrollList->SetEnabled(true);
      scrollList->ShowSprites(true);
      // Returns to the row whose page was just left; the position is set back to 0 only when the
      // group is left.
      scrollList->SetSelection(motionListPosition);
      pageStep = 1;
      break;
    }
    case 1:
      if (scrollList->IsReady() != 0) pageStep = 2;
      break;
    case 2:
      HandleMotionListInput(atFirstSlot);
      break;
    default:
      break;
  }
  // Set back after the switch, so the next page to run, or this list when it returns, begins with
  // its building step.
  if (pageStep == 4) pageStep = 0;
}

void CEditCharaMenu::HandleMotionListInput(bool atFirstSlot) {
  if (confirmRunning != 0) {
    // While the dialog is running it takes the whole frame, and no list input is read.
    if (RunConfirmDialog()) return;
    // The answer decides only whether the records are written; the group is left either way.
    if (confirmAnswer != 0) WriteMotionRecords();
    motionSubState = kMotionLeave;
    motionListPosition = 0;
    pageStep = 4;
    return;
  }
  const CPadState* pad = GetPadState();
  const int32_t row = scrollList->GetSelection();
  if (pad->IsPressed(kPadCircle)) {
    if (row == kRowConfirm) {
      PlaySound(3);
      // The working records are complete here, because a page that was left has either committed
      // its fields or restored them.
      WriteMotionRecords();
      motionSubState = kMotionLeave;
      motionListPosition = 0;
      pageStep = 4;
    } else if (row == kRowBlend && atFirstSlot) {
      // Refused with a sound and no change of page, matching the darkened row.
      PlaySound(5);
    } else {
      PlaySound(3);
      motionSubState = row;
      motionListPosition = row;
      pageStep = 4;
    }
  } else if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    // CROSS does not leave at once: the list is switched off and the dialog's answer is handled at
    // the top of this method on later frames.
    StartConfirmDialog(0);
    scrollList->SetEnabled(false);
    ui::CUiContext::SetDimmed(1);
  } else if (pad->IsPressed(kPadStart) && HasSecondSinger()) {
    PlaySound(3);
    SwitchSinger();
    for (int32_t singer = 0; singer < 2; ++singer) {
      // Counts as on unless the call below writes something else.
      uint8_t on = 1;
      edit->GetSingerValueAtCursor(singer, &on);
      EnableSinger(singer, on != 0);
    }
    // Comes after the loop so that the singer being edited is shown even where its value at the
    // cursor is off.
    EnableSinger(currentSinger, true);
    FrameSinger();
    // From here on confirming the group writes this singer too, even if none of its values change.
    motionVisited[currentSinger] = 1;
  } else if (scrollList->HandleInput() != 0) {
    PlaySound(2);
    ShowMotionRowHelp(scrollList->GetSelection());
  }
}

// --- Motion and speed -----------------------------------------------------------------

void CEditCharaMenu::UpdateMotionChoicePage() {
  MotionRecord& working = motionWorking[currentSinger];
  switch (pageStep) {
    case 0: {
      SetRowPath(kItemMotion, edit::kEditTextMotionRowLabels);
      session->ShowHelpPanel(Text(edit::kEditTextMotionSpeedHelp));
      session->ShowNoticeBanner({51, 47, 2, 11});
      ShowMenuSprites(false);
      Sprites().CreateSprite(kGroup, 0, kSpeedFrameSprite, 48, 1, 328.0f, 54.0f, 3.0f);
      Sprites().CreateSprite(kGroup, 0, kSpeedLeftSprite, kArrowFrame, 1, 392.0f, 57.0f, 2.9f);
      Sprites().CreateSprite(kGroup, 0, kSpeedRightSprite, kArrowFrame, 1, 454.0f, 57.0f, 2.9f);
      Sprites().SetMirror(kGroup, kSpeedRightSprite, 1, 0);
      scrollList->Clear();
      // The list keeps at least one row. With no motion slots that row has no text, and the range
      // check in step 2 keeps it from being taken as a motion.
      scrollList->SetCount(motionSlotCount > 0 ? motionSlotCount : 1);
      for (int32_t i = 0; i < motionSlotCount; ++i) {
        // The list position is an index into motionSlots, not a motion slot number; a slot without
        // a catalogue entry gets an empty name.
        const stage::MotionCatalogueRow* row = edit->GetMotionEntry(motionSlots[i]);
        scrollList->SetItemText(i, row != nullptr ? row->name : "");
      }
      for (int32_t singer = 0; singer < 2; ++singer) {
        // The reverse lookup, from the record's slot to its row in the list.
        listPosition[singer] = FindMotionPosition(motionWorking[singer].motionSlot);
      }
      scrollList->SetWide(true);
      scrollList->SetEnabled(true);
      scrollList->ShowSprites(true);
      scrollList->SetSelection(listPosition[currentSinger]);
      motionHoldTime = 0.0f;
      pageStep = 1;
      break;
    }
    case 1:
      if (scrollList->IsReady() != 0) pageStep = 2;
      break;
    case 2: {
      const CPadState* pad = GetPadState();
      // Kept to tell a real change from a step that left the speed as it was, which makes no sound
      // and does not touch the playback.
      const int32_t speedBefore = working.speed;
      if (pad->IsPressed(kPadCircle)) {
        PlaySound(3);
        for (int32_t singer = 0; singer < 2; ++singer) {
          if (edit->GetSinger(singer) == nullptr) continue;
          // Only slot and speed belong to this page; start and blend are left to their own pages.
          motionSaved[singer].motionSlot = motionWorking[singer].motionSlot;
          motionSaved[singer].speed = motionWorking[singer].speed;
        }
        motionSubState = kMotionList;
        pageStep = 4;
      } else if (pad->IsPressed(kPadCross)) {
        PlaySound(4);
        for (int32_t singer = 0; singer < 2; ++singer) {
          if (edit->GetSinger(singer) == nullptr) continue;
          // Only the record is put back here. The singers follow when the group list is built
          // again and plays the working records.
          motionWorking[singer].motionSlot = motionSaved[singer].motionSlot;
          motionWorking[singer].speed = motionSaved[singer].speed;
        }
        motionSubState = kMotionList;
        pageStep = 4;
      } else if (pad->IsRepeated(kPadRight)) {
        working.speed = StepMotionSpeed(working.speed, +1, motionHoldTime);
      } else if (pad->IsRepeated(kPadLeft)) {
        working.speed = StepMotionSpeed(working.speed, -1, motionHoldTime);
      } else {
        // The list gets input only in a frame where neither LEFT nor RIGHT steps the speed.
        if (scrollList->HandleInput() != 0) PlaySound(2);
        listPosition[currentSinger] = scrollList->GetSelection();
      }
      const bool speedChanged = working.speed != speedBefore;
      if (speedChanged) PlaySound(2);
      // Updated after the step, so a step sees the time held up to the previous frame.
      motionHoldTime = MotionHoldTime(motionHoldTime, pad->IsHeld(kPadRight) || pad->IsHeld(kPadLeft), frameTime);
      // Once the page is finished, nothing below may draw or play; its sprites are deleted after
      // the switch.
      if (pageStep != 2) break;
      Sprites().SetFrame(kGroup, kSpeedLeftSprite, 0, working.speed <= kMotionSpeedMin ? kArrowEndFrame : kArrowFrame);
      Sprites().SetFrame(kGroup, kSpeedRightSprite, 0, working.speed >= kMotionSpeedMax ? kArrowEndFrame : kArrowFrame);
      ScreenPrintf(340, 57, Text(edit::kEditTextMotionSpeedLine), static_cast<int>(working.speed));
      const int32_t selected = scrollList->GetSelection();
      // Falls back to the slot already in the record when the selection is out of range, so
      // nothing changes and nothing restarts.
      const int32_t entry = selected >= 0 && selected < motionSlotCount ? motionSlots[selected] : working.motionSlot;
      if (entry != working.motionSlot) {
        working.motionSlot = entry;
        // A new motion starts from the record's start point at the current speed.
        PlayWorkingMotion(currentSinger, MotionFraction(working.speed));
      } else if (speedChanged) {
        if (stage::CKruPvChara* chara = edit->GetSinger(currentSinger)) {
          // With the same motion only the rate changes, so it plays on from where it is instead of
          // starting over.
          chara->SetPlaybackRate(absoluteTime, MotionFraction(working.speed));
        }
      }
      break;
    }
    default:
      break;
  }
  if (pageStep == 4) {
    // Deletes by range from 72 to 74; the right arrow, 73, lies between the two names.
    for (int32_t id = kSpeedFrameSprite; id <= kSpeedLeftSprite; ++id) Sprites().DeleteSprite(kGroup, id);
    pageStep = 0;
  }
}

// --- Start point ------------------------------------------------------------------------

void CEditCharaMenu::DrawMotionStart(float fraction, bool arrows) {
  const MotionStartBar bar = MotionStartBarAt(fraction);
  Sprites().SetPosition(kGroup, kStartBarSprite, bar.barX, 222.0f);
  Sprites().SetScaleXY(kGroup, kStartBarSprite, bar.barScale, 1.0f);
  // During the preview only the bar moves. The mark, dot and arrows stay at the chosen start
  // point, because the fraction is then the playing position.
  if (!arrows) return;
  const int32_t start = motionWorking[currentSinger].start;
  Sprites().SetPosition(kGroup, kStartMarkSprite, bar.markX, 209.0f);
  Sprites().SetPosition(kGroup, kStartDotSprite, bar.dotX, 222.0f);
  Sprites().SetPosition(kGroup, kStartLeftSprite, bar.leftX, 207.0f);
  Sprites().SetPosition(kGroup, kStartRightSprite, bar.rightX, 207.0f);
  // The end frames follow the record's percent, not the fraction passed in.
  Sprites().SetFrame(kGroup, kStartLeftSprite, 0, start <= kMotionStartMin ? kStartArrowEndFrame : kStartArrowFrame);
  Sprites().SetFrame(kGroup, kStartRightSprite, 0, start >= kMotionStartMax ? kStartArrowEndFrame : kStartArrowFrame);
}

void CEditCharaMenu::FreezeAtMotionStart() {
  const MotionRecord& r = motionWorking[currentSinger];
  // Speed 0 holds the singer in the pose at the start point.
  PlayMotion(currentSinger, r.motionSlot, false, true, 0.0f, MotionFraction(r.start));
  // Remembers which start point is on screen, so the page freezes again only when the value
  // differs.
  motionStartDrawn[currentSinger] = r.start;
  DrawMotionStart(MotionFraction(r.start), true);
}

void CEditCharaMenu::RunMotionStartPreview() {
  MotionRecord& working = motionWorking[currentSinger];
  uint64_t cycles = 0;
  int64_t length = 0;
  if (motionPreviewStep == 0) {
    edit->GetSingerMotionTime(currentSinger, &cycles, &length);
    // The start point as a time within the motion, with the division cutting off any remainder. It
    // is the base from which one full length is counted.
    motionPreviewEnd = length * working.start / 100;
    PlayWorkingMotion(currentSinger, MotionFraction(working.speed));
    motionPreviewStep = 1;
    // The first frame only starts the motion; its time is read from the next frame on.
    return;
  }
  const int64_t now = edit->GetSingerMotionTime(currentSinger, &cycles, &length);
  const int64_t played = static_cast<int64_t>(cycles) * length + now;
  // Stops after one full length from the start point. With a length of 200 and a start of 25 % the
  // base is 50, so the preview ends at 250, in the second cycle at the same point. The cycle count
  // is a second limit that ends it in any case.
  if (played >= motionPreviewEnd + length || cycles > 1) {
    motionPreviewRunning = 0;
    FreezeAtMotionStart();
    return;
  }
  // The position within the current cycle, so the bar drops back to the beginning when the motion
  // wraps round.
  const float p = length > 0 ? static_cast<float>(now) / static_cast<float>(length) : 0.0f;
  DrawMotionStart(p, false);
}

void CEditCharaMenu::UpdateMotionStartPage() {
  MotionRecord& working = motionWorking[currentSinger];
  switch (pageStep) {
    case 0: {
      SetRowPath(kItemMotion, edit::kEditTextMotionRowLabels + 1);
      session->ShowHelpPanel(Text(edit::kEditTextMotionStartHelp));
      session->ShowNoticeBanner({48, 32, 2, 11});
      ShowMenuSprites(false);
      Sprites().CreateSprite(kGroup, 3, kStartPanelSprite, 0, 1, 0.0f, 194.0f, 3.1f);
      Sprites().CreateSprite(kGroup, 3, kStartLabelSprite, 4, 1, 80.0f, 218.0f, 3.0f);
      Sprites().CreateSprite(kGroup, 3, kStartBarSprite, 5, 1, 125.0f, 222.0f, 2.9f);
      Sprites().CreateSprite(kGroup, 0, kStartMarkSprite, 58, 1, 114.0f, 209.0f, 2.8f);
      Sprites().CreateSprite(kGroup, 3, kStartDotSprite, 6, 1, 125.0f, 222.0f, 2.8f);
      Sprites().CreateSprite(kGroup, 0, kStartLeftSprite, kStartArrowFrame, 1, 101.0f, 207.0f, 2.8f);
      // Both arrows use one frame, turned 270 degrees for the left and 90 for the right.
      Sprites().SetRotation(kGroup, kStartLeftSprite, 270.0f);
      Sprites().CreateSprite(kGroup, 0, kStartRightSprite, kStartArrowFrame, 1, 139.0f, 207.0f, 2.8f);
      Sprites().SetRotation(kGroup, kStartRightSprite, 90.0f);
      // Needs the sprites made above, since it also places the bar, mark, dot and arrows.
      FreezeAtMotionStart();
      motionPreviewRunning = 0;
      // The list takes no input on this page; LEFT and RIGHT belong to the start point.
      scrollList->SetEnabled(false);
      pageStep = 1;
      break;
    }
    case 1:
      if (scrollList->IsReady() != 0) pageStep = 2;
      break;
    case 2: {
      const CPadState* pad = GetPadState();
      if (pad->IsPressed(kPadCircle)) {
        PlaySound(3);
        for (int32_t singer = 0; singer < 2; ++singer) {
          if (edit->GetSinger(singer) != nullptr) motionSaved[singer].start = motionWorking[singer].start;
        }
        motionSubState = kMotionList;
        pageStep = 4;
      } else if (pad->IsPressed(kPadCross)) {
        PlaySound(4);
        for (int32_t singer = 0; singer < 2; ++singer) {
          if (edit->GetSinger(singer) != nullptr) motionWorking[singer].start = motionSaved[singer].start;
        }
        motionSubState = kMotionList;
        pageStep = 4;
      } else if (pad->IsPressed(kPadSquare)) {
        PlaySound(3);
        motionPreviewRunning = 1;
        // Pressing SQUARE during a preview starts it again from the beginning.
        motionPreviewStep = 0;
      } else if (pad->IsRepeated(kPadLeft) || pad->IsRepeated(kPadRight)) {
        // LEFT wins when both directions are reported in one frame.
        const MotionStartStep step = StepMotionStart(working.start, pad->IsRepeated(kPadLeft) ? -1 : +1);
        working.start = step.start;
        if (step.moved) {
          PlaySound(2);
          // Moving the start point ends the preview, and the check below freezes the singer at the
          // new point in the same frame. A step that does not move leaves a running preview alone.
          motionPreviewRunning = 0;
        }
      }
      if (pageStep != 2) break;
      if (motionPreviewRunning != 0) RunMotionStartPreview();
      // Compares with the value last drawn, so the motion is not started anew every frame.
      if (working.start != motionStartDrawn[currentSinger]) FreezeAtMotionStart();
      ScreenPrintf(90, 232, "%3d%%", static_cast<int>(working.start));
      break;
    }
    default:
      break;
  }
  if (pageStep == 4) {
    motionPreviewRunning = 0;
    for (int32_t id = kStartPanelSprite; id <= kStartLeftSprite; ++id) Sprites().DeleteSprite(kGroup, id);
    pageStep = 0;
  }
}

// --- Blend ---------------------------------------------------------------------------------

void CEditCharaMenu::UpdateMotionBlendPage() {
  switch (pageStep) {
    case 0:
      SetRowPath(kItemMotion, edit::kEditTextMotionRowLabels + 2);
      session->ShowHelpPanel(Text(edit::kEditTextMotionBlendHelp));
      session->ShowNoticeBanner({51, 2, 11});
      scrollList->Clear();
      scrollList->SetCount(2);
      scrollList->SetItemText(0, Text(edit::kEditTextMotionBlendRows));
      scrollList->SetItemText(1, Text(edit::kEditTextMotionBlendRows + 1));
      scrollList->SetEnabled(true);
      scrollList->ShowSprites(true);
      // The first row stands for blend 1 and the second for 0; the input step below maps the
      // selection back the same way.
      scrollList->SetSelection(motionWorking[currentSinger].blend == 1 ? 0 : 1);
      pageStep = 1;
      break;
    case 1:
      if (scrollList->IsReady() != 0) pageStep = 2;
      break;
    case 2: {
      const CPadState* pad = GetPadState();
      if (pad->IsPressed(kPadCircle)) {
        PlaySound(3);
        // Copied without asking whether the singer exists, unlike on the other pages;
        // WriteMotionRecords skips an absent singer anyway.
        for (int32_t singer = 0; singer < 2; ++singer) motionSaved[singer].blend = motionWorking[singer].blend;
        motionSubState = kMotionList;
        pageStep = 4;
      } else if (pad->IsPressed(kPadCross)) {
        PlaySound(4);
        for (int32_t singer = 0; singer < 2; ++singer) motionWorking[singer].blend = motionSaved[singer].blend;
        motionSubState = kMotionList;
        pageStep = 4;
      } else {
        if (scrollList->HandleInput() != 0) PlaySound(2);
        // Follows the selection every frame without any playback. The value takes effect through
        // WriteMotionRecords, and CROSS puts the saved one back.
        motionWorking[currentSinger].blend = scrollList->GetSelection() == 0 ? 1 : 0;
      }
      break;
    }
    default:
      break;
  }
  if (pageStep == 4) pageStep = 0;
}
