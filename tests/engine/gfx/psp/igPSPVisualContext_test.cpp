// The console's rendering context as a reflected class: the values a new
// context holds, which fields travel through IGB files (under the generic
// class's name), and the setters the context extensions call.
#include "engine/gfx/psp/igPSPVisualContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igBox.h"
#include "engine/math/igSphere.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

// Makes rendering contexts through reflection and holds them to expected defaults, field counts,
// enumeration names, setter effects, a reset and a refused write. Tests that need a context get it
// from makeContext, which asks for an igVisualContext and expects the PSP class back, so the
// fixture's library registration has to run first. The caller owns the one reference and gives it
// up with release. Values are read both through the meta fields and straight from the members.
igPSPVisualContext* makeContext() {
  auto* object = igMetaObject::createInstance(igVisualContext::getClassMeta());
  EXPECT_NE(object, nullptr);
  EXPECT_EQ(object->getMeta(), igPSPVisualContext::getClassMeta());
  return static_cast<igPSPVisualContext*>(object);
}

// Reads a field by name through the object's own meta, as the text its meta field formats. An
// unknown name records a failure and yields an empty string instead of a null call, and null text
// also becomes empty, since std::string cannot be built from a null pointer.
std::string valueText(igObject* object, const char* field) {
  igMetaField* meta = object->getMeta()->getMetaFieldByName(field);
  EXPECT_NE(meta, nullptr) << field;
  if (!meta) return {};
  igStringRef text = meta->getValueAsString(object, nullptr);
  return text.getString() ? text.getString() : "";
}

// The fields of one class, not those of its parent.
std::set<std::string> ownFieldNames(igMetaObject* meta) {
  std::set<std::string> names;
  // Inherited fields come first in a class's list, so the parent's count is the index of the first
  // own field: with 10 inherited out of 49, the loop runs from 10 to 48. The class must have a
  // parent.
  const int first = meta->_parent->getMetaFieldCount();
  for (int i = first; i < meta->getMetaFieldCount(); ++i) names.insert(meta->getMetaField(i)->getFieldName());
  return names;
}

class PSPVisualContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }
};

// Sorts the fields into those compared by text, those checked through members, those exempt
// because initialize fills them, and the rest, which must be zero. A new field with a non-zero
// default therefore fails here until it is added to one of the first three groups.
TEST_F(PSPVisualContextTest, ANewContextHoldsTheReflectedDefaults) {
  igPSPVisualContext* context = makeContext();
  ASSERT_NE(context, nullptr);
  struct Case {
    const char* field;
    const char* text;
  };
  // Every field whose default is not the type's zero, and the zero-valued
  // enumerations by name.
  const Case cases[] = {
      {"_contextIndex", "-1"},
      {"_inverseTransposeState", "true"},
      {"_scissorType", "IG_GFX_SCISSOR_TYPE_EQUALS_VIEWPORT"},
      {"_viewMatrixDirty", "true"},
      {"_patchDivU", "2"},
      {"_patchDivV", "2"},
      {"_currentBuf", "-1"},
      {"_renderMode", "IG_GFX_RENDER_MODE_FILL"},
      {"_currentDListHandle", "-1"},
      {"_currentTex", "-1"},
      {"_fifoSize", "8192"},
      {"_fifoListCount", "2"},
      {"_fifoCallbackListCount", "32"},  // initialize reads 32 from the registry's default
      {"_lockFifoList", "true"},
      {"_iVideoSwapInterval", "1"},
      {"_swapFifoSequenceCount", "1"},
      {"_materialSpecularState", "true"},
      {"_cBackBufferSwapIndex", "1"},
      {"_cBackBufferDrawIndex", "1"},
      {"_stencilFunc", "IG_GFX_STENCIL_FUNCTION_NEVER"},
      {"_stencilSFail", "IG_GFX_STENCIL_OPERATION_KEEP"},
      {"_stencilZFail", "IG_GFX_STENCIL_OPERATION_KEEP"},
      {"_stencilZPass", "IG_GFX_STENCIL_OPERATION_KEEP"},
      {"_clearUseBuiltIn", "true"},
      {"_alphaTestFunc", "IG_GFX_ALPHA_FUNCTION_GEQUAL"},
      {"_depthTestFunc", "IG_GFX_DEPTH_TEST_FUNCTION_NEVER"},
      {"_viewportFar", "1.000000"},
      {"_colorMaskR", "true"},
      {"_colorMaskG", "true"},
      {"_colorMaskB", "true"},
      {"_colorMaskA", "true"},
      {"_shadingMode", "IG_GFX_SHADING_MODE_SMOOTH"},
      {"_texStageFunc", "IG_GFX_TEXTURE_FUNCTION_MODULATE_PSP"},
      {"_texCoordSource", "IG_GFX_TEXTURE_COORD_SOURCE_VERTEX"},
      {"_globalSpriteSize", "0.200000"},
      {"_blendSrcMode", "IG_GFX_BLENDING_FUNCTION_ZERO"},
      {"_blendDestMode", "IG_GFX_BLENDING_FUNCTION_ZERO"},
      {"_blendEquation", "IG_GFX_BLENDING_EQUATION_ADD"},
      {"_transformBufferCount", "1"},
      {"_renderlistMode", "IG_RENDERLIST_MODE_GEOMETRY_PSP"},
      {"_dirtyState", "4294967295"},
      {"_mipmapMode", "IG_GFX_MIPMAP_AUTO_PSP"},
      {"_mipmapSlope", "0.300000"},
      {"_clearType", "IG_GFX_CLEARRENDERDESTINATION_ONE_PSP"},
  };
  std::set<std::string> checked;
  for (const Case& c : cases) {
    EXPECT_EQ(valueText(context, c.field), c.text) << c.field;
    checked.insert(c.field);
  }
  EXPECT_NE(context->_frustumSphere, nullptr);
  EXPECT_NE(context->_frustumBox, nullptr);
  EXPECT_NE(context->_guardBandFrustum, nullptr);
  EXPECT_EQ(context->_dirtyState, 0xFFFFFFFFu);
  // The text form shows six decimals, so "0.300000" would also match a slightly different float.
  // These typed comparisons are tighter, allowing only a few units in the last place.
  EXPECT_FLOAT_EQ(context->_mipmapSlope, 0.3f);
  EXPECT_FLOAT_EQ(context->_globalSpriteSize, 0.2f);
  Math::igMatrix44f identity;
  Math::igMatrix44f::makeIdentity(identity);
  // A byte comparison asks for the exact identity; even a negative zero in one element would fail.
  EXPECT_EQ(std::memcmp(&context->_viewMatrixHint, &identity, sizeof identity), 0);
  Math::igMatrix44f inverse;
  context->getViewMatrixInverse(inverse);
  EXPECT_EQ(std::memcmp(&inverse, &identity, sizeof identity), 0);
  EXPECT_NE(context->_timer, nullptr);
  checked.insert(
      {"_frustumSphere", "_frustumBox", "_guardBandFrustum", "_viewMatrixHint", "_viewMatrixInverse", "_timer"});

  // What initialize makes: pools, statistics, semaphore, stacks, material,
  // the white colour, the scene ambient, the callback records, the
  // frames-ahead ring and the prebuilt clear list.
  checked.insert({"_statisticContext", "_syncSemaphore", "_pBufList", "_pLightList", "_pCurrentMaterial",
                  "_pRenderLists", "_pTextureList", "_projMat", "_mvMat", "_texMat", "_viewMat", "_volumePopAddrStack",
                  "_currentColor", "_sceneAmbient", "_frameBufferTexture", "_pFifoFreeCallbackListHead",
                  "_swapFifoSequence", "_clearBuffer"});

  // Every other field starts at its type's zero.
  for (igMetaObject* meta : {igVisualContext::getClassMeta(), igPSPVisualContext::getClassMeta()}) {
    // Only the fields that these two classes add are swept; those inherited from above
    // igVisualContext are not looked at.
    for (const std::string& name : ownFieldNames(meta)) {
      if (checked.count(name)) continue;
      igMetaField* field = meta->getMetaFieldByName(name.c_str());
      // Looking at raw bytes works for any field type without knowing it. An int of 256 has one
      // non-zero byte in either byte order, so it is caught just as a small value would be.
      const auto* bytes = static_cast<const unsigned char*>(field->getFieldAddress(context));
      const int size = field->getSize();
      int nonZero = 0;
      for (int i = 0; i < size; ++i) nonZero += bytes[i] != 0;
      EXPECT_EQ(nonZero, 0) << name << " starts at zero";
    }
  }
  context->release();
}

TEST_F(PSPVisualContextTest, TheClassesHoldTheirFieldsWithTheirPersistence) {
  struct Case {
    igMetaObject* meta;
    int fields;
    int persistent;
  };
  // Generic: fields 0-5, 13, 21-28 and 30-38 are written; PSP: all but the
  // 28 run-time fields.
  const Case cases[] = {{igVisualContext::getClassMeta(), 39, 24}, {igPSPVisualContext::getClassMeta(), 125, 97}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meta->getName());
    const int first = c.meta->_parent->getMetaFieldCount();
    EXPECT_EQ(c.meta->getMetaFieldCount() - first, c.fields);
    int persistent = 0;
    // Adding up the flags counts the persistent fields. For the generic class the listed ranges
    // give 6 + 1 + 8 + 9 = 24, and for the PSP class 125 - 28 = 97.
    for (int i = first; i < c.meta->getMetaFieldCount(); ++i) persistent += c.meta->getMetaField(i)->_persistent;
    EXPECT_EQ(persistent, c.persistent);
  }
  // The counts alone would not notice a reordering, so the first own field of the generic class
  // and the last one of the PSP class are pinned by name. Indexes are zero-based, which makes
  // igContext's count the first index after its fields.
  EXPECT_EQ(
      igVisualContext::getClassMeta()->getMetaField(igContext::getClassMeta()->getMetaFieldCount())->getFieldName(),
      std::string("_contextIndex"));
  EXPECT_EQ(igPSPVisualContext::getClassMeta()
                ->getMetaField(igPSPVisualContext::getClassMeta()->getMetaFieldCount() - 1)
                ->getFieldName(),
            std::string("_clipper"));
}

TEST_F(PSPVisualContextTest, ItsOwnEnumerationsNameTheirValues) {
  struct Case {
    igMetaEnum* (*get)();
    const char* name;
    int count;
    int value;
    const char* enumerator;
  };
  // Five of the six rows look up the value one below the count, such as 4 of 5; the extra
  // coordinate source row looks up 4 of 6.
  const Case cases[] = {
      {&getMetaEnum_IG_GFX_TEXTURE_FUNCTION_PSP, "IG_GFX_TEXTURE_FUNCTION_PSP", 5, 4,
       "IG_GFX_TEXTURE_FUNCTION_BLEND_PSP"},
      {&getMetaEnum_IG_GFX_TEXTURE_COORD_SOURCE_PSP, "IG_GFX_TEXTURE_COORD_SOURCE_PSP", 6, 5,
       "IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_TRANSFORM_PSP"},
      {&getMetaEnum_IG_GFX_TEXTURE_COORD_SOURCE_PSP, "IG_GFX_TEXTURE_COORD_SOURCE_PSP", 6, 4,
       "IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_REFLECTION_VEC"},
      {&getMetaEnum_IG_GFX_RENDERLIST_MODE_PSP, "IG_GFX_RENDERLIST_MODE_PSP", 2, 1, "IG_RENDERLIST_MODE_COMMAND_PSP"},
      {&getMetaEnum_IG_GFX_MIPMAP_METHOD_PSP, "IG_GFX_MIPMAP_METHOD_PSP", 3, 2, "IG_GFX_MIPMAP_SLOPE_PSP"},
      {&getMetaEnum_IG_GFX_CLEARRENDERDESTINATION_TYPE_PSP, "IG_GFX_CLEARRENDERDESTINATION_TYPE_PSP", 2, 1,
       "IG_GFX_CLEARRENDERDESTINATION_MULTIPLE_PSP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enumerator);
    igMetaEnum* meta = c.get();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta, c.get()) << "built once";
    EXPECT_STREQ(meta->_name.getString(), c.name);
    EXPECT_EQ(meta->getCount(), c.count);
    EXPECT_STREQ(meta->getName(c.value).getString(), c.enumerator);
  }
}

TEST_F(PSPVisualContextTest, TheExtensionSettersStoreTheirValueAndMarkTheirGroup) {
  igPSPVisualContext* context = makeContext();
  ASSERT_NE(context, nullptr);
  // The call goes through the generic type, as an extension would make it, yet has to reach the
  // PSP context's own field.
  igVisualContext* generic = context;
  for (int unit : {0, 1}) {
    // A new context starts with all dirty bits set, which would hide what a setter marks. Starting
    // from zero, the equality below proves that its group was marked and no other.
    context->_dirtyState = 0;
    generic->setTextureFunction(unit, IG_GFX_TEXTURE_FUNCTION_DECAL_PSP);
    EXPECT_EQ(context->_texStageFunc, IG_GFX_TEXTURE_FUNCTION_DECAL_PSP);
    // Asks for unit 0 even after a write to unit 1, because both units share the single
    // _texStageFunc.
    EXPECT_EQ(generic->getTextureFunction(0), IG_GFX_TEXTURE_FUNCTION_DECAL_PSP) << "one texture unit";
    EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyCommands);
    // Puts the default back so that the second pass has a change to make; a leftover decal value
    // would let unit 1 pass without storing anything. The dirty bits this call sets are cleared at
    // the top of the next pass.
    generic->setTextureFunction(unit, IG_GFX_TEXTURE_FUNCTION_MODULATE_PSP);
  }

  context->_dirtyState = 0;
  context->setBlendEquation(IG_GFX_BLENDING_EQUATION_SUBTRACT);
  EXPECT_EQ(context->_blendEquation, IG_GFX_BLENDING_EQUATION_SUBTRACT);
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyBlend);

  context->_dirtyState = 0;
  context->setPolygonOffset(3.0f);
  EXPECT_EQ(context->_polygonOffset, 3.0f);
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyCommands);
  context->release();
}

TEST_F(PSPVisualContextTest, AResetRestoresTheDefaultsAndTheContextFreesItsInverseTransposeBlock) {
  igPSPVisualContext* context = makeContext();
  ASSERT_NE(context, nullptr);
  // The block comes from the context's own pool and has room for two matrices, matching the count
  // set below.
  context->_inverseTranspose =
      static_cast<Math::igMatrix44f*>(context->poolMallocAligned(2 * sizeof(Math::igMatrix44f), 16));
  ASSERT_NE(context->_inverseTranspose, nullptr);
  context->_inverseTransposeCount = 2;
  // These three values differ from the defaults, so the expectations after the reset can only hold
  // if resetFields really wrote them.
  context->_fifoSize = 1;
  context->_contextIndex = 4;
  context->_dirtyState = 0;
  // The reset forgets the blocks initialize made; the release gives them
  // back.
  void* const made[] = {context->_pBufList, context->_pLightList, context->_pRenderLists, context->_pTextureList,
                        context->_pCurrentMaterial};
  context->resetFields();
  EXPECT_EQ(context->_fifoSize, 8192);
  EXPECT_EQ(context->_contextIndex, -1);
  EXPECT_EQ(context->_dirtyState, 0xFFFFFFFFu);
  // The indexes follow the order of the array saved before the reset, so each pointer returns to
  // the field it came from. This has to happen before the release, which finds the blocks through
  // these fields.
  context->_pBufList = made[0];
  context->_pLightList = made[1];
  context->_pRenderLists = made[2];
  context->_pTextureList = made[3];
  context->_pCurrentMaterial = made[4];
  // The reset keeps the block; the context's release frees it with the
  // context.
  context->release();
}

// Inherits the library set-up from the plain fixture and adds the bool that chooses the byte
// order.
class PSPVisualContextIGB : public PSPVisualContextTest, public ::testing::WithParamInterface<bool> {};

// A rendering context is run-time machinery: the writer stores none, in
// either byte order, and the context it refused stays as it was.
TEST_P(PSPVisualContextIGB, IsNeverWrittenToAFile) {
  igPSPVisualContext* context = makeContext();
  ASSERT_NE(context, nullptr);
  context->_contextIndex = 7;
  context->_hfov = 1.5f;
  // Starting at zero lets both kinds of refusal pass: a writer that leaves the count alone and one
  // that reports a negative number.
  int written = 0;
  igbgen::writeObjectBytes(context, "context", GetParam(), &written);
  EXPECT_LE(written, 0);
  EXPECT_EQ(context->_contextIndex, 7);
  EXPECT_EQ(context->_hfov, 1.5f);
  // A count still at one shows that the writer kept no reference, so the release below is the
  // last.
  EXPECT_EQ(context->getRefCount(), 1);
  context->release();
}

// Bool() supplies false and true, so the test runs once for each byte order.
INSTANTIATE_TEST_SUITE_P(ByteOrders, PSPVisualContextIGB, ::testing::Bool());

}  // namespace
}  // namespace Gap::Gfx
