// The console's rendering context. Until its display set-up exists it has no
// render destination: it makes none and reports none. The setters the
// context extensions call store their value and mark the state group that
// must be sent to the graphics engine before the next draw.
#pragma once

#include <cstdint>

#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/psp/FifoList.h"
#include "engine/math/igVec2f.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"

namespace Gap::Core {
class igBoolList;
}
namespace Gap::Math {
class igVolumeList;
}
namespace Gap::Utils {
class igIntStack;
class igMatrixStack;
}  // namespace Gap::Utils

namespace Gap::Gfx {

class igIndexArray;
class igPrimLengthArray;
class igPSPVertexArray1_1;
class igPSPVertexStream;
struct LightRecord;
struct MaterialRecord;
class igClut;
class igImage;
struct TextureRecord;
struct RenderDestinationRecord;
struct RenderListRecord;
struct RenderListPatch;
class igRenderListMapList;

struct HandlePool;

class igPSPVisualContext : public igVisualContext {
  IG_DECLARE_META(igPSPVisualContext)

 public:
  // Bits of `_dirtyState`: state groups the next flush rebuilds (in the
  // order vertex format, material, lights, texture, texture stage, blend,
  // fog, stencil, alpha test, vertex blend) before it sends the dirty words.
  static constexpr uint32_t kDirtyAlphaTest = 0x1;
  static constexpr uint32_t kDirtyLights = 0x2;
  static constexpr uint32_t kDirtyTexture = 0x4;
  static constexpr uint32_t kDirtyTextureStage = 0x8;
  static constexpr uint32_t kDirtyBlend = 0x10;
  static constexpr uint32_t kDirtyFog = 0x20;
  static constexpr uint32_t kDirtyMaterial = 0x40;
  static constexpr uint32_t kDirtyStencil = 0x80;
  // These three only ask the flush to send the dirty words.
  static constexpr uint32_t kDirtyModelView = 0x100;
  static constexpr uint32_t kDirtyTextureMatrix = 0x200;
  static constexpr uint32_t kDirtyCommands = 0x400;
  static constexpr uint32_t kDirtyVertexBlend = 0x800;
  // Left to the next draw, which tests the culling volume; the flush keeps it.
  static constexpr uint32_t kDirtyCullingVolume = 0x1000;
  static constexpr uint32_t kDirtyVertexFormat = 0x2000;

  // --- Reserved operations ---
  // No caller: the state setter does nothing and the getter answers 0; the
  // texture queries answer 1 and 0.
  void setReservedStateA() override;
  int getReservedStateA() override;
  int reservedTextureQuery() override;
  int reservedTextureQuery2() override;

  // --- Bound arrays and vertex blending ---
  // The bound index and strip-length arrays (counted references; null
  // unbinds) and the bound vertex array.
  void setIndexArray(igIndexArray* array) override;
  igIndexArray* getIndexArray() override;
  void setStripLengthArray(igPrimLengthArray* array) override;
  igPrimLengthArray* getStripLengthArray() override;
  igVertexArray* getVertexArray() override;
  // `_stateBits` bit 2, held off while the vertex-blending disable switch is
  // set.
  void setVertexBlendState(bool on) override;
  bool getVertexBlendState() override;

  // --- Vertex blending on the processor ---
  // The generic step, then the vertex-blend group is marked and, unless the
  // vertex-blending disable switch is set, the bone upload starts at
  // matrix 0.
  void setBlendMatrices(int count, const Math::igMatrix44f* matrices) override;
  // The vertex-blend group: while vertex blending is on, the bound vertex
  // array with separate blend weights (or, with none bound, the stream of
  // slot 0 that the processor skins) is deformed from its undeformed
  // positions and normals, once per blend-matrix set. A weight whose matrix
  // index is not below `_blendMatricesCount` is skipped.
  void buildVertexBlend();
  // The two targets of buildVertexBlend; `normalsNeeded` when lighting or
  // the texture-coordinate source reads normals. A stream is skinned from
  // its POSITION (and NORMAL) data of component index 4660, with float or
  // 8-bit weights (255 a full weight) and one index byte a weight.
  void skinVertexArray(igPSPVertexArray1_1* array, bool normalsNeeded);
  void skinVertexStream(igPSPVertexStream* stream, bool normalsNeeded);
  // The inverse transposes, recomputed, while they are on and hold every
  // matrix; otherwise the blend matrices themselves.
  const Math::igMatrix44f* skinningNormalMatrices();
  // Takes out of the stream's vertex data list the components its compiled
  // buffer now holds under the GE type word `type` (position, normal,
  // colour and texture set 0; weights and indices when the type has
  // weights), so that locks reach the buffer the GE reads. When the data
  // have weights but the type has none (the processor skins), positions,
  // normals, weights and indices stay, and the positions and normals become
  // the undeformed copies of component index kUndeformedComponent (entries
  // of their own over the same data, so the array's own data keep their
  // index).
  static void dropPackedComponents(igPSPVertexStream* stream, uint32_t type);

  // --- Draws ---
  // GE primitive codes the draw words carry.
  static constexpr uint32_t kGePoints = 0;
  static constexpr uint32_t kGeLines = 1;
  static constexpr uint32_t kGeLineStrip = 2;
  static constexpr uint32_t kGeTriangles = 3;
  static constexpr uint32_t kGeTriangleStrip = 4;
  static constexpr uint32_t kGeTriangleFan = 5;
  static constexpr uint32_t kGeSprites = 6;
  static constexpr uint32_t kGeBezierPatch = 7;
  static constexpr uint32_t kGeSplinePatch = 8;
  // Binds a console vertex array (counted; any other array, or null,
  // unbinds). A bound array empties stream slot 0 and marks the vertex
  // format (unless a render list is recorded in geometry mode) and, when the
  // processor skins it, vertex blending.
  void setVertexArray(igVertexArray* array) override;
  // Slots outside 0..15 are ignored. A bound array unbinds the vertex array
  // and marks the vertex format as above, and vertex blending when its
  // stream is skinned by the processor.
  void setVertexArray2(igVertexArray2* array, int stream) override;
  // Draws `count` primitives of `type` from vertex (or index) `first` of the
  // bound array, or through the stream of slot 0 when none is bound. Nothing
  // for count <= 0, a type whose low four bits are above 6, an array without
  // a vertex buffer, a 32-bit index array (the GE has none: reported once
  // per array), an index array naming a vertex past those present (reported
  // once per array), a draw past the vertices (or indices) present (reported
  // once per array), or a fan above 65,535 vertices (reported).
  void drawPrimitives(IG_GFX_DRAW type, int count, int first) override;
  // Draws `count` strips of the bound strip-length array from strip
  // `firstStrip` (strips past its end are not drawn), back to back from
  // vertex `first`; the kind in the low bits of `type`: 0 line strips,
  // 1 triangle strips, 2 triangle fans (any other: nothing). A strip past
  // the vertices (or indices) present is not drawn, nor any after it.
  void drawPrimitivesWithLengths(IG_GFX_DRAW type, int count, int first, int firstStrip) override;
  // The draw of a vertex stream bound in slot 0: `vertexCount` vertices
  // making `primitiveCount` primitives of a type 0..5 or SPRITE, or
  // `primitiveCount` strips from `firstStrip` for the DRAWMULTIPLE types
  // 0x2000..0x2002; other types, and a stream without a buffer, draw
  // nothing.
  void drawStream(IG_GFX_DRAW type, int64_t vertexCount, int primitiveCount, int first, int firstStrip);
  // Statistics of one draw: draws, vertices and primitives, blended and
  // indexed vertices.
  void countDraw(int vertexCount, int primitiveCount) {
    // The vertex and primitive counters are neighbours: added side by side
    // they are packed into one vector add whose halves go through the stack
    // and stall the load that joins them, so the tests come between.
    countStatistic(kStatVertices, vertexCount);
    if (_stateBits & kStateVertexBlend) countStatistic(kStatBlendedVertices, vertexCount);
    if (_pIndexArray) countStatistic(kStatIndexedVertices, vertexCount);
    countStatistic(kStatPrimitives, primitiveCount);
    countStatistic(kStatDrawBatches, 1);
    countRenderListDraw(vertexCount, primitiveCount);
  }
  // Writes the vertex type and address words (unless `continuing` and the
  // list still holds them) and the primitive words for `vertexCount`
  // vertices from `first`: batches of whole primitives, a strip going on in
  // the next batch from 2 vertices back (1 for line strips). False, and
  // nothing written, without a vertex buffer, when the vertices run past
  // those (or the indices past those) present (reported once per array or
  // stream; patch words are not checked), and for a fan above 65,535
  // vertices (reported).
  bool writeDrawWords(int64_t vertexCount, int64_t first, uint32_t primitive, bool continuing);
  // Writes and counts `count` strips of the bound strip-length array from
  // `firstStrip`, back to back from vertex `first`.
  void drawStrips(uint32_t primitive, int kind, int count, int first, int firstStrip);
  // The stream of slot 0 draws `count` primitives (strips for the
  // DRAWMULTIPLE types), its array prepared first (with the stream's stored
  // type, the bound strip lengths and this context) when the stream is not
  // configured; nothing without an array, or when it does not configure.
  void drawThroughStream(IG_GFX_DRAW type, int count, int first, int firstStrip);
  // Drawn whole while a command-mode list is recorded, a stream the GE
  // draws as stored (no software skinning) gets its own geometry-mode render
  // list of the draw (`vertices`, `primitives` of `type` from the first
  // vertex), which the recorded list then calls: the list lends its decode
  // matrix to the matrices before it. Nothing when that list cannot be
  // recorded.
  void recordStreamRenderList(igPSPVertexStream* stream, IG_GFX_DRAW type, int64_t vertices, int primitives);
  // The GE primitive of a draw type (low four bits 0..6), or of the render
  // mode when that is not FILL; -1 for another type.
  int drawPrimitiveCode(IG_GFX_DRAW type) const;
  // False, with a warning the first time for the array, while a 32-bit
  // index array is bound, or one whose largest index is not below
  // `vertexCount`, the vertices of the draw's source.
  bool indexArrayDrawable(int64_t vertexCount) { return !_pIndexArray || boundIndexArrayDrawable(vertexCount); }
  bool boundIndexArrayDrawable(int64_t vertexCount);
  // True the first time a draw past the end of `array` (a vertex array,
  // stream or index array) is refused: it is reported once.
  bool firstOverrunReport(const void* array);

  // 1: no render destination exists.
  int configure(void* mode) override;

  // --- Command flush ---
  // Bits of `_stateBits`.
  static constexpr uint32_t kStateTextureMatrix = 0x2;
  static constexpr uint32_t kStateVertexBlend = 0x4;
  // Rebuilds the dirty state groups, writes the dirty matrices and then
  // every dirty shadow word, in ascending command order, into the display
  // list. Nothing happens while only the culling-volume group is dirty.
  void flushState() {
    if (_dirtyState & ~kDirtyCullingVolume) flushDirtyState();
  }
  // The group builders: each turns the values its setters kept into GE
  // words of the shadow and leaves `_dirtyState` to the flush.
  void buildBlend();
  void buildFog();
  void buildStencil();
  void buildAlphaTest();
  // The dequantisation of the bound vertex array (or of the stream in slot
  // 0): texture scale and offset words, or the texture scale matrix, and a
  // new world matrix when the position scale or offset changed.
  void buildVertexFormat();
  // The vertex-format group for the given dequantisation (also a called
  // render list's): texture scale and offset words, or the texture scale
  // matrix, and, unless a render list is recorded, a new world matrix when
  // the position scale or offset changed.
  void applyVertexDequantisation(const Math::igVec3f& vertScale, const Math::igVec3f& vertOffset,
                                 const Math::igVec2f& texScale, const Math::igVec2f& texOffset,
                                 Math::igMatrix44f* vertMatrix, Math::igMatrix44f* texMatrix);
  // The matrix the texture-matrix words carry for the current texture
  // coordinate source.
  void buildTextureMatrix(Math::igMatrix44f& texture);

  // --- Fixed-function render state ---
  void setColor(const Math::igVec4f& color) override;
  void setColorPacked(unsigned int color) override;
  void getColor(Math::igVec4f& color) override;
  unsigned int getColorPacked() override;
  // Nothing is kept; the mask answered is 0.
  void setGeometryMask(unsigned int mask) override;
  unsigned int getGeometryMask() override;
  // The enable setters write bit 0 of their command, 0 while the feature's
  // disable switch is on; the getters answer that bit.
  void setBlendingState(bool on) override;
  bool getBlendingState() override;
  void setBlendFunction(IG_GFX_BLENDING_FUNCTION source, IG_GFX_BLENDING_FUNCTION destination) override;
  void getBlendFunction(IG_GFX_BLENDING_FUNCTION& source, IG_GFX_BLENDING_FUNCTION& destination) override;
  void setBlendEquation(IG_GFX_BLENDING_EQUATION equation);
  void setStencilState(bool on) override;
  bool getStencilState() override;
  void setStencilReference(unsigned int reference) override;
  unsigned int getStencilReference() override;
  void setStencilFunction(IG_GFX_STENCIL_FUNCTION function) override;
  IG_GFX_STENCIL_FUNCTION getStencilFunction() override;
  void setStencilOperations(IG_GFX_STENCIL_OPERATION fail, IG_GFX_STENCIL_OPERATION depthPass,
                            IG_GFX_STENCIL_OPERATION depthFail) override;
  void getStencilOperations(IG_GFX_STENCIL_OPERATION& fail, IG_GFX_STENCIL_OPERATION& depthPass,
                            IG_GFX_STENCIL_OPERATION& depthFail) override;
  void setStencilMask(unsigned int mask) override;
  unsigned int getStencilMask() override;
  // The GE has no stencil write mask: nothing is kept, the getter answers 0.
  void setStencilWriteMask(unsigned int mask) override;
  unsigned int getStencilWriteMask() override;
  // The clear setters keep the value and re-decide the prepared clear.
  void setClearColor(const Math::igVec4f& color) override;
  void setClearColorPacked(unsigned int color) override;
  void getClearColor(Math::igVec4f& color) override;
  unsigned int getClearColorPacked() override;
  void setClearDepth(float depth) override;
  float getClearDepth() override;
  void setClearStencil(unsigned int stencil) override;
  unsigned int getClearStencil() override;
  // Sizes above the screen are held to 480 x 272.
  void setViewport(int x, int y, int width, int height, float nearDepth, float farDepth) override;
  void getViewport(int& x, int& y, int& width, int& height) override;
  void getViewportWithDepth(int& x, int& y, int& width, int& height, float& nearDepth, float& farDepth) override;
  // Shifts the depth centre by `offset` units, then sets the viewport again.
  void setPolygonOffset(float offset);
  void setScissor(int x, int y, int width, int height) override;
  void getScissor(int& x, int& y, int& width, int& height) override;
  void setScissorType(IG_GFX_SCISSOR_TYPE type) override;
  // The generic reset first, then the console's own state.
  void setDefaultRenderState(unsigned int flags) override;
  void setAlphaTestState(bool on) override;
  bool getAlphaTestState() override;
  void setAlphaFunction(IG_GFX_ALPHA_FUNCTION function) override;
  IG_GFX_ALPHA_FUNCTION getAlphaFunction() override;
  void setAlphaReference(float reference) override;
  float getAlphaReference() override;
  void setClippingState(bool on) override;
  bool getClippingState() override;
  void setColorMask(bool red, bool green, bool blue, bool alpha) override;
  void getColorMask(bool& red, bool& green, bool& blue, bool& alpha) override;
  void setShadingMode(IG_GFX_SHADING_MODE mode) override;
  IG_GFX_SHADING_MODE getShadingMode() override;
  void setCullFaceState(bool on) override;
  bool getCullFaceState() override;
  // The getter answers the mode last set.
  void setCullFaceMode(IG_GFX_CULL_FACE_MODE mode) override;
  IG_GFX_CULL_FACE_MODE getCullFaceMode() override;
  void setDepthTestState(bool on) override;
  bool getDepthTestState() override;
  void setDepthFunction(IG_GFX_DEPTH_TEST_FUNCTION function) override;
  IG_GFX_DEPTH_TEST_FUNCTION getDepthFunction() override;
  void setDepthWriteState(bool on) override;
  bool getDepthWriteState() override;
  void setRenderMode(IG_GFX_RENDER_MODE mode) override;
  IG_GFX_RENDER_MODE getRenderMode() override;
  void setFogState(bool on) override;
  bool getFogState() override;
  // Fog is linear only: density and mode are not kept.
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
  void setDitherState(bool on) override;
  // Four rows of 4 x 4 bits, row 0 in bits 0-15.
  void setDitherMatrix(uint64_t matrix);
  // 30 Hz (or a swap interval of 2) shows each frame for two vertical
  // blanks; anything else for one. Answers 0.
  int setVideoMode(const VideoModeRecord& mode) override;
  void getVideoMode(VideoModeRecord& mode) override;
  void setTransformBufferCount(unsigned int count);
  unsigned int getTransformBufferCount() const { return _transformBufferCount; }

 private:
  // flushState's work once a group other than the culling volume is dirty.
  void flushDirtyState();
  // flushState's group builders, in their order, while a group other than
  // the blend group is dirty.
  void buildStateGroups();
  // The dirty bone, view, projection and texture matrices, after the world
  // matrix.
  void writeOtherMatrices(bool bonesGo);
  // The scissor (or viewport) rectangle into the scissor words, and for a
  // scissor that follows the viewport the drawing region too.
  void rebuildScissor();
  // The current render destination's size; the screen's without one.
  void currentDestinationSize(uint32_t& width, uint32_t& height);

 public:
  // --- Textures ---
  // The console has one texture unit: every `unit` argument is ignored.
  // Handles that are not live are ignored (getters answer null or leave
  // their outputs alone; setters answer false).

  // Command 0x1E bit 0 = on, held off while the texturing disable switch is
  // set. Turning it off under a sphere map gives the borrowed lights back.
  void setTextureState(int unit, bool on) override;
  bool getTextureState(int unit) override;
  // A new texture of width x height pixels (negative: the first image's)
  // with levelCount levels (at most 8; AUTO_GENERATE_MIPMAPS with at most
  // one level makes the whole chain): its handle, -1 when none can be made.
  int createTexture(int width, int height, IG_GFX_TEXTURE_FORMAT format, IG_GFX_TEXTURE_SOURCE source,
                    IG_GFX_TEXTURE_MODE mode, int levelCount) override;
  // Size, stored format, source and mode.
  void getTextureInfo(int handle, int& width, int& height, IG_GFX_TEXTURE_FORMAT& format, IG_GFX_TEXTURE_SOURCE& source,
                      IG_GFX_TEXTURE_MODE& mode) override;
  // Makes the texture current, writing its words when it was not current or
  // has words pending (otherwise only a changed palette of its image goes
  // out). A negative handle unbinds. Answers true.
  bool bindTexture(int handle, int unit) override;
  // Writes the words of the bound texture when it has anything pending; a
  // texture that is not bound keeps them pending for its bind. True.
  bool updateTexture(int handle) override;
  int getBoundTexture() override;
  // Gives back a video-memory block the texture owns; level 0 then has no
  // address.
  void unloadTexture(int handle) override;
  // Waits until the GE no longer samples the texture, drops its images and
  // palette and frees the handle. A handle given back already is refused
  // with a warning.
  void destroyTexture(int handle) override;
  bool setTextureImageDefault(int handle, igImage* image) override;
  // Loads an image as level `level` (0..mipCount): brought into the GE's
  // order, converted into the stored format and made as wide as the level's
  // GE row (TextureLevels.h). False when the level does not exist, or the
  // conversion or the fitting fails: the level then has no address, so the
  // GE reads none of it.
  bool setTextureImage(int handle, igImage* image, int level) override;
  igImage* getTextureImage(int handle) override;
  void setTextureWrap(int handle, IG_GFX_TEXTURE_WRAP s, IG_GFX_TEXTURE_WRAP t) override;
  void getTextureWrap(int handle, IG_GFX_TEXTURE_WRAP& s, IG_GFX_TEXTURE_WRAP& t) override;
  void setTextureMinFilter(int handle, IG_GFX_TEXTURE_FILTER filter) override;
  IG_GFX_TEXTURE_FILTER getTextureMinFilter(int handle) override;
  void setTextureMagFilter(int handle, IG_GFX_TEXTURE_FILTER filter) override;
  IG_GFX_TEXTURE_FILTER getTextureMagFilter(int handle) override;
  // Stores the sampler values, then bindTexture: its answer.
  bool bindTextureWithParameters(int handle, int unit, IG_GFX_TEXTURE_WRAP wrapS, IG_GFX_TEXTURE_WRAP wrapT,
                                 IG_GFX_TEXTURE_FILTER minFilter, IG_GFX_TEXTURE_FILTER magFilter) override;
  // `_texStageFunc` and command 0xC9 (texture alpha used, no doubling).
  void setTextureFunction(int unit, IG_GFX_TEXTURE_FUNCTION_PSP function) override;
  IG_GFX_TEXTURE_FUNCTION_PSP getTextureFunction(int unit) override;
  void setTextureCoordSource(int unit, IG_GFX_TEXTURE_COORD_SOURCE_PSP source, int index) override;
  void getTextureCoordSource(int unit, IG_GFX_TEXTURE_COORD_SOURCE_PSP& source, int& index) override;
  // `_stateBits` bit 1.
  void setTextureMatrixState(int unit, bool on) override;
  bool getTextureMatrixState(int unit) override;
  // Level 0 of a VIDEO-source texture samples `address`; false for other
  // sources.
  bool setTextureVideoBuffer(int handle, void* address) override;

  // The texture's own palette; false (and none kept) for a null palette or
  // a format that uses a built-in ramp or none.
  bool setTextureClut(int handle, igClut* clut);
  // Level bias in sixteenths (command 0xC8 bits 16-23, held to -8..7.9375).
  void setMipmapOffset(float offset);
  // Command 0xD0.
  void setMipmapSlope(float slope);
  // Texture-coordinate scale (commands 0x48, 0x49) and offset (0x4A, 0x4B).
  void setTextureScale(int unit, const Math::igVec2f& scale);
  void setTextureOffset(int unit, const Math::igVec2f& offset);
  // Flush builders: the bound texture's mode, format, filter and wrap words
  // (group 0x4), and the texture-mapping words (group 0x8). They leave
  // `_dirtyState` to the flush.
  void buildTexture();
  void buildTextureStage();

  // The record of a live texture handle; null otherwise.
  TextureRecord* textureRecord(int handle);
  // Drops the record's images and palette and frees its level arrays and
  // video-memory block (the handle stays taken).
  void releaseTextureLevels(TextureRecord* record);
  // Returns once no display list that may sample the texture is left for the
  // GE (the list being written is submitted first).
  void waitForTextureIdle(int handle);

 private:
  // Halves level 0 into every level below it, once, each level fitted to
  // what the GE reads of it; the chain ends at a level that cannot be.
  void generateMipmaps(TextureRecord* record);
  // Nothing stays bound; the texture that was bound remembers the list being
  // written as the last one that may sample it.
  void unbindTexture();
  // Level addresses, buffer widths and sizes, then the palette.
  void writeTextureWords(TextureRecord* record);
  void uploadTexturePalette(TextureRecord* record);
  // Stores the given (non-null) values that differ; true when one did.
  bool storeSamplerValues(TextureRecord* record, const IG_GFX_TEXTURE_WRAP* wrapS, const IG_GFX_TEXTURE_WRAP* wrapT,
                          const IG_GFX_TEXTURE_FILTER* minFilter, const IG_GFX_TEXTURE_FILTER* magFilter);
  // Texture-matrix select index 0 and the texture-matrix group.
  void selectTextureMatrix();
  // The two hardware lights the environment map takes.
  void borrowEnvironmentLights(uint32_t* first, uint32_t* second);

 public:
  // --- Matrix stacks ---
  // Stack numbers of the matrix operations; the view stack is reached only
  // through setViewMatrix.
  static constexpr int kMatrixStackProjection = 0;
  static constexpr int kMatrixStackModelView = 1;
  static constexpr int kMatrixStackTexture = 2;
  static constexpr int kMatrixStackView = 14;
  // Each change marks the stack's select command and state group; a stack
  // number other than 0, 1 and 2 is ignored (getters answer 0 or null).
  void reserveMatrixStack(int stack, int count) override;
  int getMatrixStackCapacity(int stack) override;
  void pushMatrix(int stack) override;
  // The last matrix of a stack stays: the pop is refused with a warning.
  void popMatrix(int stack) override;
  void setMatrix(int stack, const Math::igMatrix44f& m) override;
  void pushAndPreMultiplyMatrix(int stack, const Math::igMatrix44f& m) override;
  void pushAndMultiplyMatrix(int stack, const Math::igMatrix44f& m) override;
  void preMultiplyMatrix(int stack, const Math::igMatrix44f& m) override;
  void multiplyMatrix(int stack, const Math::igMatrix44f& m) override;
  void getMatrix(int stack, Math::igMatrix44f& m) override;
  // The top; valid until the stack changes.
  Math::igMatrix44f* getMatrixPointer(int stack) override;
  // The view frustum, then the guard band from the projection top (which
  // the caller sets first). An offset at or beyond the guard-band angle
  // leaves the guard band as it was.
  void setPerspective(float hfov, float vfov, float aspect, float nearPlane, float farPlane) override;
  // Stack 14 replaces the view stack's top and marks it for upload; any
  // other number is setMatrix.
  void setViewMatrix(int stack, const Math::igMatrix44f& m);
  // The stack of a selector 0 to 2; null for any other.
  Utils::igMatrixStack* matrixStack(int stack) const {
    switch (stack) {
      case kMatrixStackProjection:
        return _projMat;
      case kMatrixStackModelView:
        return _mvMat;
      case kMatrixStackTexture:
        return _texMat;
      default:
        return nullptr;
    }
  }

 private:
  void markMatrixStack(int stack);
  void updateGuardBandFrustum();

 public:
  // --- Lights and material ---
  // Light operations ignore handles that are not live lights (getters
  // answer 0 and leave their out-arguments as they are).
  void setLightingState(bool on) override;
  bool getLightingState() override;
  // -1 when the light pool cannot grow.
  int createLight(IG_GFX_LIGHT_TYPE type) override;
  void destroyLight(int handle) override;
  // False when all four hardware lights are taken (the light is on but
  // shines nowhere).
  bool setLightState(int handle, bool on) override;
  bool getLightState(int handle) override;
  IG_GFX_LIGHT_TYPE getLightType(int handle) override;
  void setLightDiffuse(int handle, const Math::igVec4f& color) override;
  void getLightDiffuse(int handle, Math::igVec4f& color) override;
  void setLightAmbient(int handle, const Math::igVec4f& color) override;
  void getLightAmbient(int handle, Math::igVec4f& color) override;
  void setLightSpecular(int handle, const Math::igVec4f& color) override;
  void getLightSpecular(int handle, Math::igVec4f& color) override;
  // Point and spot lights also take the position through the model-view
  // top current now.
  void setLightPosition(int handle, const Math::igVec3f& position) override;
  void getLightPosition(int handle, Math::igVec3f& position) override;
  // Directional and spot lights keep the negated direction and its
  // model-view image; point lights keep nothing.
  void setLightDirection(int handle, const Math::igVec3f& direction) override;
  void getLightDirection(int handle, Math::igVec3f& direction) override;
  void setLightCutoff(int handle, float degrees) override;
  // The cosine of the cutoff angle.
  float getLightCutoff(int handle) override;
  void setLightFalloff(int handle, float exponent) override;
  // 128 x the exponent.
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
  void setMaterial(const Math::igVec4f& ambient, const Math::igVec4f& diffuse, const Math::igVec4f& specular,
                   const Math::igVec4f& emission, float shininess) override;
  void setSceneAmbientColor(const Math::igVec4f& color) override;
  void getSceneAmbientColor(Math::igVec4f& color) override;
  // The flush's builders of the lights and material groups: they write the
  // command words; the flush clears the group bits.
  void buildLights();
  void buildMaterial();
  // The record of a live light handle; null otherwise.
  LightRecord* lightRecord(int handle) const;
  // `_pCurrentMaterial`; null before initialize.
  MaterialRecord* currentMaterial() const;

  // --- Creation, configuration and handle pools ---
  // Handle-pool kinds of hasHandlePool and getHandlePoolUsage.
  static constexpr int kHandlePoolTextures = 34;
  static constexpr int kHandlePoolLights = 43;
  static constexpr int kHandlePoolRenderLists = 44;
  static constexpr int kHandlePoolRenderDestinations = 45;

  // Creation set-up: statistics, command shadow, semaphore, the four handle
  // pools (sizes from registry section GFX), the display-list ring's first
  // callback block, the frames-ahead ring, the matrix stacks, the clear list.
  void userInitialize(bool fromFile) override;
  // Gives back everything initialize and configure took.
  void userRelease() override;
  // PLATFORM "psp", PLATFORM_VERSION "1.0", VENDOR "sony", CHIPSET "psp",
  // DRIVER "MW1.0".
  void fillDriverProperties(Core::igDriverDatabase* database) override;
  // The console's table; 0 for every other capability.
  int getCapability(IG_GFX_CAPABILITY capability) override;
  // 0, 0 and nothing: no caller on this platform.
  int reservedHandleOperationA() override;
  int reservedHandleOperationB() override;
  void reservedHandleOperationC() override;
  // True for the four kinds above.
  bool hasHandlePool(int kind) override;
  // The capacity of the kind's pool; -1 for another kind.
  float getHandlePoolUsage(int kind) override;
  // The capacities of the render-destination, light, texture and render-list
  // pools; 0 for the four kinds the console has not. Null pointers skipped.
  void getHandlePoolSizes(unsigned int* renderDestinations, unsigned int* lights, unsigned int* textures,
                          unsigned int* cluts, unsigned int* renderLists, unsigned int* shaderConstants,
                          unsigned int* vertexShaders, unsigned int* pixelShaders) override;
  // The grey, alpha and 4+4 palettes (256 colours each) and the three
  // textures that show the frame buffers.
  void createBuiltInPalettes();
  // A built-in palette by TextureRecord palette kind (kAlphaRamp,
  // kIntensityRamp, kIntensityAlphaRamp); null for another kind or before
  // configure.
  static const uint32_t* builtInPalette(int kind);
  // The pool of one of the four kinds; null for another kind.
  HandlePool* handlePoolOfKind(int kind) const;

  // --- Render lists ---
  // A render list is GE command stream recorded once and called by handle.
  // While a draw is recorded (geometry mode), or during the whole recording
  // (command mode), the tail list is a pseudo list over the render list's
  // own buffer; a full buffer goes on in a continuation record joined by a
  // base and a jump word. Buffers come from video memory when
  // `_renderListInVram` is set and it has room, else from the vertex pool.
  // A RenderListRecord pointer is invalid after anything that may chain a
  // buffer (reserve, setWritePointer, flushState, a draw): the handle pool
  // can grow.

  // A fresh record's handle; -1 when the pool cannot grow.
  int createRenderList() override;
  // Waits until the GE is done with the list, then frees its buffers, map
  // and handles (a recording of it stops). Handles not live: nothing.
  void destroyRenderList(int handle) override;
  // Starts recording into the list (in the mode `_renderlistMode` has now,
  // kept until endRenderList). Recording again waits for the GE, then drops
  // what was recorded. A handle not live, or a recording under way: nothing.
  void beginRenderList(int handle) override;
  // Ends the recording under way: 1 when it succeeded, 0 when it failed (the
  // list is then left empty) or nothing was recorded.
  int endRenderList() override;
  // Calls the list from the list being written (or, while a command-mode
  // list is recorded, records the call in its map): 1. 0, and nothing
  // written, for a handle not live, a list that holds nothing, or the list
  // being recorded.
  int callRenderList(int handle) override;
  // Recording goes on in a new continuation record of `chunks` x 1024 bytes.
  virtual void createRenderListForHandle(int chunks);
  // The next draw writes the texture scale and offset again. (The context's
  // own virtual operations come in this order, after those it overrides.)
  virtual void resetScaleOffsets();
  // A list with a map: the copy the scene graph writes moves on by one.
  void advanceRenderListBuffer(int handle);
  // *out = the position (getRenderListAddress) or texture
  // (getRenderListHandle) dequantisation matrix of `other` (of `handle` when
  // other is -1; null for a list not live); answers the copy to write this
  // frame: `_transformBufferWriteIndex` with two copies or more, else 0.
  int getRenderListAddress(int handle, int other, Math::igMatrix44f** out);
  int getRenderListHandle(int handle, int other, Math::igMatrix44f** out);
  // The record of a live handle; null otherwise.
  RenderListRecord* renderListRecord(int handle);
  // The last record of the handle's chain, where recording goes on; null
  // for a handle not live.
  RenderListRecord* lastRenderListRecord(int handle);
  bool recordingRenderList() const { return _currentDListHandle >= 0; }
  // The recording under way, set aside while another list is recorded.
  struct SuspendedRenderList {
    int handle = -1;
    bool commandMode = false;
    bool failed = false;
    bool redirected = false;
  };
  // Keeps what the recording under way wrote so far and gives the frame's
  // list back its words; handle -1 when nothing is recorded.
  SuspendedRenderList suspendRenderList();
  // Takes a recording set aside up again where it stopped.
  void resumeRenderList(const SuspendedRenderList& suspended);
  // A render list is recorded in command mode.
  bool recordingCommandList() const;
  // True, with the tail pointed at the recorded list's buffer, when a draw
  // is recorded into a render list in geometry mode; endRenderListChunk then
  // restores the frame's tail. In command mode a map entry of the geometry
  // kind marks the draw and endRenderListChunk closes it with a return.
  // False when nothing is recorded.
  bool beginRenderListChunk() { return recordingRenderList() && beginRecordedChunk(); }
  bool beginRecordedChunk();
  void endRenderListChunk();
  // Adds a draw's counts to the record of the render list being recorded.
  void countRenderListDraw(int vertexCount, int primitiveCount) {
    if (recordingRenderList()) countRecordedDraw(vertexCount, primitiveCount);
  }
  void countRecordedDraw(int vertexCount, int primitiveCount);
  // Adds an entry of `kind` (a RenderListPatch kind) at the write pointer to
  // the map of the command-mode list being recorded: null when none is (or
  // memory is short: the recording then fails). Valid until the next entry.
  RenderListPatch* addRenderListPatch(uint8_t kind);
  // The last entry of that map; null when there is none.
  RenderListPatch* lastRenderListPatch();
  // The entries of a map (its count is map->_count).
  static RenderListPatch* renderListPatches(igRenderListMapList* map);

 private:
  // The pseudo list that stands for the tail while recording.
  static FifoList* renderListFifo();
  // `size` bytes for a render-list buffer: video memory first when
  // `_renderListInVram` (`videoBlock` = the block), else the vertex pool.
  // Null when neither has room.
  void* allocateRenderListBuffer(uint32_t size, uint32_t& videoBlock);
  // Frees the record's buffer unless it is external.
  void freeRenderListBuffer(RenderListRecord* record);
  // Resizes the buffer of `record` (of the chain of `head`) in its own pool;
  // when it moves, every address into it is moved along. False, with the
  // recording failed and the buffer as it was, when the pool cannot.
  bool resizeRenderListBuffer(int head, RenderListRecord* record, uint32_t size);
  // Moves every address into [oldStart, oldEnd) to newStart on: targets of
  // the chain's address, jump and call words, map entries, the call
  // sequence and a pending culling jump.
  void relocateRenderListAddresses(int head, uint32_t oldStart, uint32_t oldEnd, uint32_t newStart);
  // Points the pseudo list at the last record's buffer (its free part).
  void pointRenderListFifo(RenderListRecord* last);
  // After a failure, recording writes into a scratch buffer that nothing
  // calls.
  void discardRenderListWrites();
  // The frame's tail comes back; the last record keeps what was written.
  void closeRenderListChunk();
  // Rewrites every link of the chain that no longer reaches the next
  // record's buffer.
  void relinkRenderList(int head);
  // Frees the continuation records, the buffer and the map of the list,
  // leaving the record fresh.
  void dropRenderListContents(int handle);
  // Returns once the GE has run the last display list that called the list
  // (the frame's list, also while a recording holds the tail).
  void waitForRenderListIdle(int handle);
  // The list, and every list its map calls, may be read by the GE until
  // display list `sequence` is done.
  static constexpr int kMostNestedRenderListCalls = 8;
  void markRenderListCalled(int handle, uint32_t sequence, int depth = 0);

 public:
  // --- End of render lists ---

  // --- Render lists: command mode and replay ---
  // Bone matrices one copy of a bone block holds at most (the GE's eight).
  static constexpr int kMaxCopiedBoneMatrices = 8;
  // Writes one GE call per entry of the list's map at the write pointer:
  // this replay's copy of each matrix block (the copy read and the copy
  // written then move on by one), the blocks of state and geometry, volume
  // pushes with their conditional jumps and pops that aim them here, and the
  // lists it calls (one destroyed since is left out). Nothing for a list
  // without a map.
  void replayRenderList(int handle);
  // endRenderList in command mode: the list's call sequence (its replay,
  // then a return) at the write pointer, whose address the record keeps.
  void writeRenderListCallSequence(int handle);
  // The first data word of the n-th matrix (from 0) of a kind in the list:
  // kind 1 world, 0 projection, 10 bone matrices, any other the texture
  // matrix; of a block kept in copies, the first copy. Null when none.
  uint32_t* findMatrixData(int handle, int kind, int n);
  // The list called after the first world- or bone-matrix block (or, with
  // neither, after the first call), with no other such block between; -1
  // when none.
  int calledListAfterMatrices(int handle);
  // The first list called after the first texture-matrix block; -1 when none.
  int calledListAfterTextureMatrix(int handle);
  // The culling points behind the list's first world block, when it ends
  // with a box test, mapped in place into the quantised space of `other`'s
  // vertices, (p - vertOffset) / vertScale per axis, when `other` has a
  // dequantisation matrix.
  void dequantiseCullingPoints(int handle, int other);
  // The index of the first map entry of `kind` from `from` on; -1 when none.
  static int firstRenderListPatch(const RenderListPatch* patches, int count, uint8_t kind, int from = 0);
  // Bytes of one copy of a matrix block.
  static uint32_t renderListCopySize(const RenderListPatch& patch);
  // The copies the command-mode list being recorded keeps of each matrix
  // block: its map's `_transformBufferCount` (taken from the context's when
  // the recording began); 0 when no such list is recorded.
  uint32_t recordedTransformCopies();
  // The flush while a command-mode list keeps matrix copies: each dirty
  // world, bone and texture matrix as that many copies of placeholders, one
  // map entry at the first; a return between groups. True when any were
  // written.
  bool writeMatrixCopies(bool bonesGo);
  // The return that ends a recorded flush's block, left out while a volume
  // push is under way (its box test follows, then the return).
  void closeRecordedBlock();

 private:
  // The chain of `handle` holds `bytes` from `address` in one buffer.
  bool renderListHolds(int handle, uint32_t address, uint32_t bytes);
  // Where a call of the list goes: a command list's call sequence, else its
  // buffer.
  static uint32_t renderListCallTarget(const RenderListRecord* called);
  // The finished command lists that call `handle` have their call of it in
  // their call sequences aimed at the list as it is now, or made a no-op
  // while it holds nothing; once `destroyed`, their map entries forget the
  // handle too. Waits for the GE only where a caller's base word changes.
  void updateRenderListCallers(int handle, bool destroyed);

 public:
  // --- End of render lists: command mode and replay ---

  // --- Culling volumes ---
  // The GE tests the screen box of a few corner points (command 0x07) and a
  // conditional jump (0x09) skips the commands it bounds when the box lies
  // outside the view.
  // The volume list that culls the next draw only (null: none); counted
  // until that draw writes it.
  void setVolumeList(Math::igVolumeList* list);
  // Everything drawn until the matching popVolumeList is skipped by the GE
  // when the list's box lies outside the view. While a command-mode render
  // list is recorded, the push becomes a map entry that the replay turns
  // into the jump. A null or empty list culls nothing but still pairs with
  // its pop.
  void pushVolumeList(Math::igVolumeList* list);
  // Ends the innermost push: its jump lands here. Nothing when none is open.
  void popVolumeList();
  // Writes the corners of `_volumeList`'s volumes (8 each: a volume that is
  // not an igBox by the box enclosing it), jumped over, then the box test of
  // them, and lets go of the list. `_renderVolumePopAddr` then holds the
  // write pointer, where the conditional jump goes. With `dequantise` the
  // corners are mapped into the bound vertices' quantised space. Nothing is
  // written for a list without volumes, or with more than the test counts
  // or a display list holds.
  void writeCullingVolumes(bool dequantise);
  // Around every draw: the box test of a volume list set for the next draw
  // and its jump, patched to land past the draw.
  void beginCulledDraw() {
    if (_dirtyState & kDirtyCullingVolume) beginVolumeTest();
  }
  void endCulledDraw() {
    if (_renderVolumePopAddr) endVolumeTest();
  }
  // The words of beginCulledDraw and endCulledDraw, once there is work.
  void beginVolumeTest();
  void endVolumeTest();
  // Writes the conditional jump at `out`, a base word and 0x09 aimed right
  // after the pair (a no-op until patched): out + 2.
  uint32_t* writeCullingPlaceholder(uint32_t* out);
  // Aims the jump at console address `address` (as written) at the write
  // pointer, while it is still an unpatched jump in the list being written;
  // a jump in a list already submitted stays a no-op. 0: nothing.
  void patchCullingPlaceholder(uint32_t address);

 private:
  // Entries in the map of the command-mode list being recorded; 0 when none
  // is.
  int mapEntryCount();

 public:
  // --- End of culling volumes ---

  // --- Software clipper ---
  // `_clipper` holds an igPSPSoftwareClipper (igPSPSoftwareClipper.h) or
  // null. Hands a draw to it while software clipping is set up (registry
  // setSoftwareClippingState_PSP), clipping is on and no render list is
  // recorded: true when the clipper took the draw (dropped it, or had its
  // list called: base and call words, statistics 60 and 61), false when the
  // draw goes on as usual (also without a clipper).
  bool clipDraw(IG_GFX_DRAW type, int count, int first) {
    return _clipper && clipWithInstalledClipper(type, count, first);
  }
  bool clipWithInstalledClipper(IG_GFX_DRAW type, int count, int first);
  // endScene: the installed clipper's output buffers move on by one.
  void advanceClipperRing();
  // --- End of software clipper ---

  // --- Patches ---
  // The GE subdivides the patch from the bound vertex array: Bezier patches
  // and B-spline patches (edge types from `edgeFlags`: u in the low nibble,
  // v in the high one; fixed ones while the patch disable switch is set).
  // Without a bound vertex array, or for another type, a warning and
  // nothing drawn. Counts that are not positive, above the 255 the patch
  // words hold, or whose u x v control points do not fit the vertices (the
  // indices, when indexed) present draw nothing (reported once per array),
  // nor does a patch refused for its index array (see indexArrayDrawable).
  void drawPatch(IG_GFX_DRAW_PATCH type, int uCount, int vCount, unsigned int edgeFlags) override;
  // Stored, and sent as the division word (7 bits each) at the next flush.
  void setPatchDivision(int u, int v) override;
  void getPatchDivision(int& u, int& v) override;

  // --- Statistics ---
  // Statistic ids of the GFX group run below this.
  static constexpr int kStatisticIdCount = 62;
  // The ids of the statistics the context counts.
  enum Statistic : int {
    kStatVertices = 0,
    kStatPrimitives = 1,
    kStatTextureBinds = 2,
    kStatTextureBytes = 3,
    kStatFramesEnded = 4,
    kStatVerticalBlanks = 5,
    kStatFrameMicroseconds = 6,
    kStatDrawBatches = 10,
    kStatSubmitWaitMicroseconds = 14,
    kStatSubmittedBytes = 15,
    kStatListsSubmitted = 16,
    kStatFinishWaitMicroseconds = 22,
    kStatEndSceneMicroseconds = 23,
    kStatFlushes = 25,
    kStatCallbackRecords = 31,
    kStatFifoLists = 36,
    kStatFifoBytes = 39,
    kStatRenderListVertices = 49,
    kStatRenderListPrimitives = 50,
    kStatBlendedVertices = 51,
    kStatIndexedVertices = 52,
    kStatLightBuilds = 58,
    kStatClipperVertices = 60,
    kStatClipperPrimitives = 61,
  };
  // Adds `amount` to the counter of statistic `id`; ids outside the group:
  // nothing. Safe from the GE callbacks and the vertical-blank handler.
  static void addStatistic(int id, int64_t amount);
  // Counts `amount` of statistic `id` from the drawing thread alone (draws,
  // flushes): a plain add, published into the counter at each frame's end
  // and when the value is read, so that a draw pays no atomic.
  static void countStatistic(Statistic id, int64_t amount) { _pendingStatistics[id] += amount; }
  // Adds the counts made since the last publication to the counters
  // (drawing thread).
  static void publishStatistics();
  // The counter of statistic `id`, counts not yet published included
  // (drawing thread); 0 outside the group.
  static int64_t statisticValue(int id);
  // The enable byte of statistic `id` (submit reads 14 and 15); false
  // before the statistics are installed.
  static bool statisticEnabled(int id);
  // Installs the 24 statistics in the GFX group of the Core's statistics
  // context and keeps the group's enable bytes.
  void registerStatistics();
  // Lets go of the enable bytes.
  static void releaseStatistics();

  // --- Render destinations ---
  // A destination of the description's type and bits, its size cut to the
  // screen's: its handle, which becomes current for the queries without
  // touching the GE; -1 without a description or when the pool cannot grow.
  int createRenderDestination(const RenderDestinationDesc* description) override;
  // The current destination's handle, -1 when there is none.
  int getRenderDestination() override;
  // The record's words; handles not live answer 0 (type 0) and write nothing.
  IG_GFX_RENDERDESTINATION_TYPE getRenderDestinationType(int handle) override;
  void getRenderDestinationSize(int handle, int* width, int* height) override;
  int getRenderDestinationColorBits(int handle) override;
  int getRenderDestinationAlphaBits(int handle) override;
  int getRenderDestinationDepthBits(int handle) override;
  int getRenderDestinationStencilBits(int handle) override;
  float getRenderDestinationFloat(int handle) override;
  // The record of a live destination handle; null otherwise.
  RenderDestinationRecord* renderDestinationRecord(int handle);
  // The current destination's record; null when none is current.
  RenderDestinationRecord* currentRenderDestinationRecord();
  // Destroys the destination's textures (once the GE is done with them) and
  // frees the handle; handles not live are ignored.
  void destroyRenderDestination(int handle) override;
  // Nothing for the current destination or a handle not live. A texture
  // destination is set up (its textures made on first use); leaving a
  // texture destination for a screen destination binds the screen one;
  // between screen destinations nothing changes.
  void setRenderDestination(int handle) override;
  // Keeps the screen's viewport when a texture destination follows a screen
  // one; when *textureHandle is -1, makes the destination's textures and
  // stores the colour texture there (another handle is neither used nor
  // recorded: a destination without textures draws into the screen buffer
  // being drawn); then binds.
  void setupRenderDestination(int handle, int* textureHandle) override;
  // A new size, cut as at creation and to the textures already made, with
  // pixel count and stride to match: 1; 0 for a handle not live.
  int setRenderDestinationSize(int handle, int width, int height) override;
  // Copies the rectangle, cut to the destination and the texture, into the
  // texture at (destinationX, destinationY) by GE block transfer; the
  // texture gets video memory first when it has no level 0. -1 for either
  // position only gives it the memory. Every texture flag but the words'
  // is cleared. 1.
  int copyRenderDestinationToTexture(int destination, int texture, int sourceX, int sourceY, int width, int height,
                                     int destinationX, int destinationY) override;
  // Makes the image the part of the rectangle inside the destination, by GE
  // block transfer into the image's own buffer (when it owns one of width x
  // height x 4 bytes) or a buffer of the image pool, waiting for the GE:
  // RGBA_8888_32 from a 32-bit destination, else RGB_565_16. 1.
  int copyRenderDestinationToImage(int destination, igImage* image, int sourceX, int sourceY, int width,
                                   int height) override;
  // Makes the destination current and points the GE at it: colour and depth
  // buffers (its textures', else the screen's), pixel format, depth test,
  // screen offset and viewport (the texture's whole size, else the saved
  // screen viewport).
  void bindRenderDestination(int handle);
  // Flushes the state, then writes the GE words that copy width x height
  // pixels (32-bit for pixel format 3, else 16-bit) from (sourceX, sourceY)
  // of the source to (destinationX, destinationY) of the destination;
  // strides in pixels.
  void blockTransfer(const void* source, void* destination, int sourceStride, int destinationStride,
                     int32_t pixelFormat, int sourceX, int sourceY, int destinationX, int destinationY, int width,
                     int height);

  // --- Display-list ring ---
  // The ring's starting state, set by initialize: no lists yet, no GE
  // callbacks, one block of callback records.
  void initializeRing();
  // The tail list's next free word; command writers write words there.
  uint32_t* getWritePointer() { return reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(fifoTail()->write)); }
  // Stores the tail's write pointer; at or past the tail's limit the tail
  // is submitted at once.
  void setWritePointer(uint32_t* pointer) {
    FifoList* tail = fifoTail();
    tail->write = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
    if (tail->write >= tail->limit) submit();
  }
  // Makes room for `bytes` more bytes in the tail (submitting it when short).
  // Answers 1.
  int reserve(uint32_t bytes) {
    const FifoList* tail = fifoTail();
    if (tail->end - tail->write <= bytes + 12) makeRoom(bytes);
    return 1;
  }
  // reserve's way when the tail is short.
  void makeRoom(uint32_t bytes);
  // Closes the tail with finish and end words and hands it on to the GE (or
  // holds it back while a pre-enqueue check refuses): its sequence number.
  // Blocks while the ring is full.
  uint32_t submit();
  // Returns once the GE has finished list `sequence`; submits first when
  // that list is the tail, or, with `flushFirst`, when it is the only list
  // outstanding.
  void waitForSequence(uint32_t sequence, bool flushFirst);
  // Submits the tail when it holds a command and waits until the GE has
  // finished everything submitted.
  void finish();
  // A callback record from the free list (a new block when it is empty).
  FifoCallback* allocateCallbackRecord();
  // Puts `record` at the front of `list`'s pre-enqueue chain.
  void addPreEnqueueCallback(FifoList* list, FifoCallback* record);
  // Adds `_fifoListCount` lists to the ring, right after the tail (the first
  // block makes the ring and its tail).
  void allocateListBlock();
  // Adds `_fifoCallbackListCount` records to the callback free list.
  void allocateCallbackBlock();
  // Frees every list block and buffer of the ring, each once.
  void freeAllLists();
  // Frees every block of callback records, each once.
  void freeAllCallbackBlocks();
  // Installs (and removes) the GE finish and signal callbacks.
  void installGeCallbacks();
  void removeGeCallbacks();
  // The GE finish (type 0) and signal (type 1) callbacks and the vertical
  // blank (type 2) in interrupt context.
  void dispatchInterrupt(int type, int id);
  // --- Frame cycle ---
  // A frame: beginScene, clears and draws, endScene. endScene submits the
  // frame, waits while the frames-ahead ring is full, and holds the next
  // frame's first list back until this frame is on screen.
  void beginScene() override;
  void endScene() override;
  // Submits everything written and waits until the GE has finished it.
  void flush() override;
  // Clears the current viewport: flags 1 colour (with alpha and stencil), 2
  // depth, 4 alpha and stencil.
  void clear(int flags) override;
  // Chooses the prebuilt clear list's shape and rebuilds it for the current
  // clear colour.
  void setClearType(IG_GFX_CLEARRENDERDESTINATION_TYPE_PSP type);
  // Whether a clear may call the prebuilt list: the clear values it was built
  // for and a viewport covering a screen destination.
  void updateClearUseBuiltIn();
  // Installs (and removes) the vertical-blank handler: sub-interrupt 0 of
  // the vertical blank, which counts the blank, flips and enqueues.
  void installVblankHandler();
  void removeVblankHandler();
  // Shows the oldest pending frame once the GE has finished it (at most one
  // swap per call). Interrupt context.
  void flip();

  FifoList* fifoTail() const { return static_cast<FifoList*>(_pFifoListTail); }
  FifoList* fifoHead() const { return static_cast<FifoList*>(_pFifoListHead); }

 private:
  // Hands held-back lists to the GE in ring order until a pre-enqueue check
  // refuses. Interrupts masked.
  void enqueueScan();
  // After a submission, interrupts masked: moves the tail on; answers the
  // sequence to wait for when the ring is full, else 0.
  uint32_t advanceTail();
  // Waits on the semaphore until the GE has finished `sequence`.
  void waitUntilFinished(uint32_t sequence);
  // Writes the prebuilt clear list for `_clearType` and `_clearColor`.
  void buildClearList();

 public:
  // --- End of display-list ring ---
  // Reflected fields, in memory order (the field table gives their
  // registration order).
  int32_t _vblankCount;
  uint32_t _syncSemaphore;
  uint32_t _syncSequence;
  bool _textureMatrixEmulation;
  Math::igBox* _guardBandFrustum;
  float _guardBandFrustumOffsetRadians;
  int32_t _pixelFormat;
  void* _pBufList;
  int32_t _currentBuf;
  igPSPVertexArray1_1* _pVertexArray;
  igIndexArray* _pIndexArray;
  igPrimLengthArray* _pStripLengthArray;
  uint32_t _currentColor;
  void* _pLightList;
  void* _pTextureList;
  void* _pRenderLists;
  IG_GFX_RENDER_MODE _renderMode;
  int32_t _currentDListHandle;
  bool _dlistFailed;
  void* _pActiveLightList[4];
  bool _bRefreshLights;
  int32_t _pActiveLightListCount;
  void* _pCurrentMaterial;
  int32_t _currentTex;
  bool _lockFifoList;
  bool _fifoInVram;
  bool _renderListInVram;
  int32_t _fifoSize;
  int32_t _fifoListCount;
  void* _pFifoListHead;
  void* _pFifoListTail;
  void* _pFifoListEnqueue;
  void* _pFifoListSavedTail;
  int32_t _fifoCallbackListCount;
  void* _pFifoFreeCallbackListHead;
  int32_t _iVideoSwapInterval;
  uint32_t _currentFifoEnqueueSequence;
  uint32_t _currentFifoHeadSequence;
  uint32_t _currentFifoTailSequence;
  int32_t _vramAddr[3];
  void* _frameBufferAddr[3];
  int32_t _frameBufferIndex;
  int32_t _swapFifoSequenceCount;
  int32_t _swapFifoSequenceHeadIndex;
  int32_t _swapFifoSequenceTailIndex;
  void* _swapFifoSequence;
  Math::igVec4f _sceneAmbient;
  bool _materialSpecularState;
  bool _bInsideDrawingFrame;
  uint8_t _cBackBufferSwapIndex;
  uint8_t _cBackBufferDrawIndex;
  float _fogNear;
  float _fogFar;
  uint32_t _fogColor;
  uint32_t _stencilRef;
  uint32_t _stencilMask;
  IG_GFX_STENCIL_FUNCTION _stencilFunc;
  IG_GFX_STENCIL_OPERATION _stencilSFail;
  IG_GFX_STENCIL_OPERATION _stencilZFail;
  IG_GFX_STENCIL_OPERATION _stencilZPass;
  uint32_t _clearColor;
  uint32_t _clearStencil;
  float _clearDepth;
  bool _clearUseBuiltIn;
  uint32_t _clearUseBuiltInColor;
  float _alphaTestRef;
  IG_GFX_ALPHA_FUNCTION _alphaTestFunc;
  IG_GFX_DEPTH_TEST_FUNCTION _depthTestFunc;
  uint32_t _viewportX;
  uint32_t _viewportY;
  uint32_t _viewportW;
  uint32_t _viewportH;
  uint32_t _mainViewportX;
  uint32_t _mainViewportY;
  uint32_t _mainViewportW;
  uint32_t _mainViewportH;
  float _viewportNear;
  float _viewportFar;
  float _polygonOffset;
  uint32_t _scissorX;
  uint32_t _scissorY;
  uint32_t _scissorW;
  uint32_t _scissorH;
  bool _colorMaskR;
  bool _colorMaskG;
  bool _colorMaskB;
  bool _colorMaskA;
  IG_GFX_SHADING_MODE _shadingMode;
  IG_GFX_TEXTURE_FUNCTION_PSP _texStageFunc;
  int32_t _texCoordSource;  // an IG_GFX_TEXTURE_COORD_SOURCE_PSP value
  int32_t _texCoordIndex;
  float _globalSpriteSize;
  Math::igVec2f _currentTexStageOffset;
  Math::igVec2f _currentTexStageScale;
  Math::igVec3f _currentVertexOffset;
  Math::igVec3f _currentVertexScale;
  void* _currentVertScaleOffsetMatrix;
  void* _currentTexScaleOffsetMatrix;
  IG_GFX_BLENDING_FUNCTION _blendSrcMode;
  IG_GFX_BLENDING_FUNCTION _blendDestMode;
  Utils::igMatrixStack* _projMat;
  Utils::igMatrixStack* _mvMat;
  Utils::igMatrixStack* _texMat;
  Utils::igMatrixStack* _viewMat;
  Math::igVolumeList* _volumeList;
  Utils::igIntStack* _volumePopAddrStack;
  void* _renderVolumePopAddr;
  uint32_t _stateBits;
  IG_GFX_BLENDING_EQUATION _blendEquation;
  uint32_t _transformBufferCount;
  bool _clippingState;
  uint32_t _frameBufferTexture[3];
  IG_GFX_RENDERLIST_MODE_PSP _renderlistMode;
  alignas(8) uint64_t _ditherMatrix;
  uint32_t _dirtyState;
  IG_GFX_MIPMAP_METHOD_PSP _mipmapMode;
  float _mipmapSlope;
  float _mipmapOffset;
  uint32_t _texStageColor;
  IG_GFX_CLEARRENDERDESTINATION_TYPE_PSP _clearType;
  void* _clearBuffer;
  int32_t _tempClipperVertexSize;
  int32_t _tempClipperOutputDataSize;
  int32_t _tempClipperOutputCmdSize;
  void* _clipper;
  // --- Display-list ring (not reflected) ---
  // Callback id of the installed GE callbacks; -1 when none.
  int32_t _geCallbackId;
  // --- End of display-list ring (not reflected) ---

  // --- Statistics (not reflected) ---
  // The counters, by statistic id, one set for the program.
  alignas(8) static int64_t _statisticCounters[kStatisticIdCount];
  // The drawing thread's counts since the last publication.
  static int64_t _pendingStatistics[kStatisticIdCount];
  // The GFX group's enable bytes, with a reference; null before
  // registerStatistics.
  static Core::igBoolList* _statisticEnableFlags;
};

// The configured context, which the GE callbacks and the vertical-blank
// handler reach; null before configure and after release.
extern igPSPVisualContext* gPSPVisualContext;

// Answers `context` as a console context; null when it is null or of
// another kind (an extension may be asked for by any context).
igPSPVisualContext* consoleContext(Core::igContext* context);

}  // namespace Gap::Gfx
