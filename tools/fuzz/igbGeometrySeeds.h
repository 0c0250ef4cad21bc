// Seed objects of the IGB reader's fuzz harness that hold graphics
// geometry: a vertex array with every kind of component, index arrays of
// the three widths, strip lengths, a vertex array 2 with its vertex data,
// a sprite array, and one list holding them all. Each is made through the
// engine's own classes (as a scene file would hold them) and handed to the
// caller, who writes and releases it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray1_1.h"
#include "engine/gfx/geometry/igSpriteArray2.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/gfx/geometry/igVertexFormat.h"
#include "engine/math/igMathLists.h"

namespace fuzzseed::geometry {

using namespace Gap;

constexpr unsigned int kVertices = 6;

// A vertex array of positions, normals, colours, two weights with their
// indices and two texture sets (the console class: written in component
// form).
inline Core::igObject* vertexArray() {
  auto* array =
      static_cast<Gfx::igVertexArray1_1*>(Core::igMetaObject::createInstance(Gfx::igVertexArray1_1::getClassMeta()));
  if (!array) return nullptr;
  Gfx::igVertexFormat format{};
  format._value = Gfx::igVertexFormat::kPositions | Gfx::igVertexFormat::kNormals | Gfx::igVertexFormat::kColors;
  format.setWeightCount(2);
  format.setIndexCount(2);
  format.setTextureSetCount(2);
  array->configureFormat(&format, kVertices, 0);
  for (unsigned int v = 0; v < kVertices; ++v) {
    const float f = static_cast<float>(v);
    array->setPosition(v, Math::igVec3f(f, f + 0.5f, -f));
    array->setNormal(v, Math::igVec3f(0.0f, 1.0f, 0.0f));
    array->setColor(v, 0xFF000000u | (v * 0x102030u));
    array->setBlendWeight(0, v, 0.25f);
    array->setBlendWeight(1, v, 0.75f);
    array->setTextureCoord(0, v, Math::igVec2f{f / kVertices, 1.0f - f / kVertices});
    array->setTextureCoord(1, v, Math::igVec2f{0.5f, f});
  }
  return array;
}

// Indices 0 to 5 at the width given.
inline Core::igObject* indexArray(Gfx::IG_GFX_INDEX_DATA_SIZE size) {
  auto* array = static_cast<Gfx::igIndexArray*>(Core::igMetaObject::createInstance(Gfx::igIndexArray::getClassMeta()));
  if (!array) return nullptr;
  array->configure(kVertices, 0, size);
  for (unsigned int i = 0; i < kVertices; ++i) array->setIndex(i, kVertices - 1 - i);
  return array;
}

// Two strips of 4 and 2 vertices.
inline Core::igObject* stripLengths() {
  auto* lengths = static_cast<Gfx::igPrimLengthArray1_1*>(
      Core::igMetaObject::createInstance(Gfx::igPrimLengthArray1_1::getClassMeta()));
  if (!lengths) return nullptr;
  lengths->configure(2, 32);
  lengths->setLength(0, 4);
  lengths->setLength(1, 2);
  return lengths;
}

// Vertex data of the type and index over `list` (which it takes).
inline Gfx::igVertexData* vertexData(Gfx::IG_VERTEX_COMPONENT_TYPE type, unsigned int index, Core::igDataList* list,
                                     unsigned int componentSize) {
  auto* data = static_cast<Gfx::igVertexData*>(Core::igMetaObject::createInstance(Gfx::igVertexData::getClassMeta()));
  if (!data) {
    Core::igObject::releaseIfSet(list);
    return nullptr;
  }
  data->_data = list;
  data->_componentType = type;
  data->_componentIndex = index;
  data->_componentSize = componentSize;
  return data;
}

template <class List, class Element>
List* listOf(const std::vector<Element>& elements, int elementSize) {
  List* list = List::instantiateFromPool(nullptr);
  if (list) list->appendArraySized(static_cast<int>(elements.size()), elements.data(), elementSize);
  return list;
}

// Positions, colours, texture coordinates and sizes of `count` elements
// appended to `objects`.
inline void appendVertexData(Core::igObjectList* objects, unsigned int count, bool sizes) {
  std::vector<Math::igVec3f> positions;
  std::vector<unsigned int> colours;
  std::vector<Math::igVec2f> coords;
  std::vector<float> radii;
  for (unsigned int v = 0; v < count; ++v) {
    const float f = static_cast<float>(v);
    positions.push_back(Math::igVec3f(f, 2.0f * f, 1.0f));
    colours.push_back(0xFF00FF00u + v);
    coords.push_back(Math::igVec2f{f / count, 0.5f});
    radii.push_back(0.5f + f);
  }
  Gfx::igVertexData* made[] = {
      vertexData(Gfx::IG_VERTEX_COMPONENT_POSITION, 0, listOf<Math::igVec3fList>(positions, 12), 3),
      vertexData(Gfx::IG_VERTEX_COMPONENT_COLOR, 0, listOf<Core::igUnsignedIntList>(colours, 4), 1),
      vertexData(Gfx::IG_VERTEX_COMPONENT_TEXCOORD, 0, listOf<Math::igVec2fList>(coords, 8), 2),
      sizes ? vertexData(Gfx::IG_VERTEX_COMPONENT_SIZE, 0, listOf<Core::igFloatList>(radii, 4), 1) : nullptr,
  };
  for (Gfx::igVertexData* data : made) {
    if (!data) continue;
    objects->append(data);
    data->release();
  }
}

inline Core::igObject* vertexArray2() {
  auto* array =
      static_cast<Gfx::igVertexArray2*>(Core::igMetaObject::createInstance(Gfx::igVertexArray2::getClassMeta()));
  if (array && array->_objList) appendVertexData(array->_objList, kVertices, false);
  return array;
}

inline Core::igObject* spriteArray() {
  auto* array =
      static_cast<Gfx::igSpriteArray2*>(Core::igMetaObject::createInstance(Gfx::igSpriteArray2::getClassMeta()));
  if (array && array->_objList) appendVertexData(array->_objList, 3, true);
  return array;
}

// The seed objects by name (null where one cannot be made).
inline std::vector<std::pair<std::string, Core::igObject*>> objects() {
  std::vector<std::pair<std::string, Core::igObject*>> made = {
      {"vertex_array", vertexArray()},
      {"index_array_8", indexArray(Gfx::IG_GFX_INDEX_SIZE_8_BIT)},
      {"index_array_16", indexArray(Gfx::IG_GFX_INDEX_SIZE_16_BIT)},
      {"index_array_32", indexArray(Gfx::IG_GFX_INDEX_SIZE_32_BIT)},
      {"strip_lengths", stripLengths()},
      {"vertex_array_2", vertexArray2()},
      {"sprite_array", spriteArray()},
  };
  // One list holding one of each, as a geometry node's file does.
  auto* all = Core::igObjectList::instantiateFromPool(nullptr);
  if (all) {
    for (auto& [name, object] : made)
      if (object) all->append(object);
  }
  made.push_back({"geometry", all});
  return made;
}

}  // namespace fuzzseed::geometry
