/*
 * Registers the library list class, an igObjectList whose element class is igLibrary.
 */
#include "engine/core/services/igLibraryList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igLibrary.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igLibraryList, igObjectList, igLibrary)

}  // namespace Gap::Core
