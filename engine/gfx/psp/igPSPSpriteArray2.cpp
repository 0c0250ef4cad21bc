/*
 * Expands sprites into a ring of vertex arrays that the GE draws as corner pairs or triangles.
 * configure collects the sprite data, picks the primitive and has buildRing fill each array with
 * starting positions, colours and texture coordinates; readyForDrawing then prepares the arrays
 * and drops the built lists. A draw takes the next array, rewrites the positions of its run, lets
 * refreshEdits renew edited colours and coordinates, and puts the context's state back.
 * _internalFormat records which data buildRing accepted and draw goes by it, so configure has to
 * come first.
 */
#include "engine/gfx/psp/igPSPSpriteArray2.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igVertexStream.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// Shared by all sprite arrays, so the matrices in it last only until the next draw of sprites with
// one global size.
void* spriteScratchBlock = nullptr;

// Clearing the pointer lets a later class initialisation allocate the block again.
void freeSpriteScratchBlock() {
  igFree(spriteScratchBlock);
  spriteScratchBlock = nullptr;
}

void initializePSPSpriteArray2Class() {
  // A repeated initialisation keeps the block it finds, because its address may already have been
  // handed out by getScratchBlock.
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
  // The class check comes first because callers cast the list's raw data to the element type of
  // List.
  if (!data || !data->_data || !data->_data->isOfType(List::getClassMeta())) return nullptr;
  // Callers that cut their run to the list's length themselves pass a count of 0, which accepts a
  // list of any length.
  return data->_data->getCount() >= count ? data : nullptr;
}

// New vertex data of `count` zeroed elements of class List; null when the
// pool has no room.
template <class List>
igVertexData* makeRingData(igMemoryPool* pool, IG_VERTEX_COMPONENT_TYPE type, unsigned int componentSize, int count) {
  List* list = List::instantiateFromPool(pool);
  if (!list) return nullptr;
  // A nonzero answer from setCount means failure, and the list must then be released here because
  // nothing else holds it yet.
  if (list->setCount(count, List::kElementSize) != 0) {
    list->release();
    return nullptr;
  }
  // Zeroing gives defined contents to elements that the caller leaves unwritten, such as positions
  // whose source is not a list of float vectors.
  if (count > 0) std::memset(list->getData(), 0, static_cast<std::size_t>(count) * List::kElementSize);
  igVertexData* data = igVertexData::instantiateFromPool(pool);
  if (!data) {
    list->release();
    return nullptr;
  }
  // On success the list is not released: the vertex data goes on holding it, and the caller in
  // turn owns the vertex data returned.
  data->_data = list;
  data->_componentType = type;
  data->_componentIndex = 0;
  // The number of list elements that make up one vertex: 1 for a position, colour or coordinate
  // pair, 2 for the byte weights and indices.
  data->_componentSize = componentSize;
  return data;
}

// Hands the new data to the vertex array: the array's list holds it.
bool addRingData(igVertexArray2* array, igVertexData* data) {
  // Takes the null of a failed makeRingData as well, so one test in the caller covers both steps.
  if (!data) return false;
  array->_objList->append(data);
  // Gives up the creation reference; from here the data lives as long as the array's list keeps
  // it.
  data->release();
  return true;
}

// Each sprite's colour on its vertices, `stride` bytes apart: six for
// triangles, two for a sprite pair.
void putRingColors(void* destination, int stride, const unsigned int* colors, int count, bool six) {
  if (six) {
    igSpriteArray2::writeSpriteColors(destination, stride, colors, count, true);
    return;
  }
  auto* vertex = static_cast<unsigned char*>(destination);
  // Two colours A and B at a stride of 4 become A, A, B, B. In a compiled buffer the stride is
  // larger, and the bytes between are left untouched.
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < 2; ++k, vertex += stride) std::memcpy(vertex, &colors[i], sizeof colors[i]);
}

// Each sprite's texture coordinates in the draw's corner order, from the
// rectangles `lo`-`hi` or, when they are null, the defaults. A sprite pair
// takes (umin, vmax) then (umax, vmin).
void putRingTexCoords(void* destination, int stride, const Math::igVec2f* lo, const Math::igVec2f* hi, int count,
                      bool six) {
  if (six) {
    // Only lo is tested, so lo and hi must be both set or both null.
    if (lo)
      igSpriteArray2::writeSpriteTexCoords(destination, stride, lo, hi, count, true);
    else
      igSpriteArray2::writeDefaultSpriteTexCoords(destination, stride, count, true);
    return;
  }
  auto* vertex = static_cast<unsigned char*>(destination);
  for (int i = 0; i < count; ++i) {
    // A rectangle from (0.25, 0.5) to (0.75, 1) gives (0.25, 1) and then (0.75, 0.5). This matches
    // the order in which draw writes a pair's corners, upper left and then lower right.
    const Math::igVec2f corners[2] = {lo ? Math::igVec2f{lo[i].x, hi[i].y} : Math::igVec2f{0.0f, 1.0f},
                                      lo ? Math::igVec2f{hi[i].x, lo[i].y} : Math::igVec2f{1.0f, 0.0f}};
    for (const Math::igVec2f& corner : corners) {
      std::memcpy(vertex, &corner, sizeof corner);
      vertex += stride;
    }
  }
}

// Writes (x, y, z) and answers the next vertex.
unsigned char* putCorner(unsigned char* vertex, int stride, float x, float y, float z) {
  const Math::igVec3f corner(x, y, z);
  std::memcpy(vertex, &corner, sizeof corner);
  return vertex + stride;
}

// The six corners of a sprite of half sizes w, h turned by `angle` around
// the eye-space centre c: the quad's four corners, then the second and
// third again to close its second triangle.
unsigned char* putTurnedSprite(unsigned char* vertex, int stride, const Math::igVec3f& c, float w, float h, float angle,
                               bool turned) {
  // With both terms at zero the formulas below reduce to the plain corners c.x ± w, c.y ± h, so an
  // upright sprite needs no path of its own.
  float t = 0.0f;
  float u = 0.0f;
  if (turned) {
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    // u and t need the unscaled half sizes, so they are taken before w and h are multiplied by the
    // cosine. For w = 2, h = 1 and a quarter turn, u = 2, t = 1 and w and h become 0; the upper
    // left corner moves from (-2, 1) to (-1, -2) relative to c, an anticlockwise turn.
    u = sn * w;
    t = sn * h;
    w *= cs;
    h *= cs;
  }
  // The order is upper left, lower left, upper right, then lower right, upper right, lower left.
  // Both triangles wind the same way, and the texture coordinates written for six vertices must
  // follow the same order.
  vertex = putCorner(vertex, stride, c.x - (w + t), c.y + (h - u), c.z);
  vertex = putCorner(vertex, stride, c.x - (w - t), c.y - (u + h), c.z);
  vertex = putCorner(vertex, stride, c.x + (w - t), c.y + (u + h), c.z);
  vertex = putCorner(vertex, stride, c.x + w + t, c.y - (h - u), c.z);
  vertex = putCorner(vertex, stride, c.x + (w - t), c.y + (u + h), c.z);
  return putCorner(vertex, stride, c.x - (w - t), c.y - (u + h), c.z);
}

// Makes a ring array drawable for the context: prepares it when its stream
// is not compiled, then drops the built data, so that locks reach the
// compiled buffer the GE reads. Answers whether the stream is compiled.
bool readyForDrawing(igVertexArray2* array, IG_GFX_DRAW primitive, igVisualContext* context) {
  // After the first success the stream is configured, so later calls skip prepare and do not use
  // the context.
  if (!array) return false;
  igVertexStream* stream = array->_vertexStream;
  if (!stream || !stream->_isConfigured) {
    if (!context || !array->prepare(primitive, 0, nullptr, context)) return false;
    // prepare may have given the array its stream only now, so the pointer is read again.
    stream = array->_vertexStream;
  }
  if (array->_objList) array->_objList->clear();
  if (stream->_vertexDataList) stream->_vertexDataList->clear();
  return true;
}

}  // namespace

// The fields are transient because configure and buildRing derive them from the sprite data.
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
  // Dropping the old arrays keeps the ring at ringCount entries when configure runs again.
  _vertexArrayList->clear();
  collectSpriteVertexData();
  // The mere presence of rotation data decides the primitive, since a two-corner sprite cannot be
  // turned. buildRing checks separately whether the angles cover every sprite.
  if (igVertexArray2::findVertexDataInList(_vertexDataList, IG_VERTEX_COMPONENT_RADIAN, 0)) {
    _internalPrimitive = IG_GFX_DRAW_TRIANGLES;
    _internalPrimPerVert = 6;
  } else {
    _internalPrimitive = IG_GFX_DRAW_SPRITE;
    _internalPrimPerVert = 2;
  }
  // If the pool runs out, the ring is simply shorter; draw works with the number of arrays it
  // finds.
  for (int i = 0; i < ringCount; ++i) {
    igVertexArray2* array = igVertexArray2::instantiateFromPool(getMemoryPool());
    if (!array) break;
    _vertexArrayList->append(array);
    array->release();
  }
  // The temporary pool suits these lists, as readyForDrawing drops them once the arrays are
  // prepared.
  buildRing(kind, igGetMemoryPool(kIGMemoryPoolHandleTemporary));
  if (context && isConfigured()) {
    for (int i = 0; i < _vertexArrayList->getCount(); ++i)
      readyForDrawing(static_cast<igVertexArray2*>(_vertexArrayList->get(i)), _internalPrimitive, context);
  }
  return 1;
}

void igPSPSpriteArray2::buildRing(int, igMemoryPool* pool) {
  // The format stays 0 until every array is built. An early return below therefore leaves it
  // without the position bit, and draw then refuses to run.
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
  // Either class holds four bytes a colour, so both are copied as 32-bit words.
  if (!colors) colors = spriteSourceOf<Math::igVec4ucList>(_vertexDataList, IG_VERTEX_COMPONENT_COLOR, 0, n);
  if (colors) format |= kFormatColor;
  igVertexData* minima = spriteSourceOf<Math::igVec2fList>(_vertexDataList, IG_VERTEX_COMPONENT_TEXCOORD, 0, n);
  igVertexData* maxima = spriteSourceOf<Math::igVec2fList>(_vertexDataList, IG_VERTEX_COMPONENT_TEXCOORD, 1, n);
  // A rectangle needs both its corners; if either list is absent or too short, all sprites take
  // the default coordinates.
  format |= minima && maxima ? kFormatTexCoordRects : kFormatDefaultTexCoords;
  if (spriteSourceOf<igFloatList>(_vertexDataList, IG_VERTEX_COMPONENT_SIZE, 0, n))
    format |= kFormatFloatSize;
  else if (spriteSourceOf<Math::igVec2fList>(_vertexDataList, IG_VERTEX_COMPONENT_SIZE, 0, n))
    format |= kFormatVec2Size;
  // Angles that are too few leave this bit unset: the sprites keep their six vertices but are
  // drawn upright.
  if (six && spriteSourceOf<igFloatList>(_vertexDataList, IG_VERTEX_COMPONENT_RADIAN, 0, n)) format |= kFormatRadian;
  // One global size: the two corners of a pair follow blend matrices 0 and 1.
  const bool globalSize = !six && !(format & (kFormatFloatSize | kFormatVec2Size | kFormatRadian));

  // Positions of another class leave the ring's positions zero, and draw, which asks for float
  // vectors, draws nothing.
  const bool floatPositions = positions->_data->isOfType(Math::igVec3fList::getClassMeta());
  const auto* spritePositions = static_cast<const Math::igVec3f*>(positions->_data->getData());
  const int vertices = n * p;
  for (int a = 0; a < _vertexArrayList->getCount(); ++a) {
    auto* array = static_cast<igVertexArray2*>(_vertexArrayList->get(a));
    if (!array || !array->_objList) return;

    igVertexData* ringPositions = makeRingData<Math::igVec3fList>(pool, IG_VERTEX_COMPONENT_POSITION, 1, vertices);
    if (!ringPositions) return;
    // These are starting values, as draw overwrites the positions of the sprites in its run.
    // Sprite i keeps vertices i * p to i * p + p - 1 in every array.
    auto* position = static_cast<Math::igVec3f*>(ringPositions->_data->getData());
    for (int i = 0; floatPositions && i < n; ++i)
      for (int k = 0; k < p; ++k) *position++ = spritePositions[i];
    if (!addRingData(array, ringPositions)) return;

    if (colors) {
      igVertexData* ringColors = makeRingData<igUnsignedIntList>(pool, IG_VERTEX_COMPONENT_COLOR, 1, vertices);
      if (!ringColors) return;
      putRingColors(ringColors->_data->getData(), 4, static_cast<const unsigned int*>(colors->_data->getData()), n,
                    six);
      if (!addRingData(array, ringColors)) return;
    }

    igVertexData* ringTexCoords = makeRingData<Math::igVec2fList>(pool, IG_VERTEX_COMPONENT_TEXCOORD, 1, vertices);
    if (!ringTexCoords) return;
    const auto* lo = minima && maxima ? static_cast<const Math::igVec2f*>(minima->_data->getData()) : nullptr;
    const auto* hi = minima && maxima ? static_cast<const Math::igVec2f*>(maxima->_data->getData()) : nullptr;
    putRingTexCoords(ringTexCoords->_data->getData(), sizeof(Math::igVec2f), lo, hi, n, six);
    if (!addRingData(array, ringTexCoords)) return;

    if (globalSize) {
      // Two bytes a vertex and two vertices a sprite make four bytes a sprite, so 3 sprites have 6
      // vertices and 12 bytes.
      igVertexData* weights = makeRingData<igUnsignedCharList>(pool, IG_VERTEX_COMPONENT_WEIGHT, 2, 2 * vertices);
      if (!weights) return;
      auto* weight = static_cast<unsigned char*>(weights->_data->getData());
      for (int i = 0; i < n; ++i) {
        // The first corner follows matrix 0 alone and the second matrix 1 alone, so nothing is
        // really blended.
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

void igPSPSpriteArray2::refreshEdits(igVertexArray2* array, int sprites) {
  const bool six = _internalPrimitive == IG_GFX_DRAW_TRIANGLES;
  // One count is used up per draw, and each draw takes another ring array. For a ring of 3, a
  // count of 3 thus brings an edit to each array once.
  if (_colorEditSequence > 0) {
    --_colorEditSequence;
    igVertexData* colors = spriteSourceOf<igUnsignedIntList>(_vertexDataList, IG_VERTEX_COMPONENT_COLOR, 0, 0);
    if (!colors) colors = spriteSourceOf<Math::igVec4ucList>(_vertexDataList, IG_VERTEX_COMPONENT_COLOR, 0, 0);
    igVertexDataAccess access;
    access._componentType = IG_VERTEX_COMPONENT_COLOR;
    // The sources are tested before the lock, so the buffer is not locked when there is nothing to
    // copy into it.
    if ((_internalFormat & kFormatColor) && colors && array->lockComponent(access) && access._data) {
      // An edited list may have become shorter than the ring; the sprites beyond its end keep
      // their old colours.
      const int n = std::min(sprites, colors->_data->getCount());
      putRingColors(access._data, static_cast<int>(access._stride),
                    static_cast<const unsigned int*>(colors->_data->getData()), n, six);
      array->unlockComponent(access);
    }
  }
  if (_texCoordEditSequence > 0) {
    --_texCoordEditSequence;
    igVertexData* minima = spriteSourceOf<Math::igVec2fList>(_vertexDataList, IG_VERTEX_COMPONENT_TEXCOORD, 0, 0);
    igVertexData* maxima = spriteSourceOf<Math::igVec2fList>(_vertexDataList, IG_VERTEX_COMPONENT_TEXCOORD, 1, 0);
    igVertexDataAccess access;
    access._componentType = IG_VERTEX_COMPONENT_TEXCOORD;
    // Default coordinates do not depend on the sprite data, so only rectangles are ever refreshed.
    if ((_internalFormat & kFormatTexCoordRects) && minima && maxima && array->lockComponent(access) && access._data) {
      const int n = std::min({sprites, minima->_data->getCount(), maxima->_data->getCount()});
      putRingTexCoords(access._data, static_cast<int>(access._stride),
                       static_cast<const Math::igVec2f*>(minima->_data->getData()),
                       static_cast<const Math::igVec2f*>(maxima->_data->getData()), n, six);
      array->unlockComponent(access);
    }
  }
}

int igPSPSpriteArray2::draw(int first, int count, igVisualContext* context) {
  const int rings = _vertexArrayList ? _vertexArrayList->getCount() : 0;
  const int p = _internalPrimPerVert;
  // Without positions there is nothing to expand, without vertex arrays
  // nowhere to expand it to.
  if (!context || !(_internalFormat & kFormatPosition) || rings == 0 || p == 0 || first < 0 || count <= 0) return 0;
  igVertexData* positions = spriteSourceOf<Math::igVec3fList>(_vertexDataList, IG_VERTEX_COMPONENT_POSITION, 0, 0);
  if (!positions) return 0;
  // A run is cut to the sprites that every list the draw reads holds.
  int held = positions->_data->getCount();
  // Fetched for its length, which limits the run; the sizes themselves are read through
  // getSpriteSize.
  igVertexData* sizes = nullptr;
  if (_internalFormat & kFormatFloatSize)
    sizes = spriteSourceOf<igFloatList>(_vertexDataList, IG_VERTEX_COMPONENT_SIZE, 0, 0);
  else if (_internalFormat & kFormatVec2Size)
    sizes = spriteSourceOf<Math::igVec2fList>(_vertexDataList, IG_VERTEX_COMPONENT_SIZE, 0, 0);
  if ((_internalFormat & (kFormatFloatSize | kFormatVec2Size)) && !sizes) return 0;
  if (sizes) held = std::min(held, sizes->_data->getCount());
  igVertexData* angles = nullptr;
  if (_internalFormat & kFormatRadian) {
    angles = spriteSourceOf<igFloatList>(_vertexDataList, IG_VERTEX_COMPONENT_RADIAN, 0, 0);
    if (!angles) return 0;
    held = std::min(held, angles->_data->getCount());
  }
  if (first >= held) return 0;

  Math::igMatrix44f modelView;
  context->getMatrix(1, modelView);
  // The GE may still read the arrays of earlier draws: each draw takes the next.
  const int ring = _currentVertexIndex % rings;
  // A ring of 3 is used in the order 0, 1, 2, 0. The step is taken before the lock, so a draw that
  // gives up later has still moved on.
  _currentVertexIndex = static_cast<unsigned short>((ring + 1) % rings);
  auto* array = static_cast<igVertexArray2*>(_vertexArrayList->get(ring));
  // Holds on to the array bound to slot 0 so that it can be bound again on the way out.
  igSmartPointer<igVertexArray2> slotZero(context->getVertexArray2(0));
  if (!readyForDrawing(array, _internalPrimitive, context)) return 0;

  igVertexDataAccess access;
  access._componentType = IG_VERTEX_COMPONENT_POSITION;
  // Sprite `first` sits at the same place in every ring array, so the colours and texture
  // coordinates written at build time already match it.
  access._firstVertex = static_cast<unsigned int>(first * p);
  if (!array->lockComponent(access) || !access._data) {
    context->setVertexArray2(slotZero, 0);
    return 0;
  }
  // The locked range starts at `first`, so this is the room from there on, and first + ringSprites
  // is the number of sprites the whole array holds, which is what refreshEdits needs.
  const int ringSprites = static_cast<int>(access._count / static_cast<unsigned int>(p));
  refreshEdits(array, first + ringSprites);
  // With 10 sprites held and enough room, first = 8 and count = 5 leave 2 sprites to draw.
  count = std::min({count, held - first, ringSprites});
  if (count <= 0) {
    array->unlockComponent(access);
    context->setVertexArray2(slotZero, 0);
    return 0;
  }

  const bool six = _internalPrimitive == IG_GFX_DRAW_TRIANGLES;
  const bool globalSize = !six && !(_internalFormat & (kFormatFloatSize | kFormatVec2Size | kFormatRadian));
  // putCorner writes only the position and steps by this stride, which leaves the vertex's other
  // components as they are.
  const int stride = static_cast<int>(access._stride);
  auto* vertex = static_cast<unsigned char*>(access._data);
  const auto* position = static_cast<const Math::igVec3f*>(positions->_data->getData()) + first;
  for (int i = 0; i < count; ++i, ++position) {
    if (globalSize) {
      // The blend matrices move the corners.
      vertex = putCorner(vertex, stride, position->x, position->y, position->z);
      vertex = putCorner(vertex, stride, position->x, position->y, position->z);
      continue;
    }
    Math::igVec3f c;
    // Corner offsets are added after the move to eye space, so sprites face the viewer however the
    // model is turned.
    Math::igVec3f::transformPoint(c, *position, modelView);
    int sizeCount = 0;
    int pair = 0;
    float global = 0.0f;
    const float* size = getSpriteSize(sizeCount, pair, &global, first + i);
    const float w = size[0];
    // A single size makes a square. Sizes are half extents: 3 gives a sprite 6 units wide and
    // high.
    const float h = sizeCount == 2 ? size[1] : size[0];
    if (six) {
      const float angle = angles ? static_cast<const float*>(angles->_data->getData())[first + i] : 0.0f;
      vertex = putTurnedSprite(vertex, stride, c, w, h, angle, angles != nullptr);
    } else {
      // Upper left, then lower right, the order that putRingTexCoords assumes for a pair.
      vertex = putCorner(vertex, stride, c.x - w, c.y + h, c.z);
      vertex = putCorner(vertex, stride, c.x + w, c.y - h, c.z);
    }
  }
  array->unlockComponent(access);

  // The vertices are in eye space already.
  context->pushMatrix(1);
  context->setMatrix(1, Math::kIGIdentityMatrix);
  context->setVertexArray2(array, 0);
  auto* corners = static_cast<Math::igMatrix44f*>(getScratchBlock());
  // Both corners of a pair hold the sprite's untransformed position here. The two matrices apply
  // the model-view transform and push the corners apart by the global size, so the stack's top
  // must be identity or the transform would apply twice. Without the scratch block nothing is
  // drawn, but the state below is still put back.
  if (globalSize && corners) {
    const float s = _spriteSize;
    corners[0] = modelView;
    Math::igMatrix44f::postTranslate(corners[0], Math::igVec3f(-s, s, 0.0f));
    corners[1] = modelView;
    Math::igMatrix44f::postTranslate(corners[1], Math::igVec3f(s, -s, 0.0f));
    // The blend settings are read before they are changed, so that they can be put back after the
    // draw.
    const bool blending = context->getVertexBlendState();
    const int matrixCount = context->getBlendMatricesCount();
    const auto* matrices = static_cast<const Math::igMatrix44f*>(context->_blendMatrices);
    context->setVertexBlendState(true);
    context->setBlendMatrices(2, corners);
    context->drawPrimitives(IG_GFX_DRAW_SPRITE, count, first * p);
    context->setVertexBlendState(blending);
    context->setBlendMatrices(matrixCount, matrices);
  } else if (!globalSize) {
    // The count is in primitives but the start is in vertices: 3 turned sprites from sprite 4 are
    // 6 triangles starting at vertex 24.
    context->drawPrimitives(_internalPrimitive, six ? 2 * count : count, first * p);
  }
  context->popMatrix(1);
  context->setVertexArray2(slotZero, 0);
  return 0;
}

}  // namespace Gap::Gfx
