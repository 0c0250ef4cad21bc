// A node of the driver database's rule tree: a settings block or a
// condition on a property.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class Token : public igObject {
  IG_DECLARE_META(Token)
};

static_assert(sizeof(Token) == 8, "no fields of its own");

}  // namespace Gap::Core
