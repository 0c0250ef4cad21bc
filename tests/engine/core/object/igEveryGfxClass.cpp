// The graphics library's classes, for the tests of the registry as a whole.
#include <iterator>

#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/image/igImageLoader.h"
#include "engine/gfx/image/igImageSaver.h"
#include "engine/gfx/psp/igPSPAssetTexture.h"
#include "engine/gfx/texture/igAssetTexture.h"
#include "engine/gfx/texture/igTextureSamplerSource.h"
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Gfx;

const igMetaGetter kGfxClasses[] = {
    &igAssetTexture::getClassMeta,
    &igImageLoader::getClassMeta,
    &igImageSaver::getClassMeta,
    &igPSPAssetTexture::getClassMeta,
    &igTextureSamplerSource::getClassMeta,
    &igTextureSamplerSourceList::getClassMeta,
    &igVisualContext::getClassMeta,
};

}  // namespace

igLibraryClasses igGfxLibraryClasses() { return {"gfx", kGfxClasses, static_cast<int>(std::size(kGfxClasses))}; }

}  // namespace Gap::Core::testing
