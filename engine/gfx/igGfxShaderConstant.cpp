#include "engine/gfx/igGfxShaderConstant.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

namespace {
const Core::igClassFunction kShaderConstantListDependencies[] = {&igGfxShaderConstant::registerClass, nullptr};
const Core::igClassFunction kShaderDefineListDependencies[] = {&igGfxShaderDefine::registerClass, nullptr};
}  // namespace

IG_DEFINE_META(igGfxShaderConstant, Core::igNamedObject, .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igGfxShaderConstantList, Core::igObjectList, .dependencies = kShaderConstantListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
Core::igMetaObject* igGfxShaderConstantList::getElementMeta() { return igGfxShaderConstant::_Meta; }

IG_DEFINE_META(igGfxShaderDefine, Core::igNamedObject, .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igGfxShaderDefineList, Core::igObjectList, .dependencies = kShaderDefineListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
Core::igMetaObject* igGfxShaderDefineList::getElementMeta() { return igGfxShaderDefine::_Meta; }

IG_DEFINE_META(igGfxStateModifierList, Core::igDataList, .libraryGuard = &igGfxLibraryGuard)
int igGfxStateModifierList::getElementSize() { return kElementSize; }
void igGfxStateModifierList::trimMemory() { trimToCount(kElementSize); }

}  // namespace Gap::Gfx
