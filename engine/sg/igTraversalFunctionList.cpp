/*
 * Stores function entries as raw bytes in a generic data list, copying them in and out with
 * memcpy. Setting an entry past the end grows the list.
 */
#include "engine/sg/igTraversalFunctionList.h"

#include <cstring>

#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_DEFINE_META(igTraversalFunctionList, igDataList, .libraryGuard = &igSgLibraryGuard)

int igTraversalFunctionList::getElementSize() { return kElementSize; }

void igTraversalFunctionList::trimMemory() { trimToCount(kElementSize); }

bool igTraversalFunctionList::setFunction(int index, igTraversalFunction function) {
  if (index < 0) return false;
  const int count = _count;
  if (index >= count) {
    if (setCountAndGrow(index + 1, kElementSize) != 0) return false;
    // Clears the gap so getFunction finds null there: with count 2 and index 5 the list grows to 6
    // and entries 2 to 5 are zeroed. `count` is the size before growth.
    std::memset(elementAt(count, kElementSize), 0, static_cast<size_t>(index + 1 - count) * kElementSize);
  }
  std::memcpy(elementAt(index, kElementSize), &function, kElementSize);
  return true;
}

IG_DEFINE_META(igAttrStackManagerPopFunctionList, igDataList, .libraryGuard = &igSgLibraryGuard)

int igAttrStackManagerPopFunctionList::getElementSize() { return kElementSize; }

void igAttrStackManagerPopFunctionList::trimMemory() { trimToCount(kElementSize); }

}  // namespace Gap::Sg
