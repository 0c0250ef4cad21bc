// The console's vertex array, created for both generic vertex array classes:
// positions, normals, colours, texture set 0 and (when the GE blends them)
// weights live interleaved in one GE vertex buffer. It is written to files as
// an igVertexArray1_1 in the component form and packed again after reading.
#pragma once

#include <cstdint>

#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/psp/igGEVertexLayout.h"

namespace Gap::Math {
struct igMatrix44f;
}

namespace Gap::Gfx {

class igPSPVertexArray1_1 : public igVertexArray1_1 {
  IG_DECLARE_META(igPSPVertexArray1_1)

 public:
  // Waits until the GE has finished the last display list that drew the
  // array (`_iSequence`), then frees the GE buffers, the scale matrices, the
  // blend blocks, the component arrays and the component table; the array
  // has no vertices.
  void userRelease() override;
  // Brings a packed array into the component form for writing: the GE
  // vertices are copied out into the component arrays (the GE's weights, one
  // blend index a weight slot) and the GE buffers freed.
  void userSetWriteProxy(Core::igMetaObject* meta) override;
  // Packs an array read in the component form (converting the stored form of
  // igVertexArray first) into GE vertices. An array whose blocks do not hold
  // what its counts say, or whose GE buffer cannot be allocated, is emptied.
  void userReadMemory(Core::igMetaObject* meta) override;
  // A copy frees the scale matrices the array held and makes its own
  // instead of sharing the source's.
  void userShallowCopy(Core::igObject* source) override;
  void userDeepCopy(Core::igObject* source) override;

  // The component table, the GE buffer (and a buffer of the texture sets
  // after the first) and, when the GE does not carry the weights, the blend
  // blocks: the bytes allocated. 0, and the array unchanged, when it already
  // has vertices, count is 0, or an allocation fails. With usage flag 4 the
  // data cache is written back.
  int configureFormat(const igVertexFormat* format, unsigned int count, unsigned int usage) override;
  // Hands out the plain address of the component: positions, normals,
  // colours, texture set 0 (whatever the set asked) and GE-carried weights
  // inside the GE vertices with their stride; weights and indices of the
  // blend blocks with 4 x weightCount or indexCount; binormals and tangents of
  // the component table with 12. Null when the array has no such storage.
  // The flag word is not read. With usage flag 4 (an array the GE may read
  // while it is written) the lock first waits until the GE has finished
  // display list `_iSequence`, and answers the uncached view (bit 30).
  void lockComponent(igVertexComponentAccess* access, int flag) override;
  // Writes back the whole data cache, unless usage flag 4 made the lock
  // write through the uncached view.
  void unlockComponent(igVertexComponentAccess* access, int flag) override;

  void setPosition(unsigned int vertex, const Math::igVec3f& position) override;
  void getPosition(unsigned int vertex, Math::igVec3f* position) override;
  float* getPositionPointer(unsigned int vertex) override;
  void setNormal(unsigned int vertex, const Math::igVec3f& normal) override;
  void getNormal(unsigned int vertex, Math::igVec3f* normal) override;
  float* getNormalPointer(unsigned int vertex) override;
  void setColor(unsigned int vertex, uint32_t color) override;
  void setColorVec4(unsigned int vertex, const Math::igVec4f& color) override;
  uint32_t getColor(unsigned int vertex) override;
  void getColorVec4(unsigned int vertex, Math::igVec4f* color) override;
  // The blend block when there is one, else weight slot `weight` of the GE vertex.
  void setBlendWeight(unsigned int weight, unsigned int vertex, float value) override;
  float getBlendWeight(unsigned int weight, unsigned int vertex) override;
  // The blend block when there is one; else the GE applies weight k to
  // matrix k: set does nothing and get answers the slot.
  void setBlendIndex(unsigned int slot, unsigned int vertex, unsigned char index) override;
  unsigned char getBlendIndex(unsigned int slot, unsigned int vertex) override;
  // Texture set 0 of the GE vertex, whatever the set asked.
  void setTextureCoord(unsigned int set, unsigned int vertex, const Math::igVec2f& coord) override;
  void getTextureCoord(unsigned int set, unsigned int vertex, Math::igVec2f* coord) override;
  float* getTextureCoordPointer(unsigned int set, unsigned int vertex) override;

  // The layout of the GE vertices (type 0 while there are none).
  igGEVertexLayout getGELayout() const;

  // --- Reflected fields, in registration order --------------------------------
  uint32_t _type;
  uint16_t _stride;
  // Byte offsets of weights, texture coordinates, colour, normal, position.
  uint16_t _offset[5];
  float _texScale;
  float _vertScale;
  uint8_t* _vbuffer;
  // Texture sets 1 and on, one set after the other, 8 bytes a vertex.
  uint8_t* _extraTexCoordBuffer;
  // Display list that last drew the array: a draw stores currentGESequence()
  // here (igGESequenceWait.h); locks with usage flag 4 and the release wait for it.
  int _iSequence;
  bool _softwareSkinning;
  Math::igMatrix44f* _vertScaleOffsetMatrix;
  Math::igMatrix44f* _texScaleOffsetMatrix;

 private:
  uint8_t* component(unsigned int vertex, int which) const { return _vbuffer + vertex * _stride + _offset[which]; }
  void setGELayout(const igGEVertexLayout& layout);
  // Makes the scale matrices the scales ask for: false when one cannot be allocated.
  bool makeScaleMatrices();
  void freeScaleMatrices();
  // After a copy: frees the matrices the array held before and makes its
  // own when the source has any.
  void takeOwnScaleMatrices(const igPSPVertexArray1_1* source);
  void freeGEBuffers();
  // Frees every component array, the blend blocks and the table.
  void freeComponentTable();
  // Whether every block the counts name holds what they say.
  bool blocksMatchCounts();
  // Packs the component form: false when the GE buffers cannot be allocated.
  bool pack();
  void unpack();
  // Releases everything and leaves an empty array.
  void empty();
};

}  // namespace Gap::Gfx
