// Planar shadows (node and processor) and projected shadows: their
// matrices, the state the subtree draws under and the render set-up.
#include <gtest/gtest.h>

#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igRenderDestinationAttr.h"
#include "engine/attrs/igStencilAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igViewportAttr.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igPlanarShadowProcessor.h"
#include "engine/sg/igPlanarShadowShader.h"
#include "engine/sg/igProjectiveShadowShader.h"
#include "engine/sg/igSgLists.h"
#include "tests/engine/sg/igGenericPassFixture.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// A leaf that records the state it is drawn under.
class ShadowProbe : public igNode {
  // A class of its own lets the fixture bind drawShadowProbe to these leaves alone through its
  // template arguments.
  IG_DECLARE_META(ShadowProbe)
};
IG_DEFINE_META(ShadowProbe, igNode)

// A target with two texture stages.
class ShadowTestTwoStages : public Gfx::igCapabilityManager {
  IG_DECLARE_META(ShadowTestTwoStages)

 public:
  // Answers 2 for the number of texture stages and 1 for every other capability. Two stages are
  // what makes the projective shader take its single-draw path.
  int getCapability(int capability) override { return capability == Gfx::IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES ? 2 : 1; }
};
IG_DEFINE_META(ShadowTestTwoStages, Gfx::igCapabilityManager)

namespace {

using Math::igMatrix44f;
using Math::igVec4f;

// What was on top of each attribute stack when a probe was drawn; null means the stack was missing
// or empty. The pointers are borrowed and serve for identity checks and reads while the shader is
// alive. The projection matrix is copied, so a later change to the attribute cannot alter the
// record.
struct ShadowVisit {
  ShadowProbe* probe = nullptr;
  Attrs::igAttr* projection = nullptr;
  igMatrix44f projectionMatrix{};
  Attrs::igAttr* blendState = nullptr;
  Attrs::igAttr* blendFunction = nullptr;
  Attrs::igAttr* color = nullptr;
  Attrs::igAttr* renderTarget = nullptr;
  Attrs::igAttr* viewport = nullptr;
  Attrs::igAttr* bind0 = nullptr;
};
// Global because drawShadowProbe is a plain function given as a template argument and has no
// object to write to. The fixture clears it before each test, and tests that draw several times
// clear it between draws.
std::vector<ShadowVisit> shadowVisits;

// The count is checked before getCurrent is called, so an empty stack gives null. That lets tests
// use null to mean that an attribute was popped or never pushed.
Attrs::igAttr* topOf(igAttrStackManager* stacks, Core::igMetaObject* meta, int unit = 0) {
  igAttrStack* stack = stacks->getAttrStack(meta, unit);
  return stack && stack->getCount() > 0 ? stack->getCurrent() : nullptr;
}

// Runs in place of drawing whenever the pass reaches a probe. The cast requires the traversal to
// be an igCommonTraversal, which holds for the pass the fixture opens. The visits are appended, so
// their order is the draw order.
int drawShadowProbe(igTraversal* traversal, igNode* node) {
  igAttrStackManager* stacks = static_cast<igCommonTraversal*>(traversal)->_attrStack;
  ShadowVisit visit;
  visit.probe = static_cast<ShadowProbe*>(node);
  visit.projection = topOf(stacks, Attrs::igProjectionMatrixAttr::getClassMeta());
  if (visit.projection) visit.projectionMatrix = static_cast<Attrs::igProjectionMatrixAttr*>(visit.projection)->_m;
  visit.blendState = topOf(stacks, Attrs::igBlendStateAttr::getClassMeta());
  visit.blendFunction = topOf(stacks, Attrs::igBlendFunctionAttr::getClassMeta());
  visit.color = topOf(stacks, Attrs::igColorAttr::getClassMeta());
  visit.renderTarget = topOf(stacks, Attrs::igSetRenderDestinationAttr::getClassMeta());
  visit.viewport = topOf(stacks, Attrs::igViewportAttr::getClassMeta());
  visit.bind0 = topOf(stacks, Attrs::igTextureBindAttr::getClassMeta(), 0);
  shadowVisits.push_back(visit);
  return 0;
}

void expectMatrixNear(const igMatrix44f& actual, const igMatrix44f& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-4f) << "element " << i;
}

// The point v M, divided by w.
Math::igVec3f project(const igMatrix44f& m, const Math::igVec3f& v) {
  float out[4];
  const float in[4] = {v.x, v.y, v.z, 1.0f};
  // Points are row vectors: with w = 1 the fourth row is added whole and acts as the translation.
  // The division below needs a w other than 0, which is true of the points used in these tests.
  for (int c = 0; c < 4; ++c) out[c] = in[0] * m(0, c) + in[1] * m(1, c) + in[2] * m(2, c) + in[3] * m(3, c);
  return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

// Adds lights and a record of visits to the open-pass fixture. Lights take effect through the
// pass's light-state stack, so a light that is made but not switched on casts no planar shadow.
class igShadowShadersTest : public igOpenPassTest<ShadowProbe, &drawShadowProbe> {
 protected:
  void SetUp() override {
    shadowVisits.clear();
    igOpenPassTest::SetUp();
  }
  // Writes the cached position and direction directly, since these are the values the shadow
  // vector is worked out from. Which of the two counts depends on the type: the position for a
  // point light, the direction for a directional or spot light.
  Attrs::igLightAttr* light(Gfx::IG_GFX_LIGHT_TYPE type, Math::igVec3f position, Math::igVec3f direction) {
    auto* attr = keep(createByName<Attrs::igLightAttr>("igLightAttr"));
    attr->_lightType = type;
    attr->_cachedPosition = position;
    attr->_cachedDirection = direction;
    return attr;
  }
  // Switches the light on (or off) in the pass's light states.
  void switchLight(Attrs::igLightAttr* light, bool on) {
    auto* state = keep(createByName<Attrs::igLightStateAttr>("igLightStateAttr"));
    state->_light = light;
    // The state stores a raw pointer, so its reference to the light is added by hand.
    light->addRef();
    state->_enabled = on;
    pass->_attrStack->pushLightState(state, false);
  }
  // (inverse view) x M x (view) of the pass.
  igMatrix44f inEyeSpace(const igMatrix44f& shadow) { return product(product(pass->_viewMatInv, shadow), view); }
};

TEST_F(igShadowShadersTest, ShadowMatricesFlattenOntoThePlaneAlongTheLight) {
  // The plane is y = 0. For the slanted light, the point (0, 2, 0) falls 2 along (1, -1, 0) and so
  // moves 2 in x, landing at (2, 0, 0). For the point light at height 4, the ray through (1, 2, 0)
  // gains 1 in x while dropping 2, so it meets the plane at x = 2. The spot row has a position off
  // to the side, (7, 9, 7), which must not shift the result.
  const struct {
    const char* name;
    Gfx::IG_GFX_LIGHT_TYPE type;
    Math::igVec3f position, direction, point, expected;
  } rows[] = {
      {"directional straight down", Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL, {0, 9, 0}, {0, -1, 0}, {3, 5, -2}, {3, 0, -2}},
      {"spot: along its direction", Gfx::IG_GFX_LIGHT_TYPE_SPOT, {7, 9, 7}, {0, -1, 0}, {3, 5, -2}, {3, 0, -2}},
      {"slanted directional", Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL, {0, 0, 0}, {1, -1, 0}, {0, 2, 0}, {2, 0, 0}},
      {"point above the origin", Gfx::IG_GFX_LIGHT_TYPE_POINT, {0, 4, 0}, {0, -1, 0}, {1, 2, 0}, {2, 0, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    igMatrix44f m;
    // The plane is given as normal and distance, here the normal (0, 1, 0) with distance 0.
    ASSERT_TRUE(igMakePlanarShadowMatrix(m, {0, 1, 0, 0},
                                         igPlanarShadowLightVector(light(row.type, row.position, row.direction))));
    const Math::igVec3f p = project(m, row.point);
    EXPECT_NEAR(p.x, row.expected.x, 1e-5f);
    EXPECT_NEAR(p.y, row.expected.y, 1e-5f);
    EXPECT_NEAR(p.z, row.expected.z, 1e-5f);
  }
  // k = 0: a light parallel to the plane, or a point light on it.
  igMatrix44f untouched = translation(1, 2, 3);
  // The direction (1, 0, 0) has no part along the normal (0, 1, 0), and the point light at (5, 0,
  // 5) has height 0 over the plane. Both make the divisor zero, so no shadow matrix exists.
  EXPECT_FALSE(igMakePlanarShadowMatrix(
      untouched, {0, 1, 0, 0}, igPlanarShadowLightVector(light(Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL, {}, {1, 0, 0}))));
  EXPECT_FALSE(igMakePlanarShadowMatrix(untouched, {0, 1, 0, 0},
                                        igPlanarShadowLightVector(light(Gfx::IG_GFX_LIGHT_TYPE_POINT, {5, 0, 5}, {}))));
  // On failure the output must be left as it was. The planar shader and the processor are tested
  // below for the same rule: a light without a shadow keeps its previous matrix.
  expectMatrixNear(untouched, translation(1, 2, 3));
}

TEST_F(igShadowShadersTest, PlanarShadowsDrawTheSubtreeOncePerEnabledLightUnderTheShadowState) {
  auto* shader = keep(createByName<igPlanarShadowShader>("igPlanarShadowShader"));
  ShadowProbe* child = probe();
  shader->appendChild(child);
  shader->_shadowColor = {0.2f, 0.3f, 0.4f, 0.5f};
  // Four lights with two draws expected: one light is switched off and one runs parallel to the
  // plane. The order matters below, where the sideways light's matrix is fetched by index 2 and
  // the visits are matched as down first, then above.
  Attrs::igLightAttr* down = light(Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL, {}, {0, -1, 0});
  Attrs::igLightAttr* off = light(Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL, {}, {0, -1, 0});
  Attrs::igLightAttr* sideways = light(Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL, {}, {1, 0, 0});
  Attrs::igLightAttr* above = light(Gfx::IG_GFX_LIGHT_TYPE_POINT, {0, 4, 0}, {});
  for (Attrs::igLightAttr* l : {down, off, sideways, above}) {
    shader->_lights->append(l);
    switchLight(l, l != off);
  }
  // The sideways light's matrix stays as it was.
  shader->updateShadowMatrices();
  ASSERT_EQ(shader->_mvmList->getCount(), 4);
  auto* sidewaysMatrix = static_cast<Attrs::igModelViewMatrixAttr*>(shader->_mvmList->get(2));
  // A recognisable matrix that no shadow would produce. If a later draw rewrote the entry of the
  // light without a shadow, the comparison at the end of the loop would catch it.
  sidewaysMatrix->setMatrix(translation(4, 5, 6));

  const auto* base = static_cast<Attrs::igProjectionMatrixAttr*>(
      pass->_attrStack->getPushed(Attrs::igProjectionMatrixAttr::getClassMeta()));
  // The pass may have no projection pushed; a zero translation is the identity, so the expected
  // product still holds.
  const igMatrix44f baseMatrix = base ? base->_m : translation(0, 0, 0);
  // Both rounds use the same shader, so the second also checks that the blend function and stencil
  // state follow a changed setting.
  for (bool blend : {false, true}) {
    SCOPED_TRACE(blend ? "blended" : "zero blend");
    shadowVisits.clear();
    shader->_shadowUseBlend = blend;
    shader->_shadowUseStencil = blend;
    EXPECT_EQ(pass->traverseNode(shader), 0);
    ASSERT_EQ(shadowVisits.size(), 2u) << "the enabled lights with a shadow";
    for (int i = 0; i < 2; ++i) {
      Attrs::igLightAttr* l = i == 0 ? down : above;
      igMatrix44f m;
      ASSERT_TRUE(igMakePlanarShadowMatrix(m, shader->_shadowPlane, igPlanarShadowLightVector(l)));
      // The shadow is folded into the projection and not the model-view matrix. Read from the
      // left, a point in eye space goes back to the world, is flattened, returns to eye space and
      // is then projected.
      expectMatrixNear(shadowVisits[i].projectionMatrix, product(inEyeSpace(m), baseMatrix));
      EXPECT_EQ(shadowVisits[i].color, shader->_shadowColorAttr);
      auto* function = static_cast<Attrs::igBlendFunctionAttr*>(shadowVisits[i].blendFunction);
      ASSERT_NE(function, nullptr);
      // Blending stays enabled in both modes and only the source factor differs: zero drops the
      // drawn colour, source alpha weighs it by the shadow colour's alpha.
      EXPECT_EQ(function->_src,
                blend ? Gfx::IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA : Gfx::IG_GFX_BLENDING_FUNCTION_ZERO);
      EXPECT_TRUE(static_cast<Attrs::igBlendStateAttr*>(shadowVisits[i].blendState)->_enabled);
    }
    EXPECT_EQ(shader->_shadowColorAttr->_color.y, 0.3f);
    EXPECT_EQ(shader->_stencilState->_enabled, blend);
    expectMatrixNear(sidewaysMatrix->_m, translation(4, 5, 6));
    // The shadow state must not leak: after the traversal the colour stack is empty again, so
    // nodes drawn later are unaffected.
    EXPECT_EQ(topOf(pass->_attrStack, Attrs::igColorAttr::getClassMeta()), nullptr) << "popped again";
  }
}

TEST_F(igShadowShadersTest, ThePlanarShadowProcessorSetsBothMatricesAndKeepsThemForAParallelLight) {
  auto* processor = keep(createByName<igPlanarShadowProcessor>("igPlanarShadowProcessor"));
  // The processor needs its matrices assigned from outside; with neither set, configure refuses.
  EXPECT_FALSE(processor->configure(nullptr, nullptr)) << "neither matrix";
  auto* modelView = keep(createByName<Attrs::igModelViewMatrixAttr>("igModelViewMatrixAttr"));
  auto* projection = keep(createByName<Attrs::igProjectionMatrixAttr>("igProjectionMatrixAttr"));
  processor->_modelViewMatrix = modelView;
  processor->_projectionMatrix = projection;
  // The fields were assigned as raw pointers, so the processor's references are added here, and
  // likewise for the light below.
  modelView->addRef();
  projection->addRef();
  processor->_light = light(Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL, {}, {0, -1, 0});
  processor->_light->addRef();
  processor->update(nullptr, pass);
  EXPECT_FALSE(processor->_isPerspective);
  igMatrix44f m;
  // The light vector is written out by hand: the direction (0, -1, 0) turned around to point
  // towards the light, with w = 0 for a light without a position.
  ASSERT_TRUE(igMakePlanarShadowMatrix(m, {0, 1, 0, 0}, {0, 1, 0, 0}));
  const igMatrix44f s = inEyeSpace(m);
  // The two attributes carry the flattening differently: it comes after the current model-view
  // matrix in one and before the base projection in the other. With no base projection the second
  // is the flattening alone.
  expectMatrixNear(modelView->_m, product(*pass->getCurrentModelViewMatrix(), s));
  const auto* base = static_cast<Attrs::igProjectionMatrixAttr*>(
      pass->_attrStack->getPushed(Attrs::igProjectionMatrixAttr::getClassMeta()));
  expectMatrixNear(projection->_m, base ? product(s, base->_m) : s);

  // The direction (0, 0, 1) lies in the plane y = 0, so no new matrix can be made. The marker
  // translation set next must survive the update.
  processor->_light->_cachedDirection = {0, 0, 1};
  modelView->setMatrix(translation(1, 1, 1));
  processor->update(nullptr, pass);
  expectMatrixNear(modelView->_m, translation(1, 1, 1));
}

class igProjectiveShadowTest : public igShadowShadersTest {
 protected:
  void SetUp() override {
    igShadowShadersTest::SetUp();
    // The class has to be registered before the two-stage test can create it by name.
    ShadowTestTwoStages::registerClass();
    shader = keep(createByName<igProjectiveShadowShader>("igProjectiveShadowShader"));
    caster = probe();
    receiver = probe();
    // The caster is only in the shader's caster list and the receiver is only a child. A visit to
    // the caster therefore means that the shadow map was drawn, and a visit to the receiver that
    // the scene was.
    shader->_shadowCasters->append(caster);
    shader->appendChild(receiver);
  }
  // Adds the comparison itself, which counts as 1 when the visit belongs to the node.
  int visitsOf(ShadowProbe* node) const {
    int count = 0;
    for (const ShadowVisit& visit : shadowVisits) count += visit.probe == node;
    return count;
  }
  // Searches from the end, because the last draw of a receiver is the one that carries the shadow.
  // At least one visit must have been recorded: the fallback takes the front of the vector, which
  // is undefined when it is empty.
  const ShadowVisit& lastVisitOf(ShadowProbe* node) const {
    for (auto it = shadowVisits.rbegin(); it != shadowVisits.rend(); ++it)
      if (it->probe == node) return *it;
    return shadowVisits.front();
  }

  igProjectiveShadowShader* shader = nullptr;
  ShadowProbe* caster = nullptr;
  ShadowProbe* receiver = nullptr;
};

TEST_F(igProjectiveShadowTest, TheCastersDrawIntoTheShadowTextureInsideASevenTexelBorder) {
  EXPECT_EQ(igProjectiveShadowShader::kBlurBorder, 7);
  shader->_useShadowFactor = true;
  EXPECT_EQ(pass->traverseNode(shader), 0);
  EXPECT_EQ(shader->_inited, 1);
  const Attrs::igViewportAttr* inner = shader->_shadowInnerViewport;
  // The inner viewport starts 7 texels in and loses 7 on both sides: 128 - 2 * 7 = 114. The whole
  // viewport below covers the full 128.
  EXPECT_EQ((std::vector<int>{inner->_x, inner->_y, inner->_w, inner->_h}), (std::vector<int>{7, 7, 114, 114}));
  const Attrs::igViewportAttr* whole = shader->_shadowViewport;
  EXPECT_EQ((std::vector<int>{whole->_x, whole->_y, whole->_w, whole->_h}), (std::vector<int>{0, 0, 128, 128}));
  EXPECT_TRUE(shader->_viewToProjectedLightTextureMatrix->_isProjective);
  EXPECT_EQ(shader->_pShadowTexRD->_pTex, shader->_pShadowTex);
  EXPECT_EQ(shader->_pSetBlurTexRD->_pRDAttr, shader->_pBlurTexRD);
  EXPECT_EQ(shader->_pShadowTex->_source, Gfx::IG_GFX_TEXTURE_SOURCE_BUFFER);

  // The caster is drawn once, into the shadow texture and not the frame, in the shadow colour and
  // through the light's projection. The checks compare pointers, so these must be the shader's own
  // attributes.
  ASSERT_EQ(visitsOf(caster), 1);
  const ShadowVisit& cast = lastVisitOf(caster);
  EXPECT_EQ(cast.renderTarget, shader->_pSetShadowTexRD);
  EXPECT_EQ(cast.viewport, shader->_shadowInnerViewport);
  EXPECT_EQ(cast.color, shader->_shadowColor);
  EXPECT_EQ(cast.projection, shader->_lightProjAttr);
  EXPECT_FLOAT_EQ(shader->_shadowColor->_color.x, 0.3f);
  // One texture stage: the receivers, then the frame times the blurred shadow.
  ASSERT_EQ(visitsOf(receiver), 2);
  // The second visit is the multiplying one. A destination factor of source colour scales what the
  // frame already holds, so a drawn 0.3 takes a frame value of 0.5 to 0.15 in that term.
  const ShadowVisit& multiplied = lastVisitOf(receiver);
  EXPECT_EQ(multiplied.bind0, shader->_pBlurTexBind);
  EXPECT_EQ(static_cast<Attrs::igBlendFunctionAttr*>(multiplied.blendFunction)->_dst,
            Gfx::IG_GFX_BLENDING_FUNCTION_SOURCE_COLOR);
  EXPECT_EQ(multiplied.renderTarget, nullptr) << "the receivers draw to the frame";

  // A light straight down from (0, 4, 0): the origin projects to the middle
  // of the texture (within the border).
  igMatrix44f eyeToTexture = shader->_viewToProjectedLightTextureMatrix->_m;
  // The texture matrix starts from eye space, so a world point has to go through the view matrix
  // first.
  const Math::igVec3f origin = project(product(view, eyeToTexture), {0, 0, 0});
  EXPECT_NEAR(origin.x, 0.5f, 1e-4f);
  EXPECT_NEAR(origin.y, 0.5f, 1e-4f);
}

TEST_F(igProjectiveShadowTest, WithoutUpdatingTheShadowMapTheLastTextureIsReused) {
  // Each round draws once with updating on, so that there is a texture to reuse, and once with it
  // off. The blur setting changes between rounds on the same shader, so the second round also
  // shows that the final texture is chosen anew.
  for (bool blur : {true, false}) {
    SCOPED_TRACE(blur ? "blurred" : "unblurred");
    shader->_blurState = blur;
    shader->_updateShadowMap = true;
    shadowVisits.clear();
    pass->traverseNode(shader);
    EXPECT_EQ(visitsOf(caster), 1);
    shader->_updateShadowMap = false;
    shadowVisits.clear();
    pass->traverseNode(shader);
    EXPECT_EQ(visitsOf(caster), 0) << "no render-destination switch, no casters";
    // The receivers still get both of their draws; only the work of filling the texture is
    // skipped.
    EXPECT_EQ(visitsOf(receiver), 2);
    // The multiplying draw binds the blurred texture when blurring is on and the raw shadow
    // texture otherwise.
    EXPECT_EQ(lastVisitOf(receiver).bind0, blur ? shader->_pBlurTexBind : shader->_pShadowTexBind);
  }
}

TEST_F(igProjectiveShadowTest, TwoTextureStagesDrawTheReceiversOnceWithTheShadowOnUnitOne) {
  auto* stages = createByName<Gfx::igCapabilityManager>("ShadowTestTwoStages");
  Gfx::igCapabilityManager* previous = pass->_capabilityManager;
  pass->_capabilityManager = stages;
  pass->traverseNode(shader);
  pass->_capabilityManager = previous;
  stages->release();
  ASSERT_EQ(visitsOf(receiver), 1);
  // The pass keeps one unit's stacks: unit 1's attributes are checked on the shader.
  EXPECT_EQ(shader->_pShadowTexBind1->_cachedUnitID, 1);
  // Blurring is on by default here, so the unit 1 binding carries the blurred texture.
  EXPECT_EQ(shader->_pShadowTexBind1->_texture, shader->_pBlurTex);
  EXPECT_EQ(shader->_viewToProjectedLightTextureMatrix->_cachedUnitID, 1);
}

TEST_F(igProjectiveShadowTest, ReceiversReadWithTheShaderBecomeItsChildren) {
  auto* read = keep(createByName<igProjectiveShadowShader>("igProjectiveShadowShader"));
  // The list's first reference passes to the shader, so it is not released here.
  read->_shadowReceivers = createByName<igNodeList>("igNodeList");
  ShadowProbe* first = probe();
  ShadowProbe* second = probe();
  read->_shadowReceivers->append(first);
  read->_shadowReceivers->append(second);
  // Moves the nodes in list order to the children and empties the list. A list that kept its nodes
  // could add them a second time.
  read->userResolve();
  ASSERT_EQ(read->getChildCount(), 2);
  EXPECT_EQ(read->getChild(0), first);
  EXPECT_EQ(read->getChild(1), second);
  EXPECT_EQ(read->_shadowReceivers->getCount(), 0);
}

TEST_F(igProjectiveShadowTest, ReleasingResourcesRunsTheSetUpAgainOnTheNextDraw) {
  pass->traverseNode(shader);
  ASSERT_EQ(shader->_inited, 1);
  shader->releaseResources();
  EXPECT_EQ(shader->_inited, 0);
  shadowVisits.clear();
  pass->traverseNode(shader);
  EXPECT_EQ(shader->_inited, 1);
  EXPECT_EQ(visitsOf(caster), 1);
  ASSERT_NE(shader->_quadsGeom->_attributes, nullptr);
  // A second set-up that added to the old geometry list would give 2 here, so the count shows that
  // the release dropped the first geometry.
  EXPECT_EQ(shader->_quadsGeom->_attributes->getCount(), 1) << "one blur geometry, made again";
}

TEST_F(igProjectiveShadowTest, ATextureNoLargerThanTwiceTheBorderDrawsTheReceiversPlainly) {
  // The border takes 7 texels on each side, so 14 leaves an inner size of 0 and is refused, while
  // 15 leaves 1 and is accepted. One side that is too small is enough to refuse the texture, and
  // zero and negative sizes are refused in the same way.
  const struct {
    int width, height;
    bool set;
  } rows[] = {{14, 128, false}, {128, 14, false}, {0, 0, false}, {-3, 128, false}, {15, 15, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.width << " x " << row.height);
    // Clearing the flag makes the next draw run the set-up again with the new size, so the rows do
    // not depend on their order.
    shader->_inited = 0;
    shader->_shadowTexW = row.width;
    shader->_shadowTexH = row.height;
    shadowVisits.clear();
    pass->traverseNode(shader);
    EXPECT_EQ(shader->_inited, row.set ? 1 : 0);
    EXPECT_EQ(visitsOf(caster), row.set ? 1 : 0);
    // An accepted size draws the receivers twice, plain and then multiplied by the shadow. A
    // refused one draws them once with no texture bound, so they still appear.
    EXPECT_EQ(visitsOf(receiver), row.set ? 2 : 1);
    if (!row.set) { EXPECT_EQ(lastVisitOf(receiver).bind0, nullptr); }
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
