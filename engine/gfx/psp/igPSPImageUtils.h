// The platform's image helper class; it has no operations of its own.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Gfx {

class igPSPImageUtils : public Core::igObject {
  IG_DECLARE_META(igPSPImageUtils)
};

}  // namespace Gap::Gfx
