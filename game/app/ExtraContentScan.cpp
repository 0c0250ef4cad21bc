// The catalogue reads of an edit: one table's rows and one item's files.
#include "game/app/ExtraContentScan.h"

#include <algorithm>
#include <cstring>

#include "game/app/CDlcCatalogue.h"
#include "game/app/CKruEditData.h"

namespace {

struct ExtraTableRow {
  int32_t category;
  int32_t builtIn;
};
// Indexed by ExtraTable, so the rows must keep that enum's order. Stage item 5, for example, has
// the extra id 274 + 5 = 279.
constexpr ExtraTableRow kExtraTables[kExtraTableCount] = {{8, 132}, {9, 59}, {10, 274}, {11, 26}, {2, 106}};

// Binds the catalogue on first use, so a zeroed scan works even when InitExtraScan has not run on
// it.
CDlcCatalogue& Catalogue(ExtraContentScan& scan) {
  if (!scan.catalogue) scan.catalogue = &GetDlcCatalogue();
  return *scan.catalogue;
}

// A catalogue name (zero-terminated within its record) into a text field of
// `size` bytes, zero-filled.
void CopyName(char* field, size_t size, const char* name) {
  std::memset(field, 0, size);
  // The copy is bounded by both the field and the catalogue's record. A name that fills the field
  // has no terminating zero.
  if (name) std::memcpy(field, name, strnlen(name, std::min(size, static_cast<size_t>(CDlcCatalogue::kNameLength))));
}

int32_t Value(const CDlcCatalogue& catalogue, int32_t position, int32_t k) {
  return static_cast<int32_t>(catalogue.GetItemValue(position, k));
}

// The caller has already checked t, so the default case can only be the modules.
void ClearRows(EditChart& chart, int32_t t) {
  EditUserRows& rows = chart.userRows;
  switch (t) {
    case kExtraMotions:
      std::memset(rows.motions, 0, sizeof rows.motions);
      break;
    case kExtraHandItems:
      std::memset(rows.handItems, 0, sizeof rows.handItems);
      break;
    case kExtraStages:
      std::memset(rows.stages, 0, sizeof rows.stages);
      break;
    case kExtraEffects:
      std::memset(rows.effects, 0, sizeof rows.effects);
      break;
    default:
      std::memset(chart.extraModules, 0, sizeof chart.extraModules);
      break;
  }
}

// The row of found item `position`. Rows placed by item number take only
// numbers that index a row; modules fill rows in catalogue order.
void WriteRow(EditChart& chart, int32_t t, const CDlcCatalogue& catalogue, int32_t position) {
  const int32_t number = catalogue.GetItemNumber(position);
  const char* name = catalogue.GetItemName(position);
  const int32_t cost = static_cast<int32_t>(catalogue.GetItemKeyValue(position));
  if (t == kExtraModules) {
    // Indexed by catalogue position, which the entry clamp keeps below 255; the item number has to
    // be stored because the row index does not give it.
    EditExtraModuleRow& row = chart.extraModules[position];
    CopyName(row.name, sizeof row.name, name);
    row.itemNumber = number;
    row.cost = cost;
    row.bodyType = Value(catalogue, position, 3);
    row.motionVariant = Value(catalogue, position, 4);
    return;
  }
  if (number < 0 || number >= stage::kUserCatalogueRows) return;
  EditUserRows& rows = chart.userRows;
  switch (t) {
    case kExtraMotions: {
      stage::MotionCatalogueRow& row = rows.motions[number];
      row.fileId = number;
      CopyName(row.name, sizeof row.name, name);
      row.handShapes[0] = Value(catalogue, position, 3);
      row.handShapes[1] = Value(catalogue, position, 4);
      row.cost = cost;
      break;
    }
    case kExtraHandItems: {
      stage::HandItemCatalogueRow& row = rows.handItems[number];
      // Which of the item's two model files each hand holds until the
      // hand-item loader puts archive ids there.
      const int32_t hands = Value(catalogue, position, 4);
      // Value 0 puts file 0 in the left hand, 1 puts file 0 in the right, and 2 puts file 0 in the
      // left and file 1 in the right. Any other value leaves both at -1.
      row.leftFileId = hands == 1 ? -1 : hands == 0 || hands == 2 ? 0 : -1;
      row.rightFileId = hands == 2 ? 1 : hands == 1 ? 0 : -1;
      CopyName(row.name, sizeof row.name, name);
      row.cost = cost;
      row.kind = Value(catalogue, position, 3);
      break;
    }
    case kExtraStages: {
      stage::StageCatalogueRow& row = rows.stages[number];
      row.fileId = number;
      CopyName(row.name, sizeof row.name, name);
      row.props = nullptr;
      row.cost = cost;
      break;
    }
    default: {
      stage::EffectCatalogueRow& row = rows.effects[number];
      row.fileId = number;
      CopyName(row.name, sizeof row.name, name);
      row.cost = cost;
      // A flag byte, a value, a flag byte: the console's layout.
      std::memset(row.values, 0, sizeof row.values);
      // Only the first byte of the word is written and the other three stay 0 from the memset; any
      // non-zero value becomes 1.
      reinterpret_cast<uint8_t*>(&row.values[0])[0] = Value(catalogue, position, 3) != 0 ? 1 : 0;
      row.values[1] = Value(catalogue, position, 4);
      reinterpret_cast<uint8_t*>(&row.values[2])[0] = Value(catalogue, position, 5) != 0 ? 1 : 0;
      break;
    }
  }
}

// The found items into the scan entries; their count.
int32_t TakeEntries(ExtraContentScan& scan) {
  const CDlcCatalogue& catalogue = Catalogue(scan);
  // Items past the 255th are dropped here, and the clamped count also limits which rows
  // LoadExtraRows writes.
  scan.entryCount = std::clamp(catalogue.GetCount(), 0, ExtraContentScan::kEntries);
  for (int32_t i = 0; i < scan.entryCount; ++i) {
    ExtraScanEntry& entry = scan.entries[i];
    std::memset(entry.name, 0, sizeof entry.name);
    if (const char* name = catalogue.GetItemName(i)) std::memcpy(entry.name, name, strnlen(name, sizeof entry.name));
    entry.cost = static_cast<int32_t>(catalogue.GetItemKeyValue(i));
    entry.itemNumber = catalogue.GetItemNumber(i);
  }
  return scan.entryCount;
}

}  // namespace

int32_t ExtraTableCategory(int32_t t) { return t >= 0 && t < kExtraTableCount ? kExtraTables[t].category : -1; }

int32_t ExtraTableBase(int32_t t) { return t >= 0 && t < kExtraTableCount ? kExtraTables[t].builtIn : -1; }

void InitExtraScan(ExtraContentScan& scan) {
  // Zeroing also makes the state idle and empties the entries and file lists, so the non-zero
  // fields have to be set after it.
  std::memset(&scan, 0, sizeof scan);
  scan.catalogue = &GetDlcCatalogue();
  scan.found = 1;
  scan.loadedTable = -1;
  scan.foundEntry = -1;
}

// The entries and file lists stay as they were; loadedTable at -1 is what tells that they belong
// to no table.
void ResetExtraScan(ExtraContentScan& scan) {
  scan.state = 0;
  scan.loadedTable = -1;
  ResetScanCatalogue(scan);
}

void ResetScanCatalogue(ExtraContentScan& scan) { Catalogue(scan).Reset(); }

// State 0 clears the scan and the table's rows and selects the category; state 1 polls ScanDlc and
// then copies the items. The scan does not remember t while busy, so the caller must pass the same
// t and data until the answer is 1. A t outside the tables answers 1 at once and changes nothing.
int32_t LoadExtraRows(ExtraContentScan& scan, int32_t t, CKruEditData& data) {
  if (t < 0 || t >= kExtraTableCount) return 1;
  if (scan.state == 0) {
    InitExtraScan(scan);
    CDlcCatalogue& catalogue = Catalogue(scan);
    catalogue.Reset();
    ClearRows(data.GetChart(), t);
    // On failure the state is still 0 from InitExtraScan, so the next call starts afresh; the
    // table's rows are already empty by then.
    if (!catalogue.SetCategory(ExtraTableCategory(t))) {
      scan.found = 0;
      return 1;
    }
    scan.state = 1;
    return 0;
  }
  if (!ScanDlc()) return 0;
  // Idle again before the result is looked at, so an empty read and a full one both leave the scan
  // ready for the next operation.
  scan.state = 0;
  CDlcCatalogue& catalogue = Catalogue(scan);
  scan.found = catalogue.IsFoundAny() ? 1 : 0;
  if (!scan.found) {
    scan.entryCount = 0;
    scan.loadedTable = -1;
    return 1;
  }
  const int32_t count = TakeEntries(scan);
  for (int32_t i = 0; i < count; ++i) WriteRow(data.GetChart(), t, catalogue, i);
  // Set only once the rows are written, so a table number here means its entries and rows are both
  // in place.
  scan.loadedTable = t;
  return 1;
}

// Needs at least three calls to succeed: reset, select the item, then poll its header. State 1
// means something else in LoadExtraRows, so neither may start while the other is busy.
int32_t LoadExtraItemFiles(ExtraContentScan& scan, int32_t t, int32_t number) {
  CDlcCatalogue& catalogue = Catalogue(scan);
  switch (scan.state) {
    case 0:
      scan.loadedTable = -1;
      // Assumed missing until the header is in, so each early end below reports a failure without
      // setting it again.
      scan.missing = 1;
      catalogue.Reset();
      scan.state = 1;
      return 0;
    case 1:
      if (!catalogue.SelectItem(ExtraTableCategory(t), number)) {
        scan.state = 0;
        return 1;
      }
      scan.state = 2;
      return 0;
    default:
      break;
  }
  // A non-zero answer only ends the polling; IsHeaderLoaded then tells whether the header was
  // really read.
  if (!catalogue.LoadItemHeader()) return 0;
  scan.state = 0;
  if (!catalogue.IsHeaderLoaded()) {
    scan.loadedTable = -1;
    return 1;
  }
  scan.missing = 0;
  // Both counts are cut to the array sizes, 20 groups and 255 files each. Indexes past a count may
  // be left from an earlier read, so readers must go by the counts.
  scan.groupCount = std::clamp(catalogue.GetGroupCount(), 0, ExtraContentScan::kGroups);
  for (int32_t group = 0; group < scan.groupCount; ++group) {
    scan.fileCounts[group] = std::clamp(catalogue.GetFileCount(group), 0, ExtraContentScan::kFilesPerGroup);
    for (int32_t file = 0; file < scan.fileCounts[group]; ++file)
      scan.fileIndexes[group][file] = catalogue.GetFileIndex(group, file);
  }
  return 1;
}
