// Temporary answers of the operations each platform context must supply,
// while the console's context gains them: 0, false or -1, and nothing done.
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Gfx {

// Lets the generic context be called like a finished one although nothing is kept here: setters
// drop their arguments, so a getter answers the same before and after its setter. Results due
// through references or pointers are not written, so a caller has to initialise those variables
// first. Enumerated getters return the number 0, which is an ordinary value of the type and not an
// error mark. Where no platform context overrides them, setDefaultRenderState sends many of its
// setter calls here, and drawPatch gets its index-array calls and its final flush from here.
int igVisualContext::configure(void*) { return 0; }
// In setDefaultRenderState this 0 passes through resetTextureUnitCount, which raises it to 1, so
// the texturing reset still visits unit 0 and no other.
int igVisualContext::getCapability(IG_GFX_CAPABILITY) { return 0; }
void igVisualContext::setReservedStateA() {}
int igVisualContext::getReservedStateA() { return 0; }
// The answer is -1, the same as from getRenderDestination, so comparing the two finds them equal
// although no destination exists.
int igVisualContext::createRenderDestination(const RenderDestinationDesc*) { return -1; }
void igVisualContext::setRenderDestination(int) {}
void igVisualContext::setupRenderDestination(int, int*) {}
int igVisualContext::getRenderDestination() { return -1; }
// The number is ignored, so the -1 from createRenderDestination gets the same answer as any other.
// The cast is needed because C++ does not convert an int to an enumeration implicitly.
IG_GFX_RENDERDESTINATION_TYPE igVisualContext::getRenderDestinationType(int) {
  return static_cast<IG_GFX_RENDERDESTINATION_TYPE>(0);
}
int igVisualContext::setRenderDestinationSize(int, int, int) { return 0; }
// Neither size is written: variables that start at 640 and 480 still hold 640 and 480 afterwards,
// whatever setRenderDestinationSize was given.
void igVisualContext::getRenderDestinationSize(int, int*, int*) {}
int igVisualContext::getRenderDestinationColorBits(int) { return 0; }
int igVisualContext::getRenderDestinationAlphaBits(int) { return 0; }
int igVisualContext::getRenderDestinationDepthBits(int) { return 0; }
int igVisualContext::getRenderDestinationStencilBits(int) { return 0; }
float igVisualContext::getRenderDestinationFloat(int) { return 0.0f; }
// Takes no reference to the array. The temporary indices of drawPatch stay alive through its own
// smart pointer, and no pointer to them remains here once that goes.
void igVisualContext::setIndexArray(igIndexArray*) {}
// drawPatch saves this null as the array to put back and hands it to setIndexArray after drawing,
// so a context with no index array takes the same path as one that has it.
igIndexArray* igVisualContext::getIndexArray() { return nullptr; }
void igVisualContext::setStripLengthArray(igPrimLengthArray*) {}
igPrimLengthArray* igVisualContext::getStripLengthArray() { return nullptr; }
void igVisualContext::drawPrimitives(IG_GFX_DRAW, int, int) {}
void igVisualContext::drawPrimitivesWithLengths(IG_GFX_DRAW, int, int, int) {}
// No texture number is handed out. The texture functions here do not look at the number they get,
// so passing this -1 on to them has no effect.
int igVisualContext::createTexture(int, int, IG_GFX_TEXTURE_FORMAT, IG_GFX_TEXTURE_SOURCE, IG_GFX_TEXTURE_MODE, int) {
  return -1;
}
// The five references keep what the caller put in them, and there is no return value to tell that
// from a real answer.
void igVisualContext::getTextureInfo(int, int&, int&, IG_GFX_TEXTURE_FORMAT&, IG_GFX_TEXTURE_SOURCE&,
                                     IG_GFX_TEXTURE_MODE&) {}
bool igVisualContext::bindTexture(int, int) { return false; }
bool igVisualContext::updateTexture(int) { return false; }
int igVisualContext::getBoundTexture() { return -1; }
void igVisualContext::unloadTexture(int) {}
void igVisualContext::destroyTexture(int) {}
bool igVisualContext::setTextureImageDefault(int, igImage*) { return false; }
bool igVisualContext::setTextureImage(int, igImage*, int) { return false; }
int igVisualContext::reservedTextureQuery() { return 0; }
// Null even after setTextureImage, which reports false and keeps no pointer to its image; test the
// result before use.
igImage* igVisualContext::getTextureImage(int) { return nullptr; }
void igVisualContext::setTextureWrap(int, IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP) {}
void igVisualContext::getTextureWrap(int, IG_GFX_TEXTURE_WRAP&, IG_GFX_TEXTURE_WRAP&) {}
void igVisualContext::setTextureMinFilter(int, IG_GFX_TEXTURE_FILTER) {}
IG_GFX_TEXTURE_FILTER igVisualContext::getTextureMinFilter(int) { return static_cast<IG_GFX_TEXTURE_FILTER>(0); }
void igVisualContext::setTextureMagFilter(int, IG_GFX_TEXTURE_FILTER) {}
IG_GFX_TEXTURE_FILTER igVisualContext::getTextureMagFilter(int) { return static_cast<IG_GFX_TEXTURE_FILTER>(0); }
// Does not forward the wrap and filter arguments to the separate setters, so an override of those
// alone is not reached from here.
bool igVisualContext::bindTextureWithParameters(int, int, IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP,
                                                IG_GFX_TEXTURE_FILTER, IG_GFX_TEXTURE_FILTER) {
  return false;
}
int igVisualContext::reservedTextureQuery2() { return 0; }
void igVisualContext::setBlendingState(bool) {}
// False even right after setBlendingState(true), so code that saves, changes and restores the
// state through this pair passes false when it restores.
bool igVisualContext::getBlendingState() { return false; }
void igVisualContext::setBlendFunction(IG_GFX_BLENDING_FUNCTION, IG_GFX_BLENDING_FUNCTION) {}
void igVisualContext::getBlendFunction(IG_GFX_BLENDING_FUNCTION&, IG_GFX_BLENDING_FUNCTION&) {}
void igVisualContext::setStencilState(bool) {}
bool igVisualContext::getStencilState() { return false; }
void igVisualContext::setStencilReference(unsigned int) {}
unsigned int igVisualContext::getStencilReference() { return 0; }
void igVisualContext::setStencilFunction(IG_GFX_STENCIL_FUNCTION) {}
IG_GFX_STENCIL_FUNCTION igVisualContext::getStencilFunction() { return static_cast<IG_GFX_STENCIL_FUNCTION>(0); }
void igVisualContext::setStencilOperations(IG_GFX_STENCIL_OPERATION, IG_GFX_STENCIL_OPERATION,
                                           IG_GFX_STENCIL_OPERATION) {}
void igVisualContext::getStencilOperations(IG_GFX_STENCIL_OPERATION&, IG_GFX_STENCIL_OPERATION&,
                                           IG_GFX_STENCIL_OPERATION&) {}
void igVisualContext::setStencilMask(unsigned int) {}
// Stays 0 after the stencil reset has passed 0xFFFFFFFF, so it cannot be used to check that the
// reset ran.
unsigned int igVisualContext::getStencilMask() { return 0; }
void igVisualContext::setStencilWriteMask(unsigned int) {}
unsigned int igVisualContext::getStencilWriteMask() { return 0; }
int igVisualContext::copyRenderDestinationToTexture(int, int, int, int, int, int, int, int) { return 0; }
int igVisualContext::copyRenderDestinationToImage(int, igImage*, int, int, int, int) { return 0; }
void igVisualContext::beginScene() {}
void igVisualContext::endScene() {}
// drawPatch calls this last, just before its temporary arrays are released. An override whose
// draws are queued has to finish reading those arrays before it returns; this body waits for
// nothing.
void igVisualContext::flush() {}
void igVisualContext::clear(int) {}
void igVisualContext::setClearColor(const Math::igVec4f&) {}
void igVisualContext::setClearColorPacked(unsigned int) {}
void igVisualContext::getClearColor(Math::igVec4f&) {}
unsigned int igVisualContext::getClearColorPacked() { return 0; }
void igVisualContext::setClearDepth(float) {}
// Returns 0.0 although the frame reset sets 1.0.
float igVisualContext::getClearDepth() { return 0.0f; }
void igVisualContext::setClearStencil(unsigned int) {}
unsigned int igVisualContext::getClearStencil() { return 0; }
void igVisualContext::setViewport(int, int, int, int, float, float) {}
void igVisualContext::getViewport(int&, int&, int&, int&) {}
// Writes none of the six values, the depth range included, so a viewport saved this way is only as
// good as the caller's initial values.
void igVisualContext::getViewportWithDepth(int&, int&, int&, int&, float&, float&) {}
void igVisualContext::reserveMatrixStack(int, int) {}
// Remains 0 whatever reserveMatrixStack was asked for; a caller that checks the capacity before
// pushing finds no room.
int igVisualContext::getMatrixStackCapacity(int) { return 0; }
// No depth is counted, so pushes and pops that do not balance go unnoticed here and show only on a
// context that keeps real stacks.
void igVisualContext::pushMatrix(int) {}
void igVisualContext::popMatrix(int) {}
void igVisualContext::setMatrix(int, const Math::igMatrix44f&) {}
void igVisualContext::pushAndPreMultiplyMatrix(int, const Math::igMatrix44f&) {}
void igVisualContext::pushAndMultiplyMatrix(int, const Math::igMatrix44f&) {}
void igVisualContext::preMultiplyMatrix(int, const Math::igMatrix44f&) {}
void igVisualContext::multiplyMatrix(int, const Math::igMatrix44f&) {}
void igVisualContext::getMatrix(int, Math::igMatrix44f&) {}
// Unlike getMatrix, which leaves the caller's matrix as it was, this gives a null pointer that
// must be tested before it is read or written through.
Math::igMatrix44f* igVisualContext::getMatrixPointer(int) { return nullptr; }
void igVisualContext::setVertexBlendState(bool) {}
bool igVisualContext::getVertexBlendState() { return false; }
void igVisualContext::setAlphaTestState(bool) {}
bool igVisualContext::getAlphaTestState() { return false; }
void igVisualContext::setAlphaFunction(IG_GFX_ALPHA_FUNCTION) {}
IG_GFX_ALPHA_FUNCTION igVisualContext::getAlphaFunction() { return static_cast<IG_GFX_ALPHA_FUNCTION>(0); }
void igVisualContext::setAlphaReference(float) {}
float igVisualContext::getAlphaReference() { return 0.0f; }
void igVisualContext::setClippingState(bool) {}
bool igVisualContext::getClippingState() { return false; }
void igVisualContext::setColorMask(bool, bool, bool, bool) {}
// The four flags are left alone, so initialise them before saving a mask to restore later.
void igVisualContext::getColorMask(bool&, bool&, bool&, bool&) {}
void igVisualContext::setCullFaceState(bool) {}
bool igVisualContext::getCullFaceState() { return false; }
void igVisualContext::setCullFaceMode(IG_GFX_CULL_FACE_MODE) {}
IG_GFX_CULL_FACE_MODE igVisualContext::getCullFaceMode() { return static_cast<IG_GFX_CULL_FACE_MODE>(0); }
void igVisualContext::setDepthTestState(bool) {}
bool igVisualContext::getDepthTestState() { return false; }
void igVisualContext::setDepthFunction(IG_GFX_DEPTH_TEST_FUNCTION) {}
IG_GFX_DEPTH_TEST_FUNCTION igVisualContext::getDepthFunction() { return static_cast<IG_GFX_DEPTH_TEST_FUNCTION>(0); }
void igVisualContext::setDepthWriteState(bool) {}
// False even after the raster reset has turned depth writes on with true.
bool igVisualContext::getDepthWriteState() { return false; }
void igVisualContext::setRenderMode(IG_GFX_RENDER_MODE) {}
IG_GFX_RENDER_MODE igVisualContext::getRenderMode() { return static_cast<IG_GFX_RENDER_MODE>(0); }
int igVisualContext::setVideoMode(const VideoModeRecord&) { return 0; }
void igVisualContext::getVideoMode(VideoModeRecord&) {}
int igVisualContext::reservedHandleOperationA() { return 0; }
int igVisualContext::reservedHandleOperationB() { return 0; }
// False for each pool number, which agrees with the usage of 0.0 from getHandlePoolUsage; asking
// here first avoids reading sizes that getHandlePoolSizes does not write.
bool igVisualContext::hasHandlePool(int) { return false; }
void igVisualContext::reservedHandleOperationC() {}
float igVisualContext::getHandlePoolUsage(int) { return 0.0f; }
void igVisualContext::getHandlePoolSizes(unsigned int*, unsigned int*, unsigned int*, unsigned int*, unsigned int*,
                                         unsigned int*, unsigned int*, unsigned int*) {}

}  // namespace Gap::Gfx
