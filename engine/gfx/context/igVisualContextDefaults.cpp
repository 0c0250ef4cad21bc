// The generic context's constant answers: what a context that keeps no such
// state does. Platform contexts replace what they support.
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Gfx {

// The set and get pairs of this kind are not linked: the setter drops its argument, so the getter
// answers 0 whatever was set before. Saving, changing and restoring a state through such a pair
// has no effect unless an override keeps the value.
void igVisualContext::setReservedStateB() {}
int igVisualContext::getReservedStateB() { return 0; }
void igVisualContext::setReservedStateC() {}
int igVisualContext::getReservedStateC() { return 0; }
void igVisualContext::setReservedStateD() {}
int igVisualContext::getReservedStateD() { return 0; }

void igVisualContext::destroyRenderDestination(int) {}
// Holds no value of its own: the answer is whatever getRenderDestinationColorBits gives for the
// same handle.
int igVisualContext::getRenderDestinationColorBitsDefault(int handle) { return getRenderDestinationColorBits(handle); }
// -1 means no destination, as it does for createRenderList. A caller has to compare with -1,
// because a test for non-zero would take it for a handle.
int igVisualContext::getDefaultRenderDestination() { return -1; }

// setVertexArray2 ends by calling this with the stream array's internal buffer. Here that call is
// dropped, while the stream slot filled before it stays readable through getVertexArray2.
void igVisualContext::setVertexArray(igVertexArray*) {}
igVertexArray* igVisualContext::getVertexArray() { return nullptr; }

void igVisualContext::setColor(const Math::igVec4f&) {}
void igVisualContext::setColorPacked(unsigned int) {}
// Leaves the reference unwritten, so the caller must preset it. The packed getter differs: it does
// answer, with 0.
void igVisualContext::getColor(Math::igVec4f&) {}
unsigned int igVisualContext::getColorPacked() { return 0; }
void igVisualContext::setGeometryMask(unsigned int) {}
// All 32 bits are set, so a test of any single bit succeeds, even after setGeometryMask(0).
unsigned int igVisualContext::getGeometryMask() { return 0xFFFFFFFFu; }

void igVisualContext::setTextureState(int, bool) {}
bool igVisualContext::getTextureState(int) { return false; }
// Hands its five arguments on in the same order and fixes the sixth at 1. The result of
// createTexture is returned unchanged, failures included.
int igVisualContext::createTextureDefault(int width, int height, IG_GFX_TEXTURE_FORMAT format,
                                          IG_GFX_TEXTURE_SOURCE source, IG_GFX_TEXTURE_MODE mode) {
  return createTexture(width, height, format, source, mode, 1);
}
void igVisualContext::reservedTextureOperation() {}

void igVisualContext::setGlobalTextureWrap(IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP, int) {}
void igVisualContext::getGlobalTextureWrap(IG_GFX_TEXTURE_WRAP&, IG_GFX_TEXTURE_WRAP&, int) {}
void igVisualContext::setGlobalTextureFilter(IG_GFX_TEXTURE_FILTER, IG_GFX_TEXTURE_FILTER, int) {}
void igVisualContext::getGlobalTextureFilter(IG_GFX_TEXTURE_FILTER&, IG_GFX_TEXTURE_FILTER&, int) {}
void igVisualContext::setTextureBind1_5(const char*, int, int) {}
// Writes neither the pointer nor the integer. A caller that does not start the pointer at null
// would go on with an indeterminate address.
void igVisualContext::getTextureBind1_5(const char*&, int&, int) {}

void igVisualContext::setPixelPipelineMode(IG_GFX_PIXEL_PIPELINE_MODE) {}
IG_GFX_PIXEL_PIPELINE_MODE igVisualContext::getPixelPipelineMode() { return IG_GFX_PIXEL_PIPELINE_MODE_DEFAULT; }

void igVisualContext::setTextureFunction(int, IG_GFX_TEXTURE_FUNCTION_PSP) {}
IG_GFX_TEXTURE_FUNCTION_PSP igVisualContext::getTextureFunction(int) {
  return static_cast<IG_GFX_TEXTURE_FUNCTION_PSP>(0);
}
void igVisualContext::setTextureCoordSource(int, IG_GFX_TEXTURE_COORD_SOURCE_PSP, int) {}
void igVisualContext::getTextureCoordSource(int, IG_GFX_TEXTURE_COORD_SOURCE_PSP&, int&) {}

void igVisualContext::setScissor(int, int, int, int) {}
void igVisualContext::getScissor(int&, int&, int&, int&) {}
// Unlike the rectangle, the type is stored, so getScissorType returns the last one set. It is only
// recorded here, not applied to anything.
void igVisualContext::setScissorType(IG_GFX_SCISSOR_TYPE type) { _scissorType = type; }
IG_GFX_SCISSOR_TYPE igVisualContext::getScissorType() { return _scissorType; }

// The -1 can be passed on to the other render list calls below, which ignore their handle.
int igVisualContext::createRenderList() { return -1; }
void igVisualContext::destroyRenderList(int) {}
void igVisualContext::beginRenderList(int) {}
int igVisualContext::endRenderList() { return 0; }
int igVisualContext::callRenderList(int) { return 0; }

void igVisualContext::setTextureMatrixState(int, bool) {}
bool igVisualContext::getTextureMatrixState(int) { return false; }

void igVisualContext::reservedRenderStateOperation() {}

void igVisualContext::setShadingMode(IG_GFX_SHADING_MODE) {}
IG_GFX_SHADING_MODE igVisualContext::getShadingMode() { return IG_GFX_SHADING_MODE_SMOOTH; }
void igVisualContext::setFogState(bool) {}
bool igVisualContext::getFogState() { return false; }
void igVisualContext::setFogDensity(float) {}
float igVisualContext::getFogDensity() { return 0.0f; }
void igVisualContext::setFogMode(IG_GFX_FOG_MODE) {}
IG_GFX_FOG_MODE igVisualContext::getFogMode() { return IG_GFX_FOG_MODE_EXP2; }
void igVisualContext::setFogColor(const Math::igVec4f&) {}
// Unlike getColor and getScissor, this getter does write its reference: opaque black, so even an
// unset variable comes back defined.
void igVisualContext::getFogColor(Math::igVec4f& color) { color = {0.0f, 0.0f, 0.0f, 1.0f}; }
void igVisualContext::setFogNear(float) {}
float igVisualContext::getFogNear() { return 1.0f; }
void igVisualContext::setFogFar(float) {}
// Together with the fixed near value of 1 this gives a range of 999, so dividing by far minus near
// does not meet zero.
float igVisualContext::getFogFar() { return 1000.0f; }

void igVisualContext::updateFrameStatistics(float) {}
// updateFrameRate calls this on each frame unless the rate goes to the command line; with this
// body nothing is drawn.
void igVisualContext::drawFrameRateText(int, int, const char*) {}

void igVisualContext::reservedDriverOperationA() {}
void igVisualContext::reservedDriverOperationB() {}
void igVisualContext::reservedOperationA() {}
int igVisualContext::reservedQuery() { return 0; }

void igVisualContext::setVertexPipelineMode(IG_GFX_VERTEX_PIPELINE_MODE) {}
IG_GFX_VERTEX_PIPELINE_MODE igVisualContext::getVertexPipelineMode() { return IG_GFX_VERTEX_PIPELINE_MODE_DEFAULT; }
// Kept in the context, unlike most states here, but not acted on by this method.
void igVisualContext::setDitherState(bool on) { _ditherState = on; }

// Always refuses. The pointer is neither read nor kept, so the buffer stays the caller's.
bool igVisualContext::setTextureVideoBuffer(int, void*) { return false; }

}  // namespace Gap::Gfx
