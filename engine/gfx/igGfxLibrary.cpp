/*
 * Registers the graphics classes with the object model in two stages. A small early group sits
 * behind a run-once guard, and a long catalogue then names the classes one by one, the early group
 * included. The start-up entry puts the Core and math registrations ahead of both. The only state
 * kept here is the guard's flag; the catalogue keeps none and relies on each class to recognise
 * that it is already registered. Enumerations have no rows, since they are reached through their
 * getters.
 */
#include "engine/gfx/igGfxLibrary.h"

#include "engine/core/services/igCoreLibrary.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/context/igVisualContextList.h"
#include "engine/gfx/geometry/igAlignedLists.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igPrimLengthArray1_1.h"
#include "engine/gfx/geometry/igSpriteArray2.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/geometry/igVertexArray2Helper.h"
#include "engine/gfx/geometry/igVertexStream.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/igContextExtensions.h"
#include "engine/gfx/igGfxShaderConstant.h"
#include "engine/gfx/igRenderListMapList.h"
#include "engine/gfx/igShaderConstantHelper.h"
#include "engine/gfx/igTrackedElementList.h"
#include "engine/gfx/image/converters/igImageConverterA_8.h"
#include "engine/gfx/image/converters/igImageConverterL_8.h"
#include "engine/gfx/image/converters/igImageConverterLa_44_8.h"
#include "engine/gfx/image/converters/igImageConverterLa_88_16.h"
#include "engine/gfx/image/converters/igImageConverterRgb_565_16.h"
#include "engine/gfx/image/converters/igImageConverterRgb_888_24.h"
#include "engine/gfx/image/converters/igImageConverterRgba_128f.h"
#include "engine/gfx/image/converters/igImageConverterRgba_4444_16.h"
#include "engine/gfx/image/converters/igImageConverterRgba_5551_16.h"
#include "engine/gfx/image/converters/igImageConverterRgba_8888_32.h"
#include "engine/gfx/image/converters/igImageConverterRgba_Dxn.h"
#include "engine/gfx/image/converters/igImageConverterRgba_Dxt1.h"
#include "engine/gfx/image/converters/igImageConverterRgba_Dxt3.h"
#include "engine/gfx/image/converters/igImageConverterRgba_Dxt5.h"
#include "engine/gfx/image/converters/igImageConverterTileRgba_5553_16_GAMECUBE.h"
#include "engine/gfx/image/converters/igImageConverterTileX_4.h"
#include "engine/gfx/image/converters/igImageConverterTileX_4_PSX2.h"
#include "engine/gfx/image/converters/igImageConverterTileX_8.h"
#include "engine/gfx/image/converters/igImageConverterTileX_8_PSX2.h"
#include "engine/gfx/image/converters/igImageConverterX_4.h"
#include "engine/gfx/image/converters/igImageConverterX_8.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igDdsLoader.h"
#include "engine/gfx/image/igExternalImageEntry.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConvert.h"
#include "engine/gfx/image/igImageConverter.h"
#include "engine/gfx/image/igImageConverterHelper.h"
#include "engine/gfx/image/igImageConverterInfo.h"
#include "engine/gfx/image/igImageConverterList.h"
#include "engine/gfx/image/igImageInfo.h"
#include "engine/gfx/image/igImageList.h"
#include "engine/gfx/image/igImageLoader.h"
#include "engine/gfx/image/igImageRefResolver.h"
#include "engine/gfx/image/igImageSaver.h"
#include "engine/gfx/image/igImageUtils.h"
#include "engine/gfx/image/igMemoryImage.h"
#include "engine/gfx/image/igPngLoader.h"
#include "engine/gfx/image/igPngSaver.h"
#include "engine/gfx/image/igTgaLoader.h"
#include "engine/gfx/image/igTgaSaver.h"
#include "engine/gfx/psp/igPSPAssetTexture.h"
#include "engine/gfx/psp/igPSPClut.h"
#include "engine/gfx/psp/igPSPContextExtensions.h"
#include "engine/gfx/psp/igPSPImage.h"
#include "engine/gfx/psp/igPSPImageConvert.h"
#include "engine/gfx/psp/igPSPImageUtils.h"
#include "engine/gfx/psp/igPSPIndexArray.h"
#include "engine/gfx/psp/igPSPSpriteArray2.h"
#include "engine/gfx/psp/igPSPTextureManager.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/gfx/texture/igAssetTexture.h"
#include "engine/gfx/texture/igTextureLoader.h"
#include "engine/gfx/texture/igTextureLoaderPng.h"
#include "engine/gfx/texture/igTextureLoaderTga.h"
#include "engine/gfx/texture/igTextureManager.h"
#include "engine/gfx/texture/igTextureSamplerSource.h"
#include "engine/math/igMathSetup.h"

namespace Gap::Gfx {

// The function-local flag starts false and is never reset, so the group is walked once per run.
// There is no result to check: a caller cannot tell the first call from a later one.
void igGfxLibraryGuard() {
  static bool registered = false;
  if (registered) return;
  // The flag must be set before the first registration, not after the last. Each class below calls
  // this guard from its own registration: igBlendEquationExt::registerClass() comes back in here,
  // finds the flag true and returns, then registers itself. With the flag set at the end, that
  // inner call would start the group again and recurse without end.
  registered = true;
  igBlendEquationExt::registerClass();
  igDecalExt::registerClass();
  igDisableExt::registerClass();
  // The one member of the group that is not a context extension. It is needed in the early group
  // as much as the others, so keep it here even though the catalogue names it too.
  igExternalImageEntry::registerClass();
  igLineWidthExt::registerClass();
  igMultiTextureExt::registerClass();
  igScissorExt::registerClass();
  igUserUCodeExt::registerClass();
}

// Needs no explicit call to the guard, because the first row triggers it. On a first run
// igPSPAssetTexture's registration enters the guard, the eight early classes register, and only
// then does igPSPAssetTexture itself. The order of the rows is therefore the order of registration
// except where the guard, a parent or a dependency has brought a class in sooner. A new class
// needs both its header above and a row here.
void igGfxLibraryRegister() {
  // The catalogue, platform classes first; each class's own registration
  // runs the guard first and registers its parent before itself. A comment
  // stands for a class whose row its owner adds.
  igPSPAssetTexture::registerClass();
  // The generic extension this class stands in for is already registered by now, through the
  // guard, although its own row comes much later. The same holds for the decal, disable and
  // multitexture rows below.
  igPSPBlendEquationExt::registerClass();
  igPSPClut::registerClass();
  igPSPDecalExt::registerClass();
  igPSPDisableExt::registerClass();
  igPSPImage::registerClass();
  igPSPImageConvert::registerClass();
  igPSPImageUtils::registerClass();
  igPSPIndexArray::registerClass();
  igPSPMultiTextureExt::registerClass();
  igPSPSpriteArray2::registerClass();
  igPSPTextureManager::registerClass();
  igPSPVertexArray1_1::registerClass();
  // No header of this name is included above; the declaration arrives through one of the other
  // headers, so removing an include that looks unrelated can break this row.
  igPSPVertexStream::registerClass();
  igPSPVertexArray2::registerClass();
  igPSPVisualContext::registerClass();
  // The list stands ahead of the descriptor of its records, which its `_data` field names as
  // element type. The pair igTrackedElementList and igTrackedElementMetaField below follows the
  // same order.
  igRenderListMapList::registerClass();
  igRenderListMapMetaField::registerClass();
  igDdsLoader::registerClass();
  igPngLoader::registerClass();
  igPngSaver::registerClass();
  igTgaLoader::registerClass();
  igTgaSaver::registerClass();
  igAssetTexture::registerClass();
  // Already registered by the guard, so this row changes nothing when it is reached. The same is
  // true of the decal, disable, external image entry, line width, multitexture, scissor and user
  // microcode rows: eight in all, matching the guard's eight calls. They keep the catalogue
  // complete, and a class moved out of the guard would still be registered from here.
  igBlendEquationExt::registerClass();
  igCapabilityManager::registerClass();
  igClut::registerClass();
  igDecalExt::registerClass();
  igDisableExt::registerClass();
  igExternalImageEntry::registerClass();
  igFileCapabilityManager::registerClass();
  igGamecubeCapabilityManager::registerClass();
  igGenericCapabilityManager::registerClass();
  igTrackedElementList::registerClass();
  igTrackedElementMetaField::registerClass();
  // The list may precede its element class because it names igGfxShaderConstant::registerClass as
  // a dependency. igGfxShaderDefineList does the same for igGfxShaderDefine.
  igGfxShaderConstantList::registerClass();
  igGfxShaderConstant::registerClass();
  igGfxStateModifierList::registerClass();
  igGfxShaderDefineList::registerClass();
  igGfxShaderDefine::registerClass();
  igTextureSamplerSourceList::registerClass();
  igTextureSamplerSource::registerClass();
  igImageList::registerClass();
  igMemoryImage::registerClass();
  igImage::registerClass();
  igImageConverterTileRgba_5553_16_GAMECUBE::registerClass();
  igImageConverterTileX_4_PSX2::registerClass();
  igImageConverterTileX_8_PSX2::registerClass();
  igImageConverterTileX_4::registerClass();
  igImageConverterTileX_8::registerClass();
  igImageConverterRgba_128f::registerClass();
  igImageConverterRgb_565_16::registerClass();
  igImageConverterRgba_4444_16::registerClass();
  igImageConverterRgba_5551_16::registerClass();
  igImageConverterRgba_Dxn::registerClass();
  igImageConverterRgba_Dxt5::registerClass();
  igImageConverterRgba_Dxt3::registerClass();
  igImageConverterRgba_Dxt1::registerClass();
  igImageConverterRgb_888_24::registerClass();
  igImageConverterA_8::registerClass();
  igImageConverterL_8::registerClass();
  igImageConverterLa_44_8::registerClass();
  igImageConverterLa_88_16::registerClass();
  igImageConverterX_4::registerClass();
  igImageConverterX_8::registerClass();
  igImageConverterRgba_8888_32::registerClass();
  igImageConverterList::registerClass();
  igImageConverter::registerClass();
  igImageConverterHelper::registerClass();
  igImageConverterInfo::registerClass();
  igImageInfo::registerClass();
  igImageRefResolver::registerClass();
  igImageSaver::registerClass();
  igImageLoader::registerClass();
  igImageConvert::registerClass();
  igImageUtils::registerClass();
  igIndexArray::registerClass();
  igLineWidthExt::registerClass();
  igMultiTextureExt::registerClass();
  igPS3CapabilityManager::registerClass();
  igPSPCapabilityManager::registerClass();
  igPrimLengthArray::registerClass();
  igPrimLengthArray1_1::registerClass();
  igPsx2CapabilityManager::registerClass();
  igScissorExt::registerClass();
  igShaderConstantHelper::registerClass();
  // Defined together with igShaderConstantHelper, which holds one of these pools in its
  // `_constantList` field.
  igVCConstantHandlePool::registerClass();
  igSpriteArray2List::registerClass();
  igSpriteArray2::registerClass();
  igTextureLoader::registerClass();
  igTextureLoaderImage::registerClass();
  igTextureLoaderPng::registerClass();
  igTextureLoaderTga::registerClass();
  igTextureLoaderTxb::registerClass();
  igTextureManager::registerClass();
  igUserUCodeExt::registerClass();
  igVertexArrayList::registerClass();
  igVertexArray::registerClass();
  igVertexArray1_1::registerClass();
  igVertexArray2List::registerClass();
  igVertexArray2::registerClass();
  igUnsignedCharAlignedList::registerClass();
  igUnsignedIntAlignedList::registerClass();
  igVertexArray2Helper::registerClass();
  igVertexDataList::registerClass();
  igVertexData::registerClass();
  igVertexStream::registerClass();
  igVisualContextList::registerClass();
  igVisualContext::registerClass();
  igMatrix44fPointerList::registerClass();
  igVisualContextCapabilityManager::registerClass();
  igWiiCapabilityManager::registerClass();
  igXboxCapabilityManager::registerClass();
  igXenonCapabilityManager::registerClass();
}

// Call this before any graphics object is created. The three steps run from the most basic library
// to the one built on it, and none reports a result.
void igRegisterGfxLibraries() {
  // Graphics classes derive from Core classes such as igNamedObject and igDataList, and their
  // fields are described by Core field kinds, so the Core has to come first.
  Core::igRegisterCoreLibrary();
  // Some graphics classes refer to math types: igShaderConstantHelper, for one, holds a vector
  // list and a matrix list that are constructed with it.
  Math::registerMathTypes();
  igGfxLibraryRegister();
}

}  // namespace Gap::Gfx
