#include "engine/gfx/igGfxLibrary.h"

#include "engine/core/services/igCoreLibrary.h"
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
#include "engine/gfx/image/igTgaLoader.h"
#include "engine/gfx/image/igTgaSaver.h"
#include "engine/gfx/psp/igPSPAssetTexture.h"
#include "engine/gfx/psp/igPSPClut.h"
#include "engine/gfx/psp/igPSPImage.h"
#include "engine/gfx/psp/igPSPImageConvert.h"
#include "engine/gfx/psp/igPSPImageUtils.h"
#include "engine/gfx/texture/igAssetTexture.h"
#include "engine/gfx/texture/igTextureSamplerSource.h"
#include "engine/math/igMathSetup.h"

namespace Gap::Gfx {

void igGfxLibraryGuard() {
  static bool registered = false;
  if (registered) return;
  registered = true;
}

void igGfxLibraryRegister() {
  // The catalogue, platform classes first; each class's own registration
  // runs the guard first and registers its parent before itself. A comment
  // stands for a class whose row its owner adds.
  igPSPAssetTexture::registerClass();
  // igPSPBlendEquationExt
  igPSPClut::registerClass();
  // igPSPDecalExt
  // igPSPDisableExt
  igPSPImage::registerClass();
  igPSPImageConvert::registerClass();
  igPSPImageUtils::registerClass();
  // igPSPIndexArray
  // igPSPMultiTextureExt
  // igPSPSpriteArray2
  // igPSPTextureManager
  // igPSPVertexArray1_1
  // igPSPVertexStream
  // igPSPVertexArray2
  // igPSPVisualContext
  // igRenderListMapList
  // igRenderListMapMetaField
  igDdsLoader::registerClass();
  // igPngLoader
  // igPngSaver
  igTgaLoader::registerClass();
  igTgaSaver::registerClass();
  igAssetTexture::registerClass();
  // igBlendEquationExt
  // igCapabilityManager
  igClut::registerClass();
  // igDecalExt
  // igDisableExt
  // igExternalImageEntry
  // igFileCapabilityManager
  // igGamecubeCapabilityManager
  // igGenericCapabilityManager
  // igTrackedElementList
  // igTrackedElementMetaField
  // igGfxShaderConstantList
  // igGfxShaderConstant
  // igGfxStateModifierList
  // igGfxShaderDefineList
  // igGfxShaderDefine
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
  // igIndexArray
  // igLineWidthExt
  // igMultiTextureExt
  // igPS3CapabilityManager
  // igPSPCapabilityManager
  // igPrimLengthArray
  // igPrimLengthArray1_1
  // igPsx2CapabilityManager
  // igScissorExt
  // igShaderConstantHelper
  // igVCConstantHandlePool
  // igSpriteArray2List
  // igSpriteArray2
  // igTextureLoader
  // igTextureLoaderImage
  // igTextureLoaderPng
  // igTextureLoaderTga
  // igTextureLoaderTxb
  // igTextureManager
  // igUserUCodeExt
  // igVertexArrayList
  // igVertexArray
  // igVertexArray1_1
  // igVertexArray2List
  // igVertexArray2
  // igUnsignedCharAlignedList
  // igUnsignedIntAlignedList
  // igVertexArray2Helper
  // igVertexDataList
  // igVertexData
  // igVertexStream
  // igVisualContextList
  // igVisualContext
  // igMatrix44fPointerList
  // igVisualContextCapabilityManager
  // igWiiCapabilityManager
  // igXboxCapabilityManager
  // igXenonCapabilityManager
}

void igRegisterGfxLibraries() {
  Core::igRegisterCoreLibrary();
  Math::registerMathTypes();
  igGfxLibraryRegister();
}

}  // namespace Gap::Gfx
