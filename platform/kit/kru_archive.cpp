/*
 * Checks the directory of an archive and looks up its entries by id. kruIndexSize needs only the
 * header and tells how many bytes the directory takes; parse then wants at least that many, checks
 * the rows and keeps a pointer to the bytes. entry and find read straight from them with no checks
 * of their own, so they rely on a parse that succeeded and on the bytes staying in place.
 */
#include "platform/kit/kru_archive.h"

#include <cstring>

namespace platform::kit {

namespace {

uint16_t read16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
uint32_t read32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Answers 0 (or false) with `found` in `fault` when one is asked for.
template <typename T>
T failWith(KruFault* fault, KruFault found) {
  if (fault) *fault = found;
  return T();
}

}  // namespace

const char* describeKruFault(KruFault fault) {
  switch (fault) {
    case KruFault::kNone:
      return "";
    case KruFault::kEmpty:
      return "is empty";
    case KruFault::kNotContainer:
      return "is not an archive (its header is wrong)";
    case KruFault::kIndexCut:
      return "is cut short: its directory runs past its end";
    case KruFault::kBadIndex:
      return "has a damaged directory";
    case KruFault::kContentCut:
      return "is cut short: its contents run past its end";
  }
  return "is damaged";
}

// The answer covers header, rows and names together. 0 means a fault, as a good directory is at
// least as long as its header.
uint32_t kruIndexSize(const uint8_t* header, size_t headerSize, uint64_t fileSize, KruFault* fault) {
  if (fault) *fault = KruFault::kNone;
  if (fileSize == 0) return failWith<uint32_t>(fault, KruFault::kEmpty);
  if (!header || headerSize < kKruHeaderSize || fileSize < kKruHeaderSize)
    return failWith<uint32_t>(fault, KruFault::kNotContainer);
  if (std::memcmp(header, kKruMagic, sizeof kKruMagic) != 0) return failWith<uint32_t>(fault, KruFault::kNotContainer);
  if (read16(header + 4) != kKruVersion || read16(header + 6) != 0)
    return failWith<uint32_t>(fault, KruFault::kNotContainer);
  const uint64_t count = read32(header + 8);
  if (count > kKruMaxEntries) return failWith<uint32_t>(fault, KruFault::kBadIndex);
  // count is 64 bits wide, so the sum cannot wrap before it is compared with the file's size.
  const uint64_t size = kKruHeaderSize + count * kKruEntrySize + read32(header + 12);
  if (size > fileSize || size > UINT32_MAX) return failWith<uint32_t>(fault, KruFault::kIndexCut);
  return static_cast<uint32_t>(size);
}

// The members are set only after the last check, so a failed parse leaves the index as newly
// constructed, not half filled or still on the old archive.
bool KruIndex::parse(const uint8_t* bytes, size_t size, uint64_t fileSize, KruFault* fault) {
  *this = KruIndex();
  const uint32_t indexSize = kruIndexSize(bytes, size, fileSize, fault);
  if (indexSize == 0) return false;
  if (indexSize > size) return failWith<bool>(fault, KruFault::kIndexCut);
  const uint32_t count = read32(bytes + 8);
  const uint32_t namesOffset = kKruHeaderSize + count * kKruEntrySize;
  const uint32_t namesSize = indexSize - namesOffset;
  // Every name ends inside the block when the block's last byte is a zero.
  if (namesSize > 0 && bytes[indexSize - 1] != 0) return failWith<bool>(fault, KruFault::kBadIndex);
  // A directory whose contents all lie in the file but some past its end
  // is whole: the file was cut.
  bool cut = false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* row = bytes + kKruHeaderSize + i * kKruEntrySize;
    if (read16(row + 2) != 0) return failWith<bool>(fault, KruFault::kBadIndex);
    // Ids must strictly rise, which also rules out duplicates; find's binary search depends on it.
    if (i > 0 && read16(row) <= read16(row - kKruEntrySize)) return failWith<bool>(fault, KruFault::kBadIndex);
    const uint32_t nameOffset = read32(row + 4);
    // Also refuses any row when there are no names, and keeps the length given to strnlen above
    // zero.
    if (nameOffset >= namesSize) return failWith<bool>(fault, KruFault::kBadIndex);
    const size_t length =
        strnlen(reinterpret_cast<const char*>(bytes) + namesOffset + nameOffset, namesSize - nameOffset);
    if (length < 1 || length > kKruMaxNameLength) return failWith<bool>(fault, KruFault::kBadIndex);
    const uint64_t offset = read32(row + 8);
    if (offset < indexSize) return failWith<bool>(fault, KruFault::kBadIndex);
    // Only noted here, so that a bad row further on is reported as kBadIndex rather than
    // kContentCut.
    if (offset + read32(row + 12) > fileSize) cut = true;
  }
  if (cut) return failWith<bool>(fault, KruFault::kContentCut);
  _bytes = bytes;
  _count = count;
  _namesOffset = namesOffset;
  return true;
}

KruEntry KruIndex::entry(uint32_t index) const {
  const uint8_t* row = _bytes + kKruHeaderSize + index * kKruEntrySize;
  return {read16(row), reinterpret_cast<const char*>(_bytes) + _namesOffset + read32(row + 4), read32(row + 8),
          read32(row + 12)};
}

// Searches the range from low up to, but not including, high. With ids 3, 7, 9 and id 5, middle 1
// holds 7 and high becomes 1, then middle 0 holds 3 and low becomes 1; the empty range answers
// false with out untouched.
bool KruIndex::find(uint16_t id, KruEntry& out) const {
  uint32_t low = 0;
  uint32_t high = _count;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const uint16_t found = read16(_bytes + kKruHeaderSize + middle * kKruEntrySize);
    if (found == id) {
      out = entry(middle);
      return true;
    }
    if (found < id)
      low = middle + 1;
    else
      high = middle;
  }
  return false;
}

}  // namespace platform::kit
