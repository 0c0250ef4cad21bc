#include "engine/gfx/igGfxLibrary.h"

#include "engine/core/services/igCoreLibrary.h"
#include "engine/gfx/image/igClut.h"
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
  // igDdsLoader
  // igPngLoader
  // igPngSaver
  igTgaLoader::registerClass();
  // igTgaSaver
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
  // igImageConverterTileRgba_5553_16_GAMECUBE
  // igImageConverterTileX_4_PSX2
  // igImageConverterTileX_8_PSX2
  // igImageConverterTileX_4
  // igImageConverterTileX_8
  // igImageConverterRgba_128f
  // igImageConverterRgb_565_16
  // igImageConverterRgba_4444_16
  // igImageConverterRgba_5551_16
  // igImageConverterRgba_Dxn
  // igImageConverterRgba_Dxt5
  // igImageConverterRgba_Dxt3
  // igImageConverterRgba_Dxt1
  // igImageConverterRgb_888_24
  // igImageConverterA_8
  // igImageConverterL_8
  // igImageConverterLa_44_8
  // igImageConverterLa_88_16
  // igImageConverterX_4
  // igImageConverterX_8
  // igImageConverterRgba_8888_32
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
