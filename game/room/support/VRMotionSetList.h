// Which motion sets a room character holds, in load order: up to eight
// entries and a count. The loader appends an entry for each set it loads;
// an append to a full list is ignored.
#pragma once

#include <cstdint>

namespace LumisongRoom {

struct VRMotionSetEntry {
  uint8_t tag;             // 255 none
  uint8_t animationCount;  // animations the set added
  int32_t motionIndex;     // 0 to 8; 9 none
};

struct VRMotionSetList {
  static constexpr int32_t kCapacity = 8;
  static constexpr uint8_t kNoTag = 255;
  static constexpr int32_t kNoMotion = 9;

  VRMotionSetEntry entries[kCapacity];
  uint8_t count;

  // Every entry {255, 0, 9}, count 0.
  void Reset();
  // Appends at the count; false (nothing written) when the list is full.
  bool Append(uint8_t tag, uint8_t animationCount, int32_t motionIndex);
};

}  // namespace LumisongRoom
