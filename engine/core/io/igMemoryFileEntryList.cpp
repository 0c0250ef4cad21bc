/*
 * Defines the reflected list class on top of igObjectList, with igMemoryFileEntry as its element
 * class.
 */
#include "engine/core/io/igMemoryFileEntryList.h"

#include "engine/core/io/igMemoryFileEntry.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igMemoryFileEntryList, igObjectList, igMemoryFileEntry)

}  // namespace Gap::Core
