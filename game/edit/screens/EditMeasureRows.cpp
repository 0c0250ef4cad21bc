// The main edit screen's work on a whole measure of one grid row: copy into
// the edit's clipboard records (one per slot), paste back slot by slot, and
// clear.
#include "game/app/CKruEditData.h"
#include "game/app/EditClipboard.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"

namespace {

constexpr int32_t kNotesRow = 1;
constexpr int32_t kSingerRow = 2;
constexpr int32_t kStageRow = 3;

// The singer kinds a measure copy takes, singer 0's then singer 1's (the
// latter only while the edit has a second singer); moves and eye presets
// stay behind.
constexpr int32_t kCopiedSingerKinds[2][8] = {{1, 2, 4, 7, 14, 16, 20, 24}, {8, 9, 10, 11, 15, 17, 21, 25}};
constexpr int32_t kCopiedStageKinds[] = {kEventStageSet, kEventStageEffect};

bool HasSecondSinger(const CKruEditData& edit) { return edit.GetSingerModule(1) != -1; }

// The first slot after a measure's last: the clipboard has eight records.
int32_t SlotsOf(const CKruEditData& edit, int32_t measure) {
  const int32_t slots = edit.SlotsInMeasure(measure);
  return slots < kEditClipboardRecords ? slots : kEditClipboardRecords;
}

}  // namespace

bool CKruEditSession::CopyMeasureRow(int32_t row) {
  EditClipboardRecord* records = edit->GetSubObject();
  ClearClipboard(records, edit);
  if (row != kNotesRow && row != kSingerRow && row != kStageRow) return false;
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t first = edit->MeasureStartSlot(measure);
  const CKruEditEventList& events = *edit->GetEventList();
  bool copied = false;
  const auto copy = [&](int32_t slot, int32_t kind) {
    if (events.HasEvent(first + slot, kind) == 0) return;
    CopyEventToClipboard(&records[slot], kind, measure, slot);
    copied = true;
  };
  for (int32_t slot = 0; slot < SlotsOf(*edit, measure); ++slot) {
    if (row == kNotesRow) {
      int32_t type = 0;
      int32_t hold = 0;
      // A hold note stays behind: only notes of no length are copied.
      if (events.HasEvent(first + slot, kEventNote) != 0 &&
          events.GetNote(&type, nullptr, nullptr, nullptr, &hold, first + slot) != 0 && hold == 0) {
        copy(slot, kEventNote);
      }
    } else if (row == kSingerRow) {
      for (int32_t singer = 0; singer < (HasSecondSinger(*edit) ? 2 : 1); ++singer) {
        for (int32_t kind : kCopiedSingerKinds[singer]) copy(slot, kind);
      }
    } else {
      for (int32_t kind : kCopiedStageKinds) copy(slot, kind);
    }
  }
  return copied;
}

bool CKruEditSession::PasteMeasureRow(int32_t row) {
  EditClipboardRecord* records = edit->GetSubObject();
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t first = edit->MeasureStartSlot(measure);
  bool pasted = false;
  for (int32_t slot = 0; slot < SlotsOf(*edit, measure); ++slot) {
    if (row == kNotesRow) {
      // Measure 0 holds no notes; a slot a hold note covers takes none,
      // unless a note already stands there.
      if (measure == 0) break;
      if (edit->IsInHold(measure, slot) && edit->GetEventList()->HasEvent(first + slot, kEventNote) == 0) continue;
      pasted |= PasteEventFromClipboard(&records[slot], kEventNote, measure, slot);
    } else if (row == kSingerRow) {
      for (const auto& kinds : kCopiedSingerKinds) {
        for (int32_t kind : kinds) pasted |= PasteEventFromClipboard(&records[slot], kind, measure, slot);
      }
    } else if (row == kStageRow) {
      for (int32_t kind : kCopiedStageKinds) pasted |= PasteEventFromClipboard(&records[slot], kind, measure, slot);
    }
  }
  return pasted;
}

bool CKruEditSession::CanClearMeasureRow(int32_t row) {
  const int32_t measure = edit->GetCursorMeasure();
  clearsBonusStart = 0;
  switch (row) {
    case kNotesRow: {
      if (!CEditNoteMenu::HasNotesInMeasure(*edit, measure)) return false;
      int32_t start = -1;
      int32_t end = -1;
      edit->GetBonusRange(&start, &end);
      int32_t startMeasure = -1;
      if (start >= 0) {
        int32_t inMeasure = 0;
        startMeasure = edit->SlotToMeasure(start, &inMeasure);
      }
      clearsBonusStart = startMeasure == measure ? 1 : 0;
      return true;
    }
    case kSingerRow:
      return CEditCharaMenu::HasSingerEventsInMeasure(*edit, measure);
    case kStageRow:
      return CEditCameraMenu::HasEventsInMeasure(*edit, measure);
    default:
      return false;
  }
}

void CKruEditSession::ClearMeasureRow(int32_t row) {
  const int32_t measure = edit->GetCursorMeasure();
  if (row == kNotesRow) {
    const int32_t first = edit->MeasureStartSlot(measure);
    for (int32_t slot = first; slot < first + edit->SlotsInMeasure(measure); ++slot) {
      edit->GetEventList()->Remove(kEventNote, slot);
    }
    if (clearsBonusStart != 0) edit->SetBonusRange(-1, -1);
  } else if (row == kSingerRow) {
    CEditCharaMenu::ClearSingerEventsInMeasure(*edit, measure);
    if (measure == 0) {
      static constexpr int32_t kDefaults[] = {1, 8, 2, 9, 4, 10, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25};
      for (int32_t kind : kDefaults) edit->PutDefaultEvent(kind);
    }
  } else if (row == kStageRow) {
    CEditCameraMenu::ClearEventsInMeasure(*edit, measure);
    if (measure == 0) {
      for (int32_t kind : {kEventStageSet, kEventCamera, kEventStageEffect}) edit->PutDefaultEvent(kind);
    }
  }
}
