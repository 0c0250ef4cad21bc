#include "engine/gfx/igShaderConstantHelper.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igShaderConstantHelper, Core::igObject, .abstract = true, .libraryGuard = &igGfxLibraryGuard)

IG_FIELDS(igVCConstantHandlePool) = {
    IG_INHERITED(Core::igMemoryRefMetaField, _data).element<Core::igStructMetaField>(),
};
IG_DEFINE_META(igVCConstantHandlePool, Core::igHandlePool, .fields = &igVCConstantHandlePool::_fields,
               .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
