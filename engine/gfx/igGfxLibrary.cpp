#include "engine/gfx/igGfxLibrary.h"

#include "engine/core/services/igCoreLibrary.h"
#include "engine/math/igMathSetup.h"

namespace Gap::Gfx {

void igGfxLibraryGuard() {
  static bool registered = false;
  if (registered) return;
  registered = true;
}

void igGfxLibraryRegister() {}

void igRegisterGfxLibraries() {
  Core::igRegisterCoreLibrary();
  Math::registerMathTypes();
  igGfxLibraryRegister();
}

}  // namespace Gap::Gfx
