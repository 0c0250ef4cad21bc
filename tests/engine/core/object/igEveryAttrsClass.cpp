// The attribute library's classes, for the tests of the registry as a whole.
#include <iterator>

#include "engine/attrs/igASPClutTextureBindAttr.h"
#include "engine/attrs/igASPEnvMapAttr.h"
#include "engine/attrs/igASPExpandMeshAttr.h"
#include "engine/attrs/igASPGlossMapAttr.h"
#include "engine/attrs/igASPLookupTextureBindAttr.h"
#include "engine/attrs/igASPMaterialAttr.h"
#include "engine/attrs/igASPNormalMapConfigAttr.h"
#include "engine/attrs/igASPParallaxMapAttr.h"
#include "engine/attrs/igASPReceiveShadowStateAttr.h"
#include "engine/attrs/igASPRimSpecularAttr.h"
#include "engine/attrs/igASPSwayAttr.h"
#include "engine/attrs/igASPTextureCoordSourceAttr.h"
#include "engine/attrs/igASPTextureFunctionAttr.h"
#include "engine/attrs/igASPWaterAttr.h"
#include "engine/attrs/igAlphaFunctionAttr.h"
#include "engine/attrs/igAlphaStateAttr.h"
#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrDefaultManager.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrPool.h"
#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igClearAttr.h"
#include "engine/attrs/igClippingStateAttr.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/attrs/igColorMaskAttr.h"
#include "engine/attrs/igColorScalerStateAttr.h"
#include "engine/attrs/igCopyRenderDestinationAttr.h"
#include "engine/attrs/igCullDepthAttrs.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igDitherStateAttr.h"
#include "engine/attrs/igDrawableAttr.h"
#include "engine/attrs/igFogAttrs.h"
#include "engine/attrs/igGeometryAttr.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igGeometryMaskAttr.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMacroTextureRegionAttrs.h"
#include "engine/attrs/igMaterialAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igMipMapAttrs.h"
#include "engine/attrs/igMorphedGeometryAttr2.h"
#include "engine/attrs/igOtherStateAttrs.h"
#include "engine/attrs/igPatchAttrs.h"
#include "engine/attrs/igPipelineModeAttrs.h"
#include "engine/attrs/igPixelShaderAttr.h"
#include "engine/attrs/igPolygonModeAttr.h"
#include "engine/attrs/igRenderDestinationAttr.h"
#include "engine/attrs/igSceneAmbientColorAttr.h"
#include "engine/attrs/igScissorAttrs.h"
#include "engine/attrs/igShadeModelAttr.h"
#include "engine/attrs/igShaderConstantData.h"
#include "engine/attrs/igShaderParametersAttr.h"
#include "engine/attrs/igSpriteAttr2.h"
#include "engine/attrs/igStencilAttrs.h"
#include "engine/attrs/igSubTextureBindAttr.h"
#include "engine/attrs/igTessellationStateAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureCubeAttr.h"
#include "engine/attrs/igTextureFunctionAttrs.h"
#include "engine/attrs/igTextureInfo.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTextureOverrideAttrs.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/attrs/igTextureUnloadAttr.h"
#include "engine/attrs/igTimeAttr.h"
#include "engine/attrs/igVertexBlendAttrs.h"
#include "engine/attrs/igVertexShaderAttrs.h"
#include "engine/attrs/igViewMatrixHintAttr.h"
#include "engine/attrs/igViewportAttr.h"
#include "engine/attrs/igVisualAttribute.h"
#include "engine/attrs/igVolumeListAttr.h"
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Attrs;

// Holds getter functions rather than meta objects, so building the table asks for no class; a meta
// object is obtained when igEveryClass.cpp calls an entry. A new class needs its header above and
// a line here, while the count follows by itself. Headers and entries do not pair up one to one,
// since some headers declare several classes: igAttrListPool, for one, has no header of its own. A
// class left out is not brought in by igRunWithEveryClass, and igLibraryOf finds no "attrs" entry
// for it.
const igMetaGetter kAttrsClasses[] = {
    &igASPClutTextureBindAttr::getClassMeta,
    &igASPEnvMapAttr::getClassMeta,
    &igASPExpandMeshAttr::getClassMeta,
    &igASPGlossMapAttr::getClassMeta,
    &igASPLookupTextureBindAttr::getClassMeta,
    &igASPMaterialAttr::getClassMeta,
    &igASPNormalMapConfigAttr::getClassMeta,
    &igASPParallaxMapAttr::getClassMeta,
    &igASPReceiveShadowStateAttr::getClassMeta,
    &igASPRimSpecularAttr::getClassMeta,
    &igASPSwayAttr::getClassMeta,
    &igASPTextureCoordSourceAttr::getClassMeta,
    &igASPTextureFunctionAttr::getClassMeta,
    &igASPWaterAttr::getClassMeta,
    &igAlphaFunctionAttr::getClassMeta,
    &igAlphaStateAttr::getClassMeta,
    &igAttrListPool::getClassMeta,
    &igAttrListList::getClassMeta,
    &igNonRefCountedAttrList::getClassMeta,
    &igAttrList::getClassMeta,
    &igAttr::getClassMeta,
    &igAttrDefaultManager::getClassMeta,
    &igAttrPool::getClassMeta,
    &igTextureList::getClassMeta,
    &igPixelShaderAttrList::getClassMeta,
    &igVertexShaderAttrList::getClassMeta,
    &igGeometryAttr2List::getClassMeta,
    &igGeometryAttrList::getClassMeta,
    &igBlendFunctionAttr::getClassMeta,
    &igBlendMatricesAttr::getClassMeta,
    &igBlendMatrixPaletteAttrList::getClassMeta,
    &igBlendMatrixPaletteAttr::getClassMeta,
    &igBlendStateAttr::getClassMeta,
    &igBlendingControlStateAttr::getClassMeta,
    &igBlendingCorrectionStateAttr::getClassMeta,
    &igClearAttr::getClassMeta,
    &igClippingStateAttr::getClassMeta,
    &igColorAttr::getClassMeta,
    &igColorMaskAttr::getClassMeta,
    &igColorScalerStateAttr::getClassMeta,
    &igCopyRenderDestinationAttr::getClassMeta,
    &igCullFaceAttr::getClassMeta,
    &igDecalAttr::getClassMeta,
    &igDepthFunctionAttr::getClassMeta,
    &igDepthStateAttr::getClassMeta,
    &igDepthWriteStateAttr::getClassMeta,
    &igDestinationAlphaAttr::getClassMeta,
    &igDestinationAlphaFunctionAttr::getClassMeta,
    &igDestinationAlphaStateAttr::getClassMeta,
    &igDisplayListAttr::getClassMeta,
    &igDitherStateAttr::getClassMeta,
    &igDrawableAttrList::getClassMeta,
    &igDrawableAttr::getClassMeta,
    &igFogAttr::getClassMeta,
    &igFogStateAttr::getClassMeta,
    &igGenericAttrDefaultManager::getClassMeta,
    &igGeometryAttr::getClassMeta,
    &igGeometryAttr1_5::getClassMeta,
    &igGeometryAttr2::getClassMeta,
    &igGeometryMaskAttr::getClassMeta,
    &igLightList::getClassMeta,
    &igLightAttr::getClassMeta,
    &igLightStateAttrList::getClassMeta,
    &igLightStateAttr::getClassMeta,
    &igLightingStateAttr::getClassMeta,
    &igLineWidthAttr::getClassMeta,
    &igMacroTextureRegionAttr::getClassMeta,
    &igMacroTextureRegionAttr1_5::getClassMeta,
    &igMaterialAttr::getClassMeta,
    &igMaterialModeAttr::getClassMeta,
    &igMaterialSpecularStateAttr::getClassMeta,
    &igMatrixOptStateAttr::getClassMeta,
    &igMipMapAttr::getClassMeta,
    &igMipMapParametersAttr::getClassMeta,
    &igModelViewMatrixAttrList::getClassMeta,
    &igModelViewMatrixAttr::getClassMeta,
    &igMorphedGeometryAttr2::getClassMeta,
    &igMorphVertexArrayList::getClassMeta,
    &igMultiPassStateAttr::getClassMeta,
    &igMultiSampleStateAttr::getClassMeta,
    &igNormalizeNormalsStateAttr::getClassMeta,
    &igPatchAttr::getClassMeta,
    &igPatchTesselationAttr::getClassMeta,
    &igPipelineModeAttr::getClassMeta,
    &igPixelPipelineModeAttr::getClassMeta,
    &igPixelShaderAttr::getClassMeta,
    &igPixelShaderBindAttr::getClassMeta,
    &igPixelShaderInfo::getClassMeta,
    &igPolygonModeAttr::getClassMeta,
    &igProjectionMatrixAttr::getClassMeta,
    &igRenderDestinationAttr::getClassMeta,
    &igSceneAmbientColorAttr::getClassMeta,
    &igScissorAttr::getClassMeta,
    &igScissorTypeAttr::getClassMeta,
    &igSetRenderDestinationAttr::getClassMeta,
    &igShadeModelAttr::getClassMeta,
    &igShaderParametersAttr::getClassMeta,
    &igShaderConstantMatrixList::getClassMeta,
    &igShaderConstantVectorList::getClassMeta,
    &igShaderConstantMatrix::getClassMeta,
    &igShaderConstantBoolList::getClassMeta,
    &igShaderConstantBool::getClassMeta,
    &igShaderConstantInteger::getClassMeta,
    &igShaderConstantVector::getClassMeta,
    &igShaderConstantDataListList::getClassMeta,
    &igShaderConstantDataList::getClassMeta,
    &igShaderConstantData::getClassMeta,
    &igSpriteAttr2::getClassMeta,
    &igStencilFunctionAttr::getClassMeta,
    &igStencilStateAttr::getClassMeta,
    &igSubTextureBindAttr::getClassMeta,
    &igTessellationStateAttr::getClassMeta,
    &igTexGenMatrixAttr::getClassMeta,
    &igTextureAddressModeAttr::getClassMeta,
    &igTextureAttr::getClassMeta,
    &igImageMipMapList::getClassMeta,
    &igTextureBindAttr::getClassMeta,
    &igTextureBindAttr1_5::getClassMeta,
    &igTextureCoordSourceAttr::getClassMeta,
    &igTextureCubeAttr::getClassMeta,
    &igTextureFilterAttr::getClassMeta,
    &igTextureFunctionAlphaAttr::getClassMeta,
    &igTextureFunctionAttr::getClassMeta,
    &igTextureInfo::getClassMeta,
    &igTextureMatrixAttrList::getClassMeta,
    &igTextureMatrixAttr::getClassMeta,
    &igTextureMatrixStateAttr::getClassMeta,
    &igTextureStateAttr::getClassMeta,
    &igTextureUnloadAttr::getClassMeta,
    &igTextureWrapAttr::getClassMeta,
    &igTimeAttr::getClassMeta,
    &igVertexBlendMatrixAttrList::getClassMeta,
    &igVertexBlendMatrixAttr::getClassMeta,
    &igVertexBlendMatrixListAttr::getClassMeta,
    &igVertexBlendStateAttr::getClassMeta,
    &igVertexPipelineModeAttr::getClassMeta,
    &igVertexShaderAttr::getClassMeta,
    &igVertexShaderBindAttr::getClassMeta,
    &igVertexShaderInfo::getClassMeta,
    &igViewMatrixHintAttr::getClassMeta,
    &igViewportAttr::getClassMeta,
    &igVisualAttributeList::getClassMeta,
    &igVisualAttribute::getClassMeta,
    &igVisualContextAttrDefaultManager::getClassMeta,
    &igVolumeListAttrList::getClassMeta,
    &igVolumeListAttr::getClassMeta,
};

}  // namespace

// The table is private to this file, and this function is how igEveryLibrary reaches it. The
// result points into the static array, so it stays valid for the whole program and the caller has
// nothing to free. The size must be taken here, where the array type is still known, because
// std::size does not accept the bare pointer that callers get. The cast gives the int that their
// loops count with. The name "attrs" is what igLibraryOf returns for a class in this table.
igLibraryClasses igAttrsLibraryClasses() {
  return {"attrs", kAttrsClasses, static_cast<int>(std::size(kAttrsClasses))};
}

}  // namespace Gap::Core::testing
