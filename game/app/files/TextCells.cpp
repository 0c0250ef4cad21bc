/*
 * Finds cell n by stepping over n line feeds from the start, so later cells take longer to reach.
 */
#include "game/app/files/TextCells.h"

#include <cstring>

namespace File {

const char* FindTextCell(const char* data, int32_t size, int32_t n, int32_t* length) {
  *length = 0;
  if (!data || size <= 0 || n < 0) return nullptr;
  const char* end = data + size;
  const char* cell = data;
  for (int32_t line = 0; line < n; ++line) {
    const void* feed = std::memchr(cell, '\n', end - cell);
    if (!feed) return nullptr;
    cell = static_cast<const char*>(feed) + 1;
  }
  if (cell >= end) return nullptr;
  const auto* feed = static_cast<const char*>(std::memchr(cell, '\n', end - cell));
  const char* last = feed ? feed : end;
  // A CR is cut only before a line feed: a last line without one keeps its CR.
  if (feed && last > cell && last[-1] == '\r') --last;
  *length = static_cast<int32_t>(last - cell);
  return cell;
}

}  // namespace File
