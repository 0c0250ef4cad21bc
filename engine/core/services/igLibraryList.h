// An object list of libraries (igLibrary), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igLibraryList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igLibraryList)
};

}  // namespace Gap::Core
