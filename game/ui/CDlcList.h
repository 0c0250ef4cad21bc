// A list of the extra content of one category for the scenes to show and
// choose from: the catalogue's found items in a compact table (number, name
// and up to two values each), and the file ids (and for categories 5 to 7
// two short texts) of one loaded item. Every operation that reads the
// memory stick is polled once a frame and answers 0 while it runs; they
// share the step words and the file loader, so only one runs at a time.
#pragma once

#include <cstdint>

class CDlcCatalogue;

// Table entries by category: the item number, the catalogue's name text
// of the item and its values truncated to integers.
struct DlcEntry1 {
  int32_t number;
  const char* name;
};
struct DlcEntry2 {
  int32_t number;
  const char* name;
  int32_t value3, value4;
};
// Categories 3 (tracks) and 4.
struct DlcSongEntry {
  int32_t number;
  const char* name;
  int32_t value2;
};
using DlcEntry4 = DlcSongEntry;
// Categories 5, 6 and 7.
struct DlcEntry5 {
  int32_t number;
  const char* name;
  int32_t value2, value3;
};

// Loaded-item data by category: extra-content file ids (group, file).
struct DlcLoadedItem2 {
  int32_t file00, file10;
};
struct DlcLoadedSong {
  int32_t music;  // (0, 0)
};
struct DlcLoadedItem4 {
  int32_t files[7];  // (0, 0) to (0, 6)
};
struct DlcLoadedItem5 {
  static constexpr int32_t kTextSize = 37;
  int32_t file00;
  int32_t textCount;  // 0 to 2
  char texts[2][kTextSize];
  int32_t file20;  // when the text count is not 0
};

class CDlcList {
 public:
  static constexpr int32_t kEntryCount = 255;
  enum LoadResult : int32_t { kBusy = 0, kLoaded = 1, kFailed = 2, kNoItem = 3 };

  CDlcList();
  ~CDlcList();
  CDlcList(const CDlcList&) = delete;
  CDlcList& operator=(const CDlcList&) = delete;

  // Binds the catalogue and empties the list and the loaded item.
  void Reset();
  // ClearSelection, then resets and unbinds the catalogue.
  void Release();
  // No list and no item; the catalogue stays bound.
  void ClearSelection();
  void ClearItem();

  // Lists category `category` from a fresh discovery: kLoaded (at once when
  // it is the loaded list's), kFailed when the discovery failed, kNoItem
  // when it found nothing.
  int32_t Load(int32_t category);
  // Loads item `number` of the list's category: kLoaded or kFailed (at once
  // without a list; a failure drops the list too).
  int32_t LoadItem(int32_t number);
  // Loads item `number` of `category` without a list (any list goes).
  int32_t LoadCategoryItem(int32_t category, int32_t number);

  // The category while a list or an item is loaded, else -1.
  int32_t GetCategory() const;
  // The count while a list is loaded, else -1.
  int32_t GetCount() const;
  bool IsListLoaded() const { return listLoaded != 0; }
  bool IsItemLoaded() const { return itemLoaded != 0; }
  // The position of the entry of item `number`; -1 when absent or no list.
  int32_t IndexOfNumber(int32_t number) const;
  // The entry at `position` while a list of that category is loaded; null
  // otherwise and for a position outside the count.
  const DlcEntry1* GetEntry1(int32_t position) const;
  const DlcEntry2* GetEntry2(int32_t position) const;
  const DlcSongEntry* GetSongEntry(int32_t position) const;
  const DlcEntry4* GetEntry4(int32_t position) const;
  const DlcEntry5* GetEntry5(int32_t position) const;
  const DlcEntry5* GetEntry6(int32_t position) const;
  const DlcEntry5* GetEntry7(int32_t position) const;
  // The loaded item's data while an item of that category is loaded, else null.
  const DlcLoadedItem2* GetLoadedItem2() const;
  const DlcLoadedSong* GetLoadedSong() const;
  const DlcLoadedItem4* GetLoadedItem4() const;
  const DlcLoadedItem5* GetLoadedItem5() const;
  const DlcLoadedItem5* GetLoadedItem6() const;
  const DlcLoadedItem5* GetLoadedItem7() const;

  // Every table entry has the room of the largest layout.
  union TableEntry {
    DlcEntry1 entry1;
    DlcEntry2 entry2;
    DlcSongEntry song;
    DlcEntry5 entry5;
  };
  union LoadedItem {
    int32_t file00;
    DlcLoadedItem2 item2;
    DlcLoadedSong song;
    DlcLoadedItem4 item4;
    DlcLoadedItem5 item5;
  };

  CDlcCatalogue* catalogue;
  TableEntry table[kEntryCount];
  LoadedItem loaded;
  int32_t listStep;
  int32_t categoryStep;
  int32_t textStep;
  int32_t category;
  int32_t count;
  uint8_t listLoaded;
  int32_t selectedItem;
  uint8_t itemLoaded;

 private:
  // Selection mode of LoadItemData.
  enum Select : int32_t { kSelectNumber = 1, kSelectCategoryItem = 2 };
  // The item load both loads share: select, read the header, fill the
  // layout of `itemCategory`, read the texts of categories 5 to 7.
  int32_t LoadItemData(int32_t mode, int32_t itemCategory, int32_t item);
  // Fills the table from the catalogue's found items.
  void FillTable(int32_t listCategory);
  // The loaded item's file ids from the catalogue's header.
  void FillLoadedFiles(int32_t itemCategory);
  // The item's text table (file (1, 0)) through archive 3: 1 when done.
  int32_t ReadTextCells();
  // The entry at `position` when a list of `listCategory` is loaded.
  const TableEntry* FindEntry(int32_t listCategory, int32_t position) const;
  const LoadedItem* FindLoaded(int32_t itemCategory) const;
};
