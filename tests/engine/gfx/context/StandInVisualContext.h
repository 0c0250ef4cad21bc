// A generic rendering context for tests: what each platform context must
// supply answers 0, false, -1 or null and does nothing. Not a class of its
// own for the object model: a test class derives from it and registers
// itself with igVisualContext as its parent.
#pragma once

#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Gfx {

// Lets a test class override just the calls it wants to watch and inherit an inert body for the
// rest. Nothing is stored: setters drop their arguments and getters return constants, so a value
// that was set does not come back from its getter. Functions that report through pointers or
// references leave the caller's variables untouched, so callers must initialise those first. No
// call depends on an earlier one, and the overrides here can run in any order.
class StandInVisualContext : public igVisualContext {
 public:
  int configure(void*) override { return 0; }
  int getCapability(IG_GFX_CAPABILITY) override { return 0; }
  void setReservedStateA() override {}
  int getReservedStateA() override { return 0; }
  // Answers -1 without reading the description. getRenderDestination also answers -1, so a create
  // followed by a get compares equal although nothing was made.
  int createRenderDestination(const RenderDestinationDesc*) override { return -1; }
  void setRenderDestination(int) override {}
  void setupRenderDestination(int, int*) override {}
  int getRenderDestination() override { return -1; }
  // The cast is needed because an int does not convert to an enum implicitly. Zero is returned
  // whether or not the enum names a value for it.
  IG_GFX_RENDERDESTINATION_TYPE getRenderDestinationType(int) override {
    return static_cast<IG_GFX_RENDERDESTINATION_TYPE>(0);
  }
  int setRenderDestinationSize(int, int, int) override { return 0; }
  // Neither pointer is written, so a caller that passes uninitialised ints still has indeterminate
  // values afterwards.
  void getRenderDestinationSize(int, int*, int*) override {}
  int getRenderDestinationColorBits(int) override { return 0; }
  int getRenderDestinationAlphaBits(int) override { return 0; }
  int getRenderDestinationDepthBits(int) override { return 0; }
  int getRenderDestinationStencilBits(int) override { return 0; }
  float getRenderDestinationFloat(int) override { return 0.0f; }
  // The pointer is dropped without taking a reference, so ownership stays wholly with the caller.
  void setIndexArray(igIndexArray*) override {}
  // Null even straight after setIndexArray. A derived class whose code reads the binding back has
  // to override both the setter and the getter.
  igIndexArray* getIndexArray() override { return nullptr; }
  void setStripLengthArray(igPrimLengthArray*) override {}
  igPrimLengthArray* getStripLengthArray() override { return nullptr; }
  // Reads no bound array, so a draw with nothing bound is harmless here.
  void drawPrimitives(IG_GFX_DRAW, int, int) override {}
  void drawPrimitivesWithLengths(IG_GFX_DRAW, int, int, int) override {}
  // Gives -1 for any size, format or mode, and bindTexture then answers false for that handle as
  // for any other.
  int createTexture(int, int, IG_GFX_TEXTURE_FORMAT, IG_GFX_TEXTURE_SOURCE, IG_GFX_TEXTURE_MODE, int) override {
    return -1;
  }
  // The five reference arguments keep whatever the caller put in them.
  void getTextureInfo(int, int&, int&, IG_GFX_TEXTURE_FORMAT&, IG_GFX_TEXTURE_SOURCE&, IG_GFX_TEXTURE_MODE&) override {}
  bool bindTexture(int, int) override { return false; }
  bool updateTexture(int) override { return false; }
  int getBoundTexture() override { return -1; }
  void unloadTexture(int) override {}
  void destroyTexture(int) override {}
  // The image is neither read nor kept, and getTextureImage answers null afterwards.
  bool setTextureImageDefault(int, igImage*) override { return false; }
  bool setTextureImage(int, igImage*, int) override { return false; }
  int reservedTextureQuery() override { return 0; }
  igImage* getTextureImage(int) override { return nullptr; }
  void setTextureWrap(int, IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP) override {}
  void getTextureWrap(int, IG_GFX_TEXTURE_WRAP&, IG_GFX_TEXTURE_WRAP&) override {}
  void setTextureMinFilter(int, IG_GFX_TEXTURE_FILTER) override {}
  IG_GFX_TEXTURE_FILTER getTextureMinFilter(int) override { return static_cast<IG_GFX_TEXTURE_FILTER>(0); }
  void setTextureMagFilter(int, IG_GFX_TEXTURE_FILTER) override {}
  IG_GFX_TEXTURE_FILTER getTextureMagFilter(int) override { return static_cast<IG_GFX_TEXTURE_FILTER>(0); }
  // Answers false and drops the wrap and filter arguments too, so the separate wrap and filter
  // getters are unaffected.
  bool bindTextureWithParameters(int, int, IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_FILTER,
                                 IG_GFX_TEXTURE_FILTER) override {
    return false;
  }
  int reservedTextureQuery2() override { return 0; }
  void setBlendingState(bool) override {}
  bool getBlendingState() override { return false; }
  void setBlendFunction(IG_GFX_BLENDING_FUNCTION, IG_GFX_BLENDING_FUNCTION) override {}
  void getBlendFunction(IG_GFX_BLENDING_FUNCTION&, IG_GFX_BLENDING_FUNCTION&) override {}
  void setStencilState(bool) override {}
  bool getStencilState() override { return false; }
  void setStencilReference(unsigned int) override {}
  unsigned int getStencilReference() override { return 0; }
  void setStencilFunction(IG_GFX_STENCIL_FUNCTION) override {}
  IG_GFX_STENCIL_FUNCTION getStencilFunction() override { return static_cast<IG_GFX_STENCIL_FUNCTION>(0); }
  void setStencilOperations(IG_GFX_STENCIL_OPERATION, IG_GFX_STENCIL_OPERATION, IG_GFX_STENCIL_OPERATION) override {}
  // Leaves the three references as they were, unlike getStencilFunction, which does return a
  // value.
  void getStencilOperations(IG_GFX_STENCIL_OPERATION&, IG_GFX_STENCIL_OPERATION&, IG_GFX_STENCIL_OPERATION&) override {}
  void setStencilMask(unsigned int) override {}
  unsigned int getStencilMask() override { return 0; }
  void setStencilWriteMask(unsigned int) override {}
  unsigned int getStencilWriteMask() override { return 0; }
  int copyRenderDestinationToTexture(int, int, int, int, int, int, int, int) override { return 0; }
  // Returns 0 and leaves the destination image unmodified.
  int copyRenderDestinationToImage(int, igImage*, int, int, int, int) override { return 0; }
  void beginScene() override {}
  void endScene() override {}
  void flush() override {}
  void clear(int) override {}
  void setClearColor(const Math::igVec4f&) override {}
  void setClearColorPacked(unsigned int) override {}
  // The colour argument is not filled in, while the packed getter below answers 0. The two forms
  // therefore need not agree.
  void getClearColor(Math::igVec4f&) override {}
  unsigned int getClearColorPacked() override { return 0; }
  void setClearDepth(float) override {}
  float getClearDepth() override { return 0.0f; }
  void setClearStencil(unsigned int) override {}
  unsigned int getClearStencil() override { return 0; }
  void setViewport(int, int, int, int, float, float) override {}
  // Width and height stay as the caller set them. Code that divides one by the other must give
  // them nonzero starting values.
  void getViewport(int&, int&, int&, int&) override {}
  void getViewportWithDepth(int&, int&, int&, int&, float&, float&) override {}
  void reserveMatrixStack(int, int) override {}
  // Stays 0 after reserveMatrixStack, so a loop bounded by this capacity runs no passes.
  int getMatrixStackCapacity(int) override { return 0; }
  void pushMatrix(int) override {}
  // No depth is tracked, so a pop without a push passes unnoticed. A test of balanced pushes and
  // pops has to count the calls in its derived class.
  void popMatrix(int) override {}
  void setMatrix(int, const Math::igMatrix44f&) override {}
  void pushAndPreMultiplyMatrix(int, const Math::igMatrix44f&) override {}
  void pushAndMultiplyMatrix(int, const Math::igMatrix44f&) override {}
  void preMultiplyMatrix(int, const Math::igMatrix44f&) override {}
  void multiplyMatrix(int, const Math::igMatrix44f&) override {}
  // The matrix is not reset to identity. It keeps its earlier contents.
  void getMatrix(int, Math::igMatrix44f&) override {}
  // Null for any stack, so the result must be checked before it is dereferenced.
  Math::igMatrix44f* getMatrixPointer(int) override { return nullptr; }
  void setVertexBlendState(bool) override {}
  bool getVertexBlendState() override { return false; }
  void setAlphaTestState(bool) override {}
  bool getAlphaTestState() override { return false; }
  void setAlphaFunction(IG_GFX_ALPHA_FUNCTION) override {}
  IG_GFX_ALPHA_FUNCTION getAlphaFunction() override { return static_cast<IG_GFX_ALPHA_FUNCTION>(0); }
  void setAlphaReference(float) override {}
  float getAlphaReference() override { return 0.0f; }
  void setClippingState(bool) override {}
  bool getClippingState() override { return false; }
  void setColorMask(bool, bool, bool, bool) override {}
  void getColorMask(bool&, bool&, bool&, bool&) override {}
  void setCullFaceState(bool) override {}
  bool getCullFaceState() override { return false; }
  void setCullFaceMode(IG_GFX_CULL_FACE_MODE) override {}
  IG_GFX_CULL_FACE_MODE getCullFaceMode() override { return static_cast<IG_GFX_CULL_FACE_MODE>(0); }
  void setDepthTestState(bool) override {}
  bool getDepthTestState() override { return false; }
  void setDepthFunction(IG_GFX_DEPTH_TEST_FUNCTION) override {}
  IG_GFX_DEPTH_TEST_FUNCTION getDepthFunction() override { return static_cast<IG_GFX_DEPTH_TEST_FUNCTION>(0); }
  void setDepthWriteState(bool) override {}
  bool getDepthWriteState() override { return false; }
  void setRenderMode(IG_GFX_RENDER_MODE) override {}
  IG_GFX_RENDER_MODE getRenderMode() override { return static_cast<IG_GFX_RENDER_MODE>(0); }
  int setVideoMode(const VideoModeRecord&) override { return 0; }
  // The record is left as passed in, even after setVideoMode.
  void getVideoMode(VideoModeRecord&) override {}
  int reservedHandleOperationA() override { return 0; }
  int reservedHandleOperationB() override { return 0; }
  bool hasHandlePool(int) override { return false; }
  void reservedHandleOperationC() override {}
  float getHandlePoolUsage(int) override { return 0.0f; }
  // None of the eight pointers is written or dereferenced, so null is accepted for each of them.
  void getHandlePoolSizes(unsigned int*, unsigned int*, unsigned int*, unsigned int*, unsigned int*, unsigned int*,
                          unsigned int*, unsigned int*) override {}
};

}  // namespace Gap::Gfx
