/*
 * Tests light, light-state and lighting-state attributes by comparing the calls a recording
 * context logs with exact expected lists. A helper empties the log, sets the handle createLight
 * will answer, applies the attribute and returns the log, so the expected strings carry that
 * handle, 5 unless a test passes another. A light creates its handle when first needed, resends
 * its parameters while marked changed and gives the handle back once; a light state switches that
 * handle, and a compiled list must replay as the same calls. The log and the counters are static,
 * so tests clear the one and compare differences of the other. Attributes are released before
 * their context, because releasing a light calls destroyLight on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrPool.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObjectList.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Log = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// The handle the recording context's createLight answers next.
void answerHandle(int handle) { RecordingVisualContext::values()[""] = {static_cast<double>(handle)}; }

// The calls of one apply, with createLight answering `handle`.
Log applied(igVisualAttribute* attr, Gfx::igVisualContext* context, int handle = 5) {
  // Clearing first means the returned log holds this one apply and nothing from earlier calls. The
  // answer is set after the clear and before the apply, which may ask for a handle.
  RecordingVisualContext::clearAll();
  answerHandle(handle);
  attr->apply(context);
  return RecordingVisualContext::log();
}

// The counter runs on across tests, so callers take a value beforehand and check the difference.
int64_t statistic(int id) { return *igAttr::statisticCounter(id); }

// What a point light with default values sends between its creation and its placement. Handle 5 is
// written into the strings, so they match only applies that were answered 5.
const Log kPointParameters = {"setLightAmbient(5, (0.6, 0.6, 0.6, 1))", "setLightDiffuse(5, (1, 1, 1, 1))",
                              "setLightSpecular(5, (0, 0, 0, 1))", "setLightAttenuation(5, (1, 0, 0))"};

// The expected logs of two applies in a row on a new light of one type.
struct LightTypeCase {
  Gfx::IG_GFX_LIGHT_TYPE type;
  Log first;   // creation, the parameters, then the placement
  Log second;  // an unchanged light: the placement only
};

// Whole logs are compared, so the order of the calls counts as well as their content. Directional
// lights are placed by direction, point lights by position and spot lights by both, direction
// first; cutoff and falloff are sent for spots alone.
const LightTypeCase kLightTypes[] = {
    {Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL,
     {"createLight(0)", "setLightAmbient(5, (0.6, 0.6, 0.6, 1))", "setLightDiffuse(5, (1, 1, 1, 1))",
      "setLightSpecular(5, (0, 0, 0, 1))", "setLightDirection(5, (0, 0, 1))"},
     {"setLightDirection(5, (0, 0, 1))"}},
    {Gfx::IG_GFX_LIGHT_TYPE_POINT,
     {"createLight(1)", "setLightAmbient(5, (0.6, 0.6, 0.6, 1))", "setLightDiffuse(5, (1, 1, 1, 1))",
      "setLightSpecular(5, (0, 0, 0, 1))", "setLightAttenuation(5, (1, 0, 0))", "setLightPosition(5, (0, 0, 0))"},
     {"setLightPosition(5, (0, 0, 0))"}},
    {Gfx::IG_GFX_LIGHT_TYPE_SPOT,
     {"createLight(2)", "setLightAmbient(5, (0.6, 0.6, 0.6, 1))", "setLightDiffuse(5, (1, 1, 1, 1))",
      "setLightSpecular(5, (0, 0, 0, 1))", "setLightCutoff(5, 180)", "setLightFalloff(5, 0)",
      "setLightAttenuation(5, (1, 0, 0))", "setLightDirection(5, (0, 0, 1))", "setLightPosition(5, (0, 0, 0))"},
     {"setLightDirection(5, (0, 0, 1))", "setLightPosition(5, (0, 0, 0))"}},
    // An unknown type sends the colours only.
    {static_cast<Gfx::IG_GFX_LIGHT_TYPE>(7),
     {"createLight(7)", "setLightAmbient(5, (0.6, 0.6, 0.6, 1))", "setLightDiffuse(5, (1, 1, 1, 1))",
      "setLightSpecular(5, (0, 0, 0, 1))"},
     {}},
};

// Applies a new light of each type twice. The first apply creates the handle, sends everything and
// clears _changed; the second finds the flag clear and sends the placement only, which for the
// unknown type is nothing.
TEST(igLightAttrTest, EachTypeSendsItsParametersOnceAndItsPlacementOnEveryApply) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  for (const LightTypeCase& c : kLightTypes) {
    SCOPED_TRACE(c.type);
    igLightAttr* light = igLightAttr::instantiateFromPool(nullptr);
    light->_lightType = c.type;
    const int64_t before = statistic(igAttr::kStatLightApplications);
    EXPECT_EQ(applied(light, context), c.first);
    EXPECT_EQ(light->_lightId, 5);
    EXPECT_EQ(light->_vc, context);
    EXPECT_FALSE(light->_changed);
    EXPECT_EQ(applied(light, context), c.second);
    // Both applies count, even the second, which sends little or nothing.
    EXPECT_EQ(statistic(igAttr::kStatLightApplications), before + 2);
    EXPECT_EQ(light->getRecordSize(context), 8);
    light->release();
  }
  context->release();
}

// One flag covers all parameters: whichever one is touched, the next apply resends the full set
// without creating the light again. The light keeps its default point type, so touching the
// direction, cutoff or falloff also causes a resend, although a point light never sends those.
TEST(igLightAttrTest, AnyChangedParameterResendsThemAll) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  Log resent = kPointParameters;
  resent.push_back("setLightPosition(5, (0, 0, 0))");
  const Log placement = {"setLightPosition(5, (0, 0, 0))"};

  igLightAttr* light = igLightAttr::instantiateFromPool(nullptr);
  // Uses up the creation and the first full send, so the checks below see resends and placements
  // only.
  applied(light, context);
  // Through each setter.
  const std::function<void()> setters[] = {
      [&] { light->setAmbient(light->_ambient); },     [&] { light->setDiffuse(light->_diffuse); },
      [&] { light->setSpecular(light->_specular); },   [&] { light->setPosition(light->_position); },
      [&] { light->setDirection(light->_direction); }, [&] { light->setCutoff(light->_cutoff); },
      [&] { light->setFalloff(light->_falloff); },     [&] { light->setAttenuation(light->_attenuation); },
      [&] { light->setCastShadowState(false); },
  };
  // The first eight setters pass a field's own value back, so a set marks the light as changed
  // even when the value stays the same. The second apply shows that the mark was cleared, which
  // leaves the light unmarked for the next setter.
  for (const auto& set : setters) {
    set();
    EXPECT_EQ(applied(light, context), resent);
    EXPECT_EQ(applied(light, context), placement);
  }
  // Through reflection: each parameter field's change callback.
  for (const char* name : {"_lightType", "_position", "_ambient", "_diffuse", "_specular", "_direction", "_falloff",
                           "_cutoff", "_attenuation", "_shininess", "_castShadowState"}) {
    // The callback is called directly and no field is written, so the values stay as they were and
    // the same expected log fits every name. This loop also reaches _lightType and _shininess,
    // which the setters above leave out.
    SCOPED_TRACE(name);
    Core::igMetaField* field = igLightAttr::getClassMeta()->getMetaFieldByName(name);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->_invarianceFunction, nullptr);
    field->_invarianceFunction(light);
    EXPECT_EQ(applied(light, context), resent);
  }
  // A light that is not cacheable resends on every apply.
  light->_cacheable = false;
  // Two full sends in a row, where a cacheable light would send only its placement the second
  // time. The handle is still kept: neither log holds a createLight.
  EXPECT_EQ(applied(light, context), resent);
  EXPECT_EQ(applied(light, context), resent);
  light->release();
  context->release();
}

// A handle of -1 means the light has none. A failed creation leaves _changed set, so the apply
// that finally gets a handle still sends every parameter.
TEST(igLightAttrTest, ALightTheContextCannotCreateSendsNothingAndIsCreatedByALaterApply) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  igLightAttr* light = igLightAttr::instantiateFromPool(nullptr);
  const int64_t before = statistic(igAttr::kStatLightApplications);
  EXPECT_EQ(applied(light, context, -1), Log{"createLight(1)"});
  EXPECT_EQ(light->_lightId, -1);
  EXPECT_TRUE(light->_changed);
  EXPECT_EQ(applied(light, context, -1), Log{"createLight(1)"});
  // The counter counts applies, not successes: both failed ones are included.
  EXPECT_EQ(statistic(igAttr::kStatLightApplications), before + 2);

  Log created = {"createLight(1)"};
  created.insert(created.end(), kPointParameters.begin(), kPointParameters.end());
  created.push_back("setLightPosition(5, (0, 0, 0))");
  EXPECT_EQ(applied(light, context), created);
  light->release();
  context->release();
}

// Capturing destroys the handle and marks the light as changed, but leaves its parameter values
// alone. The next apply must therefore create a new handle.
TEST(igLightAttrTest, CaptureGivesTheHandleBackOnceAndKeepsTheParameters) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  igLightAttr* light = igLightAttr::instantiateFromPool(nullptr);
  light->setDiffuse(Math::igVec4f(0.5f, 0.25f, 1, 1));
  applied(light, context);
  // Set to false so that the check for true below can only pass if the capture restores it.
  light->_cacheable = false;

  RecordingVisualContext::clearAll();
  light->capture(context);
  EXPECT_EQ(RecordingVisualContext::log(), Log{"destroyLight(5)"}) << "the handle goes back";
  light->capture(context);
  // The log was not cleared between the two captures, so a single entry means the second one added
  // nothing.
  EXPECT_EQ(RecordingVisualContext::log(), Log{"destroyLight(5)"}) << "given back once";
  EXPECT_EQ(light->_lightId, -1);
  EXPECT_TRUE(light->_changed);
  EXPECT_TRUE(light->_cacheable);
  EXPECT_EQ(light->_diffuse.y, 0.25f);
  // The capture round trip: an applied light and one captured from the same
  // context differ only in the handle, which comparisons ignore.
  igLightAttr* fresh = igLightAttr::instantiateFromPool(nullptr);
  fresh->setDiffuse(light->_diffuse);
  applied(fresh, context, 9);
  // The apply cleared this flag while the capture left it set on the other light. Setting it by
  // hand leaves the handle, 9 against -1, as the difference under test.
  fresh->_changed = true;
  EXPECT_TRUE(fresh->isAlikeShallow(light));
  EXPECT_NE(fresh->_lightId, light->_lightId);

  EXPECT_EQ(applied(light, context, 6).front(), "createLight(1)");
  EXPECT_EQ(light->_lightId, 6);
  // Released before the log is cleared, so that giving back handle 9 does not show up in the final
  // check.
  fresh->release();
  RecordingVisualContext::clearAll();
  light->release();
  EXPECT_EQ(RecordingVisualContext::log(), Log{"destroyLight(6)"}) << "only the new handle is left to give back";
  context->release();
}

// Covers both ways of giving a handle back, an explicit releaseResources and the release of the
// object itself. Configuring creates the handle without sending any parameters, and a second
// configure finds it and does nothing.
TEST(igLightAttrTest, ReleasingGivesTheHandleBackToItsContext) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  igLightAttr* light = igLightAttr::instantiateFromPool(nullptr);
  RecordingVisualContext::clearAll();
  answerHandle(3);
  light->configure(context);
  light->configure(context);
  EXPECT_EQ(RecordingVisualContext::log(), Log{"createLight(1)"}) << "configured once";
  EXPECT_EQ(light->_lightId, 3);
  EXPECT_EQ(light->_vc, context);

  RecordingVisualContext::clearAll();
  light->releaseResources();
  EXPECT_EQ(RecordingVisualContext::log(), Log{"destroyLight(3)"});
  // Handle, context and flag are all reset, so a second call has nothing to destroy and a later
  // apply starts from creation.
  EXPECT_EQ(light->_lightId, -1);
  EXPECT_EQ(light->_vc, nullptr);
  EXPECT_TRUE(light->_changed);
  light->releaseResources();
  EXPECT_EQ(RecordingVisualContext::log(), Log{"destroyLight(3)"}) << "nothing left to give back";

  // The same light is usable again after its resources were released; it now holds handle 4, which
  // goes back when the object is released.
  applied(light, context, 4);
  RecordingVisualContext::clearAll();
  light->release();
  EXPECT_EQ(RecordingVisualContext::log(), Log{"destroyLight(4)"}) << "released with the object";
  context->release();
}

// A copy takes over the context pointer but not the handle. If it took the handle too, two lights
// would each give the same one back.
TEST(igLightAttrTest, CopiesShareTheContextKeepTheirOwnHandleAndCompareWithoutEither) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  RecordingVisualContext* other = newRecordingContext();
  igLightAttr* light = igLightAttr::instantiateFromPool(nullptr);
  applied(light, context, 5);
  igLightAttr* copy = igLightAttr::instantiateFromPool(nullptr);
  // A handle of its own, different from the source's 5, makes an overwrite by the copy visible.
  copy->_lightId = 8;
  copy->shallowCopy(light);
  EXPECT_EQ(copy->_lightId, 8);
  EXPECT_EQ(copy->_vc, context);
  // Now both the handle (8 against 5) and the context differ, and the two comparisons must still
  // find the lights alike.
  copy->setVisualContext(other);
  EXPECT_TRUE(copy->isAlikeShallow(light));
  EXPECT_TRUE(copy->isAlikeExactly(light));
  copy->setAmbient(Math::igVec4f(0, 0, 0, 1));
  EXPECT_FALSE(copy->isAlikeShallow(light));
  copy->release();
  light->release();
  other->release();
  context->release();
}

// --- Light state and lighting state
// ------------------------------------------------

TEST(igLightStateAttrTest, SwitchesItsLightCreatingItFirst) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  igLightStateAttr* state = igLightStateAttr::instantiateFromPool(nullptr);
  EXPECT_TRUE(state->_enabled);
  EXPECT_EQ(applied(state, context), Log{}) << "no light: nothing";
  // A new state is enabled, so false is the value that would reveal a capture writing something
  // without a light.
  state->_enabled = false;
  state->capture(context);
  EXPECT_FALSE(state->_enabled) << "no light: the capture changes nothing";
  state->configure(context);

  igLightAttr* light = igLightAttr::instantiateFromPool(nullptr);
  light->_lightType = Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL;
  state->_light = light;  // the state holds the creation reference
  state->setEnabled(true);
  const int64_t switchedOn = statistic(igAttr::kStatLightsSwitchedOn);
  // The light's own first apply supplies the expected calls, with the switch added at the end.
  // Releasing its resources afterwards puts the light back to having no handle, so that the
  // state's apply has to go through the same creation.
  Log first = applied(light, context);
  first.push_back("setLightState(5, true)");
  light->releaseResources();
  EXPECT_EQ(applied(state, context), first);
  EXPECT_EQ(applied(state, context), Log{"setLightState(5, true)"}) << "the light is not applied again";
  state->setEnabled(false);
  EXPECT_EQ(applied(state, context), Log{"setLightState(5, false)"});
  // Three applies switched the light, on, on and off; only the two that switched it on are
  // counted.
  EXPECT_EQ(statistic(igAttr::kStatLightsSwitchedOn), switchedOn + 2);

  // The capture asks for the state of the light's handle.
  RecordingVisualContext::clearAll();
  // The state was last set to disabled, so true after the capture can only have come from the
  // context.
  context->setLightState(5, true);
  state->capture(context);
  EXPECT_TRUE(state->_enabled);
  EXPECT_EQ(RecordingVisualContext::log().back(), "getLightState(5)");

  // A light the context cannot create switches nothing.
  light->releaseResources();
  // The state is enabled here, yet neither a setLightState call nor a count follows a failed
  // creation.
  EXPECT_EQ(applied(state, context, -1), Log{"createLight(0)"});
  EXPECT_EQ(statistic(igAttr::kStatLightsSwitchedOn), switchedOn + 2);

  // Configuring the state configures its light.
  RecordingVisualContext::clearAll();
  answerHandle(2);
  state->configure(context);
  EXPECT_EQ(RecordingVisualContext::log(), Log{"createLight(0)"});
  EXPECT_EQ(light->_lightId, 2);
  state->release();
  context->release();
}

// A little-endian value's bytes.
Bytes intBytes(int32_t value) {
  Bytes out(4);
  std::memcpy(out.data(), &value, 4);
  return out;
}

// Once the light has a handle, both modes write the handle itself into the stream, so replaying
// needs only the bytes and a context. The replay must log the same switch as an apply and count it
// too.
TEST(igLightStateAttrTest, RecordsTheHandleInlineAndStaysInTheList) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  igLightStateAttr* state = igLightStateAttr::instantiateFromPool(nullptr);
  state->_light = igLightAttr::instantiateFromPool(nullptr);
  answerHandle(5);
  // Gives the light its handle before compiling; without one a different record is written.
  state->configure(context);

  // Three padding bytes and the opcode fill offsets 0 to 3, so the four-byte handle starts at
  // offset 4. The enabled flag follows at 8 and the end opcode at 9, ten bytes in all.
  Bytes expected = {kDLOpPadding, kDLOpPadding, kDLOpPadding, kDLOpLightState};
  for (uint8_t b : intBytes(5)) expected.push_back(b);
  expected.insert(expected.end(), {1, kDLOpEnd});
  for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT}) {
    SCOPED_TRACE(mode);
    CompiledRecord stream = compileAttribute(state, mode);
    EXPECT_TRUE(stream.handled);
    EXPECT_TRUE(stream.pointerRecorded) << "the list keeps the light";
    EXPECT_EQ(stream.bytes, expected);
    const int64_t switchedOn = statistic(igAttr::kStatLightsSwitchedOn);
    RecordingVisualContext::clearAll();
    igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                        context);
    EXPECT_EQ(RecordingVisualContext::log(), Log{"setLightState(5, true)"});
    EXPECT_EQ(statistic(igAttr::kStatLightsSwitchedOn), switchedOn + 1);
  }
  state->release();
  context->release();
}

// Neither state has a handle to write: one light was never configured and the other state has no
// light. Both must give the same result in each mode.
TEST(igLightStateAttrTest, ALightWithoutAHandleIsNeverRecordedAsHandleMinusOne) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  igLightStateAttr* withLight = igLightStateAttr::instantiateFromPool(nullptr);
  withLight->_light = igLightAttr::instantiateFromPool(nullptr);
  igLightStateAttr* withoutLight = igLightStateAttr::instantiateFromPool(nullptr);
  for (igLightStateAttr* state : {withLight, withoutLight}) {
    SCOPED_TRACE(state->_light ? "light without a handle" : "no light");
    // Attribute mode: a pointer record, whose apply tries again.
    CompiledRecord stream = compileAttribute(state, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
    EXPECT_TRUE(stream.handled);
    EXPECT_TRUE(stream.pointerRecorded);
    // Nine bytes: the pointer opcode at offset 3, the address in 4 to 7 and one closing byte. The
    // expected address is the pointer's low 32 bits, the width of that field.
    ASSERT_EQ(stream.bytes.size(), 9u);
    EXPECT_EQ(stream.bytes[3], kDLOpPointer);
    int32_t address;
    std::memcpy(&address, &stream.bytes[4], 4);
    EXPECT_EQ(address, static_cast<int32_t>(reinterpret_cast<uintptr_t>(state)));
    // Context mode: nothing, the attribute staying in the list.
    stream = compileAttribute(state, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT);
    EXPECT_TRUE(stream.handled);
    EXPECT_TRUE(stream.pointerRecorded);
    EXPECT_EQ(stream.bytes, Bytes{kDLOpEnd});
  }
  withLight->release();
  withoutLight->release();
  context->release();
}

TEST(igLightingStateAttrTest, AppliesCapturesAndRecordsTheLightingState) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  igLightingStateAttr* lighting = igLightingStateAttr::instantiateFromPool(nullptr);
  EXPECT_EQ(applied(lighting, context), Log{"setLightingState(false)"});
  lighting->setEnabled(true);
  EXPECT_EQ(applied(lighting, context), Log{"setLightingState(true)"});
  igLightingStateAttr* captured = igLightingStateAttr::instantiateFromPool(nullptr);
  // A new lighting state is disabled, so being alike shows that the capture read the true just
  // applied to the context.
  captured->capture(context);
  EXPECT_TRUE(captured->isAlikeShallow(lighting));
  for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT}) {
    CompiledRecord stream = compileAttribute(lighting, mode);
    EXPECT_FALSE(stream.pointerRecorded);
    // The flag is a single byte and the record has no padding. No pointer is recorded, so the
    // bytes stand without the attribute.
    EXPECT_EQ(stream.bytes, (Bytes{kDLOpLightingState, 1, kDLOpEnd}));
  }
  captured->release();
  lighting->release();
  context->release();
}

// Compiles a lighting state and a light state into one list, then compares applying the list with
// applying the two attributes directly, in the same order.
TEST(igLightStateAttrTest, ACompiledListCreatesTheLightOnceAndSwitchesItAsApplyDoes) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  igLightingStateAttr* lighting = igLightingStateAttr::instantiateFromPool(nullptr);
  lighting->setEnabled(true);
  igLightStateAttr* state = igLightStateAttr::instantiateFromPool(nullptr);
  state->_light = igLightAttr::instantiateFromPool(nullptr);
  state->_light->_lightType = Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL;
  for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT}) {
    SCOPED_TRACE(mode);
    // Drops the handle left from the previous mode, so that each configure has to create the light
    // itself.
    state->_light->releaseResources();
    igDisplayListAttr* list = igDisplayListAttr::instantiateFromPool(nullptr);
    for (igAttr* attr : {static_cast<igAttr*>(lighting), static_cast<igAttr*>(state)})
      list->_contents->appendArray(1, &attr);
    // The mode is set before configure, which does the compiling.
    list->_compileState = mode;
    RecordingVisualContext::clearAll();
    answerHandle(5);
    list->configure(context);
    const Log& configured = RecordingVisualContext::log();
    // Only the creations are counted, so other calls made while configuring do not matter here.
    EXPECT_EQ(std::count(configured.begin(), configured.end(), "createLight(0)"), 1);
    // Two attributes went in and one remains: the light state was recorded with a pointer to keep,
    // the lighting state without one.
    ASSERT_EQ(list->_contents->getCount(), 1);
    EXPECT_EQ(list->_contents->get(0), state) << "the light state stays; the lighting state leaves";

    const Log expected = {"setLightingState(true)", "setLightState(5, true)"};
    RecordingVisualContext::clearAll();
    list->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), expected);
    RecordingVisualContext::clearAll();
    lighting->apply(context);
    state->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), expected);
    list->release();
  }
  state->release();
  lighting->release();
  context->release();
}

// Inserts two alike objects of each class. A pooling class could answer the second with the first;
// here each must come back as itself, and the pool must hold no list for the class.
TEST(igLightAttrsTest, LightsAndLightStatesAreNeverPooled) {
  startAttrsCore();
  igAttrPool* pool = igAttrPool::getInstance();
  igVisualAttribute* made[2][2] = {
      {igLightAttr::instantiateFromPool(nullptr), igLightAttr::instantiateFromPool(nullptr)},
      {igLightStateAttr::instantiateFromPool(nullptr), igLightStateAttr::instantiateFromPool(nullptr)}};
  for (int kind = 0; kind < 2; ++kind) {
    // Without this the test would prove little, since objects that differ would come back
    // separately anyway.
    ASSERT_TRUE(made[kind][0]->isAlikeShallow(made[kind][1]));
    for (int i = 0; i < 2; ++i) {
      igAttr* pooled = pool->findOrInsert(made[kind][i]);
      EXPECT_EQ(pooled, made[kind][i]) << "each comes back as itself";
      // Gives back the reference findOrInsert returned; the creation references are released at
      // the end.
      pooled->release();
    }
    EXPECT_LT(pool->_metaList->indexOf(made[kind][0]->getMeta()), 0) << "no class list";
  }
  for (auto& pair : made)
    for (igVisualAttribute* attr : pair) attr->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
