// The Core library's entry points: the registration of all its classes, and
// the empty enumeration.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igMetaEnum;

// Classes the Core library registers, in igRegisterCoreClasses' order.
inline constexpr int kCoreClassCount = 224;

// Registers the Core's classes in the library's fixed order (classes that
// are complete already return at once).
void igRegisterCoreClasses();
// The Core library's registration (igRegisterCoreClasses); the graphics
// library's registration calls it first.
void igRegisterCoreLibrary();
// The enumeration whose name is the empty text and which has no entries,
// made on the first call; the same one after that.
igMetaEnum* igGetEmptyMetaEnum();

}  // namespace Gap::Core
