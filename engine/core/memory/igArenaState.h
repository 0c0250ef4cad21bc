// The bookkeeping record of one arena pool: fast bins, the top block, the bin
// heads and their bitmap, trimming settings and the list of arena blocks
// taken from the system memory manager. Block addresses are 32-bit words.
#pragma once

#include <cstdint>

namespace Gap::Core {

// A bin head has the form of a free block with a 4-byte header, so that its
// links sit where a free block's do.
struct igArenaBinHead {
  uint32_t header;
  uint32_t forward;
  uint32_t backward;
  uint32_t unused[2];
};

struct igArenaState {
  static constexpr int kFastBinCount = 10;
  static constexpr int kBinCount = 96;
  static constexpr int kUnsortedBin = 1;
  static constexpr int kFirstLargeBin = 32;
  // Flag bits in the low bits of the fast-bin limit.
  static constexpr uint32_t kBlocksFreed = 0x1;
  static constexpr uint32_t kFastBlocks = 0x2;
  static constexpr uint32_t kFlagMask = 0x3;
  // The block list's capacity when it has no storage.
  static constexpr int32_t kNoBlockList = -2;

  uint32_t fastBinLimit;
  uint32_t fastBins[kFastBinCount];
  uint32_t top;
  uint32_t lastRemainder;
  igArenaBinHead bins[kBinCount];
  uint32_t binMap[4];
  uint32_t trimThreshold;
  uint32_t topPad;
  uint32_t mappingThreshold;
  uint32_t unusedCounts[3];
  uint32_t pageSize;
  uint32_t properties;
  // (start, end) word pairs, one per arena block, in order of creation.
  uint32_t* blockList;
  int32_t blockListCapacity;
  int32_t blockListCount;
  int32_t arenaCountHigh;
  uint32_t rawStart;
  uint32_t arenaBytes;
  uint32_t unusedAccounting[4];
};

static_assert(sizeof(igArenaBinHead) == 20);
static_assert(sizeof(igArenaState) == 2060);

}  // namespace Gap::Core
