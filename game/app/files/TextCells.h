// Cells of a loaded text table: one cell per line, lines ended by CR LF
// (a bare LF is taken too, without losing a character); cell n is line n,
// counted from 0. Reads never pass `size` bytes.
#pragma once

#include <cstdint>

namespace File {

// The first byte of cell n and its length; null and length 0 for a negative
// n, no data, or data that ends before the cell starts.
const char* FindTextCell(const char* data, int32_t size, int32_t n, int32_t* length);

}  // namespace File
