// The console memory the rasteriser may touch: a few ranges of console addresses, each backed
// by host bytes. Every read and write of the executor goes through a span checked here.
#pragma once

#include <cstdint>

namespace platform::ge {

struct MemoryRange {
  uint32_t base = 0;  // console address
  uint32_t size = 0;
  uint8_t* host = nullptr;
};

class MemoryView {
 public:
  static constexpr int kMaxRanges = 4;

  // The console's main, graphics and volatile memory at their own addresses.
  static MemoryView console();

  // Adds a range; false when there are already kMaxRanges.
  bool add(uint32_t base, uint32_t size, uint8_t* host);

  // Answers the host bytes of [address, address + bytes), or null when they do not lie wholly
  // inside one range. The top four address bits (the uncached and kernel views) are ignored.
  uint8_t* span(uint32_t address, uint32_t bytes) const {
    address &= 0x0FFFFFFFu;
    for (int i = 0; i < count_; ++i) {
      const MemoryRange& r = ranges_[i];
      uint32_t offset = address - r.base;
      if (address >= r.base && offset < r.size && bytes <= r.size - offset) return r.host + offset;
    }
    return nullptr;
  }

 private:
  MemoryRange ranges_[kMaxRanges];
  int count_ = 0;
};

}  // namespace platform::ge
