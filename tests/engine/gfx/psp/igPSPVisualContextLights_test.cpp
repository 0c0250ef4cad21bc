// The console context's lights, hardware light slots, material and scene
// ambient colour, and the command words their builders write.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"

namespace Gap::Gfx {
namespace {

using Math::igMatrix44f;
using Math::igVec3f;
using Math::igVec4f;

// Checks the path from a light or material setter to the GE's command words. Setters store values
// in a light's record or in the context and mark a bit of _dirtyState: 0x2 in the light checks,
// 0x40 in those of lighting, material mode and scene ambient. buildLights and buildMaterial then
// turn the stored values into command words, which the next flush sends; the enable words and the
// scene ambient words are written by their setters at once. Tests call clearDirty first where they
// must tell which words or bits one step touched. The helper works for at most four lights on at a
// time, because switching on a fifth returns false.
class PSPLightsTest : public testing::PSPStateTest {
 protected:
  int onLight(IG_GFX_LIGHT_TYPE type) {
    const int handle = context->createLight(type);
    EXPECT_GE(handle, 0);
    EXPECT_TRUE(context->setLightState(handle, true));
    return handle;
  }
};

// float24 of a few exact values.
constexpr uint32_t kZero = 0x000000, kMinusZero = 0x800000, kOne = 0x3F8000, kMinusOne = 0xBF8000, kTwo = 0x400000,
                   kThree = 0x404000;

TEST_F(PSPLightsTest, ANewLightIsOffWithItsTypeAndUnitConstantAttenuation) {
  struct Case {
    IG_GFX_LIGHT_TYPE type;
    unsigned typeBits;
  };
  // The last case passes a type outside the three known ones; it must end up as type 0,
  // directional.
  const Case cases[] = {{IG_GFX_LIGHT_TYPE_DIRECTIONAL, 0},
                        {IG_GFX_LIGHT_TYPE_POINT, 1},
                        {IG_GFX_LIGHT_TYPE_SPOT, 2},
                        {static_cast<IG_GFX_LIGHT_TYPE>(7), 0}};
  int expectedHandle = 7;  // a fresh pool of 8 hands out its highest index first
  for (const Case& c : cases) {
    const int handle = context->createLight(c.type);
    EXPECT_EQ(handle, expectedHandle--);
    const LightRecord* light = context->lightRecord(handle);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type(), c.typeBits);
    EXPECT_EQ(static_cast<unsigned>(context->getLightType(handle)), c.typeBits);
    EXPECT_FALSE(context->getLightState(handle));
    EXPECT_EQ(light->kind(), 0u);
    igVec3f attenuation;
    context->getLightAttenuation(handle, attenuation);
    EXPECT_EQ(attenuation.x, 1.0f);
    EXPECT_EQ(attenuation.y, 0.0f);
    EXPECT_EQ(attenuation.z, 0.0f);
  }

  // A reused record starts from zero again but keeps flag bits 5-7.
  const int spot = context->createLight(IG_GFX_LIGHT_TYPE_SPOT);
  // This pointer stays good across the destroy and create below because only five of the pool's
  // eight records are in use, so the pool does not grow and move them.
  LightRecord* light = context->lightRecord(spot);
  context->setLightDiffuse(spot, {1, 1, 1, 1});
  context->setLightSpecular(spot, {1, 0, 0, 1});
  context->setLightState(spot, true);
  light->flags |= 0xE0;
  context->destroyLight(spot);
  EXPECT_EQ(handleIndex(context->createLight(IG_GFX_LIGHT_TYPE_POINT)), handleIndex(spot));
  // The result is 0xE8: the three kept bits plus the point type, 1, stored from bit 3 up. The on
  // state, the specular kind and the spot type of the previous owner must all be gone.
  EXPECT_EQ(light->flags, 0xE0 | 1 << 3);
  EXPECT_EQ(light->diffuse.x, 0.0f);
}

TEST_F(PSPLightsTest, LightsTakeTheFirstFreeHardwareLightAndAFifthGetsNone) {
  const int a = onLight(IG_GFX_LIGHT_TYPE_POINT);
  const int b = onLight(IG_GFX_LIGHT_TYPE_POINT);
  const int c = onLight(IG_GFX_LIGHT_TYPE_POINT);
  // Switching lights on marks only this bit; the enable words are checked separately below.
  EXPECT_EQ(context->_dirtyState, 0x2u);
  EXPECT_TRUE(context->setLightState(b, false));
  EXPECT_FALSE(context->getLightState(b));
  EXPECT_EQ(commandArgument(0x19) & 1, 0u);
  // Slot 1 was freed by b, so d lands there, between a and c, rather than in the untouched slot 3.
  // The lights already on keep their slots.
  const int d = onLight(IG_GFX_LIGHT_TYPE_POINT);
  EXPECT_EQ(context->_pActiveLightList[0], context->lightRecord(a));
  EXPECT_EQ(context->_pActiveLightList[1], context->lightRecord(d));
  EXPECT_EQ(context->_pActiveLightList[2], context->lightRecord(c));
  EXPECT_EQ(context->_pActiveLightList[3], nullptr);
  const int e = onLight(IG_GFX_LIGHT_TYPE_SPOT);
  EXPECT_EQ(context->_pActiveLightList[3], context->lightRecord(e));
  EXPECT_EQ(context->_pActiveLightListCount, 4);
  // There is one enable word for each slot, 0x18 plus the slot number.
  for (unsigned command = 0x18; command <= 0x1B; ++command) {
    EXPECT_EQ(commandArgument(command), 1u) << command;
    EXPECT_TRUE(isCommandDirty(command)) << command;
  }

  // All four taken: the fifth is on but holds no hardware light.
  const int f = context->createLight(IG_GFX_LIGHT_TYPE_DIRECTIONAL);
  // The return value tells whether the light got a hardware slot, not whether it is on: the call
  // returns false, yet the light's own state reads as on.
  EXPECT_FALSE(context->setLightState(f, true));
  EXPECT_TRUE(context->getLightState(f));
  EXPECT_EQ(context->_pActiveLightListCount, 4);
  // Switching it off, or a light twice, changes no slot.
  EXPECT_TRUE(context->setLightState(f, false));
  EXPECT_TRUE(context->setLightState(a, true));
  EXPECT_EQ(context->_pActiveLightListCount, 4);

  // Destroying a light that is on frees its hardware light.
  context->destroyLight(c);
  // Light c held slot 2, so its pointer must be cleared and enable word 0x18 + 2 = 0x1A set to 0;
  // a pointer left behind would refer to a record given back to the pool.
  EXPECT_EQ(context->_pActiveLightList[2], nullptr);
  EXPECT_EQ(context->_pActiveLightListCount, 3);
  EXPECT_EQ(commandArgument(0x1A), 0u);
}

TEST_F(PSPLightsTest, SpecularColourChoosesTheLightingKind) {
  const int light = context->createLight(IG_GFX_LIGHT_TYPE_POINT);
  struct Case {
    igVec4f specular;
    unsigned kind;
  };
  // A non-zero red, green or blue selects kind 1. Alpha does not count, so (0, 0, 0, 1) gives kind
  // 0. The cases alternate on one light, which shows that the kind is cleared as well as set.
  for (const Case& c : {Case{{0.1f, 0, 0, 0}, 1}, Case{{0, 0, 0, 1}, 0}, Case{{0, 0, 0.5f, 0}, 1},
                        Case{{0, 0.2f, 0, 1}, 1}, Case{{0, 0, 0, 0}, 0}}) {
    clearDirty();
    context->setLightSpecular(light, c.specular);
    EXPECT_EQ(context->lightRecord(light)->kind(), c.kind);
    EXPECT_EQ(context->_dirtyState, 0x2u);
  }
}

// The setters transform into eye space when called, so the model-view must be set before the
// light. With scale 2 and translation (10, 0, 0), position (1, 2, 3) becomes (2 + 10, 4, 6).
// Direction (0, 0, 1) is stored negated as (0, 0, -1), and its eye form is (0, 0, -2): scaled, but
// neither translated nor normalised.
TEST_F(PSPLightsTest, PositionsAndDirectionsTakeTheModelViewOfTheirMoment) {
  igMatrix44f modelView;
  igMatrix44f::makeScale(modelView, {2, 2, 2});
  igMatrix44f::setTranslation(modelView, {10, 0, 0});
  context->setMatrix(1, modelView);

  const int point = context->createLight(IG_GFX_LIGHT_TYPE_POINT);
  const int spot = context->createLight(IG_GFX_LIGHT_TYPE_SPOT);
  const int sun = context->createLight(IG_GFX_LIGHT_TYPE_DIRECTIONAL);
  for (int light : {point, spot, sun}) {
    context->setLightPosition(light, {1, 2, 3});
    context->setLightDirection(light, {0, 0, 1});
  }
  // A later model-view moves nothing.
  context->setMatrix(1, igMatrix44f{});

  struct Case {
    int light;
    igVec3f eyePosition, direction, eyeDirection;
  };
  const Case cases[] = {
      {point, {12, 4, 6}, {0, 0, 0}, {0, 0, 0}},  // a point light keeps no direction
      {spot, {12, 4, 6}, {0, 0, -1}, {0, 0, -2}},
      {sun, {0, 0, 0}, {0, 0, -1}, {0, 0, -2}},  // a directional light no eye position
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << context->getLightType(c.light));
    const LightRecord* light = context->lightRecord(c.light);
    igVec3f v;
    // The position reads back as it was given for all three types, even the directional light,
    // whose eye position stays zero.
    context->getLightPosition(c.light, v);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.z, 3);
    EXPECT_EQ(light->eyePosition.x, c.eyePosition.x);
    EXPECT_EQ(light->eyePosition.y, c.eyePosition.y);
    EXPECT_EQ(light->eyePosition.z, c.eyePosition.z);
    context->getLightDirection(c.light, v);
    EXPECT_EQ(v.z, c.direction.z);
    EXPECT_EQ(light->eyeDirection.z, c.eyeDirection.z);
  }

  clearDirty();
  context->setLightDirection(point, {1, 0, 0});
  EXPECT_EQ(context->_dirtyState, 0x2u);  // marked though nothing changed
}

// The cutoff is kept as the cosine of the angle in degrees, so 60 reads back as 0.5 and 90 as
// about 0. The falloff is multiplied by 128: 0.5 becomes 64. The getters return these stored
// forms, not the values passed in.
TEST_F(PSPLightsTest, CutoffAndFalloffAreStoredAsTheGraphicsEngineTakesThem) {
  const int spot = context->createLight(IG_GFX_LIGHT_TYPE_SPOT);
  context->setLightCutoff(spot, 90);
  EXPECT_NEAR(context->getLightCutoff(spot), 0.0f, 1e-6f);
  context->setLightCutoff(spot, 60);
  EXPECT_NEAR(context->getLightCutoff(spot), 0.5f, 1e-6f);
  context->setLightFalloff(spot, 0.5f);
  EXPECT_EQ(context->getLightFalloff(spot), 64.0f);
}

TEST_F(PSPLightsTest, TheLightBuilderWritesEachHardwareLightsWords) {
  // Slot 0 stays free so that the builder skips it.
  const int gap = onLight(IG_GFX_LIGHT_TYPE_POINT);
  const int sun = onLight(IG_GFX_LIGHT_TYPE_DIRECTIONAL);
  const int lamp = onLight(IG_GFX_LIGHT_TYPE_POINT);
  const int spot = onLight(IG_GFX_LIGHT_TYPE_SPOT);
  context->setLightState(gap, false);
  for (int light : {sun, lamp, spot}) {
    context->setLightAmbient(light, {1, 0, 0, 1});
    context->setLightDiffuse(light, {0, 1, 0, 0.5f});
    context->setLightSpecular(light, {0, 0, 1, 0});
    context->setLightPosition(light, {1, 2, 3});
    context->setLightDirection(light, {0, 0, 1});
    context->setLightAttenuation(light, {2, 1, 0});
  }
  context->setLightSpecular(lamp, {0, 0, 0, 1});  // diffuse only
  context->setLightCutoff(spot, 0);
  context->setLightFalloff(spot, 1.5f);  // 192
  // From here on a dirty mark can only come from the builder, which is what the checks on
  // untouched words rely on.
  clearDirty();
  context->buildLights();

  struct Case {
    int slot;
    uint32_t typeWord;
    uint32_t position[3];
    uint32_t specular;
    bool spot;
  };
  // The type word holds the light type from bit 8 up and the kind in the low bits: a spot light
  // (2) with specular (1) gives 0x201, and the point light, whose specular is black, gives 0x100.
  // Colours put red in the lowest byte, so blue specular becomes 0xFF0000.
  const Case cases[] = {
      // Directional: the eye direction, (0, 0, 1) negated.
      {1, 0x001, {kMinusZero, kMinusZero, kMinusOne}, 0xFF0000, false},
      {2, 0x100, {kOne, kTwo, kThree}, 0x000000, false},  // point, diffuse only
      {3, 0x201, {kOne, kTwo, kThree}, 0xFF0000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "slot " << c.slot);
    const unsigned i = static_cast<unsigned>(c.slot);
    EXPECT_EQ(commandArgument(0x5F + i), c.typeWord);
    for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(commandArgument(0x63 + 3 * i + k), c.position[k]) << k;
    EXPECT_EQ(commandArgument(0x7B + 3 * i), kTwo);
    EXPECT_EQ(commandArgument(0x7C + 3 * i), kOne);
    EXPECT_EQ(commandArgument(0x7D + 3 * i), kZero);
    EXPECT_EQ(commandArgument(0x8F + 3 * i), 0x0000FFu);
    EXPECT_EQ(commandArgument(0x90 + 3 * i), 0x00FF00u);
    EXPECT_EQ(commandArgument(0x91 + 3 * i), c.specular);
    EXPECT_TRUE(isCommandDirty(0x91 + 3 * i));
    // Direction, falloff and cutoff words are written for the spot light alone; for the other
    // types they must stay clean.
    EXPECT_EQ(isCommandDirty(0x6F + 3 * i), c.spot);
    EXPECT_EQ(isCommandDirty(0x87 + i), c.spot);
    EXPECT_EQ(isCommandDirty(0x8B + i), c.spot);
  }
  // Slot 3's direction words start at 0x6F + 3 * 3. Negating (0, 0, 1) turns the zeros into minus
  // zero, and the sign bit survives into the word as 0x800000.
  EXPECT_EQ(commandArgument(0x6F + 9), kMinusZero);
  EXPECT_EQ(commandArgument(0x70 + 9), kMinusZero);
  EXPECT_EQ(commandArgument(0x71 + 9), kMinusOne);
  EXPECT_EQ(commandArgument(0x87 + 3), 0x434000u);  // 192.0
  // A cutoff of 0 degrees has cosine 1.
  EXPECT_EQ(commandArgument(0x8B + 3), kOne);
  // The free slot gets no words.
  EXPECT_FALSE(isCommandDirty(0x5F));
  EXPECT_FALSE(isCommandDirty(0x63));
  EXPECT_FALSE(isCommandDirty(0x8F));
}

// The slot list holds plain pointers to records. Two lights plus nine more exceed the eight
// records, so growth moves them, and the list must be pointed at the new places or the builder
// would read the old ones.
TEST_F(PSPLightsTest, HardwareLightsFollowTheirRecordsWhenThePoolGrows) {
  const int first = onLight(IG_GFX_LIGHT_TYPE_POINT);
  const int second = onLight(IG_GFX_LIGHT_TYPE_POINT);
  // Past the pool's eight records: the records move.
  for (int i = 0; i < 9; ++i) EXPECT_GE(context->createLight(IG_GFX_LIGHT_TYPE_POINT), 0);
  ASSERT_GT(static_cast<HandlePool*>(context->_pLightList)->capacity, 8);
  EXPECT_EQ(context->_pActiveLightList[0], context->lightRecord(first));
  EXPECT_EQ(context->_pActiveLightList[1], context->lightRecord(second));
  context->setLightDiffuse(second, {1, 1, 1, 1});
  context->buildLights();
  // This is the diffuse word of slot 1, 0x90 + 3 * 1, so the colour set after the growth reached
  // the builder through the list.
  EXPECT_EQ(commandArgument(0x93), 0xFFFFFFu);
}

TEST_F(PSPLightsTest, HandlesThatAreNoLiveLightAreIgnored) {
  const int light = context->createLight(IG_GFX_LIGHT_TYPE_SPOT);
  context->destroyLight(light);
  context->destroyLight(light);  // a second free is ignored by the pool
  const int a = context->createLight(IG_GFX_LIGHT_TYPE_POINT);
  const int b = context->createLight(IG_GFX_LIGHT_TYPE_POINT);
  EXPECT_EQ(handleIndex(a), handleIndex(light));
  EXPECT_NE(a, light);
  // Had the second destroy put the record on the free list twice, both lights would have been
  // given the same one.
  EXPECT_NE(a, b);
  context->destroyLight(b);

  // The nines are a marker: a getter given a dead handle must leave its output as it was, while
  // getters that return a value give false or 0.
  igVec4f color{9, 9, 9, 9};
  for (int handle : {b, -1, 1000}) {
    SCOPED_TRACE(handle);
    EXPECT_FALSE(context->setLightState(handle, true));
    context->setLightDiffuse(handle, {1, 1, 1, 1});
    context->setLightPosition(handle, {1, 1, 1});
    context->getLightDiffuse(handle, color);
    EXPECT_FALSE(context->getLightState(handle));
    EXPECT_EQ(context->getLightCutoff(handle), 0.0f);
    context->destroyLight(handle);
  }
  EXPECT_EQ(color.x, 9.0f);
  EXPECT_EQ(context->_pActiveLightListCount, 0);
}

TEST_F(PSPLightsTest, LightingStateFollowsTheDisableSwitch) {
  context->setLightingState(true);
  EXPECT_TRUE(context->getLightingState());
  EXPECT_EQ(GeCommandShadow[0x17], 0x17000001u);
  EXPECT_EQ(context->_dirtyState, 0x40u);
  *igPSPDisableFlag(1) = 1;
  // Lighting was on just before, so with flag 1 raised a request to switch it on must leave it
  // reading as off.
  context->setLightingState(true);
  EXPECT_FALSE(context->getLightingState());
  *igPSPDisableFlag(1) = 0;
  context->setLightingState(false);
  EXPECT_FALSE(context->getLightingState());
}

TEST_F(PSPLightsTest, TheMaterialBuilderWritesEachModesColourMaterial) {
  context->setLightingState(true);
  context->setMaterial({1, 1, 1, 1}, {0, 0, 1, 0.5f}, {0, 1, 0, 1}, {1, 0, 0, 1}, 2.0f);
  struct Case {
    IG_GFX_MATERIAL_COMPONENT mode;
    uint32_t colorMaterial;
  };
  // Ambient is bit 0, diffuse bit 1 and specular bit 2, so ambient and diffuse together give 3.
  // Emissive has no bit and gives 0, like no mode at all.
  const Case cases[] = {
      {IG_GFX_MATERIAL_COMPONENT_NONE, 0},     {IG_GFX_MATERIAL_COMPONENT_AMBIENT, 1},
      {IG_GFX_MATERIAL_COMPONENT_DIFFUSE, 2},  {IG_GFX_MATERIAL_COMPONENT_AMBIENT_AND_DIFFUSE, 3},
      {IG_GFX_MATERIAL_COMPONENT_SPECULAR, 4}, {IG_GFX_MATERIAL_COMPONENT_EMISSIVE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    setCommandBits(0x53, 0xFFFFFF, 0xFFFFF8);  // the builder's three bits only
    clearDirty();
    context->setMaterialMode(c.mode);
    EXPECT_EQ(context->getMaterialMode(), c.mode);
    EXPECT_EQ(context->_dirtyState, 0x40u);
    context->buildMaterial();
    EXPECT_EQ(commandArgument(0x53), 0xFFFFF8u | c.colorMaterial);
    EXPECT_EQ(commandArgument(0x54), 0x0000FFu);  // emission
    EXPECT_EQ(commandArgument(0x55), 0xFFFFFFu);  // ambient
    EXPECT_EQ(commandArgument(0x56), 0xFF0000u);  // diffuse
    EXPECT_EQ(commandArgument(0x57), 0x00FF00u);  // specular
    EXPECT_EQ(commandArgument(0x58), 0x80u);      // diffuse alpha
    EXPECT_EQ(commandArgument(0x5B), kTwo);
    for (unsigned command : {0x53u, 0x54u, 0x55u, 0x56u, 0x57u, 0x58u, 0x5Bu}) EXPECT_TRUE(isCommandDirty(command));
  }
}

// With lighting off, the current colour replaces the material: the low 24 bits of 0x40302010 go to
// the ambient word and the top byte, 0x40, to the alpha word. The diffuse mode set above is
// ignored, so word 0x53 is 0, and the emission, diffuse and shininess words are not written.
TEST_F(PSPLightsTest, UnlitMaterialCarriesTheCurrentColour) {
  context->setMaterial({1, 1, 1, 1}, {0, 0, 1, 0.5f}, {0, 1, 0, 1}, {1, 0, 0, 1}, 2.0f);
  context->setMaterialMode(IG_GFX_MATERIAL_COMPONENT_DIFFUSE);
  context->setLightingState(false);
  context->_currentColor = 0x40302010;
  clearDirty();
  context->buildMaterial();
  EXPECT_EQ(commandArgument(0x55), 0x302010u);
  EXPECT_EQ(commandArgument(0x58), 0x40u);
  EXPECT_EQ(commandArgument(0x53), 0u);
  EXPECT_FALSE(isCommandDirty(0x54));
  EXPECT_FALSE(isCommandDirty(0x56));
  EXPECT_FALSE(isCommandDirty(0x5B));
}

TEST_F(PSPLightsTest, MaterialValuesReadBackAsSet) {
  context->setMaterialDiffuse({0.1f, 0.2f, 0.3f, 0.4f});
  context->setMaterialAmbient({0.5f, 0, 0, 1});
  context->setMaterialSpecular({0, 0.5f, 0, 1});
  context->setMaterialEmission({0, 0, 0.5f, 1});
  context->setMaterialShininess(12);
  igVec4f v;
  context->getMaterialDiffuse(v);
  EXPECT_EQ(v.w, 0.4f);
  context->getMaterialAmbient(v);
  EXPECT_EQ(v.x, 0.5f);
  context->getMaterialSpecular(v);
  EXPECT_EQ(v.y, 0.5f);
  context->getMaterialEmission(v);
  EXPECT_EQ(v.z, 0.5f);
  EXPECT_EQ(context->getMaterialShininess(), 12.0f);

  clearDirty();
  context->setMaterialSpecularState(false);
  EXPECT_FALSE(context->getMaterialSpecularState());
  // The specular switch marks the bit the light setters use, not the material's 0x40.
  EXPECT_EQ(context->_dirtyState, 0x2u);
}

TEST_F(PSPLightsTest, SceneAmbientWritesItsColourAndAlphaWordsMasked) {
  struct Case {
    igVec4f color;
    uint32_t colorWord, alphaWord;
  };
  // Red is the lowest byte, so (1, 0.5, 0) packs to 0x0080FF, and alpha 0.25 becomes 0x40 in a
  // word of its own. Clamping applies to the words alone: the getter still returns the 2 and the 3
  // of the second case.
  const Case cases[] = {
      {{1, 0.5f, 0, 0.25f}, 0x0080FF, 0x40},
      {{2, -1, 7, 3}, 0xFF00FF, 0xFF},  // out-of-range channels clamp, nothing spills
  };
  for (const Case& c : cases) {
    clearDirty();
    context->setSceneAmbientColor(c.color);
    EXPECT_EQ(GeCommandShadow[0x5C], 0x5C000000u | c.colorWord);
    EXPECT_EQ(GeCommandShadow[0x5D], 0x5D000000u | c.alphaWord);
    EXPECT_TRUE(isCommandDirty(0x5C));
    EXPECT_TRUE(isCommandDirty(0x5D));
    EXPECT_EQ(context->_dirtyState, 0x40u);
    igVec4f back;
    context->getSceneAmbientColor(back);
    EXPECT_EQ(back.x, c.color.x);
    EXPECT_EQ(back.w, c.color.w);
  }
}

// The cases share one context and build on each other, so their order matters. Scene ambient, for
// example, also resends 0x53, 0x55 and 0x58 because its dirty bit is the material's, and it sends
// only those three since the case before left lighting off.
TEST_F(PSPLightsTest, TheNextFlushSendsALightsAndTheMaterialsWordsInCommandOrder) {
  struct Case {
    const char* name;
    void (*change)(igPSPVisualContext*);
    std::vector<unsigned> commands;
  };
  const Case cases[] = {
      {"light on",
       [](igPSPVisualContext* vc) {
         const int lamp = vc->createLight(IG_GFX_LIGHT_TYPE_POINT);
         vc->setLightDiffuse(lamp, {0, 1, 0, 1});
         vc->setLightState(lamp, true);
       },
       {0x18, 0x5F, 0x63, 0x64, 0x65, 0x7B, 0x7C, 0x7D, 0x8F, 0x90, 0x91}},
      {"lit material",
       [](igPSPVisualContext* vc) {
         vc->setLightingState(true);
         vc->setMaterialDiffuse({0, 0, 1, 1});
       },
       {0x17, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x5B}},
      {"unlit material",
       [](igPSPVisualContext* vc) {
         vc->setLightingState(false);
         vc->setMaterialMode(IG_GFX_MATERIAL_COMPONENT_AMBIENT);
       },
       {0x17, 0x53, 0x55, 0x58}},
      {"scene ambient",
       [](igPSPVisualContext* vc) {
         vc->setSceneAmbientColor({1, 1, 1, 1});
       },
       {0x53, 0x55, 0x58, 0x5C, 0x5D}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(context);
    const std::vector<uint32_t> words = flushWords();
    ASSERT_EQ(words.size(), c.commands.size());
    // Each word carries its command number in the top byte, so comparing with the shadow checks
    // the order as well as the values.
    for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i], GeCommandShadow[c.commands[i]]) << i;
    // A second flush with no change in between must send nothing.
    EXPECT_TRUE(flushWords().empty());
  }
  EXPECT_EQ(GeCommandShadow[0x90], 0x9000FF00u);
  // The blue diffuse from the lit case is still in the shadow, as the unlit cases after it did not
  // rewrite this word.
  EXPECT_EQ(GeCommandShadow[0x56], 0x56FF0000u);
}

}  // namespace
}  // namespace Gap::Gfx
