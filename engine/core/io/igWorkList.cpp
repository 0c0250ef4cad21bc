/*
 * Registers a list of work items and casts each fetched element to its item type.
 */
#include "engine/core/io/igWorkList.h"

#include "engine/core/io/igWorkItem.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igWorkList, igObjectList, igWorkItem)

igWorkItem* igWorkList::getItem(int index) const { return static_cast<igWorkItem*>(get(index)); }

}  // namespace Gap::Core
