// The graphics library's classes, for the tests of the registry as a whole.
#include <iterator>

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
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Gfx;

// The table holds the address of each class's static getClassMeta, so filling it calls no getter
// and needs no object of the class. Entries run alphabetically, ignoring case, except that
// igPSPTextureManager stands ahead of igPngLoader, apart from the other igPSP classes; look there
// before adding it again. The console classes (igPSP, PS3, Wii, Xbox and the rest) are under no
// #if, so the test binary must compile and link them on whatever platform it is built for. A class
// that only inherits getClassMeta would still compile here, but its entry would then be the base's
// getter and list the base twice.
const igMetaGetter kGfxClasses[] = {
    &igAssetTexture::getClassMeta,
    &igBlendEquationExt::getClassMeta,
    &igCapabilityManager::getClassMeta,
    &igClut::getClassMeta,
    &igDdsLoader::getClassMeta,
    &igDecalExt::getClassMeta,
    &igDisableExt::getClassMeta,
    &igExternalImageEntry::getClassMeta,
    &igFileCapabilityManager::getClassMeta,
    &igGamecubeCapabilityManager::getClassMeta,
    &igGenericCapabilityManager::getClassMeta,
    &igGfxShaderConstant::getClassMeta,
    &igGfxShaderConstantList::getClassMeta,
    &igGfxShaderDefine::getClassMeta,
    &igGfxShaderDefineList::getClassMeta,
    &igGfxStateModifierList::getClassMeta,
    &igImage::getClassMeta,
    &igImageConvert::getClassMeta,
    &igImageConverter::getClassMeta,
    &igImageConverterA_8::getClassMeta,
    &igImageConverterHelper::getClassMeta,
    &igImageConverterInfo::getClassMeta,
    &igImageConverterL_8::getClassMeta,
    &igImageConverterLa_44_8::getClassMeta,
    &igImageConverterLa_88_16::getClassMeta,
    &igImageConverterList::getClassMeta,
    &igImageConverterRgb_565_16::getClassMeta,
    &igImageConverterRgb_888_24::getClassMeta,
    &igImageConverterRgba_128f::getClassMeta,
    &igImageConverterRgba_4444_16::getClassMeta,
    &igImageConverterRgba_5551_16::getClassMeta,
    &igImageConverterRgba_8888_32::getClassMeta,
    &igImageConverterRgba_Dxn::getClassMeta,
    &igImageConverterRgba_Dxt1::getClassMeta,
    &igImageConverterRgba_Dxt3::getClassMeta,
    &igImageConverterRgba_Dxt5::getClassMeta,
    &igImageConverterTileRgba_5553_16_GAMECUBE::getClassMeta,
    &igImageConverterTileX_4::getClassMeta,
    &igImageConverterTileX_4_PSX2::getClassMeta,
    &igImageConverterTileX_8::getClassMeta,
    &igImageConverterTileX_8_PSX2::getClassMeta,
    &igImageConverterX_4::getClassMeta,
    &igImageConverterX_8::getClassMeta,
    &igImageInfo::getClassMeta,
    &igImageList::getClassMeta,
    &igImageLoader::getClassMeta,
    &igImageRefResolver::getClassMeta,
    &igImageSaver::getClassMeta,
    &igImageUtils::getClassMeta,
    &igIndexArray::getClassMeta,
    &igLineWidthExt::getClassMeta,
    &igMatrix44fPointerList::getClassMeta,
    &igMemoryImage::getClassMeta,
    &igMultiTextureExt::getClassMeta,
    &igPSPTextureManager::getClassMeta,
    &igPngLoader::getClassMeta,
    &igPngSaver::getClassMeta,
    &igPrimLengthArray1_1::getClassMeta,
    &igPrimLengthArray::getClassMeta,
    &igPS3CapabilityManager::getClassMeta,
    &igPSPAssetTexture::getClassMeta,
    &igPSPBlendEquationExt::getClassMeta,
    &igPSPCapabilityManager::getClassMeta,
    &igPSPClut::getClassMeta,
    &igPSPDecalExt::getClassMeta,
    &igPSPDisableExt::getClassMeta,
    &igPSPImage::getClassMeta,
    &igPSPImageConvert::getClassMeta,
    &igPSPImageUtils::getClassMeta,
    &igPSPIndexArray::getClassMeta,
    &igPSPMultiTextureExt::getClassMeta,
    &igPSPSpriteArray2::getClassMeta,
    &igPSPVertexArray1_1::getClassMeta,
    &igPSPVertexArray2::getClassMeta,
    &igPSPVertexStream::getClassMeta,
    &igPSPVisualContext::getClassMeta,
    &igPsx2CapabilityManager::getClassMeta,
    &igRenderListMapList::getClassMeta,
    &igRenderListMapMetaField::getClassMeta,
    &igScissorExt::getClassMeta,
    &igShaderConstantHelper::getClassMeta,
    &igSpriteArray2::getClassMeta,
    &igSpriteArray2List::getClassMeta,
    &igTextureLoader::getClassMeta,
    &igTextureLoaderImage::getClassMeta,
    &igTextureLoaderPng::getClassMeta,
    &igTextureLoaderTga::getClassMeta,
    &igTextureLoaderTxb::getClassMeta,
    &igTextureManager::getClassMeta,
    &igTextureSamplerSource::getClassMeta,
    &igTextureSamplerSourceList::getClassMeta,
    &igTgaLoader::getClassMeta,
    &igTgaSaver::getClassMeta,
    &igTrackedElementList::getClassMeta,
    &igTrackedElementMetaField::getClassMeta,
    &igUnsignedCharAlignedList::getClassMeta,
    &igUnsignedIntAlignedList::getClassMeta,
    &igUserUCodeExt::getClassMeta,
    &igVCConstantHandlePool::getClassMeta,
    &igVertexArray1_1::getClassMeta,
    &igVertexArray2::getClassMeta,
    &igVertexArray2Helper::getClassMeta,
    &igVertexArray2List::getClassMeta,
    &igVertexArray::getClassMeta,
    &igVertexArrayList::getClassMeta,
    &igVertexData::getClassMeta,
    &igVertexDataList::getClassMeta,
    &igVertexStream::getClassMeta,
    &igVisualContext::getClassMeta,
    &igVisualContextCapabilityManager::getClassMeta,
    &igVisualContextList::getClassMeta,
    &igWiiCapabilityManager::getClassMeta,
    &igXboxCapabilityManager::getClassMeta,
    &igXenonCapabilityManager::getClassMeta,
};

}  // namespace

// Hands out a view of the table, not a copy: the struct is returned by value, but its pointer
// leads to the static array above, which lives as long as the program and must not be freed. The
// array has no end marker, and its length is lost once it is passed as a pointer, so a caller has
// to walk from 0 to count - 1. std::size takes the count from the array itself, so an added or
// removed line needs no change here; the cast is there because count is an int and std::size gives
// a size_t.
igLibraryClasses igGfxLibraryClasses() { return {"gfx", kGfxClasses, static_cast<int>(std::size(kGfxClasses))}; }

}  // namespace Gap::Core::testing
