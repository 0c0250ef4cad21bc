#include "engine/gfx/psp/igPSPSpriteArray2.h"

#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igVec3f.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

void* spriteScratchBlock = nullptr;

void freeSpriteScratchBlock() {
  igFree(spriteScratchBlock);
  spriteScratchBlock = nullptr;
}

void initializePSPSpriteArray2Class() {
  if (!spriteScratchBlock)
    spriteScratchBlock = igMallocAlignedFromPool(128, 16, igGetMemoryPool(kIGMemoryPoolHandleStatic));
  igMetaObject::addCoreCallback(&freeSpriteScratchBlock);
}

void setupPSPSpriteArray2Class() { igPSPSpriteArray2::_Meta->_writeProxy = &igSpriteArray2::getClassMeta; }

// The accepted data of the type and index when its list is of class List and
// holds at least `count` elements; else null.
template <class List>
igVertexData* spriteSourceOf(igVertexDataList* list, IG_VERTEX_COMPONENT_TYPE type, unsigned int index, int count) {
  igVertexData* data = igVertexArray2::findVertexDataInList(list, type, index);
  if (!data || !data->_data || !data->_data->isOfType(List::getClassMeta())) return nullptr;
  return data->_data->getCount() >= count ? data : nullptr;
}

// New vertex data of `count` zeroed elements of class List; null when the
// pool has no room.
template <class List>
igVertexData* makeRingData(igMemoryPool* pool, IG_VERTEX_COMPONENT_TYPE type, unsigned int componentSize, int count) {
  List* list = List::instantiateFromPool(pool);
  if (!list) return nullptr;
  if (list->setCount(count, List::kElementSize) != 0) {
    list->release();
    return nullptr;
  }
  if (count > 0) std::memset(list->getData(), 0, static_cast<std::size_t>(count) * List::kElementSize);
  igVertexData* data = igVertexData::instantiateFromPool(pool);
  if (!data) {
    list->release();
    return nullptr;
  }
  data->_data = list;
  data->_componentType = type;
  data->_componentIndex = 0;
  data->_componentSize = componentSize;
  return data;
}

// Hands the new data to the vertex array: the array's list holds it.
bool addRingData(igVertexArray2* array, igVertexData* data) {
  if (!data) return false;
  array->_objList->append(data);
  data->release();
  return true;
}

}  // namespace

IG_FIELDS(igPSPSpriteArray2) = {
    IG_FIELD(igObjectRefMetaField, _vertexArrayList).constructed().transient(),
    IG_FIELD(igEnumMetaField, _internalPrimitive).metaEnum(&getMetaEnum_IG_GFX_DRAW, IG_GFX_DRAW_TRIANGLES).transient(),
    IG_FIELD(igUnsignedShortMetaField, _internalPrimPerVert).transient(),
    IG_FIELD(igUnsignedShortMetaField, _currentVertexIndex).transient(),
    IG_FIELD(igUnsignedShortMetaField, _colorEditSequence).transient(),
    IG_FIELD(igUnsignedShortMetaField, _texCoordEditSequence).transient(),
};

IG_DEFINE_META(igPSPSpriteArray2, igSpriteArray2, .fields = &igPSPSpriteArray2::_fields,
               .fieldSetup = &setupPSPSpriteArray2Class, .initializer = &initializePSPSpriteArray2Class,
               .libraryGuard = &igGfxLibraryGuard)

void* igPSPSpriteArray2::getScratchBlock() { return spriteScratchBlock; }

int igPSPSpriteArray2::getLockWord() { return 1; }

int igPSPSpriteArray2::configure(int kind, int ringCount, igVisualContext* context) {
  if (isConfigured()) return 1;
  // An array left unconfigured (no position data) starts again from its
  // objects, so a second attempt neither repeats the data nor grows the ring.
  _vertexDataList->clear();
  _vertexArrayList->clear();
  collectSpriteVertexData();
  if (igVertexArray2::findVertexDataInList(_vertexDataList, IG_VERTEX_COMPONENT_RADIAN, 0)) {
    _internalPrimitive = IG_GFX_DRAW_TRIANGLES;
    _internalPrimPerVert = 6;
  } else {
    _internalPrimitive = IG_GFX_DRAW_SPRITE;
    _internalPrimPerVert = 2;
  }
  for (int i = 0; i < ringCount; ++i) {
    igVertexArray2* array = igVertexArray2::instantiateFromPool(getMemoryPool());
    if (!array) break;
    _vertexArrayList->append(array);
    array->release();
  }
  buildRing(kind, igGetMemoryPool(kIGMemoryPoolHandleTemporary));
  if (context && isConfigured()) {
    for (int i = 0; i < _vertexArrayList->getCount(); ++i) {
      auto* array = static_cast<igVertexArray2*>(_vertexArrayList->get(i));
      array->prepare(_internalPrimitive, 0, nullptr, context);
    }
  }
  return 1;
}

void igPSPSpriteArray2::buildRing(int, igMemoryPool* pool) {
  _internalFormat = 0;
  _currentVertexIndex = 0;
  _colorEditSequence = 0;
  _texCoordEditSequence = 0;
  igVertexData* positions = igVertexArray2::findVertexDataInList(_vertexDataList, IG_VERTEX_COMPONENT_POSITION, 0);
  if (!positions || !positions->_data) return;
  const int n = positions->_data->getCount();
  const int p = _internalPrimPerVert;
  const bool six = _internalPrimitive == IG_GFX_DRAW_TRIANGLES;

  // Per-sprite data that a draw reads for every sprite must cover them all;
  // shorter data are left unused rather than read past their end.
  unsigned int format = kFormatPosition;
  igVertexData* colors = spriteSourceOf<igUnsignedIntList>(_vertexDataList, IG_VERTEX_COMPONENT_COLOR, 0, n);
  if (!colors) colors = spriteSourceOf<Math::igVec4ucList>(_vertexDataList, IG_VERTEX_COMPONENT_COLOR, 0, n);
  if (colors) format |= kFormatColor;
  igVertexData* minima = spriteSourceOf<Math::igVec2fList>(_vertexDataList, IG_VERTEX_COMPONENT_TEXCOORD, 0, n);
  igVertexData* maxima = spriteSourceOf<Math::igVec2fList>(_vertexDataList, IG_VERTEX_COMPONENT_TEXCOORD, 1, n);
  format |= minima && maxima ? kFormatTexCoordRects : kFormatDefaultTexCoords;
  if (spriteSourceOf<igFloatList>(_vertexDataList, IG_VERTEX_COMPONENT_SIZE, 0, n))
    format |= kFormatFloatSize;
  else if (spriteSourceOf<Math::igVec2fList>(_vertexDataList, IG_VERTEX_COMPONENT_SIZE, 0, n))
    format |= kFormatVec2Size;
  if (six && spriteSourceOf<igFloatList>(_vertexDataList, IG_VERTEX_COMPONENT_RADIAN, 0, n)) format |= kFormatRadian;
  // One global size: the two corners of a pair follow blend matrices 0 and 1.
  const bool globalSize = !six && !(format & (kFormatFloatSize | kFormatVec2Size | kFormatRadian));

  const bool floatPositions = positions->_data->isOfType(Math::igVec3fList::getClassMeta());
  const auto* spritePositions = static_cast<const Math::igVec3f*>(positions->_data->getData());
  const int vertices = n * p;
  for (int a = 0; a < _vertexArrayList->getCount(); ++a) {
    auto* array = static_cast<igVertexArray2*>(_vertexArrayList->get(a));
    if (!array || !array->_objList) return;

    igVertexData* ringPositions = makeRingData<Math::igVec3fList>(pool, IG_VERTEX_COMPONENT_POSITION, 1, vertices);
    if (!ringPositions) return;
    auto* position = static_cast<Math::igVec3f*>(ringPositions->_data->getData());
    for (int i = 0; floatPositions && i < n; ++i)
      for (int k = 0; k < p; ++k) *position++ = spritePositions[i];
    if (!addRingData(array, ringPositions)) return;

    if (colors) {
      igVertexData* ringColors = makeRingData<igUnsignedIntList>(pool, IG_VERTEX_COMPONENT_COLOR, 1, vertices);
      if (!ringColors) return;
      const auto* source = static_cast<const unsigned int*>(colors->_data->getData());
      auto* color = static_cast<unsigned int*>(ringColors->_data->getData());
      if (six) {
        writeSpriteColors(color, 4, source, n, true);
      } else {
        for (int i = 0; i < n; ++i)
          for (int k = 0; k < p; ++k) *color++ = source[i];
      }
      if (!addRingData(array, ringColors)) return;
    }

    igVertexData* ringTexCoords = makeRingData<Math::igVec2fList>(pool, IG_VERTEX_COMPONENT_TEXCOORD, 1, vertices);
    if (!ringTexCoords) return;
    auto* texCoord = static_cast<Math::igVec2f*>(ringTexCoords->_data->getData());
    const auto* lo = minima && maxima ? static_cast<const Math::igVec2f*>(minima->_data->getData()) : nullptr;
    const auto* hi = minima && maxima ? static_cast<const Math::igVec2f*>(maxima->_data->getData()) : nullptr;
    if (six) {
      if (lo)
        writeSpriteTexCoords(texCoord, sizeof *texCoord, lo, hi, n, true);
      else
        writeDefaultSpriteTexCoords(texCoord, sizeof *texCoord, n, true);
    } else {
      for (int i = 0; i < n; ++i) {
        *texCoord++ = lo ? Math::igVec2f{lo[i].x, hi[i].y} : Math::igVec2f{0.0f, 1.0f};
        *texCoord++ = lo ? Math::igVec2f{hi[i].x, lo[i].y} : Math::igVec2f{1.0f, 0.0f};
      }
    }
    if (!addRingData(array, ringTexCoords)) return;

    if (globalSize) {
      igVertexData* weights = makeRingData<igUnsignedCharList>(pool, IG_VERTEX_COMPONENT_WEIGHT, 2, 2 * vertices);
      if (!weights) return;
      auto* weight = static_cast<unsigned char*>(weights->_data->getData());
      for (int i = 0; i < n; ++i) {
        const unsigned char pair[4] = {255, 0, 0, 255};
        std::memcpy(weight + 4 * i, pair, sizeof pair);
      }
      if (!addRingData(array, weights)) return;
      igVertexData* indices = makeRingData<igUnsignedCharList>(pool, IG_VERTEX_COMPONENT_INDEX, 2, 2 * vertices);
      if (!indices) return;
      auto* index = static_cast<unsigned char*>(indices->_data->getData());
      for (int i = 0; i < n; ++i) {
        const unsigned char pair[4] = {0, 1, 0, 1};
        std::memcpy(index + 4 * i, pair, sizeof pair);
      }
      if (!addRingData(array, indices)) return;
    }
  }
  _internalFormat = format;
}

}  // namespace Gap::Gfx
