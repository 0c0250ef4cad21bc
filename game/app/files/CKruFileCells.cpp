// Text-table cells of the last loaded file (TextCells.h).
#include <cstdlib>
#include <cstring>

#include "game/app/files/CKruFile.h"
#include "game/app/files/TextCells.h"

namespace File {

namespace {

// The cell's first 32 characters as a zero-ended text; false when there is no cell.
bool cellNumberText(const CTovPspFile* loader, int32_t n, char (&text)[33]) {
  int32_t length = 0;
  const char* cell = CKruFile::FindCell(loader, n, &length);
  if (!cell) return false;
  // 32 characters and a zero fill the 33 bytes; for a shorter cell such as "120" the cleared rest
  // ends the text.
  std::memset(text, 0, sizeof text);
  std::memcpy(text, cell, length < 32 ? length : 32);
  return true;
}

}  // namespace

const char* CKruFile::FindCell(const CTovPspFile* loader, int32_t n, int32_t* length) {
  *length = 0;
  // A missing loader reads like a missing cell: null, with the length already set to 0.
  if (!loader) return nullptr;
  return FindTextCell(static_cast<const char*>(loader->GetData()), loader->GetSize(), n, length);
}

int32_t CKruFile::GetCellInt(const CTovPspFile* loader, int32_t n, int32_t* value) {
  char text[33];
  // A cell without leading digits still counts as found: "abc" stores 0 and answers 1.
  if (!cellNumberText(loader, n, text)) return 0;
  *value = static_cast<int32_t>(std::strtol(text, nullptr, 10));
  return 1;
}

int32_t CKruFile::GetCellInt64(const CTovPspFile* loader, int32_t n, int64_t* value) {
  char text[33];
  if (!cellNumberText(loader, n, text)) return 0;
  *value = std::strtoll(text, nullptr, 10);
  return 1;
}

int32_t CKruFile::GetCellText(const CTovPspFile* loader, int32_t n, char* buffer, int32_t length) {
  int32_t cellLength = 0;
  const char* cell = FindCell(loader, n, &cellLength);
  if (!cell) return 0;
  // A null buffer or a length of 0 makes the call a plain test for the cell. Longer text is cut:
  // 10 characters into a length of 4 copy 4 and still answer 1.
  if (buffer && length > 0) std::memcpy(buffer, cell, cellLength < length ? cellLength : length);
  return 1;
}

}  // namespace File
