// The extra-content check's report: one line a resource slot that names an
// extra-content item (a kind prefix and the item's name), flagged while in
// use, and the id the line was written for, so the lines whose item the
// check took out of the edit can be told afterwards. One block from the
// game pool for the check page's run.
#pragma once

#include <cstddef>
#include <cstdint>

struct EditCheckReport {
  static constexpr int32_t kLines = 72;
  static constexpr int32_t kLineBytes = 57;
  // Line ranges: 0..1 the singer modules, 2..21 the stage slots, 22..51
  // the motion slots, 52..61 the hand-item slots, 62..71 the effect slots.
  static constexpr int32_t kModuleLines = 0;
  static constexpr int32_t kStageLines = 2;
  static constexpr int32_t kMotionLines = 22;
  static constexpr int32_t kHandItemLines = 52;
  static constexpr int32_t kEffectLines = 62;

  char lines[kLines][kLineBytes];
  uint8_t flags[kLines];
  int32_t ids[kLines];
};
static_assert(offsetof(EditCheckReport, flags) == 72 * 57, "the lines, then their flags");
static_assert(offsetof(EditCheckReport, ids) == 4176, "the report's lines and flags in 4,176 bytes");

class CKruEditData;

// Clears the report and writes a line for every slot of `edit` (modules,
// stages, motions, hand items, effects) whose id is an extra-content id:
// the kind's prefix, then the name of its row in the edit's extra-content
// lists (a module by FindExtraModule), cut to the line. `prefixes` are the
// five kinds' prefixes in that order.
void FillCheckReport(EditCheckReport& report, CKruEditData& edit, const char* const (&prefixes)[5]);
// Whether flagged line `line` names an item the edit no longer holds: the
// check takes a missing item out of every slot of its kind.
bool IsLineMissing(const EditCheckReport& report, const CKruEditData& edit, int32_t line);
