// Moving a vertex array's components between their separate arrays and the
// GE's interleaved vertices of a vertex-array layout (float positions,
// normals, texture coordinates and weights, 8888 colours).
#pragma once

#include <cstdint>

#include "engine/gfx/psp/igGEVertexLayout.h"

namespace Gap::Gfx {

// The separate arrays of `count` vertices; a null array is skipped.
struct igGEVertexComponents {
  float* positions = nullptr;   // 3 floats a vertex
  float* normals = nullptr;     // 3 floats a vertex
  uint32_t* colours = nullptr;  // one packed colour a vertex
  float* texCoords = nullptr;   // texture set 0, 2 floats a vertex
  float* weights = nullptr;     // weightCount floats a vertex
  uint8_t* indices = nullptr;   // indexCount blend indices a vertex
  uint32_t weightCount = 0;
  uint32_t indexCount = 0;
};

// Writes the components into `buffer` (count x layout.stride bytes) at the
// layout's offsets. A layout with weights gets every vertex's weight slots
// cleared, then each weight w above 0 stored in the slot of its blend index
// (the slot w when the vertex has no index w); a slot the layout does not
// carry is skipped.
void packVertices(uint8_t* buffer, uint32_t count, const igGEVertexLayout& layout, const igGEVertexComponents& source);

// The inverse for the components present in both: copies positions,
// normals, colours, texture set 0 and the layout's weights (target.weightCount
// a vertex, which must not exceed the layout's) out of `buffer`; target
// indices, when given, become the slot numbers.
void unpackVertices(const uint8_t* buffer, uint32_t count, const igGEVertexLayout& layout,
                    const igGEVertexComponents& target);

}  // namespace Gap::Gfx
