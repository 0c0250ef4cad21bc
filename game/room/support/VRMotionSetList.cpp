#include "game/room/support/VRMotionSetList.h"

namespace LumisongRoom {

void VRMotionSetList::Reset() {
  for (VRMotionSetEntry& entry : entries) entry = {kNoTag, 0, kNoMotion};
  count = 0;
}

bool VRMotionSetList::Append(uint8_t tag, uint8_t animationCount, int32_t motionIndex) {
  // A character holds at most eight sets; a ninth would write past the list.
  if (count >= kCapacity) return false;
  entries[count] = {tag, animationCount, motionIndex};
  ++count;
  return true;
}

}  // namespace LumisongRoom
