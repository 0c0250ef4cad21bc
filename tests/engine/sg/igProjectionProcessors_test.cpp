// The projective-texture and render-to-texture processors of ini-built
// shaders.
#include <gtest/gtest.h>

#include <vector>

#include "engine/attrs/igClearAttr.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igRenderDestinationAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igViewportAttr.h"
#include "engine/gfx/image/igImage.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igProjectiveTextureProcessor.h"
#include "engine/sg/igRenderToTextureProcessor.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"
#include "engine/sg/igSorter.h"
#include "tests/engine/sg/igGenericPassFixture.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// A leaf that records the target and package it is drawn in.
class TargetProbe : public igNode {
  IG_DECLARE_META(TargetProbe)
};
IG_DEFINE_META(TargetProbe, igNode)

namespace {

// The values are copied during the visit because the attributes are popped again before the test
// can look at the stack.
struct TargetVisit {
  Attrs::igAttr* target = nullptr;
  Attrs::igAttr* viewport = nullptr;
  bool packageFirst = false;
};
// The draw function is a template argument and has no access to the fixture, so visits and the
// wanted result pass through these variables. They outlive a single test, which is why the setup
// resets them.
std::vector<TargetVisit> targetVisits;
int targetProbeResult = 0;

int drawTargetProbe(igTraversal* traversal, igNode*) {
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  TargetVisit visit;
  visit.target = pass->_attrStack->getPushed(Attrs::igSetRenderDestinationAttr::getClassMeta());
  visit.viewport = pass->_attrStack->getPushed(Attrs::igViewportAttr::getClassMeta());
  // The flag counts only while a package is open, so a leftover setting on the sorter cannot pass
  // for a package.
  visit.packageFirst = pass->_sorter->_compoundPackage && pass->_sorter->_isCompoundPackageFirst;
  targetVisits.push_back(visit);
  // The test chooses this result in order to see whether a processor hands it on.
  return targetProbeResult;
}

Gfx::igImage* imageOf(Gfx::IG_GFX_TEXTURE_FORMAT format, unsigned bytesPerPixel) {
  auto* image = createByName<Gfx::igImage>("igImage");
  // The buffer must match the format: a 4 by 4 image takes 16 bytes at one byte per pixel and 32
  // at two. The caller owns the returned image and has to release it.
  const std::vector<unsigned char> pixels(4 * 4 * bytesPerPixel, 0x80);
  EXPECT_TRUE(image->setImageFromMemory(pixels.data(), format, 4, 4));
  return image;
}

class igProjectionProcessorsTest : public igOpenPassTest<TargetProbe, &drawTargetProbe> {
 protected:
  void SetUp() override {
    targetVisits.clear();
    targetProbeResult = 0;
    igOpenPassTest::SetUp();
    shader = keep(createByName<igSimpleShader>("igSimpleShader"));
  }
  igSimpleShader* shader = nullptr;
};

// The first two rows start in the format opposite to the one expected, so the result can only come
// from a conversion. The third has two bytes per pixel, is refused and must keep its format.
TEST_F(igProjectionProcessorsTest, TheLightMapBecomesL8ForOnePassAndA8ForTwoAndMustBeOneBytePerPixel) {
  const struct {
    const char* name;
    Gfx::IG_GFX_TEXTURE_FORMAT format;
    unsigned bytes;
    int passes;
    bool configured;
    Gfx::IG_GFX_TEXTURE_FORMAT result;
  } rows[] = {
      {"one pass", Gfx::IG_GFX_TEXTURE_FORMAT_A_8, 1, 1, true, Gfx::IG_GFX_TEXTURE_FORMAT_L_8},
      {"two passes", Gfx::IG_GFX_TEXTURE_FORMAT_L_8, 1, 2, true, Gfx::IG_GFX_TEXTURE_FORMAT_A_8},
      {"two bytes a pixel", Gfx::IG_GFX_TEXTURE_FORMAT_RGB_565_16, 2, 1, false, Gfx::IG_GFX_TEXTURE_FORMAT_RGB_565_16},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto* processor = keep(createByName<igProjectiveTextureProcessor>("igProjectiveTextureProcessor"));
    auto* matrix = keep(createByName<Attrs::igTextureMatrixAttr>("igTextureMatrixAttr"));
    auto* texture = keep(createByName<Attrs::igTextureAttr>("igTextureAttr"));
    // Both directions start as repeat, so that the clamp checked at the end has to come from
    // configure.
    texture->_wrapS = texture->_wrapT = Gfx::IG_GFX_TEXTURE_WRAP_REPEAT;
    EXPECT_FALSE(processor->configure(shader, nullptr)) << "no texture matrix, no light map";
    processor->_textureMatrix = matrix;
    // The plain assignment counts nothing, so the processor's field is given a reference of its
    // own.
    matrix->addRef();
    processor->_lightMapTexture = texture;
    texture->addRef();
    EXPECT_FALSE(processor->configure(shader, nullptr)) << "no image";
    Gfx::igImage* image = imageOf(row.format, row.bytes);
    texture->setImage(image, 0);
    image->release();
    // The pass count has to be set before configure runs, since it decides between L8 for one pass
    // and A8 for two.
    shader->_shaderData->setPassCount(row.passes);
    EXPECT_EQ(processor->configure(shader, nullptr), row.configured);
    EXPECT_EQ(texture->getImage(0)->_pfmt, row.result);
    // Clamping is expected in the refused row as well, so it does not depend on the image being
    // accepted.
    EXPECT_EQ(texture->_wrapS, Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
    EXPECT_EQ(texture->_wrapT, Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  }
}

// The light hangs 4 units above the origin, points straight down and has a cutoff of 30 degrees.
// Points on its axis, beside it and on the cone's edge are projected and checked against the
// texture square from 0 to 1.
TEST_F(igProjectionProcessorsTest, TheTextureMatrixProjectsFromTheLightWithVFlipped) {
  auto* processor = keep(createByName<igProjectiveTextureProcessor>("igProjectiveTextureProcessor"));
  auto* matrix = keep(createByName<Attrs::igTextureMatrixAttr>("igTextureMatrixAttr"));
  processor->_textureMatrix = matrix;
  matrix->addRef();
  auto* light = keep(createByName<Attrs::igLightAttr>("igLightAttr"));
  light->_cachedPosition = {0, 4, 0};
  light->_cachedDirection = {0, -1, 0};
  light->_cutoff = 30.0f;
  processor->_light = light;
  light->addRef();
  processor->update(shader, pass);
  EXPECT_EQ(processor->_cutOffAngle, 30.0f);
  // World points through the view, then the texture matrix.
  const Math::igMatrix44f worldToTexture = product(view, matrix->_m);
  // The point is multiplied as a row vector and then divided by w, as the hardware does for a
  // projective lookup. Without the division the results would grow with the distance from the
  // light.
  auto texel = [&](const Math::igVec3f& p) {
    float out[4];
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    for (int c = 0; c < 4; ++c)
      out[c] = in[0] * worldToTexture(0, c) + in[1] * worldToTexture(1, c) + in[2] * worldToTexture(2, c) +
               in[3] * worldToTexture(3, c);
    return std::vector<float>{out[0] / out[3], out[1] / out[3], out[2] / out[3]};
  };
  const std::vector<float> below = texel({0, 0, 0});
  // The origin lies on the light's axis and so falls in the middle of the texture. Its third
  // coordinate is 1 because z and w are equal before the division.
  EXPECT_NEAR(below[0], 0.5f, 1e-4f);
  EXPECT_NEAR(below[1], 0.5f, 1e-4f);
  EXPECT_NEAR(below[2], 1.0f, 1e-4f) << "z takes w";
  // The up vector is +x: a point that way is higher in the light's view,
  // so v (flipped) gets smaller and u stays.
  const std::vector<float> up = texel({1, 0, 0});
  EXPECT_NEAR(up[0], 0.5f, 1e-4f);
  // With the edge at 4 * tan(30°), about 2.309, a point at x = 1 gives v = 0.5 - 0.5 * 1 / 2.309,
  // about 0.28.
  EXPECT_LT(up[1], 0.5f);
  // The cone's edge: 30 degrees off the axis reaches the texture's border.
  const std::vector<float> edge = texel({4.0f * 0.57735027f, 0, 0});
  // At distance 4 the cone's radius is 4 * 0.57735, so this point uses up the whole half of the
  // texture and v drops from 0.5 to 0.
  EXPECT_NEAR(edge[1], 0.0f, 1e-4f);
}

TEST_F(igProjectionProcessorsTest, RenderTexturesTakeTheirFormatFromTheColourBits) {
  const struct {
    int colorBits;
    Gfx::IG_GFX_TEXTURE_FORMAT format;
  } rows[] = {{16, Gfx::IG_GFX_TEXTURE_FORMAT_RGB_565_16}, {32, Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.colorBits);
    auto* processor = keep(createByName<igRenderToTextureProcessor>("igRenderToTextureProcessor"));
    // The processor does not make a render texture for itself, so configure fails until one is
    // set.
    EXPECT_FALSE(processor->configure(shader, nullptr)) << "no render texture";
    auto* texture = keep(createByName<Attrs::igTextureAttr>("igTextureAttr"));
    processor->_renderTexture = texture;
    texture->addRef();
    processor->_colorBits = row.colorBits;
    processor->_depthBits = 16;
    ASSERT_TRUE(processor->configure(shader, nullptr));
    // The texture was given no image, so the 256 by 256 one found here was made by configure in
    // the format that the colour bits select.
    const Gfx::igImage* image = texture->getImage(0);
    ASSERT_NE(image, nullptr) << "a main image is made";
    EXPECT_EQ(image->_pfmt, row.format);
    EXPECT_EQ(image->_px, 256u);
    EXPECT_EQ(image->_py, 256u);
    EXPECT_EQ(texture->_source, Gfx::IG_GFX_TEXTURE_SOURCE_BUFFER);
    const Attrs::igRenderDestinationAttr* target = processor->_renderDestination;
    // The destination must name the very texture that is sampled later, otherwise the scene would
    // be drawn somewhere else.
    EXPECT_EQ(target->_pTex, texture);
    EXPECT_TRUE(target->_bEnabled);
    EXPECT_EQ(target->_iType, Gfx::IG_GFX_RENDERDESTINATION_TEXTURE);
    EXPECT_EQ(target->_iCreateMode, Attrs::RENDERDESTINATION_CREATE_MODE_AUTONOMOUS);
    EXPECT_EQ(target->_iTexCreateMode, Attrs::RENDERDESTINATION_TEXTURE_CREATE_MODE_AUTO_CREATE);
    // The sizes are compared as one list, so a failure shows all six. The colour and depth bits
    // are the ones set above, while alpha and stencil stay 0, even for the 32-bit format.
    EXPECT_EQ((std::vector<int>{target->_iSizeX, target->_iSizeY, target->_iColorBitCount, target->_iAlphaBitCount,
                                target->_iDepthBitCount, target->_iStencilBitCount}),
              (std::vector<int>{256, 256, row.colorBits, 0, 16, 0}));
    // The bind attribute is what gets pushed while drawing, so it has to lead to this destination.
    // The viewport covers the full texture.
    EXPECT_EQ(processor->_renderDestinationBind->_pRDAttr, target);
    const Attrs::igViewportAttr* viewport = processor->_renderDestinationViewport;
    EXPECT_EQ((std::vector<int>{viewport->_x, viewport->_y, viewport->_w, viewport->_h}),
              (std::vector<int>{0, 0, 256, 256}));
  }
}

// The processor is applied without being configured. The test compares only the identity of the
// attributes pushed around the children, not their contents.
TEST_F(igProjectionProcessorsTest, TheSubtreeDrawsIntoTheTextureInAPackageDrawnFirst) {
  auto* processor = keep(createByName<igRenderToTextureProcessor>("igRenderToTextureProcessor"));
  shader->appendChild(probe());
  // Two different results show that the children's answer is passed on and not replaced by a fixed
  // value. The visits are cleared each time so that exactly one is expected.
  for (int result : {0, 2}) {
    targetVisits.clear();
    targetProbeResult = result;
    EXPECT_EQ(processor->apply(pass, shader), result) << "the children's result";
    ASSERT_EQ(targetVisits.size(), 1u);
    EXPECT_EQ(targetVisits[0].target, processor->_renderDestinationBind);
    EXPECT_EQ(targetVisits[0].viewport, processor->_renderDestinationViewport);
    EXPECT_TRUE(targetVisits[0].packageFirst);
    // The target and the package must be gone after both results, or whatever is drawn next would
    // land in the texture too.
    EXPECT_EQ(pass->_attrStack->getPushed(Attrs::igSetRenderDestinationAttr::getClassMeta()), nullptr);
    EXPECT_EQ(pass->_sorter->_compoundPackage, nullptr) << "closed";
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
