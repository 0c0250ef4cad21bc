#include "engine/sg/igIntersectTraversal.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igRay.h"
#include "engine/math/igVolumeLists.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igProbe.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igMatrixStack.h"

namespace Gap::Sg {

using namespace Core;

namespace {

igTraversalFunctionList* intersectTraversalFunctions = nullptr;

}  // namespace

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
// The probe tests come with the intersection pass; until then groups and
// transforms walk their children and geometry reports nothing.

int igIntersectTraversal::traverseGeometry(igTraversal*, igNode*) { return kContinue; }

int igIntersectTraversal::traverseTransform(igTraversal* traversal, igNode* node) {
  return traverseChildren(traversal, node);
}

int igIntersectTraversal::traverseGroup(igTraversal* traversal, igNode* node) {
  return traverseChildren(traversal, node) == kAbort ? kAbort : kContinue;
}

// --- Creation ----------------------------------------------------------------------------

void igIntersectTraversal::userInitialize(bool fromFile) {
  igTraversal::userInitialize(fromFile);
  igObject::addRefIfSet(intersectTraversalFunctions);
  igObject::releaseIfSet(_travProcs);
  _travProcs = intersectTraversalFunctions;
}

}  // namespace Gap::Sg
