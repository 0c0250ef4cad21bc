/*
 * Gives sprite arrays their shared lookups and the helpers that expand one element per sprite into
 * the vertices of a quad. collectSpriteVertexData filters _objList into _vertexDataList, and the
 * count, size and lock operations then find their data there through findSpriteData.
 * _internalFormat decides whether the array counts as configured and where sizes come from. The
 * static writers touch no array state: they fill a caller's buffer at a given stride. Drawing
 * itself is left to the platform class.
 */
#include "engine/gfx/geometry/igSpriteArray2.h"

#include <cstring>

#include "engine/core/object/igDataList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPSpriteArray2.h"

namespace Gap::Gfx {

using namespace Core;

namespace {
void setupSpriteArray2Class() { igSpriteArray2::_Meta->_abstractProxy = &igProxyTo<igPSPSpriteArray2>; }
// The list class names its element class as a dependency; the null ends the table.
const igClassFunction kSpriteArray2ListDependencies[] = {&igSpriteArray2::registerClass, nullptr};

// Writes one texture coordinate and answers the next vertex.
unsigned char* putTexCoord(unsigned char* vertex, int stride, float u, float v) {
  const Math::igVec2f value{u, v};
  // Copied as bytes because a vertex at an arbitrary stride need not be aligned for floats.
  std::memcpy(vertex, &value, sizeof value);
  return vertex + stride;
}

// The corner order of one sprite: four vertices of a quad, then the two that
// close its second triangle.
unsigned char* putSpriteCorners(unsigned char* vertex, int stride, Math::igVec2f lo, Math::igVec2f hi, bool six) {
  // For the rectangle (0, 0)-(1, 1) this writes (0, 1), (0, 0), (1, 1), (1, 0). With six, (1, 1)
  // and (0, 0) follow, so that vertices 0-2 and 3-5 form two separate triangles covering the quad.
  // Code that writes positions must use the same order, or the texture lands on the wrong corners.
  vertex = putTexCoord(vertex, stride, lo.x, hi.y);
  vertex = putTexCoord(vertex, stride, lo.x, lo.y);
  vertex = putTexCoord(vertex, stride, hi.x, hi.y);
  vertex = putTexCoord(vertex, stride, hi.x, lo.y);
  if (six) {
    vertex = putTexCoord(vertex, stride, hi.x, hi.y);
    vertex = putTexCoord(vertex, stride, lo.x, lo.y);
  }
  return vertex;
}
}  // namespace

// _vertexDataList and _internalFormat are transient: they are working state derived from the
// persistent _objList and are not stored with the array.
IG_FIELDS(igSpriteArray2) = {
    IG_FIELD(igFloatMetaField, _spriteSize).value(0.5f),
    IG_FIELD(igObjectRefMetaField, _objList).constructed(),
    IG_FIELD(igObjectRefMetaField, _vertexDataList).constructed().transient(),
    IG_FIELD(igUnsignedIntMetaField, _internalFormat).transient(),
};

IG_DEFINE_META(igSpriteArray2, igNamedObject, .abstract = true, .fields = &igSpriteArray2::_fields,
               .fieldSetup = &setupSpriteArray2Class, .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igSpriteArray2List, igObjectList, .dependencies = kSpriteArray2ListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
igMetaObject* igSpriteArray2List::getElementMeta() { return igSpriteArray2::_Meta; }

bool igSpriteArray2::isConfigured() { return _internalFormat != 0; }

igVertexData* igSpriteArray2::findSpriteData(IG_VERTEX_COMPONENT_TYPE type, int index) const {
  return igVertexArray2::findVertexDataInList(_vertexDataList, type, static_cast<unsigned int>(index));
}

int igSpriteArray2::getSpriteCount() {
  if (!isConfigured()) return 0;
  igVertexData* positions = findSpriteData(IG_VERTEX_COMPONENT_POSITION, 0);
  if (!positions || !positions->_data) return 0;
  // Each sprite has one position element, so the element count is the sprite count.
  return positions->_data->getCount();
}

float* igSpriteArray2::getSpriteSize(int& count, int& pair, float* buffer, int sprite) {
  // The format bits alone are not enough: when the size data is missing, control falls through to
  // the common _spriteSize.
  if (_internalFormat & (kFormatFloatSize | kFormatVec2Size)) {
    igVertexData* sizes = findSpriteData(IG_VERTEX_COMPONENT_SIZE, 0);
    if (sizes && sizes->_data) {
      const bool two = (_internalFormat & kFormatVec2Size) != 0;
      count = two ? 2 : 1;
      pair = two ? 1 : 0;
      // The offset counts floats, not bytes: sprite 3 starts at float 6 with size pairs and at
      // float 3 with single sizes.
      return static_cast<float*>(sizes->_data->getData()) + sprite * count;
    }
  }
  *buffer = _spriteSize;
  // A count of 0 tells the caller that the size is shared and that the pointer is its own buffer,
  // not an array to step through.
  count = 0;
  pair = 0;
  return buffer;
}

void igSpriteArray2::lockComponent(igVertexDataAccess& access) {
  igVertexData* data = findSpriteData(access._componentType, static_cast<int>(access._componentIndex));
  if (!data || !data->_data) return;
  igDataList* list = data->_data;
  // Marked at lock time, since unlockComponent does nothing and later writes through the pointer
  // go unseen.
  data->_dirty = true;
  // The stride is in bytes: an element size of 4 with a component size of 3 gives 12, and a first
  // vertex of 5 then starts 60 bytes in.
  const unsigned int stride = static_cast<unsigned int>(list->getElementSize()) * data->_componentSize;
  access._stride = stride;
  access._data = static_cast<char*>(list->getData()) + access._firstVertex * stride;
  access._count = static_cast<unsigned int>(list->getCount());
  access._componentCount = static_cast<unsigned int>(list->getComponentCount());
  access._locked = static_cast<unsigned int>(getLockWord());
}

void igSpriteArray2::unlockComponent(igVertexDataAccess&) {}

int igSpriteArray2::draw(int, int, igVisualContext*) { return 0; }

void igSpriteArray2::collectSpriteVertexData() {
  if (!_objList || !_vertexDataList) return;
  igMetaObject* dataMeta = igVertexData::getClassMeta();
  for (int i = 0; i < _objList->getCount(); ++i) {
    igObject* object = _objList->get(i);
    // _objList may hold null entries and objects of other classes; the type test must pass before
    // the cast below is valid.
    if (!object || !object->isOfType(dataMeta)) continue;
    auto* data = static_cast<igVertexData*>(object);
    if (isSpriteVertexData(data)) _vertexDataList->append(data);
  }
}

bool igSpriteArray2::isSpriteVertexData(igVertexData* data) {
  return data && igVertexArray2::isVertexDataAccepted(data, igVertexArray2::kPlatformTarget);
}

void igSpriteArray2::writeSpriteTexCoords(void* destination, int stride, const Math::igVec2f* minimum,
                                          const Math::igVec2f* maximum, int count, bool six) {
  auto* vertex = static_cast<unsigned char*>(destination);
  // The writer returns the vertex after the last one written, so consecutive sprites follow each
  // other without a separate offset.
  for (int i = 0; i < count; ++i) vertex = putSpriteCorners(vertex, stride, minimum[i], maximum[i], six);
}

void igSpriteArray2::writeDefaultSpriteTexCoords(void* destination, int stride, int count, bool six) {
  auto* vertex = static_cast<unsigned char*>(destination);
  for (int i = 0; i < count; ++i) vertex = putSpriteCorners(vertex, stride, {0.0f, 0.0f}, {1.0f, 1.0f}, six);
}

void igSpriteArray2::writeSpriteColors(void* destination, int stride, const unsigned int* colors, int count, bool six) {
  auto* vertex = static_cast<unsigned char*>(destination);
  const int perSprite = six ? 6 : 4;
  for (int i = 0; i < count; ++i) {
    // Every corner of a sprite gets the same colour: without six, sprite 2 fills vertices 8 to 11.
    // Only the 4 colour bytes are written, and the rest of each stride is left alone.
    for (int k = 0; k < perSprite; ++k, vertex += stride) std::memcpy(vertex, &colors[i], sizeof colors[i]);
  }
}

}  // namespace Gap::Gfx
