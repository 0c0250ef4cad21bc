// The singer action menu's eye preset group (item 6): its dispatcher, its
// opening and leaving, the group list, the preset pages and the preview.
// The working pair of each singer slot is what the pages change; the saved
// pair is what a page's CROSS restores, and the opening pair the event the
// group found at the cursor, which the confirm dialog's no puts back. The
// event list ends with the working pairs (OK or yes) or as it was at the
// open (no); only the span page writes in between (EditSpanPage.cpp).
#include "game/edit/singer/EditEyePresetPages.h"

#include <cstdint>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/ui/CUiContext.h"

namespace {

using Menu = CEditCharaMenu;

// The top page uses rectangle 0 as well. They do not clash, because each side removes its own
// before the other fills it.
constexpr int32_t kValueLineRect = 0;
// The group list's rows.
constexpr int32_t kRowPreset = 0;
// The row numbers must follow the order of the texts from kEditTextSettingRows and of the row
// helps, which are both indexed by row.
constexpr int32_t kRowSpan = 1;
constexpr int32_t kRowPreview = 2;
constexpr int32_t kRowConfirm = 3;
constexpr int32_t kSettingRows = 4;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

}  // namespace

void CopySettingPair(CEditCharaMenu::SettingPair& destination, const CEditCharaMenu::SettingPair& source) {
  destination.preset = source.preset;
  destination.span = source.span;
}

// The span is counted in slots. An unknown preset gives 0.
int32_t EyePresetDefaultSpan(int32_t preset) {
  const stage::EditPosePreset* row = stage::GetEditPresetEntry(preset);
  return row != nullptr ? row->values[2] : 0;
}

// Finds the fixed preset that looks like the given one at its start, by comparing the first value.
// The first match wins, and an unknown preset or one without a match gives 0.
int32_t EyePresetStartRow(int32_t preset) {
  const stage::EditPosePreset* row = stage::GetEditPresetEntry(preset);
  if (row == nullptr) return 0;
  for (int32_t fixed = 0; fixed < kFixedEyePresets; ++fixed) {
    if (stage::GetEditPresetEntry(fixed)->values[0] == row->values[0]) return fixed;
  }
  return 0;
}

const char* EyePresetName(int32_t preset) {
  const stage::EditPosePreset* row = stage::GetEditPresetEntry(preset);
  // An unknown preset yields an empty label instead of null, so the result can go straight to the
  // list.
  return row != nullptr ? row->label : "";
}

// --- The dispatcher -------------------------------------------------------------------

void CEditCharaMenu::UpdateSettingGroup() {
  // Sub-state -3 opens the group, -1 is the list, 0 to 2 are its pages, and -2 asks to leave. A
  // page moves on by setting the sub-state, and the next call runs the new one.
  switch (settingSubState) {
    case -3:
      OpenSettingGroup();
      break;
    case -1:
      UpdateSettingList();
      break;
    case 0:
      UpdateSettingPresetPages();
      break;
    case 1:
      UpdateSettingSpanPage();
      break;
    case 2:
      UpdateSettingPreviewPage();
      break;
    default:
      break;
  }
  // Drawn after the page has run, so a span changed in this call already shows.
  DrawValueLine(settingWorking[currentSinger].span, valueLineShown != 0);
  // Checked after the page, so the call that writes the events also leaves the group.
  if (settingSubState == -2) {
    LeaveSettingGroup();
  } else if (settingSubState != settingPreviousSubState) {
    settingPreviousSubState = settingSubState;
    // The rows of the page just left are dropped here. The new page fills the list in its step 0
    // on the next call.
    scrollList->Clear();
  }
}

// --- Opening and leaving ------------------------------------------------------------------

void CEditCharaMenu::OpenSettingGroup() {
  FrameSinger();
  ui::CUiContext::FillRect(kValueLineRect, 0, 0, 0, 128, 0.0f, 171.0f, 320.0f, 20.0f, 5.0f);
  ShowMenuSprites(false);
  // Only singers marked as visited get their working pair written on OK. The other one is marked
  // when START switches to it.
  settingVisited[currentSinger] = 1;
  for (int32_t singer = 0; singer < 2; ++singer) {
    if (singer == 1 && !HasSecondSinger()) continue;
    // The singer holds the first registered motion while the eyes are being edited, or slot 0 if
    // the motion list is empty.
    PlayMotion(singer, motionSlotCount > 0 ? motionSlots[0] : 0, false, true, 1.0f, 0.0f);
    SettingPair& working = settingWorking[singer];
    if (edit->GetSingerSettingAtCursor(singer, &working.preset, &working.span)) {
      moveEventPresent[singer] = 1;
      // The opening pair is taken before the span is cut below, so answering no puts back exactly
      // what was found.
      CopySettingPair(settingOpening[singer], working);
    } else {
      moveEventPresent[singer] = 0;
      // Clears what an earlier visit may have left in the pair, since this singer has no event at
      // the cursor.
      working = SettingPair{};
    }
    // A span may reach no further than the next event of the same kind. A span of 40 with the next
    // event 24 slots away becomes 24, and the saved pair takes the cut value too.
    settingMaxSpan[singer] = edit->SlotsToNextEvent(kItemKinds[singer][kItemEyePreset]);
    if (working.span > settingMaxSpan[singer]) working.span = settingMaxSpan[singer];
    CopySettingPair(settingSaved[singer], working);
  }
  EnableSinger(currentSinger, true);
  settingSubState = -1;
}

void CEditCharaMenu::LeaveSettingGroup() {
  ResetSettingGroup();
  valueLineShown = 0;
  ui::CUiContext::RemoveRect(kValueLineRect);
  // The preview has changed the eyes behind the cache of applied events:
  // the top page's refresh shows them as the event list has them again.
  for (auto& singer : session->applied.singers) singer.eyePreset = -1;
  // Step 0 makes the top page set itself up again: its rectangles, list, help and singers.
  state = kStateTop;
  pageStep = 0;
}

// --- The group list (sub-state -1) -----------------------------------------------------------

void CEditCharaMenu::UpdateSettingList() {
  CEditScrollList& list = *scrollList;
  switch (pageStep) {
    case 0: {
      SetGroupPath(kItemEyePreset);
      session->ShowHelpPanel(edit::GetEditText(edit::kEditTextSettingRowHelp + settingListPosition));
      session->ShowNoticeBanner({51, 32, 2, 11, HasSecondSinger() ? 58 : -1});
      valueLineShown = 1;
      list.Clear();
      list.SetEnabled(true);
      list.SetCount(kSettingRows);
      for (int32_t row = 0; row < kSettingRows; ++row) {
        list.SetItemText(row, edit::GetEditText(edit::kEditTextSettingRows + row));
      }
      // A fixed preset has no span to stretch.
      if (settingWorking[currentSinger].preset < kFixedEyePresets) list.SetItemColour(kRowSpan, 0.0f, 0.0f, 0.0f);
      list.SetSelection(settingListPosition);
      list.ShowSprites(true);
      pageStep = 1;
      break;
    }
    case 1:
      // Buttons are not read until the list reports that it is ready.
      if (list.IsReady() != 0) pageStep = 2;
      break;
    case 2:
      RunSettingList();
      break;
    default:
      break;
  }
  // Step 4 marks the end of the page. Going back to 0 here lets the page that settingSubState now
  // names start with its set-up.
  if (pageStep == 4) pageStep = 0;
}

// Ends the group with the working pairs if working is true, or with the events as found if it is
// false, and then asks the dispatcher to leave.
void CEditCharaMenu::WriteSettingPairs(bool working) {
  // The calls below act at the cursor, which has to stand on the slot where the group was opened.
  PutCursorAt(SavedStartSlot());
  for (int32_t singer = 0; singer < 2; ++singer) {
    if (singer == 1 && !HasSecondSinger()) continue;
    if (working) {
      // A second singer who was never switched to is left alone, so OK does not give them an event
      // they did not have.
      if (settingVisited[singer] != 0) {
        edit->PutSingerSetting(singer, settingWorking[singer].preset, settingWorking[singer].span, -1);
      }
    } else if (moveEventPresent[singer] != 0) {
      edit->PutSingerSetting(singer, settingOpening[singer].preset, settingOpening[singer].span, -1);
    } else {
      // The span page may have written one.
      edit->RemoveSingerSettingAtCursor(singer);
    }
  }
  // The grid's column follows the cursor back, or the two would point at different slots on the
  // top page.
  column = savedSlot;
  settingSubState = -2;
  settingListPosition = 0;
  pageStep = 4;
}

void CEditCharaMenu::RunSettingList() {
  CEditScrollList& list = *scrollList;
  if (confirmRunning != 0) {
    // Yes keeps the working pairs and no restores the opening ones. Either answer leaves the
    // group.
    if (!RunConfirmDialog()) WriteSettingPairs(confirmAnswer != 0);
    return;
  }
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  const int32_t row = list.GetSelection();
  const int32_t other = 1 - currentSinger;
  if (pad->IsPressed(kPadCircle) && row == kRowConfirm) {
    PlaySound(3);
    WriteSettingPairs(true);
  } else if (pad->IsPressed(kPadCircle) && row == kRowPreset) {
    PlaySound(3);
    // Both values are set, so the preset pages start at the type choice and see no page change on
    // their first call.
    presetPageSubState = -1;
    presetPagePreviousSubState = -1;
    settingSubState = 0;
    settingListPosition = 0;
    pageStep = 4;
  } else if (pad->IsPressed(kPadCircle) && row == kRowSpan) {
    // Matches the darkened row: a fixed preset refuses the span page.
    if (settingWorking[currentSinger].preset < kFixedEyePresets) {
      PlaySound(5);
    } else {
      PlaySound(3);
      settingSubState = 1;
      settingListPosition = row;
      pageStep = 0;
    }
  } else if ((pad->IsPressed(kPadCircle) && row == kRowPreview) || pad->IsPressed(kPadSquare)) {
    // SQUARE starts the preview from any row and without this sound. The row is remembered, so the
    // list comes back on it.
    if (pad->IsPressed(kPadCircle)) PlaySound(3);
    settingSubState = 2;
    settingListPosition = row;
    pageStep = 4;
  } else if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    valueLineShown = 0;
    StartConfirmDialog(0);
    // The list is not enabled again after the dialog, because both answers leave the group.
    list.SetEnabled(false);
    ui::CUiContext::SetDimmed(1);
  } else if (pad->IsPressed(kPadStart) && HasSecondSinger()) {
    int32_t preset = 0, span = 0;
    // Refused when the cursor lies inside one of the other singer's spans, where a new event would
    // cut into it. An event that starts exactly at the cursor may be edited, so that case passes.
    if (edit->IsInSettingSpan(other, edit->GetCursorMeasure(), edit->GetCursorSlot()) &&
        !edit->GetSingerSettingAtCursor(other, &preset, &span)) {
      PlaySound(5);
    } else {
      PlaySound(3);
      SwitchSinger();
      for (int32_t singer = 0; singer < 2; ++singer) {
        // Stays 1 if the call leaves it alone, so a singer without a stored value is shown.
        uint8_t on = 1;
        edit->GetSingerValueAtCursor(singer, &on);
        EnableSinger(singer, on != 0);
      }
      // The singer being edited is shown even where the event list has them hidden, or the preview
      // could not be seen.
      EnableSinger(currentSinger, true);
      FrameSinger();
      settingVisited[currentSinger] = 1;
      // The span row follows the new singer's preset.
      const bool fixed = settingWorking[currentSinger].preset < kFixedEyePresets;
      // Set both ways, since the list stays filled during the switch: black for a fixed preset,
      // white again for a changing one.
      list.SetItemColour(kRowSpan, fixed ? 0.0f : 1.0f, fixed ? 0.0f : 1.0f, fixed ? 0.0f : 1.0f);
    }
  } else if (list.HandleInput() != 0) {
    PlaySound(2);
    settingListPosition = list.GetSelection();
    session->ShowHelpPanel(edit::GetEditText(edit::kEditTextSettingRowHelp + settingListPosition));
  }
}

// --- The preset pages (sub-state 0) --------------------------------------------------------

void CEditCharaMenu::UpdateSettingPresetPages() {
  // A second dispatcher inside sub-state 0: -1 chooses the type, 0 lists the fixed presets and 1
  // the changing ones. It clears the list on a change just as the outer one does.
  switch (presetPageSubState) {
    case -1:
      UpdateSettingTypePage();
      break;
    case 0:
      UpdateFixedSettingPage();
      break;
    case 1:
      UpdateChangeSettingPage();
      break;
    default:
      break;
  }
  if (presetPageSubState != presetPagePreviousSubState) {
    presetPagePreviousSubState = presetPageSubState;
    scrollList->Clear();
  }
}

void CEditCharaMenu::UpdateSettingTypePage() {
  CEditScrollList& list = *scrollList;
  switch (pageStep) {
    case 0: {
      SetRowPath(kItemEyePreset, edit::kEditTextSettingLabelType);
      // Opens on the kind the working preset already has: row 0 for fixed, row 1 for changing.
      const int32_t row = settingWorking[currentSinger].preset >= kFixedEyePresets ? 1 : 0;
      session->ShowHelpPanel(edit::GetEditText(edit::kEditTextSettingTypeHelp + row));
      session->ShowNoticeBanner({51, 2, 11});
      valueLineShown = 0;
      list.Clear();
      list.SetEnabled(true);
      list.SetCount(2);
      for (int32_t i = 0; i < 2; ++i) list.SetItemText(i, edit::GetEditText(edit::kEditTextSettingTypes + i));
      list.SetSelection(row);
      list.ShowSprites(true);
      pageStep = 1;
      break;
    }
    case 1:
      if (list.IsReady() != 0) pageStep = 2;
      break;
    case 2: {
      const CPadState* pad = GetPadState();
      if (pad != nullptr && pad->IsPressed(kPadCircle)) {
        PlaySound(3);
        presetPageSubState = list.GetSelection() == 1 ? 1 : 0;
        pageStep = 4;
      } else if (pad != nullptr && pad->IsPressed(kPadCross)) {
        PlaySound(4);
        // Goes back without touching the pairs. Any preset tried on a page has already been
        // confirmed or undone there.
        settingSubState = -1;
        pageStep = 4;
      } else if (list.HandleInput() != 0) {
        PlaySound(2);
        session->ShowHelpPanel(edit::GetEditText(edit::kEditTextSettingTypeHelp + list.GetSelection()));
      }
      break;
    }
    default:
      break;
  }
  if (pageStep == 4) pageStep = 0;
}

void CEditCharaMenu::UpdateFixedSettingPage() { RunPresetPage(false); }

void CEditCharaMenu::UpdateChangeSettingPage() { RunPresetPage(true); }

void CEditCharaMenu::RunPresetPage(bool changes) {
  CEditScrollList& list = *scrollList;
  SettingPair& working = settingWorking[currentSinger];
  // Fixed presets come first in the catalogue and changing ones fill the rest, so row r of the
  // changing page is preset kFixedEyePresets + r.
  const int32_t first = changes ? kFixedEyePresets : 0;
  const int32_t rows = changes ? stage::kEditPoseCount - kFixedEyePresets : kFixedEyePresets;
  switch (pageStep) {
    case 0: {
      SetRowPath(kItemEyePreset, changes ? edit::kEditTextSettingLabelChanging : edit::kEditTextSettingLabelFixed);
      session->ShowHelpPanel(
          edit::GetEditText(changes ? edit::kEditTextSettingChangeHelp : edit::kEditTextSettingFixedHelp));
      session->ShowNoticeBanner({51, 2, 11});
      list.Clear();
      list.SetEnabled(true);
      list.SetCount(rows);
      for (int32_t row = 0; row < rows; ++row) list.SetItemText(row, EyePresetName(first + row));
      const int32_t selected = working.preset - first;
      // A working preset of the other kind gives a row outside this page, and the list then starts
      // at the top.
      list.SetSelection(selected >= 0 && selected < rows ? selected : 0);
      list.ShowSprites(true);
      pageStep = 1;
      break;
    }
    case 1:
      if (list.IsReady() != 0) {
        // Discards the progress of an earlier preview, so the first one on this page plays from
        // its start.
        edit->ClearSettingPreview(currentSinger);
        pageStep = 2;
      }
      break;
    case 2: {
      const CPadState* pad = GetPadState();
      if (pad != nullptr && pad->IsPressed(kPadCircle)) {
        PlaySound(3);
        const int32_t span = EyePresetDefaultSpan(working.preset);
        // Choosing a preset also resets the span to that preset's default, cut at the next event.
        // A default of 48 with room for 20 gives 20.
        working.span = span > settingMaxSpan[currentSinger] ? settingMaxSpan[currentSinger] : span;
        CopySettingPair(settingSaved[currentSinger], working);
        // Returns straight to the group list, past the type page.
        settingSubState = -1;
        pageStep = 4;
      } else if (pad != nullptr && pad->IsPressed(kPadCross)) {
        PlaySound(4);
        // The working preset has followed the selection, so the last confirmed pair has to be
        // copied back.
        CopySettingPair(working, settingSaved[currentSinger]);
        presetPageSubState = -1;
        pageStep = 4;
      } else if (list.HandleInput() != 0) {
        PlaySound(2);
      }
      // After CIRCLE or CROSS the pair is settled. Going on would overwrite a restored preset with
      // the one still selected.
      if (pageStep != 2) break;
      const int32_t preset = first + list.GetSelection();
      if (preset != working.preset) {
        // The working preset follows the selected row without a button press. This also happens on
        // the first pass, when the page opened on row 0 for lack of a match.
        working.preset = preset;
        edit->ClearSettingPreview(currentSinger);
      }
      // The change plays once on the singer over the preset's own span.
      const float seconds = edit->SlotSpanSeconds(SavedStartSlot(), EyePresetDefaultSpan(working.preset));
      edit->StepSettingPreview(currentSinger, working.preset, seconds, frameTime);
      break;
    }
    default:
      break;
  }
  if (pageStep == 4) {
    // The preview may have stopped partway, so the eyes go back to the start of the preset now in
    // force, which after CROSS is the restored one.
    ShowSettingStart(working.preset);
    pageStep = 0;
  }
}

void CEditCharaMenu::ShowSettingStart(int32_t preset) {
  edit->SetSingerEyes(currentSinger, EyePresetStartRow(preset), 0.0f, 0.0f);
}

// --- The preview (sub-state 2) ------------------------------------------------------------------

void CEditCharaMenu::UpdateSettingPreviewPage() {
  // Read only: playing the preview changes neither preset nor span.
  const SettingPair& working = settingWorking[currentSinger];
  switch (pageStep) {
    case 0:
      SetRowPath(kItemEyePreset, edit::kEditTextSettingLabelPreview);
      session->ShowHelpPanel(edit::GetEditText(edit::kEditTextSettingPreviewHelp));
      session->ShowNoticeBanner({11});
      valueLineShown = 0;
      // No rows are set here, because the list serves only to wait for its ready state.
      scrollList->SetEnabled(false);
      pageStep = 1;
      break;
    case 1:
      if (scrollList->IsReady() != 0) {
        edit->ClearSettingPreview(currentSinger);
        pageStep = 2;
      }
      break;
    case 2: {
      // Plays over the span as it would be written, cut or edited, while the preset pages use the
      // preset's default.
      const float seconds = edit->SlotSpanSeconds(SavedStartSlot(), working.span);
      const bool done = edit->StepSettingPreview(currentSinger, working.preset, seconds, frameTime);
      const CPadState* pad = GetPadState();
      // If the preview ends in the same call as the press, it counts as finished and the cancel
      // sound is not played.
      const bool cancelled = !done && pad != nullptr && pad->IsPressed(kPadCross);
      if (cancelled) PlaySound(4);
      if (done || cancelled) {
        settingSubState = -1;
        pageStep = 4;
      }
      break;
    }
    default:
      break;
  }
  if (pageStep == 4) {
    // The eyes return to their starting look before the list takes over again.
    ShowSettingStart(working.preset);
    pageStep = 0;
  }
}
