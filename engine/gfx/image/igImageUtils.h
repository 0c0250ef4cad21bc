// The base of the image helper classes; it has no operations of its own.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Gfx {

class igImageUtils : public Core::igObject {
  IG_DECLARE_META(igImageUtils)
};

}  // namespace Gap::Gfx
