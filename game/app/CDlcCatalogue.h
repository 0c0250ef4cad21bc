// The extra-content catalogue: which items of one category sit on the
// memory stick, their names and numbers, and the one selected item whose
// files loaders address by extra-content id. One program-wide record, built
// on first use by GetDlcCatalogue; the loader reads its selection to encode
// and decode those ids.
//
// An item is a package file "ms0:/PSP/GAME/KRUA00012/<letter>/<nnn>.EDAT",
// read only through the file loader's archive 3 by entry index: entry 0 a
// check text (the category letter, then the item number on the second
// line), entry 1 the name, entries 2 to count - 1 one decimal number each
// (within +-99,999: a value beyond, infinite or not a number marks the
// package damaged, and discovery skips it),
// entry count the item header (a group count g of at most 20, then g file
// counts, one byte each) and the item's files from entry count + 1 on.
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
  static constexpr int32_t kCategoryCount = 12;
  // Room of a package path and its terminating zero.
  static constexpr int32_t kPathSize = 36;
  static constexpr int32_t kNameLength = 36;

  // No category selected, every counter and step 0, every record cleared.
  CDlcCatalogue();

  // Clears archive 3's package path and every field, as at construction.
  void Reset();
  // A category 0 to 11: every field as at construction, that category
  // selected. False for any other, nothing changed.
  bool SetCategory(int32_t category);

  // --- Found items (valid once ScanDlc has finished) -------------------------
  int32_t GetCount() const { return foundCount; }
  // Discovery found an item and finished normally.
  bool IsFoundAny() const { return foundAny != 0; }
  // By position in the found list: null, 0, 0 and -1 when out of range.
  const char* GetItemName(int32_t position) const;
  int32_t GetItemNumber(int32_t position) const;
  // Value k (0 to 8) of the item.
  float GetItemValue(int32_t position, int32_t k) const;
  // The category's key value of the item; -1 also when the category has none.
  float GetItemKeyValue(int32_t position) const;

  // --- The selected item -------------------------------------------------------
  // Each checks the number against the category's limit (the position
  // against the found count), stores category and number and tests that the
  // package exists: present, it becomes archive 3's path with the header
  // not loaded, true; missing, the path is emptied, false. Out of range:
  // false, nothing changed.
  bool SelectItem(int32_t category, int32_t number);
  bool SelectNumber(int32_t number);  // in the selected category
  bool SelectListItem(int32_t position);
  // Polled once a frame: reads the selected item's header through archive
  // 3; true once finished, IsHeaderLoaded telling how. A loaded header
  // leaves the package bound for the loaders that follow.
  bool LoadItemHeader();
  bool IsHeaderLoaded() const { return headerLoaded != 0; }
  int32_t GetGroupCount() const { return groupCount; }
  // -1 for a group outside the header.
  int32_t GetFileCount(int32_t group) const;
  // The extra-content id of file `file` of group `group` of the selected
  // item; -1 when either is outside the header, a file count before it is
  // negative, or the category has no files.
  int32_t GetFileIndex(int32_t group, int32_t file) const;
  // Archive 3's path (at most kPathSize - 1 characters kept).
  static void SetPackagePath(const char* path);

  // One step of reading entry `entry` of the bound package into the record
  // of item `number`: true once the read has finished (with or without
  // data: HasEntryData tells).
  bool ReadItemEntry(int32_t number, int32_t entry);
  // The loader's last read ended with data.
  static bool HasEntryData();

  // --- Per-category table; -1 for a category outside 0..11 ------------------
  // Item numbers run from 0 to the limit - 1.
  static int32_t GetNumberLimit(int32_t category);
  // Entries 0 .. count - 1 read during discovery.
  static int32_t GetEntryCount(int32_t category);
  static int32_t GetHeaderEntry(int32_t category);
  static int32_t GetFirstFileEntry(int32_t category);
  static int32_t GetCheckEntry(int32_t category);
  static int32_t GetNameEntry(int32_t category);
  // The value index GetItemKeyValue answers.
  static int32_t GetKeyValueEntry(int32_t category);
  // The category's folder letter and the first character of its check entry.
  static char GetLetter(int32_t category);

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

 private:
  // The record of the found item at `position`; null past the found count or
  // for a number outside the records (the list is the catalogue's to fill).
  const DlcItemRecord* FoundItem(int32_t position) const;
  // Stores the selection and tests its package (the Select* operations).
  bool SelectPackage(int32_t category, int32_t number);
  // The check entry's verdict and the name and number entries' records.
  void TakeEntry(int32_t number, int32_t entry, const char* data, int32_t size);
};

// The one catalogue, built on first use.
CDlcCatalogue& GetDlcCatalogue();

// Polled discovery of the catalogue's selected category, once a frame:
// false while running, true when finished; then the found count, the found
// list, the found items' records and the found-any flag hold. Holding CROSS,
// or a memory stick going, ends it at the next package test with nothing
// found; a package whose entry cannot be read ends it too.
bool ScanDlc();

// The package path of item `number` of `category` into `buffer` (zeroed
// first, at most `length` - 1 characters): true when the file exists; false
// also for a category outside 0..11, a negative number, no buffer or a
// length of 0 or less.
bool MakeDlcPath(int32_t category, int32_t number, char* buffer, int32_t length);
