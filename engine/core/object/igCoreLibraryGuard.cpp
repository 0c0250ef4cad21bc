#include "engine/core/io/igNamedObjectInfo.h"
#include "engine/core/object/igContextExt.h"
#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igErrorHandler.h"

namespace Gap::Core {

void igCoreLibraryGuard() {
  static bool registered = false;
  // The object model's own classes register before the Core runs, when
  // field descriptors are still built raw, without their registered
  // defaults: the three classes wait for the first call once it runs.
  if (registered || !igIsCoreRunning()) return;
  registered = true;
  igContextExt::registerClass();
  igErrorHandler::registerClass();
  igNamedObjectInfo::registerClass();
}

}  // namespace Gap::Core
