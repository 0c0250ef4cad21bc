// Vertex data: one component of a stream-based vertex array (positions,
// normals, colours, one texture set, blend weights, sprite sizes ...) held
// as a typed data list of any suitable element type.
#pragma once

#include "engine/core/object/igDataList.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/gfx/geometry/igVertexDataEnums.h"
#include "engine/math/igVec4f.h"

namespace Gap::Gfx {

class igVertexData : public Core::igNamedObject {
  IG_DECLARE_META(igVertexData)

 public:
  // --- Reflected fields, in registration order (= memory order) -------------

  // One list element per vertex, or `_componentSize` elements per vertex
  // for scalar lists.
  Core::igDataList* _data;
  IG_VERTEX_COMPONENT_TYPE _componentType;
  // Which texture set, weight set and so on.
  unsigned int _componentIndex;
  // Scalars per vertex when `_data` is a scalar list.
  unsigned int _componentSize;
  // The caller's tag, usable as a search key.
  int _userID;
  // Fraction bits, scale and offset of fixed-point data.
  unsigned int _componentFraction;
  Math::igVec4f _componentFractionScale;
  Math::igVec4f _componentFractionOffset;
  // A search key.
  bool _abstract;
  // -1: not compressed.
  int _compressionType;
  // Not persistent: set by every write access; the platform stream
  // recompiles dirty data.
  bool _dirty;
};

class igVertexDataList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igVertexDataList)

 public:
  igVertexData* get(int index) const { return static_cast<igVertexData*>(igObjectList::get(index)); }
};

}  // namespace Gap::Gfx
