/*
 * Blends a base shape and weighted targets into vertex arrays and draws the result through another
 * geometry attribute. configure builds a second array beside the geometry's own and looks up the
 * base data; setTarget, setTargetCount and setCoefficient choose what is blended. apply configures
 * when there is no second array, lets update swap the arrays and blend while `_isDirty` is set,
 * and then applies the geometry. The resource lists hold plain pointers on which no reference is
 * taken, so releaseResources clears them without releasing.
 */
#include "engine/attrs/igMorphedGeometryAttr2.h"

#include <algorithm>
#include <cmath>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igRawRefArrayMetaField.h"
#include "engine/gfx/geometry/igVertexStream.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igVectorMorphing.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;
using Math::igVec3f;

namespace {

// Compared with the weight's magnitude, so a target weighted -0.5 still takes part in the blend.
constexpr float kNegligibleWeight = 5e-7f;

// The component's data list of an array when it holds packed 3-float
// vectors (what the blend kernels read); null otherwise.
igDataList* morphVectors(igVertexArray2* array, IG_VERTEX_COMPONENT_TYPE type) {
  igVertexData* data = array ? array->findVertexData(type, 0) : nullptr;
  // The class must match exactly, because blendComponent casts the list's memory to igVec3f
  // without another check.
  if (!data || !data->_data || data->_data->getMeta() != Math::igVec3fList::getClassMeta()) return nullptr;
  return data->_data;
}

}  // namespace

IG_FIELDS(igMorphVertexArrayList) = {
    IG_FIELD(igObjectRefMetaField, _baseVertexArray),
    IG_FIELD(igIntMetaField, _activeVertexCount),
    IG_FIELD(igBoolMetaField, _isAligned),
};
IG_DEFINE_META(igMorphVertexArrayList, igVertexArray2List, .fields = &igMorphVertexArrayList::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

IG_FIELDS(igMorphedGeometryAttr2) = {
    IG_FIELD(igObjectRefMetaField, _geometry),
    IG_FIELD(igObjectRefMetaField, _morphVertexArrayList).constructed(),
    IG_FIELD(igBoolMetaField, _normalBlendingState).value(true),
    IG_FIELD(igBoolMetaField, _normalizeNormals).value(true),
    IG_FIELD(igObjectRefMetaField, _vertexArrayDouble).transient(),
    IG_FIELD(igIntMetaField, _targetCount).transient(),
    IG_FIELD(igBoolMetaField, _isDirty).value(true).transient(),
    IG_FIELD(igRawRefArrayMetaField, _targetPositionResourceList).transient(),
    IG_FIELD(igRawRefArrayMetaField, _targetNormalResourceList).transient(),
    IG_FIELD(igFloatArrayMetaField, _coefficientList).transient(),
};
IG_DEFINE_META(igMorphedGeometryAttr2, igDrawableAttr, .fields = &igMorphedGeometryAttr2::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igMorphedGeometryAttr2::apply(igVisualContext* context) {
  if (!_geometry) return;
  // When the geometry has no vertex array, configure makes nothing, update returns at once and the
  // geometry is applied as it stands.
  if (!_vertexArrayDouble) configure(context);
  update();
  _geometry->apply(context);
}

void igMorphedGeometryAttr2::capture(igVisualContext*) {}

void igMorphedGeometryAttr2::releaseResources() {
  igObject::releaseIfSet(_vertexArrayDouble);
  _vertexArrayDouble = nullptr;
  _isDirty = true;
  // configure brings back only the base entries, so setTarget must be called again before a later
  // blend can include any target.
  std::fill(std::begin(_targetPositionResourceList), std::end(_targetPositionResourceList), nullptr);
  std::fill(std::begin(_targetNormalResourceList), std::end(_targetNormalResourceList), nullptr);
}

void igMorphedGeometryAttr2::configure(igVisualContext* context) {
  if (_vertexArrayDouble || !_geometry || !_geometry->_vertexArray) return;
  igVertexArray2* drawn = _geometry->getVertexArray();
  igMemoryPool* pool = getMemoryPool();
  igVertexStream* stream = igVertexStream::instantiateFromPool(pool);
  stream->_accessMode = IG_VERTEX_ACCESS_READ_WRITE;
  _vertexArrayDouble = igVertexArray2::instantiateFromPool(pool);
  // Any stream the new array already holds is released before its pointer is overwritten; the
  // array then takes over the reference to the new stream.
  igObject::releaseIfSet(_vertexArrayDouble->_vertexStream);
  _vertexArrayDouble->_vertexStream = stream;
  // The second array shares the drawn array's vertex data, element by element.
  igObjectList* shared = _vertexArrayDouble->_objList;
  if (shared && drawn->_objList) {
    shared->setCount(drawn->_objList->getCount());
    for (int i = 0; i < drawn->_objList->getCount(); ++i) shared->set(i, drawn->_objList->get(i));
  }
  // The geometry prepares the array it currently holds, so it is configured once with each. The
  // original array is then put back, and the reference that getVertexArray gave is released.
  _geometry->configure(context);
  _geometry->setVertexArray(_vertexArrayDouble);
  _geometry->configure(context);
  _geometry->setVertexArray(drawn);
  drawn->release();
  igVertexArray2* base = _morphVertexArrayList ? _morphVertexArrayList->_baseVertexArray : nullptr;
  _targetPositionResourceList[kBaseEntry] = morphVectors(base, IG_VERTEX_COMPONENT_POSITION);
  _targetNormalResourceList[kBaseEntry] = morphVectors(base, IG_VERTEX_COMPONENT_NORMAL);
}

void igMorphedGeometryAttr2::setTarget(int target, int element) {
  if (!_morphVertexArrayList || element < 0 || element >= _morphVertexArrayList->getCount() || !isTarget(target))
    return;
  igObject* object = _morphVertexArrayList->get(element);
  auto* array =
      object && object->isOfType(igVertexArray2::getClassMeta()) ? static_cast<igVertexArray2*>(object) : nullptr;
  _targetPositionResourceList[target] = morphVectors(array, IG_VERTEX_COMPONENT_POSITION);
  // The base normals are looked up by configure, so a setTarget made before it takes positions
  // only.
  if (_targetNormalResourceList[kBaseEntry])
    _targetNormalResourceList[target] = morphVectors(array, IG_VERTEX_COMPONENT_NORMAL);
}

void igMorphedGeometryAttr2::setTargetCount(int count) {
  if (count >= 0 && count < 16) _targetCount = count;
}

bool igMorphedGeometryAttr2::setCoefficient(int target, float weight) {
  // isTarget compares as unsigned, so -1 is refused as well as 15, the entry of the base.
  if (!isTarget(target)) return false;
  _coefficientList[target] = weight;
  return true;
}

float igMorphedGeometryAttr2::getCoefficient(int target) { return isTarget(target) ? _coefficientList[target] : 0.0f; }

void igMorphedGeometryAttr2::releaseVertexData() {
  if (!_vertexArrayDouble) return;
  for (igVertexArray2* array : {_geometry ? _geometry->_vertexArray : nullptr, _vertexArrayDouble})
    if (array && array->_objList) array->_objList->clear();
}

void igMorphedGeometryAttr2::blendComponent(igVertexArray2* array, void** resources, IG_VERTEX_COMPONENT_TYPE type) {
  auto* base = static_cast<igDataList*>(resources[kBaseEntry]);
  if (!array || !base) return;
  igVertexDataAccess access;
  access._componentType = type;
  // Three floats are written per vertex below, so a smaller lock result ends the blend, and the
  // lock is still paired with an unlock.
  if (array->lockComponent(access) < 3 || !access._data) {
    array->unlockComponent(access);
    return;
  }
  // Every count here may come from a file: the blend covers only the
  // vertices the written component, the base and each active target hold.
  long long count = std::min<long long>(access._count, base->getCount());
  const int active = _morphVertexArrayList ? _morphVertexArrayList->_activeVertexCount : 0;
  if (active > 0) count = std::min<long long>(count, active);
  const igVec3f* targets[kMaxTargets];
  float weights[kMaxTargets];
  int n = 0;
  // Used targets are packed to the front: weights 0.5, 0 and 0.25 give n = 2, and the kernel gets
  // targets 0 and 2. Skipped targets do not limit the count: with 100 vertices to write, 90 in the
  // base and 80 active the count is 80, and a used target holding 60 lowers it to 60.
  for (int j = 0; j < std::min(_targetCount, static_cast<int>(kMaxTargets)); ++j) {
    auto* target = static_cast<igDataList*>(resources[j]);
    if (!target || std::fabs(_coefficientList[j]) <= kNegligibleWeight) continue;
    count = std::min<long long>(count, target->getCount());
    targets[n] = static_cast<const igVec3f*>(target->getData());
    weights[n++] = _coefficientList[j];
  }
  const auto* from = static_cast<const igVec3f*>(base->getData());
  auto* to = static_cast<char*>(access._data);
  // With no target in use the base is copied, which overwrites whatever an earlier blend left in
  // this array.
  if (n == 0) {
    for (long long v = 0; v < count; ++v) *reinterpret_cast<igVec3f*>(to + v * access._stride) = from[v];
  } else {
    const bool aligned = _morphVertexArrayList && _morphVertexArrayList->_isAligned;
    Math::igVectorMorphFunction kernel = aligned ? Math::igVectorMorphVectorKernel : Math::igVectorMorphKernel;
    if (kernel) kernel(from, targets, weights, static_cast<int>(count), n, to, static_cast<int>(access._stride));
    if (type == IG_VERTEX_COMPONENT_NORMAL && _normalizeNormals) {
      for (long long v = 0; v < count; ++v) {
        auto* normal = reinterpret_cast<igVec3f*>(to + v * access._stride);
        const float length = std::sqrt(normal->x * normal->x + normal->y * normal->y + normal->z * normal->z);
        // A normal (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8); a zero vector stays as it is,
        // which avoids dividing by zero.
        if (length > 0) normal->set(normal->x / length, normal->y / length, normal->z / length);
      }
    }
  }
  array->unlockComponent(access);
}

void igMorphedGeometryAttr2::update() {
  if (!_isDirty || !_geometry || !_vertexArrayDouble) return;
  // Cleared only after the checks, so a blend that is pending before configure stays pending.
  _isDirty = false;
  // Swap: the geometry draws the array just written; the other becomes the next one written.
  igVertexArray2* previous = _geometry->getVertexArray();
  // The geometry takes the second array before this object's reference to it is released. The
  // reference from getVertexArray then passes to `_vertexArrayDouble`, so `previous` needs no
  // release.
  _geometry->setVertexArray(_vertexArrayDouble);
  _vertexArrayDouble->release();
  _vertexArrayDouble = previous;
  igVertexArray2* drawn = _geometry->_vertexArray;
  blendComponent(drawn, _targetPositionResourceList, IG_VERTEX_COMPONENT_POSITION);
  if (_normalBlendingState) blendComponent(drawn, _targetNormalResourceList, IG_VERTEX_COMPONENT_NORMAL);
}

}  // namespace Gap::Attrs
