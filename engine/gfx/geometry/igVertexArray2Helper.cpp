/*
 * Reads and writes single vertex components inside the typed lists of a stream-based vertex array,
 * and copies whole vertices into it from a component-form array. An access finds the vertex data
 * by component type and index, takes its list and computes the element's address. Setters mark the
 * data dirty, then check the range and drop a write outside it, whereas the pointer getters leave
 * the range to the caller. The static functions are handed an array; the sprite-size functions and
 * copyVertex work on `_vertexArray`.
 */
#include "engine/gfx/geometry/igVertexArray2Helper.h"

#include <cstdint>
#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igMathLists.h"

namespace Gap::Gfx {

using namespace Core;
using Math::igVec2f;
using Math::igVec3f;

namespace {

igVertexData* findComponentData(igVertexArray2* array, IG_VERTEX_COMPONENT_TYPE type, unsigned int index) {
  return array ? array->findVertexData(type, index) : nullptr;
}

// The data's list, the data marked dirty first; null without data.
igDataList* writtenList(igVertexData* data) {
  if (!data) return nullptr;
  // Marked before the caller checks class and range, so a write that is then dropped leaves the
  // flag set too.
  data->_dirty = true;
  return data->_data;
}

igDataList* readList(igVertexData* data) { return data ? data->_data : nullptr; }

// True when the list is not empty and holds element `element`.
bool listHolds(igDataList* list, uint64_t element) {
  // The sign of the count is tested first, since a negative one would turn into a huge limit in
  // the unsigned comparison. A count of 4 admits elements 0 to 3.
  return list && list->getCount() > 0 && element < static_cast<uint64_t>(list->getCount());
}

template <class List>
bool listIs(igDataList* list) {
  return list && list->isOfType(List::getClassMeta());
}

// Checks nothing: the caller answers for the list, the range and the element size. Element 5 of
// size 12 starts at byte 60.
unsigned char* elementAt(igDataList* list, uint64_t element, unsigned int elementSize) {
  return static_cast<unsigned char*>(list->getData()) + element * elementSize;
}

// Three floats of element `vertex`, the list taken as 12-byte elements.
void setTriple(igVertexArray2* array, IG_VERTEX_COMPONENT_TYPE type, unsigned int vertex, const igVec3f& value) {
  igDataList* list = writtenList(findComponentData(array, type, 0));
  if (listHolds(list, vertex)) std::memcpy(elementAt(list, vertex, 12), &value, 12);
}

// Answers null when the data or its list is missing, but does not check the vertex against the
// list; the caller has to do that first, as igVertexArray2::prepare does with holdsVertex. The
// data is not marked dirty.
float* triplePointer(igVertexArray2* array, IG_VERTEX_COMPONENT_TYPE type, unsigned int vertex) {
  igDataList* list = readList(findComponentData(array, type, 0));
  return list ? reinterpret_cast<float*>(elementAt(list, vertex, 12)) : nullptr;
}

// Components of a float vector list's element; 0 for another class.
unsigned int floatVectorWidth(igDataList* list) {
  if (listIs<Math::igVec2fList>(list)) return 2;
  if (listIs<Math::igVec3fList>(list)) return 3;
  if (listIs<Math::igVec4fList>(list)) return 4;
  // Width 0 puts every weight number out of range in weightAddress, so a list of another class
  // ends there in null.
  return 0;
}

// Components of a byte vector list's element; 0 for another class.
unsigned int byteVectorWidth(igDataList* list) {
  if (listIs<Math::igVec3ucList>(list)) return 3;
  if (listIs<Math::igVec4ucList>(list)) return 4;
  return 0;
}

// Where weight `weight` of the vertex lies in a list of floats: element
// weight + vertex x components of an igFloatList, or component `weight` of
// element `vertex` of a vector list; null for another class, or outside the
// list or the vertex's weights.
float* weightAddress(igVertexData* data, igDataList* list, unsigned int weight, unsigned int vertex) {
  // The list comes from `data`, so past this test `data` is not null either.
  if (!list) return nullptr;
  if (listIs<igFloatList>(list)) {
    // In a float list a vertex takes `_componentSize` elements in a row: with size 3, weight 1 of
    // vertex 2 is element 1 + 2 x 3 = 7. The product is formed in 64 bits so that it cannot wrap
    // round to a valid element.
    const uint64_t element = weight + static_cast<uint64_t>(vertex) * data->_componentSize;
    // Without the weight test, weight 3 of vertex 2 at size 3 would be element 9, which is weight
    // 0 of vertex 3.
    if (weight >= data->_componentSize || !listHolds(list, element)) return nullptr;
    return reinterpret_cast<float*>(elementAt(list, element, 4));
  }
  const unsigned int width = floatVectorWidth(list);
  if (weight >= width || !listHolds(list, vertex)) return nullptr;
  // One element holds all weights of the vertex. In an igVec4fList, weight 1 of vertex 2 lies at
  // byte 2 x 16 + 4 = 36.
  return reinterpret_cast<float*>(elementAt(list, vertex, 4 * width)) + weight;
}

// The same for index `slot` of the vertex in a list of bytes.
unsigned char* indexAddress(igVertexData* data, igDataList* list, unsigned int slot, unsigned int vertex) {
  if (!list) return nullptr;
  if (listIs<igUnsignedCharList>(list)) {
    const uint64_t element = slot + static_cast<uint64_t>(vertex) * data->_componentSize;
    if (slot >= data->_componentSize || !listHolds(list, element)) return nullptr;
    return elementAt(list, element, 1);
  }
  const unsigned int width = byteVectorWidth(list);
  if (slot >= width || !listHolds(list, vertex)) return nullptr;
  // In a list of three-byte vectors, index 1 of vertex 5 is byte 5 x 3 + 1 = 16.
  return elementAt(list, vertex, width) + slot;
}

}  // namespace

IG_FIELDS(igVertexArray2Helper) = {
    IG_FIELD(igObjectRefMetaField, _vertexArray),
};

IG_DEFINE_META(igVertexArray2Helper, igNamedObject, .fields = &igVertexArray2Helper::_fields,
               .libraryGuard = &igGfxLibraryGuard)

// --- The array's format ------------------------------------------------------------

void igVertexArray2Helper::computeVertexFormat(igVertexArray2* array, igVertexFormat* format) {
  // A flag records only that a data object exists, not that its list is present or long enough, so
  // users of the format still have to check each vertex. Point-sprite sizes are not looked for.
  igVertexFormat result;
  struct Flag {
    IG_VERTEX_COMPONENT_TYPE type;
    uint32_t bit;
  };
  for (const Flag& flag : {Flag{IG_VERTEX_COMPONENT_POSITION, igVertexFormat::kPositions},
                           Flag{IG_VERTEX_COMPONENT_NORMAL, igVertexFormat::kNormals},
                           Flag{IG_VERTEX_COMPONENT_COLOR, igVertexFormat::kColors},
                           Flag{IG_VERTEX_COMPONENT_BINORMAL, igVertexFormat::kBinormals},
                           Flag{IG_VERTEX_COMPONENT_TANGENT, igVertexFormat::kTangents}}) {
    if (findComponentData(array, flag.type, 0)) result._value |= flag.bit;
  }
  if (findComponentData(array, IG_VERTEX_COMPONENT_WEIGHT, 0)) result.setWeightCount(getBlendWeightCount(array));
  if (findComponentData(array, IG_VERTEX_COMPONENT_INDEX, 0)) result.setIndexCount(getBlendIndexCount(array));
  // Sets are counted from 0 up to the first gap, 16 at most: data for sets 0, 1 and 3 gives a
  // count of 2, and set 3 is left out.
  unsigned int sets = 0;
  while (sets < 16 && findComponentData(array, IG_VERTEX_COMPONENT_TEXCOORD, sets)) ++sets;
  result.setTextureSetCount(sets);
  *format = result;
}

unsigned int igVertexArray2Helper::getBlendWeightCount(igVertexArray2* array) {
  igVertexData* data = findComponentData(array, IG_VERTEX_COMPONENT_WEIGHT, 0);
  igDataList* list = readList(data);
  if (!list) return 0;
  // A scalar list spreads a vertex's weights over `_componentSize` elements, while a vector list
  // keeps them in one element, so there the vector's width is the count: component size 2 gives 2,
  // an igVec3fList gives 3.
  if (listIs<igFloatList>(list) || listIs<igCharList>(list) || listIs<igUnsignedCharList>(list) ||
      listIs<igShortList>(list) || listIs<igUnsignedShortList>(list))
    return data->_componentSize;
  return floatVectorWidth(list);
}

unsigned int igVertexArray2Helper::getBlendIndexCount(igVertexArray2* array) {
  igVertexData* data = findComponentData(array, IG_VERTEX_COMPONENT_INDEX, 0);
  igDataList* list = readList(data);
  if (listIs<igUnsignedCharList>(list)) return data->_componentSize;
  return byteVectorWidth(list);
}

// --- Typed component helpers ---------------------------------------------------------

void igVertexArray2Helper::setPosition(igVertexArray2* array, unsigned int vertex, const igVec3f& value) {
  setTriple(array, IG_VERTEX_COMPONENT_POSITION, vertex, value);
}

float* igVertexArray2Helper::getPositionPointer(igVertexArray2* array, unsigned int vertex) {
  return triplePointer(array, IG_VERTEX_COMPONENT_POSITION, vertex);
}

void igVertexArray2Helper::setNormal(igVertexArray2* array, unsigned int vertex, const igVec3f& value) {
  setTriple(array, IG_VERTEX_COMPONENT_NORMAL, vertex, value);
}

float* igVertexArray2Helper::getNormalPointer(igVertexArray2* array, unsigned int vertex) {
  return triplePointer(array, IG_VERTEX_COMPONENT_NORMAL, vertex);
}

void igVertexArray2Helper::setBinormal(igVertexArray2* array, unsigned int vertex, const igVec3f& value) {
  setTriple(array, IG_VERTEX_COMPONENT_BINORMAL, vertex, value);
}

float* igVertexArray2Helper::getBinormalPointer(igVertexArray2* array, unsigned int vertex) {
  return triplePointer(array, IG_VERTEX_COMPONENT_BINORMAL, vertex);
}

void igVertexArray2Helper::setTangent(igVertexArray2* array, unsigned int vertex, const igVec3f& value) {
  setTriple(array, IG_VERTEX_COMPONENT_TANGENT, vertex, value);
}

float* igVertexArray2Helper::getTangentPointer(igVertexArray2* array, unsigned int vertex) {
  return triplePointer(array, IG_VERTEX_COMPONENT_TANGENT, vertex);
}

void igVertexArray2Helper::setColor(igVertexArray2* array, unsigned int vertex, unsigned int color) {
  igDataList* list = writtenList(findComponentData(array, IG_VERTEX_COMPONENT_COLOR, 0));
  if (!listHolds(list, vertex)) return;
  if (listIs<igUnsignedIntList>(list)) {
    std::memcpy(elementAt(list, vertex, 4), &color, 4);
  } else if (listIs<Math::igVec4ucList>(list)) {
    unsigned char* bytes = elementAt(list, vertex, 4);
    // The low byte of the word goes first: 0x11223344 is stored as 44 33 22 11. On a little-endian
    // machine the integer list has this byte order too, so either list class holds the same colour
    // bytes.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(color >> (8 * i));
  }
}

unsigned int igVertexArray2Helper::getColor(igVertexArray2* array, unsigned int vertex) {
  igDataList* list = readList(findComponentData(array, IG_VERTEX_COMPONENT_COLOR, 0));
  if (!listHolds(list, vertex)) return 0;
  unsigned int color = 0;
  if (listIs<igUnsignedIntList>(list)) {
    std::memcpy(&color, elementAt(list, vertex, 4), 4);
  } else if (listIs<Math::igVec4ucList>(list)) {
    const unsigned char* bytes = elementAt(list, vertex, 4);
    // Undoes the packing in setColor: bytes 44 33 22 11 give 0x11223344. The cast to unsigned
    // comes before the shift because a byte of 128 or more moved up by 24 bits would not fit a
    // signed int.
    for (int i = 0; i < 4; ++i) color |= static_cast<unsigned int>(bytes[i]) << (8 * i);
  }
  return color;
}

void igVertexArray2Helper::setBlendWeight(igVertexArray2* array, unsigned int weight, unsigned int vertex,
                                          float value) {
  igVertexData* data = findComponentData(array, IG_VERTEX_COMPONENT_WEIGHT, 0);
  // A weight or vertex outside the list, or a list that does not hold floats, gives a null address
  // and the value is dropped.
  if (float* at = weightAddress(data, writtenList(data), weight, vertex)) *at = value;
}

float igVertexArray2Helper::getBlendWeight(igVertexArray2* array, unsigned int weight, unsigned int vertex) {
  igVertexData* data = findComponentData(array, IG_VERTEX_COMPONENT_WEIGHT, 0);
  const float* at = weightAddress(data, readList(data), weight, vertex);
  return at ? *at : 0.0f;
}

void igVertexArray2Helper::setBlendIndex(igVertexArray2* array, unsigned int slot, unsigned int vertex,
                                         unsigned char value) {
  igVertexData* data = findComponentData(array, IG_VERTEX_COMPONENT_INDEX, 0);
  if (unsigned char* at = indexAddress(data, writtenList(data), slot, vertex)) *at = value;
}

unsigned char igVertexArray2Helper::getBlendIndex(igVertexArray2* array, unsigned int slot, unsigned int vertex) {
  igVertexData* data = findComponentData(array, IG_VERTEX_COMPONENT_INDEX, 0);
  const unsigned char* at = indexAddress(data, readList(data), slot, vertex);
  return at ? *at : 0;
}

void igVertexArray2Helper::setTextureCoord(igVertexArray2* array, unsigned int set, unsigned int vertex,
                                           const igVec2f& value) {
  igDataList* list = writtenList(findComponentData(array, IG_VERTEX_COMPONENT_TEXCOORD, set));
  if (listHolds(list, vertex)) std::memcpy(elementAt(list, vertex, 8), &value, 8);
}

float* igVertexArray2Helper::getTextureCoordPointer(igVertexArray2* array, unsigned int set, unsigned int vertex) {
  // Unlike the pointers to positions and normals, this one marks the data dirty as it is handed
  // out, whether or not the caller writes. The vertex is again not checked.
  igDataList* list = writtenList(findComponentData(array, IG_VERTEX_COMPONENT_TEXCOORD, set));
  return list ? reinterpret_cast<float*>(elementAt(list, vertex, 8)) : nullptr;
}

// --- Operations on `_vertexArray` ------------------------------------------------------

void igVertexArray2Helper::setPointSpriteSize(unsigned int vertex, float size) {
  igDataList* list = writtenList(findComponentData(_vertexArray, IG_VERTEX_COMPONENT_SIZE, 0));
  if (listIs<igFloatList>(list) && listHolds(list, vertex)) std::memcpy(elementAt(list, vertex, 4), &size, 4);
}

float igVertexArray2Helper::getPointSpriteSize(unsigned int vertex) {
  igDataList* list = readList(findComponentData(_vertexArray, IG_VERTEX_COMPONENT_SIZE, 0));
  float size = 0.0f;
  if (listIs<igFloatList>(list) && listHolds(list, vertex)) std::memcpy(&size, elementAt(list, vertex, 4), 4);
  return size;
}

void igVertexArray2Helper::setPointSpriteSize2(unsigned int vertex, const igVec2f& size) {
  igDataList* list = writtenList(findComponentData(_vertexArray, IG_VERTEX_COMPONENT_SIZE, 0));
  if (listIs<Math::igVec2fList>(list) && listHolds(list, vertex)) std::memcpy(elementAt(list, vertex, 8), &size, 8);
}

void igVertexArray2Helper::getPointSpriteSize2(unsigned int vertex, igVec2f* size) {
  igDataList* list = readList(findComponentData(_vertexArray, IG_VERTEX_COMPONENT_SIZE, 0));
  // `size` keeps what it held when there is no matching element, so the caller has to set it
  // beforehand.
  if (listIs<Math::igVec2fList>(list) && listHolds(list, vertex)) std::memcpy(size, elementAt(list, vertex, 8), 8);
}

// The target must already have data and lists that reach `vertex`, since the setters used here add
// no elements; a component missing there is not copied. Weights are taken over as they are,
// without making them sum to 1.
void igVertexArray2Helper::copyVertex(igVertexArray1_1* source, unsigned int sourceVertex, unsigned int vertex,
                                      const igVertexFormat* selection) {
  if (!source || !selection) return;
  igVertexArray2* array = _vertexArray;
  igVec3f triple{};
  if (selection->hasPositions()) {
    source->getPosition(sourceVertex, &triple);
    setPosition(array, vertex, triple);
  }
  if (selection->hasNormals()) {
    source->getNormal(sourceVertex, &triple);
    setNormal(array, vertex, triple);
  }
  if (selection->hasBinormals()) {
    source->getBinormal(sourceVertex, &triple);
    setBinormal(array, vertex, triple);
  }
  if (selection->hasTangents()) {
    source->getTangent(sourceVertex, &triple);
    setTangent(array, vertex, triple);
  }
  if (selection->hasColors()) setColor(array, vertex, source->getColor(sourceVertex));
  for (unsigned int w = 0; w < selection->getWeightCount(); ++w)
    setBlendWeight(array, w, vertex, source->getBlendWeight(w, sourceVertex));
  for (unsigned int k = 0; k < selection->getIndexCount(); ++k)
    setBlendIndex(array, k, vertex, source->getBlendIndex(k, sourceVertex));
  // Mode 1 copies one size per vertex and mode 2 a pair; any other mode copies none.
  if (selection->getSpriteMode() == 1) {
    setPointSpriteSize(vertex, source->getPointSpriteSize(sourceVertex));
  } else if (selection->getSpriteMode() == 2) {
    igVec2f pair{};
    source->getPointSpriteSize2(sourceVertex, &pair);
    setPointSpriteSize2(vertex, pair);
  }
  for (unsigned int set = 0; set < selection->getTextureSetCount(); ++set) {
    // A new zeroed pair for each set, so a source that writes nothing yields zeros and not the
    // previous set's coordinates.
    igVec2f coord{};
    source->getTextureCoord(set, sourceVertex, &coord);
    setTextureCoord(array, set, vertex, coord);
  }
}

}  // namespace Gap::Gfx
