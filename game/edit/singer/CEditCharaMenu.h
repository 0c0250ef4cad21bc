// The singer action menu. Only its event groups and the per-measure
// operations the main edit screen's singer row uses are here so far.
#pragma once

#include <cstdint>

class CKruEditData;

class CEditCharaMenu {
 public:
  static constexpr int32_t kItems = 10;
  // The kind that item 0..9 edits for singer slot 0 and 1: move, motion,
  // hand items, expression, extra model, mouth shape, eye preset,
  // automatic face, on/off, shown.
  static constexpr int32_t kItemKinds[2][kItems] = {{12, 2, 20, 4, 24, 7, 18, 16, 1, 14},
                                                    {13, 9, 21, 10, 25, 11, 19, 17, 8, 15}};

  // Whether a slot of the measure holds an event of a singer kind of a
  // singer slot that holds a singer (slot 1 only with a second singer).
  static bool HasSingerEventsInMeasure(const CKruEditData& edit, int32_t measure);
  // Removes every singer event of both singer slots at every slot of the
  // measure, as RemoveItemEvent does at the cursor; the cursor goes back to
  // the measure it was on, slot 0. Answers 1.
  static int32_t ClearSingerEventsInMeasure(CKruEditData& edit, int32_t measure);
  // The event of `item` of `singer` at the cursor: 0 when there is none; at
  // measure 0, slot 0 the kind's default is written back instead (1).
  static int32_t RemoveItemEvent(CKruEditData& edit, int32_t singer, int32_t item);

  // The setup screen's new edit starts on singer slot 0.
  void ResetSinger() { currentSinger = 0; }
  // The singer slot (0 or 1) the menu's pages work on.
  int32_t currentSinger = 0;

  // --- Eye preset group and span pages (EditEyePresetPages*.cpp,
  // EditSpanPage*.cpp) ------------------------------------------------------
  // (measure, slot) stepped on `count` slots through the measures' slot
  // counts: past the last slot of a measure to slot 0 of the next; past
  // measure 599 measure 600, slot 0.
  static void AdvanceSlots(const CKruEditData& edit, int32_t count, int32_t measure, int32_t slot, int32_t* outMeasure,
                           int32_t* outSlot);
};
