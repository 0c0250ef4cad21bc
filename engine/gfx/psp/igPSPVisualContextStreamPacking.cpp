// What a compiled vertex stream keeps of its vertex data: the components its
// GE buffer does not hold, and the undeformed copies the processor skins from.
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/gfx/psp/igGEVertexLayout.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

namespace {

// Whether the GE buffer of type word `type` holds the component, as the
// stream's packing put it there (index 0 of each kind).
bool heldByType(const igVertexData* data, uint32_t type) {
  if (data->_componentIndex != 0) return false;
  const igGEComponentSizes sizes = getComponentSizes(type);
  switch (data->_componentType) {
    case IG_VERTEX_COMPONENT_POSITION:
      return sizes.size[kGEPosition] != 0;
    case IG_VERTEX_COMPONENT_NORMAL:
      return sizes.size[kGENormal] != 0;
    case IG_VERTEX_COMPONENT_COLOR:
      return sizes.size[kGEColour] != 0;
    case IG_VERTEX_COMPONENT_TEXCOORD:
      return sizes.size[kGETexture] != 0;
    case IG_VERTEX_COMPONENT_WEIGHT:
    case IG_VERTEX_COMPONENT_INDEX:
      return geWeightCount(type) != 0;
    default:
      return false;
  }
}

}  // namespace

void igPSPVisualContext::dropPackedComponents(igPSPVertexStream* stream, uint32_t type) {
  igVertexDataList* list = stream ? stream->_vertexDataList : nullptr;
  if (!list) return;
  bool weighted = false;
  for (int i = 0; i < list->getCount() && !weighted; ++i) {
    const igVertexData* data = list->get(i);
    weighted = data && data->_componentType == IG_VERTEX_COMPONENT_WEIGHT && data->_componentIndex == 0;
  }
  const bool software = weighted && geWeightCount(type) == 0;
  for (int i = list->getCount() - 1; i >= 0; --i) {
    igVertexData* data = list->get(i);
    if (!data || !heldByType(data, type)) continue;
    const IG_VERTEX_COMPONENT_TYPE kind = data->_componentType;
    if (!software || (kind != IG_VERTEX_COMPONENT_POSITION && kind != IG_VERTEX_COMPONENT_NORMAL)) {
      list->removeRange(i, 1);
      continue;
    }
    // The array shares its data objects with the list: the marked entry is
    // a copy over the same data, leaving the array's entry as it is.
    Core::igSmartPointer<Core::igObject> copy = data->createCopyInPoolRef(stream->getMemoryPool(), 0);
    if (!copy) {
      // Without the copy the processor cannot skin: the GE draws the
      // undeformed buffer.
      list->removeRange(i, 1);
      continue;
    }
    static_cast<igVertexData*>(copy.get())->_componentIndex = igPSPVertexStream::kUndeformedComponent;
    list->set(i, copy.get());
  }
}

}  // namespace Gap::Gfx
