// Texture function attributes: the configuration a new attribute records
// inline, the multitexture extension a capture fetches, and how much of the
// combine stage apply sends through it.
#include "engine/attrs/igTextureFunctionAttrs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/attrs/igDisplayListReplay.h"
#include "engine/core/object/igContextExtList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igContextExtensions.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {

// A multitexture extension of the tests only: logs its calls into the
// recording context's log, so that their order with the context's own calls
// shows.
class RecordingMultiTextureExt : public Gfx::igMultiTextureExt {
  // Gives the class the meta object that installExtension passes to createInstance.
  IG_DECLARE_META(RecordingMultiTextureExt)

 public:
  // The numbers are logged in parameter order, so "setStageType(1, 2, 1)" reads as stage 1,
  // function type 2, stage type 1.
  void setStageType(int stage, int functionType, int stageType) override {
    logCall("setStageType", {stage, functionType, stageType});
  }
  void setStageFunction(int stage, int functionType, int function) override {
    logCall("setStageFunction", {stage, functionType, function});
  }
  // The argument index comes before the argument itself: "setStageArgument(1, 2, 0, 3, 0)" puts
  // argument 3 in slot 0 of stage 1, with modifier 0.
  void setStageArgument(int stage, int functionType, int argumentIndex, int argument, int modifier) override {
    logCall("setStageArgument", {stage, functionType, argumentIndex, argument, modifier});
  }

 private:
  // Builds the exact text the tests compare, the numbers parted by a comma and a space. For {1, 2,
  // 2} the string grows from "setStageFunction(" through "1", ", 2" and ", 2" to
  // "setStageFunction(1, 2, 2)".
  static void logCall(const char* name, std::initializer_list<int> args) {
    std::string call = std::string(name) + "(";
    bool first = true;
    for (int a : args) {
      call += (first ? "" : ", ") + std::to_string(a);
      first = false;
    }
    // The log is reached through a static function, so the extension needs no pointer to the
    // context, and clearAll empties its calls along with the context's own.
    Gfx::RecordingVisualContext::log().push_back(call + ")");
  }
};
IG_DEFINE_META(RecordingMultiTextureExt, Gfx::igMultiTextureExt, .libraryGuard = &Gfx::igGfxLibraryGuard)

namespace {

using Gfx::RecordingVisualContext;
using Log = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Gives each test a recording context of its own and an empty log. The log is static and outlives
// the context, so it has to be cleared as well as the context replaced.
class igTextureFunctionAttrsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startAttrsCore();
    context = newRecordingContext();
    // Cleared last, so that nothing logged during the set-up counts towards a test's expectations.
    RecordingVisualContext::clearAll();
  }
  void TearDown() override { context->release(); }

  // Gives the context the test extension, which it then hands out as its
  // multitexture extension.
  RecordingMultiTextureExt* installExtension() {
    // The new instance carries one reference, which is given up once the context's list holds the
    // extension. The returned pointer is therefore borrowed and must not be released by the
    // caller.
    auto* extension = static_cast<RecordingMultiTextureExt*>(
        Core::igMetaObject::createInstance(RecordingMultiTextureExt::getClassMeta()));
    context->_pExtInstances->append(extension);
    extension->release();
    return extension;
  }

  // Clears the log before replaying, so the result holds the calls of this stream alone. The log
  // is returned by value and stays intact when a later step clears it. A stream that recorded a
  // pointer needs its attribute still alive here.
  Log replay(const CompiledRecord& stream) {
    RecordingVisualContext::clearAll();
    igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                        context);
    return RecordingVisualContext::log();
  }

  RecordingVisualContext* context = nullptr;
};

// The two modes that compile for the context itself; the pointer form is refused in both, while
// the inline form is accepted.
constexpr IG_DISPLAY_LIST_ATTR_COMPILE_MODE kContextModes[] = {IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT,
                                                               IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL};

// Checks the defaults first, then the direct path through apply, then the compiled record. No
// extension is installed, so what is sent shows up as setTextureFunction calls on the context.
TEST_F(igTextureFunctionAttrsTest, ANewAttributeCombinesTextureWithThePreviousStageAndRecordsInline) {
  auto* color = igTextureFunctionAttr::instantiateFromPool(nullptr);
  EXPECT_EQ(color->_mode, Gfx::IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA);
  EXPECT_EQ(color->_arg0, Gfx::IG_MULTITEXTURE_ARGUMENT_TEXTURE);
  EXPECT_EQ(color->_arg1, Gfx::IG_MULTITEXTURE_ARGUMENT_PREV_STAGE_OUTPUT);
  EXPECT_EQ(color->getStageType(), Gfx::IG_MULTITEXTURE_STAGE_COMBINE2);
  EXPECT_EQ(color->getFunctionType(), Gfx::IG_MULTITEXTURE_FUNCTION_TYPE_COLOR_AND_ALPHA);
  // A new attribute asks for the function alone; the stage type and arguments would not be sent
  // even with an extension at hand.
  EXPECT_EQ(color->_call_state, kTextureCallFunction);
  auto* alpha = static_cast<igTextureFunctionAlphaAttr*>(
      Core::igMetaObject::createInstance(igTextureFunctionAlphaAttr::getClassMeta()));
  EXPECT_EQ(alpha->_arg0, Gfx::IG_MULTITEXTURE_ARGUMENT_TEXTURE);
  EXPECT_EQ(alpha->_arg1, Gfx::IG_MULTITEXTURE_ARGUMENT_PREV_STAGE_OUTPUT);
  EXPECT_EQ(alpha->getStageType(), Gfx::IG_MULTITEXTURE_STAGE_COMBINE2);

  // Before any capture both set the context's texture function directly;
  // the mode passes through as the number it holds.
  color->setUnitID(1);
  // Add is logged as 2 and subtract as 3. The alpha combine was given no unit, so its call goes to
  // unit 0.
  color->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_ADD;
  alpha->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_SUBTRACT;
  color->apply(context);
  alpha->apply(context);
  EXPECT_EQ(RecordingVisualContext::log(), (Log{"setTextureFunction(1, 2)", "setTextureFunction(0, 3)"}));

  // The three modes must give the same four bytes: the opcode, unit 1, mode 2 and the end mark.
  // Stage type, function type and arguments have no place in the record, which is why it suits the
  // default configuration alone. Replaying it makes the same call as apply did.
  for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT,
                    IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL}) {
    SCOPED_TRACE(mode);
    CompiledRecord stream = compileAttribute(color, mode);
    EXPECT_TRUE(stream.handled);
    EXPECT_FALSE(stream.pointerRecorded);
    EXPECT_EQ(stream.bytes, (Bytes{kDLOpTextureFunction, 1, 2, kDLOpEnd}));
    EXPECT_EQ(replay(stream), Log{"setTextureFunction(1, 2)"});
  }
  color->release();
  alpha->release();
}

// Each change moves one field off its default, which is enough to lose the inline form.
TEST_F(igTextureFunctionAttrsTest, AnyOtherConfigurationStaysBehindAPointerAndCannotCompileForTheContext) {
  using Change = void (*)(igTextureFunctionAttr*);
  const Change changes[] = {
      [](igTextureFunctionAttr* a) { a->setStageType(Gfx::IG_MULTITEXTURE_STAGE_COMBINE1); },
      [](igTextureFunctionAttr* a) { a->setFunctionType(Gfx::IG_MULTITEXTURE_FUNCTION_TYPE_COLOR); },
      [](igTextureFunctionAttr* a) { a->_arg0 = Gfx::IG_MULTITEXTURE_ARGUMENT_DIFFUSE; },
      [](igTextureFunctionAttr* a) { a->_arg1 = Gfx::IG_MULTITEXTURE_ARGUMENT_TEXTURE; },
  };
  for (Change change : changes) {
    // A fresh attribute for each change, so that a case differs from the default in that one
    // setting and not in those of earlier rounds.
    auto* color = igTextureFunctionAttr::instantiateFromPool(nullptr);
    change(color);
    CompiledRecord stream = compileAttribute(color, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
    EXPECT_TRUE(stream.handled);
    EXPECT_TRUE(stream.pointerRecorded);
    // The untouched unit 0 and default mode 1 come back through the recorded pointer, so the
    // replay has to run before the release below.
    EXPECT_EQ(replay(stream), Log{"setTextureFunction(0, 1)"}) << "replay applies the attribute";
    for (auto mode : kContextModes) EXPECT_FALSE(compileAttribute(color, mode).handled);
    color->release();
  }
  // The alpha combine is never inline.
  auto* alpha = static_cast<igTextureFunctionAlphaAttr*>(
      Core::igMetaObject::createInstance(igTextureFunctionAlphaAttr::getClassMeta()));
  // This attribute still has its defaults, the same arguments and stage type as an inline colour
  // combine, and is recorded by pointer all the same.
  EXPECT_TRUE(compileAttribute(alpha, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE).pointerRecorded);
  for (auto mode : kContextModes) EXPECT_FALSE(compileAttribute(alpha, mode).handled);
  EXPECT_EQ(alpha->getRecordSize(context), 8);
  alpha->release();
}

// The extension pointer is shared by the instances of a class, so this test checks when it is set,
// how apply uses it and when it is dropped.
TEST_F(igTextureFunctionAttrsTest, AfterACaptureApplySendsAsMuchOfTheStageAsTheCallStateAsks) {
  installExtension();
  auto* color = igTextureFunctionAttr::instantiateFromPool(nullptr);
  auto* alpha = static_cast<igTextureFunctionAlphaAttr*>(
      Core::igMetaObject::createInstance(igTextureFunctionAlphaAttr::getClassMeta()));
  // Installing the extension in the context is not enough; the class has none until a capture.
  // This also relies on earlier tests having released their attributes.
  ASSERT_EQ(igTextureFunctionAttr::sharedExtension(), nullptr);
  // Capture reads the unit's function and fetches the extension.
  context->setTextureFunction(1, Gfx::IG_GFX_TEXTURE_FUNCTION_ADD_PSP);
  // The unit is set before the capture, which reads the function of that unit: add on unit 1
  // replaces the default mode 1 with 2.
  color->setUnitID(1);
  color->capture(context);
  alpha->capture(context);
  EXPECT_EQ(color->_mode, Gfx::IG_MULTITEXTURE_FUNCTION_ADD);
  ASSERT_NE(igTextureFunctionAttr::sharedExtension(), nullptr);
  // Both classes fetched the same object, but each keeps its own pointer to it, as the releases at
  // the end show.
  ASSERT_EQ(igTextureFunctionAlphaAttr::sharedExtension(), igTextureFunctionAttr::sharedExtension());

  struct CallStateCase {
    uint8_t callState;
    Log sent;  // by the colour combine of unit 1, mode 2, arguments 3 and 0, stage type 1
  };
  // Unit 1, function type 2 for colour and alpha, mode 2 for add.
  const Log function{"setStageFunction(1, 2, 2)"};
  // Slot 0 takes the texture, logged as 3, and slot 1 the previous stage's output, logged as 0;
  // both modifiers are 0.
  const Log arguments{"setStageArgument(1, 2, 0, 3, 0)", "setStageArgument(1, 2, 1, 0, 0)"};
  // The order is fixed as well as the content: stage type, then both arguments, then the function.
  // State 7 sends the function alone, just as kTextureCallFunction does.
  const CallStateCase cases[] = {
      {kTextureCallEverything, {"setStageType(1, 2, 1)", arguments[0], arguments[1], function[0]}},
      {kTextureCallArguments, {arguments[0], arguments[1], function[0]}},
      {kTextureCallFunction, function},
      {7, function},
  };
  color->setStageType(Gfx::IG_MULTITEXTURE_STAGE_COMBINE1);
  EXPECT_EQ(color->_call_state, kTextureCallEverything) << "a new stage type sends the whole stage";
  for (const CallStateCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.callState));
    // Written straight into the field each round, so that a case does not depend on the state the
    // round before left behind.
    color->_call_state = c.callState;
    RecordingVisualContext::clearAll();
    color->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.sent);
  }
  // The alpha combine always sends function type 2.
  alpha->setStageType(Gfx::IG_MULTITEXTURE_STAGE_COMBINE1);
  RecordingVisualContext::clearAll();
  alpha->apply(context);
  EXPECT_EQ(RecordingVisualContext::log(), (Log{"setStageType(0, 2, 1)", "setStageArgument(0, 2, 0, 3, 0)",
                                                "setStageArgument(0, 2, 1, 0, 0)", "setStageFunction(0, 2, 2)"}));

  // Each class drops its extension with its last instance.
  auto* second = igTextureFunctionAttr::instantiateFromPool(nullptr);
  color->release();
  EXPECT_NE(igTextureFunctionAttr::sharedExtension(), nullptr);
  second->release();
  EXPECT_EQ(igTextureFunctionAttr::sharedExtension(), nullptr);
  EXPECT_NE(igTextureFunctionAlphaAttr::sharedExtension(), nullptr);
  alpha->release();
  EXPECT_EQ(igTextureFunctionAlphaAttr::sharedExtension(), nullptr);
}

// The three values differ from those a new attribute gets, so a reset to the defaults in
// userInitialize would show.
TEST_F(igTextureFunctionAttrsTest, AnAttributeReadFromAFileKeepsItsConfiguration) {
  auto* color = igTextureFunctionAttr::instantiateFromPool(nullptr);
  color->_arg0 = Gfx::IG_MULTITEXTURE_ARGUMENT_DIFFUSE;
  // Set through the fields and not the setters, so that the values are in place without the
  // setters' side effects, such as the changed call state.
  color->_type = Gfx::IG_MULTITEXTURE_STAGE_DISABLE;
  color->_functionType = Gfx::IG_MULTITEXTURE_FUNCTION_TYPE_ALPHA;
  color->userInitialize(true);
  EXPECT_EQ(color->_arg0, Gfx::IG_MULTITEXTURE_ARGUMENT_DIFFUSE);
  EXPECT_EQ(color->_type, Gfx::IG_MULTITEXTURE_STAGE_DISABLE);
  EXPECT_EQ(color->_functionType, Gfx::IG_MULTITEXTURE_FUNCTION_TYPE_ALPHA);
  color->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
