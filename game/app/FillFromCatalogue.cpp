/*
 * Copies one found catalogue item into a save entry or an extra-song record. Both fillers reset
 * the record before they check the position, so a bad position leaves no old data behind.
 */
#include "game/app/FillFromCatalogue.h"

#include <cstring>

#include "game/app/CDlcCatalogue.h"
#include "game/app/CGameData.h"
#include "game/app/save/SaveRecords.h"

namespace {

constexpr int32_t kFirstValue = 2;

bool IsFound(int32_t n) { return n >= 0 && n < GetDlcCatalogue().GetCount(); }

// The item's name, at most `length` bytes, into a cleared field.
void CopyName(char* field, size_t size, int32_t n, size_t length) {
  // The copy brings no terminator; the cleared field, with callers passing its size less one,
  // supplies it.
  std::memset(field, 0, size);
  if (const char* name = GetDlcCatalogue().GetItemName(n)) std::memcpy(field, name, strnlen(name, length));
}

int32_t Value(int32_t n, int32_t k) { return static_cast<int32_t>(GetDlcCatalogue().GetItemValue(n, k)); }

}  // namespace

int32_t FillEntryFromCatalogue(SaveEntry& entry, int32_t n) {
  entry.Reset();
  if (!IsFound(n)) return 0;
  entry.contentId = GetDlcCatalogue().GetItemNumber(n);
  entry.catalogueIndex = n;
  CopyName(entry.name, sizeof(entry.name), n, sizeof(entry.name) - 1);
  for (int32_t k = 0; k < 3; ++k) entry.values[k] = Value(n, kFirstValue + k);
  return 1;
}

int32_t FillExtraSong(SongSelection& record, int32_t n) {
  ResetSongSelection(record);
  if (!IsFound(n)) return 0;
  record.firstId = GetDlcCatalogue().GetItemNumber(n);
  record.secondId = n;
  CopyName(record.name, sizeof(record.name), n, sizeof(record.name) - 1);
  // Seven values from index 2 on: k = 0 reads value 2 and k = 6 reads value 8.
  for (int32_t k = 0; k < 7; ++k) record.values[k] = Value(n, kFirstValue + k);
  return 1;
}
