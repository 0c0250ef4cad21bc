// The vertex format word of a vertex array, and the access record through
// which a component of a vertex array is locked.
#pragma once

#include <cstdint>

namespace Gap::Gfx {

// Which components the vertices of an array have, and how many:
//   bit 0 positions (3 floats), bit 1 normals (3 floats), bit 2 colours (one
//   packed word, layout 1), bits 4-7 blend weights per vertex, bits 8-11 blend
//   indices per vertex, bits 16-19 texture coordinate sets (2 floats each),
//   bits 20-21 point-sprite size mode (0 none, 1 one float, 2 two floats),
//   bit 22 binormals, bit 23 tangents (3 floats each), bit 24 a vertex scalar
//   (one float). Other bits are 0.
struct igVertexFormat {
  static constexpr uint32_t kPositions = 0x1;
  static constexpr uint32_t kNormals = 0x2;
  static constexpr uint32_t kColors = 0x4;
  static constexpr uint32_t kBinormals = 0x400000;
  static constexpr uint32_t kTangents = 0x800000;
  static constexpr uint32_t kVertexScalar = 0x1000000;
  static constexpr int kWeightShift = 4;
  static constexpr int kIndexShift = 8;
  static constexpr int kTextureShift = 16;
  static constexpr int kSpriteShift = 20;

  uint32_t _value = 0;

  bool hasPositions() const { return (_value & kPositions) != 0; }
  bool hasNormals() const { return (_value & kNormals) != 0; }
  bool hasColors() const { return (_value & kColors) != 0; }
  bool hasBinormals() const { return (_value & kBinormals) != 0; }
  bool hasTangents() const { return (_value & kTangents) != 0; }
  bool hasVertexScalar() const { return (_value & kVertexScalar) != 0; }
  unsigned int getWeightCount() const { return (_value >> kWeightShift) & 0xF; }
  unsigned int getIndexCount() const { return (_value >> kIndexShift) & 0xF; }
  unsigned int getTextureSetCount() const { return (_value >> kTextureShift) & 0xF; }
  unsigned int getSpriteMode() const { return (_value >> kSpriteShift) & 0x3; }

  void setWeightCount(unsigned int n) { setField(kWeightShift, 0xF, n); }
  void setIndexCount(unsigned int n) { setField(kIndexShift, 0xF, n); }
  void setTextureSetCount(unsigned int n) { setField(kTextureShift, 0xF, n); }
  void setSpriteMode(unsigned int mode) { setField(kSpriteShift, 0x3, mode); }

 private:
  void setField(int shift, uint32_t mask, unsigned int n) {
    _value = (_value & ~(mask << shift)) | ((n & mask) << shift);
  }
};
static_assert(sizeof(igVertexFormat) == 4, "one 32-bit word");

// The record of lockComponent and unlockComponent: seven 32-bit words. The
// caller fills the first four; the lock fills the data pointer and stride,
// replaces a vertex count of 0 by the vertices from the first one to the end,
// and clears the spare word. Element i of a locked range lies at the data
// pointer plus i x stride.
struct igVertexComponentAccess {
  // Component type codes; other codes leave the data pointer as it was.
  enum : uint32_t {
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    kTextureCoord = 3,
    kBlendWeight = 4,
    kBlendIndex = 5,
    kBinormal = 7,
    kTangent = 8,
  };

  // Which blend weight, blend index or texture set (0 for the others).
  uint32_t _componentIndex = 0;
  uint32_t _componentType = 0;
  uint32_t _firstVertex = 0;
  uint32_t _vertexCount = 0;
  void* _data = nullptr;
  uint32_t _stride = 0;
  uint32_t _spare = 0;

  void* getElement(unsigned int i) const { return static_cast<char*>(_data) + i * _stride; }
};
static_assert(sizeof(igVertexComponentAccess) == 28, "seven 32-bit words");

}  // namespace Gap::Gfx
