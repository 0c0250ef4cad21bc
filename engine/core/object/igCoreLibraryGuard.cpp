#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

void igCoreLibraryGuard() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // igContextExt, igErrorHandler and igNamedObjectInfo register here, in
  // that order, once their classes exist.
}

}  // namespace Gap::Core
