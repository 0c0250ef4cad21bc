// Pools of the short-lived attribute objects a drawing pass hands out
// (matrices, times, light switches, shader parameters): refilled every pass
// instead of allocating. Each differs from igObjectPool only by its class;
// its user names the element class when it grows the pool.
#pragma once

#include "engine/core/object/igObjectPool.h"

namespace Gap::Sg {

// The pool's next free object, taken as T (the pool grows by fresh T
// objects when every object is in use); it stays valid until the pool gives
// every object back. Null when no object could be made.
template <class T>
T* igTakeFromPool(Core::igObjectPool* pool) {
  return pool ? static_cast<T*>(pool->acquire(T::getClassMeta())) : nullptr;
}

// igLightStateAttr.
class igLightStateAttrPool : public Core::igObjectPool {
  IG_DECLARE_META(igLightStateAttrPool)
};

// igModelViewMatrixAttr.
class igModelViewMatrixAttrPool : public Core::igObjectPool {
  IG_DECLARE_META(igModelViewMatrixAttrPool)
};

// igTimeAttr.
class igTimeAttrPool : public Core::igObjectPool {
  IG_DECLARE_META(igTimeAttrPool)
};

// igProjectionMatrixAttr.
class igProjectionMatrixAttrPool : public Core::igObjectPool {
  IG_DECLARE_META(igProjectionMatrixAttrPool)
};

// igVertexBlendMatrixAttr.
class igVertexBlendMatrixAttrPool : public Core::igObjectPool {
  IG_DECLARE_META(igVertexBlendMatrixAttrPool)
};

// igVertexBlendMatrixListAttr.
class igVertexBlendMatrixListAttrPool : public Core::igObjectPool {
  IG_DECLARE_META(igVertexBlendMatrixListAttrPool)
};

// igMatrixObject.
class igMatrixObjectPool : public Core::igObjectPool {
  IG_DECLARE_META(igMatrixObjectPool)
};

// igTextureMatrixAttr.
class igTextureMatrixAttrPool : public Core::igObjectPool {
  IG_DECLARE_META(igTextureMatrixAttrPool)
};

// igBlendMatricesAttr.
class igBlendMatricesAttrPool : public Core::igObjectPool {
  IG_DECLARE_META(igBlendMatricesAttrPool)
};

// igShaderParametersAttr.
class igShaderParametersAttrPool : public Core::igObjectPool {
  IG_DECLARE_META(igShaderParametersAttrPool)
};

}  // namespace Gap::Sg
