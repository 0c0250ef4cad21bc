#include "game/app/CatalogueItems.h"

#include <iterator>

#include "game/app/CatalogueGoods.h"
#include "game/app/ModulePictures.h"
#include "game/app/files/ProgramTexts.h"

namespace app {

namespace {

// Per category: its candidates; where its pictures start in the picture
// sets (slots 0 to 2 are the room items' sets, which the room's panel loads
// too; slots 3 to 5 are the module pictures' sets, ModulePictures.h, whose
// frames after the modules' hold the rooms and the room extras), or
// kModulePicture: each candidate shows its module's picture; the program
// text of its first item's name line (one a candidate, in order) and its
// shared second line, -1 none. The third line is empty.
constexpr uint8_t kModulePicture = 0xFF;
constexpr uint8_t kModulePictureSlot = 3;
struct CategoryRow {
  int8_t candidates;
  uint8_t pictureSlot;
  uint8_t firstFrame;
  int16_t firstName;
  int16_t sharedLine;
};
constexpr CategoryRow kCategories[] = {
    {14, 0, 0, 5620, 5610},          {51, 1, 0, 5634, 5611},         {49, 2, 10, 5685, 5612},
    {6, 0, 14, 5734, 5613},          {9, 5, 11, 5740, 5614},         {16, 4, 32, 5749, 5615},
    {61, kModulePicture, 0, -1, -1}, {8, kModulePicture, 0, -1, -1}, {6, kModulePicture, 0, -1, -1},
    {8, kModulePicture, 0, -1, -1},  {7, kModulePicture, 0, -1, -1}, {7, kModulePicture, 0, -1, -1},
    {3, kModulePicture, 0, -1, -1},  {3, kModulePicture, 0, -1, -1}, {3, kModulePicture, 0, -1, -1},
};
static_assert(std::size(kCategories) == kCatalogueCategories, "categories 0 to 14");

constexpr CataloguePicture kNotOffered = {2, 7};
constexpr CataloguePicture kOtherKinds = {2, 9};
constexpr CataloguePicture kLastKind = {2, 8};

bool InTable(int32_t category, int32_t item) {
  return category >= 0 && category < kCatalogueCategories && item >= 0 && item < kCategories[category].candidates;
}

const char* TextOrEmpty(int32_t id) { return id < 0 ? "" : File::GetProgramText(id); }

}  // namespace

int32_t GetCatalogueCandidateCount(int32_t category) {
  return category >= 0 && category < kCatalogueCategories ? kCategories[category].candidates : 0;
}

CatalogueSnapshot& GetCatalogueSnapshot() {
  static CatalogueSnapshot snapshot = {};
  return snapshot;
}

CataloguePicture GetCataloguePicture(int32_t category, int32_t item) {
  if (category == kPictureCategoryLast) return kLastKind;
  if (category >= kCatalogueCategories && category < kPictureCategoryLast) return kOtherKinds;
  if (!InTable(category, item) || !GetCatalogueSnapshot().offered[category][item]) return kNotOffered;
  const CategoryRow& row = kCategories[category];
  if (row.pictureSlot == kModulePicture) {
    const int32_t module = GetCatalogueSaveId(category, item);
    return {static_cast<uint8_t>(kModulePictureSlot + GetModulePictureSet(module)),
            static_cast<uint8_t>(GetModulePictureFrame(module))};
  }
  return {row.pictureSlot, static_cast<uint8_t>(row.firstFrame + item)};
}

void GetCatalogueItemLines(int32_t category, int32_t item, const char* (&lines)[kCatalogueLineCount]) {
  for (const char*& line : lines) line = "";
  if (!InTable(category, item)) return;
  const CategoryRow& row = kCategories[category];
  lines[0] = TextOrEmpty(row.firstName < 0 ? -1 : row.firstName + item);
  lines[1] = TextOrEmpty(row.sharedLine);
}

}  // namespace app
