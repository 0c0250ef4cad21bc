/*
 * Keeps a piece of geometry as a list of vertex data objects and answers searches, counts and
 * locks over it. Searches walk `_objList` in order and test its vertex data with passesMatch, so
 * the first match wins. A lock goes to the vertex stream once that is configured, otherwise
 * straight into the list of the matching data. The base class's prepare derives a format from the
 * data present, copies the vertices one by one into a component-form array and keeps that in
 * `_internalBuffer`, which unprepare releases.
 */
#include "engine/gfx/geometry/igVertexArray2.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexArray2Helper.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMathSetup.h"

namespace Gap::Gfx {

using namespace Core;

namespace {
void setupVertexArray2Class() { igVertexArray2::_Meta->_abstractProxy = &igProxyTo<igPSPVertexArray2>; }
// Vertex data refers to the math list classes.
void registerMathForVertexArray2() { Math::registerMathTypes(); }
const igClassFunction kVertexArray2Dependencies[] = {&registerMathForVertexArray2, nullptr};
// The list class names igVertexArray2 as its element class (getElementMeta), so it depends on that
// class being registered.
const igClassFunction kVertexArray2ListDependencies[] = {&igVertexArray2::registerClass, nullptr};

// The first vertex data of the list that passes the record; other entries never match.
igVertexData* firstVertexDataMatch(igObjectList* list, const igVertexDataMatch& match) {
  if (!list) return nullptr;
  for (int i = 0; i < list->getCount(); ++i) {
    igObject* entry = list->get(i);
    // The type test has to come before the cast: the list can hold objects of other classes, and
    // passesMatch reads igVertexData fields.
    if (!entry || !entry->isOfType(igVertexData::_Meta)) continue;
    auto* data = static_cast<igVertexData*>(entry);
    if (igVertexArray2::passesMatch(data, match)) return data;
  }
  return nullptr;
}
}  // namespace

IG_FIELDS(igVertexArray2) = {
    IG_FIELD(igObjectRefMetaField, _objList).constructed(),
    IG_FIELD(igObjectRefMetaField, _vertexStream),
    IG_FIELD(igObjectRefMetaField, _internalBuffer).transient(),
};
IG_DEFINE_META(igVertexArray2, igNamedObject, .fields = &igVertexArray2::_fields, .fieldSetup = &setupVertexArray2Class,
               .dependencies = kVertexArray2Dependencies, .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igVertexArray2List, igObjectList, .dependencies = kVertexArray2ListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
igMetaObject* igVertexArray2List::getElementMeta() { return igVertexArray2::_Meta; }

namespace {
// Whether the vertex data holds `bytes` bytes for vertex v: the typed
// pointer getters read without checking.
bool holdsVertex(igVertexData* data, unsigned int v, unsigned int bytes) {
  if (!data || !data->_data || data->_data->getElementSize() <= 0) return false;
  const uint64_t held = static_cast<uint64_t>(data->_data->getCount()) * data->_data->getElementSize();
  // Vertex 2 at 12 bytes needs 36 bytes, which a list of three igVec3f just holds; vertex 3 would
  // need 48 and fails. The 64-bit arithmetic keeps large vertex numbers from wrapping.
  return (static_cast<uint64_t>(v) + 1) * bytes <= held;
}
Math::igVec3f vec3At(const float* p) { return Math::igVec3f(p[0], p[1], p[2]); }
}  // namespace

// Fills a new component-form copy completely before touching `_internalBuffer`, so a failed
// creation answers 0 and leaves the earlier copy in place. All four parameters go unread here.
int igVertexArray2::prepare(IG_GFX_DRAW, unsigned int, igPrimLengthArray*, igVisualContext*) {
  igMemoryPool* pool = getMemoryPool();
  igSmartPointer<igVertexArray1_1> copy;
  copy.adopt(static_cast<igVertexArray1_1*>(igMetaObject::createInstance(igVertexArray1_1::getClassMeta(), pool)));
  igSmartPointer<igVertexArray2Helper> helper;
  helper.adopt(
      static_cast<igVertexArray2Helper*>(igMetaObject::createInstance(igVertexArray2Helper::getClassMeta(), pool)));
  if (!copy || !helper) return 0;
  helper->_vertexArray = this;
  addRef();
  igVertexFormat format;
  igVertexArray2Helper::computeVertexFormat(this, &format);
  // Zero when the position data is missing, abstract or of another list class; the loop then
  // copies nothing.
  const unsigned int count = getVertexCount(0);
  const unsigned int usage = _vertexStream && _vertexStream->_accessMode == IG_VERTEX_ACCESS_WRITE ? 1 : 0;
  copy->configureFormat(&format, count, usage);
  igVertexData* const positions = findVertexData(IG_VERTEX_COMPONENT_POSITION, 0);
  igVertexData* const normals = findVertexData(IG_VERTEX_COMPONENT_NORMAL, 0);
  igVertexData* const tangents = findVertexData(IG_VERTEX_COMPONENT_TANGENT, 0);
  igVertexData* const binormals = findVertexData(IG_VERTEX_COMPONENT_BINORMAL, 0);
  for (unsigned int v = 0; v < count; ++v) {
    // The format only says that the data object exists. holdsVertex makes sure that it has a list
    // with enough bytes for this vertex, because the getter's pointer comes back unchecked.
    if (format.hasPositions() && holdsVertex(positions, v, 12))
      copy->setPosition(v, vec3At(igVertexArray2Helper::getPositionPointer(this, v)));
    if (format.hasNormals() && holdsVertex(normals, v, 12))
      copy->setNormal(v, vec3At(igVertexArray2Helper::getNormalPointer(this, v)));
    // Colours, weights and indices go without holdsVertex: their getters test the range themselves
    // and answer 0 for what is not there.
    if (format.hasColors()) copy->setColor(v, igVertexArray2Helper::getColor(this, v));
    for (unsigned int w = 0; w < format.getWeightCount(); ++w)
      copy->setBlendWeight(w, v, igVertexArray2Helper::getBlendWeight(this, w, v));
    for (unsigned int k = 0; k < format.getIndexCount(); ++k)
      copy->setBlendIndex(k, v, static_cast<unsigned char>(igVertexArray2Helper::getBlendIndex(this, k, v) & 0xFF));
    if (format.hasTangents() && holdsVertex(tangents, v, 12))
      copy->setTangent(v, vec3At(igVertexArray2Helper::getTangentPointer(this, v)));
    if (format.hasBinormals() && holdsVertex(binormals, v, 12))
      copy->setBinormal(v, vec3At(igVertexArray2Helper::getBinormalPointer(this, v)));
    for (unsigned int set = 0; set < format.getTextureSetCount(); ++set) {
      if (!holdsVertex(findVertexData(IG_VERTEX_COMPONENT_TEXCOORD, set), v, 8)) continue;
      const float* coord = igVertexArray2Helper::getTextureCoordPointer(this, set, v);
      copy->setTextureCoord(set, v, Math::igVec2f{coord[0], coord[1]});
    }
  }
  igObject* old = _internalBuffer;
  _internalBuffer = copy;
  // `copy` gives up its own reference at the end of the function, so the field needs one of its
  // own. The old copy is released last, when the field no longer points to it.
  _internalBuffer->addRef();
  igObject::releaseIfSet(old);
  return 1;
}

void igVertexArray2::unprepare() {
  igObject* built = _internalBuffer;
  _internalBuffer = nullptr;
  igObject::releaseIfSet(built);
}

unsigned int igVertexArray2::getVertexCount(unsigned int set) {
  igVertexDataMatch match;
  // Abstract data is filtered out here, whereas findVertexData does not ask for that test.
  match._matchType = match._matchIndex = match._matchAbstract = true;
  match._componentType = IG_VERTEX_COMPONENT_POSITION;
  match._componentIndex = static_cast<int>(set);
  match._abstract = false;
  igVertexData* data = findVertexDataByMatch(match);
  if (!data || !data->_data) return 0;
  igMetaObject* listClass = data->_data->getMeta();
  // The classes are compared by identity, so only these two lists count and a position list of
  // another class answers 0.
  if (listClass != Math::igVec3fList::_Meta && listClass != Math::igVec4fList::_Meta) return 0;
  return static_cast<unsigned int>(data->_data->getCount());
}

int igVertexArray2::lockComponent(igVertexDataAccess& access) {
  // Once the stream is configured it alone answers locks; this function then neither searches
  // `_objList` nor marks its data dirty.
  if (_vertexStream && _vertexStream->_isConfigured) return _vertexStream->lockComponent(access);
  return lockVertexData(findVertexData(access._componentType, access._componentIndex), access);
}

int igVertexArray2::lockVertexData(igVertexData* data, igVertexDataAccess& access) {
  // Data without a typed list has nothing to hand out.
  const int elementSize = data && data->_data ? data->_data->getElementSize() : -1;
  if (elementSize < 0) return 0;
  igDataList* list = data->_data;
  data->_dirty = true;
  // One vertex can span several list elements: a float list with component size 2 has a stride of
  // 4 x 2 = 8 bytes, so first vertex 3 starts at byte 24. `_count` below is still the number of
  // list elements.
  const unsigned int stride = static_cast<unsigned int>(elementSize) * data->_componentSize;
  access._stride = stride;
  access._data = static_cast<char*>(list->getData()) + access._firstVertex * stride;
  access._count = static_cast<unsigned int>(list->getCount());
  access._componentCount = static_cast<unsigned int>(list->getComponentCount());
  access._componentFraction = data->_componentFraction;
  const Math::igVec4f& scale = data->_componentFractionScale;
  const Math::igVec4f& offset = data->_componentFractionOffset;
  const float scales[4] = {scale.x, scale.y, scale.z, scale.w};
  const float offsets[4] = {offset.x, offset.y, offset.z, offset.w};
  for (int k = 0; k < 4; ++k) {
    access._componentFractionScale[k] = scales[k];
    access._componentFractionOffset[k] = offsets[k];
  }
  access._locked = 1;
  return static_cast<int>(access._componentCount);
}

void igVertexArray2::unlockComponent(igVertexDataAccess& access) {
  // A lock on list data handed out a pointer into the list itself and marked the data dirty at
  // once, so there is nothing to write back.
  if (_vertexStream && _vertexStream->_isConfigured) _vertexStream->unlockComponent(access);
}

igVertexData* igVertexArray2::findVertexData(int type, unsigned int index) {
  return findVertexDataInList(_objList, type, index);
}

igVertexData* igVertexArray2::findVertexDataInList(igObjectList* list, int type, unsigned int index) {
  igVertexDataMatch match;
  match._matchType = match._matchIndex = true;
  match._componentType = type;
  match._componentIndex = static_cast<int>(index);
  return firstVertexDataMatch(list, match);
}

igVertexData* igVertexArray2::findVertexDataByMatch(const igVertexDataMatch& match) {
  return firstVertexDataMatch(_objList, match);
}

bool igVertexArray2::passesMatch(igVertexData* data, const igVertexDataMatch& match) {
  if (!data) return false;
  // Each flag switches on one test, so a record with no flag set passes any vertex data that is
  // not null.
  if (match._matchType && data->_componentType != match._componentType) return false;
  if (match._matchIndex && data->_componentIndex != static_cast<unsigned int>(match._componentIndex)) return false;
  if (match._matchUserID && data->_userID != match._userID) return false;
  if (match._matchSize && data->_componentSize != static_cast<unsigned int>(match._componentSize)) return false;
  if (match._matchAbstract && data->_abstract != match._abstract) return false;
  return true;
}

void igVertexArray2::collectVertexData(igVertexDataList* list, int target) {
  if (!list) return;
  // Cleared before the `_objList` test, so an array without vertex data leaves an empty list
  // behind and not the entries of an earlier call.
  list->clear();
  if (!_objList) return;
  for (int i = 0; i < _objList->getCount(); ++i) {
    igObject* entry = _objList->get(i);
    if (!entry || !entry->isOfType(igVertexData::_Meta)) continue;
    auto* data = static_cast<igVertexData*>(entry);
    if (isVertexDataAccepted(data, target)) list->append(data);
  }
}

}  // namespace Gap::Gfx
