// The archive container behind the kit's binders: contents found by a 16-bit
// content id, each with a file name and its bytes.
//
// Layout (every number little-endian, offsets from the start of the file):
//
//   header, 16 bytes
//     0  4  magic "KRUA"
//     4  2  version, 1
//     6  2  reserved, 0
//     8  4  entry count (at most 65,536: one per id)
//    12  4  name-block size in bytes
//   entry table, 16 bytes per entry, ids strictly ascending
//     0  2  content id
//     2  2  reserved, 0
//     4  4  name offset inside the name block
//     8  4  data offset in the file
//    12  4  data size in bytes
//   name block: the names, each ended by a zero byte (1 to 255 characters)
//   data: the contents' bytes, anywhere after the name block (the writer
//   starts each on a multiple of 32)
//
// The header, the table and the name block together are the index; a binder
// keeps it in the work area its caller gives. Nothing in a container is
// trusted: parse() checks every count, offset and size against the bytes
// present before anything is used.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::kit {

constexpr uint8_t kKruMagic[4] = {'K', 'R', 'U', 'A'};
constexpr uint16_t kKruVersion = 1;
constexpr uint32_t kKruHeaderSize = 16;
constexpr uint32_t kKruEntrySize = 16;
constexpr uint32_t kKruMaxEntries = 65536;
constexpr uint32_t kKruMaxNameLength = 255;
// The writer's alignment of each content's first byte.
constexpr uint32_t kKruDataAlignment = 32;

// What makes a container unsound.
enum class KruFault {
  kNone,
  kEmpty,         // no bytes at all
  kNotContainer,  // too short for a header, or not a container's header
  kIndexCut,      // the index runs past the end of the file
  kBadIndex,      // the entry table or the names are not sound
  kContentCut,    // a content runs past the end of the file
};
// The fault in words, for a message that names the container first
// ("... is cut short: ..."); "" for kNone.
const char* describeKruFault(KruFault fault);

struct KruEntry {
  uint16_t id;
  // Points into the index bytes given to parse().
  const char* name;
  uint32_t offset;
  uint32_t size;
};

// The index size a header announces, checked against a container of
// `fileSize` bytes; 0 when `header` (its first kKruHeaderSize bytes) is not a
// container's header or the index cannot fit, with the fault in `fault`
// when given.
uint32_t kruIndexSize(const uint8_t* header, size_t headerSize, uint64_t fileSize, KruFault* fault = nullptr);

// A checked view of a container's index; the index bytes stay the caller's
// and must outlive the view.
class KruIndex {
 public:
  // Takes `bytes` (the first `size` bytes of a container of `fileSize`
  // bytes); false, leaving the view empty, when the index is not sound: bad
  // header, table or names past the bytes, ids not ascending, a name without
  // its zero or of a bad length, or data outside the file. The fault goes
  // to `fault` when given.
  bool parse(const uint8_t* bytes, size_t size, uint64_t fileSize, KruFault* fault = nullptr);

  uint32_t count() const { return _count; }
  // The entry at position `index` (below count()).
  KruEntry entry(uint32_t index) const;
  // The entry of `id`; false when the container has none.
  bool find(uint16_t id, KruEntry& out) const;

 private:
  const uint8_t* _bytes = nullptr;
  uint32_t _count = 0;
  uint32_t _namesOffset = 0;
};

}  // namespace platform::kit
