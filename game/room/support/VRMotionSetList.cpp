#include "game/room/support/VRMotionSetList.h"

namespace LumisongRoom {

void ResetMotionSetList(VRMotionSetList& list) {
  for (VRMotionSetEntry& entry : list.entries) entry = VRMotionSetEntry{kNoMotionTag, 0, {0, 0}, kNoMotionIndex};
  list.count = 0;
}

bool AppendMotionSet(VRMotionSetList& list, uint8_t tag, uint8_t animationCount, int32_t motionIndex) {
  if (list.count < 0 || list.count >= kMotionListCapacity) return false;
  list.entries[list.count++] = VRMotionSetEntry{tag, animationCount, {0, 0}, motionIndex};
  return true;
}

}  // namespace LumisongRoom
