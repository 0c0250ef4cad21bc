/*
 * Culls nodes against the view volume before handing them to igCommonTraversal's drawing
 * functions. begin() picks one culling function from `_modeMask` and puts it in the function list
 * shared by the whole class. That function tests the node's bound, and drawTested() then skips the
 * node, draws it, or draws it with clipping and further tests off. Clip-space tests need only the
 * matrices on the attribute stack, while sphere and eye-space tests also need the frustum volumes
 * that setPerspective() copies from the visual context. A negative radius marks the frustum sphere
 * as not ready.
 */
#include "engine/sg/igFrustCullTraversal.h"

#include <limits>

#include "engine/attrs/igClippingStateAttr.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igAABox.h"
#include "engine/math/igBox.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igSphere.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// One list for the class: initializeClass() makes it, begin() rewrites its entries and
// releaseClass() drops it. It is null outside that span, so its users check for that or go through
// the IfSet helpers.
igTraversalFunctionList* frustCullTraversalFunctions = nullptr;
// The culling function installed in the class-wide list (box culling until
// a pass chooses another).
igTraversalFunction installedCullFunction = &igFrustCullTraversal::traverseCulled;

// Faces the box's planes along +X, -X, +Y, -Y, +Z, -Z with the most
// negative offset.
void faceAxes(Math::igBox* box) {
  if (!box) return;
  static const Math::igVec3f kNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // lowest() is the most negative finite float, whereas min() would be the smallest positive one.
  for (int i = 0; i < 6; ++i)
    if (box->_planes[i]) Math::igPlane::set(box->_planes[i], kNormals[i], std::numeric_limits<float>::lowest());
}

// The drawing function of the node's class.
int drawNode(igTraversal* traversal, igNode* node) {
  // The function comes from igCommonTraversal's list, not from `_travProcs`. The latter normally
  // holds the culling functions, so looking there would call the culling function for the same
  // node again without end.
  igTraversalFunctionList* drawing = igCommonTraversal::getClassFunctionList();
  igTraversalFunction function = drawing ? drawing->getFunction(node->_handle) : nullptr;
  return function ? function(traversal, node) : igTraversal::kContinue;
}

}  // namespace

// The matrix addresses start out null, so the first clip-space test computes `_compMat`. By
// default a sphere that passes the frustum sphere is tested again as a sphere against the frustum
// box, because the sphere's accurate state starts true and the box's is not switched on here.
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
  // The list has to exist before the listener is added, because the listener writes its entries
  // into it.
  if (!frustCullTraversalFunctions) frustCullTraversalFunctions = createClassFunctionList();
  igMetaObject::addRegistrationListener(&igFrustCullTraversal::registerTraversalFunctions);
}

void igFrustCullTraversal::releaseClass() {
  // This drops only the class's own reference; a traversal took another in userInitialize().
  // Clearing the pointer lets initializeClass() make a new list later.
  igObject::releaseIfSet(frustCullTraversalFunctions);
  frustCullTraversalFunctions = nullptr;
}

igTraversalFunctionList* igFrustCullTraversal::getClassFunctionList() { return frustCullTraversalFunctions; }

void igFrustCullTraversal::registerTraversalFunctions(igMetaObject* meta) {
  registerDefaultFunction(frustCullTraversalFunctions, meta);
  if (!isNodeClass(meta)) return;
  if (igTraversalFunction function = findTableFunction(meta))
    setTraversalFunction(frustCullTraversalFunctions, meta, function);
  // A class registered after a pass chose another method culls as the
  // classes listed before it do.
  setTraversalFunction(
      frustCullTraversalFunctions, meta,
      derivesFrom(meta, "igPlanarShadowShader") ? &igFrustCullTraversal::traversePassThrough : installedCullFunction);
}

// --- Culling ---------------------------------------------------------------------------

namespace {

// begin() uses this to find the entries it may replace, so the pass-through and default functions
// stay put. A new culling function must be added here, or begin() could install it but never swap
// it out again.
bool isCullFunction(igTraversalFunction function) {
  return function == &igFrustCullTraversal::traverseCulled ||
         function == &igFrustCullTraversal::traverseSphereFirstCulled ||
         function == &igFrustCullTraversal::traverseSphereCulled || function == &igFrustCullTraversal::traverseUnculled;
}

// The order of the tests sets the priority. A mask of 8 | 0x10 = 0x18 still gives box culling, so
// sphere culling needs bit 8 cleared, and 4 | 8 = 12 gives the sphere-first method.
igTraversalFunction cullFunctionOfMode(int mode) {
  if (mode & igFrustCullTraversal::kSphereFirstModeBit) return &igFrustCullTraversal::traverseSphereFirstCulled;
  if (mode & igFrustCullTraversal::kFrustCullModeBit) return &igFrustCullTraversal::traverseCulled;
  if (mode & igFrustCullTraversal::kSphereModeBit) return &igFrustCullTraversal::traverseSphereCulled;
  return &igFrustCullTraversal::traverseUnculled;
}

void count(int id) {
  // A statistic without a counter is skipped.
  if (int64_t* counter = igTraversal::statisticCounter(id)) ++*counter;
}

// The matrix of the current attribute of the class's stack; null when the
// stack has none.
const Math::igMatrix44f* currentMatrix(igAttrStackManager* stacks, igMetaObject* attrClass) {
  igAttrStack* stack = stacks ? stacks->getAttrStack(attrClass) : nullptr;
  Attrs::igAttr* current = stack ? stack->getCurrent() : nullptr;
  if (!current) return nullptr;
  if (attrClass == Attrs::igModelViewMatrixAttr::getClassMeta())
    return &static_cast<Attrs::igModelViewMatrixAttr*>(current)->_m;
  // Any class other than the model-view one is taken to be the projection, so callers may pass
  // only these two.
  return &static_cast<Attrs::igProjectionMatrixAttr*>(current)->_m;
}

const Math::igMatrix44f& orIdentity(const Math::igMatrix44f* m) { return m ? *m : Math::kIGIdentityMatrix; }

// The box from min to max against the clip volume of the composite matrix
// (row vectors): each corner's plane values x - w, -x - w, y - w, -y - w,
// z - w, -z - w are below 0 inside.
int clipSpaceBoxTest(const Math::igVec3f& lo, const Math::igVec3f& hi, const Math::igMatrix44f& m) {
  // A plane rejects the box only if all eight corners fail it, so a box outside near a frustum
  // corner can still count as partly inside. That costs a needless draw but never hides something
  // visible.
  bool outsideAtEveryCorner[6] = {true, true, true, true, true, true};
  bool insideEverywhere = true;
  for (int k = 0; k < 8; ++k) {
    // The bits of k pick the corner: k = 5 (binary 101) gives hi.x, lo.y, hi.z.
    const float p[3] = {(k & 4) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 1) ? hi.z : lo.z};
    float clip[4];
    for (int c = 0; c < 4; ++c) clip[c] = p[0] * m(0, c) + p[1] * m(1, c) + p[2] * m(2, c) + m(3, c);
    const float w = clip[3];
    // With the identity matrix w is 1. A box spanning x 2 to 3 has x - w of 1 and 2, never below
    // 0, so it is outside; one spanning 0.5 to 2 has -0.5 and 1, so it is partly inside.
    const float values[6] = {clip[0] - w, -clip[0] - w, clip[1] - w, -clip[1] - w, clip[2] - w, -clip[2] - w};
    for (int i = 0; i < 6; ++i) {
      // A value of exactly 0 clears neither flag. A box that only touches a plane from outside is
      // therefore culled, while one that touches it from inside can still be wholly inside.
      if (values[i] < 0.0f) outsideAtEveryCorner[i] = false;
      if (values[i] > 0.0f) insideEverywhere = false;
    }
  }
  for (bool outside : outsideAtEveryCorner)
    if (outside) return igFrustCullTraversal::kOutside;
  return insideEverywhere ? igFrustCullTraversal::kWhollyInside : igFrustCullTraversal::kPartlyInside;
}

bool isClass(Math::igVolume* volume, igMetaObject* meta) { return volume && volume->isOfType(meta); }

// Draws a node the test did not cull; below a node wholly inside, clipping
// is off and nothing is tested.
int drawTested(igFrustCullTraversal* traversal, igNode* node, int result) {
  // A culled node answers kContinue, so the traversal goes on with the nodes after it.
  if (result == igFrustCullTraversal::kOutside) return igTraversal::kContinue;
  count(igFrustCullTraversal::kStatVisible);
  int drawn;
  // Without an attribute stack or a clipping attribute, a node wholly inside is drawn the ordinary
  // way, with its children still tested.
  if (result == igFrustCullTraversal::kWhollyInside && traversal->_attrStack && traversal->_cd) {
    count(igFrustCullTraversal::kStatWhollyInside);
    traversal->_attrStack->pushAttr(traversal->_cd);
    igTraversalFunctionList* culling = traversal->_travProcs;
    // Swapping the list makes the nodes below go straight to their drawing functions. The old list
    // and the clipping state are put back even when drawing aborts, so nodes visited later are
    // tested and clipped again.
    traversal->_travProcs = igCommonTraversal::getClassFunctionList();
    drawn = drawNode(traversal, node);
    traversal->_travProcs = culling;
    traversal->_attrStack->popClass(traversal->_cd->getMeta());
  } else {
    drawn = drawNode(traversal, node);
  }
  return drawn == igTraversal::kAbort ? igTraversal::kAbort : igTraversal::kContinue;
}

// Brings `_compMat` up to date with the current model-view and projection.
void updateCompositeMatrix(igFrustCullTraversal* traversal) {
  const Math::igMatrix44f* mv = currentMatrix(traversal->_attrStack, Attrs::igModelViewMatrixAttr::getClassMeta());
  const Math::igMatrix44f* p = currentMatrix(traversal->_attrStack, Attrs::igProjectionMatrixAttr::getClassMeta());
  // The cache compares addresses, not values, so the composite holds only while both attributes
  // keep their contents. If either matrix is missing, the identity stands in and the product is
  // computed each time.
  if (mv && p && mv == traversal->_curMVMat && p == traversal->_curProjectionMat) return;
  // Vectors are rows, so the model-view comes first and the projection second.
  Math::igMatrix44f::multiply(traversal->_compMat, orIdentity(mv), orIdentity(p));
  traversal->_curMVMat = mv;
  traversal->_curProjectionMat = p;
}

// The bound as an axis-aligned box in eye space against the frustum box,
// then against the guard band.
int eyeSpaceBoxTest(igFrustCullTraversal* traversal, Math::igVolume* bound) {
  Math::igAABox* box = traversal->_boundingBox;
  if (!box || !traversal->_frustumBox || !traversal->_guardBandBox) return igFrustCullTraversal::kPartlyInside;
  // The bound is copied into the scratch box before the transform, which leaves the node's own
  // volume untouched.
  Math::igVolume::makeEmpty(box);
  Math::igVolume::extendBy(box, bound);
  Math::igVolume::transform(
      box, orIdentity(currentMatrix(traversal->_attrStack, Attrs::igModelViewMatrixAttr::getClassMeta())));
  if (Math::igVolume::contains(traversal->_frustumBox, box) == igFrustCullTraversal::kOutside)
    return igFrustCullTraversal::kOutside;
  // A box that crosses the frustum but lies wholly within the guard band answers wholly inside, so
  // it is drawn with clipping off.
  return Math::igVolume::contains(traversal->_guardBandBox, box);
}

// An axis-aligned bound (any other made one in the scratch box) against the
// clip volume.
int clipSpaceTest(igFrustCullTraversal* traversal, Math::igVolume* bound) {
  Math::igAABox* box = nullptr;
  if (isClass(bound, Math::igAABox::getClassMeta())) {
    // An axis-aligned bound is read in place without a copy: the composite matrix carries the
    // corners from model space to clip space, so the box itself is never transformed.
    box = static_cast<Math::igAABox*>(bound);
  } else {
    box = traversal->_boundingBox;
    if (!box) return igFrustCullTraversal::kPartlyInside;
    Math::igVolume::makeEmpty(box);
    Math::igVolume::extendBy(box, bound);
  }
  updateCompositeMatrix(traversal);
  return clipSpaceBoxTest(box->_min, box->_max, traversal->_compMat);
}

// A sphere bound, moved into eye space for the test and restored after.
int sphereTest(igFrustCullTraversal* traversal, Math::igSphere* sphere) {
  Math::igSphere* frustum = traversal->_frustumSphere;
  if (!frustum || frustum->_radius < 0.0f) return igFrustCullTraversal::kOutside;
  // The transform below overwrites the node's own bound, so its values are kept here and must be
  // put back on every path.
  const Math::igVec3f center = sphere->_center;
  const float radius = sphere->_radius;
  Math::igVolume::transform(
      sphere, orIdentity(currentMatrix(traversal->_attrStack, Attrs::igModelViewMatrixAttr::getClassMeta())));
  int result = Math::igVolume::contains(frustum, sphere);
  bool boxTest = false;
  // The frustum sphere only rejects quickly. With the accurate state on, the frustum box, or the
  // eye-space box test if that is chosen, decides the final answer.
  if (result != igFrustCullTraversal::kOutside && traversal->_frustumSphereAccurateTestState) {
    if (traversal->_frustumBoxAccurateTestState)
      boxTest = true;
    else if (traversal->_frustumBox)
      result = Math::igVolume::contains(traversal->_frustumBox, sphere);
  }
  // The sphere must be restored before eyeSpaceBoxTest() runs, since that applies the model-view
  // matrix itself and would otherwise transform the bound twice.
  sphere->_center = center;
  sphere->_radius = radius;
  return boxTest ? eyeSpaceBoxTest(traversal, sphere) : result;
}

bool frustumSphereValid(const igFrustCullTraversal* traversal) {
  return traversal->_frustumSphere && traversal->_frustumSphere->_radius >= 0.0f;
}

}  // namespace

int igFrustCullTraversal::cullBox(igNode* node) {
  // A bound of another class, or none, is drawn untested and left out of the tested count.
  if (!isClass(node->_bound, Math::igAABox::getClassMeta())) return kPartlyInside;
  count(kStatTested);
  return clipSpaceTest(this, node->_bound);
}

int igFrustCullTraversal::cullSphereFirst(igNode* node) {
  Math::igVolume* bound = node->_bound;
  if (!bound) return kPartlyInside;
  count(kStatTested);
  // A sphere bound without a valid frustum sphere falls through to the box tests, which enclose it
  // in the scratch box.
  if (isClass(bound, Math::igSphere::getClassMeta()) && frustumSphereValid(this))
    return sphereTest(this, static_cast<Math::igSphere*>(bound));
  return _frustumBoxAccurateTestState ? eyeSpaceBoxTest(this, bound) : clipSpaceTest(this, bound);
}

int igFrustCullTraversal::cullSphere(igNode* node) {
  // Unlike the sphere-first method there is no box fallback: anything but a sphere bound with a
  // valid frustum sphere is drawn untested.
  if (!isClass(node->_bound, Math::igSphere::getClassMeta()) || !frustumSphereValid(this)) return kPartlyInside;
  count(kStatTested);
  return sphereTest(this, static_cast<Math::igSphere*>(node->_bound));
}

// --- Traversal functions -------------------------------------------------------------------

int igFrustCullTraversal::traverseCulled(igTraversal* traversal, igNode* node) {
  auto* cull = static_cast<igFrustCullTraversal*>(traversal);
  return drawTested(cull, node, cull->cullBox(node));
}

int igFrustCullTraversal::traverseSphereFirstCulled(igTraversal* traversal, igNode* node) {
  auto* cull = static_cast<igFrustCullTraversal*>(traversal);
  return drawTested(cull, node, cull->cullSphereFirst(node));
}

int igFrustCullTraversal::traverseSphereCulled(igTraversal* traversal, igNode* node) {
  auto* cull = static_cast<igFrustCullTraversal*>(traversal);
  return drawTested(cull, node, cull->cullSphere(node));
}

int igFrustCullTraversal::traverseUnculled(igTraversal* traversal, igNode* node) {
  // Passing kPartlyInside keeps clipping on and still counts the node as visible.
  return drawTested(static_cast<igFrustCullTraversal*>(traversal), node, kPartlyInside);
}

int igFrustCullTraversal::traversePassThrough(igTraversal* traversal, igNode* node) {
  return drawNode(traversal, node);
}

// --- Pass ---------------------------------------------------------------------------------

void igFrustCullTraversal::begin(igNode* root) {
  const igTraversalFunction chosen = cullFunctionOfMode(_modeMask);
  // The shared list is rewritten only when the method changes. This must come before the base
  // begin(), so that the pass starts with the right functions.
  if (chosen != installedCullFunction && frustCullTraversalFunctions) {
    for (int i = 0; i < frustCullTraversalFunctions->getCount(); ++i)
      if (isCullFunction(frustCullTraversalFunctions->getFunction(i)))
        frustCullTraversalFunctions->setFunction(i, chosen);
    installedCullFunction = chosen;
  }
  igCommonTraversal::begin(root);
}

void igFrustCullTraversal::end(igNode* root) { igCommonTraversal::end(root); }

void igFrustCullTraversal::reset() {
  igCommonTraversal::reset();
  // Null addresses never match in updateCompositeMatrix(), so the next test recomputes the
  // composite even if an attribute sits at the same address as before.
  _curMVMat = nullptr;
  _curProjectionMat = nullptr;
}

void igFrustCullTraversal::setFrustum(float left, float right, float bottom, float top, float zNear, float zFar) {
  igCommonTraversal::setFrustum(left, right, bottom, top, zNear, zFar);
  // The sphere described the old view; the negative radius makes frustumSphereValid() refuse it
  // until updateFrustumVolumes() copies a new one.
  if (_frustumSphere) _frustumSphere->_radius = -1.0f;
}

void igFrustCullTraversal::setProjectionMatrix(const Math::igMatrix44f& matrix) {
  igCommonTraversal::setProjectionMatrix(matrix);
  if (_frustumSphere) _frustumSphere->_radius = -1.0f;
}

void igFrustCullTraversal::setPerspective(float horizontalFov, float verticalFov, float aspect, float zNear,
                                          float zFar) {
  igCommonTraversal::setPerspective(horizontalFov, verticalFov, aspect, zNear, zFar);
  updateFrustumVolumes(horizontalFov, verticalFov, aspect, zNear, zFar);
}

namespace {

void copyBox(Math::igBox* to, const Math::igBox* from) {
  if (!to || !from) return;
  for (int i = 0; i < 6; ++i) {
    Math::igPlane* plane = to->_planes[i];
    const Math::igPlane* source = from->_planes[i];
    if (!plane || !source) continue;
    // Values are copied rather than pointers, so each box keeps its own plane objects.
    plane->_norm = source->_norm;
    plane->_offset = source->_offset;
    plane->_octant = source->_octant;
  }
}

}  // namespace

void igFrustCullTraversal::updateFrustumVolumes(float horizontalFov, float verticalFov, float aspect, float zNear,
                                                float zFar) {
  Gfx::igVisualContext* context = _vc ? _vc : Gfx::igVisualContext::getDefault();
  if (!context) return;
  // The context must take the perspective first, because the volumes copied below are read back
  // from it.
  context->setPerspective(horizontalFov, verticalFov, aspect, zNear, zFar);
  if (_frustumSphere && context->_frustumSphere) {
    _frustumSphere->_center = context->_frustumSphere->_center;
    _frustumSphere->_radius = context->_frustumSphere->_radius;
  }
  copyBox(_frustumBox, context->_frustumBox);
  // Only the console context keeps a guard band; elsewhere clipping goes
  // off only for what lies wholly inside the frustum itself.
  const Math::igBox* guardBand = context->_frustumBox;
  if (context->isOfType(Gfx::igPSPVisualContext::getClassMeta()))
    guardBand = static_cast<Gfx::igPSPVisualContext*>(context)->_guardBandFrustum;
  copyBox(_guardBandBox, guardBand);
}

// --- Creation ----------------------------------------------------------------------------

void igFrustCullTraversal::userInitialize(bool fromFile) {
  igCommonTraversal::userInitialize(fromFile);
  // A traversal loaded from a file skips these defaults, which would otherwise overwrite its
  // loaded settings.
  if (!fromFile) {
    _modeMask |= kFrustCullModeBit;
    if (_cd) _cd->setEnabled(false);
    if (_frustumSphere) _frustumSphere->_radius = -1.0f;
    faceAxes(_frustumBox);
    faceAxes(_guardBandBox);
  }
  // The reference is added before the old one is released, so the list survives even if
  // `_travProcs` already points to it.
  igObject::addRefIfSet(frustCullTraversalFunctions);
  igObject::releaseIfSet(_travProcs);
  _travProcs = frustCullTraversalFunctions;
}

}  // namespace Gap::Sg
