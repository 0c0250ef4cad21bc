// Cutting game text to a byte limit without splitting a double-byte
// character.
#pragma once

#include <cstdint>

namespace ui {

// `text` cut to at most `limit` bytes at a character boundary; the text
// also ends at the first byte that frames no character.
void CutGameText(char* text, int32_t limit);

}  // namespace ui
