// The console context's fixed-function render state: setters write fields of
// GE command words into the shadow, or keep engine values for a flush group
// to translate; the enable setters pass a request only while its disable
// switch is off.
#include <algorithm>

#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/RenderDestinationRecord.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMathConstants.h"

namespace Gap::Gfx {

using Math::igVec4f;

namespace {

// The screen, used when no render destination is current.
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 272;

// GE depth-test codes by IG_GFX_DEPTH_TEST_FUNCTION (NEVER, LESS, EQUAL,
// LEQUAL, GREATER, NOT_EQUAL, GEQUAL, ALWAYS): the viewport maps near to
// the larger depth, so the order comparisons are reversed.
constexpr uint32_t kDepthTestCodes[8] = {0, 6, 2, 7, 4, 3, 5, 1};

// The engine's dither matrix: rows 0x4051, 0x2637, 0x5140, 0x3726.
constexpr uint64_t kDefaultDitherMatrix = 0x3726514026374051ull;

// An enable bit as the GE holds it, the request gated by its switch.
void setEnableBit(unsigned command, bool request, int feature) {
  // Only bit 0 of the word changes. A request for on is stored as off while the feature's disable
  // switch is set, and switching the feature back later does not bring the request back by itself.
  setCommandBits(command, 0x1, igPSPEnableState(request, feature) ? 1u : 0u);
}

// The getters built on this report what the GE is given and not what was asked for, so a request
// held back by its switch reads as false.
bool enableBit(unsigned command) { return (GeCommandShadow[command] & 0x1u) != 0; }

// A screen position word: bits 0-9 x, bits 10-19 y, each masked to its width.
uint32_t positionWord(uint32_t x, uint32_t y) { return (x & 0x3FFu) | (y & 0x3FFu) << 10; }

}  // namespace

// setViewport and rebuildScissor work this size into their command words, so they have to run
// again when a destination of another size becomes current.
void igPSPVisualContext::currentDestinationSize(uint32_t& width, uint32_t& height) {
  width = kScreenWidth;
  height = kScreenHeight;
  if (const RenderDestinationRecord* destination = currentRenderDestinationRecord()) {
    width = static_cast<uint32_t>(destination->width);
    height = static_cast<uint32_t>(destination->height);
  }
}

// --- Current colour ---

void igPSPVisualContext::setColor(const igVec4f& color) { setColorPacked(gePackedColor(color)); }

void igPSPVisualContext::setColorPacked(unsigned int color) {
  _currentColor = color;
  // The colour is split over two commands, as an argument has only 24 bits: 0x80FF0000 puts
  // 0xFF0000 into 0x55 and the alpha 0x80 into 0x58.
  setCommandArgument(0x55, color);
  setCommandBits(0x58, 0xFF, color >> 24);
  _dirtyState |= kDirtyMaterial;
}

// Only the packed form is kept, so a caller gets back channels reduced to 8 bits and not the exact
// floats it passed.
void igPSPVisualContext::getColor(igVec4f& color) { color = geUnpackedColor(_currentColor); }

unsigned int igPSPVisualContext::getColorPacked() { return _currentColor; }

// The mask is not supported here: it is ignored, and the getter returns 0.
void igPSPVisualContext::setGeometryMask(unsigned int) {}

unsigned int igPSPVisualContext::getGeometryMask() { return 0; }

// --- Blending and stencil ---

void igPSPVisualContext::setBlendingState(bool on) {
  setEnableBit(0x21, on, kDisableBlending);
  // The word is already finished in the shadow and only has to be sent. Setters that keep engine
  // values, such as setBlendFunction, raise a flag of their own group so that the flush translates
  // them first.
  _dirtyState |= kDirtyCommands;
}

bool igPSPVisualContext::getBlendingState() { return enableBit(0x21); }

void igPSPVisualContext::setBlendFunction(IG_GFX_BLENDING_FUNCTION source, IG_GFX_BLENDING_FUNCTION destination) {
  _blendSrcMode = source;
  _blendDestMode = destination;
  // Functions and equation share one flag, so setting both before a draw leads to a single
  // translation at the flush.
  _dirtyState |= kDirtyBlend;
}

void igPSPVisualContext::getBlendFunction(IG_GFX_BLENDING_FUNCTION& source, IG_GFX_BLENDING_FUNCTION& destination) {
  source = _blendSrcMode;
  destination = _blendDestMode;
}

void igPSPVisualContext::setBlendEquation(IG_GFX_BLENDING_EQUATION equation) {
  _blendEquation = equation;
  _dirtyState |= kDirtyBlend;
}

void igPSPVisualContext::setStencilState(bool on) {
  setEnableBit(0x24, on, kDisableStencil);
  _dirtyState |= kDirtyCommands;
}

bool igPSPVisualContext::getStencilState() { return enableBit(0x24); }

void igPSPVisualContext::setStencilReference(unsigned int reference) {
  _stencilRef = reference;
  // Reference, function, operations and mask all raise the same flag and are translated together,
  // so the order in which they are set does not matter.
  _dirtyState |= kDirtyStencil;
}

unsigned int igPSPVisualContext::getStencilReference() { return _stencilRef; }

void igPSPVisualContext::setStencilFunction(IG_GFX_STENCIL_FUNCTION function) {
  _stencilFunc = function;
  _dirtyState |= kDirtyStencil;
}

IG_GFX_STENCIL_FUNCTION igPSPVisualContext::getStencilFunction() { return _stencilFunc; }

// The depth-pass operation comes before the depth-fail one in the argument list, here and in the
// getter. All three have the same type, so the compiler does not notice a swap.
void igPSPVisualContext::setStencilOperations(IG_GFX_STENCIL_OPERATION fail, IG_GFX_STENCIL_OPERATION depthPass,
                                              IG_GFX_STENCIL_OPERATION depthFail) {
  _stencilSFail = fail;
  _stencilZPass = depthPass;
  _stencilZFail = depthFail;
  _dirtyState |= kDirtyStencil;
}

void igPSPVisualContext::getStencilOperations(IG_GFX_STENCIL_OPERATION& fail, IG_GFX_STENCIL_OPERATION& depthPass,
                                              IG_GFX_STENCIL_OPERATION& depthFail) {
  fail = _stencilSFail;
  depthPass = _stencilZPass;
  depthFail = _stencilZFail;
}

void igPSPVisualContext::setStencilMask(unsigned int mask) {
  _stencilMask = mask;
  _dirtyState |= kDirtyStencil;
}

unsigned int igPSPVisualContext::getStencilMask() { return _stencilMask; }

// No separate write mask is kept: the value is dropped and the getter returns 0.
void igPSPVisualContext::setStencilWriteMask(unsigned int) {}

unsigned int igPSPVisualContext::getStencilWriteMask() { return 0; }

// --- Clear values ---

void igPSPVisualContext::setClearColor(const igVec4f& color) { setClearColorPacked(gePackedColor(color)); }

void igPSPVisualContext::setClearColorPacked(unsigned int color) {
  _clearColor = color;
  // Whether the built-in clear can be used is decided anew after each change of clear colour,
  // depth, stencil or viewport. The new value must be stored before the call.
  updateClearUseBuiltIn();
}

void igPSPVisualContext::getClearColor(igVec4f& color) { color = geUnpackedColor(_clearColor); }

unsigned int igPSPVisualContext::getClearColorPacked() { return _clearColor; }

void igPSPVisualContext::setClearDepth(float depth) {
  _clearDepth = depth;
  updateClearUseBuiltIn();
}

float igPSPVisualContext::getClearDepth() { return _clearDepth; }

void igPSPVisualContext::setClearStencil(unsigned int stencil) {
  _clearStencil = stencil;
  updateClearUseBuiltIn();
}

unsigned int igPSPVisualContext::getClearStencil() { return _clearStencil; }

// --- Viewport and scissor ---

void igPSPVisualContext::setViewport(int x, int y, int width, int height, float nearDepth, float farDepth) {
  _viewportX = static_cast<uint32_t>(x);
  _viewportY = static_cast<uint32_t>(y);
  // Sizes are limited to the screen and not to the destination: a width of 512 becomes 480. The
  // scale and centre below use the limited size, and getViewport returns it.
  _viewportW = width > kScreenWidth - 1 ? kScreenWidth : static_cast<uint32_t>(width);
  _viewportH = height > kScreenHeight - 1 ? kScreenHeight : static_cast<uint32_t>(height);
  _viewportNear = nearDepth;
  _viewportFar = farDepth;

  const float halfWidth = 0.5f * static_cast<float>(_viewportW);
  const float halfHeight = 0.5f * static_cast<float>(_viewportH);
  // The scales are half the viewport because clip space runs from -1 to 1. The height is negated,
  // since clip space points up while screen rows count downwards.
  setCommandArgument(0x42, geFloat24(halfWidth));
  setCommandArgument(0x43, geFloat24(-halfHeight));
  // The GE's drawing space is 4096 units wide; the destination sits in its
  // middle.
  uint32_t destinationWidth;
  uint32_t destinationHeight;
  currentDestinationSize(destinationWidth, destinationHeight);
  // For a full viewport on a 480 by 272 destination this gives 0.5 * (4096 - 480) + 0 + 240 = 2048
  // across and 0.5 * (4096 - 272) + 0 + 136 = 2048 down, the centre of the drawing space.
  setCommandArgument(
      0x45, geFloat24(0.5f * (4096.0f - static_cast<float>(destinationWidth)) + static_cast<float>(x) + halfWidth));
  setCommandArgument(
      0x46, geFloat24(0.5f * (4096.0f - static_cast<float>(destinationHeight)) + static_cast<float>(y) + halfHeight));
  // With near 0 and far 1 the scale is -32767.5 and the centre below 32767.5. Depth -1 then lands
  // on 65535 and depth 1 on 0, so nearer pixels hold larger values, which is what kDepthTestCodes
  // expects.
  setCommandArgument(0x44, geFloat24(0.5f * (nearDepth - farDepth) * 65535.0f));
  // The polygon offset shifts the depth centre: with near 0 and far 1 an offset of 10 gives
  // 32777.5. A positive offset thus moves geometry towards the viewer.
  setCommandArgument(0x47, geFloat24((32767.5f + _polygonOffset) * (farDepth + nearDepth)));
  _dirtyState |= kDirtyCommands;
  // In this mode the scissor is derived from the viewport and must follow it. An independent
  // scissor keeps its own rectangle.
  if (_scissorType == IG_GFX_SCISSOR_TYPE_EQUALS_VIEWPORT) rebuildScissor();
  updateClearUseBuiltIn();
}

void igPSPVisualContext::getViewport(int& x, int& y, int& width, int& height) {
  x = static_cast<int>(_viewportX);
  y = static_cast<int>(_viewportY);
  width = static_cast<int>(_viewportW);
  height = static_cast<int>(_viewportH);
}

void igPSPVisualContext::getViewportWithDepth(int& x, int& y, int& width, int& height, float& nearDepth,
                                              float& farDepth) {
  getViewport(x, y, width, height);
  nearDepth = _viewportNear;
  farDepth = _viewportFar;
}

void igPSPVisualContext::setPolygonOffset(float offset) {
  _polygonOffset = offset;
  // The offset reaches the GE only through the depth centre, so the viewport is set again from its
  // stored values. The stored size is already limited, so repeating this does not change it.
  setViewport(static_cast<int>(_viewportX), static_cast<int>(_viewportY), static_cast<int>(_viewportW),
              static_cast<int>(_viewportH), _viewportNear, _viewportFar);
}

void igPSPVisualContext::setScissor(int x, int y, int width, int height) {
  _scissorX = static_cast<uint32_t>(x);
  _scissorY = static_cast<uint32_t>(y);
  _scissorW = static_cast<uint32_t>(width);
  _scissorH = static_cast<uint32_t>(height);
  // While the scissor follows the viewport the rectangle is only remembered; setScissorType puts
  // it to use when it switches to independent.
  if (_scissorType == IG_GFX_SCISSOR_TYPE_INDEPENDENT) rebuildScissor();
}

void igPSPVisualContext::getScissor(int& x, int& y, int& width, int& height) {
  x = static_cast<int>(_scissorX);
  y = static_cast<int>(_scissorY);
  width = static_cast<int>(_scissorW);
  height = static_cast<int>(_scissorH);
}

void igPSPVisualContext::setScissorType(IG_GFX_SCISSOR_TYPE type) {
  _scissorType = type;
  // Rebuilt at once, since the new type may take its rectangle from the other set of fields.
  rebuildScissor();
}

// Turns either the scissor's or the viewport's rectangle into GE corner words, with both corners
// inclusive. It reads the stored fields, so callers have to update those first.
void igPSPVisualContext::rebuildScissor() {
  uint32_t destinationWidth;
  uint32_t destinationHeight;
  currentDestinationSize(destinationWidth, destinationHeight);
  const bool independent = _scissorType == IG_GFX_SCISSOR_TYPE_INDEPENDENT;
  const uint32_t x = independent ? _scissorX : _viewportX;
  const uint32_t y = independent ? _scissorY : _viewportY;
  const uint32_t width = independent ? _scissorW : _viewportW;
  const uint32_t height = independent ? _scissorH : _viewportH;
  // The last pixel is extent - 1 on, at least one pixel on.
  const uint32_t extentX = std::max(std::min(width, destinationWidth), 2u) - 1;
  const uint32_t extentY = std::max(std::min(height, destinationHeight), 2u) - 1;
  // A width of 480 on a 480 wide destination has an extent of 479, so from x 0 the last column is
  // 479. A width of 0 is raised to 2 and gives an extent of 1, so the rectangle is never empty.
  const uint32_t x2 = x + extentX;
  const uint32_t y2 = y + extentY;
  setCommandArgument(0xD4, positionWord(std::min(x, destinationWidth), std::min(y, destinationHeight)));
  setCommandArgument(0xD5, positionWord(x2, y2));
  // Following the viewport also sets the drawing region, from the origin to the same last pixel.
  // An independent scissor leaves these two words as they were.
  if (!independent) {
    setCommandArgument(0x15, positionWord(0, 0));
    setCommandArgument(0x16, positionWord(x2, y2));
  }
  _dirtyState |= kDirtyCommands;
}

// --- Render-state reset ---

void igPSPVisualContext::setDefaultRenderState(unsigned int flags) {
  // The base class goes first, so that the console's own defaults below have the last word.
  igVisualContext::setDefaultRenderState(flags);
  setViewMatrix(14, Math::kIGIdentityMatrix);
  // These enable bits are cleared directly; no disable switch is needed to turn something off.
  for (unsigned command : {0x25u, 0x26u, 0x27u, 0x28u, 0x51u}) setCommandBits(command, 0x1, 0);
  // Both patch divisions share one word, U in bits 0 to 6 and V in bits 8 to 14: 4 and 4 give
  // 0x0404. Each is cut to 7 bits.
  setCommandBits(0x36, 0x7F7F,
                 (static_cast<uint32_t>(_patchDivU) & 0x7Fu) | (static_cast<uint32_t>(_patchDivV) & 0x7Fu) << 8);
  setCommandBits(0x37, 0x3, 0);
  setCommandBits(0x5E, 0x1, 1);
  setTextureScale(0, Math::igVec2f{1.0f, 1.0f});
  setTextureOffset(0, Math::igVec2f{0.0f, 0.0f});
  setDitherMatrix(kDefaultDitherMatrix);
  // Affects the next beginRenderList; a recording under way keeps the mode it started with.
  _renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
  // Passing the stored slope to its own setter leaves the value alone and applies it again.
  setMipmapSlope(_mipmapSlope);
  // Opaque white. Going through the setter keeps the field, both command words and the material
  // flag in step.
  setColorPacked(0xFFFFFFFFu);
  _textureMatrixEmulation = false;
  setSceneAmbientColor(igVec4f{0.0f, 0.0f, 0.0f, 1.0f});
}

// --- Fixed-function state ---

void igPSPVisualContext::setAlphaTestState(bool on) {
  setEnableBit(0x22, on, kDisableAlphaTest);
  _dirtyState |= kDirtyCommands;
}

bool igPSPVisualContext::getAlphaTestState() { return enableBit(0x22); }

void igPSPVisualContext::setAlphaFunction(IG_GFX_ALPHA_FUNCTION function) {
  _alphaTestFunc = function;
  // Function and reference are translated together at the flush, so either may be set first.
  _dirtyState |= kDirtyAlphaTest;
}

IG_GFX_ALPHA_FUNCTION igPSPVisualContext::getAlphaFunction() { return _alphaTestFunc; }

void igPSPVisualContext::setAlphaReference(float reference) {
  _alphaTestRef = reference;
  _dirtyState |= kDirtyAlphaTest;
}

float igPSPVisualContext::getAlphaReference() { return _alphaTestRef; }

void igPSPVisualContext::setClippingState(bool on) {
  // This bit also steers callRenderList: while it is set, command lists are replayed and not
  // called through their prepared sequence.
  setEnableBit(0x1C, on, kDisableClipping);
  _dirtyState |= kDirtyCommands;
}

bool igPSPVisualContext::getClippingState() { return enableBit(0x1C); }

void igPSPVisualContext::setColorMask(bool red, bool green, bool blue, bool alpha) {
  // The four flags are kept because the getter answers from them, while the GE gets the inverted
  // masks.
  _colorMaskR = red;
  _colorMaskG = green;
  _colorMaskB = blue;
  _colorMaskA = alpha;
  // A set mask bit keeps the pixel's bit.
  const uint32_t colorMask = (red ? 0u : 0xFFu) | (green ? 0u : 0xFF00u) | (blue ? 0u : 0xFF0000u);
  // With only red enabled the mask is 0xFFFF00: green and blue keep their old bits. Alpha has a
  // command of its own below.
  setCommandArgument(0xE8, colorMask);
  setCommandBits(0xE9, 0xFF, alpha ? 0u : 0xFFu);
  _dirtyState |= kDirtyCommands;
}

void igPSPVisualContext::getColorMask(bool& red, bool& green, bool& blue, bool& alpha) {
  red = _colorMaskR;
  green = _colorMaskG;
  blue = _colorMaskB;
  alpha = _colorMaskA;
}

void igPSPVisualContext::setShadingMode(IG_GFX_SHADING_MODE mode) {
  _shadingMode = mode;
  // Any mode other than smooth clears the bit, yet getShadingMode still returns the exact mode
  // that was set.
  setCommandBits(0x50, 0x1, mode == IG_GFX_SHADING_MODE_SMOOTH ? 1u : 0u);
  _dirtyState |= kDirtyCommands;
}

IG_GFX_SHADING_MODE igPSPVisualContext::getShadingMode() { return _shadingMode; }

void igPSPVisualContext::setCullFaceState(bool on) {
  setEnableBit(0x1D, on, kDisableCulling);
  _dirtyState |= kDirtyCommands;
}

bool igPSPVisualContext::getCullFaceState() { return enableBit(0x1D); }

void igPSPVisualContext::setCullFaceMode(IG_GFX_CULL_FACE_MODE mode) {
  // No engine value is kept for this one. The getter reads the bit back, so a mode other than
  // front comes back as back.
  setCommandBits(0x9B, 0x1, mode == IG_GFX_CULL_FACE_MODE_FRONT ? 1u : 0u);
  _dirtyState |= kDirtyCommands;
}

IG_GFX_CULL_FACE_MODE igPSPVisualContext::getCullFaceMode() {
  return enableBit(0x9B) ? IG_GFX_CULL_FACE_MODE_FRONT : IG_GFX_CULL_FACE_MODE_BACK;
}

void igPSPVisualContext::setDepthTestState(bool on) {
  setEnableBit(0x23, on, kDisableDepthTest);
  _dirtyState |= kDirtyCommands;
}

bool igPSPVisualContext::getDepthTestState() { return enableBit(0x23); }

void igPSPVisualContext::setDepthFunction(IG_GFX_DEPTH_TEST_FUNCTION function) {
  _depthTestFunc = function;
  // The index is cut to 3 bits so that it stays within the table of eight. With the reversed depth
  // LESS, index 1, becomes code 6 and GREATER, index 4, becomes code 4.
  setCommandBits(0xDE, 0x7, kDepthTestCodes[static_cast<unsigned>(function) & 7u]);
  _dirtyState |= kDirtyCommands;
}

IG_GFX_DEPTH_TEST_FUNCTION igPSPVisualContext::getDepthFunction() { return _depthTestFunc; }

void igPSPVisualContext::setDepthWriteState(bool on) {
  // A set bit masks depth writes.
  setCommandBits(0xE7, 0x1, on ? 0u : 1u);
  _dirtyState |= kDirtyCommands;
}

// The bit is inverted on the way out as on the way in, so a clear bit reads as writes enabled.
bool igPSPVisualContext::getDepthWriteState() { return !enableBit(0xE7); }

void igPSPVisualContext::setRenderMode(IG_GFX_RENDER_MODE mode) {
  _renderMode = mode;
  // The engine's value goes to the GE without a table, so its low two bits have to be the GE's own
  // code.
  setCommandBits(0x37, 0x3, static_cast<uint32_t>(mode));
  _dirtyState |= kDirtyCommands;
}

IG_GFX_RENDER_MODE igPSPVisualContext::getRenderMode() { return _renderMode; }

void igPSPVisualContext::setFogState(bool on) {
  setEnableBit(0x1F, on, kDisableFog);
  _dirtyState |= kDirtyCommands;
}

bool igPSPVisualContext::getFogState() { return enableBit(0x1F); }

// Fog here is linear between near and far. Density and mode are ignored, and their getters return
// 1 and linear.
void igPSPVisualContext::setFogDensity(float) {}

float igPSPVisualContext::getFogDensity() { return 1.0f; }

void igPSPVisualContext::setFogMode(IG_GFX_FOG_MODE) {}

IG_GFX_FOG_MODE igPSPVisualContext::getFogMode() { return IG_GFX_FOG_MODE_LINEAR; }

void igPSPVisualContext::setFogColor(const igVec4f& color) {
  // Colour, near and far are kept and translated as one group at the flush. The colour is stored
  // packed, so getFogColor returns 8-bit channels.
  _fogColor = gePackedColor(color);
  _dirtyState |= kDirtyFog;
}

void igPSPVisualContext::getFogColor(igVec4f& color) { color = geUnpackedColor(_fogColor); }

void igPSPVisualContext::setFogNear(float distance) {
  _fogNear = distance;
  _dirtyState |= kDirtyFog;
}

float igPSPVisualContext::getFogNear() { return _fogNear; }

void igPSPVisualContext::setFogFar(float distance) {
  _fogFar = distance;
  _dirtyState |= kDirtyFog;
}

float igPSPVisualContext::getFogFar() { return _fogFar; }

void igPSPVisualContext::setDitherState(bool on) {
  _ditherState = on;
  // Dithering has no disable switch, unlike blending or fog, so the request is written as it is.
  setCommandBits(0x20, 0x1, on ? 1u : 0u);
  _dirtyState |= kDirtyCommands;
}

void igPSPVisualContext::setDitherMatrix(uint64_t matrix) {
  _ditherMatrix = matrix;
  // Row 0 is the lowest 16 bits. The default matrix sends 0x4051 to command 0xE2, 0x2637 to 0xE3,
  // 0x5140 to 0xE4 and 0x3726 to 0xE5.
  for (unsigned row = 0; row < 4; ++row)
    setCommandBits(0xE2 + row, 0xFFFF, static_cast<uint32_t>(matrix >> (16 * row)) & 0xFFFFu);
  _dirtyState |= kDirtyCommands;
}

// --- Video mode ---

int igPSPVisualContext::setVideoMode(const VideoModeRecord& mode) {
  // Rates strictly between 24 and 31, such as 25 or 30, mean one swap every second refresh, as
  // does an explicit interval of 2. Anything else, including exactly 24, gives an interval of 1.
  const bool halfRate = (mode.refreshRate > 24.0f && mode.refreshRate < 31.0f) || mode.swapInterval == 2;
  _iVideoSwapInterval = halfRate ? 2 : 1;
  return 0;
}

void igPSPVisualContext::getVideoMode(VideoModeRecord& mode) {
  mode.firstFlag = 1;
  mode.secondFlag = 0;
  // The rate is worked out from the interval and not remembered: 1 gives 60 and 2 gives 30, so a
  // mode set with 25 reads back as 30. An interval not above 0 counts as 1, which avoids a
  // division by zero.
  mode.refreshRate = 60.0f / static_cast<float>(_iVideoSwapInterval > 0 ? _iVideoSwapInterval : 1);
  mode.swapInterval = _iVideoSwapInterval;
  mode.reserved2 = 0;
  mode.reserved3 = 0;
}

// Read by beginRenderList when it creates a command list's map, so lists already recorded keep
// their count. Zero is stored as given but taken as one copy there.
void igPSPVisualContext::setTransformBufferCount(unsigned int count) { _transformBufferCount = count; }

}  // namespace Gap::Gfx
