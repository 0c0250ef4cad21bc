// The front cache of an arena pool: freed small blocks kept per block length
// in short singly linked lists, handed out again before the bins are asked.
// A cached block keeps its allocated header with the cached bit set, so its
// neighbours see it in use and never merge with it; walks, reports and
// statistics take it as free, and trimming and heap checks flush the cache
// into the bins first. It lives right after the pool's arena state, in the
// same system memory, so the state's layout stays as it is.
#pragma once

#include <cstdint>

#include "engine/core/memory/igArenaState.h"

namespace Gap::Core {

struct igArenaCache {
  // Block lengths 16 to kLimit, one class per 8 bytes.
  static constexpr uint32_t kLimit = 1032;
  static constexpr int kClassCount = kLimit / 8 - 1;
  // Blocks kept per class at most.
  static constexpr uint8_t kDepth = 7;

  static constexpr int classOf(uint32_t length) { return static_cast<int>(length / 8) - 2; }

  uint32_t heads[kClassCount];
  uint8_t counts[kClassCount];
  // Blocks held in all classes.
  uint32_t held;
  // Off in a fresh state (zeroed memory).
  bool enabled;

  // Forgets every cached block (their memory went with the arena's).
  void clear() {
    for (uint32_t& head : heads) head = 0;
    for (uint8_t& count : counts) count = 0;
    held = 0;
  }
};

// The arena state and its cache, allocated as one.
struct igArenaStateWithCache {
  igArenaState state;
  igArenaCache cache;
};

inline igArenaCache* igArenaCacheOf(igArenaState* state) {
  return &reinterpret_cast<igArenaStateWithCache*>(state)->cache;
}

}  // namespace Gap::Core
