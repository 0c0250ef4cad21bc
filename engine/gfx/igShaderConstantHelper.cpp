/*
 * Describes the shader constant helper and its handle pool to the object model; the pool retypes
 * its inherited `_data` field so that its elements are plain structures.
 */
#include "engine/gfx/igShaderConstantHelper.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringIntHashTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igMathLists.h"

namespace Gap::Gfx {

using namespace Core;

// The context reference is uncounted, so the helper does not keep its context alive and must not
// use it after the context is gone. Being transient, it has to be set again after loading.
IG_FIELDS(igShaderConstantHelper) = {
    IG_FIELD(igObjectRefMetaField, _constantIndexMap).constructed(),
    IG_FIELD(igObjectRefMetaField, _constantList).constructed(),
    IG_FIELD(igObjectRefMetaField, _vectorScratch).constructed(),
    IG_FIELD(igObjectRefMetaField, _matrixScratch).constructed(),
    IG_FIELD(igObjectRefMetaField, _visualContext).uncounted().transient(),
};
IG_DEFINE_META(igShaderConstantHelper, Core::igObject, .abstract = true, .fields = &igShaderConstantHelper::_fields,
               .libraryGuard = &igGfxLibraryGuard)

IG_FIELDS(igVCConstantHandlePool) = {
    IG_INHERITED(Core::igMemoryRefMetaField, _data).element<Core::igStructMetaField>(),
};
IG_DEFINE_META(igVCConstantHandlePool, Core::igHandlePool, .fields = &igVCConstantHandlePool::_fields,
               .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
