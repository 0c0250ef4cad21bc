/*
 * Finds a text through the offset table at the front of the data, with the offset and the closing
 * zero checked against the size before a pointer is given out.
 */
#include "game/app/files/TextTable.h"

#include <cstring>

namespace File {
namespace {

uint32_t ReadWord(const char* at) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(at);
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

int32_t GetTableTextCount(const char* data, int32_t size) {
  if (!data || size < 4) return 0;
  const uint32_t count = ReadWord(data);
  const uint32_t room = static_cast<uint32_t>(size - 4) / 4;
  // With 14 bytes there is room for (14 - 4) / 4 = 2 offsets, so a stored count of 5 becomes 2.
  return static_cast<int32_t>(count < room ? count : room);
}

const char* FindTableText(const char* data, int32_t size, int32_t n) {
  const int32_t texts = GetTableTextCount(data, size);
  if (n < 0 || n >= texts) return nullptr;
  const uint32_t count = static_cast<uint32_t>(texts);
  const uint32_t offset = ReadWord(data + 4 + 4 * n);
  if (offset < 4 + 4 * count || offset >= static_cast<uint32_t>(size)) return nullptr;
  const char* text = data + offset;
  return std::memchr(text, '\0', static_cast<size_t>(size) - offset) ? text : nullptr;
}

}  // namespace File
