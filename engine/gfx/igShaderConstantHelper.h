// A context's name-to-register map of shader constants, and the handle pool
// that holds the constants. Their fields arrive with the shader attributes.
#pragma once

#include "engine/core/object/igHandlePool.h"
#include "engine/core/object/igObject.h"

namespace Gap::Gfx {

// Abstract and without a stand-in: never created on this platform.
class igShaderConstantHelper : public Core::igObject {
  IG_DECLARE_META(igShaderConstantHelper)
};

// A handle pool whose elements are plain records (neither counted nor
// followed).
class igVCConstantHandlePool : public Core::igHandlePool {
  IG_DECLARE_META(igVCConstantHandlePool)
};

}  // namespace Gap::Gfx
