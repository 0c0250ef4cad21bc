/*
 * Registers the console's visual context with the reflection system and holds no drawing code. A
 * field table describes the members to that system with their kinds, some start values and whether
 * they persist, and the class definition at the end ties the table to the class, its base
 * igVisualContext and the graphics library's guard. A small setup hook, passed in the same
 * definition, changes the class's meta object so that writing goes through the base class's meta.
 * Data flows one way: the definition hands over the table and the hook by address, and the
 * registration code uses them when it builds the meta object.
 */
#include "engine/gfx/psp/igPSPVisualContext.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefArrayMetaField.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/math/igBox.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igVolumeLists.h"
#include "engine/utils/igMatrixStack.h"
#include "engine/utils/igStacks.h"

namespace Gap::Gfx {

namespace {
// Stores the address of the base class's getter and does not call it, so the base meta object need
// not exist yet when this runs; whoever follows the proxy obtains it at that time. The class's own
// `_Meta` is different: it is dereferenced here, so it must already be set. That is why the
// assignment sits in a hook given to the class definition and not in a static initialiser, whose
// order against other source files C++ leaves open.
void setupPSPVisualContextClass() { igPSPVisualContext::_Meta->_writeProxy = &igVisualContext::getClassMeta; }
}  // namespace

using namespace Core;

// Entries marked transient are not persistent, so a start value given on one, such as 8192 for
// `_fifoSize` or 2 for `_fifoListCount`, comes from this table and not from a file. Handles and
// indices where 0 could be a real entry start at -1: `_currentBuf`, `_currentDListHandle` and
// `_currentTex`. The stream's `_renderListHandle` follows the same rule, and its reset tests for
// >= 0 before destroying a list. `_dirtyState` starts with all 32 bits set, so no state counts as
// already up to date. Enum entries carry the getter of their enum's meta beside the default, and
// both must change together if a member's enum type changes.
IG_FIELDS(igPSPVisualContext) = {
    IG_FIELD(igIntMetaField, _pixelFormat),
    IG_FIELD(igRawRefMetaField, _pBufList),
    IG_FIELD(igIntMetaField, _currentBuf).value(-1),
    IG_FIELD(igObjectRefMetaField, _pVertexArray),
    IG_FIELD(igObjectRefMetaField, _pIndexArray),
    IG_FIELD(igObjectRefMetaField, _pStripLengthArray),
    IG_FIELD(igUnsignedIntMetaField, _currentColor),
    IG_FIELD(igRawRefMetaField, _pLightList),
    IG_FIELD(igRawRefMetaField, _pTextureList),
    IG_FIELD(igRawRefMetaField, _pRenderLists),
    IG_FIELD(igEnumMetaField, _renderMode).metaEnum(&getMetaEnum_IG_GFX_RENDER_MODE, IG_GFX_RENDER_MODE_FILL),
    IG_FIELD(igIntMetaField, _currentDListHandle).value(-1),
    IG_FIELD(igBoolMetaField, _dlistFailed),
    IG_FIELD(igRawRefArrayMetaField, _pActiveLightList),
    IG_FIELD(igBoolMetaField, _bRefreshLights),
    IG_FIELD(igIntMetaField, _pActiveLightListCount),
    IG_FIELD(igRawRefMetaField, _pCurrentMaterial),
    IG_FIELD(igIntMetaField, _currentTex).value(-1),
    IG_FIELD(igBoolMetaField, _lockFifoList).transient(),
    IG_FIELD(igBoolMetaField, _fifoInVram).transient(),
    IG_FIELD(igBoolMetaField, _renderListInVram).transient(),
    IG_FIELD(igIntMetaField, _fifoSize).value(8192).transient(),
    IG_FIELD(igIntMetaField, _fifoListCount).value(2).transient(),
    IG_FIELD(igRawRefMetaField, _pFifoListHead),
    IG_FIELD(igRawRefMetaField, _pFifoListTail),
    IG_FIELD(igRawRefMetaField, _pFifoListEnqueue),
    IG_FIELD(igRawRefMetaField, _pFifoListSavedTail),
    IG_FIELD(igIntMetaField, _fifoCallbackListCount).value(10).transient(),
    IG_FIELD(igRawRefMetaField, _pFifoFreeCallbackListHead),
    IG_FIELD(igIntMetaField, _vblankCount).transient(),
    IG_FIELD(igIntMetaField, _iVideoSwapInterval).value(1).transient(),
    IG_FIELD(igUnsignedIntMetaField, _currentFifoEnqueueSequence).transient(),
    IG_FIELD(igUnsignedIntMetaField, _currentFifoHeadSequence).transient(),
    IG_FIELD(igUnsignedIntMetaField, _currentFifoTailSequence).transient(),
    IG_FIELD(igUnsignedIntMetaField, _syncSemaphore).transient(),
    IG_FIELD(igUnsignedIntMetaField, _syncSequence).transient(),
    IG_FIELD(igIntArrayMetaField, _vramAddr).transient(),
    IG_FIELD(igRawRefArrayMetaField, _frameBufferAddr).transient(),
    IG_FIELD(igIntMetaField, _frameBufferIndex).transient(),
    IG_FIELD(igIntMetaField, _swapFifoSequenceCount).value(1).transient(),
    IG_FIELD(igIntMetaField, _swapFifoSequenceHeadIndex).transient(),
    IG_FIELD(igIntMetaField, _swapFifoSequenceTailIndex).transient(),
    IG_FIELD(igRawRefMetaField, _swapFifoSequence).transient(),
    IG_FIELD(Math::igVec4fMetaField, _sceneAmbient),
    IG_FIELD(igBoolMetaField, _materialSpecularState).value(true),
    IG_FIELD(igBoolMetaField, _bInsideDrawingFrame),
    IG_FIELD(igUnsignedCharMetaField, _cBackBufferSwapIndex).value(1),
    IG_FIELD(igUnsignedCharMetaField, _cBackBufferDrawIndex).value(1),
    IG_FIELD(igFloatMetaField, _fogNear),
    IG_FIELD(igFloatMetaField, _fogFar),
    IG_FIELD(igUnsignedIntMetaField, _fogColor),
    IG_FIELD(igUnsignedIntMetaField, _stencilRef),
    IG_FIELD(igUnsignedIntMetaField, _stencilMask),
    IG_FIELD(igEnumMetaField, _stencilFunc)
        .metaEnum(&getMetaEnum_IG_GFX_STENCIL_FUNCTION, IG_GFX_STENCIL_FUNCTION_NEVER),
    IG_FIELD(igEnumMetaField, _stencilSFail)
        .metaEnum(&getMetaEnum_IG_GFX_STENCIL_OPERATION, IG_GFX_STENCIL_OPERATION_KEEP),
    IG_FIELD(igEnumMetaField, _stencilZFail)
        .metaEnum(&getMetaEnum_IG_GFX_STENCIL_OPERATION, IG_GFX_STENCIL_OPERATION_KEEP),
    IG_FIELD(igEnumMetaField, _stencilZPass)
        .metaEnum(&getMetaEnum_IG_GFX_STENCIL_OPERATION, IG_GFX_STENCIL_OPERATION_KEEP),
    IG_FIELD(igUnsignedIntMetaField, _clearColor),
    IG_FIELD(igUnsignedIntMetaField, _clearStencil),
    IG_FIELD(igFloatMetaField, _clearDepth),
    IG_FIELD(igBoolMetaField, _clearUseBuiltIn).value(true),
    IG_FIELD(igUnsignedIntMetaField, _clearUseBuiltInColor),
    IG_FIELD(igFloatMetaField, _alphaTestRef),
    IG_FIELD(igEnumMetaField, _alphaTestFunc)
        .metaEnum(&getMetaEnum_IG_GFX_ALPHA_FUNCTION, IG_GFX_ALPHA_FUNCTION_GEQUAL),
    IG_FIELD(igEnumMetaField, _depthTestFunc)
        .metaEnum(&getMetaEnum_IG_GFX_DEPTH_TEST_FUNCTION, IG_GFX_DEPTH_TEST_FUNCTION_NEVER),
    IG_FIELD(igUnsignedIntMetaField, _viewportX),
    IG_FIELD(igUnsignedIntMetaField, _viewportY),
    IG_FIELD(igUnsignedIntMetaField, _viewportW),
    IG_FIELD(igUnsignedIntMetaField, _viewportH),
    IG_FIELD(igUnsignedIntMetaField, _mainViewportX),
    IG_FIELD(igUnsignedIntMetaField, _mainViewportY),
    IG_FIELD(igUnsignedIntMetaField, _mainViewportW),
    IG_FIELD(igUnsignedIntMetaField, _mainViewportH),
    IG_FIELD(igFloatMetaField, _viewportNear).value(0.0f),
    IG_FIELD(igFloatMetaField, _viewportFar).value(1.0f),
    IG_FIELD(igFloatMetaField, _polygonOffset).value(0.0f),
    IG_FIELD(igUnsignedIntMetaField, _scissorX),
    IG_FIELD(igUnsignedIntMetaField, _scissorY),
    IG_FIELD(igUnsignedIntMetaField, _scissorW),
    IG_FIELD(igUnsignedIntMetaField, _scissorH),
    IG_FIELD(igBoolMetaField, _colorMaskR).value(true),
    IG_FIELD(igBoolMetaField, _colorMaskG).value(true),
    IG_FIELD(igBoolMetaField, _colorMaskB).value(true),
    IG_FIELD(igBoolMetaField, _colorMaskA).value(true),
    IG_FIELD(igEnumMetaField, _shadingMode).metaEnum(&getMetaEnum_IG_GFX_SHADING_MODE, IG_GFX_SHADING_MODE_SMOOTH),
    IG_FIELD(igEnumMetaField, _texStageFunc)
        .metaEnum(&getMetaEnum_IG_GFX_TEXTURE_FUNCTION_PSP, IG_GFX_TEXTURE_FUNCTION_MODULATE_PSP),
    IG_FIELD(igEnumMetaField, _texCoordSource)
        .metaEnum(&getMetaEnum_IG_GFX_TEXTURE_COORD_SOURCE_PSP, IG_GFX_TEXTURE_COORD_SOURCE_VERTEX),
    IG_FIELD(igBoolMetaField, _textureMatrixEmulation),
    IG_FIELD(igIntMetaField, _texCoordIndex),
    IG_FIELD(igFloatMetaField, _globalSpriteSize).value(0.2f),
    IG_FIELD(Math::igVec2fMetaField, _currentTexStageOffset),
    IG_FIELD(Math::igVec2fMetaField, _currentTexStageScale),
    IG_FIELD(Math::igVec3fMetaField, _currentVertexOffset),
    IG_FIELD(Math::igVec3fMetaField, _currentVertexScale),
    IG_FIELD(igRawRefMetaField, _currentVertScaleOffsetMatrix),
    IG_FIELD(igRawRefMetaField, _currentTexScaleOffsetMatrix),
    IG_FIELD(igEnumMetaField, _blendSrcMode)
        .metaEnum(&getMetaEnum_IG_GFX_BLENDING_FUNCTION, IG_GFX_BLENDING_FUNCTION_ZERO),
    IG_FIELD(igEnumMetaField, _blendDestMode)
        .metaEnum(&getMetaEnum_IG_GFX_BLENDING_FUNCTION, IG_GFX_BLENDING_FUNCTION_ZERO),
    IG_FIELD(igObjectRefMetaField, _projMat),
    IG_FIELD(igObjectRefMetaField, _mvMat),
    IG_FIELD(igObjectRefMetaField, _texMat),
    IG_FIELD(igObjectRefMetaField, _viewMat),
    IG_FIELD(igObjectRefMetaField, _volumeList),
    IG_FIELD(igObjectRefMetaField, _volumePopAddrStack),
    IG_FIELD(igRawRefMetaField, _renderVolumePopAddr),
    IG_FIELD(igUnsignedIntMetaField, _stateBits),
    IG_FIELD(igEnumMetaField, _blendEquation)
        .metaEnum(&getMetaEnum_IG_GFX_BLENDING_EQUATION, IG_GFX_BLENDING_EQUATION_ADD),
    IG_FIELD(igUnsignedIntMetaField, _transformBufferCount).value(1u).transient(),
    IG_FIELD(igBoolMetaField, _clippingState).transient(),
    IG_FIELD(igUnsignedIntArrayMetaField, _frameBufferTexture).transient(),
    IG_FIELD(igEnumMetaField, _renderlistMode)
        .metaEnum(&getMetaEnum_IG_GFX_RENDERLIST_MODE_PSP, IG_RENDERLIST_MODE_GEOMETRY_PSP),
    IG_FIELD(igUnsignedLongMetaField, _ditherMatrix).transient(),
    IG_FIELD(igObjectRefMetaField, _guardBandFrustum).constructed(),
    IG_FIELD(igFloatMetaField, _guardBandFrustumOffsetRadians).transient(),
    IG_FIELD(igUnsignedIntMetaField, _dirtyState).value(0xFFFFFFFFu),
    IG_FIELD(igEnumMetaField, _mipmapMode).metaEnum(&getMetaEnum_IG_GFX_MIPMAP_METHOD_PSP, IG_GFX_MIPMAP_AUTO_PSP),
    IG_FIELD(igFloatMetaField, _mipmapSlope).value(0.3f),
    IG_FIELD(igFloatMetaField, _mipmapOffset).value(0.0f),
    IG_FIELD(igUnsignedIntMetaField, _texStageColor),
    IG_FIELD(igEnumMetaField, _clearType)
        .metaEnum(&getMetaEnum_IG_GFX_CLEARRENDERDESTINATION_TYPE_PSP, IG_GFX_CLEARRENDERDESTINATION_ONE_PSP)
        .transient(),
    IG_FIELD(igRawRefMetaField, _clearBuffer).transient(),
    IG_FIELD(igIntMetaField, _tempClipperVertexSize),
    IG_FIELD(igIntMetaField, _tempClipperOutputDataSize),
    IG_FIELD(igIntMetaField, _tempClipperOutputCmdSize),
    IG_FIELD(igRawRefMetaField, _clipper).transient(),
};

// Must follow the table, whose address it takes, and the hook, which has internal linkage and is
// reachable from other files only through the pointer passed here. The second argument has to
// match the base class in the header, since inherited fields are described by that class and are
// not repeated in the table above. A member added to the class stays unknown to reflection until
// it gets an entry there, and so receives no start value from it. The stream class registers in
// the same way under the same library guard, but passes no setup hook.
IG_DEFINE_META(igPSPVisualContext, igVisualContext, .fields = &igPSPVisualContext::_fields,
               .fieldSetup = &setupPSPVisualContextClass, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
