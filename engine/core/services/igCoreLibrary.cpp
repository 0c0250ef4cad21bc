/*
 * Forwards the library's registration to the class registration and keeps one empty enumeration,
 * created on demand.
 */
#include "engine/core/services/igCoreLibrary.h"

#include "engine/core/object/igMetaEnum.h"

namespace Gap::Core {

void igRegisterCoreLibrary() { igRegisterCoreClasses(); }

igMetaEnum* igGetEmptyMetaEnum() {
  static igMetaEnum* empty = nullptr;
  if (!empty) empty = igMetaEnum::create("", {});
  return empty;
}

}  // namespace Gap::Core
