// The move group's target presets: a category list (standing, walking)
// and the preset list of each; the highlighted preset walks the singer on
// the spot, and CIRCLE takes it into the working record, its span cut to
// the room before the singer's next move.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/edit/singer/EditMapPanel.h"
#include "game/edit/singer/EditMovePagesRules.h"

namespace {

// The target chooser's sub-states.
enum TargetSubState : int32_t { kTargetCategory = -1, kTargetStanding = 0, kTargetWalking = 1 };

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }
const char* Text(int32_t id) { return edit::GetEditText(id); }

// The rows of a category: standing 0..8, walking 9..19.
int32_t FirstRow(int32_t category) { return category == kTargetWalking ? kFirstWalkPreset : 0; }
// Standing gives 9 rows, walking 20 - 9 = 11.
int32_t RowCount(int32_t category) {
  return category == kTargetWalking ? kMovePresets - kFirstWalkPreset : kFirstWalkPreset;
}

}  // namespace

// Null when the record came from no preset (0xffff), so a caller has to test the result before
// printing it.
const char* CEditCharaMenu::TargetPresetName(int32_t row) {
  const MovePreset* preset = GetMovePreset(row);
  return preset != nullptr ? Text(preset->name) : nullptr;
}

void CEditCharaMenu::UpdateTargetPresets() {
  switch (targetSubState) {
    case kTargetCategory:
      UpdateTargetCategory();
      break;
    case kTargetStanding:
      UpdateStandingPresets();
      break;
    case kTargetWalking:
      UpdateWalkPresets();
      break;
    default:
      break;
  }
  // Compared after the page has run, so a choice made this frame (say -1 to 0) empties the list at
  // once and the next page builds its own rows from step 0.
  if (targetSubState != targetPreviousSubState) {
    targetPreviousSubState = targetSubState;
    if (scrollList != nullptr) scrollList->Clear();
  }
}

// Steps: 0 builds the list, 1 waits until it is ready, 2 takes input, and 4 marks that the page is
// being left.
void CEditCharaMenu::UpdateTargetCategory() {
  PlacementRecord& working = moveWorking[currentSinger];
  switch (pageStep) {
    case 0: {
      SetRowPath(kItemMove, edit::kEditTextMoveRowLabels);
      // A move placed by hand holds 0xffff, which would pass the test against 9 below and
      // highlight walking. It becomes row 0 here, and CROSS brings the old value back from
      // moveEntered.
      if (working.target == kNoMovePreset) working.target = 0;
      PlaceAtWorkingRecord();
      FrameSinger();
      session->ShowNoticeBanner({51, 2, 11});
      valueLineShown = 0;
      const int32_t row = working.target >= kFirstWalkPreset ? kTargetWalking : kTargetStanding;
      session->ShowHelpPanel(Text(edit::kEditTextMoveCategoryHelp + row));
      scrollList->Clear();
      scrollList->SetCount(2);
      scrollList->SetItemText(0, Text(edit::kEditTextMoveCategories));
      scrollList->SetItemText(1, Text(edit::kEditTextMoveCategories + 1));
      scrollList->SetWide(false);
      scrollList->SetEnabled(true);
      scrollList->ShowSprites(true);
      scrollList->SetSelection(row);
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
        // The list's rows 0 and 1 equal kTargetStanding and kTargetWalking, so the selection
        // serves as the sub-state; keep both in the same order.
        targetSubState = scrollList->GetSelection();
        pageStep = 4;
      } else if (pad->IsPressed(kPadCross)) {
        PlaySound(4);
        // moveEntered is the record as the group opened or as an editor last accepted it, so
        // whatever the preset pages changed since then is dropped.
        working = moveEntered[currentSinger];
        moveSubState = kMoveList;
        pageStep = 4;
      } else if (scrollList->HandleInput() != 0) {
        PlaySound(2);
        session->ShowHelpPanel(Text(edit::kEditTextMoveCategoryHelp + scrollList->GetSelection()));
      }
      break;
    }
    default:
      break;
  }
  // Back to 0 in the same frame, because the next page shares pageStep and has to begin with its
  // build step.
  if (pageStep == 4) pageStep = 0;
}

void CEditCharaMenu::UpdateStandingPresets() { UpdatePresetList(kTargetStanding); }

void CEditCharaMenu::UpdateWalkPresets() { UpdatePresetList(kTargetWalking); }

// Shared body of both preset lists; `category` only selects the slice of the table. Highlighting a
// row writes just working.target, while the positions, angles and span wait for CIRCLE, so
// browsing leaves the rest of the record alone.
void CEditCharaMenu::UpdatePresetList(int32_t category) {
  // The page places the current singer itself.
  refreshBoth = 0;
  PlacementRecord& working = moveWorking[currentSinger];
  const int32_t first = FirstRow(category);
  const int32_t rows = RowCount(category);
  switch (pageStep) {
    case 0: {
      session->SetHelpText(Text(edit::kEditTextSingerLabelMove), Text(edit::kEditTextMoveRowLabels),
                           Text(edit::kEditTextMoveCategoryLabels + (category == kTargetWalking ? 1 : 0)));
      session->ShowHelpPanel(Text(edit::kEditTextMoveCategoryHelp + category));
      session->ShowNoticeBanner({51, 2, 11});
      mapPanel->EnableSpeedRow(0);
      mapPanel->SetOpen(1);
      valueLineShown = 0;
      PreviewMovePreset(*edit, currentSinger, working.target);
      scrollList->Clear();
      scrollList->SetCount(rows);
      // The lookup needs no null test: first + i stays within 0..8 or 9..19.
      for (int32_t i = 0; i < rows; ++i) scrollList->SetItemText(i, Text(GetMovePreset(first + i)->name));
      scrollList->SetWide(true);
      scrollList->SetEnabled(true);
      scrollList->ShowSprites(true);
      // A target from the other category selects row 0. With target 12 in the standing list, the
      // first input frame then sees row 0 differ from 12 and switches target and preview to it.
      const bool inCategory = working.target >= first && working.target < first + rows;
      scrollList->SetSelection(inCategory ? working.target - first : 0);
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
        const int32_t row = first + scrollList->GetSelection();
        const MovePreset* preset = GetMovePreset(row);
        // With 5 slots free before the next move, an 8-slot walk is stored as 5; start and end
        // stay whole, so the same distance is covered in less time.
        working.span = preset->span < moveMaxSpan[currentSinger] ? preset->span : moveMaxSpan[currentSinger];
        working.start = preset->start;
        working.end = preset->end;
        working.startAngle = preset->startAngle;
        working.endAngle = preset->endAngle;
        working.target = row;
        // From now on this is the record that CROSS returns to in the group's editors.
        moveEntered[currentSinger] = working;
        moveSubState = kMoveList;
        pageStep = 4;
      } else if (pad->IsPressed(kPadCross)) {
        PlaySound(4);
        working = moveEntered[currentSinger];
        targetSubState = kTargetCategory;
        pageStep = 4;
      } else if (scrollList->HandleInput() != 0) {
        PlaySound(2);
      }
      // Skipped once CIRCLE or CROSS has set step 4; otherwise the highlighted row would overwrite
      // the target CROSS has just restored.
      if (pageStep == 2) {
        const int32_t row = first + scrollList->GetSelection();
        // Acts only on a change, so the running preview is not set again every frame.
        if (row != working.target) {
          working.target = row;
          PreviewMovePreset(*edit, currentSinger, row);
        }
      }
      break;
    }
    default:
      break;
  }
  if (pageStep == 4) pageStep = 0;
  // Runs in every step, also while the list is getting ready, so the previewed walk keeps
  // advancing; the view is framed after the singer has moved.
  edit->MoveSinger(currentSinger, frameTime);
  FrameSinger();
}
