/*
 * Checks the extension attributes, which hold values but make no visual context calls of their
 * own. A table of factories sends each listed class through apply, capture, compilation and
 * replay, while the other tests cover defaults, setter and getter pairs, wave bounds and a whole
 * display list. Calls are observed through RecordingVisualContext, whose log is static, so it has
 * to be cleared before each step whose calls are compared. Every test calls startAttrsCore before
 * it creates an object, and releases what it created at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igASPEnvMapAttr.h"
#include "engine/attrs/igASPExpandMeshAttr.h"
#include "engine/attrs/igASPGlossMapAttr.h"
#include "engine/attrs/igASPMaterialAttr.h"
#include "engine/attrs/igASPNormalMapConfigAttr.h"
#include "engine/attrs/igASPParallaxMapAttr.h"
#include "engine/attrs/igASPReceiveShadowStateAttr.h"
#include "engine/attrs/igASPRimSpecularAttr.h"
#include "engine/attrs/igASPSwayAttr.h"
#include "engine/attrs/igASPTextureCoordSourceAttr.h"
#include "engine/attrs/igASPTextureFunctionAttr.h"
#include "engine/attrs/igASPWaterAttr.h"
#include "engine/attrs/igAlphaStateAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Attrs::testing {
namespace {

using namespace Gfx;
using Bytes = std::vector<uint8_t>;

// Flattens a vector so that one EXPECT_EQ compares all four components and prints them together on
// a mismatch.
std::vector<float> components(const Math::igVec4f& v) { return {v.x, v.y, v.z, v.w}; }

// Gives each class a plain function with the same shape, so that it can be named in the table
// below. The caller owns the reference that comes with the new object and must release it.
template <class T>
T* make() {
  return T::instantiateFromPool(nullptr);
}

struct ASPCase {
  const char* name;
  // Each make<T> returns its own T*; std::function accepts it because that pointer converts to
  // igVisualAttribute*.
  std::function<igVisualAttribute*()> make;
};

// Holds factories instead of objects because the table is initialised before any test body runs,
// and attributes may only be created after startAttrsCore. A class added here gets the whole
// apply, compile and replay check below.
const ASPCase kASPClasses[] = {
    {"env map", make<igASPEnvMapAttr>},
    {"expand mesh", make<igASPExpandMeshAttr>},
    {"gloss map", make<igASPGlossMapAttr>},
    {"material", make<igASPMaterialAttr>},
    {"normal-map config", make<igASPNormalMapConfigAttr>},
    {"parallax map", make<igASPParallaxMapAttr>},
    {"receive shadow", make<igASPReceiveShadowStateAttr>},
    {"rim specular", make<igASPRimSpecularAttr>},
    {"sway", make<igASPSwayAttr>},
    {"texture coord source", make<igASPTextureCoordSourceAttr>},
    {"texture function", make<igASPTextureFunctionAttr>},
    {"water", make<igASPWaterAttr>},
};

TEST(igASPAttrsTest, ExtensionAttributesOnlyCarryTheirValues) {
  startAttrsCore();
  auto* context =
      static_cast<RecordingVisualContext*>(Core::igMetaObject::createInstance(RecordingVisualContext::getClassMeta()));
  ASSERT_NE(context, nullptr);
  for (const ASPCase& c : kASPClasses) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    ASSERT_NE(attr, nullptr);
    // The log outlives the loop round, so calls left from the previous class would otherwise be
    // counted against this one.
    RecordingVisualContext::clearAll();
    attr->apply(context);
    attr->capture(context);
    EXPECT_TRUE(RecordingVisualContext::log().empty());
    // The answer is 8 whatever fields the class has.
    EXPECT_EQ(attr->getRecordSize(context), 8);

    // ATTRIBUTE mode: padding to a 4-byte payload, the pointer record, the
    // attribute stays in the list; its replay applies it (no calls).
    const CompiledRecord kept = compileAttribute(attr, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
    EXPECT_TRUE(kept.handled);
    EXPECT_TRUE(kept.pointerRecorded);
    // The stream stores an address as 32 bits, so only the low half is kept where pointers are
    // wider.
    const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(attr));
    // Three padding bytes place the opcode at offset 3 and the address at offset 4, a multiple of
    // four. The address is written lowest byte first: 0x12345678 would appear as 78 56 34 12.
    const Bytes pointerRecord = {1,
                                 1,
                                 1,
                                 kDLOpPointer,
                                 static_cast<uint8_t>(address),
                                 static_cast<uint8_t>(address >> 8),
                                 static_cast<uint8_t>(address >> 16),
                                 static_cast<uint8_t>(address >> 24),
                                 kDLOpEnd};
    EXPECT_EQ(kept.bytes, pointerRecord);
    // The record carries only an address, not a copy of the attribute, so attr must stay alive
    // until the replay is done. That is why its release comes at the end of the round.
    igReplayDisplayList(reinterpret_cast<const char*>(kept.bytes.data()), static_cast<int>(kept.bytes.size()), context);
    EXPECT_TRUE(RecordingVisualContext::log().empty());

    // VISUALCONTEXT mode: nothing in the stream, nothing kept.
    const CompiledRecord dropped = compileAttribute(attr, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT);
    EXPECT_TRUE(dropped.handled);
    EXPECT_FALSE(dropped.pointerRecorded);
    // Not even padding is written: the end opcode is the whole stream.
    EXPECT_EQ(dropped.bytes, Bytes{kDLOpEnd});
    attr->release();
  }
  context->release();
}

TEST(igASPAttrsTest, FreshAttributesHoldTheirClassDefaults) {
  startAttrsCore();
  igASPEnvMapAttr* env = make<igASPEnvMapAttr>();
  // Decimal fractions such as 0.2 have no exact float form, so these use EXPECT_FLOAT_EQ, which
  // tolerates a few rounding steps. Defaults such as 1 and 32 are exact and are compared with
  // EXPECT_EQ.
  EXPECT_FLOAT_EQ(env->_fresnelR0, 0.2f);
  EXPECT_FLOAT_EQ(env->_fresnelR1, 0.8f);
  igASPExpandMeshAttr* expand = make<igASPExpandMeshAttr>();
  EXPECT_TRUE(expand->_screenSpace);
  igASPMaterialAttr* material = make<igASPMaterialAttr>();
  EXPECT_EQ(components(material->_diffuse), (std::vector<float>{1, 1, 1, 1}));
  // The fourth component differs between the colours: 1 for diffuse, 0 for specular and emission.
  EXPECT_EQ(components(material->_specular), (std::vector<float>{1, 1, 1, 0}));
  EXPECT_EQ(components(material->_emission), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(material->_diffuseAttenuation, 1.0f);
  EXPECT_EQ(material->_specularPower, 32.0f);
  igASPNormalMapConfigAttr* normal = make<igASPNormalMapConfigAttr>();
  // By default each channel maps to its own positive axis: R to X, G to Y and B to Z.
  EXPECT_EQ(normal->_localBaseAxisR, IG_GFX_NORMALMAP_BASE_AXIS_POS_X);
  EXPECT_EQ(normal->_localBaseAxisG, IG_GFX_NORMALMAP_BASE_AXIS_POS_Y);
  EXPECT_EQ(normal->_localBaseAxisB, IG_GFX_NORMALMAP_BASE_AXIS_POS_Z);
  igASPParallaxMapAttr* parallax = make<igASPParallaxMapAttr>();
  EXPECT_FLOAT_EQ(parallax->_stride, 0.002f);
  igASPReceiveShadowStateAttr* shadow = make<igASPReceiveShadowStateAttr>();
  EXPECT_TRUE(shadow->_state);
  igASPRimSpecularAttr* rim = make<igASPRimSpecularAttr>();
  EXPECT_EQ(components(rim->_color), (std::vector<float>{1, 1, 1, 0}));
  EXPECT_EQ(rim->_power, 5.0f);
  EXPECT_EQ(rim->_selfLuminous, 1.0f);
  // The list type is spelled out because the pointers have different types, from which no common
  // element type could be deduced.
  for (Core::igObject* object :
       std::initializer_list<Core::igObject*>{env, expand, material, normal, parallax, shadow, rim})
    object->release();
}

TEST(igASPAttrsTest, SettersAndGettersPairUp) {
  startAttrsCore();
  igASPEnvMapAttr* env = make<igASPEnvMapAttr>();
  env->setFresnel(0.1f, 0.9f);
  // Outputs start at values other than the expected ones, so a getter that leaves one untouched
  // fails the check.
  float r0 = 0, r1 = 0;
  env->getFresnel(r0, r1);
  EXPECT_EQ(r0, 0.1f);
  EXPECT_EQ(r1, 0.9f);

  igASPGlossMapAttr* gloss = make<igASPGlossMapAttr>();
  gloss->setSourceStage(2);
  int stage = 0;
  gloss->getSourceStage(stage);
  EXPECT_EQ(stage, 2);

  igASPNormalMapConfigAttr* normal = make<igASPNormalMapConfigAttr>();
  // Three different axes, none of them a default, so swapped channels or an ignored argument would
  // show up.
  normal->setLocalBaseAxes(IG_GFX_NORMALMAP_BASE_AXIS_NEG_Z, IG_GFX_NORMALMAP_BASE_AXIS_NEG_X,
                           IG_GFX_NORMALMAP_BASE_AXIS_NEG_Y);
  normal->setTangentFlags(true, false, true);
  IG_GFX_NORMALMAP_BASE_AXIS_ASP r{}, g{}, b{};
  normal->getLocalBaseAxes(r, g, b);
  EXPECT_EQ(r, IG_GFX_NORMALMAP_BASE_AXIS_NEG_Z);
  EXPECT_EQ(g, IG_GFX_NORMALMAP_BASE_AXIS_NEG_X);
  EXPECT_EQ(b, IG_GFX_NORMALMAP_BASE_AXIS_NEG_Y);
  // Each flag starts as the opposite of what the getter should write.
  bool swap = false, flipTangent = true, flipBinormal = false;
  normal->getTangentFlags(swap, flipTangent, flipBinormal);
  EXPECT_TRUE(swap);
  EXPECT_FALSE(flipTangent);
  EXPECT_TRUE(flipBinormal);

  igASPParallaxMapAttr* parallax = make<igASPParallaxMapAttr>();
  // The argument orders differ: the setter takes the stage first, the getter returns the stride
  // first.
  parallax->setParallax(3, 0.5f);
  float stride = 0;
  // The variable stage still holds 2 from the gloss map check, so reading 3 proves that it was
  // written here.
  parallax->getParallax(stride, stage);
  EXPECT_EQ(stride, 0.5f);
  EXPECT_EQ(stage, 3);

  // Each stage's pair lands in its own fields.
  igASPTextureCoordSourceAttr* coords = make<igASPTextureCoordSourceAttr>();
  coords->setColorStage(IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_REF_ASP, 1);
  coords->setUtilColorStage(IG_GFX_TEXTURE_COORD_SOURCE_REFRACT_MAP_ASP, 2);
  coords->setNormalMapStage(IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_ASP, 3);
  // Pairs each getter, as a pointer to member, with the source and index its setter was given, so
  // one loop can check all three stages.
  const std::pair<void (igASPTextureCoordSourceAttr::*)(IG_GFX_TEXTURE_COORD_SOURCE_ASP&, int&),
                  std::pair<IG_GFX_TEXTURE_COORD_SOURCE_ASP, int>>
      stages[] = {
          {&igASPTextureCoordSourceAttr::getColorStage, {IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_REF_ASP, 1}},
          {&igASPTextureCoordSourceAttr::getUtilColorStage, {IG_GFX_TEXTURE_COORD_SOURCE_REFRACT_MAP_ASP, 2}},
          {&igASPTextureCoordSourceAttr::getNormalMapStage, {IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_ASP, 3}},
      };
  // Reading starts only after all three setters have run; a setter that overwrote another stage's
  // fields would be caught here.
  for (const auto& [getter, expected] : stages) {
    IG_GFX_TEXTURE_COORD_SOURCE_ASP mode{};
    int index = -1;
    (coords->*getter)(mode, index);
    EXPECT_EQ(mode, expected.first);
    EXPECT_EQ(index, expected.second);
  }
  for (Core::igObject* object : std::initializer_list<Core::igObject*>{env, gloss, normal, parallax, coords})
    object->release();
}

TEST(igASPAttrsTest, WaterWavesOutsideZeroToThreeAreIgnored) {
  startAttrsCore();
  igASPWaterAttr* water = make<igASPWaterAttr>();
  ASSERT_NE(water, nullptr);
  // The values encode both the wave and the parameter. Wave 2, for example, gets numX 12, numY 22,
  // amplitude 3, frequency 4 and phase 5.
  for (int wave = 0; wave < igASPWaterAttr::kWaveCount; ++wave)
    water->setWave(wave, 10 + wave, 20 + wave, 1.0f + wave, 2.0f + wave, 3.0f + wave);
  // Each wave lands in its own fields.
  EXPECT_EQ(water->_wave2numX, 12);
  // Reads the fields directly, since a setter and getter that shared the same wrong mapping would
  // still agree with each other.
  EXPECT_EQ(water->_wave3numY, 23);
  EXPECT_EQ(water->_wave1amplitude, 2.0f);
  EXPECT_EQ(water->_wave0frequency, 2.0f);
  EXPECT_EQ(water->_wave3phase, 6.0f);
  // The nearest indices beyond either end of the range, where an off-by-one in the bounds check
  // would show.
  for (int wave : {-1, 4}) {
    SCOPED_TRACE(wave);
    water->setWave(wave, 99, 99, 99, 99, 99);
    // No wave ever stores -7, so finding it afterwards proves that getWave left its outputs alone
    // for an invalid index.
    int numX = -7, numY = -7;
    float amplitude = -7, frequency = -7, phase = -7;
    water->getWave(wave, numX, numY, amplitude, frequency, phase);
    EXPECT_EQ(numX, -7);
    EXPECT_EQ(numY, -7);
    EXPECT_EQ(amplitude, -7);
    EXPECT_EQ(frequency, -7);
    EXPECT_EQ(phase, -7);
  }
  // Reads every valid wave again after the rejected writes: a 99 here would mean that one of them
  // had landed in a real wave.
  for (int wave = 0; wave < igASPWaterAttr::kWaveCount; ++wave) {
    SCOPED_TRACE(wave);
    int numX = 0, numY = 0;
    float amplitude = 0, frequency = 0, phase = 0;
    water->getWave(wave, numX, numY, amplitude, frequency, phase);
    EXPECT_EQ(numX, 10 + wave);
    EXPECT_EQ(numY, 20 + wave);
    EXPECT_EQ(amplitude, 1.0f + wave);
    EXPECT_EQ(frequency, 2.0f + wave);
    EXPECT_EQ(phase, 3.0f + wave);
  }
  water->release();
}

// A display list of an inline alpha state and an extension attribute: the
// extension attribute stays in the list behind a pointer record in ATTRIBUTE
// mode and leaves it, with nothing in the stream, in VISUALCONTEXT mode.
TEST(igASPAttrsTest, DisplayListsKeepExtensionAttributesOnlyInAttributeMode) {
  startAttrsCore();
  auto* context =
      static_cast<RecordingVisualContext*>(Core::igMetaObject::createInstance(RecordingVisualContext::getClassMeta()));
  ASSERT_NE(context, nullptr);
  igAlphaStateAttr* alpha = make<igAlphaStateAttr>();
  alpha->setEnabled(true);
  igASPMaterialAttr* material = make<igASPMaterialAttr>();
  const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(material));
  struct ModeCase {
    IG_DISPLAY_LIST_ATTR_COMPILE_MODE mode;
    // The full byte stream expected after configure, end opcode included.
    Bytes stream;
    // The attributes expected to remain in the list's contents after configure.
    std::vector<Core::igObject*> contents;
  };
  // In ATTRIBUTE mode the alpha record fills offsets 0 and 1, so a single padding byte puts the
  // pointer opcode at offset 3 and the address at offset 4. The other mode has no pointer to align
  // and needs no padding.
  const ModeCase modes[] = {
      {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE,
       {kDLOpAlphaState, 1, kDLOpPadding, kDLOpPointer, static_cast<uint8_t>(address),
        static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 24),
        kDLOpEnd},
       {material}},
      {IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT, {kDLOpAlphaState, 1, kDLOpEnd}, {}},
  };
  for (const ModeCase& m : modes) {
    SCOPED_TRACE(m.mode);
    igDisplayListAttr* list = igDisplayListAttr::instantiateFromPool(nullptr);
    igAttrList* source = igAttrList::instantiateFromPool(nullptr);
    list->_sourceAttr = source;
    // Both lists receive the same attributes in the same order; _contents is the one inspected
    // after configure.
    for (igAttr* attr : {static_cast<igAttr*>(alpha), static_cast<igAttr*>(material)}) {
      list->_contents->appendArray(1, &attr);
      source->append(attr);
    }
    // The mode must be set before configure, because configure builds the stream according to it.
    list->_compileState = m.mode;
    list->configure(context);
    Bytes stream;
    for (const char* p = list->_attributeArray; p; ++p) {
      stream.push_back(static_cast<uint8_t>(*p));
      if (*p == 0) break;
    }
    EXPECT_EQ(stream, m.stream);
    std::vector<Core::igObject*> contents;
    for (int i = 0; i < list->_contents->getCount(); ++i) contents.push_back(list->_contents->get(i));
    EXPECT_EQ(contents, m.contents);
    RecordingVisualContext::clearAll();
    list->apply(context);
    // The modes differ in storage but not in effect: the alpha state makes the only call, whether
    // or not the material is reached through its pointer record.
    EXPECT_EQ(RecordingVisualContext::log(), std::vector<std::string>{"setAlphaTestState(true)"});
    list->release();
  }
  // Both rounds share these two attributes, so the test keeps its own references until the loop
  // has ended.
  alpha->release();
  material->release();
  context->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
