// The asset texture's and the sampler source's defaults.
#include "engine/gfx/texture/igAssetTexture.h"

#include <gtest/gtest.h>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPAssetTexture.h"
#include "engine/gfx/texture/igTextureSamplerSource.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

// Creates a PSP asset texture and a sampler source from the default pool argument and compares
// their fields with the expected starting values. It also shows that the abstract texture class
// cannot be instantiated through reflection, and that a sampler source list reports its element
// class. The fixture registers the graphics libraries before each test, since the objects and
// their metas depend on it.
class AssetTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }
};

TEST_F(AssetTextureTest, ANewAssetTextureHasItsDefaults) {
  igPSPAssetTexture* texture = igPSPAssetTexture::instantiateFromPool(nullptr);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->_width, 0);
  EXPECT_EQ(texture->_height, 0);
  EXPECT_EQ(texture->_format, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  EXPECT_EQ(texture->_state, IG_GFX_TEXTURE_STATE_NOT_DEFINED);
  EXPECT_EQ(texture->_source, IG_GFX_TEXTURE_SOURCE_IMAGE);
  EXPECT_EQ(texture->_mode, IG_GFX_TEXTURE_MODE_NONE);
  EXPECT_EQ(texture->_minificationFilter, IG_GFX_TEXTURE_FILTER_LINEAR);
  EXPECT_EQ(texture->_magnificationFilter, IG_GFX_TEXTURE_FILTER_LINEAR);
  EXPECT_EQ(texture->_wrapU, IG_GFX_TEXTURE_WRAP_REPEAT);
  EXPECT_EQ(texture->_wrapV, IG_GFX_TEXTURE_WRAP_REPEAT);
  // One sum covers the four channel sizes, so a failure here does not tell which of them is off.
  EXPECT_EQ(texture->_redBits + texture->_greenBits + texture->_blueBits + texture->_alphaBits, 0);
  texture->release();
  // The abstract asset texture has no stand-in.
  EXPECT_EQ(Core::igMetaObject::createInstance(igAssetTexture::getClassMeta()), nullptr);
}

TEST_F(AssetTextureTest, SamplerSourcesListAsTheirClass) {
  igTextureSamplerSource* source = igTextureSamplerSource::instantiateFromPool(nullptr);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->_textureUnit + source->_samplerNumber + source->_reserved, 0u);
  igTextureSamplerSourceList* list = igTextureSamplerSourceList::instantiateFromPool(nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getElementMeta(), igTextureSamplerSource::getClassMeta());
  list->append(source);
  // The test drops its own reference only after the append, when the list holds the source.
  // Releasing first would hand the list an object that nobody owns.
  source->release();
  EXPECT_EQ(list->getCount(), 1);
  list->release();
}

}  // namespace
}  // namespace Gap::Gfx
