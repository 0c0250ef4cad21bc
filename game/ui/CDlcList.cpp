/*
 * Loads lists and single items from the extra-content catalogue in small steps, one per call, so
 * callers repeat a call for as long as it returns kBusy. Load scans a category and copies its rows
 * into the table; LoadItem then fetches the file indexes and texts of one item of that list, while
 * LoadCategoryItem does the same without a list. The getters point into this stored data and give
 * null unless the category they stand for is the one held.
 */
#include "game/ui/CDlcList.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/app/CDlcCatalogue.h"
#include "game/app/files/CKruFile.h"

namespace {

// ItemStep and ListStep are both kept in listStep, and their values overlap: 1 is kItemHeader to
// LoadItemData but kListScan to Load. One load must therefore run to its end, which puts listStep
// back to 0, before another kind begins.
enum ItemStep : int32_t { kItemSelect = 0, kItemHeader = 1, kItemTexts = 2 };
enum TextStep : int32_t { kTextIdle = 0, kTextRequest = 1, kTextWait = 2 };
enum ListStep : int32_t { kListStart = 0, kListScan = 1 };

constexpr int32_t kMaxTexts = 2;

// A value the catalogue read from a package, truncated toward zero; values
// beyond the integers saturate and a value that is no number reads 0.
int32_t TruncateValue(float value) {
  // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
  if (std::isnan(value)) return 0;
  // The bound is 2 to the power 31, which a float holds exactly, unlike INT32_MAX. So 3e9 gives
  // INT32_MAX, and -3.7 reaches the cast and gives -3.
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

bool HasTexts(int32_t category) { return category >= 5 && category <= 7; }

}  // namespace

CDlcList::CDlcList() : catalogue(nullptr), listStep(0) { Reset(); }

CDlcList::~CDlcList() { Release(); }

// Clears this object's own state only; the loads reset the catalogue themselves right after
// calling this.
void CDlcList::Reset() {
  catalogue = &GetDlcCatalogue();
  std::memset(table, 0, sizeof table);
  std::memset(&loaded, 0, sizeof loaded);
  listStep = 0;
  categoryStep = 0;
  textStep = 0;
  category = -1;
  count = 0;
  listLoaded = 0;
  selectedItem = -1;
  itemLoaded = 0;
}

// The catalogue pointer stays null until Reset fetches it again, which Load and LoadCategoryItem
// do when they start from their first step.
void CDlcList::Release() {
  ClearSelection();
  if (catalogue) {
    catalogue->Reset();
    catalogue = nullptr;
  }
}

// The table keeps its old rows; listLoaded at 0 is what makes FindEntry refuse them.
void CDlcList::ClearSelection() {
  category = -1;
  count = 0;
  listLoaded = 0;
  ClearItem();
}

void CDlcList::ClearItem() {
  selectedItem = -1;
  itemLoaded = 0;
}

// The list already held is returned at once without a new scan. Otherwise the first call only
// prepares the catalogue and later calls scan. Pass the same category until the result is no
// longer kBusy, since the catalogue is given the first one and the table is filled by the last.
int32_t CDlcList::Load(int32_t listCategory) {
  if (listLoaded && category == listCategory) return kLoaded;
  if (listStep == kListStart) {
    Reset();
    catalogue->Reset();
    catalogue->SetCategory(listCategory);
    // Set after Reset, which puts listStep back to 0.
    listStep = kListScan;
    return kBusy;
  }
  if (!ScanDlc()) return kBusy;
  listStep = kListStart;
  if (!catalogue->IsFoundAny()) {
    category = -1;
    listLoaded = 0;
    return kFailed;
  }
  count = catalogue->GetCount();
  // With listLoaded at 0 GetCount answers -1 here, not 0, and the next Load scans again.
  if (count < 1) {
    category = -1;
    listLoaded = 0;
    return kNoItem;
  }
  FillTable(listCategory);
  category = listCategory;
  listLoaded = 1;
  return kLoaded;
}

void CDlcList::FillTable(int32_t listCategory) {
  // Rows beyond kEntryCount are not stored, though count keeps the full number; FindEntry gives
  // null for their positions.
  for (int32_t i = 0; i < count && i < kEntryCount; ++i) {
    TableEntry& entry = table[i];
    const int32_t number = catalogue->GetItemNumber(i);
    const char* name = catalogue->GetItemName(i);
    auto value = [&](int32_t k) { return TruncateValue(catalogue->GetItemValue(i, k)); };
    switch (listCategory) {
      case 1:
        entry.entry1 = {number, name};
        break;
      case 2:
        entry.entry2 = {number, name, value(3), value(4)};
        break;
      // Both categories use the song layout, which is why GetEntry4 also returns the song member.
      case 3:
      case 4:
        entry.song = {number, name, value(2)};
        break;
      case 5:
      case 6:
      case 7:
        entry.entry5 = {number, name, value(2), value(3)};
        break;
      default:  // only the count
        break;
    }
  }
}

// Takes an item by its number from the list Load has read, so it fails at once without one.
int32_t CDlcList::LoadItem(int32_t number) {
  if (!listLoaded) return kFailed;
  const int32_t result = LoadItemData(kSelectNumber, category, number);
  if (result == kBusy) return kBusy;
  if (result == kFailed) {
    selectedItem = -1;
    // A failure drops the list as well, so Load has to scan again before another LoadItem can
    // succeed.
    listLoaded = 0;
    itemLoaded = 0;
  } else {
    selectedItem = number;
    itemLoaded = 1;
  }
  listStep = 0;
  return result;
}

int32_t CDlcList::LoadCategoryItem(int32_t itemCategory, int32_t number) {
  // Done on the first call only; repeating it would throw away the progress kept in listStep and
  // textStep.
  if (categoryStep == 0) {
    Reset();
    catalogue->Reset();
    categoryStep = 1;
  }
  const int32_t result = LoadItemData(kSelectCategoryItem, itemCategory, number);
  if (result == kBusy) return kBusy;
  if (result == kFailed) {
    // itemLoaded is still 0 from the Reset of the first call, so the getters give null after a
    // failure.
    category = -1;
    selectedItem = -1;
  } else {
    category = itemCategory;
    selectedItem = number;
    itemLoaded = 1;
  }
  listLoaded = 0;
  listStep = 0;
  categoryStep = 0;
  return result;
}

// Selects, reads the header, then reads texts, one step per call. An item of category 1 is loaded
// on the third call at the earliest; categories 5 to 7 need at least four, or five with a text
// table. The callers put listStep back to 0 on any result but kBusy.
int32_t CDlcList::LoadItemData(int32_t mode, int32_t itemCategory, int32_t item) {
  switch (listStep) {
    case kItemSelect: {
      const bool selected =
          mode == kSelectNumber ? catalogue->SelectNumber(item) : catalogue->SelectItem(itemCategory, item);
      // A refused selection leaves the earlier one, whose header must not
      // pass for this item's.
      if (!selected) return kFailed;
      listStep = kItemHeader;
      return kBusy;
    }
    case kItemHeader:
      if (!catalogue->LoadItemHeader()) return kBusy;
      if (!catalogue->IsHeaderLoaded()) return kFailed;
      // Cleared first so that nothing of an earlier item remains in fields this category does not
      // fill.
      std::memset(&loaded, 0, sizeof loaded);
      FillLoadedFiles(itemCategory);
      listStep = kItemTexts;
      return kBusy;
    default:
      if (HasTexts(itemCategory) && !ReadTextCells()) return kBusy;
      return kLoaded;
  }
}

void CDlcList::FillLoadedFiles(int32_t itemCategory) {
  switch (itemCategory) {
    case 1:
      loaded.file00 = catalogue->GetFileIndex(0, 0);
      break;
    case 3:
      loaded.song.music = catalogue->GetFileIndex(0, 0);
      break;
    case 5:
    case 6:
    case 7:
      loaded.item5.file00 = catalogue->GetFileIndex(0, 0);
      break;
    case 2:
      loaded.item2 = {catalogue->GetFileIndex(0, 0), catalogue->GetFileIndex(1, 0)};
      break;
    case 4:
      for (int32_t file = 0; file < 7; ++file) loaded.item4.files[file] = catalogue->GetFileIndex(0, file);
      break;
    default:
      break;
  }
}

// Returns 1 once finished and 0 while it must be called again. The file loader is shared, so this
// waits for it to be idle before switching it to the extra archive, and both ways of finishing
// leave the switch to switch it back.
int32_t CDlcList::ReadTextCells() {
  File::CKruFile& loader = GetKruFile();
  DlcLoadedItem5& item = loaded.item5;
  switch (textStep) {
    case kTextIdle:
      if (!loader.IsIdle()) return 0;
      loader.SetLoaderExtraArchive(true);
      textStep = kTextRequest;
      return 0;
    case kTextRequest: {
      const int32_t file = catalogue->GetFileIndex(1, 0);
      // An item without a text table has no texts.
      if (file >= 0 && loader.RequestAlt(file) != 0) return 0;
      if (file < 0) {
        item.textCount = 0;
        break;
      }
      textStep = kTextWait;
      return 0;
    }
    default: {
      if (!loader.IsDone()) return 0;
      int32_t texts = 0;
      File::CKruFile::GetCellInt(&loader, 0, &texts);
      // The count comes from the file and bounds the writes to item.texts: -2 becomes 0 and 5
      // becomes 2.
      item.textCount = texts < 0 ? 0 : texts > kMaxTexts ? kMaxTexts : texts;
      // One byte of each text stays its terminating zero.
      for (int32_t k = 0; k < item.textCount; ++k)
        File::CKruFile::GetCellText(&loader, k + 1, item.texts[k], DlcLoadedItem5::kTextSize - 1);
      if (item.textCount != 0) item.file20 = catalogue->GetFileIndex(2, 0);
      break;
    }
  }
  textStep = kTextIdle;
  loader.SetLoaderExtraArchive(false);
  return 1;
}

// An item loaded by LoadCategoryItem has a category too, though no list.
int32_t CDlcList::GetCategory() const { return listLoaded || itemLoaded ? category : -1; }

int32_t CDlcList::GetCount() const { return listLoaded ? count : -1; }

int32_t CDlcList::IndexOfNumber(int32_t number) const {
  // Other categories store no rows, and their zeroed table would wrongly match number 0.
  if (!listLoaded || category < 1 || category > 7) return -1;
  for (int32_t i = 0; i < count && i < kEntryCount; ++i) {
    // Every stored layout starts with the item number.
    if (table[i].entry1.number == number) return i;
  }
  return -1;
}

// The row returned lies in the table itself, so the Reset at the start of the next scan zeroes it
// under any pointer still held.
const CDlcList::TableEntry* CDlcList::FindEntry(int32_t listCategory, int32_t position) const {
  if (!listLoaded || category != listCategory || position < 0 || position >= count || position >= kEntryCount)
    return nullptr;
  return &table[position];
}

const DlcEntry1* CDlcList::GetEntry1(int32_t position) const {
  const TableEntry* entry = FindEntry(1, position);
  return entry ? &entry->entry1 : nullptr;
}

const DlcEntry2* CDlcList::GetEntry2(int32_t position) const {
  const TableEntry* entry = FindEntry(2, position);
  return entry ? &entry->entry2 : nullptr;
}

const DlcSongEntry* CDlcList::GetSongEntry(int32_t position) const {
  const TableEntry* entry = FindEntry(3, position);
  return entry ? &entry->song : nullptr;
}

const DlcEntry4* CDlcList::GetEntry4(int32_t position) const {
  const TableEntry* entry = FindEntry(4, position);
  return entry ? &entry->song : nullptr;
}

const DlcEntry5* CDlcList::GetEntry5(int32_t position) const {
  const TableEntry* entry = FindEntry(5, position);
  return entry ? &entry->entry5 : nullptr;
}

// Categories 5 to 7 share one layout, so only the category passed to FindEntry tells their getters
// apart.
const DlcEntry5* CDlcList::GetEntry6(int32_t position) const {
  const TableEntry* entry = FindEntry(6, position);
  return entry ? &entry->entry5 : nullptr;
}

const DlcEntry5* CDlcList::GetEntry7(int32_t position) const {
  const TableEntry* entry = FindEntry(7, position);
  return entry ? &entry->entry5 : nullptr;
}

// Asks for itemLoaded and not listLoaded, so it serves items from LoadItem and LoadCategoryItem
// alike.
const CDlcList::LoadedItem* CDlcList::FindLoaded(int32_t itemCategory) const {
  return itemLoaded && category == itemCategory ? &loaded : nullptr;
}

const DlcLoadedItem2* CDlcList::GetLoadedItem2() const {
  const LoadedItem* item = FindLoaded(2);
  return item ? &item->item2 : nullptr;
}

const DlcLoadedSong* CDlcList::GetLoadedSong() const {
  const LoadedItem* item = FindLoaded(3);
  return item ? &item->song : nullptr;
}

const DlcLoadedItem4* CDlcList::GetLoadedItem4() const {
  const LoadedItem* item = FindLoaded(4);
  return item ? &item->item4 : nullptr;
}

const DlcLoadedItem5* CDlcList::GetLoadedItem5() const {
  const LoadedItem* item = FindLoaded(5);
  return item ? &item->item5 : nullptr;
}

const DlcLoadedItem5* CDlcList::GetLoadedItem6() const {
  const LoadedItem* item = FindLoaded(6);
  return item ? &item->item5 : nullptr;
}

const DlcLoadedItem5* CDlcList::GetLoadedItem7() const {
  const LoadedItem* item = FindLoaded(7);
  return item ? &item->item5 : nullptr;
}
