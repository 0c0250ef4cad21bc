/*
 * Answers lookups on the found items of one category and builds the package paths that discovery
 * and selection test. A list position leads through foundList to an item number, and that number
 * to the record in items. Entry positions and number limits come from one constant table, so an
 * unknown category ends in -1 or a zero character. SetCategory starts from an empty catalogue, and
 * the item getters have answers once ScanDlc has filled it.
 */
#include "game/app/CDlcCatalogue.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/app/files/CKruFile.h"
#include "platform/io/io.h"

namespace {

struct DlcCategoryRow {
  char letter;
  int32_t numberLimit;
  int32_t entryCount;  // the header entry and one before the first file
  int32_t keyValue;    // -1 none
};

// A row's position is its category number, 0 for A to 11 for L. No limit exceeds kItemCount, so a
// number below its category's limit also fits items and foundList.
constexpr DlcCategoryRow kCategories[] = {
    {'A', 255, 2, -1}, {'B', 100, 9, -1}, {'C', 255, 5, 2}, {'D', 255, 3, -1}, {'E', 255, 3, -1}, {'F', 255, 4, -1},
    {'G', 255, 4, -1}, {'H', 255, 4, -1}, {'I', 255, 5, 2}, {'J', 255, 5, 2},  {'K', 255, 3, 2},  {'L', 255, 6, 2},
};
// FindCategory bounds its index by kCategoryCount, not by the table, so both must have the same
// size.
static_assert(std::size(kCategories) == CDlcCatalogue::kCategoryCount, "categories A to L");

// Category "A" has neither header nor files.
constexpr int32_t kHeaderlessCategory = 0;

constexpr const char* kGameFolder = "ms0:/PSP/GAME/";
constexpr const char* kTitleId = "KRUA00012";
constexpr const char* kPackageSuffix = ".EDAT";

// Null also for -1, the value of no selected category; the per-category getters rest on this
// check.
const DlcCategoryRow* FindCategory(int32_t category) {
  return category >= 0 && category < CDlcCatalogue::kCategoryCount ? &kCategories[category] : nullptr;
}

}  // namespace

CDlcCatalogue::CDlcCatalogue()
    : category(-1),
      number(0),
      scanNumber(0),
      foundCount(0),
      headerLoaded(0),
      headerStep(0),
      foundAny(0),
      scanStep(0),
      entryStep(0),
      entryCount(0),
      entryIndex(0),
      groupCount(0),
      fileCounts{},
      items{},
      foundList{},
      belongs(0),
      aborted(0) {}

CDlcCatalogue& GetDlcCatalogue() {
  static CDlcCatalogue catalogue;
  return catalogue;
}

// The path belongs to the file loader, not to this record, so the assignment alone would leave it
// set.
void CDlcCatalogue::Reset() {
  SetPackagePath("");
  *this = CDlcCatalogue();
}

bool CDlcCatalogue::SetCategory(int32_t selected) {
  if (!FindCategory(selected)) return false;
  *this = CDlcCatalogue();
  // Stored after the assignment, which sets category back to -1.
  category = selected;
  return true;
}

void CDlcCatalogue::SetPackagePath(const char* path) { GetKruFile().SetArchivePath(3, path); }

// Checks twice: the position against the found count, then the listed number against the size of
// items.
const DlcItemRecord* CDlcCatalogue::FoundItem(int32_t position) const {
  if (position < 0 || position >= foundCount) return nullptr;
  const int32_t number = foundList[position];
  return number >= 0 && number < kItemCount ? &items[number] : nullptr;
}

const char* CDlcCatalogue::GetItemName(int32_t position) const {
  const DlcItemRecord* item = FoundItem(position);
  return item != nullptr ? item->name : nullptr;
}

// Item numbers start at 0, so a result of 0 does not tell item 0 from a position out of range.
int32_t CDlcCatalogue::GetItemNumber(int32_t position) const {
  if (position < 0 || position >= foundCount) return 0;
  return foundList[position];
}

float CDlcCatalogue::GetItemValue(int32_t position, int32_t k) const {
  const DlcItemRecord* item = FoundItem(position);
  if (item == nullptr || k < 0 || k >= static_cast<int32_t>(std::size(item->values))) return 0.0f;
  return item->values[k];
}

float CDlcCatalogue::GetItemKeyValue(int32_t position) const {
  const int32_t entry = GetKeyValueEntry(category);
  const DlcItemRecord* item = FoundItem(position);
  if (entry < 0 || item == nullptr) return -1.0f;
  // The key value's entry number is also its index in values, since numbers are stored by entry: 2
  // is the first number after check text and name.
  return item->values[entry];
}

int32_t CDlcCatalogue::GetNumberLimit(int32_t c) {
  const DlcCategoryRow* row = FindCategory(c);
  return row ? row->numberLimit : -1;
}

int32_t CDlcCatalogue::GetEntryCount(int32_t c) {
  const DlcCategoryRow* row = FindCategory(c);
  return row ? row->entryCount : -1;
}

// The header follows the descriptive entries: category C has 5 of them, 0 to 4, so its header is
// entry 5 and its first file entry 6.
int32_t CDlcCatalogue::GetHeaderEntry(int32_t c) {
  const DlcCategoryRow* row = FindCategory(c);
  return row && c != kHeaderlessCategory ? row->entryCount : -1;
}

int32_t CDlcCatalogue::GetFirstFileEntry(int32_t c) {
  const DlcCategoryRow* row = FindCategory(c);
  return row && c != kHeaderlessCategory ? row->entryCount + 1 : -1;
}

int32_t CDlcCatalogue::GetCheckEntry(int32_t c) { return FindCategory(c) ? 0 : -1; }

int32_t CDlcCatalogue::GetNameEntry(int32_t c) { return FindCategory(c) ? 1 : -1; }

int32_t CDlcCatalogue::GetKeyValueEntry(int32_t c) {
  const DlcCategoryRow* row = FindCategory(c);
  return row ? row->keyValue : -1;
}

char CDlcCatalogue::GetLetter(int32_t c) {
  const DlcCategoryRow* row = FindCategory(c);
  return row ? row->letter : '\0';
}

// Category 2 and number 7 give "ms0:/PSP/GAME/KRUA00012/C/007.EDAT", 34 characters, which fits
// kPathSize with its zero. The path stays in the buffer even when the file is missing.
bool MakeDlcPath(int32_t category, int32_t number, char* buffer, int32_t length) {
  const DlcCategoryRow* row = FindCategory(category);
  if (!row || number < 0 || !buffer || length <= 0) return false;
  std::memset(buffer, 0, length);
  char folder[CDlcCatalogue::kPathSize] = {};
  std::snprintf(folder, sizeof folder, "%s%s/", kGameFolder, kTitleId);
  const char letter[2] = {row->letter, '\0'};
  char digits[12] = {};
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(number));
  std::snprintf(buffer, length, "%s%s/%s%s", folder, letter, digits, kPackageSuffix);
  SceIoStat stat{};
  return sceIoGetstat(buffer, &stat) >= 0;
}
