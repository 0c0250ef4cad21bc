// A loaded plug-in library. Abstract: only a platform's library loader
// makes them, and this console has none.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igLibrary : public igObject {
  IG_DECLARE_META(igLibrary)

 public:
  igLibrary() = default;

  // Reflected field: the library's registration entry point.
  void* _registerFunction = nullptr;
};

static_assert(sizeof(igLibrary) == 12, "header and the entry point");

}  // namespace Gap::Core
