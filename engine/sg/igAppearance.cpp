/*
 * Draws an actor's look by walking its parts with one traversal, and keeps the list of props that
 * follow bones. Segment overrides are pushed on the drawing pass before the first part is visited
 * and popped after the last, so they cover the main skin, the attached skins and the props alike.
 * A traversal of another kind visits the same parts without overrides.
 */
#include "engine/sg/igAppearance.h"

#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igSkin.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igAppearance) = {
    IG_FIELD(igObjectRefMetaField, _skin),
    IG_FIELD(igObjectRefMetaField, _attachedSkins).constructed(),
    IG_FIELD(igObjectRefMetaField, _attachedGraphs).constructed(),
    IG_FIELD(igObjectRefMetaField, _segmentOverrideNameList).constructed(),
    IG_FIELD(igObjectRefMetaField, _segmentOverrideGraphList).constructed(),
};
IG_DEFINE_META(igAppearance, Core::igNamedObject, .fields = &igAppearance::_fields, .libraryGuard = &igSgLibraryGuard)

namespace {

// Segment overrides live in the drawing pass; other passes keep none.
igCommonTraversal* drawingPass(igTraversal* traversal) {
  return traversal && traversal->isOfType(igCommonTraversal::getClassMeta())
             ? static_cast<igCommonTraversal*>(traversal)
             : nullptr;
}

}  // namespace

int igAppearance::traverse(igTraversal* traversal) {
  if (!traversal) return igTraversal::kContinue;
  const int names = _segmentOverrideNameList ? _segmentOverrideNameList->getCount() : 0;
  const int graphs = _segmentOverrideGraphList ? _segmentOverrideGraphList->getCount() : 0;
  // A name without a graph, or the reverse, is ignored: 3 names and 2 graphs give 2 overrides.
  const int overrides = names < graphs ? names : graphs;
  // Push and pop both take the name from here, so an unset entry pushed as "" is popped as "" too.
  auto nameAt = [this](int i) {
    igStringObj* name = _segmentOverrideNameList->getString(i);
    return name ? name->getText() : "";
  };
  igCommonTraversal* pass = drawingPass(traversal);
  for (int i = 0; pass && i < overrides; ++i)
    pass->pushSegmentOverride(nameAt(i), _segmentOverrideGraphList->getNode(i));

  // The skin's result is kept but not acted on: the other parts are still visited and the
  // overrides are still popped, whatever it says.
  const int result = _skin ? _skin->traverse(traversal) : 0;
  for (int i = 0; _attachedSkins && i < _attachedSkins->getCount(); ++i) {
    auto* skin = static_cast<igSkin*>(_attachedSkins->get(i));
    if (skin) skin->traverse(traversal);
  }
  for (int i = 0; _attachedGraphs && i < _attachedGraphs->getCount(); ++i) {
    igNode* graph = static_cast<igNode*>(_attachedGraphs->get(i));
    if (graph) traversal->traverseNode(graph);
  }

  // Uses the same bound and the same null test as the push loop, which keeps the two paired.
  for (int i = 0; pass && i < overrides; ++i) pass->popSegmentOverride(nameAt(i));
  return result;
}

void igAppearance::attachGraph(igModelViewMatrixBoneSelect* graph) {
  if (graph && _attachedGraphs) _attachedGraphs->append(graph);
}

bool igAppearance::detachGraph(igModelViewMatrixBoneSelect* graph) {
  return graph && _attachedGraphs && _attachedGraphs->removeAll(graph) > 0;
}

IG_DEFINE_SG_OBJECT_LIST(igAppearanceList, Core::igObjectList, igAppearance)

}  // namespace Gap::Sg
