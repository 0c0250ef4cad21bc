// A test-only rendering context on the generic igVisualContext: every
// operation it overrides appends "name(arguments)" to one shared log, and
// each getter answers what its setter last received (0 before). The generic
// bodies under test (the render-state reset, pipeline modes, vertex
// streams, view-matrix hint, sprites, default draw entries) are left to the
// base class; setVertexArray2, setScissorType and setDitherState are logged
// and then run the base body.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Gfx {

// Takes the place of a real rendering backend, so that a test can run code of the base context and
// then read which calls it made. When a base body calls a virtual method that is overridden here,
// dispatch lands in the override; its name and arguments go through record into the log, and a
// setter's numbers are kept for storedValue and stored to hand back to the getters. This state is
// static, so two contexts can't be told apart in it, and one test's calls stay visible to the next
// until clearAll runs. A virtual method without an override here runs its base body and adds no
// entry of its own. Give the class no member that needs a constructor, because none would run.
class RecordingVisualContext : public igVisualContext {
  IG_DECLARE_META(RecordingVisualContext)

 public:
  // One logged argument: its text and the numbers a getter answers from.
  struct Arg {
    // The form in which the argument appears between the parentheses of the log entry. It is kept
    // apart from the numbers because the log is compared as text while the getters need values.
    std::string text;
    // A vector because one argument can carry several numbers: a plain int or float needs one, an
    // igVec3f three and an igVec4f four.
    std::vector<double> values;
  };

  // Objects of the object model run no constructor: the log, the stored
  // values and the capability answers are shared by every instance.
  static std::vector<std::string>& log();
  // The key is the property name alone, without a handle, unit or stack, so a later call replaces
  // the numbers of an earlier one even when it names another object: setLightState for light 2
  // overwrites what light 1 received. A double holds each float and each 32-bit integer exactly; a
  // mask of 4294967295 comes back unchanged, where a float would round it to 4294967296. The
  // reference is writable, so a test can also plant numbers before running the code under test.
  static std::map<std::string, std::vector<double>>& values();
  // Answers of getCapability by capability; 0 for the others.
  static std::map<int, int>& capabilities();
  // Empties all three.
  static void clearAll();

  int configure(void* mode) override;
  // Has no setter to answer from, so a test fills capabilities() before it runs code that branches
  // on a capability. The map is keyed by int, so the entry goes under the enumerator's integer
  // value. Because clearAll empties this map too, the answers have to be filled in after clearAll,
  // not before.
  int getCapability(IG_GFX_CAPABILITY capability) override;
  // The four reserved setters take no argument, so a call shows up in the log but leaves no number
  // for the matching getter to return.
  void setReservedStateA() override;
  int getReservedStateA() override;
  void setReservedStateB() override;
  int getReservedStateB() override;
  void setReservedStateC() override;
  int getReservedStateC() override;
  void setReservedStateD() override;
  int getReservedStateD() override;
  int createRenderDestination(const RenderDestinationDesc* description) override;
  void destroyRenderDestination(int handle) override;
  void setRenderDestination(int handle) override;
  void setupRenderDestination(int handle, int* textureHandle) override;
  int getRenderDestination() override;
  IG_GFX_RENDERDESTINATION_TYPE getRenderDestinationType(int handle) override;
  int setRenderDestinationSize(int handle, int width, int height) override;
  // The handle comes first in the setter, so the size starts at the second stored number: after
  // setRenderDestinationSize(3, 640, 480) the width is at index 1 and the height at index 2.
  void getRenderDestinationSize(int handle, int* width, int* height) override;
  int getRenderDestinationColorBits(int handle) override;
  int getRenderDestinationAlphaBits(int handle) override;
  int getRenderDestinationDepthBits(int handle) override;
  int getRenderDestinationStencilBits(int handle) override;
  float getRenderDestinationFloat(int handle) override;
  int getDefaultRenderDestination() override;
  // Logged in place of the base body, which does not run; setVertexArray2 differs in that it goes
  // on to the base. Base state that depends on this setter therefore stays as it was.
  void setVertexArray(igVertexArray* array) override;
  void setIndexArray(igIndexArray* array) override;
  igVertexArray* getVertexArray() override;
  igIndexArray* getIndexArray() override;
  void setStripLengthArray(igPrimLengthArray* array) override;
  igPrimLengthArray* getStripLengthArray() override;
  void setColor(const Math::igVec4f& color) override;
  // Color and ColorPacked are separate properties under the naming rule of record, and no
  // conversion links them. After setColor alone, getColorPacked still answers 0.
  void setColorPacked(unsigned int color) override;
  void getColor(Math::igVec4f& color) override;
  unsigned int getColorPacked() override;
  void setGeometryMask(unsigned int mask) override;
  unsigned int getGeometryMask() override;
  // Of the primitive draws, this one and drawPrimitivesWithLengths are overridden. The default
  // draw entries of the base are not, so a test sees them only through the overridden methods that
  // they call in turn.
  void drawPrimitives(IG_GFX_DRAW type, int count, int offset) override;
  void drawPrimitivesWithLengths(IG_GFX_DRAW type, int count, int offset, int firstLength) override;
  void setLightingState(bool on) override;
  bool getLightingState() override;
  int createLight(IG_GFX_LIGHT_TYPE type) override;
  void destroyLight(int handle) override;
  bool setLightState(int handle, bool on) override;
  bool getLightState(int handle) override;
  IG_GFX_LIGHT_TYPE getLightType(int handle) override;
  void setLightDiffuse(int handle, const Math::igVec4f& color) override;
  // The color follows the handle in the stored numbers. After setLightDiffuse(2, color) with color
  // (1, 0.5, 0, 1) they are 2, 1, 0.5, 0, 1, so red is read from index 1 and alpha from index 4.
  // The other light getters that take a handle have the same offset of one.
  void getLightDiffuse(int handle, Math::igVec4f& color) override;
  void setLightAmbient(int handle, const Math::igVec4f& color) override;
  void getLightAmbient(int handle, Math::igVec4f& color) override;
  void setLightSpecular(int handle, const Math::igVec4f& color) override;
  void getLightSpecular(int handle, Math::igVec4f& color) override;
  void setLightPosition(int handle, const Math::igVec3f& position) override;
  void getLightPosition(int handle, Math::igVec3f& position) override;
  void setLightDirection(int handle, const Math::igVec3f& direction) override;
  void getLightDirection(int handle, Math::igVec3f& direction) override;
  void setLightCutoff(int handle, float degrees) override;
  float getLightCutoff(int handle) override;
  void setLightFalloff(int handle, float exponent) override;
  float getLightFalloff(int handle) override;
  void setLightAttenuation(int handle, const Math::igVec3f& attenuation) override;
  void getLightAttenuation(int handle, Math::igVec3f& attenuation) override;
  void setMaterialShininess(float shininess) override;
  float getMaterialShininess() override;
  void setMaterialMode(IG_GFX_MATERIAL_COMPONENT mode) override;
  IG_GFX_MATERIAL_COMPONENT getMaterialMode() override;
  void setMaterialDiffuse(const Math::igVec4f& color) override;
  void getMaterialDiffuse(Math::igVec4f& color) override;
  void setMaterialEmission(const Math::igVec4f& color) override;
  void getMaterialEmission(Math::igVec4f& color) override;
  void setMaterialAmbient(const Math::igVec4f& color) override;
  void getMaterialAmbient(Math::igVec4f& color) override;
  void setMaterialSpecular(const Math::igVec4f& color) override;
  void getMaterialSpecular(Math::igVec4f& color) override;
  void setMaterialSpecularState(bool on) override;
  bool getMaterialSpecularState() override;
  // Recorded as one call under the property Material, apart from MaterialAmbient, MaterialDiffuse
  // and the rest. The single-component getters answer from their own setters, so a test that needs
  // getMaterialDiffuse to return a color has to call setMaterialDiffuse.
  void setMaterial(const Math::igVec4f& ambient, const Math::igVec4f& diffuse, const Math::igVec4f& specular,
                   const Math::igVec4f& emission, float shininess) override;
  void setNormalizeNormalsState(bool on) override;
  bool getNormalizeNormalsState() override;
  void setSceneAmbientColor(const Math::igVec4f& color) override;
  void getSceneAmbientColor(Math::igVec4f& color) override;
  void setTextureState(int unit, bool on) override;
  bool getTextureState(int unit) override;
  int createTexture(int width, int height, IG_GFX_TEXTURE_FORMAT format, IG_GFX_TEXTURE_SOURCE source,
                    IG_GFX_TEXTURE_MODE mode, int levelCount) override;
  void getTextureInfo(int handle, int& width, int& height, IG_GFX_TEXTURE_FORMAT& format, IG_GFX_TEXTURE_SOURCE& source,
                      IG_GFX_TEXTURE_MODE& mode) override;
  void reservedTextureOperation() override;
  bool bindTexture(int handle, int unit) override;
  bool updateTexture(int handle) override;
  int getBoundTexture() override;
  void unloadTexture(int handle) override;
  void destroyTexture(int handle) override;
  // Its property is TextureImageDefault, distinct from the TextureImage of setTextureImage, so the
  // log shows which of the two routes the code took.
  bool setTextureImageDefault(int handle, igImage* image) override;
  bool setTextureImage(int handle, igImage* image, int level) override;
  int reservedTextureQuery() override;
  igImage* getTextureImage(int handle) override;
  void setTextureWrap(int handle, IG_GFX_TEXTURE_WRAP s, IG_GFX_TEXTURE_WRAP t) override;
  void getTextureWrap(int handle, IG_GFX_TEXTURE_WRAP& s, IG_GFX_TEXTURE_WRAP& t) override;
  void setTextureMinFilter(int handle, IG_GFX_TEXTURE_FILTER filter) override;
  IG_GFX_TEXTURE_FILTER getTextureMinFilter(int handle) override;
  void setTextureMagFilter(int handle, IG_GFX_TEXTURE_FILTER filter) override;
  IG_GFX_TEXTURE_FILTER getTextureMagFilter(int handle) override;
  // Not a setter by name, so its wrap and filter arguments reach the log only. getTextureWrap,
  // getTextureMinFilter and getTextureMagFilter go on answering from their own setters.
  bool bindTextureWithParameters(int handle, int unit, IG_GFX_TEXTURE_WRAP wrapS, IG_GFX_TEXTURE_WRAP wrapT,
                                 IG_GFX_TEXTURE_FILTER minFilter, IG_GFX_TEXTURE_FILTER magFilter) override;
  int reservedTextureQuery2() override;
  void setGlobalTextureWrap(IG_GFX_TEXTURE_WRAP u, IG_GFX_TEXTURE_WRAP v, int unit) override;
  // The unit is the last argument here, not the first as in setTextureState, so the two wrap modes
  // are the stored numbers 0 and 1 and the unit is number 2. The global filter pair is laid out in
  // the same way.
  void getGlobalTextureWrap(IG_GFX_TEXTURE_WRAP& u, IG_GFX_TEXTURE_WRAP& v, int unit) override;
  void setGlobalTextureFilter(IG_GFX_TEXTURE_FILTER minFilter, IG_GFX_TEXTURE_FILTER magFilter, int unit) override;
  void getGlobalTextureFilter(IG_GFX_TEXTURE_FILTER& minFilter, IG_GFX_TEXTURE_FILTER& magFilter, int unit) override;
  void setTextureBind1_5(const char* logicalName, int hashValue, int unit) override;
  void getTextureBind1_5(const char*& logicalName, int& hashValue, int unit) override;
  void setPixelPipelineMode(IG_GFX_PIXEL_PIPELINE_MODE mode) override;
  IG_GFX_PIXEL_PIPELINE_MODE getPixelPipelineMode() override;
  void setTextureFunction(int unit, IG_GFX_TEXTURE_FUNCTION_PSP function) override;
  IG_GFX_TEXTURE_FUNCTION_PSP getTextureFunction(int unit) override;
  void setTextureCoordSource(int unit, IG_GFX_TEXTURE_COORD_SOURCE_PSP source, int index) override;
  void getTextureCoordSource(int unit, IG_GFX_TEXTURE_COORD_SOURCE_PSP& source, int& index) override;
  void setBlendingState(bool on) override;
  bool getBlendingState() override;
  void setBlendFunction(IG_GFX_BLENDING_FUNCTION source, IG_GFX_BLENDING_FUNCTION destination) override;
  void getBlendFunction(IG_GFX_BLENDING_FUNCTION& source, IG_GFX_BLENDING_FUNCTION& destination) override;
  void setStencilState(bool on) override;
  bool getStencilState() override;
  void setStencilReference(unsigned int reference) override;
  unsigned int getStencilReference() override;
  void setStencilFunction(IG_GFX_STENCIL_FUNCTION function) override;
  IG_GFX_STENCIL_FUNCTION getStencilFunction() override;
  void setStencilOperations(IG_GFX_STENCIL_OPERATION fail, IG_GFX_STENCIL_OPERATION depthPass,
                            IG_GFX_STENCIL_OPERATION depthFail) override;
  // Depth pass comes before depth fail, the reverse of glStencilOp in OpenGL. The three parameters
  // share one type, so a swapped pair still compiles; the stored order is fail at index 0, depth
  // pass at 1 and depth fail at 2.
  void getStencilOperations(IG_GFX_STENCIL_OPERATION& fail, IG_GFX_STENCIL_OPERATION& depthPass,
                            IG_GFX_STENCIL_OPERATION& depthFail) override;
  void setStencilMask(unsigned int mask) override;
  unsigned int getStencilMask() override;
  void setStencilWriteMask(unsigned int mask) override;
  unsigned int getStencilWriteMask() override;
  int copyRenderDestinationToTexture(int destination, int texture, int sourceX, int sourceY, int width, int height,
                                     int destinationX, int destinationY) override;
  int copyRenderDestinationToImage(int destination, igImage* image, int sourceX, int sourceY, int width,
                                   int height) override;
  void beginScene() override;
  void endScene() override;
  void flush() override;
  void clear(int flags) override;
  void setClearColor(const Math::igVec4f& color) override;
  // As with the draw color, ClearColor and ClearColorPacked are held apart, so each getter
  // reflects only the setter of its own form.
  void setClearColorPacked(unsigned int color) override;
  void getClearColor(Math::igVec4f& color) override;
  unsigned int getClearColorPacked() override;
  void setClearDepth(float depth) override;
  float getClearDepth() override;
  void setClearStencil(unsigned int stencil) override;
  unsigned int getClearStencil() override;
  void setViewport(int x, int y, int width, int height, float nearDepth, float farDepth) override;
  void getViewport(int& x, int& y, int& width, int& height) override;
  // There is no setter of this name: both viewport getters draw on setViewport. After
  // setViewport(0, 0, 640, 480, 0, 1) the width is at index 2, the height at 3, the near depth at
  // 4 and the far depth at 5; getViewport leaves out the last two.
  void getViewportWithDepth(int& x, int& y, int& width, int& height, float& nearDepth, float& farDepth) override;
  void setScissor(int x, int y, int width, int height) override;
  void getScissor(int& x, int& y, int& width, int& height) override;
  // This class overrides no getter for the scissor type, so the base body has to run after the
  // logging for the base to learn the new value.
  void setScissorType(IG_GFX_SCISSOR_TYPE type) override;
  int createRenderList() override;
  void destroyRenderList(int handle) override;
  // Opening a render list does not redirect the recording. Calls made before endRenderList go into
  // the same shared log at once, so a test finds them between the two entries.
  void beginRenderList(int handle) override;
  int endRenderList() override;
  int callRenderList(int handle) override;
  void reserveMatrixStack(int stack, int count) override;
  int getMatrixStackCapacity(int stack) override;
  void pushMatrix(int stack) override;
  void popMatrix(int stack) override;
  void setMatrix(int stack, const Math::igMatrix44f& m) override;
  // No matrix arithmetic shows in the getters. Pushes, pops and multiplications are not setters,
  // so they leave the stored matrix alone: after setMatrix(0, A) and multiplyMatrix(0, B),
  // getMatrix still answers A and not the product. Check such calls through the log.
  void pushAndPreMultiplyMatrix(int stack, const Math::igMatrix44f& m) override;
  void pushAndMultiplyMatrix(int stack, const Math::igMatrix44f& m) override;
  void preMultiplyMatrix(int stack, const Math::igMatrix44f& m) override;
  void multiplyMatrix(int stack, const Math::igMatrix44f& m) override;
  void getMatrix(int stack, Math::igMatrix44f& m) override;
  Math::igMatrix44f* getMatrixPointer(int stack) override;
  void setTextureMatrixState(int unit, bool on) override;
  bool getTextureMatrixState(int unit) override;
  void setVertexBlendState(bool on) override;
  bool getVertexBlendState() override;
  void reservedRenderStateOperation() override;
  void setAlphaTestState(bool on) override;
  bool getAlphaTestState() override;
  void setAlphaFunction(IG_GFX_ALPHA_FUNCTION function) override;
  IG_GFX_ALPHA_FUNCTION getAlphaFunction() override;
  void setAlphaReference(float reference) override;
  float getAlphaReference() override;
  void setClippingState(bool on) override;
  bool getClippingState() override;
  void setColorMask(bool red, bool green, bool blue, bool alpha) override;
  // Before the first setColorMask all four channels come back false, since an unset property reads
  // as 0. Code that saves and later restores the mask will then restore false, so set the mask
  // first when the test depends on it.
  void getColorMask(bool& red, bool& green, bool& blue, bool& alpha) override;
  void setShadingMode(IG_GFX_SHADING_MODE mode) override;
  IG_GFX_SHADING_MODE getShadingMode() override;
  void setCullFaceState(bool on) override;
  bool getCullFaceState() override;
  void setCullFaceMode(IG_GFX_CULL_FACE_MODE mode) override;
  IG_GFX_CULL_FACE_MODE getCullFaceMode() override;
  void setDepthTestState(bool on) override;
  bool getDepthTestState() override;
  void setDepthFunction(IG_GFX_DEPTH_TEST_FUNCTION function) override;
  // An unset property reads as 0, so before the first setDepthFunction this gives the enumerator
  // whose value is 0, which need not be the default of a real device. The same holds for the other
  // getters that return an enum.
  IG_GFX_DEPTH_TEST_FUNCTION getDepthFunction() override;
  void setDepthWriteState(bool on) override;
  bool getDepthWriteState() override;
  void setRenderMode(IG_GFX_RENDER_MODE mode) override;
  IG_GFX_RENDER_MODE getRenderMode() override;
  void setFogState(bool on) override;
  bool getFogState() override;
  void setFogDensity(float density) override;
  float getFogDensity() override;
  void setFogMode(IG_GFX_FOG_MODE mode) override;
  IG_GFX_FOG_MODE getFogMode() override;
  void setFogColor(const Math::igVec4f& color) override;
  void getFogColor(Math::igVec4f& color) override;
  void setFogNear(float distance) override;
  float getFogNear() override;
  void setFogFar(float distance) override;
  float getFogFar() override;
  int setVideoMode(const VideoModeRecord& mode) override;
  void getVideoMode(VideoModeRecord& mode) override;
  int reservedHandleOperationA() override;
  int reservedHandleOperationB() override;
  bool hasHandlePool(int kind) override;
  void reservedHandleOperationC() override;
  float getHandlePoolUsage(int kind) override;
  void getHandlePoolSizes(unsigned int* renderDestinations, unsigned int* lights, unsigned int* textures,
                          unsigned int* cluts, unsigned int* renderLists, unsigned int* shaderConstants,
                          unsigned int* vertexShaders, unsigned int* pixelShaders) override;
  void updateFrameStatistics(float frameSeconds) override;
  void drawFrameRateText(int x, int y, const char* text) override;
  void reservedDriverOperationA() override;
  void reservedDriverOperationB() override;
  void reservedOperationA() override;
  int reservedQuery() override;
  void setVertexPipelineMode(IG_GFX_VERTEX_PIPELINE_MODE mode) override;
  IG_GFX_VERTEX_PIPELINE_MODE getVertexPipelineMode() override;
  // The entry is written before the base body runs, so overridden methods that the base body calls
  // appear after it in the log. As with the scissor type, no getter is overridden here.
  void setDitherState(bool on) override;
  bool setTextureVideoBuffer(int handle, void* address) override;
  // Needs the base body because the vertex stream code of the base is itself under test. Without
  // that call the log entry would still appear, but the base would not learn of the array.
  void setVertexArray2(igVertexArray2* array, int stream) override;

 private:
  // Appends the call to the log; a setter's arguments become the stored
  // values of its property (the name without "set").
  static void record(const char* name, std::initializer_list<Arg> args);
  // The index counts single numbers across all arguments, not arguments, so a vector moves
  // everything behind it. The property must be spelled exactly as the setter without its "set",
  // such as "ClearDepth" for setClearDepth; a misspelled name looks like a property that was never
  // set and gives 0 without an error.
  static double storedValue(const char* property, size_t index);
  // Turns the stored double into the getter's own type. Enums need this step because C++ has no
  // implicit conversion from double to an enum. Only the declaration is here, so the definition
  // must be visible, or explicitly instantiated, for each type a getter uses.
  template <class T>
  static T stored(const char* property, size_t index);
};

}  // namespace Gap::Gfx
