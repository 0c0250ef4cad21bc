/*
 * Creates, resets and empties the int lists behind the open-addressing indexes. A list is obtained
 * first, then reset to free slots before elements are entered.
 */
#include "engine/core/services/igHashSlots.h"

#include <cstring>

#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

igIntListNoClean* igHashSlotList(igIntListNoClean*& index, int size, igMemoryPool* pool) {
  if (size <= 0) {
    igObject::releaseIfSet(index);
    index = nullptr;
    return nullptr;
  }
  if (!index) index = igIntListNoClean::instantiateFromPool(pool);
  return index;
}

bool igResetHashSlots(igIntListNoClean* index, int slots) {
  if (index->setCapacity(slots, igIntList::kElementSize) != 0 || index->setCount(slots, igIntList::kElementSize) != 0) {
    // Dropping the count leaves no slots to probe after a partial failure.
    index->setCount(0, igIntList::kElementSize);
    return false;
  }
  // Bytes of 0xFF make each 4-byte slot -1, which is kFreeHashSlot.
  std::memset(index->getData(), 0xFF, static_cast<size_t>(slots) * 4);
  return true;
}

void igFreeHashSlots(igIntListNoClean* index) {
  if (!index) return;
  index->setCount(0, igIntList::kElementSize);
  index->setCapacity(0, igIntList::kElementSize);
}

}  // namespace Gap::Core
