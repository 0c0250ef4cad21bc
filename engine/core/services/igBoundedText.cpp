/*
 * Bounds each read of a table text and each copy into a fixed buffer by a known size.
 */
#include "engine/core/services/igBoundedText.h"

#include <cstring>

#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringTable.h"

namespace Gap::Core {

const char* igTableText(const igStringTable* table, int offset) {
  if (!table) return nullptr;
  const char* text = table->getString(offset);
  if (!text) return nullptr;
  const int count = table->getCharacterCount();
  // With 10 characters and offset 7, only the last three are searched for the zero byte.
  return std::memchr(text, '\0', static_cast<size_t>(count - offset)) ? text : nullptr;
}

int igInternText(igStringTable* table, const char* text) {
  return table && text && *text ? table->findOrAddString(text) : -1;
}

void igCopyText(char* out, int size, const char* text) {
  if (!out || size <= 0) return;
  if (!text) text = "";
  // Size 4 turns "abcdef" into "abc"; strnlen reads no further than those three characters.
  const size_t length = strnlen(text, static_cast<size_t>(size - 1));
  std::memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace Gap::Core
