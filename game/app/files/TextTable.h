// Texts of a text-table file: u32 count, count x u32 offset of text i from
// the file's start, then the texts, each ending in a zero byte; numbers are
// little-endian. Reads never pass `size` bytes.
#pragma once

#include <cstdint>

namespace File {

// The texts the data can hold: the count, cut to the offsets present; 0
// for no data or data shorter than the count.
int32_t GetTableTextCount(const char* data, int32_t size);
// Text n, zero-ended inside the data; null for n outside the count, an
// offset inside the header or past the data, or a text whose zero byte is
// missing.
const char* FindTableText(const char* data, int32_t size, int32_t n);

}  // namespace File
