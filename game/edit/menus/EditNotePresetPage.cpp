// The button preset page (states 5 and 6): the list previews one of ten
// presets on the cursor measure's icons; CIRCLE writes it, and L or R
// paints it into the measure being left, so a preset runs over several
// measures. Nothing is written before CIRCLE, L or R.
#include <cstdio>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/menus/EditNotePresetRules.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kSlots = CEditNoteMenu::kSlots;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

}  // namespace

void CEditNoteMenu::OpenPresetPage() {
  ShowPagePath(edit::kEditTextPresetPage);
  scrollList->Clear();
  scrollList->SetEnabled(true);
  scrollList->SetCount(kNotePresetCount + 1);
  scrollList->SetItemText(0, edit::GetEditText(edit::kEditTextPresetNone));
  for (int32_t p = 1; p <= kNotePresetCount; ++p) {
    std::snprintf(textBuffer, sizeof(textBuffer), "%s%4d", edit::GetEditText(edit::kEditTextPresetItem),
                  static_cast<int>(p));
    scrollList->SetItemText(p, textBuffer);
  }
  scrollList->SetSelection(0);
  session->ShowNoticeBanner({51, 89, 33, 2, 11});
  presetShown = -1;
  measureOffset = 0;
  StopMusic();
  Sprites().SetVisible(kGroup, kSlotCursorSprite, 0);
  RefreshMeasure();
  session->ShowHelpPanel(edit::GetEditText(edit::kEditTextPresetHelp));
  noteCost = CKruEditEventList::KindLength(kEventNote);
  state = kNoteMenuPreset;
}

void CEditNoteMenu::UpdatePresetPage() {
  StepPresetMeasure();
  scrollList->HandleInput();
  scrollList->Update(frameTime);
  const int32_t preset = scrollList->GetSelection();
  if (preset != presetShown) PreviewPreset(preset);
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  if (pad->IsPressed(kPadCircle)) {
    const int32_t measure = edit->GetCursorMeasure();
    if (preset > 0) {
      if (!CanApplyPreset(*edit, measure, noteCost)) {
        PlaySound(5);
        return;
      }
      NoteRecord records[kSlots] = {};
      ApplyPreset(*edit, measure, preset, records);
      for (int32_t i = 0; i < kSlots; ++i) *SetA(i) = records[i];
      RefreshMeasure();
    }
    PlaySound(3);
    StopMusic();
    state = kNoteMenuTopOpen;
  } else if (pad->IsPressed(kPadSquare)) {
    ToggleMusic();
  } else if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    StopMusic();
    // The preview changed only the icons.
    RefreshMeasure();
    state = kNoteMenuTopOpen;
  }
}

void CEditNoteMenu::StepPresetMeasure() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  const bool back = pad->IsRepeated(kPadL);
  const bool on = pad->IsRepeated(kPadR);
  if (!back && !on) return;
  const int32_t preset = scrollList->GetSelection();
  const int32_t measure = edit->GetCursorMeasure();
  if (preset > 0) {
    const bool fresh = pad->IsPressed(kPadL) || pad->IsPressed(kPadR);
    if (edit->GetFreeEventWords() < edit->SlotsInMeasure(measure) * noteCost) {
      if (fresh) PlaySound(5);
      return;
    }
    // L on measure 1 goes nowhere, so it is not refused.
    if (MeasureHasHold(*edit, measure) && (on || measure >= 2)) {
      PlaySound(5);
      return;
    }
  }
  if (!HandleMeasureStep()) return;
  // With a preset the measure left takes it; "no preset" leaves it as it
  // was (its preview put the same notes back).
  if (preset > 0) {
    NoteRecord records[kSlots] = {};
    ApplyPreset(*edit, measure, preset, records);
    for (int32_t i = 0; i < kSlots; ++i) *SetA(i) = records[i];
  }
  Sprites().SetVisible(kGroup, kSlotCursorSprite, 0);
}

void CEditNoteMenu::PreviewPreset(int32_t preset) {
  const int32_t measure = edit->GetCursorMeasure();
  RefreshMeasure();
  const int32_t freed = PresetCostFreed(*edit, measure, noteCost);
  if (preset > 0) {
    const EditMeasurePattern& pattern = GetMeasurePattern(kEditArrangementPatterns + preset - 1);
    const int32_t slots = edit->SlotsInMeasure(measure);
    const int32_t first = LockedSlotCount(*edit, measure);
    for (int32_t i = 0; i < kSlots; ++i) {
      const bool written = i >= first && i < slots;
      if (written) {
        *SetA(i) = pattern[i];
        Sprites().SetFrame(kGroup, kIconSprites + i, 1, kNoteIconFrames[pattern[i].type]);
      }
      Sprites().SetVisible(kGroup, kIconSprites + i, written ? 1 : 0);
      Sprites().SetVisible(kGroup, kSpanMarkSprites + i, 0);
    }
    session->SetPendingCostUsed(PresetCostUsed(*edit, measure, noteCost));
    session->SetPendingCostFreed(freed);
  } else {
    // The measure's own notes, put back: as much used as freed.
    session->SetPendingCostFreed(freed);
    session->SetPendingCostUsed(freed);
  }
  presetShown = preset;
}
