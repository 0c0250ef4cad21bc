// Which motion sets a room character holds, in load order: up to eight
// entries of {tag, animation count, motion index}. A character's animation
// indices are numbered across its sets in this order.
#pragma once

#include <cstdint>

namespace LumisongRoom {

inline constexpr int32_t kMotionListCapacity = 8;
inline constexpr uint8_t kNoMotionTag = 255;
inline constexpr int32_t kNoMotionIndex = 9;

struct VRMotionSetEntry {
  uint8_t tag;             // 255: none
  uint8_t animationCount;  // animations the set added to the character
  uint8_t pad[2];
  int32_t motionIndex;  // the motion-set index 0-8, 9: none
};

struct VRMotionSetList {
  VRMotionSetEntry entries[kMotionListCapacity];
  int32_t count;
};
static_assert(sizeof(VRMotionSetList) == 68, "eight entries and a count");

// Every entry {255, 0, 9}, count 0.
void ResetMotionSetList(VRMotionSetList& list);
// Adds an entry after the last; a ninth has no room and is ignored (false).
bool AppendMotionSet(VRMotionSetList& list, uint8_t tag, uint8_t animationCount, int32_t motionIndex);

}  // namespace LumisongRoom
