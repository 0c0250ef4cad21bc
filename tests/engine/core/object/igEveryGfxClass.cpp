// The graphics library's classes, for the tests of the registry as a whole.
#include <iterator>

#include "engine/gfx/context/igVisualContext.h"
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
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Gfx;

const igMetaGetter kGfxClasses[] = {
    &igAssetTexture::getClassMeta,
    &igClut::getClassMeta,
    &igImage::getClassMeta,
    &igImageConvert::getClassMeta,
    &igImageConverter::getClassMeta,
    &igImageConverterHelper::getClassMeta,
    &igImageConverterInfo::getClassMeta,
    &igImageConverterList::getClassMeta,
    &igImageInfo::getClassMeta,
    &igImageList::getClassMeta,
    &igImageLoader::getClassMeta,
    &igImageRefResolver::getClassMeta,
    &igImageSaver::getClassMeta,
    &igImageUtils::getClassMeta,
    &igMemoryImage::getClassMeta,
    &igPSPAssetTexture::getClassMeta,
    &igPSPClut::getClassMeta,
    &igPSPImage::getClassMeta,
    &igPSPImageConvert::getClassMeta,
    &igPSPImageUtils::getClassMeta,
    &igTextureSamplerSource::getClassMeta,
    &igTextureSamplerSourceList::getClassMeta,
    &igTgaLoader::getClassMeta,
    &igVisualContext::getClassMeta,
};

}  // namespace

igLibraryClasses igGfxLibraryClasses() { return {"gfx", kGfxClasses, static_cast<int>(std::size(kGfxClasses))}; }

}  // namespace Gap::Core::testing
