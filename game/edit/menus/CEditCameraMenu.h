// The camera menu: camera shots, stage sets, stage effects and text lines.
// Only its categories and the per-measure operations the main edit
// screen's camera row uses are here so far.
#pragma once

#include <cstdint>

class CKruEditData;

class CEditCameraMenu {
 public:
  // The kinds of the four categories: camera, stage set, stage effect,
  // text line.
  static constexpr int32_t kCategoryKinds[4] = {3, 0, 22, 6};

  // Whether a slot of the measure holds an event of the four kinds (they
  // share one occupancy plane).
  static bool HasEventsInMeasure(const CKruEditData& edit, int32_t measure);
  // Removes the four categories' events at every slot of the measure, as
  // RemoveCategoryEvent does at the cursor; the cursor goes back to the
  // measure it was on, slot 0. Answers 1.
  static int32_t ClearEventsInMeasure(CKruEditData& edit, int32_t measure);
  // The event of category `item` at the cursor: 0 when there is none. At
  // measure 0, slot 0 the camera, stage set and effect are put back to
  // their defaults instead (1); a text line is removed with its line.
  static int32_t RemoveCategoryEvent(CKruEditData& edit, int32_t item);
};
