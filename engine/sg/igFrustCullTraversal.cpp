#include "engine/sg/igFrustCullTraversal.h"

#include <limits>

#include "engine/attrs/igClippingStateAttr.h"
#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igAABox.h"
#include "engine/math/igBox.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igSphere.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

namespace {

igTraversalFunctionList* frustCullTraversalFunctions = nullptr;

// Faces the box's planes along +X, -X, +Y, -Y, +Z, -Z with the most
// negative offset.
void faceAxes(Math::igBox* box) {
  if (!box) return;
  static const Math::igVec3f kNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int i = 0; i < 6; ++i)
    if (box->_planes[i]) Math::igPlane::set(box->_planes[i], kNormals[i], std::numeric_limits<float>::lowest());
}

// The drawing function of the node's class.
int drawNode(igTraversal* traversal, igNode* node) {
  igTraversalFunctionList* drawing = igCommonTraversal::getClassFunctionList();
  igTraversalFunction function = drawing ? drawing->getFunction(node->_handle) : nullptr;
  return function ? function(traversal, node) : igTraversal::kContinue;
}

}  // namespace

IG_FIELDS(igFrustCullTraversal) = {
    IG_FIELD(Math::igMatrix44fMetaField, _compMat).finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(igRawRefMetaField, _curMVMat),
    IG_FIELD(igRawRefMetaField, _curProjectionMat),
    IG_FIELD(igObjectRefMetaField, _cd).constructed(),
    IG_FIELD(igFloatMetaField, _outerFrustCullScale).value(1.0f),
    IG_FIELD(igFloatMetaField, _outerScissorWindowScale).value(2.0f),
    IG_FIELD(igObjectRefMetaField, _boundingBox).constructed(),
    IG_FIELD(igObjectRefMetaField, _frustumSphere).constructed(),
    IG_FIELD(igBoolMetaField, _frustumSphereAccurateTestState).value(true),
    IG_FIELD(igBoolMetaField, _frustumBoxAccurateTestState),
    IG_FIELD(igObjectRefMetaField, _frustumBox).constructed(),
    IG_FIELD(igObjectRefMetaField, _guardBandBox).constructed(),
    IG_FIELD(igRawRefMetaField, _nodeTraversalFunc),
};
IG_DEFINE_META(igFrustCullTraversal, igCommonTraversal, .fields = &igFrustCullTraversal::_fields,
               .fieldSetup = &igFrustCullTraversal::setupClass, .initializer = &igFrustCullTraversal::initializeClass,
               .libraryGuard = &igSgLibraryGuard)

// --- Class-wide state ------------------------------------------------------------------

void igFrustCullTraversal::setupClass() { igMetaObject::addCoreCallback(&igFrustCullTraversal::releaseClass); }

void igFrustCullTraversal::initializeClass() {
  if (!frustCullTraversalFunctions) frustCullTraversalFunctions = createClassFunctionList();
  igMetaObject::addRegistrationListener(&igFrustCullTraversal::registerTraversalFunctions);
}

void igFrustCullTraversal::releaseClass() {
  igObject::releaseIfSet(frustCullTraversalFunctions);
  frustCullTraversalFunctions = nullptr;
}

igTraversalFunctionList* igFrustCullTraversal::getClassFunctionList() { return frustCullTraversalFunctions; }

void igFrustCullTraversal::registerTraversalFunctions(igMetaObject* meta) {
  registerDefaultFunction(frustCullTraversalFunctions, meta);
  if (!isNodeClass(meta)) return;
  if (igTraversalFunction function = findTableFunction(meta))
    setTraversalFunction(frustCullTraversalFunctions, meta, function);
  setTraversalFunction(frustCullTraversalFunctions, meta,
                       derivesFrom(meta, "igPlanarShadowShader") ? &igFrustCullTraversal::traversePassThrough
                                                                 : &igFrustCullTraversal::traverseCulled);
}

// --- Traversal functions -------------------------------------------------------------------
// The frustum test comes with the culling pass; until then every node counts
// as visible and is drawn.

int igFrustCullTraversal::traverseCulled(igTraversal* traversal, igNode* node) {
  if (int64_t* tested = statisticCounter(2)) ++*tested;
  return drawNode(traversal, node);
}

int igFrustCullTraversal::traversePassThrough(igTraversal* traversal, igNode* node) {
  return drawNode(traversal, node);
}

// --- Creation ----------------------------------------------------------------------------

void igFrustCullTraversal::userInitialize(bool fromFile) {
  igCommonTraversal::userInitialize(fromFile);
  if (!fromFile) {
    _modeMask |= kFrustCullModeBit;
    if (_cd) _cd->setEnabled(false);
    if (_frustumSphere) _frustumSphere->_radius = -1.0f;
    faceAxes(_frustumBox);
    faceAxes(_guardBandBox);
  }
  igObject::addRefIfSet(frustCullTraversalFunctions);
  igObject::releaseIfSet(_travProcs);
  _travProcs = frustCullTraversalFunctions;
}

}  // namespace Gap::Sg
