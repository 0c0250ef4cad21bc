/*
 * Registers Token as a fieldless igObject class for its subclasses.
 */
#include "engine/core/services/Token.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(Token, igObject, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
