/*
 * Ties the attribute library's classes together for registration. igAttrsLibraryGuard is the hook
 * that the class definitions name as their library guard, and it brings in the graphics library
 * this one depends on. igRegisterAttrsClasses walks the full catalogue and registers class by
 * class. The order of that walk has an effect beyond tidiness, because igAttr numbers its concrete
 * subclasses as they register.
 */
#include "engine/attrs/igAttrsLibrary.h"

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
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Attrs {

// May be reached from many class definitions, so all calls after the first return at once.
void igAttrsLibraryGuard() {
  static bool registered = false;
  if (registered) return;
  // Set before the call below, so that a call coming back here while the graphics library
  // registers returns at once instead of recursing.
  registered = true;
  // Attribute classes refer to graphics types, such as the igVisualContext held by
  // igVisualContextAttrDefaultManager, so that library is brought in along with this one.
  Gfx::igGfxLibraryGuard();
}

// Adding, moving or removing a concrete attribute class shifts the type indices of those that
// register after it. Attributes read from files are not affected, since userResolve takes the
// index from the class again. Code should get an index from the meta object or from
// _cachedAttrIndex and not write it as a constant.
void igRegisterAttrsClasses() {
  // The catalogue: classes grouped by the unit that defines them, the units
  // in ascending ASCII order of their names, a unit's classes in its order.
  igASPClutTextureBindAttr::registerClass();
  igASPEnvMapAttr::registerClass();
  igASPExpandMeshAttr::registerClass();
  igASPGlossMapAttr::registerClass();
  igASPLookupTextureBindAttr::registerClass();
  igASPMaterialAttr::registerClass();
  igASPNormalMapConfigAttr::registerClass();
  igASPParallaxMapAttr::registerClass();
  igASPReceiveShadowStateAttr::registerClass();
  igASPRimSpecularAttr::registerClass();
  igASPSwayAttr::registerClass();
  igASPTextureCoordSourceAttr::registerClass();
  igASPTextureFunctionAttr::registerClass();
  igASPWaterAttr::registerClass();
  // In ASCII, capitals come before small letters: 'S' is 0x53 and 'l' is 0x6C, so the igASP
  // classes precede igAlphaFunctionAttr.
  igAlphaFunctionAttr::registerClass();
  igAlphaStateAttr::registerClass();
  // These list classes name igAttr or igAttrList as their element, and an element class registers
  // along with its list, so igAttr can already be registered when its own line is reached.
  igAttrListPool::registerClass();
  igAttrListList::registerClass();
  igNonRefCountedAttrList::registerClass();
  igAttrList::registerClass();
  igAttr::registerClass();
  // Abstract base of the two default managers. They are defined in the same source file but
  // registered much further down, each at the place of its own name.
  igAttrDefaultManager::registerClass();
  // Registers the class without building the pool; the shared instance appears at the first
  // getInstance call and is dropped by a Core callback.
  igAttrPool::registerClass();
  // The next five lists stand well ahead of their element classes. As a list brings its element
  // class with it, igTextureAttr registers here rather than at its own line, and takes its type
  // index at this point too.
  igTextureList::registerClass();
  igPixelShaderAttrList::registerClass();
  igVertexShaderAttrList::registerClass();
  igGeometryAttr2List::registerClass();
  igGeometryAttrList::registerClass();
  igBlendFunctionAttr::registerClass();
  igBlendMatricesAttr::registerClass();
  // The list again comes before its element, as it does for the drawable, light, matrix and volume
  // lists below.
  igBlendMatrixPaletteAttrList::registerClass();
  igBlendMatrixPaletteAttr::registerClass();
  igBlendStateAttr::registerClass();
  igBlendingControlStateAttr::registerClass();
  igBlendingCorrectionStateAttr::registerClass();
  igClearAttr::registerClass();
  igClippingStateAttr::registerClass();
  igColorAttr::registerClass();
  igColorMaskAttr::registerClass();
  igColorScalerStateAttr::registerClass();
  igCopyRenderDestinationAttr::registerClass();
  igCullFaceAttr::registerClass();
  igDecalAttr::registerClass();
  igDepthFunctionAttr::registerClass();
  igDepthStateAttr::registerClass();
  igDepthWriteStateAttr::registerClass();
  igDestinationAlphaAttr::registerClass();
  igDestinationAlphaFunctionAttr::registerClass();
  igDestinationAlphaStateAttr::registerClass();
  igDisplayListAttr::registerClass();
  igDitherStateAttr::registerClass();
  igDrawableAttrList::registerClass();
  igDrawableAttr::registerClass();
  igFogAttr::registerClass();
  igFogStateAttr::registerClass();
  // Sorted under its own name, away from igAttrDefaultManager, its base class.
  igGenericAttrDefaultManager::registerClass();
  // A name that is the beginning of others comes first, then digits by value: igGeometryAttr,
  // igGeometryAttr1_5, igGeometryAttr2. igGeometryMaskAttr follows since 'M' sorts after 'A'.
  igGeometryAttr::registerClass();
  igGeometryAttr1_5::registerClass();
  igGeometryAttr2::registerClass();
  igGeometryMaskAttr::registerClass();
  // The elements of this list and of igLightStateAttrList are both on the shared pool's
  // never-shared list, so findOrInsert hands such attributes back as they are.
  igLightList::registerClass();
  igLightAttr::registerClass();
  igLightStateAttrList::registerClass();
  igLightStateAttr::registerClass();
  igLightingStateAttr::registerClass();
  igLineWidthAttr::registerClass();
  igMacroTextureRegionAttr::registerClass();
  igMacroTextureRegionAttr1_5::registerClass();
  igMaterialAttr::registerClass();
  igMaterialModeAttr::registerClass();
  igMaterialSpecularStateAttr::registerClass();
  igMatrixOptStateAttr::registerClass();
  igMipMapAttr::registerClass();
  igMipMapParametersAttr::registerClass();
  igModelViewMatrixAttrList::registerClass();
  igModelViewMatrixAttr::registerClass();
  igMorphedGeometryAttr2::registerClass();
  // By its own name it would precede igMorphedGeometryAttr2, as 'V' sorts before 'e'; the unit a
  // class belongs to decides its place, not the class name.
  igMorphVertexArrayList::registerClass();
  igMultiPassStateAttr::registerClass();
  igMultiSampleStateAttr::registerClass();
  igNormalizeNormalsStateAttr::registerClass();
  igPatchAttr::registerClass();
  igPatchTesselationAttr::registerClass();
  igPipelineModeAttr::registerClass();
  igPixelPipelineModeAttr::registerClass();
  igPixelShaderAttr::registerClass();
  igPixelShaderBindAttr::registerClass();
  igPixelShaderInfo::registerClass();
  igPolygonModeAttr::registerClass();
  igProjectionMatrixAttr::registerClass();
  igRenderDestinationAttr::registerClass();
  igSceneAmbientColorAttr::registerClass();
  igScissorAttr::registerClass();
  igScissorTypeAttr::registerClass();
  igSetRenderDestinationAttr::registerClass();
  igShadeModelAttr::registerClass();
  igShaderParametersAttr::registerClass();
  // The igShaderConstant classes follow igShaderParametersAttr although 'C' sorts before 'P', for
  // the same reason. Check the unit before moving a line that looks out of order.
  igShaderConstantMatrixList::registerClass();
  igShaderConstantVectorList::registerClass();
  igShaderConstantMatrix::registerClass();
  igShaderConstantBoolList::registerClass();
  igShaderConstantBool::registerClass();
  igShaderConstantInteger::registerClass();
  igShaderConstantVector::registerClass();
  igShaderConstantDataListList::registerClass();
  igShaderConstantDataList::registerClass();
  igShaderConstantData::registerClass();
  igSpriteAttr2::registerClass();
  igStencilFunctionAttr::registerClass();
  igStencilStateAttr::registerClass();
  igSubTextureBindAttr::registerClass();
  igTessellationStateAttr::registerClass();
  igTexGenMatrixAttr::registerClass();
  igTextureAddressModeAttr::registerClass();
  igTextureAttr::registerClass();
  // Placed directly after igTextureAttr for the same reason, not under the letter I.
  igImageMipMapList::registerClass();
  igTextureBindAttr::registerClass();
  igTextureBindAttr1_5::registerClass();
  igTextureCoordSourceAttr::registerClass();
  igTextureCubeAttr::registerClass();
  igTextureFilterAttr::registerClass();
  igTextureFunctionAlphaAttr::registerClass();
  igTextureFunctionAttr::registerClass();
  igTextureInfo::registerClass();
  igTextureMatrixAttrList::registerClass();
  igTextureMatrixAttr::registerClass();
  igTextureMatrixStateAttr::registerClass();
  igTextureStateAttr::registerClass();
  igTextureUnloadAttr::registerClass();
  igTextureWrapAttr::registerClass();
  igTimeAttr::registerClass();
  // Three similar names: igVertexBlendMatrixAttrList is the object list from igAttrLists.cpp,
  // igVertexBlendMatrixAttr is its element class, and igVertexBlendMatrixListAttr is a separate
  // class, not a list defined there.
  igVertexBlendMatrixAttrList::registerClass();
  igVertexBlendMatrixAttr::registerClass();
  igVertexBlendMatrixListAttr::registerClass();
  igVertexBlendStateAttr::registerClass();
  igVertexPipelineModeAttr::registerClass();
  igVertexShaderAttr::registerClass();
  igVertexShaderBindAttr::registerClass();
  igVertexShaderInfo::registerClass();
  igViewMatrixHintAttr::registerClass();
  igViewportAttr::registerClass();
  igVisualAttributeList::registerClass();
  igVisualAttribute::registerClass();
  // The other concrete default manager; its base class was registered near the top.
  igVisualContextAttrDefaultManager::registerClass();
  // The list of igVolumeListAttr objects. The first "List" belongs to the element's name, the last
  // one marks the container.
  igVolumeListAttrList::registerClass();
  igVolumeListAttr::registerClass();
}

}  // namespace Gap::Attrs
