// What an edit reads of the extra content on the memory stick: the items
// of one catalogue category (into the edit's extra rows), the file list of
// one item (for the resource loaders), and the tempo record of an extra
// song. Each operation is polled once a frame on the edit's one scan state:
// 0 while busy, 1 when done (also after a failure, which the missing byte
// tells). Main thread only; one operation at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/EditChart.h"

class CDlcCatalogue;
class CKruEditData;

// The tables an edit takes from extra content; each is one catalogue
// category and continues a built-in catalogue.
enum ExtraTable : int32_t {
  kExtraMotions = 0,
  kExtraHandItems = 1,
  kExtraStages = 2,
  kExtraEffects = 3,
  kExtraModules = 4,
};
inline constexpr int32_t kExtraTableCount = 5;
// The category of extra songs.
inline constexpr int32_t kExtraSongCategory = 3;

// The catalogue category of table `t`; -1 outside 0..4.
int32_t ExtraTableCategory(int32_t t);
// The size of the built-in catalogue table `t` continues: an extra id is
// that size + the item number. -1 outside 0..4.
int32_t ExtraTableBase(int32_t t);

struct ExtraScanEntry {
  char name[36];
  int32_t cost;
  int32_t itemNumber;
};
static_assert(sizeof(ExtraScanEntry) == 44, "a scan entry's size");

struct ExtraContentScan {
  static constexpr int32_t kEntries = 255;
  static constexpr int32_t kGroups = 20;
  static constexpr int32_t kFilesPerGroup = 255;

  int32_t state;
  CDlcCatalogue* catalogue;
  int32_t entryCount;
  ExtraScanEntry entries[kEntries];
  uint8_t found;    // the last catalogue read found items
  uint8_t missing;  // the last item or song record was not read
  int32_t groupCount;
  int32_t fileCounts[kGroups];
  int32_t fileIndexes[kGroups][kFilesPerGroup];
  int32_t foundEntry;
  int32_t loadedTable;  // -1 none
};
static_assert(sizeof(ExtraContentScan) == 31728, "the scan state's size");
static_assert(offsetof(ExtraContentScan, found) == 11232, "the scan's found byte");
static_assert(offsetof(ExtraContentScan, fileIndexes) == 11320, "the scan's file indexes");

// Clears the scan, binds it to the program's catalogue and marks it ready:
// found 1, missing 0, no table loaded.
void InitExtraScan(ExtraContentScan& scan);
// Back to idle with no table loaded (a failed read ends here).
void ResetExtraScan(ExtraContentScan& scan);
// Resets the bound catalogue.
void ResetScanCatalogue(ExtraContentScan& scan);

// Reads table `t`'s category into the scan entries and the edit's extra
// rows (cleared first). Rows that are placed by item number take only
// numbers 0..254; others are skipped.
int32_t LoadExtraRows(ExtraContentScan& scan, int32_t t, CKruEditData& data);
// Reads the file list of item `number` of table `t`.
int32_t LoadExtraItemFiles(ExtraContentScan& scan, int32_t t, int32_t number);
// Reads extra song `number`: its name and length into the chart's extra
// song and its music file index into the edit; its tempo and signature
// pairs into `record`. Only pairs that make a well-formed change list are
// kept (start measures ascending from 0 within the measures, BPM above 0,
// signature index 0..3); the others become empty pairs (start -1). A
// record left without a tempo or a signature at measure 0 counts as not
// read.
int32_t LoadExtraSongRecord(ExtraContentScan& scan, int32_t number, CKruEditData& data, EditExtraSong& record);
// The list rule applied to ten pairs read from a song's text: the number
// of pairs dropped. `valid` tells a value the list may hold.
int32_t KeepWellFormedPairs(int32_t (&pairs)[10][2], bool (*valid)(int32_t value));
