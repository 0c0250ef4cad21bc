/*
 * Assembles a small scene from many kinds of scene-graph node: lights, textured and blended sets,
 * switches, a level-of-detail node, billboards, a static graph with a display list and a box far
 * off to the side. All but the lights hang under the light state set that addLights returns, so
 * that helper has to run first. Bounds are filled in once the tree is complete. Afterwards
 * moveReferenceScene finds the static graph's moving transform by name and sets its position from
 * a frame number.
 */
#include "tools/discgen/igDiscReferenceScene.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igAABox.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igBillboard.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igIntersectTraversal.h"
#include "engine/sg/igLightSet.h"
#include "engine/sg/igLightStateSet.h"
#include "engine/sg/igLod.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSpecialDoubleList.h"
#include "engine/sg/igStaticGraph.h"
#include "engine/sg/igStoreTransform.h"
#include "engine/sg/igSwitch.h"
#include "engine/sg/igTimeSwitch.h"
#include "engine/sg/igTransform.h"
#include "tools/discgen/igDiscShapes.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;

igLightStateSet* addLights(igGroup* root) {
  auto* lights = makeNode<igLightSet>("igLightSet", "lights", root);
  auto* sun = Attrs::igLightAttr::instantiateFromPool(nullptr);
  sun->_lightType = Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL;
  sun->setDirection(igVec3f(-0.4f, -1.0f, -0.6f));
  sun->setDiffuse(Math::igVec4f(1.0f, 1.0f, 0.9f, 1.0f));
  sun->setAmbient(Math::igVec4f(0.3f, 0.3f, 0.35f, 1.0f));
  lights->_lights->append(sun);

  auto* states = makeNode<igLightStateSet>("igLightStateSet", "lightStates", root);
  auto* on = Attrs::igLightStateAttr::instantiateFromPool(nullptr);
  // The plain store into `_light` counts nothing, so this reference belongs to the state
  // attribute; the release further down gives back the one from instantiation.
  sun->addRef();
  on->_light = sun;
  on->setEnabled(true);
  states->_lightEnables->append(on);
  on->release();
  sun->release();
  return states;
}

void addTextured(igGroup* parent) {
  Attrs::igTextureAttr* checker = makeCheckerTexture(16, 4, rgba(230, 230, 230), rgba(60, 90, 200));
  igAttrSet* textured = makeTexturedSet("textured", checker, parent);
  checker->release();
  auto* lighting = Attrs::igLightingStateAttr::instantiateFromPool(nullptr);
  lighting->setEnabled(true);
  textured->appendAttr(lighting);
  lighting->release();
  makeGeometry("floor", makeBoxAttr(igVec3f(-6, -1.2f, -6), igVec3f(6, -1, 6), rgba(255, 255, 255)), textured);
  // The crate box spans y from -1 to 0 in its own space, so a shift without a y part stands it on
  // the floor, whose top is at -1.
  igTransform* crate = makeTranslation("crateTransform", igVec3f(-3, 0, 1), textured);
  makeGeometry("crate", makeBoxAttr(igVec3f(-0.5f, -1, -0.5f), igVec3f(0.5f, 0, 0.5f), rgba(255, 255, 255)), crate);
  makeGeometry("wall", makeQuadAttr(-4, -1, 4, 3, -3, rgba(200, 200, 200)), textured);
}

void addSwitches(igGroup* parent) {
  auto* switcher = makeNode<igSwitch>("igSwitch", "switch", parent);
  makeGeometry("switchOn", makeQuadAttr(2, 1.5f, 3, 2.5f, 0.5f, rgba(255, 255, 0)), switcher);
  makeGeometry("switchOff", makeQuadAttr(2, 1.5f, 3, 2.5f, 0.5f, rgba(255, 0, 255)), switcher);
  // One bit a child. Only bit 0 is set, which selects "switchOn"; both quads fill the same
  // rectangle, so the colour, yellow or magenta, tells which one was drawn.
  switcher->_childMask->setBitCount(2);
  switcher->_childMask->setBit(0);

  auto* timed = makeNode<igTimeSwitch>("igTimeSwitch", "timeSwitch", parent);
  timed->_startTime = 0.0;  // the steps follow the pass time from 0
  const struct {
    const char* name;
    uint32_t color;
  } kSteps[] = {{"timeRed", rgba(255, 0, 0)}, {"timeGreen", rgba(0, 255, 0)}, {"timeBlue", rgba(0, 0, 255)}};
  double end = 1.0;
  for (const auto& step : kSteps) {
    makeGeometry(step.name, makeQuadAttr(3.2f, 1.5f, 4.2f, 2.5f, 0.5f, step.color), timed);
    // Appends one end time for the child just made, giving 1, 2 and 3 in child order; the list and
    // the children must stay equal in length.
    timed->_timeList->appendArraySized(1, &end, sizeof end);
    end += 1.0;
  }
}

void addLod(igGroup* parent) {
  auto* lod = makeNode<igLod>("igLod", "lod", parent);
  makeGeometry("lodNear", makeBoxAttr(igVec3f(3, -1, -1), igVec3f(4, 0, 0), rgba(0, 200, 0)), lod);
  makeGeometry("lodMiddle", makeBoxAttr(igVec3f(3, -1, -1), igVec3f(4, 0, 0), rgba(200, 200, 0)), lod);
  makeGeometry("lodFar", makeQuadAttr(3, -1, 4, 0, -0.5f, rgba(200, 0, 0)), lod);
  // Squared eye distances: child i for [r[i], r[i + 1]).
  const float kRanges[] = {0.0f, 100.0f, 900.0f, 1000000.0f};
  // Three children need four bounds. As the values are squares, the limits lie at distances 10, 30
  // and 1000: an eye 20 away gives 400 and gets "lodMiddle".
  for (float range : kRanges) lod->_rangeList->appendArraySized(1, &range, sizeof range);
  lod->_center = igVec3f(3.5f, -0.5f, -0.5f);
}

void addBillboards(igGroup* parent) {
  const struct {
    const char* node;
    const char* quad;
    float x;
  } kBoards[] = {{"billboardLeft", "billboardLeftQuad", -5}, {"billboardRight", "billboardRightQuad", 5}};
  for (const auto& board : kBoards) {
    auto* billboard = makeNode<igBillboard>("igBillboard", board.node, parent);
    billboard->_mode = 0;  // about the up axis
    billboard->_axis = igVec3f(0, 1, 0);
    billboard->_origin = igVec3f(board.x, 0, -2);
    // The children lie in the billboard's turned frame, whose origin is
    // `_origin`; +z faces the eye.
    makeGeometry(board.quad, makeQuadAttr(-0.5f, -1, 0.5f, 1, 0, rgba(255, 160, 0)), billboard);
  }
}

void addStaticGraph(igGroup* parent) {
  auto* graph = makeNode<igStaticGraph>("igStaticGraph", "staticGraph", parent);
  auto* matrix = Attrs::igModelViewMatrixAttr::instantiateFromPool(nullptr);
  graph->appendAttr(matrix);
  auto* texturing = Attrs::igTextureStateAttr::instantiateFromPool(nullptr);
  texturing->setEnabled(true);
  graph->appendAttr(texturing);
  Attrs::igTextureAttr* stripes = makeCheckerTexture(8, 2, rgba(255, 255, 255), rgba(220, 40, 40));
  auto* bind = Attrs::igTextureBindAttr::instantiateFromPool(nullptr);
  bind->setTexture(stripes);
  graph->appendAttr(bind);
  stripes->release();
  // Only stream geometry draws from a compiled render list.
  Attrs::igAttr* quad = makeQuadAttr2(-0.75f, 0.5f, 0.75f, 1.5f, -1.5f, rgba(255, 255, 255));
  graph->appendAttr(quad);
  quad->release();

  auto* list = Attrs::igDisplayListAttr::instantiateFromPool(nullptr);
  // Copies the attributes in the order they were appended: matrix, texture state, binding, then
  // quad. State has to precede the geometry that draws with it.
  for (int i = 0; i < graph->_attributes->getCount(); ++i) {
    Core::igObject* attribute = graph->_attributes->get(i);
    list->_contents->appendArray(1, &attribute);
  }
  // The state the compiled list changes, for the pass to put back after it.
  for (Attrs::igAttr* state :
       {static_cast<Attrs::igAttr*>(matrix), static_cast<Attrs::igAttr*>(texturing), static_cast<Attrs::igAttr*>(bind)})
    graph->_dirtyAttrList->append(state);
  // Released only now, as the loop above still used the plain pointers; the lists keep their own
  // references. The matrix is left out because its first reference goes to the recorder below.
  texturing->release();
  bind->release();
  graph->_attributes->addRef();
  list->_sourceAttr = graph->_attributes;
  list->_compileState = Attrs::IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL;
  graph->_displayListAttr = list;

  // Made without a parent and stored in a member, so this group is not among the graph's children;
  // moveReferenceScene therefore has to search it separately.
  graph->_transformGraph = makeNode<igGroup>("igGroup", "staticTransforms");
  igTransform* moving = makeTranslation(kMovingPartName, igVec3f(), graph->_transformGraph);
  // The recorder hangs under the moving transform and points at the matrix attribute that heads
  // the display list, which ties the transform to that list's content.
  auto* recorder = makeNode<igModelViewTransformRecorder>("igModelViewTransformRecorder", "movingPartRecorder", moving);
  recorder->_attr = matrix;  // the reference the attribute was made with
}

void addBlended(igGroup* parent) {
  igAttrSet* blended = makeBlendedSet("blended", parent);
  // The nearer first: drawn in walk order, the farther one fails the depth
  // test where they overlap; sorted far to near, both blend there.
  makeGeometry("glassBlue", makeQuadAttr(-1.5f, 0, 0.5f, 2, 0, rgba(0, 0, 255, 128)), blended);
  // The quads overlap for x from -1.5 to -0.5 and y from 0 to 1.5, with red one unit behind; alpha
  // 128 is about half.
  makeGeometry("glassRed", makeQuadAttr(-2.5f, -0.5f, -0.5f, 1.5f, -1, rgba(255, 0, 0, 128)), blended);
}

// Culling bounds, as an exporter gives them: every geometry node the box
// around its vertices, in its own space.
void addGeometryBounds(igNode* node) {
  if (node->isOfType(igGeometry::getClassMeta())) {
    node->_bound = igIntersectTraversal::computeGeometryBound(static_cast<igGeometry*>(node));
    return;
  }
  // Nodes that are neither geometry nor group end the walk. Groups get no box here, only the
  // geometry below them.
  if (!node->isOfType(igGroup::getClassMeta())) return;
  auto* group = static_cast<igGroup*>(node);
  for (int i = 0; i < group->getChildCount(); ++i) addGeometryBounds(group->getChild(i));
}

void addOutside(igGroup* parent) {
  const igVec3f kAt(500, 0, 0);
  igTransform* outside = makeTranslation("outsideView", kAt, parent);
  makeGeometry("outsideBox", makeBoxAttr(igVec3f(-1, -1, -1), igVec3f(1, 1, 1), rgba(128, 128, 128)), outside);
  // The transform's bound lies in its parent's space: the culling pass
  // skips the whole subtree there.
  auto* bound = Math::igAABox::instantiateFromPool(nullptr);
  // The box of the child, -1 to 1, shifted by kAt gives 499 to 501 in x. Worked out by hand, it
  // must follow any change to kAt or to the box.
  bound->_min = igVec3f(kAt.x - 1, -1, -1);
  bound->_max = igVec3f(kAt.x + 1, 1, 1);
  outside->_bound = bound;
}

}  // namespace

igSceneInfo* buildReferenceScene() {
  auto* root = makeNode<igGroup>("igGroup", kReferenceSceneName);
  igLightStateSet* lit = addLights(root);
  addTextured(lit);
  addSwitches(lit);
  addLod(lit);
  addBillboards(lit);
  addStaticGraph(lit);
  addBlended(lit);
  addOutside(lit);
  // Runs last because it visits only nodes already attached.
  addGeometryBounds(root);

  auto* info = makeNamed<igSceneInfo>("igSceneInfo", kReferenceSceneName);
  info->setSceneGraph(root);
  // The scene info holds the root now, so the builder's reference goes; the caller receives the
  // one on `info`.
  root->release();
  return info;
}

bool moveReferenceScene(igSceneInfo* info, int frame) {
  auto* graph = info ? static_cast<igStaticGraph*>(
                           igNode::findNamedNode(info->_sceneGraph, "staticGraph", igStaticGraph::getClassMeta()))
                     : nullptr;
  auto* moving = graph ? static_cast<igTransform*>(igNode::findNamedNode(graph->_transformGraph, kMovingPartName,
                                                                         igTransform::getClassMeta()))
                       : nullptr;
  if (!moving) return false;
  // The position is set from the frame, not added to: frame 0 gives x = -2, frame 5 gives 0 and
  // frame 10 gives 2, so frames may come in any order.
  Math::igMatrix44f::makeTranslation(moving->_m, igVec3f(-2.0f + 0.4f * static_cast<float>(frame), 0, 0));
  return true;
}

}  // namespace Gap::Sg::discgen
