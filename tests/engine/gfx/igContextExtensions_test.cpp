// The context extensions a console context hands out, what they pass to the
// context, the disable flags by feature index, and the multitexture
// enumerations.
#include "engine/gfx/igContextExtensions.h"

#include <gtest/gtest.h>

#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/igMultiTextureEnums.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPContextExtensions.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/gfx/context/RecordingVisualContext.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

class ContextExtensions : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    // The concrete class behind igVisualContext's meta object is chosen at registration. The cast
    // holds only if that is the console context, which the second assertion below confirms.
    context_ = static_cast<igPSPVisualContext*>(Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
    ASSERT_NE(context_, nullptr);
    ASSERT_EQ(context_->getMeta(), igPSPVisualContext::getClassMeta());
  }
  // A failed assertion in SetUp can leave the pointer null, hence the release that allows for
  // null.
  void TearDown() override { Core::igObject::releaseIfSet(context_); }

  // The context keeps the extension, so callers don't release the result. T must match the name,
  // as the cast is unchecked. A null result is reported with EXPECT because ASSERT can't be used
  // in a function that returns a value.
  template <class T>
  T* extension(const char* name) {
    Core::igContextExt* made = context_->getExtension(name);
    EXPECT_NE(made, nullptr) << name;
    return static_cast<T*>(made);
  }

  igPSPVisualContext* context_ = nullptr;
};

// Three names without a console extension give null. The four that exist must have the console
// class, come back as the same object on a second request, and point to the context that made
// them.
TEST_F(ContextExtensions, OnlyTheFourConsoleExtensionsExistAndEachOnceBoundToItsContext) {
  for (const char* name : {"igScissorExt", "igLineWidthExt", "igUserUCodeExt"})
    EXPECT_EQ(context_->getExtension(name), nullptr) << name;
  struct Case {
    const char* name;
    Core::igMetaObject* (*made)();
  };
  const Case cases[] = {
      {"igDecalExt", &igPSPDecalExt::getClassMeta},
      {"igBlendEquationExt", &igPSPBlendEquationExt::getClassMeta},
      {"igMultiTextureExt", &igPSPMultiTextureExt::getClassMeta},
      {"igDisableExt", &igPSPDisableExt::getClassMeta},
  };
  for (const Case& c : cases) {
    Core::igContextExt* first = context_->getExtension(c.name);
    ASSERT_NE(first, nullptr) << c.name;
    // Compares the concrete class, so a plain base extension under the right name would fail.
    EXPECT_EQ(first->getMeta(), c.made()) << c.name;
    EXPECT_EQ(context_->getExtension(c.name), first) << c.name << ": asked twice, the same extension";
  }
  EXPECT_EQ(extension<igPSPDecalExt>("igDecalExt")->_context, context_);
  EXPECT_EQ(extension<igPSPBlendEquationExt>("igBlendEquationExt")->_context, context_);
  EXPECT_EQ(extension<igPSPMultiTextureExt>("igMultiTextureExt")->_context, context_);
  EXPECT_EQ(extension<igPSPDisableExt>("igDisableExt")->_context, context_);
}

TEST_F(ContextExtensions, NewExtensionsHoldTheirFieldDefaults) {
  auto* decal = extension<igPSPDecalExt>("igDecalExt");
  EXPECT_EQ(decal->_decalOffset, 0u);
  EXPECT_EQ(decal->_offsetUnits, 1u);
  EXPECT_EQ(extension<igPSPBlendEquationExt>("igBlendEquationExt")->_equation, IG_GFX_BLENDING_EQUATION_ADD);
}

// Offset and units are multiplied as unsigned values before becoming a float. 2147483648 is 2 to
// the 31st, which a float holds exactly; passing through a signed int would turn it into
// -2147483648.
TEST_F(ContextExtensions, TheDecalOffsetTimesItsUnitsBecomesThePolygonOffsetAsAnUnsignedValue) {
  auto* decal = extension<igPSPDecalExt>("igDecalExt");
  struct Case {
    unsigned int offset;
    unsigned int units;
    float polygonOffset;
  };
  const Case cases[] = {
      {3, 1, 3.0f},
      {2147483648u, 1, 2147483648.0f},  // bit 31 set: not a negative int
      {3, 4, 12.0f},
      {0, 1, 0.0f},
  };
  for (const Case& c : cases) {
    // The units must be set first, because setDecalOffset works out the product when it is called.
    decal->_offsetUnits = c.units;
    // No case expects -1, so even the case with offset 0 proves that the field was written.
    context_->_polygonOffset = -1.0f;
    // Clears every dirty mark, so that the marks checked below can only come from this call.
    for (uint32_t& word : GeDirtyCommands) word = 0;
    decal->setDecalOffset(c.offset);
    EXPECT_EQ(decal->_decalOffset, c.offset);
    EXPECT_EQ(context_->_polygonOffset, c.polygonOffset) << c.offset << " x " << c.units;
    // The viewport words go out again: the depth centre carries the offset.
    for (unsigned command = 0x42; command <= 0x47; ++command) EXPECT_TRUE(isCommandDirty(command)) << command;
    // With offset 3 and units 4 the product is 12, so the factor is 32767.5 + 12 = 32779.5, which
    // is then scaled by the sum of the viewport's far and near values.
    const float depthCentre = (32767.5f + c.polygonOffset) * (context_->_viewportFar + context_->_viewportNear);
    // A command word carries its number in the top byte and the value as a 24-bit float below it,
    // so the whole word is compared at once.
    EXPECT_EQ(GeCommandShadow[0x47], 0x47000000u | geFloat24(depthCentre));
  }
}

// Covers extensions created directly, not through a context. Their `_context` is null, so each
// call must return without reaching through it, while the decal offset is still stored.
TEST_F(ContextExtensions, AnExtensionWithoutAContextStoresWhatItCanAndCallsNothing) {
  auto* decal = static_cast<igPSPDecalExt*>(Core::igMetaObject::createInstance(igDecalExt::getClassMeta()));
  ASSERT_NE(decal, nullptr);
  EXPECT_EQ(decal->_context, nullptr);
  decal->setDecalOffset(5);
  EXPECT_EQ(decal->_decalOffset, 5u);
  decal->release();
  auto* blend =
      static_cast<igPSPBlendEquationExt*>(Core::igMetaObject::createInstance(igBlendEquationExt::getClassMeta()));
  ASSERT_NE(blend, nullptr);
  // There is nothing to compare here or for the stage function below; the calls pass by returning
  // without touching the null context.
  blend->apply();
  auto* multi =
      static_cast<igPSPMultiTextureExt*>(Core::igMetaObject::createInstance(igMultiTextureExt::getClassMeta()));
  ASSERT_NE(multi, nullptr);
  multi->setStageFunction(0, IG_MULTITEXTURE_FUNCTION_TYPE_COLOR_AND_ALPHA, IG_MULTITEXTURE_FUNCTION_ADD);
  // Another kind of rendering context is not taken: the extensions drive
  // only the console context.
  auto* other =
      static_cast<igVisualContext*>(Core::igMetaObject::createInstance(RecordingVisualContext::getClassMeta()));
  ASSERT_NE(other, nullptr);
  decal = static_cast<igPSPDecalExt*>(Core::igMetaObject::createInstance(igDecalExt::getClassMeta()));
  // A fresh decal extension, since the first one was released above. The blend and multitexture
  // extensions are used again, still without a context.
  decal->attach(other);
  blend->attach(other);
  multi->attach(other);
  EXPECT_EQ(decal->_context, nullptr);
  EXPECT_EQ(blend->_context, nullptr);
  EXPECT_EQ(multi->_context, nullptr);
  // The refused context left `_context` null, so this call again has no context to pass the offset
  // to.
  decal->setDecalOffset(3);
  decal->release();
  other->release();
  multi->release();
  blend->release();
}

TEST_F(ContextExtensions, ApplyHandsTheEquationToTheContextsBlendState) {
  auto* blend = extension<igPSPBlendEquationExt>("igBlendEquationExt");
  // The marks are cleared first, so bit 0x10 afterwards must have been set by apply().
  context_->_dirtyState = 0;
  blend->_equation = IG_GFX_BLENDING_EQUATION_REVERSE_SUBTRACT;
  blend->apply();
  EXPECT_EQ(context_->_blendEquation, IG_GFX_BLENDING_EQUATION_REVERSE_SUBTRACT);
  EXPECT_NE(context_->_dirtyState & 0x10u, 0u) << "the blend group is marked for sending";
}

TEST_F(ContextExtensions, TheBlendEquationExtensionKeepsTheFirstContextItIsGiven) {
  auto* blend = extension<igPSPBlendEquationExt>("igBlendEquationExt");
  auto* other = static_cast<igPSPVisualContext*>(Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
  ASSERT_NE(other, nullptr);
  // Neither null nor a second context replaces the first one. Code that wants another context's
  // blend equation must ask that context for its own extension.
  blend->attach(nullptr);
  EXPECT_EQ(blend->_context, context_);
  blend->attach(other);
  EXPECT_EQ(blend->_context, context_);
  // The other extensions follow the context they are given.
  auto* decal = extension<igPSPDecalExt>("igDecalExt");
  decal->attach(other);
  EXPECT_EQ(decal->_context, other);
  // The decal goes back to its own context before `other` is released, so the fixture's extension
  // isn't left pointing to it.
  decal->attach(context_);
  other->release();
}

// The stage number is ignored: stages 0, 1 and 3 all end up in texture unit 0, so the last call
// wins whatever stage it names.
TEST_F(ContextExtensions, AStageFunctionSetsTextureUnitZerosFunctionWhateverTheStage) {
  auto* multi = extension<igPSPMultiTextureExt>("igMultiTextureExt");
  // Each case uses a different function from the one before, so a value left over from the
  // previous round would fail.
  const struct {
    int stage;
    int function;
  } cases[] = {
      {0, IG_MULTITEXTURE_FUNCTION_ADD}, {1, IG_MULTITEXTURE_FUNCTION_SUBTRACT}, {3, IG_MULTITEXTURE_FUNCTION_REPLACE}};
  for (const auto& c : cases) {
    // Stage type and argument are set before the function to show that they don't disturb the
    // result read back below.
    multi->setStageType(c.stage, IG_MULTITEXTURE_FUNCTION_TYPE_COLOR_AND_ALPHA, IG_MULTITEXTURE_STAGE_COMBINE1);
    multi->setStageArgument(c.stage, IG_MULTITEXTURE_FUNCTION_TYPE_COLOR_AND_ALPHA, 0, IG_MULTITEXTURE_ARGUMENT_TEXTURE,
                            0);
    multi->setStageFunction(c.stage, IG_MULTITEXTURE_FUNCTION_TYPE_COLOR_AND_ALPHA, c.function);
    EXPECT_EQ(context_->getTextureFunction(0), c.function) << "stage " << c.stage;
  }
}

TEST_F(ContextExtensions, TheDisableExtensionReachesTheFlagsByFeatureIndex) {
  auto* disable = extension<igPSPDisableExt>("igDisableExt");
  // These feature indexes have a flag each. The gaps between them are listed in `without`,
  // together with values outside the range.
  const int withFlag[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 13};
  const int without[] = {-1, 3, 10, 11, 12, 14, 1000};
  for (int feature : withFlag) {
    SCOPED_TRACE(feature);
    EXPECT_EQ(disable->getDisableState(feature), 0) << "all flags start off";
    disable->setDisableState(feature, true);
    EXPECT_EQ(disable->getDisableState(feature), 1);
    // The flag is read directly as well as through the extension, which shows that both reach the
    // same storage.
    EXPECT_EQ(*igPSPDisableFlag(feature), 1);
    // The caller asks for the group to be on, and the set flag turns the answer to false. Once the
    // flag is cleared, the same call gives true again.
    EXPECT_FALSE(igPSPEnableState(true, feature)) << "a set flag holds the group off";
    // The flags are distinct: every other feature's flag stays off.
    for (int other : withFlag) {
      if (other != feature) { EXPECT_EQ(disable->getDisableState(other), 0) << other; }
    }
    // The flags outlive this context, so one left set would carry over into later tests.
    disable->setDisableState(feature, false);
    EXPECT_EQ(disable->getDisableState(feature), 0);
    EXPECT_TRUE(igPSPEnableState(true, feature));
  }
  for (int feature : without) {
    // Setting a feature without a flag does nothing, and reading it gives -1, which differs from
    // both 0 (off) and 1 (on). The loop below makes sure that no neighbouring flag was hit
    // instead.
    disable->setDisableState(feature, true);
    EXPECT_EQ(disable->getDisableState(feature), -1) << feature;
  }
  for (int feature : withFlag) EXPECT_EQ(disable->getDisableState(feature), 0) << "untouched by " << feature;
  EXPECT_EQ(*igPSPPatchDisableFlag(), 0) << "patch drawing's flag has no feature index";
}

// Two contexts have separate extension objects but one set of flags: a flag set through either is
// seen through the other, so disabling a feature affects every console context at once.
TEST_F(ContextExtensions, TheFlagsAreSharedByEveryContext) {
  auto* disable = extension<igPSPDisableExt>("igDisableExt");
  auto* other = static_cast<igPSPVisualContext*>(Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
  ASSERT_NE(other, nullptr);
  auto* otherDisable = static_cast<igDisableExt*>(other->getExtension("igDisableExt"));
  ASSERT_NE(otherDisable, nullptr);
  EXPECT_NE(otherDisable, disable);
  disable->setDisableState(1, true);
  EXPECT_EQ(otherDisable->getDisableState(1), 1);
  // Clearing through the second extension tests the other direction and also leaves the shared
  // flag off for later tests.
  otherDisable->setDisableState(1, false);
  EXPECT_EQ(disable->getDisableState(1), 0);
  other->release();
}

// Needs only the core, not the Gfx libraries, because each getter builds its enumeration on
// request.
TEST(igMultiTextureEnumsTest, EachEnumerationNamesItsValues) {
  Math::testing::igStartMathTestCore();
  struct Case {
    Core::igMetaEnum* (*get)();
    const char* name;
    int count;
    int value;
    const char* valueName;
  };
  const Case cases[] = {
      {&getMetaEnum_TEXTURE_FUNCTION_TYPE, "TEXTURE_FUNCTION_TYPE", 3, 2,
       "IG_MULTITEXTURE_FUNCTION_TYPE_COLOR_AND_ALPHA"},
      {&getMetaEnum_TEXTURE_STAGE_TYPE, "TEXTURE_STAGE_TYPE", 3, 1, "IG_MULTITEXTURE_STAGE_COMBINE1"},
      {&getMetaEnum_TEXTURE_ARGUMENT, "TEXTURE_ARGUMENT", 4, 3, "IG_MULTITEXTURE_ARGUMENT_TEXTURE"},
      {&getMetaEnum_TEXTURE_FUNCTION_PSP, "TEXTURE_FUNCTION_PSP", 12, 11,
       "IG_MULTITEXTURE_FUNCTION_MODULATE_DESTINATION_ALPHA_DESTINATION_MINUS_SOURCE"},
  };
  for (const Case& c : cases) {
    Core::igMetaEnum* made = c.get();
    ASSERT_NE(made, nullptr) << c.name;
    // The same pointer must come back on a second call, so callers may keep it and must not
    // release it.
    EXPECT_EQ(c.get(), made) << c.name << ": kept for the run";
    EXPECT_STREQ(made->_name.getString(), c.name);
    EXPECT_EQ(made->getCount(), c.count) << c.name;
    // The value chosen is the highest in some enumerations: with 12 functions numbered from 0, 11
    // is the last.
    EXPECT_STREQ(made->getName(c.value).getString(), c.valueName) << c.name;
  }
}

}  // namespace
}  // namespace Gap::Gfx
