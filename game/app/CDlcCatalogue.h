// The extra-content catalogue: which items of one category sit on the
// memory stick, their names and numbers, and the one selected item whose
// files loaders address by extra-content id. One program-wide record, built
// on first use by GetDlcCatalogue; the loader reads its selection to encode
// and decode those ids.
#pragma once

#include <cstdint>

// The descriptive entries of one item: its name (at most 36 bytes used,
// zero-terminated) and its numbers, indexed by entry (0 and 1 stay 0).
struct DlcItemRecord {
  char name[37];
  float values[9];
};

class CDlcCatalogue {
 public:
  static constexpr int32_t kItemCount = 255;
  static constexpr int32_t kMaxGroups = 20;

  // No category selected, every counter and step 0, every record cleared.
  CDlcCatalogue();

  int32_t category;    // selected category 0 to 11, -1 none
  int32_t number;      // selected item number
  int32_t scanNumber;  // next item number to test during discovery
  int32_t foundCount;
  uint8_t headerLoaded;  // the selected item's header was read
  int32_t headerStep;
  uint8_t foundAny;  // discovery found an item and finished normally
  int32_t scanStep;
  int32_t entryStep;
  int32_t entryCount;  // entries to read for the category
  int32_t entryIndex;  // next entry to read
  uint8_t groupCount;  // from the selected item's header
  int8_t fileCounts[kMaxGroups];
  DlcItemRecord items[kItemCount];  // by item number
  int32_t foundList[kItemCount];    // item numbers in the order found
  uint8_t belongs;                  // the last check entry matched the category and number
  uint8_t aborted;                  // the player cancelled the discovery
};

// The one catalogue, built on first use.
CDlcCatalogue& GetDlcCatalogue();
