/*
 * Checks how a cartoon shader processor prepares a ramp texture and its texture matrix. configure
 * looks for a lit light above the shader, clamps the ramp, may change its pixel format, and
 * returns true once both texture and texture matrix are there. update then fills the matrix: the
 * first coordinate comes from the light's direction, the second from the direction between the
 * shader's bound and the eye.
 */
#include "engine/sg/igCartoonShaderProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igAABox.h"
#include "engine/math/igMathConstants.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igLightStateSet.h"
#include "engine/sg/igShader2.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using Math::igMatrix44f;

// With row vectors a column holds the factors of one output coordinate: for (n.x, n.y, n.z, 1),
// column 0 gives s and column 1 gives t.
void expectColumn(const igMatrix44f& m, int column, float x, float y, float z, float w) {
  EXPECT_NEAR(m(0, column), x, 1e-6f);
  EXPECT_NEAR(m(1, column), y, 1e-6f);
  EXPECT_NEAR(m(2, column), z, 1e-6f);
  EXPECT_NEAR(m(3, column), w, 1e-6f);
}

// light state set (off light, on light) > shader with a bound at z = -10.
TEST(igCartoonShaderProcessorTest, ConfigureFindsTheLightAndUpdateBuildsTheRampMatrix) {
  startSgCore();
  auto* processor = createByName<igCartoonShaderProcessor>("igCartoonShaderProcessor");
  auto* shader = createByName<igSimpleShader>("igSimpleShader");
  auto* lights = createByName<igLightStateSet>("igLightStateSet");
  lights->appendChild(shader);
  Attrs::igLightAttr* lightOf[2];
  for (int i = 0; i < 2; ++i) {
    auto* state = Attrs::igLightStateAttr::instantiateFromPool(nullptr);
    lightOf[i] = Attrs::igLightAttr::instantiateFromPool(nullptr);
    state->_light = lightOf[i];  // the state keeps the reference
    // Light 0 is off, so the search must pass it over and settle on light 1. The states sit on the
    // shader's parent, so the search has to go upwards from the shader.
    state->_enabled = i == 1;
    lights->_lightEnables->append(state);
    state->release();
  }
  lightOf[1]->_cachedDirection = Math::igVec3f(1, 0, 0);

  EXPECT_FALSE(processor->configure(shader, nullptr)) << "no ramp texture";
  // The light is already stored although configure returned false: the search does not wait for
  // the texture.
  EXPECT_EQ(processor->_light, lightOf[1]);
  processor->_cartoonTexture = Attrs::igTextureAttr::instantiateFromPool(nullptr);
  // Starts from repeat so that the change to clamp shows. With repeat, filtering near s = 1 could
  // mix in texels from the other end of the ramp.
  processor->_cartoonTexture->_wrapS = processor->_cartoonTexture->_wrapT = Gfx::IG_GFX_TEXTURE_WRAP_REPEAT;
  EXPECT_FALSE(processor->configure(shader, nullptr)) << "no texture matrix";
  EXPECT_EQ(processor->_cartoonTexture->_wrapS, Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  EXPECT_EQ(processor->_cartoonTexture->_wrapT, Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  processor->_cartoonTextureMatrix = Attrs::igTextureMatrixAttr::instantiateFromPool(nullptr);
  EXPECT_TRUE(processor->configure(shader, nullptr));

  // Light along +x, view turning world x into eye -z: s = 0.5 + n.z / 2.
  auto* pass = createByName<igCommonTraversal>("igCommonTraversal");
  // Generic managers: the pass gets its attribute stacks.
  pass->setVisualContext(nullptr);
  pass->_viewMat = Math::kIGIdentityMatrix;
  pass->_viewMat(0, 0) = 0, pass->_viewMat(0, 2) = -1, pass->_viewMat(2, 0) = 1, pass->_viewMat(2, 2) = 0;
  processor->update(shader, pass);
  // The view turns the light (1, 0, 0) into (0, 0, -1). A normal facing the viewer, n.z = 1, reads
  // s = 1 at one end of the ramp, and n.z = -1 reads s = 0 at the other.
  expectColumn(processor->_cartoonTextureMatrix->_m, 0, 0, 0, 0.5f, 0.5f);
  expectColumn(processor->_cartoonTextureMatrix->_m, 1, 0, 1, 0, 0);  // no bound: the identity's
  EXPECT_FLOAT_EQ(processor->_cartoonTextureMatrix->_m(3, 3), 1.0f);

  auto* bound = Math::igAABox::instantiateFromPool(nullptr);
  bound->_min = Math::igVec3f(-1, -1, -11);
  bound->_max = Math::igVec3f(1, 1, -9);
  shader->_bound = bound;
  igMatrix44f lift = Math::kIGIdentityMatrix;
  lift(3, 1) = -10;
  ASSERT_NE(pass->pushModelViewMatrix(lift), nullptr);
  processor->update(shader, pass);
  pass->popModelViewMatrix();
  const float r = 1.0f / std::sqrt(2.0f);
  // The bound's centre (0, 0, -10) moves to (0, -10, -10) in eye space. The direction back to the
  // eye is (0, 10, 10) over its length, which is (0, r, r), and t is its dot product with the
  // normal.
  expectColumn(processor->_cartoonTextureMatrix->_m, 1, 0, r, r, 0);
  EXPECT_NEAR(processor->_eyeDirection.y, r, 1e-6f);

  pass->release();
  processor->release();
  lights->release();
  shader->release();
}

// A ramp of 4 x 1 texels in the format.
Gfx::igImage* rampImage(Gfx::IG_GFX_TEXTURE_FORMAT format) {
  // Size and format are set before the allocation, which needs them for the byte count. The caller
  // owns the returned reference, and the texels are left unfilled because the test looks at the
  // format alone.
  auto* image = Gfx::igImage::instantiateFromPool(nullptr);
  image->setWidth(4);
  image->setHeight(1);
  image->setFormat(format);
  EXPECT_TRUE(image->allocateImageData());
  return image;
}

TEST(igCartoonShaderProcessorTest, AOneByteRampBecomesLuminanceForOneTextureStageElseAlpha) {
  startSgCore();
  Core::igSmartPointer<Gfx::igCapabilityManager> one, none;
  one.adopt(Gfx::igGenericCapabilityManager::instantiateFromPool(nullptr));  // 1 stage
  none.adopt(Gfx::igFileCapabilityManager::instantiateFromPool(nullptr));    // 0 stages
  const struct {
    Gfx::IG_GFX_TEXTURE_FORMAT format;
    Gfx::igCapabilityManager* capabilities;
    Gfx::IG_GFX_TEXTURE_FORMAT converted;
  } cases[] = {
      {Gfx::IG_GFX_TEXTURE_FORMAT_L_8, one.get(), Gfx::IG_GFX_TEXTURE_FORMAT_L_8},
      {Gfx::IG_GFX_TEXTURE_FORMAT_L_8, none.get(), Gfx::IG_GFX_TEXTURE_FORMAT_A_8},
      {Gfx::IG_GFX_TEXTURE_FORMAT_L_8, nullptr, Gfx::IG_GFX_TEXTURE_FORMAT_L_8},
      // Not one byte a texel: kept.
      {Gfx::IG_GFX_TEXTURE_FORMAT_LA_88_16, none.get(), Gfx::IG_GFX_TEXTURE_FORMAT_LA_88_16},
  };
  auto* processor = createByName<igCartoonShaderProcessor>("igCartoonShaderProcessor");
  processor->_cartoonTexture = Attrs::igTextureAttr::instantiateFromPool(nullptr);
  for (const auto& c : cases) {
    Gfx::igImage* image = rampImage(c.format);
    processor->_cartoonTexture->setImage(image, 0);
    // From here the image lives on the texture's reference, which the read of _pfmt below relies
    // on.
    image->release();
    // The null shader leaves no parents to search for a light, and the format is converted before
    // the missing matrix makes configure return false.
    EXPECT_FALSE(processor->configure(nullptr, c.capabilities)) << "no texture matrix";
    EXPECT_EQ(image->_pfmt, c.converted) << c.format;
  }
  processor->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
