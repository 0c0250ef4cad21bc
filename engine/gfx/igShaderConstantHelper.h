// A context's name-to-register map of shader constants, and the handle pool
// that holds the constants.
#pragma once

#include "engine/core/object/igHandlePool.h"
#include "engine/core/object/igObject.h"

namespace Gap::Core {
class igStringIntHashTable;
}
namespace Gap::Math {
class igMatrix44fList;
class igVec4fList;
}  // namespace Gap::Math

namespace Gap::Gfx {

class igVCConstantHandlePool;
class igVisualContext;

// Abstract and without a stand-in: never created on this platform.
class igShaderConstantHelper : public Core::igObject {
  IG_DECLARE_META(igShaderConstantHelper)

 public:
  // Reflected fields, in registration order; the first four are made with
  // the helper.
  Core::igStringIntHashTable* _constantIndexMap;  // constant name to index
  igVCConstantHandlePool* _constantList;          // the constants
  Math::igVec4fList* _vectorScratch;
  Math::igMatrix44fList* _matrixScratch;
  igVisualContext* _visualContext;  // the context served; not counted, not written
};

// A handle pool whose elements are plain records (neither counted nor
// followed).
class igVCConstantHandlePool : public Core::igHandlePool {
  IG_DECLARE_META(igVCConstantHandlePool)
};

}  // namespace Gap::Gfx
