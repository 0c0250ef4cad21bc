/*
 * Copies vertices between separate arrays and one interleaved buffer, in both directions. Each
 * function first decides from the layout's type word and the non-null arrays which components take
 * part, then walks the vertices by stride. The copy sizes are fixed at 12, 12, 4 and 8 bytes, so
 * the layout must use floats and 8888 colours, as those of computeLayout do; smaller components
 * would be overrun.
 */
#include "engine/gfx/psp/igGEVertexPacking.h"

#include <cstring>

namespace Gap::Gfx {

void packVertices(uint8_t* buffer, uint32_t count, const igGEVertexLayout& layout, const igGEVertexComponents& source) {
  const igGEComponentSizes sizes = getComponentSizes(layout.type);
  const bool position = sizes.size[kGEPosition] && source.positions;
  const bool normal = sizes.size[kGENormal] && source.normals;
  const bool colour = sizes.size[kGEColour] && source.colours;
  const bool texture = sizes.size[kGETexture] && source.texCoords;
  const uint32_t slots = geWeightCount(layout.type);
  const bool weights = slots > 0 && source.weights;
  for (uint32_t v = 0; v < count; ++v) {
    uint8_t* vertex = buffer + static_cast<size_t>(v) * layout.stride;
    if (position) std::memcpy(vertex + layout.offset[kGEPosition], source.positions + 3 * v, 12);
    if (normal) std::memcpy(vertex + layout.offset[kGENormal], source.normals + 3 * v, 12);
    if (colour) std::memcpy(vertex + layout.offset[kGEColour], source.colours + v, 4);
    if (texture) std::memcpy(vertex + layout.offset[kGETexture], source.texCoords + 2 * v, 8);
    if (weights) {
      // Weights are gathered here by matrix number, since the GE vertex has no index bytes. With
      // six slots, weights 0.75 and 0.25 with indices 4 and 1 become 0, 0.25, 0, 0, 0.75, 0. If
      // two weights name the same slot, the later one replaces the earlier.
      float slot[kGEMaxWeights] = {};
      for (uint32_t w = 0; w < source.weightCount; ++w) {
        const float weight = source.weights[v * source.weightCount + w];
        const uint32_t at = source.indices && w < source.indexCount ? source.indices[v * source.indexCount + w] : w;
        if (weight > 0.0f && at < slots) slot[at] = weight;
      }
      std::memcpy(vertex + layout.offset[kGEWeight], slot, 4 * slots);
    }
  }
}

void unpackVertices(const uint8_t* buffer, uint32_t count, const igGEVertexLayout& layout,
                    const igGEVertexComponents& target) {
  const igGEComponentSizes sizes = getComponentSizes(layout.type);
  const bool position = sizes.size[kGEPosition] && target.positions;
  const bool normal = sizes.size[kGENormal] && target.normals;
  const bool colour = sizes.size[kGEColour] && target.colours;
  const bool texture = sizes.size[kGETexture] && target.texCoords;
  const bool weights = geWeightCount(layout.type) > 0 && target.weights;
  for (uint32_t v = 0; v < count; ++v) {
    const uint8_t* vertex = buffer + static_cast<size_t>(v) * layout.stride;
    if (position) std::memcpy(target.positions + 3 * v, vertex + layout.offset[kGEPosition], 12);
    if (normal) std::memcpy(target.normals + 3 * v, vertex + layout.offset[kGENormal], 12);
    if (colour) std::memcpy(target.colours + v, vertex + layout.offset[kGEColour], 4);
    if (texture) std::memcpy(target.texCoords + 2 * v, vertex + layout.offset[kGETexture], 8);
    // Slots are copied in order, zeros included, and those past target.weightCount are dropped.
    if (weights)
      std::memcpy(target.weights + v * target.weightCount, vertex + layout.offset[kGEWeight], 4 * target.weightCount);
    if (target.indices)
      for (uint32_t k = 0; k < target.indexCount; ++k)
        target.indices[v * target.indexCount + k] = static_cast<uint8_t>(k);
  }
}

}  // namespace Gap::Gfx
