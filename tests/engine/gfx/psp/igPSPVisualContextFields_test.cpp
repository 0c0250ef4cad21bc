// The reflected fields of the rendering contexts, checked row by row against
// their field tables: name and order, descriptor kind, target class or
// enumeration, size, default, run-time flag, and objects created with the
// owner.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

// Walks the descriptors that igVisualContext and igPSPVisualContext add to their metaobjects in
// step with two hand-written tables of FieldRow. A test starts the core, registers the graphics
// libraries and passes a class's metaobject with its table to expectFields, which skips the
// inherited fields and compares the rest by position. targetOf and defaultIsZero reduce a
// descriptor to a string or a yes/no that a row can be held against. Because rows are matched by
// index, a field added, removed or moved in a class needs the same change at the same place in its
// table.
struct FieldRow {
  // Compared exactly, leading underscore included, and also used to label the failures of its row.
  const char* name;
  // The descriptor's class.
  const char* kind;
  // Object fields: the class; enumerations: the enumeration; memory blocks:
  // the element type. Empty otherwise.
  const char* target;
  // Bytes in the object.
  int size;
  // The default as the descriptor prints it; null: the type's zero.
  const char* defaultText;
  // True when the descriptor's _persistent flag is off; the comparison inverts that flag.
  bool runTime;
  // Compared with _construct, which is read from object reference descriptors alone. Rows of other
  // kinds must therefore hold false.
  bool createdWithOwner;
};

// igVisualContext's own fields, in meta-field order.
const FieldRow kVisualContextFields[] = {
    {"_contextIndex", "igIntMetaField", "", 4, "-1", false, false},
    {"_timer", "igObjectRefMetaField", "igTimer", 4, nullptr, false, false},
    {"_showFrameRate", "igBoolMetaField", "", 1, "false", false, false},
    {"_commandLineFrameRate", "igBoolMetaField", "", 1, "false", false, false},
    {"_primitiveCount", "igIntMetaField", "", 4, "0", false, false},
    {"_frameStartTime", "igFloatMetaField", "", 4, "0.000000", false, false},
    {"_blendMatricesCount", "igIntMetaField", "", 4, "0", true, false},
    {"_blendIndex", "igUnsignedIntMetaField", "", 4, "0", true, false},
    {"_inverseTranspose", "igMemoryRefMetaField", "igMatrix44f", 4, nullptr, true, false},
    {"_blendMatrices", "igRawRefMetaField", "", 4, nullptr, true, false},
    {"_inverseTransposeCount", "igUnsignedIntMetaField", "", 4, "0", true, false},
    {"_inverseTransposeState", "igBoolMetaField", "", 1, "true", true, false},
    {"_renderingTime", "igLongMetaField", "", 8, nullptr, true, false},
    {"_scissorType", "igEnumMetaField", "IG_GFX_SCISSOR_TYPE", 4, "IG_GFX_SCISSOR_TYPE_EQUALS_VIEWPORT", false, false},
    {"_viewMatrixHint", "igMatrix44fMetaField", "", 64, nullptr, true, false},
    {"_viewMatrixInverse", "igMatrix44fMetaField", "", 64, nullptr, true, false},
    {"_viewMatrixDirty", "igBoolMetaField", "", 1, "true", true, false},
    {"_patchDivU", "igIntMetaField", "", 4, "2", true, false},
    {"_patchDivV", "igIntMetaField", "", 4, "2", true, false},
    {"_vertexArray2", "igObjectRefArrayMetaField", "igVertexArray2", 64, nullptr, true, false},
    {"_ditherState", "igBoolMetaField", "", 1, "false", true, false},
    {"_driverDataMemoryPool", "igObjectRefMetaField", "igMemoryPool", 4, nullptr, false, false},
    {"_vertexMemoryPool", "igObjectRefMetaField", "igMemoryPool", 4, nullptr, false, false},
    {"_internalMemoryPool", "igObjectRefMetaField", "igMemoryPool", 4, nullptr, false, false},
    {"_temporaryMemoryPool", "igObjectRefMetaField", "igMemoryPool", 4, nullptr, false, false},
    {"_imageMemoryPool", "igObjectRefMetaField", "igMemoryPool", 4, nullptr, false, false},
    {"_textureMemoryPool", "igObjectRefMetaField", "igMemoryPool", 4, nullptr, false, false},
    {"_statisticsMemoryPool", "igObjectRefMetaField", "igMemoryPool", 4, nullptr, false, false},
    {"_listMemoryPool", "igObjectRefMetaField", "igMemoryPool", 4, nullptr, false, false},
    {"_statisticContext", "igObjectRefMetaField", "igStatisticDataList", 4, nullptr, true, false},
    {"_frustumSphere", "igObjectRefMetaField", "igSphere", 4, nullptr, false, true},
    {"_frustumBox", "igObjectRefMetaField", "igBox", 4, nullptr, false, true},
    {"_hfov", "igFloatMetaField", "", 4, "0.000000", false, false},
    {"_vfov", "igFloatMetaField", "", 4, "0.000000", false, false},
    {"_aspect", "igFloatMetaField", "", 4, "0.000000", false, false},
    {"_spriteArray", "igObjectRefMetaField", "igSpriteArray2", 4, nullptr, false, false},
    {"_useGlobalTextureFilter", "igBoolMetaField", "", 1, "false", false, false},
    {"_useGlobalTextureWrap", "igBoolMetaField", "", 1, "false", false, false},
    {"_textureManager", "igObjectRefMetaField", "igTextureManager", 4, nullptr, false, false},
};

// igPSPVisualContext's own fields, in meta-field order.
const FieldRow kPSPVisualContextFields[] = {
    {"_pixelFormat", "igIntMetaField", "", 4, nullptr, false, false},
    {"_pBufList", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_currentBuf", "igIntMetaField", "", 4, "-1", false, false},
    {"_pVertexArray", "igObjectRefMetaField", "igPSPVertexArray1_1", 4, nullptr, false, false},
    {"_pIndexArray", "igObjectRefMetaField", "igIndexArray", 4, nullptr, false, false},
    {"_pStripLengthArray", "igObjectRefMetaField", "igPrimLengthArray", 4, nullptr, false, false},
    {"_currentColor", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_pLightList", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_pTextureList", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_pRenderLists", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_renderMode", "igEnumMetaField", "IG_GFX_RENDER_MODE", 4, "IG_GFX_RENDER_MODE_FILL", false, false},
    {"_currentDListHandle", "igIntMetaField", "", 4, "-1", false, false},
    {"_dlistFailed", "igBoolMetaField", "", 1, nullptr, false, false},
    {"_pActiveLightList", "igRawRefArrayMetaField", "", 16, nullptr, false, false},
    {"_bRefreshLights", "igBoolMetaField", "", 1, nullptr, false, false},
    {"_pActiveLightListCount", "igIntMetaField", "", 4, nullptr, false, false},
    {"_pCurrentMaterial", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_currentTex", "igIntMetaField", "", 4, "-1", false, false},
    {"_lockFifoList", "igBoolMetaField", "", 1, nullptr, true, false},
    {"_fifoInVram", "igBoolMetaField", "", 1, nullptr, true, false},
    {"_renderListInVram", "igBoolMetaField", "", 1, nullptr, true, false},
    {"_fifoSize", "igIntMetaField", "", 4, "8192", true, false},
    {"_fifoListCount", "igIntMetaField", "", 4, "2", true, false},
    {"_pFifoListHead", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_pFifoListTail", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_pFifoListEnqueue", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_pFifoListSavedTail", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_fifoCallbackListCount", "igIntMetaField", "", 4, "10", true, false},
    {"_pFifoFreeCallbackListHead", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_vblankCount", "igIntMetaField", "", 4, nullptr, true, false},
    {"_iVideoSwapInterval", "igIntMetaField", "", 4, "1", true, false},
    {"_currentFifoEnqueueSequence", "igUnsignedIntMetaField", "", 4, nullptr, true, false},
    {"_currentFifoHeadSequence", "igUnsignedIntMetaField", "", 4, nullptr, true, false},
    {"_currentFifoTailSequence", "igUnsignedIntMetaField", "", 4, nullptr, true, false},
    {"_syncSemaphore", "igUnsignedIntMetaField", "", 4, nullptr, true, false},
    {"_syncSequence", "igUnsignedIntMetaField", "", 4, nullptr, true, false},
    {"_vramAddr", "igIntArrayMetaField", "", 12, nullptr, true, false},
    {"_frameBufferAddr", "igRawRefArrayMetaField", "", 12, nullptr, true, false},
    {"_frameBufferIndex", "igIntMetaField", "", 4, nullptr, true, false},
    {"_swapFifoSequenceCount", "igIntMetaField", "", 4, "1", true, false},
    {"_swapFifoSequenceHeadIndex", "igIntMetaField", "", 4, nullptr, true, false},
    {"_swapFifoSequenceTailIndex", "igIntMetaField", "", 4, nullptr, true, false},
    {"_swapFifoSequence", "igRawRefMetaField", "", 4, nullptr, true, false},
    {"_sceneAmbient", "igVec4fMetaField", "", 16, nullptr, false, false},
    {"_materialSpecularState", "igBoolMetaField", "", 1, "true", false, false},
    {"_bInsideDrawingFrame", "igBoolMetaField", "", 1, nullptr, false, false},
    {"_cBackBufferSwapIndex", "igUnsignedCharMetaField", "", 1, "1", false, false},
    {"_cBackBufferDrawIndex", "igUnsignedCharMetaField", "", 1, "1", false, false},
    {"_fogNear", "igFloatMetaField", "", 4, nullptr, false, false},
    {"_fogFar", "igFloatMetaField", "", 4, nullptr, false, false},
    {"_fogColor", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_stencilRef", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_stencilMask", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_stencilFunc", "igEnumMetaField", "IG_GFX_STENCIL_FUNCTION", 4, "IG_GFX_STENCIL_FUNCTION_NEVER", false, false},
    {"_stencilSFail", "igEnumMetaField", "IG_GFX_STENCIL_OPERATION", 4, "IG_GFX_STENCIL_OPERATION_KEEP", false, false},
    {"_stencilZFail", "igEnumMetaField", "IG_GFX_STENCIL_OPERATION", 4, "IG_GFX_STENCIL_OPERATION_KEEP", false, false},
    {"_stencilZPass", "igEnumMetaField", "IG_GFX_STENCIL_OPERATION", 4, "IG_GFX_STENCIL_OPERATION_KEEP", false, false},
    {"_clearColor", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_clearStencil", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_clearDepth", "igFloatMetaField", "", 4, nullptr, false, false},
    {"_clearUseBuiltIn", "igBoolMetaField", "", 1, "true", false, false},
    {"_clearUseBuiltInColor", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_alphaTestRef", "igFloatMetaField", "", 4, nullptr, false, false},
    {"_alphaTestFunc", "igEnumMetaField", "IG_GFX_ALPHA_FUNCTION", 4, "IG_GFX_ALPHA_FUNCTION_GEQUAL", false, false},
    {"_depthTestFunc", "igEnumMetaField", "IG_GFX_DEPTH_TEST_FUNCTION", 4, "IG_GFX_DEPTH_TEST_FUNCTION_NEVER", false,
     false},
    {"_viewportX", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_viewportY", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_viewportW", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_viewportH", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_mainViewportX", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_mainViewportY", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_mainViewportW", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_mainViewportH", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_viewportNear", "igFloatMetaField", "", 4, "0.000000", false, false},
    {"_viewportFar", "igFloatMetaField", "", 4, "1.000000", false, false},
    {"_polygonOffset", "igFloatMetaField", "", 4, "0.000000", false, false},
    {"_scissorX", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_scissorY", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_scissorW", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_scissorH", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_colorMaskR", "igBoolMetaField", "", 1, "true", false, false},
    {"_colorMaskG", "igBoolMetaField", "", 1, "true", false, false},
    {"_colorMaskB", "igBoolMetaField", "", 1, "true", false, false},
    {"_colorMaskA", "igBoolMetaField", "", 1, "true", false, false},
    {"_shadingMode", "igEnumMetaField", "IG_GFX_SHADING_MODE", 4, "IG_GFX_SHADING_MODE_SMOOTH", false, false},
    {"_texStageFunc", "igEnumMetaField", "IG_GFX_TEXTURE_FUNCTION_PSP", 4, "IG_GFX_TEXTURE_FUNCTION_MODULATE_PSP",
     false, false},
    {"_texCoordSource", "igEnumMetaField", "IG_GFX_TEXTURE_COORD_SOURCE_PSP", 4, "IG_GFX_TEXTURE_COORD_SOURCE_VERTEX",
     false, false},
    {"_textureMatrixEmulation", "igBoolMetaField", "", 1, nullptr, false, false},
    {"_texCoordIndex", "igIntMetaField", "", 4, nullptr, false, false},
    {"_globalSpriteSize", "igFloatMetaField", "", 4, "0.200000", false, false},
    {"_currentTexStageOffset", "igVec2fMetaField", "", 8, nullptr, false, false},
    {"_currentTexStageScale", "igVec2fMetaField", "", 8, nullptr, false, false},
    {"_currentVertexOffset", "igVec3fMetaField", "", 12, nullptr, false, false},
    {"_currentVertexScale", "igVec3fMetaField", "", 12, nullptr, false, false},
    {"_currentVertScaleOffsetMatrix", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_currentTexScaleOffsetMatrix", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_blendSrcMode", "igEnumMetaField", "IG_GFX_BLENDING_FUNCTION", 4, "IG_GFX_BLENDING_FUNCTION_ZERO", false, false},
    {"_blendDestMode", "igEnumMetaField", "IG_GFX_BLENDING_FUNCTION", 4, "IG_GFX_BLENDING_FUNCTION_ZERO", false, false},
    {"_projMat", "igObjectRefMetaField", "igMatrixStack", 4, nullptr, false, false},
    {"_mvMat", "igObjectRefMetaField", "igMatrixStack", 4, nullptr, false, false},
    {"_texMat", "igObjectRefMetaField", "igMatrixStack", 4, nullptr, false, false},
    {"_viewMat", "igObjectRefMetaField", "igMatrixStack", 4, nullptr, false, false},
    {"_volumeList", "igObjectRefMetaField", "igVolumeList", 4, nullptr, false, false},
    {"_volumePopAddrStack", "igObjectRefMetaField", "igIntStack", 4, nullptr, false, false},
    {"_renderVolumePopAddr", "igRawRefMetaField", "", 4, nullptr, false, false},
    {"_stateBits", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_blendEquation", "igEnumMetaField", "IG_GFX_BLENDING_EQUATION", 4, "IG_GFX_BLENDING_EQUATION_ADD", false, false},
    {"_transformBufferCount", "igUnsignedIntMetaField", "", 4, "1", true, false},
    {"_clippingState", "igBoolMetaField", "", 1, nullptr, true, false},
    {"_frameBufferTexture", "igUnsignedIntArrayMetaField", "", 12, nullptr, true, false},
    {"_renderlistMode", "igEnumMetaField", "IG_GFX_RENDERLIST_MODE_PSP", 4, "IG_RENDERLIST_MODE_GEOMETRY_PSP", false,
     false},
    {"_ditherMatrix", "igUnsignedLongMetaField", "", 8, nullptr, true, false},
    {"_guardBandFrustum", "igObjectRefMetaField", "igBox", 4, nullptr, false, true},
    {"_guardBandFrustumOffsetRadians", "igFloatMetaField", "", 4, nullptr, true, false},
    {"_dirtyState", "igUnsignedIntMetaField", "", 4, "4294967295", false, false},
    {"_mipmapMode", "igEnumMetaField", "IG_GFX_MIPMAP_METHOD_PSP", 4, "IG_GFX_MIPMAP_AUTO_PSP", false, false},
    {"_mipmapSlope", "igFloatMetaField", "", 4, "0.300000", false, false},
    {"_mipmapOffset", "igFloatMetaField", "", 4, "0.000000", false, false},
    {"_texStageColor", "igUnsignedIntMetaField", "", 4, nullptr, false, false},
    {"_clearType", "igEnumMetaField", "IG_GFX_CLEARRENDERDESTINATION_TYPE_PSP", 4,
     "IG_GFX_CLEARRENDERDESTINATION_ONE_PSP", true, false},
    {"_clearBuffer", "igRawRefMetaField", "", 4, nullptr, true, false},
    {"_tempClipperVertexSize", "igIntMetaField", "", 4, nullptr, false, false},
    {"_tempClipperOutputDataSize", "igIntMetaField", "", 4, nullptr, false, false},
    {"_tempClipperOutputCmdSize", "igIntMetaField", "", 4, nullptr, false, false},
    {"_clipper", "igRawRefMetaField", "", 4, nullptr, true, false},
};

// Tries the descriptor kinds that refer to another type, one cast after the other, and returns the
// name as a string of its own. A missing target comes back as an empty string, so it shows up as a
// failed comparison with the row instead of a null dereference. The _vertexArray2 row, an
// igObjectRefArrayMetaField, names a target as well, so it relies on its descriptor passing one of
// these casts.
std::string targetOf(igMetaField* field) {
  if (const auto* object = dynamic_cast<igObjectRefMetaField*>(field))
    return object->_metaObject ? object->_metaObject->getName() : "";
  // Here the name has two places to be absent: the enumeration itself and the string inside its
  // _name. Both are tested because a std::string must not be built from a null pointer.
  if (auto* enumeration = dynamic_cast<igEnumMetaField*>(field)) {
    igMetaEnum* meta = enumeration->getMetaEnum();
    return meta && meta->_name.getString() ? meta->_name.getString() : "";
  }
  // A memory block does not name its element type directly. It points to a descriptor for one
  // element, and the name is derived from the class of that descriptor.
  if (const auto* memory = dynamic_cast<igMemoryRefMetaField*>(field)) {
    const char* kind = memory->_memType ? memory->_memType->getMeta()->getName() : "";
    // The element type's descriptor is named after the type.
    std::string name = kind;
    // For _inverseTranspose the row expects igMatrix44f, so the element descriptor's class has to
    // be igMatrix44fMetaField: 20 characters, of which the last 9 are the suffix, leaving the
    // first 11.
    const std::string suffix = "MetaField";
    // The length test comes first because the subtraction is unsigned and would wrap around for a
    // name shorter than the suffix. It is strict, so a name consisting of nothing but the suffix
    // is kept whole instead of becoming empty.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      name.resize(name.size() - suffix.size());
    return name;
  }
  // Numbers, booleans, vectors, matrices and raw references end up here, which is why their rows
  // hold an empty string as target.
  return "";
}

bool defaultIsZero(igMetaField* field) {
  // A descriptor without a stored default counts as zero, the same as one that stores zero bytes.
  if (!field->_default) return true;
  const auto* bytes = static_cast<const unsigned char*>(field->_default);
  // getSize covers the whole field, so an array is checked through its last element: for
  // _frameBufferAddr that is 12 bytes, for _viewMatrixHint 64.
  for (int i = 0; i < field->getSize(); ++i)
    if (bytes[i] != 0) return false;
  return true;
}

// Compares the fields a class adds itself with its table. The metaobject must have a parent, and
// rowCount must be the true length of rows. The ASSERT checks return from this function, so after
// one of them fails the remaining rows go unchecked, while an EXPECT failure lets the walk go on.
void expectFields(igMetaObject* meta, const FieldRow* rows, int rowCount) {
  // The parent's field count serves as the index of the first own field, which relies on inherited
  // fields standing first in the list. With 5 inherited fields, row 0 is compared with field 5,
  // row 1 with field 6.
  const int first = meta->_parent->getMetaFieldCount();
  // A wrong count does not stop the test, since the names compared below then show where table and
  // class part. Fields added after the last row are noticed here alone, because the loop ends with
  // the table.
  EXPECT_EQ(meta->getMetaFieldCount() - first, rowCount) << meta->getName();
  // Bounded by both lengths: a table longer than the class must not ask for a field past the end
  // of the list.
  for (int i = 0; i < rowCount && first + i < meta->getMetaFieldCount(); ++i) {
    const FieldRow& row = rows[i];
    igMetaField* field = meta->getMetaField(first + i);
    // Adds the class and the expected field name to failures reported during this pass of the
    // loop. The checks below can then leave the field out of their own messages.
    SCOPED_TRACE(std::string(meta->getName()) + "::" + row.name);
    // A wrong name means rows and fields are out of step, and the later comparisons would set
    // unrelated fields against each other. The walk therefore ends at the first mismatch.
    ASSERT_STREQ(field->getFieldName(), row.name) << "field " << i;
    // This is the name of the descriptor's exact class. A descriptor derived from the expected one
    // fails here even though the casts in targetOf would accept it.
    EXPECT_STREQ(field->getMeta()->getName(), row.kind);
    // The left side is a std::string, so the text is compared and not the pointers. A row without
    // a target must hold an empty string, not null.
    EXPECT_EQ(targetOf(field), row.target);
    // Arrays count with all their elements: _vramAddr expects 12 bytes for three 4-byte integers.
    // References are listed with 4 bytes, so the tables fit a build with 32-bit pointers.
    EXPECT_EQ(field->getSize(), row.size);
    EXPECT_EQ(!field->_persistent, row.runTime);
    // Null for descriptors that are not object references. The result decides both the creation
    // flag and whether the default is looked at.
    const auto* object = dynamic_cast<igObjectRefMetaField*>(field);
    EXPECT_EQ(object && object->_construct, row.createdWithOwner);
    // Object references have no default to compare, so a defaultText written into such a row would
    // have no effect.
    if (object) continue;
    // The text "0" and null are not interchangeable in a row. The text demands a stored default
    // that prints as 0, while null also accepts a descriptor that stores none.
    if (row.defaultText) {
      // Returns before a null default could be handed to toString.
      ASSERT_NE(field->_default, nullptr);
      // Kept in a local so that the string outlives the comparison that reads its characters.
      igStringRef text = field->toString(field->_default, nullptr);
      // The printed form has to match to the character: floats carry six decimals, as in
      // "0.200000", enumerations print the name of their value, and _dirtyState's 4294967295 is an
      // unsigned 32-bit value with every bit set.
      EXPECT_STREQ(text.getString(), row.defaultText);
    } else {
      EXPECT_TRUE(defaultIsZero(field));
    }
  }
}

// Covers the fields that igVisualContext adds to its own parent.
TEST(PSPVisualContextFieldsTest, TheGenericContextRegistersItsFieldTable) {
  // Both tests repeat this setup, because either may be run alone or first. In a full run it
  // happens twice in one process, so the two calls have to tolerate being repeated.
  Math::testing::igStartMathTestCore();
  igRegisterGfxLibraries();
  // The row count is taken from the array here, where its size is still known; inside expectFields
  // the table is just a pointer. A new row needs no count to be updated.
  expectFields(igVisualContext::getClassMeta(), kVisualContextFields,
               sizeof kVisualContextFields / sizeof kVisualContextFields[0]);
}

// Fields the console context inherits are skipped through its parent's count, so a change to them
// does not require a change to this table.
TEST(PSPVisualContextFieldsTest, TheConsoleContextRegistersItsFieldTable) {
  Math::testing::igStartMathTestCore();
  igRegisterGfxLibraries();
  expectFields(igPSPVisualContext::getClassMeta(), kPSPVisualContextFields,
               sizeof kPSPVisualContextFields / sizeof kPSPVisualContextFields[0]);
}

}  // namespace
}  // namespace Gap::Gfx
