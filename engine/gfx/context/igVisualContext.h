// The engine's abstract rendering context: the one object through which the
// attributes, the traversals and the game talk to the graphics hardware.
// Created through its meta object, which yields the platform's class
// (igPSPVisualContext). The pure operations have no generic body: the
// platform class supplies them.
#pragma once

#include <cstdint>

#include "engine/core/object/igContext.h"
#include "engine/gfx/context/RenderDestinationDesc.h"
#include "engine/gfx/context/VideoModeRecord.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/gfx/psp/igPSPContextEnums.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"

namespace Gap::Core {
class igMemoryPool;
class igRegistry;
class igStatisticDataList;
class igTimer;
}  // namespace Gap::Core
namespace Gap::Math {
class igBox;
class igSphere;
}  // namespace Gap::Math

namespace Gap::Gfx {

class igSpriteArray2;
class igTextureManager;
class igImage;
class igIndexArray;
class igPrimLengthArray;
class igVertexArray;
class igVertexArray2;

class igVisualContext : public Core::igContext {
  IG_DECLARE_META(igVisualContext)

 public:
  static constexpr int kVertexStreamSlots = 16;

  // The default context: the first one initialised while there was none;
  // null before any and after its release.
  static igVisualContext* getDefault();

  // Construction makes and starts `_timer`. Initialisation records the
  // default context, reads "showFrameRate" and "commandLineFrameRate" of
  // section "GFX" (added when missing) and sets the view-matrix hint to the
  // identity. Release drops the timer, forgets the context as the default
  // and takes it out of every context list.
  void userConstruct(bool fresh) override;
  void userInitialize(bool fromFile) override;
  void userRelease() override;

  // --- Virtual operations after igContext's, in their fixed order ---------

  // Builds the display and the main render destination: 0, or 1 when no
  // render destination exists. `mode` is handed on unchanged. Platform.
  virtual int configure(void* mode) = 0;
  // The answer to an IG_GFX_CAPABILITY query. Platform.
  virtual int getCapability(IG_GFX_CAPABILITY capability) = 0;

  // Reserved state: no caller. A is the platform's; B to D keep nothing and
  // answer 0.
  virtual void setReservedStateA() = 0;
  virtual int getReservedStateA() = 0;
  virtual void setReservedStateB();
  virtual int getReservedStateB();
  virtual void setReservedStateC();
  virtual int getReservedStateC();
  virtual void setReservedStateD();
  virtual int getReservedStateD();

  // --- Render destinations (handles; -1 is none). Platform, except where a
  // body is described.
  // A new render destination, which becomes current: its handle. The caller's
  // block may carry words after the description.
  virtual int createRenderDestination(const RenderDestinationDesc* description) = 0;
  // Generic: nothing.
  virtual void destroyRenderDestination(int handle);
  virtual void setRenderDestination(int handle) = 0;
  // Binds the destination; a texture handle of -1 at `textureHandle` is
  // replaced by the destination's new colour texture.
  virtual void setupRenderDestination(int handle, int* textureHandle) = 0;
  // The current render destination's handle, -1 when there is none.
  virtual int getRenderDestination() = 0;
  virtual IG_GFX_RENDERDESTINATION_TYPE getRenderDestinationType(int handle) = 0;
  virtual int setRenderDestinationSize(int handle, int width, int height) = 0;
  virtual void getRenderDestinationSize(int handle, int* width, int* height) = 0;
  virtual int getRenderDestinationColorBits(int handle) = 0;
  // Generic: getRenderDestinationColorBits(handle).
  virtual int getRenderDestinationColorBitsDefault(int handle);
  virtual int getRenderDestinationAlphaBits(int handle) = 0;
  virtual int getRenderDestinationDepthBits(int handle) = 0;
  virtual int getRenderDestinationStencilBits(int handle) = 0;
  virtual float getRenderDestinationFloat(int handle) = 0;
  // Generic: -1.
  virtual int getDefaultRenderDestination();

  // --- Bound geometry. Generic: setVertexArray keeps nothing and
  // getVertexArray answers null; the rest is the platform's.
  virtual void setVertexArray(igVertexArray* array);
  virtual void setIndexArray(igIndexArray* array) = 0;
  virtual igVertexArray* getVertexArray();
  virtual igIndexArray* getIndexArray() = 0;
  virtual void setStripLengthArray(igPrimLengthArray* array) = 0;
  virtual igPrimLengthArray* getStripLengthArray() = 0;

  // --- Current colour and geometry mask. Generic: the setters and getColor
  // do nothing, getColorPacked answers 0, getGeometryMask every bit set.
  virtual void setColor(const Math::igVec4f& color);
  virtual void setColorPacked(unsigned int color);
  virtual void getColor(Math::igVec4f& color);
  virtual unsigned int getColorPacked();
  virtual void setGeometryMask(unsigned int mask);
  virtual unsigned int getGeometryMask();

  // --- Drawing. drawPrimitives and drawPrimitivesWithLengths are the
  // platform's. drawPrimitivesDefault draws `count` primitives from `offset`
  // (the index range is a hint); drawPrimitivesNonIndexed draws with no
  // index array bound and binds the previous one again afterwards.
  virtual void drawPrimitives(IG_GFX_DRAW type, int count, int offset) = 0;
  virtual void drawPrimitivesDefault(IG_GFX_DRAW type, int count, int offset, int minIndex, int maxIndex);
  virtual void drawPrimitivesNonIndexed(IG_GFX_DRAW type, int count, int offset);
  virtual void drawPrimitivesWithLengths(IG_GFX_DRAW type, int count, int offset, int firstLength) = 0;

  // --- Lights (handles). Generic: setters do nothing, createLight answers
  // -1, the other getters 0.
  virtual void setLightingState(bool on);
  virtual bool getLightingState();
  virtual int createLight(IG_GFX_LIGHT_TYPE type);
  virtual void destroyLight(int handle);
  virtual bool setLightState(int handle, bool on);
  virtual bool getLightState(int handle);
  virtual IG_GFX_LIGHT_TYPE getLightType(int handle);
  virtual void setLightDiffuse(int handle, const Math::igVec4f& color);
  virtual void getLightDiffuse(int handle, Math::igVec4f& color);
  virtual void setLightAmbient(int handle, const Math::igVec4f& color);
  virtual void getLightAmbient(int handle, Math::igVec4f& color);
  virtual void setLightSpecular(int handle, const Math::igVec4f& color);
  virtual void getLightSpecular(int handle, Math::igVec4f& color);
  virtual void setLightPosition(int handle, const Math::igVec3f& position);
  virtual void getLightPosition(int handle, Math::igVec3f& position);
  virtual void setLightDirection(int handle, const Math::igVec3f& direction);
  virtual void getLightDirection(int handle, Math::igVec3f& direction);
  virtual void setLightCutoff(int handle, float degrees);
  virtual float getLightCutoff(int handle);
  virtual void setLightFalloff(int handle, float exponent);
  virtual float getLightFalloff(int handle);
  virtual void setLightAttenuation(int handle, const Math::igVec3f& attenuation);
  virtual void getLightAttenuation(int handle, Math::igVec3f& attenuation);

  // --- Material. Generic: setters do nothing, getters answer 0.
  virtual void setMaterialShininess(float shininess);
  virtual float getMaterialShininess();
  virtual void setMaterialMode(IG_GFX_MATERIAL_COMPONENT mode);
  virtual IG_GFX_MATERIAL_COMPONENT getMaterialMode();
  virtual void setMaterialDiffuse(const Math::igVec4f& color);
  virtual void getMaterialDiffuse(Math::igVec4f& color);
  virtual void setMaterialEmission(const Math::igVec4f& color);
  virtual void getMaterialEmission(Math::igVec4f& color);
  virtual void setMaterialAmbient(const Math::igVec4f& color);
  virtual void getMaterialAmbient(Math::igVec4f& color);
  virtual void setMaterialSpecular(const Math::igVec4f& color);
  virtual void getMaterialSpecular(Math::igVec4f& color);
  virtual void setMaterialSpecularState(bool on);
  virtual bool getMaterialSpecularState();
  virtual void setMaterial(const Math::igVec4f& ambient, const Math::igVec4f& diffuse, const Math::igVec4f& specular,
                           const Math::igVec4f& emission, float shininess);
  virtual void setNormalizeNormalsState(bool on);
  virtual bool getNormalizeNormalsState();
  virtual void setSceneAmbientColor(const Math::igVec4f& color);
  virtual void getSceneAmbientColor(Math::igVec4f& color);

  // --- Textures (handles; `unit` is a texture unit). Generic:
  // setTextureState does nothing and its getter answers 0,
  // createTextureDefault makes one level, reservedTextureOperation does
  // nothing; the rest is the platform's.
  virtual void setTextureState(int unit, bool on);
  virtual bool getTextureState(int unit);
  virtual int createTexture(int width, int height, IG_GFX_TEXTURE_FORMAT format, IG_GFX_TEXTURE_SOURCE source,
                            IG_GFX_TEXTURE_MODE mode, int levelCount) = 0;
  virtual int createTextureDefault(int width, int height, IG_GFX_TEXTURE_FORMAT format, IG_GFX_TEXTURE_SOURCE source,
                                   IG_GFX_TEXTURE_MODE mode);
  virtual void getTextureInfo(int handle, int& width, int& height, IG_GFX_TEXTURE_FORMAT& format,
                              IG_GFX_TEXTURE_SOURCE& source, IG_GFX_TEXTURE_MODE& mode) = 0;
  virtual void reservedTextureOperation();
  virtual bool bindTexture(int handle, int unit) = 0;
  virtual bool updateTexture(int handle) = 0;
  virtual int getBoundTexture() = 0;
  virtual void unloadTexture(int handle) = 0;
  virtual void destroyTexture(int handle) = 0;
  virtual bool setTextureImageDefault(int handle, igImage* image) = 0;
  virtual bool setTextureImage(int handle, igImage* image, int level) = 0;
  virtual int reservedTextureQuery() = 0;
  virtual igImage* getTextureImage(int handle) = 0;
  virtual void setTextureWrap(int handle, IG_GFX_TEXTURE_WRAP s, IG_GFX_TEXTURE_WRAP t) = 0;
  virtual void getTextureWrap(int handle, IG_GFX_TEXTURE_WRAP& s, IG_GFX_TEXTURE_WRAP& t) = 0;
  virtual void setTextureMinFilter(int handle, IG_GFX_TEXTURE_FILTER filter) = 0;
  virtual IG_GFX_TEXTURE_FILTER getTextureMinFilter(int handle) = 0;
  virtual void setTextureMagFilter(int handle, IG_GFX_TEXTURE_FILTER filter) = 0;
  virtual IG_GFX_TEXTURE_FILTER getTextureMagFilter(int handle) = 0;
  virtual bool bindTextureWithParameters(int handle, int unit, IG_GFX_TEXTURE_WRAP wrapS, IG_GFX_TEXTURE_WRAP wrapT,
                                         IG_GFX_TEXTURE_FILTER minFilter, IG_GFX_TEXTURE_FILTER magFilter) = 0;
  virtual int reservedTextureQuery2() = 0;

  // The texture manager, made when the registry enables it.
  virtual void initializeTextureManager();
  virtual void releaseTextureManager();

  // Global texture settings and managed texture binding: nothing here.
  virtual void setGlobalTextureWrap(IG_GFX_TEXTURE_WRAP u, IG_GFX_TEXTURE_WRAP v, int unit);
  virtual void getGlobalTextureWrap(IG_GFX_TEXTURE_WRAP& u, IG_GFX_TEXTURE_WRAP& v, int unit);
  virtual void setGlobalTextureFilter(IG_GFX_TEXTURE_FILTER minFilter, IG_GFX_TEXTURE_FILTER magFilter, int unit);
  virtual void getGlobalTextureFilter(IG_GFX_TEXTURE_FILTER& minFilter, IG_GFX_TEXTURE_FILTER& magFilter, int unit);
  virtual void setTextureBind1_5(const char* logicalName, int hashValue, int unit);
  virtual void getTextureBind1_5(const char*& logicalName, int& hashValue, int unit);

  // Generic: keeps nothing, answers DEFAULT.
  virtual void setPixelPipelineMode(IG_GFX_PIXEL_PIPELINE_MODE mode);
  virtual IG_GFX_PIXEL_PIPELINE_MODE getPixelPipelineMode();

  // --- Texture stage. Generic: the setters and getTextureCoordSource do
  // nothing, getTextureFunction answers 0.
  virtual void setTextureFunction(int unit, IG_GFX_TEXTURE_FUNCTION_PSP function);
  virtual IG_GFX_TEXTURE_FUNCTION_PSP getTextureFunction(int unit);
  virtual void setTextureCoordSource(int unit, IG_GFX_TEXTURE_COORD_SOURCE_PSP source, int index);
  virtual void getTextureCoordSource(int unit, IG_GFX_TEXTURE_COORD_SOURCE_PSP& source, int& index);

  // --- Blending and stencil. Platform.
  virtual void setBlendingState(bool on) = 0;
  virtual bool getBlendingState() = 0;
  virtual void setBlendFunction(IG_GFX_BLENDING_FUNCTION source, IG_GFX_BLENDING_FUNCTION destination) = 0;
  virtual void getBlendFunction(IG_GFX_BLENDING_FUNCTION& source, IG_GFX_BLENDING_FUNCTION& destination) = 0;
  virtual void setStencilState(bool on) = 0;
  virtual bool getStencilState() = 0;
  virtual void setStencilReference(unsigned int reference) = 0;
  virtual unsigned int getStencilReference() = 0;
  virtual void setStencilFunction(IG_GFX_STENCIL_FUNCTION function) = 0;
  virtual IG_GFX_STENCIL_FUNCTION getStencilFunction() = 0;
  virtual void setStencilOperations(IG_GFX_STENCIL_OPERATION fail, IG_GFX_STENCIL_OPERATION depthPass,
                                    IG_GFX_STENCIL_OPERATION depthFail) = 0;
  virtual void getStencilOperations(IG_GFX_STENCIL_OPERATION& fail, IG_GFX_STENCIL_OPERATION& depthPass,
                                    IG_GFX_STENCIL_OPERATION& depthFail) = 0;
  virtual void setStencilMask(unsigned int mask) = 0;
  virtual unsigned int getStencilMask() = 0;
  virtual void setStencilWriteMask(unsigned int mask) = 0;
  virtual unsigned int getStencilWriteMask() = 0;

  // --- Copies out of a render destination: 1. Platform.
  virtual int copyRenderDestinationToTexture(int destination, int texture, int sourceX, int sourceY, int width,
                                             int height, int destinationX, int destinationY) = 0;
  virtual int copyRenderDestinationToImage(int destination, igImage* image, int sourceX, int sourceY, int width,
                                           int height) = 0;

  // --- Frame. Platform. `clear` flags: 1 colour, 2 depth, 4 stencil.
  virtual void beginScene() = 0;
  virtual void endScene() = 0;
  virtual void flush() = 0;
  virtual void clear(int flags) = 0;

  // --- Clear values. Platform.
  virtual void setClearColor(const Math::igVec4f& color) = 0;
  virtual void setClearColorPacked(unsigned int color) = 0;
  virtual void getClearColor(Math::igVec4f& color) = 0;
  virtual unsigned int getClearColorPacked() = 0;
  virtual void setClearDepth(float depth) = 0;
  virtual float getClearDepth() = 0;
  virtual void setClearStencil(unsigned int stencil) = 0;
  virtual unsigned int getClearStencil() = 0;

  // --- Viewport (platform) and scissor. Generic: the scissor rectangle
  // operations do nothing; the scissor type is kept in `_scissorType`.
  virtual void setViewport(int x, int y, int width, int height, float nearDepth, float farDepth) = 0;
  virtual void getViewport(int& x, int& y, int& width, int& height) = 0;
  virtual void getViewportWithDepth(int& x, int& y, int& width, int& height, float& nearDepth, float& farDepth) = 0;
  virtual void setScissor(int x, int y, int width, int height);
  virtual void getScissor(int& x, int& y, int& width, int& height);
  virtual void setScissorType(IG_GFX_SCISSOR_TYPE type);
  virtual IG_GFX_SCISSOR_TYPE getScissorType();

  // --- Render lists (handles). Generic: none is made (-1), nothing is
  // recorded, endRenderList and callRenderList answer 0.
  virtual int createRenderList();
  virtual void destroyRenderList(int handle);
  virtual void beginRenderList(int handle);
  virtual int endRenderList();
  virtual int callRenderList(int handle);

  // --- Matrix stacks (`stack`: 0 projection, 1 model-view, 2 texture).
  // Platform.
  virtual void reserveMatrixStack(int stack, int count) = 0;
  virtual int getMatrixStackCapacity(int stack) = 0;
  virtual void pushMatrix(int stack) = 0;
  virtual void popMatrix(int stack) = 0;
  virtual void setMatrix(int stack, const Math::igMatrix44f& m) = 0;
  virtual void pushAndPreMultiplyMatrix(int stack, const Math::igMatrix44f& m) = 0;
  virtual void pushAndMultiplyMatrix(int stack, const Math::igMatrix44f& m) = 0;
  virtual void preMultiplyMatrix(int stack, const Math::igMatrix44f& m) = 0;
  virtual void multiplyMatrix(int stack, const Math::igMatrix44f& m) = 0;
  virtual void getMatrix(int stack, Math::igMatrix44f& m) = 0;
  virtual Math::igMatrix44f* getMatrixPointer(int stack) = 0;

  // Generic: the texture-matrix setter does nothing and its getter answers
  // 0; vertex blending is the platform's.
  virtual void setTextureMatrixState(int unit, bool on);
  virtual bool getTextureMatrixState(int unit);
  virtual void setVertexBlendState(bool on) = 0;
  virtual bool getVertexBlendState() = 0;

  // Resets whole groups of render state through the setters, in a fixed
  // order: 0x01 lighting, 0x02 material, 0x04 texturing, 0x08 blending,
  // 0x80 stencil, 0x10 fog, 0x20 frame and shading, 0x40 rasterisation.
  // The registry keys of section "GFX" the last two read are read on every
  // call and added when missing.
  virtual void setDefaultRenderState(unsigned int flags);
  virtual void reservedRenderStateOperation();

  // --- Fixed-function state. Alpha test, clipping, colour mask, culling,
  // depth and render mode are the platform's. Generic: setShadingMode does
  // nothing and its getter answers SMOOTH; the fog setters do nothing and
  // the getters answer off, 0, EXP2, (0, 0, 0, 1), 1 and 1000.
  virtual void setAlphaTestState(bool on) = 0;
  virtual bool getAlphaTestState() = 0;
  virtual void setAlphaFunction(IG_GFX_ALPHA_FUNCTION function) = 0;
  virtual IG_GFX_ALPHA_FUNCTION getAlphaFunction() = 0;
  virtual void setAlphaReference(float reference) = 0;
  virtual float getAlphaReference() = 0;
  virtual void setClippingState(bool on) = 0;
  virtual bool getClippingState() = 0;
  virtual void setColorMask(bool red, bool green, bool blue, bool alpha) = 0;
  virtual void getColorMask(bool& red, bool& green, bool& blue, bool& alpha) = 0;
  virtual void setShadingMode(IG_GFX_SHADING_MODE mode);
  virtual IG_GFX_SHADING_MODE getShadingMode();
  virtual void setCullFaceState(bool on) = 0;
  virtual bool getCullFaceState() = 0;
  virtual void setCullFaceMode(IG_GFX_CULL_FACE_MODE mode) = 0;
  virtual IG_GFX_CULL_FACE_MODE getCullFaceMode() = 0;
  virtual void setDepthTestState(bool on) = 0;
  virtual bool getDepthTestState() = 0;
  virtual void setDepthFunction(IG_GFX_DEPTH_TEST_FUNCTION function) = 0;
  virtual IG_GFX_DEPTH_TEST_FUNCTION getDepthFunction() = 0;
  virtual void setDepthWriteState(bool on) = 0;
  virtual bool getDepthWriteState() = 0;
  virtual void setRenderMode(IG_GFX_RENDER_MODE mode) = 0;
  virtual IG_GFX_RENDER_MODE getRenderMode() = 0;
  virtual void setFogState(bool on);
  virtual bool getFogState();
  virtual void setFogDensity(float density);
  virtual float getFogDensity();
  virtual void setFogMode(IG_GFX_FOG_MODE mode);
  virtual IG_GFX_FOG_MODE getFogMode();
  virtual void setFogColor(const Math::igVec4f& color);
  virtual void getFogColor(Math::igVec4f& color);
  virtual void setFogNear(float distance);
  virtual float getFogNear();
  virtual void setFogFar(float distance);
  virtual float getFogFar();

  // --- Video mode. Platform.
  virtual int setVideoMode(const VideoModeRecord& mode) = 0;
  virtual void getVideoMode(VideoModeRecord& mode) = 0;

  // --- Handle pools. Platform. `kind` names a pool (34 textures, 43 lights,
  // 44 render lists, 45 render destinations); the sizes are written in the
  // order render destinations, lights, textures, palettes, render lists,
  // shader constants, vertex shaders, pixel shaders, skipping null pointers.
  virtual int reservedHandleOperationA() = 0;
  virtual int reservedHandleOperationB() = 0;
  virtual bool hasHandlePool(int kind) = 0;
  virtual void reservedHandleOperationC() = 0;
  virtual float getHandlePoolUsage(int kind) = 0;
  virtual void getHandlePoolSizes(unsigned int* renderDestinations, unsigned int* lights, unsigned int* textures,
                                  unsigned int* cluts, unsigned int* renderLists, unsigned int* shaderConstants,
                                  unsigned int* vertexShaders, unsigned int* pixelShaders) = 0;

  // --- Frame-rate overlay and diagnostics. updateFrameStatistics and
  // drawFrameRateText do nothing here.
  virtual void dumpHandles(const char* title);
  virtual void updateFrameRate(float frameSeconds, float renderSeconds);
  virtual void updateFrameStatistics(float frameSeconds);
  virtual void drawFrameRateText(int x, int y, const char* text);

  // Reads the driver database into section "GFX". The reserved operations
  // do nothing; reservedQuery answers 0.
  virtual void loadDriverDatabase();
  virtual void reservedDriverOperationA();
  virtual void reservedDriverOperationB();
  virtual void reservedOperationA();
  virtual int reservedQuery();

  // --- Sprites: the sprite array drawSprites draws (counted reference).
  virtual void setSpriteArray(igSpriteArray2* array);
  virtual igSpriteArray2* getSpriteArray();
  // The sprite array's answer, 0 without a sprite array.
  virtual int drawSprites(int first, int count);

  // --- Patches: the division is kept in `_patchDivU`, `_patchDivV`.
  virtual void drawPatch(IG_GFX_DRAW_PATCH type, int uCount, int vCount, unsigned int edgeFlags);
  virtual void setPatchDivision(int u, int v);
  virtual void getPatchDivision(int& u, int& v);
  // The rule every patch meets before it is drawn (its counts come from
  // files): both counts positive and `uCount` x `vCount` control points
  // within the `available` ones it is read from.
  static bool patchFits(int uCount, int vCount, unsigned int available);

  // --- Pipeline modes. Generic: the vertex pipeline keeps nothing and
  // answers DEFAULT; setPipelineMode sets the vertex, then the pixel
  // pipeline mode (values outside the known modes: no call);
  // getPipelineMode derives the answer from the pixel pipeline mode alone.
  virtual void setVertexPipelineMode(IG_GFX_VERTEX_PIPELINE_MODE mode);
  virtual IG_GFX_VERTEX_PIPELINE_MODE getVertexPipelineMode();
  // Keeps `_ditherState`.
  virtual void setDitherState(bool on);
  virtual void setPipelineMode(IG_GFX_PIPELINE_MODE mode);
  virtual IG_GFX_PIPELINE_MODE getPipelineMode();

  // --- Vertex blending and projection.
  // Keeps the caller's matrices (alive while set), starts a new blend-matrix
  // sequence number and grows the inverse-transpose array to `count`.
  virtual void setBlendMatrices(int count, const Math::igMatrix44f* matrices);
  virtual int getBlendMatricesCount();
  // Rebuilds the view frustum (`_frustumBox`, `_frustumSphere`).
  virtual void setPerspective(float hfov, float vfov, float aspect, float nearPlane, float farPlane);

  // --- View-matrix hint and its inverse, computed once per change; a
  // singular hint leaves the previous inverse.
  virtual void setViewMatrixHint(const Math::igMatrix44f& m);
  virtual void getViewMatrixHint(Math::igMatrix44f& m);
  virtual void getViewMatrixInverse(Math::igMatrix44f& m);

  // Points a video-source texture at a pixel buffer. Generic: false.
  virtual bool setTextureVideoBuffer(int handle, void* address);

  // --- Vertex streams: 16 slots (counted references). A slot outside
  // 0..15 is ignored by the setter and answers null.
  virtual void setVertexArray2(igVertexArray2* array, int stream);
  virtual igVertexArray2* getVertexArray2(int stream);
  // A deformed copy of `source` (the caller owns it), without blend weights
  // and with unit normals; null for a null source, one without per-vertex
  // accessors, or when the copy cannot be configured. A weight whose matrix
  // index is not below `_blendMatricesCount` is skipped.
  virtual igVertexArray* copyVertexArray(igVertexArray* source);

  // --- Non-virtual ---------------------------------------------------------
  // `_inverseTranspose`[i] = transpose of the inverse of blend matrix i with
  // its translation row cleared, for the matrices that fit the array; a
  // singular matrix leaves its entry as it was.
  void computeInverseTransposes();
  // The pool of that field when set, else the pool of that name ("DriverData",
  // "Vertex", "System", "Temporary", "Image", "Texture").
  Core::igMemoryPool* getDriverDataMemoryPool();
  Core::igMemoryPool* getVertexMemoryPool();
  Core::igMemoryPool* getInternalMemoryPool();
  Core::igMemoryPool* getTemporaryMemoryPool();
  Core::igMemoryPool* getImageMemoryPool();
  Core::igMemoryPool* getTextureMemoryPool();
  // The pool the context itself lives in.
  Core::igMemoryPool* getListMemoryPool();

  // The registry section "GFX", where the rendering context reads its
  // settings, and the engine's registry (null before the Core starts).
  static constexpr int kRegistrySection = 4;
  static Core::igRegistry* gfxRegistry();

  // Reflected fields, in memory order (the field table gives their
  // registration order).
  int32_t _contextIndex;
  Core::igMemoryPool* _driverDataMemoryPool;
  Core::igMemoryPool* _vertexMemoryPool;
  Core::igMemoryPool* _internalMemoryPool;
  Core::igMemoryPool* _temporaryMemoryPool;
  Core::igMemoryPool* _imageMemoryPool;
  Core::igMemoryPool* _textureMemoryPool;
  Core::igMemoryPool* _statisticsMemoryPool;
  Core::igMemoryPool* _listMemoryPool;
  Math::igSphere* _frustumSphere;
  Math::igBox* _frustumBox;
  float _hfov;
  float _vfov;
  float _aspect;
  Core::igTimer* _timer;
  bool _showFrameRate;
  bool _commandLineFrameRate;
  int32_t _primitiveCount;
  float _frameStartTime;
  int32_t _blendMatricesCount;
  uint32_t _blendIndex;
  // Owned by the context.
  Math::igMatrix44f* _inverseTranspose;
  // Not owned.
  void* _blendMatrices;
  uint32_t _inverseTransposeCount;
  bool _inverseTransposeState;
  alignas(8) int64_t _renderingTime;
  IG_GFX_SCISSOR_TYPE _scissorType;
  alignas(16) Math::igMatrix44f _viewMatrixHint;
  Math::igMatrix44f _viewMatrixInverse;
  bool _viewMatrixDirty;
  int32_t _patchDivU;
  int32_t _patchDivV;
  igVertexArray2* _vertexArray2[kVertexStreamSlots];
  bool _ditherState;
  Core::igStatisticDataList* _statisticContext;
  igSpriteArray2* _spriteArray;
  bool _useGlobalTextureFilter;
  bool _useGlobalTextureWrap;
  igTextureManager* _textureManager;

 private:
  static igVisualContext* _default;
};

}  // namespace Gap::Gfx
