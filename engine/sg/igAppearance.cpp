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

// The drawing pass's segment overrides: `_segmentOverrideNames` sorted by
// strcmp, the graphs pushed for a name in the node list at its index of
// `_segmentOverrideStacks`. Other passes keep none.
int segmentOverrideSlot(igTraversal* traversal, const char* name, bool make) {
  if (!traversal || !traversal->isOfType(igCommonTraversal::getClassMeta())) return -1;
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  igStringObjList* names = pass->_segmentOverrideNames;
  igNodeListList* stacks = pass->_segmentOverrideStacks;
  if (!names || !stacks) return -1;
  int at = 0;
  while (at < names->getCount() && std::strcmp(names->getString(at)->getText(), name) < 0) ++at;
  if (at < names->getCount() && std::strcmp(names->getString(at)->getText(), name) == 0) return at;
  if (!make) return -1;
  igStringObj* text = igStringObj::instantiateFromPool(pass->getMemoryPool());
  igNodeList* stack = igNodeList::instantiateFromPool(pass->getMemoryPool());
  if (text && stack) {
    text->set(name);
    igObject* entries[] = {text, stack};
    names->insertAt(at, 1, &entries[0]);
    stacks->insertAt(at, 1, &entries[1]);
  }
  // The lists keep the only references.
  if (!text || !stack) {
    igObject::releaseIfSet(text);
    igObject::releaseIfSet(stack);
    return -1;
  }
  return at;
}

void pushPassSegmentOverride(igTraversal* traversal, const char* name, igNode* graph) {
  const int slot = segmentOverrideSlot(traversal, name, true);
  if (slot >= 0)
    static_cast<igNodeList*>(static_cast<igCommonTraversal*>(traversal)->_segmentOverrideStacks->get(slot))
        ->append(graph);
}

void popPassSegmentOverride(igTraversal* traversal, const char* name) {
  const int slot = segmentOverrideSlot(traversal, name, false);
  if (slot < 0) return;
  auto* stack = static_cast<igNodeList*>(static_cast<igCommonTraversal*>(traversal)->_segmentOverrideStacks->get(slot));
  if (stack->getCount() > 0) stack->removeLast();
}

}  // namespace

int igAppearance::traverse(igTraversal* traversal) {
  if (!traversal) return igTraversal::kContinue;
  const int names = _segmentOverrideNameList ? _segmentOverrideNameList->getCount() : 0;
  const int graphs = _segmentOverrideGraphList ? _segmentOverrideGraphList->getCount() : 0;
  const int overrides = names < graphs ? names : graphs;
  auto nameAt = [this](int i) {
    igStringObj* name = _segmentOverrideNameList->getString(i);
    return name ? name->getText() : "";
  };
  for (int i = 0; i < overrides; ++i)
    pushPassSegmentOverride(traversal, nameAt(i), _segmentOverrideGraphList->getNode(i));

  const int result = _skin && _skin->_skinnedGraph ? traversal->traverseNode(_skin->_skinnedGraph) : 0;
  for (int i = 0; _attachedSkins && i < _attachedSkins->getCount(); ++i) {
    auto* skin = static_cast<igSkin*>(_attachedSkins->get(i));
    if (skin && skin->_skinnedGraph) traversal->traverseNode(skin->_skinnedGraph);
  }
  for (int i = 0; _attachedGraphs && i < _attachedGraphs->getCount(); ++i) {
    igNode* graph = static_cast<igNode*>(_attachedGraphs->get(i));
    if (graph) traversal->traverseNode(graph);
  }

  for (int i = 0; i < overrides; ++i) popPassSegmentOverride(traversal, nameAt(i));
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
