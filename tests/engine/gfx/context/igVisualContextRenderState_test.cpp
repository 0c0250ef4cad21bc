// The generic render-state reset and pipeline modes, seen through the
// setter calls a recording context receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igRegistry.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/gfx/context/RecordingContextFixture.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using Calls = std::vector<std::string>;

// The recorder keeps its log and its capability answers in statics, so both outlive any one
// context. Tests therefore go through reset(), which starts from an empty log, and compare the
// text of the calls that come back.
class VisualContextRenderState : public testing::RecordingContextFixture {
 protected:
  // The calls `flags` makes, with `stages` answered for the texture stages.
  Calls reset(unsigned int flags, int stages = 1) {
    // Clearing comes first: calls made while the fixture was set up, or by an earlier reset, would
    // otherwise be part of the answer. The stage answer is written after it so that it holds for
    // this reset whatever the clear wipes.
    RecordingVisualContext::clearAll();
    RecordingVisualContext::capabilities()[IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES] = stages;
    context_->setDefaultRenderState(flags);
    // Returned by value, so a test can keep one reset's calls while a later one clears the log.
    return RecordingVisualContext::log();
  }

  // The calls that are `call` exactly, or calls of that name.
  static int count(const Calls& calls, const std::string& call) {
    int n = 0;
    // rfind with position 0 matches only at the start of the string. The added "(" keeps a name
    // from matching a longer one: "setVertexArray" does not count "setVertexArray2(null, 0)". A
    // full call such as "setRenderMode(0)" can match only by equality.
    for (const std::string& c : calls) n += c == call || c.rfind(call + "(", 0) == 0;
    return n;
  }
};

// Not even the texture stage capability is queried when the texture bit is clear.
TEST_F(VisualContextRenderState, NoFlagsMakeNoCall) { EXPECT_EQ(reset(0), Calls{}); }

// The whole log is compared, so an extra, missing or misplaced call fails. The order is not that
// of the bits: stencil is bit 0x80 but runs between blending (0x08) and fog (0x10). The default
// answer of one texture stage gives a single set of texture calls, and the masks of 4294967295
// have all 32 bits set.
TEST_F(VisualContextRenderState, AllGroupsRunInTheirOrderWithTheirValues) {
  Calls expected = {
      // lighting
      "setLightingState(false)",
      "setNormalizeNormalsState(false)",
      "setSceneAmbientColor((0, 0, 0, 0))",
      // material
      "setColor((1, 1, 1, 1))",
      "setMaterialShininess(0)",
      "setMaterialDiffuse((1, 1, 1, 1))",
      "setMaterialEmission((0, 0, 0, 1))",
      "setMaterialAmbient((0, 0, 0, 1))",
      "setMaterialSpecular((0, 0, 0, 1))",
      "setMaterialSpecularState(true)",
      "setMaterialMode(0)",
      // texturing: MAX_TEXTURE_STAGES; MODULATE; coordinates from the vertices
      "getCapability(8)",
      "setTextureState(0, false)",
      "setTextureFunction(0, 1)",
      "setTextureCoordSource(0, 0, 0)",
      "setTextureMatrixState(0, false)",
      // blending: SOURCE_ALPHA, ONE_MINUS_SOURCE_ALPHA
      "setBlendingState(false)",
      "setBlendFunction(4, 5)",
      // stencil: ALWAYS, KEEP three times
      "setStencilState(false)",
      "setStencilReference(0)",
      "setStencilFunction(7)",
      "setStencilMask(4294967295)",
      "setStencilWriteMask(4294967295)",
      "setStencilOperations(0, 0, 0)",
      // fog: EXP2
      "setFogState(false)",
      "setFogDensity(0)",
      "setFogMode(2)",
      "setFogColor((0, 0, 0, 1))",
      "setFogNear(1)",
      "setFogFar(1000)",
      // frame and shading: SMOOTH
      "setGeometryMask(4294967295)",
      "setClearColor((0, 0, 0, 1))",
      "setClearDepth(1)",
      "setClearStencil(0)",
      "setVertexBlendState(false)",
      "setClippingState(true)",
      "setColorMask(true, true, true, true)",
      "setShadingMode(1)",
      // rasterisation: GEQUAL, BACK, LEQUAL, FILL, scissor equals viewport
      "setAlphaTestState(false)",
      "setAlphaFunction(6)",
      "setAlphaReference(0)",
      "setCullFaceState(false)",
      "setCullFaceMode(0)",
      "setDepthTestState(true)",
      "setDepthFunction(3)",
      "setDepthWriteState(true)",
      "setRenderMode(0)",
      "setDitherState(false)",
      "setScissorType(0)",
  };
  // The rasterisation group ends by emptying all sixteen vertex stream slots, which also makes the
  // context drop the arrays it holds there.
  for (int stream = 0; stream < 16; ++stream)
    expected.push_back("setVertexArray2(null, " + std::to_string(stream) + ")");
  EXPECT_EQ(reset(0xFF), expected);
}

// The counts add up to 65, the length of the full list in the test above, so the eight groups
// together cover that list. Only the first and last call of each group are compared here; the
// calls between them are checked by the full list.
TEST_F(VisualContextRenderState, EachBitRunsItsGroupAlone) {
  struct Case {
    unsigned int bit;
    const char* first;
    const char* last;
    int calls;
  };
  const Case cases[] = {
      {0x01, "setLightingState(false)", "setSceneAmbientColor((0, 0, 0, 0))", 3},
      {0x02, "setColor((1, 1, 1, 1))", "setMaterialMode(0)", 8},
      {0x04, "getCapability(8)", "setTextureMatrixState(0, false)", 5},
      {0x08, "setBlendingState(false)", "setBlendFunction(4, 5)", 2},
      {0x10, "setFogState(false)", "setFogFar(1000)", 6},
      {0x20, "setGeometryMask(4294967295)", "setShadingMode(1)", 8},
      {0x40, "setAlphaTestState(false)", "setVertexArray2(null, 15)", 27},
      {0x80, "setStencilState(false)", "setStencilOperations(0, 0, 0)", 6},
  };
  for (const Case& c : cases) {
    const Calls calls = reset(c.bit);
    // This must be fatal: front() and back() on an empty log would be undefined.
    ASSERT_EQ(static_cast<int>(calls.size()), c.calls) << c.bit;
    EXPECT_EQ(calls.front(), c.first) << c.bit;
    EXPECT_EQ(calls.back(), c.last) << c.bit;
  }
}

// Answers below 1 give one unit and answers from 17 to 512 are cut to 16, while those above 512
// fall back to a single unit instead of sixteen. 512 and 513 sit on either side of that step.
TEST_F(VisualContextRenderState, TheTextureStageAnswerIsBoundedToOneToSixteenUnits) {
  const struct {
    int answer;
    int units;
  } cases[] = {{0, 1}, {1, 1}, {-3, 1}, {3, 3}, {16, 16}, {20, 16}, {512, 16}, {513, 1}, {1000, 1}};
  for (const auto& c : cases) {
    const Calls calls = reset(0x04, c.answer);
    EXPECT_EQ(count(calls, "setTextureState"), c.units) << c.answer;
    EXPECT_EQ(count(calls, "setTextureMatrixState"), c.units) << c.answer;
    // The count alone would not show which units were set. For an answer of 3 the last call must
    // name unit 2.
    EXPECT_EQ(calls.back(), "setTextureMatrixState(" + std::to_string(c.units - 1) + ", false)") << c.answer;
  }
}

TEST_F(VisualContextRenderState, MissingRegistryKeysGiveTheDefaultsAndAreAdded) {
  // 0x60 joins the frame and shading group (0x20) with the rasterisation group (0x40), the two
  // that use these four registry keys.
  const Calls calls = reset(0x60);
  EXPECT_EQ(count(calls, "setShadingMode(1)"), 1) << "SMOOTH";
  EXPECT_EQ(count(calls, "setCullFaceState(false)"), 1);
  EXPECT_EQ(count(calls, "setCullFaceMode(0)"), 1) << "BACK";
  EXPECT_EQ(count(calls, "setRenderMode(0)"), 1) << "FILL";
  const int section = igVisualContext::kRegistrySection;
  // The -7 and true passed to the getters differ from the expected 1, 0 and false, so those
  // results must come from entries the reset stored.
  int value = -7;
  bool on = true;
  EXPECT_TRUE(registry_->getIntValue(section, "shadingMode", value, -7, false));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(registry_->getBoolValue(section, "cullEnable", on, true, false));
  EXPECT_FALSE(on);
  EXPECT_TRUE(registry_->getIntValue(section, "cullMode", value, -7, false));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(registry_->getIntValue(section, "fillMode", value, -7, false));
  EXPECT_EQ(value, 0);
}

class VisualContextRenderStateSettings : public VisualContextRenderState {
 protected:
  // Each value is the opposite of, or at least different from, the default the previous test sees:
  // shading 0 for 1, culling on for off, cull mode 1 for 0 and fill mode 2 for 0.
  const char* settings() override { return "[GFX]\nshadingMode = 0\ncullEnable = true\ncullMode = 1\nfillMode = 2\n"; }
};

TEST_F(VisualContextRenderStateSettings, RegistryKeysAreReadAgainAtEveryReset) {
  Calls calls = reset(0x60);
  EXPECT_EQ(count(calls, "setShadingMode(0)"), 1) << "FACET";
  EXPECT_EQ(count(calls, "setCullFaceState(true)"), 1);
  EXPECT_EQ(count(calls, "setCullFaceMode(1)"), 1) << "FRONT";
  EXPECT_EQ(count(calls, "setRenderMode(2)"), 1) << "POINTS";

  const int section = igVisualContext::kRegistrySection;
  // Changed between two resets of the same context. Values remembered from the first reset would
  // give setRenderMode(2) and setCullFaceState(true) again. Bit 0x40 is enough here, as both keys
  // belong to the rasterisation group.
  registry_->setIntValue(section, "fillMode", 1);
  registry_->setBoolValue(section, "cullEnable", false);
  calls = reset(0x40);
  EXPECT_EQ(count(calls, "setRenderMode(1)"), 1) << "LINES";
  EXPECT_EQ(count(calls, "setCullFaceState(false)"), 1);
}

// A mode without a vertex and pixel pair must leave both pipelines alone, so its expected list is
// empty. That holds for two named modes as well as for 7 and -1, which the cast lets through.
TEST_F(VisualContextRenderState, PipelineModesSetTheVertexModeThenThePixelMode) {
  const struct {
    int mode;
    Calls calls;
  } cases[] = {
      {IG_GFX_PIPELINE_MODE_DEFAULT, {"setVertexPipelineMode(0)", "setPixelPipelineMode(0)"}},
      {IG_GFX_PIPELINE_MODE_SHADER, {"setVertexPipelineMode(1)", "setPixelPipelineMode(2)"}},
      {IG_GFX_PIPELINE_MODE_PSX2_MULTISTAGE, {"setVertexPipelineMode(0)", "setPixelPipelineMode(3)"}},
      {IG_GFX_PIPELINE_MODE_SHADER_PIXEL_NULL, {"setVertexPipelineMode(1)", "setPixelPipelineMode(4)"}},
      {IG_GFX_PIPELINE_MODE_ASP, {"setVertexPipelineMode(2)", "setPixelPipelineMode(5)"}},
      {IG_GFX_PIPELINE_MODE_PIXEL_NULL_ASP, {}},
      {IG_GFX_PIPELINE_MODE_TEXTURE_LOOKUP_ASP, {}},
      {7, {}},
      {-1, {}},
  };
  for (const auto& c : cases) {
    RecordingVisualContext::clearAll();
    context_->setPipelineMode(static_cast<IG_GFX_PIPELINE_MODE>(c.mode));
    EXPECT_EQ(RecordingVisualContext::log(), c.calls) << c.mode;
  }
}

TEST_F(VisualContextRenderState, ThePipelineModeIsReadFromThePixelModeAlone) {
  const struct {
    int pixel;
    int pipeline;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 0}, {-1, 0}};
  for (const auto& c : cases) {
    // The vertex mode stays at ASP in every row. A getter that looked at it could not answer 0 for
    // pixel mode 0 and 1 for pixel mode 2 on the strength of the pixel mode alone.
    context_->setVertexPipelineMode(IG_GFX_VERTEX_PIPELINE_MODE_ASP);
    context_->setPixelPipelineMode(static_cast<IG_GFX_PIXEL_PIPELINE_MODE>(c.pixel));
    EXPECT_EQ(context_->getPipelineMode(), c.pipeline) << c.pixel;
  }
  // The round trip: SHADER sets pixel mode 2, which reads back as pipeline mode 1.
  context_->setPipelineMode(IG_GFX_PIPELINE_MODE_SHADER);
  EXPECT_EQ(context_->getPipelineMode(), IG_GFX_PIPELINE_MODE_SHADER) << "a context that keeps the pixel mode";

  // A context of the platform's own class, made beside the recording one. The test owns its
  // reference and releases it at the end.
  auto* console = static_cast<igVisualContext*>(Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
  ASSERT_NE(console, nullptr);
  console->setPipelineMode(IG_GFX_PIPELINE_MODE_SHADER);
  EXPECT_EQ(console->getPipelineMode(), IG_GFX_PIPELINE_MODE_DEFAULT) << "the console keeps no pipeline mode";
  console->release();
}

TEST_F(VisualContextRenderState, TheScissorTypeAndDitherStateAreKeptInTheirFields) {
  context_->setScissorType(IG_GFX_SCISSOR_TYPE_INDEPENDENT);
  EXPECT_EQ(context_->getScissorType(), IG_GFX_SCISSOR_TYPE_INDEPENDENT);
  EXPECT_EQ(context_->_scissorType, IG_GFX_SCISSOR_TYPE_INDEPENDENT);
  context_->setDitherState(true);
  EXPECT_TRUE(context_->_ditherState);
  // Both fields were moved off their defaults above, so the rasterisation group has to write them
  // for these checks to pass.
  reset(0x40);
  EXPECT_EQ(context_->getScissorType(), IG_GFX_SCISSOR_TYPE_EQUALS_VIEWPORT);
  EXPECT_FALSE(context_->_ditherState);
}

}  // namespace
}  // namespace Gap::Gfx
