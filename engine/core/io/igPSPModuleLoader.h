// The console's module loader class. Registered so that the console's
// classes are complete; the engine loads no modules through it.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igPSPModuleLoader : public igObject {
  IG_DECLARE_META(igPSPModuleLoader)

 public:
  igPSPModuleLoader() = default;
};

static_assert(sizeof(igPSPModuleLoader) == 8, "no fields");

}  // namespace Gap::Core
