#include "game/edit/setup/EditCheckReport.h"

#include <cstdio>
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/app/ExtraContentScan.h"

namespace {

// One kind's lines: its first line, its slots (modules: the two module
// words) and its extra table.
struct ReportKind {
  int32_t firstLine;
  int32_t firstSlot;  // in the slot table; -1 for the module words
  int32_t count;
  int32_t table;
};
constexpr ReportKind kKinds[] = {
    {EditCheckReport::kModuleLines, -1, 2, kExtraModules},
    {EditCheckReport::kStageLines, kEditStageSlotFirst, kEditStageSlotCount, kExtraStages},
    {EditCheckReport::kMotionLines, kEditMotionSlotFirst, kEditMotionSlotCount, kExtraMotions},
    {EditCheckReport::kHandItemLines, kEditHandItemSlotFirst, kEditHandItemSlotCount, kExtraHandItems},
    {EditCheckReport::kEffectLines, kEditEffectSlotFirst, kEditEffectSlotCount, kExtraEffects},
};

int32_t SlotId(const CKruEditData& edit, const ReportKind& kind, int32_t i) {
  return kind.firstSlot < 0 ? edit.GetSettingWord(i) : edit.GetSettingWord(2 + kind.firstSlot + i);
}

template <size_t N>
void CopyName(char* out, const char (&field)[N]) {
  std::memcpy(out, field, strnlen(field, N));
}

// The name of extra id `id` in the edit's list of that kind into `out`
// (kEditNameBytes + 1 bytes, cleared); nothing when its row is not there.
void ExtraName(CKruEditData& edit, int32_t table, int32_t id, char* out) {
  const int32_t row = id - ExtraTableBase(table);
  EditChart& chart = edit.GetChart();
  if (table == kExtraModules) {
    const int32_t found = edit.FindExtraModule(id);
    if (found >= 0) CopyName(out, chart.extraModules[found].name);
    return;
  }
  if (row < 0 || row >= stage::kUserCatalogueRows) return;
  switch (table) {
    case kExtraStages:
      return CopyName(out, chart.userRows.stages[row].name);
    case kExtraMotions:
      return CopyName(out, chart.userRows.motions[row].name);
    case kExtraHandItems:
      return CopyName(out, chart.userRows.handItems[row].name);
    default:
      return CopyName(out, chart.userRows.effects[row].name);
  }
}

const ReportKind* KindOfLine(int32_t line) {
  for (const ReportKind& kind : kKinds)
    if (line >= kind.firstLine && line < kind.firstLine + kind.count) return &kind;
  return nullptr;
}

}  // namespace

void FillCheckReport(EditCheckReport& report, CKruEditData& edit, const char* const (&prefixes)[5]) {
  std::memset(&report, 0, sizeof report);
  for (int32_t k = 0; k < 5; ++k) {
    const ReportKind& kind = kKinds[k];
    for (int32_t i = 0; i < kind.count; ++i) {
      const int32_t id = SlotId(edit, kind, i);
      if (id < ExtraTableBase(kind.table)) continue;
      const int32_t line = kind.firstLine + i;
      // A row's name may fill its field without an end.
      char name[kEditNameBytes + 1] = {};
      ExtraName(edit, kind.table, id, name);
      std::snprintf(report.lines[line], EditCheckReport::kLineBytes, "%s%s", prefixes[k] != nullptr ? prefixes[k] : "",
                    name);
      report.flags[line] = 1;
      report.ids[line] = id;
    }
  }
}

bool IsLineMissing(const EditCheckReport& report, const CKruEditData& edit, int32_t line) {
  const ReportKind* kind = KindOfLine(line);
  if (kind == nullptr || report.flags[line] == 0) return false;
  for (int32_t i = 0; i < kind->count; ++i)
    if (SlotId(edit, *kind, i) == report.ids[line]) return false;
  return true;
}
