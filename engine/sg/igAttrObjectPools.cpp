/*
 * Registers one pool class for each kind of short-lived attribute or matrix object used in a
 * drawing pass. The classes add no behaviour to igObjectPool; igTakeFromPool does the work by
 * asking a pool for an object of class T.
 */
#include "engine/sg/igAttrObjectPools.h"

#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igShaderParametersAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTimeAttr.h"
#include "engine/attrs/igVertexBlendAttrs.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/utils/igValueObjects.h"

namespace Gap::Sg {

// igTakeFromPool casts what it gets to T without a check, so a pool must be used with the one
// element class it is paired with here.
IG_DEFINE_SG_OBJECT_POOL(igLightStateAttrPool, Attrs::igLightStateAttr)
IG_DEFINE_SG_OBJECT_POOL(igModelViewMatrixAttrPool, Attrs::igModelViewMatrixAttr)
IG_DEFINE_SG_OBJECT_POOL(igTimeAttrPool, Attrs::igTimeAttr)
IG_DEFINE_SG_OBJECT_POOL(igProjectionMatrixAttrPool, Attrs::igProjectionMatrixAttr)
IG_DEFINE_SG_OBJECT_POOL(igVertexBlendMatrixAttrPool, Attrs::igVertexBlendMatrixAttr)
IG_DEFINE_SG_OBJECT_POOL(igVertexBlendMatrixListAttrPool, Attrs::igVertexBlendMatrixListAttr)
IG_DEFINE_SG_OBJECT_POOL(igMatrixObjectPool, Utils::igMatrixObject)
IG_DEFINE_SG_OBJECT_POOL(igTextureMatrixAttrPool, Attrs::igTextureMatrixAttr)
IG_DEFINE_SG_OBJECT_POOL(igBlendMatricesAttrPool, Attrs::igBlendMatricesAttr)
IG_DEFINE_SG_OBJECT_POOL(igShaderParametersAttrPool, Attrs::igShaderParametersAttr)

}  // namespace Gap::Sg
