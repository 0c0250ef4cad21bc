/*
 * Adds typed access and a sorted-text search to the object list.
 */
#include "engine/core/services/igStringObjList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringObj.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igStringObjList, igObjectList, igStringObj)

igStringObj* igStringObjList::getString(int index) const { return static_cast<igStringObj*>(get(index)); }

int igStringObjList::findSorted(const char* key, Compare compare) const {
  if (!key || !compare) return -1;
  auto order = [&](int index) {
    // A null element compares as "", so in a list ordered by strcmp it belongs at the front.
    const igStringObj* element = getString(index);
    return compare(element ? element->getText() : "", key);
  };
  return searchSorted(order, false);
}

}  // namespace Gap::Core
