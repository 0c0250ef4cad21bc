// The console context's fixed-function render state: the GE words each
// setter writes into the command shadow, the values the state groups
// translate, the disable switches and the masks that keep every field
// inside its bits.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"

namespace Gap::Gfx {
namespace {

using Math::igVec4f;

// Drives the context's setters and compares the words they leave in the global command shadow with
// expected GE codes. Some setters write their word at once, while blend, stencil, alpha test and
// fog setters only mark a dirty group, and the matching build call then translates the kept
// values. Tests therefore clear the dirty marks, set, build and then compare the 24 argument bits.
// Getters are checked too, since several answer the value as given and not the encoded field.
class PSPRenderStateTest : public testing::PSPStateTest {
 protected:
  // Drops the command byte, so expected values can be written as plain arguments.
  static uint32_t argument(unsigned command) { return GeCommandShadow[command] & 0xFFFFFFu; }
  // The command byte is always the command's own.
  static void expectCommandBytes() {
    // A shadow word is sent to the GE as it stands, so an argument spilling into the top byte
    // would turn it into another command.
    for (unsigned c = 0; c < 256; ++c) ASSERT_EQ(GeCommandShadow[c] >> 24, c) << "command " << c;
  }
};

// ZERO and ONE have no code of their own here: both become code 10, the fixed colour, with black
// or white in the colour word. Source sits in bits 0 to 3 and destination in bits 4 to 7, so ZERO
// against ONE gives 10 + 160 = 0xAA.
TEST_F(PSPRenderStateTest, BlendFactorsAndEquationsBecomeTheGEsCodesAndFixedColours) {
  const struct {
    IG_GFX_BLENDING_FUNCTION function;
    uint32_t code;
    uint32_t fixedColor;
  } factors[] = {
      {IG_GFX_BLENDING_FUNCTION_ZERO, 10, 0x000000},
      {IG_GFX_BLENDING_FUNCTION_ONE, 10, 0xFFFFFF},
      {IG_GFX_BLENDING_FUNCTION_SOURCE_COLOR, 0, 0},
      {IG_GFX_BLENDING_FUNCTION_ONE_MINUS_SOURCE_COLOR, 1, 0},
      {IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA, 2, 0},
      {IG_GFX_BLENDING_FUNCTION_ONE_MINUS_SOURCE_ALPHA, 3, 0},
      {IG_GFX_BLENDING_FUNCTION_DESTINATION_COLOR, 0, 0},
      {IG_GFX_BLENDING_FUNCTION_ONE_MINUS_DESTINATION_COLOR, 1, 0},
      {IG_GFX_BLENDING_FUNCTION_DESTINATION_ALPHA, 4, 0},
      {IG_GFX_BLENDING_FUNCTION_ONE_MINUS_DESTINATION_ALPHA, 5, 0},
      {IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA_SATURATE, 10, 0x000000},
  };
  // Each factor as source against ONE, and as destination against ZERO.
  for (const auto& f : factors) {
    clearDirty();
    // Planted rubbish: a fixed colour of 0 must be written by the build, not merely happen to be
    // there.
    GeCommandShadow[0xE0] = 0xE0ABCDEF;
    context->setBlendFunction(f.function, IG_GFX_BLENDING_FUNCTION_ONE);
    // Until the build runs, the setter has only marked the group; checking for equality shows that
    // no other group is touched.
    EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyBlend);
    context->buildBlend();
    EXPECT_EQ(argument(0xDF), f.code | 10u << 4) << f.function;
    EXPECT_EQ(argument(0xE0), f.fixedColor) << f.function;
    EXPECT_EQ(argument(0xE1), 0xFFFFFFu) << f.function;
    for (unsigned c : {0xDFu, 0xE0u, 0xE1u}) EXPECT_TRUE(isCommandDirty(c)) << c;

    context->setBlendFunction(IG_GFX_BLENDING_FUNCTION_ZERO, f.function);
    context->buildBlend();
    EXPECT_EQ(argument(0xDF), 10u | f.code << 4) << f.function;
    EXPECT_EQ(argument(0xE0), 0u);
    EXPECT_EQ(argument(0xE1), f.fixedColor) << f.function;
  }
  IG_GFX_BLENDING_FUNCTION source;
  IG_GFX_BLENDING_FUNCTION destination;
  // The getter must answer the enumerators from the last pass of the loop. ZERO and the saturate
  // factor share code 10, so they could not be told apart from the word.
  context->getBlendFunction(source, destination);
  EXPECT_EQ(source, IG_GFX_BLENDING_FUNCTION_ZERO);
  EXPECT_EQ(destination, IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA_SATURATE);

  context->setBlendFunction(IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA, IG_GFX_BLENDING_FUNCTION_ONE_MINUS_SOURCE_ALPHA);
  for (auto equation :
       {IG_GFX_BLENDING_EQUATION_ADD, IG_GFX_BLENDING_EQUATION_SUBTRACT, IG_GFX_BLENDING_EQUATION_REVERSE_SUBTRACT,
        IG_GFX_BLENDING_EQUATION_MIN, IG_GFX_BLENDING_EQUATION_MAX}) {
    clearDirty();
    context->setBlendEquation(equation);
    EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyBlend);
    context->buildBlend();
    // The equation's value goes unchanged into bit 8 and up, above the two factor codes 2 and 3
    // set before the loop.
    EXPECT_EQ(argument(0xDF), 2u | 3u << 4 | static_cast<uint32_t>(equation) << 8) << equation;
  }
  expectCommandBytes();
}

// The depth column swaps less and greater because the depth range runs backwards on the GE. Value
// 3, less or equal, gives 5 for alpha and stencil but 7, greater or equal, for depth.
TEST_F(PSPRenderStateTest, CompareFunctionsBecomeTheAlphaStencilAndDepthTestCodes) {
  // Enumerator value, alpha and stencil code, depth code.
  const uint32_t table[8][3] = {{0, 0, 0}, {1, 4, 6}, {2, 2, 2}, {3, 5, 7}, {4, 6, 4}, {5, 3, 3}, {6, 7, 5}, {7, 1, 1}};
  for (const auto& row : table) {
    clearDirty();
    context->setAlphaFunction(static_cast<IG_GFX_ALPHA_FUNCTION>(row[0]));
    context->setStencilFunction(static_cast<IG_GFX_STENCIL_FUNCTION>(row[0]));
    // Compared before the depth function is set: that setter writes its word directly and marks
    // the command group, which would break this equality.
    EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyAlphaTest | igPSPVisualContext::kDirtyStencil);
    context->setDepthFunction(static_cast<IG_GFX_DEPTH_TEST_FUNCTION>(row[0]));
    EXPECT_TRUE(context->_dirtyState & igPSPVisualContext::kDirtyCommands);
    context->buildAlphaTest();
    context->buildStencil();
    // The reference and the mask share this word, so only the low three bits are compared.
    EXPECT_EQ(argument(0xDB) & 0x7u, row[1]) << row[0];
    EXPECT_EQ(argument(0xDC) & 0x7u, row[1]) << row[0];
    EXPECT_EQ(argument(0xDE), row[2]) << row[0];
    EXPECT_EQ(context->getAlphaFunction(), static_cast<IG_GFX_ALPHA_FUNCTION>(row[0]));
    EXPECT_EQ(context->getStencilFunction(), static_cast<IG_GFX_STENCIL_FUNCTION>(row[0]));
    EXPECT_EQ(context->getDepthFunction(), static_cast<IG_GFX_DEPTH_TEST_FUNCTION>(row[0]));
    for (unsigned c : {0xDBu, 0xDCu, 0xDEu}) EXPECT_TRUE(isCommandDirty(c)) << c;
  }
}

TEST_F(PSPRenderStateTest, StencilOperationsReferenceAndMaskFillTheirFields) {
  // Values 3 and 4 both become code 4, values 5 and 6 both become 5, and 7 becomes 3.
  const uint32_t codes[8] = {0, 1, 2, 4, 4, 5, 5, 3};
  for (int op = 0; op < 8; ++op) {
    const auto operation = static_cast<IG_GFX_STENCIL_OPERATION>(op);
    // fail, depth pass, depth fail as the setter takes them.
    context->setStencilOperations(operation, IG_GFX_STENCIL_OPERATION_KEEP, IG_GFX_STENCIL_OPERATION_KEEP);
    context->buildStencil();
    EXPECT_EQ(argument(0xDD), codes[op]) << "fail " << op;
    // The field order differs from the parameter order: fail is in bits 0 to 7, depth fail in 8 to
    // 15 and depth pass in 16 to 23. Using one operation at a time, with keep as 0 elsewhere,
    // exposes a swap.
    context->setStencilOperations(IG_GFX_STENCIL_OPERATION_KEEP, IG_GFX_STENCIL_OPERATION_KEEP, operation);
    context->buildStencil();
    EXPECT_EQ(argument(0xDD), codes[op] << 8) << "depth fail " << op;
    context->setStencilOperations(IG_GFX_STENCIL_OPERATION_KEEP, operation, IG_GFX_STENCIL_OPERATION_KEEP);
    context->buildStencil();
    EXPECT_EQ(argument(0xDD), codes[op] << 16) << "depth pass " << op;
  }
  IG_GFX_STENCIL_OPERATION fail;
  IG_GFX_STENCIL_OPERATION depthPass;
  IG_GFX_STENCIL_OPERATION depthFail;
  // Three different operations, so that a getter which mixed up its outputs would be noticed.
  context->setStencilOperations(IG_GFX_STENCIL_OPERATION_ZERO, IG_GFX_STENCIL_OPERATION_REPLACE,
                                IG_GFX_STENCIL_OPERATION_INVERT);
  context->getStencilOperations(fail, depthPass, depthFail);
  EXPECT_EQ(fail, IG_GFX_STENCIL_OPERATION_ZERO);
  EXPECT_EQ(depthPass, IG_GFX_STENCIL_OPERATION_REPLACE);
  EXPECT_EQ(depthFail, IG_GFX_STENCIL_OPERATION_INVERT);

  // Reference and mask keep their low byte; nothing spills.
  context->setStencilFunction(IG_GFX_STENCIL_FUNCTION_ALWAYS);
  context->setStencilReference(0x1234);
  context->setStencilMask(0xFFFFFFFFu);
  context->buildStencil();
  // From the top: command 0xDC, mask 0xFF, reference 0x34 cut from 0x1234, and function code 1 for
  // always. The getters below still answer the uncut values.
  EXPECT_EQ(GeCommandShadow[0xDC], 0xDCFF3401u);
  EXPECT_EQ(context->getStencilReference(), 0x1234u);
  EXPECT_EQ(context->getStencilMask(), 0xFFFFFFFFu);
  context->setStencilWriteMask(0xFF);
  // The write mask is not kept: after 0xFF has been set, the getter still answers 0.
  EXPECT_EQ(context->getStencilWriteMask(), 0u);
}

// The scaled value is truncated and cut to eight bits, not clamped: 0.5 gives 127.5 and so 0x7F,
// 2.0 gives 510 = 0x1FE and so 0xFE, and -1.0 gives -255, whose low byte is 0x01.
TEST_F(PSPRenderStateTest, TheAlphaReferenceIsScaledTo255AndKeptToItsByte) {
  const struct {
    float reference;
    uint32_t field;
  } cases[] = {{0.0f, 0x00}, {0.5f, 0x7F}, {1.0f, 0xFF}, {2.0f, 0xFE}, {-1.0f, 0x01}};
  context->setAlphaFunction(IG_GFX_ALPHA_FUNCTION_GEQUAL);
  for (const auto& c : cases) {
    context->setAlphaReference(c.reference);
    context->buildAlphaTest();
    // The fixed part is mask 0xFF on top and code 7, greater or equal, at the bottom, with the
    // reference between them.
    EXPECT_EQ(GeCommandShadow[0xDB], 0xDBFF0007u | c.field << 8) << c.reference;
    EXPECT_EQ(context->getAlphaReference(), c.reference);
  }
}

TEST_F(PSPRenderStateTest, FogKeepsItsDistanceWordWhenNearEqualsFar) {
  context->setFogNear(0.0f);
  context->setFogFar(100.0f);
  context->setFogColor(igVec4f{1.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyFog);
  context->buildFog();
  EXPECT_EQ(argument(0xCD), geFloat24(100.0f));
  // The distance word holds 1 / (far - near), here 1 / 100.
  EXPECT_EQ(argument(0xCE), geFloat24(1.0f / 100.0f));
  // Red lies in the low byte of the colour word.
  EXPECT_EQ(argument(0xCF), 0x0000FFu);
  igVec4f color;
  context->getFogColor(color);
  EXPECT_EQ(color.x, 1.0f);
  EXPECT_EQ(color.w, 0.0f);

  clearDirty();
  // Near equal to far would divide by zero. The build then skips the distance word and leaves it
  // unmarked, while the far and colour words are still written.
  context->setFogNear(10.0f);
  context->setFogFar(10.0f);
  context->buildFog();
  EXPECT_EQ(argument(0xCD), geFloat24(10.0f));
  EXPECT_EQ(argument(0xCE), geFloat24(1.0f / 100.0f)) << "the previous distance stays";
  EXPECT_FALSE(isCommandDirty(0xCE));
  EXPECT_TRUE(isCommandDirty(0xCD));
  EXPECT_TRUE(isCommandDirty(0xCF));
  EXPECT_EQ(context->getFogNear(), 10.0f);
  EXPECT_EQ(context->getFogFar(), 10.0f);
  context->setFogMode(IG_GFX_FOG_MODE_EXP2);
  context->setFogDensity(0.5f);
  // Mode and density setters have no effect: the getters go on answering linear and 1.
  EXPECT_EQ(context->getFogMode(), IG_GFX_FOG_MODE_LINEAR);
  EXPECT_EQ(context->getFogDensity(), 1.0f);
}

// One table of member pointers runs the same checks for each switchable state, pairing its command
// with the number of its disable switch.
TEST_F(PSPRenderStateTest, EnableSettersWriteBitZeroGatedByTheirDisableSwitch) {
  using Setter = void (igPSPVisualContext::*)(bool);
  using Getter = bool (igPSPVisualContext::*)();
  const struct {
    const char* name;
    Setter set;
    Getter get;
    unsigned command;
    int feature;
  } cases[] = {
      {"blending", &igPSPVisualContext::setBlendingState, &igPSPVisualContext::getBlendingState, 0x21, 2},
      {"stencil", &igPSPVisualContext::setStencilState, &igPSPVisualContext::getStencilState, 0x24, 13},
      {"alpha test", &igPSPVisualContext::setAlphaTestState, &igPSPVisualContext::getAlphaTestState, 0x22, 7},
      {"clipping", &igPSPVisualContext::setClippingState, &igPSPVisualContext::getClippingState, 0x1C, 8},
      {"culling", &igPSPVisualContext::setCullFaceState, &igPSPVisualContext::getCullFaceState, 0x1D, 9},
      {"depth test", &igPSPVisualContext::setDepthTestState, &igPSPVisualContext::getDepthTestState, 0x23, 5},
      {"fog", &igPSPVisualContext::setFogState, &igPSPVisualContext::getFogState, 0x1F, 4},
  };
  for (const auto& c : cases) {
    unsigned char* flag = igPSPDisableFlag(c.feature);
    ASSERT_NE(flag, nullptr) << c.name;
    clearDirty();
    // Rubbish in the middle bits shows that the setter changes bit 0 and preserves the rest:
    // 0xABCD01 when on, 0xABCD00 when off.
    GeCommandShadow[c.command] |= 0x00ABCD00u;  // other bits stay
    (context->*c.set)(true);
    EXPECT_EQ(argument(c.command), 0xABCD01u) << c.name;
    EXPECT_TRUE((context->*c.get)()) << c.name;
    EXPECT_TRUE(isCommandDirty(c.command)) << c.name;
    EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyCommands) << c.name;
    *flag = 1;
    (context->*c.set)(true);
    // With the switch raised, asking for on writes off, and the getter reports that outcome and
    // not the request.
    EXPECT_EQ(argument(c.command), 0xABCD00u) << c.name;
    EXPECT_FALSE((context->*c.get)()) << c.name;
    *flag = 0;
    (context->*c.set)(false);
    // The switch is lowered again first, both to test a plain off and to keep it from affecting
    // later tests, as it lives outside the context.
    EXPECT_FALSE((context->*c.get)()) << c.name;
  }
}

TEST_F(PSPRenderStateTest, CullModeShadingRenderModeDepthWritesAndDitherFillTheirBits) {
  context->setCullFaceMode(IG_GFX_CULL_FACE_MODE_FRONT);
  EXPECT_EQ(argument(0x9B), 1u);
  EXPECT_EQ(context->getCullFaceMode(), IG_GFX_CULL_FACE_MODE_FRONT);
  context->setCullFaceMode(IG_GFX_CULL_FACE_MODE_BACK);
  EXPECT_EQ(argument(0x9B), 0u);
  EXPECT_EQ(context->getCullFaceMode(), IG_GFX_CULL_FACE_MODE_BACK);

  context->setShadingMode(IG_GFX_SHADING_MODE_FACET);
  EXPECT_EQ(argument(0x50), 0u);
  EXPECT_EQ(context->getShadingMode(), IG_GFX_SHADING_MODE_FACET);
  context->setShadingMode(IG_GFX_SHADING_MODE_SMOOTH);
  EXPECT_EQ(argument(0x50), 1u);

  for (auto mode : {IG_GFX_RENDER_MODE_LINES, IG_GFX_RENDER_MODE_POINTS, IG_GFX_RENDER_MODE_FILL}) {
    context->setRenderMode(mode);
    EXPECT_EQ(argument(0x37), static_cast<uint32_t>(mode));
    EXPECT_EQ(context->getRenderMode(), mode);
  }

  // The command has the opposite sense of the setter: disabling writes sets the bit.
  context->setDepthWriteState(false);
  EXPECT_EQ(argument(0xE7), 1u) << "a set bit masks depth writes";
  EXPECT_FALSE(context->getDepthWriteState());
  context->setDepthWriteState(true);
  EXPECT_EQ(argument(0xE7), 0u);
  EXPECT_TRUE(context->getDepthWriteState());

  *igPSPDisableFlag(9) = 1;  // no switch gates dithering
  // Switch 9 is the one that gates culling in the table above; dithering must ignore it.
  context->setDitherState(true);
  *igPSPDisableFlag(9) = 0;
  EXPECT_EQ(argument(0x20), 1u);
  EXPECT_TRUE(context->_ditherState);
  context->setDitherMatrix(0x3726514026374051ull);
  // The 64-bit matrix is split into 16-bit rows from the low end: the lowest four digits go to
  // 0xE2 and the highest to 0xE5.
  EXPECT_EQ(argument(0xE2), 0x4051u);
  EXPECT_EQ(argument(0xE3), 0x2637u);
  EXPECT_EQ(argument(0xE4), 0x5140u);
  EXPECT_EQ(argument(0xE5), 0x3726u);
  EXPECT_EQ(context->_ditherMatrix, 0x3726514026374051ull);
}

TEST_F(PSPRenderStateTest, ColourMaskAndCurrentColourWords) {
  context->setColorMask(true, false, true, false);
  // A set bit blocks writing, so channels that are off become 0xFF. Green is the middle byte of
  // 0xE8, and alpha has a word of its own.
  EXPECT_EQ(argument(0xE8), 0x00FF00u);
  EXPECT_EQ(argument(0xE9), 0xFFu);
  bool r, g, b, a;
  context->getColorMask(r, g, b, a);
  EXPECT_TRUE(r && !g && b && !a);
  context->setColorMask(true, true, true, true);
  EXPECT_EQ(argument(0xE8), 0u);
  EXPECT_EQ(argument(0xE9), 0u);

  clearDirty();
  context->setColor(igVec4f{1.0f, 0.0f, 0.25f, 0.5f});
  // Packed as alpha, blue, green, red from the top byte down, with rounding: 0.5 * 255 = 127.5
  // gives 0x80 and 0.25 * 255 = 63.75 gives 0x40.
  EXPECT_EQ(context->getColorPacked(), 0x804000FFu);
  EXPECT_EQ(argument(0x55), 0x4000FFu);
  EXPECT_EQ(argument(0x58), 0x80u);
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyMaterial);
  igVec4f color;
  context->getColor(color);
  EXPECT_EQ(color.x, 1.0f);
  // The colour is answered from its packed form, so 0.5 comes back as 128 / 255.
  EXPECT_EQ(color.w, 128.0f / 255.0f);
  context->setGeometryMask(0xFFFFFFFFu);
  // The geometry mask is not kept; the getter answers 0 whatever was set.
  EXPECT_EQ(context->getGeometryMask(), 0u);
}

TEST_F(PSPRenderStateTest, TheViewportFollowsTheScreenFormulaAndTheDepthOffset) {
  // The offset is added to the depth centre, so it must be zero for the expected values below.
  context->_polygonOffset = 0.0f;
  context->setViewport(0, 0, 1000, 1000, 0.0f, 1.0f);
  int x, y, width, height;
  context->getViewport(x, y, width, height);
  // A viewport larger than the screen is cut to 480 by 272, and the getter answers the cut size.
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 272);

  clearDirty();
  context->setViewport(0, 0, 480, 272, 0.0f, 1.0f);
  // First the scales: half the width, minus half the height and minus half of 65535, as y and
  // depth are flipped. Then the centres: 2048 for x and y, and 32767.5 for depth.
  const uint32_t expected[6] = {geFloat24(240.0f),  geFloat24(-136.0f), geFloat24(-32767.5f),
                                geFloat24(2048.0f), geFloat24(2048.0f), geFloat24(32767.5f)};
  for (unsigned i = 0; i < 6; ++i) {
    EXPECT_EQ(argument(0x42 + i), expected[i]) << "command " << 0x42 + i;
    EXPECT_TRUE(isCommandDirty(0x42 + i));
  }
  EXPECT_TRUE(context->_dirtyState & igPSPVisualContext::kDirtyCommands);

  // A smaller viewport off the corner moves the centre.
  context->setViewport(10, 20, 100, 50, 0.25f, 0.75f);
  // The base 1808 is 2048 - 240, which puts the screen's left edge there; adding x = 10 and half
  // the width gives 1868. For y, 2048 - 136 + 20 + 25 gives 1957.
  EXPECT_EQ(argument(0x45), geFloat24(1808.0f + 10.0f + 50.0f));
  EXPECT_EQ(argument(0x46), geFloat24(1912.0f + 20.0f + 25.0f));
  // The depth scale is -(0.75 - 0.25) * 65535 / 2, the same as -0.25 * 65535.
  EXPECT_EQ(argument(0x44), geFloat24(-0.25f * 65535.0f));
  float nearDepth, farDepth;
  context->getViewportWithDepth(x, y, width, height, nearDepth, farDepth);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 50);
  EXPECT_EQ(nearDepth, 0.25f);
  EXPECT_EQ(farDepth, 0.75f);

  context->setViewport(0, 0, 480, 272, 0.0f, 1.0f);
  context->setPolygonOffset(2.0f);
  // The offset moves the depth centre from 32767.5 to 32769.5; the loop below checks that the
  // other five words stay.
  EXPECT_EQ(argument(0x47), geFloat24(32769.5f));
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(argument(0x42 + i), expected[i]) << "command " << 0x42 + i;
  expectCommandBytes();
}

// The end position is inclusive: 10 + 100 - 1 = 109. A width of 1 would put the end on the start,
// so the difference is raised to one and the end becomes 11.
TEST_F(PSPRenderStateTest, TheScissorRectangleIsClippedRaisedToOnePixelAndMasked) {
  const struct {
    IG_GFX_SCISSOR_TYPE type;
    int x, y, width, height;
    uint32_t start, end;
  } cases[] = {
      // Independent scissor: its own rectangle.
      {IG_GFX_SCISSOR_TYPE_INDEPENDENT, 10, 20, 100, 50, 10u | 20u << 10, 109u | 69u << 10},
      {IG_GFX_SCISSOR_TYPE_INDEPENDENT, 10, 20, 1, 1, 10u | 20u << 10, 11u | 21u << 10},
      {IG_GFX_SCISSOR_TYPE_INDEPENDENT, 0, 0, 2000, 2000, 0u, 479u | 271u << 10},
      // Past 1023 the positions wrap inside their ten bits.
      {IG_GFX_SCISSOR_TYPE_INDEPENDENT, 1000, 1000, 480, 272, 480u | 272u << 10,
       (1479u & 1023u) | (1271u & 1023u) << 10},
  };
  context->setViewport(0, 0, 480, 272, 0.0f, 1.0f);
  for (const auto& c : cases) {
    context->setScissorType(c.type);
    context->setScissor(c.x, c.y, c.width, c.height);
    // In the last case the start is clipped to 480 and 272, but the end is still counted from
    // 1000: 1479 and 1271 wrap to 455 and 247.
    EXPECT_EQ(argument(0xD4), c.start) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    EXPECT_EQ(argument(0xD5), c.end) << c.x << "," << c.y << " " << c.width << "x" << c.height;
  }
  int x, y, width, height;
  context->getScissor(x, y, width, height);
  // The getter answers the rectangle as it was given, not the clipped one in the words.
  EXPECT_EQ(x, 1000);
  EXPECT_EQ(width, 480);

  // A scissor that follows the viewport also sets the drawing region.
  clearDirty();
  // The type is set first, so that the viewport setter itself writes the scissor: 16 + 64 - 1 = 79
  // and 8 + 32 - 1 = 39. The drawing region starts at 0 and shares that end.
  context->setScissorType(IG_GFX_SCISSOR_TYPE_EQUALS_VIEWPORT);
  context->setViewport(16, 8, 64, 32, 0.0f, 1.0f);
  EXPECT_EQ(argument(0xD4), 16u | 8u << 10);
  EXPECT_EQ(argument(0xD5), 79u | 39u << 10);
  EXPECT_EQ(argument(0x15), 0u);
  EXPECT_EQ(argument(0x16), 79u | 39u << 10);
  for (unsigned c : {0x15u, 0x16u, 0xD4u, 0xD5u}) EXPECT_TRUE(isCommandDirty(c)) << c;
  // The independent scissor leaves the drawing region alone.
  context->setScissorType(IG_GFX_SCISSOR_TYPE_INDEPENDENT);
  context->setScissor(0, 0, 8, 8);
  EXPECT_EQ(argument(0x16), 79u | 39u << 10);
  expectCommandBytes();
}

TEST_F(PSPRenderStateTest, TheClearValuesAreKeptAndAnsweredBack) {
  context->setClearColor(igVec4f{0.0f, 1.0f, 0.0f, 1.0f});
  EXPECT_EQ(context->getClearColorPacked(), 0xFF00FF00u);
  context->setClearColorPacked(0x11223344u);
  igVec4f color;
  context->getClearColor(color);
  // Red is the lowest byte of the packed colour and alpha the highest.
  EXPECT_EQ(color.x, 0x44 / 255.0f);
  EXPECT_EQ(color.w, 0x11 / 255.0f);
  context->setClearDepth(0.5f);
  EXPECT_EQ(context->getClearDepth(), 0.5f);
  context->setClearStencil(3);
  EXPECT_EQ(context->getClearStencil(), 3u);

  // Each setter, the viewport too, decides again whether the prepared
  // full-screen clear applies.
  context->setViewport(0, 0, 480, 272, 0.0f, 1.0f);
  // The prepared clear needs four things together: its own colour, depth 1, stencil 0 and the
  // full-screen viewport. Stencil is still 3 from above, so it applies only once that is set to 0.
  // After that, one condition at a time is broken.
  context->setClearColorPacked(context->_clearUseBuiltInColor);
  context->setClearDepth(1.0f);
  EXPECT_FALSE(context->_clearUseBuiltIn);
  context->setClearStencil(0);
  EXPECT_TRUE(context->_clearUseBuiltIn);
  context->setClearDepth(0.5f);
  EXPECT_FALSE(context->_clearUseBuiltIn);
  context->setClearDepth(1.0f);
  context->setViewport(0, 0, 100, 100, 0.0f, 1.0f);
  EXPECT_FALSE(context->_clearUseBuiltIn);
  context->setViewport(0, 0, 480, 272, 0.0f, 1.0f);
  EXPECT_TRUE(context->_clearUseBuiltIn);
  // Flipping the lowest bit shows that the colour must match exactly.
  context->setClearColorPacked(context->_clearUseBuiltInColor ^ 1u);
  EXPECT_FALSE(context->_clearUseBuiltIn);
}

// Flags of 0 ask for no group of the generic reset, yet the console's own defaults must still be
// applied.
TEST_F(PSPRenderStateTest, TheConsoleResetFollowsTheGenericOneWhateverTheFlags) {
  // Bits 0 and 1 are set so that the check can tell clearing bit 0 from writing the whole word:
  // five commands keep 2, while 0x37 is written whole and ends as 0.
  for (unsigned c : {0x25u, 0x26u, 0x27u, 0x28u, 0x51u, 0x37u}) GeCommandShadow[c] |= 0x3u;
  context->_patchDivU = 0x85;  // kept to seven bits
  context->_patchDivV = 3;
  context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
  context->_textureMatrixEmulation = true;
  // Not a default: the reset must send the slope the context holds, not replace it.
  context->_mipmapSlope = 0.25f;
  context->setDefaultRenderState(0);

  for (unsigned c : {0x25u, 0x26u, 0x27u, 0x28u, 0x51u}) EXPECT_EQ(argument(c), 0x2u) << "command " << c;
  // The U division is cut from 0x85 to 0x05, and the V division of 3 goes into the next byte.
  EXPECT_EQ(argument(0x36), 0x05u | 3u << 8);
  EXPECT_EQ(argument(0x37), 0u);
  EXPECT_EQ(argument(0x5E), 1u);
  EXPECT_EQ(argument(0x48), geFloat24(1.0f));
  EXPECT_EQ(argument(0x49), geFloat24(1.0f));
  EXPECT_EQ(argument(0x4A), 0u);
  EXPECT_EQ(argument(0x4B), 0u);
  const uint32_t ditherRows[4] = {0x4051, 0x2637, 0x5140, 0x3726};
  for (unsigned row = 0; row < 4; ++row) EXPECT_EQ(argument(0xE2 + row), ditherRows[row]);
  EXPECT_EQ(argument(0xD0), geFloat24(0.25f)) << "the mip-map slope is sent again";
  EXPECT_EQ(context->getColorPacked(), 0xFFFFFFFFu);
  EXPECT_EQ(argument(0x55), 0xFFFFFFu);
  EXPECT_EQ(argument(0x58), 0xFFu);
  EXPECT_EQ(context->_renderlistMode, IG_RENDERLIST_MODE_GEOMETRY_PSP);
  EXPECT_FALSE(context->_textureMatrixEmulation);
  igVec4f ambient;
  context->getSceneAmbientColor(ambient);
  EXPECT_EQ(ambient.w, 1.0f);
  EXPECT_EQ(ambient.x, 0.0f);
  expectCommandBytes();
}

TEST_F(PSPRenderStateTest, TheFullResetLeavesTheEnginesDefaultWords) {
  // Scramble what the reset must restore.
  context->setBlendingState(true);
  context->setDepthTestState(false);
  context->setCullFaceState(true);
  context->setColorMask(false, false, false, false);
  context->setAlphaReference(0.5f);
  context->setClearColorPacked(0x12345678u);
  clearDirty();
  context->setDefaultRenderState(0xFF);
  // These four groups are only marked by the reset; without the builds their words would still
  // show the scrambled state.
  context->buildBlend();
  context->buildStencil();
  context->buildAlphaTest();
  context->buildFog();

  const struct {
    unsigned command;
    uint32_t argument;
  } words[] = {
      {0x21, 0},                         // blending off
      {0xDF, 2u | 3u << 4},              // source alpha, one minus source alpha, add
      {0x24, 0},                         // stencil off
      {0xDC, 1u | 0xFFu << 16},          // always, reference 0, mask 0xFF
      {0xDD, 0},                         // keep, keep, keep
      {0x1F, 0},                         // fog off
      {0xCD, geFloat24(1000.0f)},        // fog far
      {0xCE, geFloat24(1.0f / 999.0f)},  // fog distance
      {0xCF, 0},                         // fog colour black
      {0x1C, 1},                         // clipping on
      {0xE8, 0},                         // every colour channel written
      {0xE9, 0},
      {0x50, 1},                 // smooth shading
      {0x22, 0},                 // alpha test off
      {0xDB, 7u | 0xFFu << 16},  // greater or equal 0
      {0x1D, 0},                 // culling off
      {0x9B, 0},                 // back faces
      {0x23, 1},                 // depth test on
      {0xDE, 7},                 // less or equal, reversed for the GE
      {0xE7, 0},                 // depth writes on
      {0x37, 0},                 // filled
      {0x20, 0},                 // dithering off
  };
  // The fog distance expected in the table, 1 / 999, follows from near 1 and far 1000.
  for (const auto& w : words) EXPECT_EQ(argument(w.command), w.argument) << "command " << w.command;
  EXPECT_EQ(context->getClearColorPacked(), 0xFF000000u);
  EXPECT_EQ(context->getClearDepth(), 1.0f);
  EXPECT_EQ(context->getClearStencil(), 0u);
  EXPECT_EQ(context->getScissorType(), IG_GFX_SCISSOR_TYPE_EQUALS_VIEWPORT);
  expectCommandBytes();
}

// Rates of 25 and 30 give two blanks whatever interval is asked for, while 24 and 31 fall outside
// and give one. At 60 the interval decides.
TEST_F(PSPRenderStateTest, TheVideoModeSelectsTwoBlanksPerFrameAtThirtyHertz) {
  const struct {
    float refreshRate;
    int swapInterval;
    int expected;
  } cases[] = {{30.0f, 0, 2}, {60.0f, 1, 1}, {25.0f, 1, 2}, {24.0f, 0, 1}, {31.0f, 0, 1}, {60.0f, 2, 2}};
  for (const auto& c : cases) {
    VideoModeRecord mode{};
    mode.refreshRate = c.refreshRate;
    mode.swapInterval = c.swapInterval;
    EXPECT_EQ(context->setVideoMode(mode), 0);
    EXPECT_EQ(context->_iVideoSwapInterval, c.expected) << c.refreshRate << " Hz, interval " << c.swapInterval;
    VideoModeRecord reported;
    // Filled with a pattern so that a field the getter forgets to write shows up as rubbish
    // instead of passing as zero.
    std::memset(&reported, 0x5A, sizeof reported);
    context->getVideoMode(reported);
    EXPECT_EQ(reported.firstFlag, 1);
    EXPECT_EQ(reported.secondFlag, 0);
    // The reported rate is derived from the chosen blanks, not from the request: 25 Hz is answered
    // as 60 / 2 = 30 and 24 Hz as 60.
    EXPECT_EQ(reported.refreshRate, 60.0f / static_cast<float>(c.expected));
    EXPECT_EQ(reported.swapInterval, c.expected);
    EXPECT_EQ(reported.reserved2, 0);
    EXPECT_EQ(reported.reserved3, 0);
  }
}

}  // namespace
}  // namespace Gap::Gfx
