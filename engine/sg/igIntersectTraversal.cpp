/*
 * Walks a scene graph with a probe and reports what it meets to a hit function. One class-wide
 * table maps node classes to traversal functions, and each traversal takes a reference to it in
 * userInitialize. The group and transform functions put the node on _nodeStack, call testNode and
 * go down to the children only on kContinue; a transform also stacks its matrix for them. testNode
 * works from cheap to costly, as _mode asks: node bounds, geometry bounds, triangles. clearStacks,
 * which userReset calls, has to put the identity on _matStack first, as testNode tests nothing
 * while that stack is empty.
 */
#include "engine/sg/igIntersectTraversal.h"

#include <cmath>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igRay.h"
#include "engine/math/igVolume.h"
#include "engine/math/igVolumeLists.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igProbe.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTransform.h"
#include "engine/utils/igMatrixStack.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// Holds the class's own reference; traversals add theirs, so a list still in use survives
// releaseClass.
igTraversalFunctionList* intersectTraversalFunctions = nullptr;

}  // namespace

// A new traversal has node bounds and triangles switched on (1 | 4 = 5), geometry bounds off.
// _volumes is not constructed here; userReset fills it.
IG_FIELDS(igIntersectTraversal) = {
    IG_FIELD(igObjectRefMetaField, _matStack).constructed(),
    IG_FIELD(igObjectRefMetaField, _nodeStack).constructed(),
    IG_FIELD(igObjectRefMetaField, _probe).constructed(),
    IG_FIELD(igIntMetaField, _mode).value(igIntersectTraversal::kModeNodeBounds | igIntersectTraversal::kModeTriangles),
    IG_FIELD(igRawRefMetaField, _hitProc).transient(),
    IG_FIELD(igObjectRefMetaField, _volumes).transient(),
    IG_FIELD(igObjectRefMetaField, _ray).constructed().transient(),
};
IG_DEFINE_META(igIntersectTraversal, igTraversal, .fields = &igIntersectTraversal::_fields,
               .fieldSetup = &igIntersectTraversal::setupClass, .initializer = &igIntersectTraversal::initializeClass,
               .libraryGuard = &igSgLibraryGuard)

// --- Class-wide state ------------------------------------------------------------------

void igIntersectTraversal::setupClass() { igMetaObject::addCoreCallback(&igIntersectTraversal::releaseClass); }

void igIntersectTraversal::initializeClass() {
  // The list must exist before the listener is added, since registerTraversalFunctions writes into
  // it.
  if (!intersectTraversalFunctions) intersectTraversalFunctions = createClassFunctionList();
  igMetaObject::addRegistrationListener(&igIntersectTraversal::registerTraversalFunctions);
}

void igIntersectTraversal::releaseClass() {
  igObject::releaseIfSet(intersectTraversalFunctions);
  intersectTraversalFunctions = nullptr;
}

igTraversalFunctionList* igIntersectTraversal::getClassFunctionList() { return intersectTraversalFunctions; }

void igIntersectTraversal::registerTraversalFunctions(igMetaObject* meta) {
  registerDefaultFunction(intersectTraversalFunctions, meta);
  if (!isNodeClass(meta)) return;
  // The first match below wins, so a class that also derives from igGroup still gets the geometry
  // or transform function. Node classes that match none keep traverseLeaf.
  igTraversalFunction function = &igTraversal::traverseLeaf;
  if (derivesFrom(meta, "igGeometry"))
    function = &igIntersectTraversal::traverseGeometry;
  else if (derivesFrom(meta, "igTransform"))
    function = &igIntersectTraversal::traverseTransform;
  else if (derivesFrom(meta, "igGroup"))
    function = &igIntersectTraversal::traverseGroup;
  setTraversalFunction(intersectTraversalFunctions, meta, function);
}

// --- Traversal functions -------------------------------------------------------------------

namespace {

// The children of a group whose test let the walk in; 2 when the walk stops.
int visitTested(igIntersectTraversal* pass, igNode* node, int tested) {
  int result = tested;
  if (tested == igTraversal::kContinue) result = igTraversal::traverseChildren(pass, node);
  // A skip concerns this subtree alone, so it becomes kContinue and the siblings are still
  // visited; only an abort travels up.
  return result == igTraversal::kAbort ? igTraversal::kAbort : igTraversal::kContinue;
}

}  // namespace

int igIntersectTraversal::traverseGeometry(igTraversal* traversal, igNode* node) {
  auto* pass = static_cast<igIntersectTraversal*>(traversal);
  // The computed bound stays on the node for later walks and is not refreshed here when vertices
  // change. A geometry without usable positions stays null, is tried again on each visit and
  // passes testNode untested.
  if (!node->_bound) node->_bound = computeGeometryBound(static_cast<igGeometry*>(node));
  pass->_nodeStack->append(node);
  const int result = pass->testNode(node);
  pass->_nodeStack->removeLast();
  return result == kAbort ? kAbort : kContinue;
}

int igIntersectTraversal::traverseTransform(igTraversal* traversal, igNode* node) {
  auto* pass = static_cast<igIntersectTraversal*>(traversal);
  auto* transform = static_cast<igTransform*>(node);
  // Brings the matrix up to the pass's time before it is multiplied in for the children.
  transform->updateFromInput(pass->getTime());
  pass->_nodeStack->append(node);
  // The transform's own bound lies in its parent's space.
  int result = pass->testNode(node);
  if (result == kContinue) {
    // Pushed only after the node's own test, which needs the parent's matrix. The pop below runs
    // whatever the children return, so an abort leaves the stack balanced.
    pass->_matStack->pushAndPreMultiply(transform->_m);
    result = traverseChildren(pass, node);
    Math::igMatrix44f popped;
    pass->_matStack->pop(popped);
  }
  pass->_nodeStack->removeLast();
  return result == kAbort ? kAbort : kContinue;
}

int igIntersectTraversal::traverseGroup(igTraversal* traversal, igNode* node) {
  // An empty group leaves before the test, so the hit function is not called for it even if its
  // bound meets the probe.
  if (!node->hasChildren()) return kContinue;
  auto* pass = static_cast<igIntersectTraversal*>(traversal);
  pass->_nodeStack->append(node);
  const int result = visitTested(pass, node, pass->testNode(node));
  pass->_nodeStack->removeLast();
  return result;
}

// --- Tests ---------------------------------------------------------------------------------

int igIntersectTraversal::testNode(igNode* node) {
  Math::igVolume* bound = node->_bound;
  // A node without a bound cannot be ruled out, so the walk goes on into its children.
  if (!bound || !_matStack || _matStack->getCount() == 0) return kContinue;
  Math::igMatrix44f* matrix = _matStack->getTopPointer();
  // clearStacks leaves one identity and each transform on the path adds a matrix, so a count of 1
  // means root space and needs no conversion.
  const bool moved = _matStack->getCount() > 1;
  if (moved) {
    // The bound in root space, in the scratch volume of its class.
    const int type = Math::igVolume::typeIndexOf(bound->getMeta());
    Core::igObject* scratch = _volumes && type >= 0 && type < _volumes->getCount() ? _volumes->get(type) : nullptr;
    if (!scratch || scratch->getMeta() != bound->getMeta()) return kContinue;
    // Works on a copy because the node's own bound must stay in its local space for the next walk.
    // The classes must match exactly for the copy; without a matching scratch volume the node
    // counts as not ruled out.
    scratch->deepCopy(bound);
    bound = static_cast<Math::igVolume*>(scratch);
    Math::igVolume::transform(bound, *matrix);
  }
  HitRecord hit{};
  hit.probe = _probe;
  hit.nodeStack = _nodeStack;
  hit.matrix = matrix;
  if ((_mode & kModeNodeBounds) && _probe && _probe->_volume) {
    // A miss rules out the whole subtree; the traversal functions turn this value into kContinue
    // for the siblings.
    if (!Math::igVolume::intersect(_probe->_volume, bound)) return kStopSiblings;
    hit.kind = kModeNodeBounds;
    if (const int answer = _hitProc ? _hitProc(this, node, &hit) : 0) return answer;
  }
  // Groups and transforms are done here; the ray tests below are for geometry only.
  if (!node->isOfType(igGeometry::getClassMeta())) return kContinue;
  const int rayCount = _probe && _probe->_rays ? _probe->_rays->getCount() : 0;
  if (_mode & kModeGeometryBounds) {
    bool met = false;
    for (int i = 0; i < rayCount; ++i) {
      auto* ray = static_cast<Math::igRay*>(_probe->_rays->get(i));
      if (!ray || !Math::igVolume::intersectRay(bound, ray)) continue;
      met = true;
      hit.kind = kModeGeometryBounds;
      hit.ray = ray;
      if (const int answer = _hitProc ? _hitProc(this, node, &hit) : 0) return answer;
    }
    // Saves the triangle search when no ray meets the bound, which includes a probe without rays.
    // One ray that meets it is enough to let all rays through to the triangles.
    if (!met) return kStopSiblings;
  }
  if (!(_mode & kModeTriangles)) return kContinue;
  Math::igMatrix44f inverse;
  // A singular matrix flattens the geometry: no ray can be taken into it.
  if (moved && Math::igMatrix44f::invert(inverse, *matrix) != 0) return kContinue;
  auto* attributes = static_cast<igGeometry*>(node)->_attributes;
  const int attributeCount = attributes ? attributes->getCount() : 0;
  const Core::igIntList* faceTypes = _probe ? _probe->_intersectFaceType : nullptr;
  for (int i = 0; i < rayCount; ++i) {
    auto* ray = static_cast<Math::igRay*>(_probe->_rays->get(i));
    if (!ray) continue;
    Math::igRay* local = ray;
    if (moved) {
      // The ray is taken into local space in the scratch _ray, so the probe's own ray stays in
      // root space for other nodes and for the hit record.
      _ray->_pos = ray->_pos;
      _ray->_dir = ray->_dir;
      _ray->_len = ray->_len;
      Math::igRay::transform(_ray, inverse);
      local = _ray;
    }
    // A ray without its entry tests both faces.
    const int faceType = faceTypes && i < faceTypes->getCount() ? static_cast<const int*>(faceTypes->getData())[i]
                                                                : Math::igRay::kBothSides;
    for (int a = 0; a < attributeCount; ++a) {
      auto* attribute = static_cast<Attrs::igAttr*>(attributes->get(a));
      // The pair starts at -1 and is passed back on each call, so the loop reports the hits in
      // draw order, not nearest first. A hit function that wants the nearest has to compare
      // distances itself.
      int primitive = -1;
      int triangle = -1;
      while (attribute &&
             findTriangleHit(attribute, local, hit.localPoint, hit.normal, primitive, triangle, faceType, true)) {
        Math::igMatrix44f::transformPoint(*matrix, hit.localPoint, hit.point);
        const float dx = hit.point.x - ray->_pos.x;
        const float dy = hit.point.y - ray->_pos.y;
        const float dz = hit.point.z - ray->_pos.z;
        hit.kind = kModeTriangles;
        hit.ray = ray;
        // Measured between root-space points because a matrix may scale: under a uniform scale of
        // 2, a local distance of 3 is 6 here.
        hit.distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        hit.attributeIndex = a;
        hit.primitiveIndex = primitive;
        hit.trianglePosition = triangle;
        if (const int answer = _hitProc ? _hitProc(this, node, &hit) : 0) return answer;
      }
    }
  }
  return kContinue;
}

// --- Creation ----------------------------------------------------------------------------

void igIntersectTraversal::userReset(bool fresh) {
  igTraversal::userReset(fresh);
  Core::igSmartPointer<Math::igVolumeList> volumes;
  Math::igVolume::createVolumeTypeList(volumes, getMemoryPool());
  // The list needs this reference before the local smart pointer lets go of it at the end of the
  // function.
  igObject::addRefIfSet(volumes.get());
  igObject::releaseIfSet(_volumes);
  _volumes = volumes.get();
  clearStacks();
}

void igIntersectTraversal::clearStacks() {
  if (_matStack) {
    _matStack->setCount(0, Utils::igMatrixStack::kElementSize);
    Math::igMatrix44f identity;
    Math::igMatrix44f::makeIdentity(identity);
    // This one matrix makes the count 1, which testNode reads as no transform applied.
    _matStack->push(identity);
  }
  if (_nodeStack) _nodeStack->clear();
}

void igIntersectTraversal::userInitialize(bool fromFile) {
  igTraversal::userInitialize(fromFile);
  // Done after the base step so that this class's list is the one that stays bound. The reference
  // is added before the release in case _travProcs already holds this list.
  igObject::addRefIfSet(intersectTraversalFunctions);
  igObject::releaseIfSet(_travProcs);
  _travProcs = intersectTraversalFunctions;
}

}  // namespace Gap::Sg
