// What an actor draws: one skin, further skins drawn with the same matrices,
// sub-graphs that follow single bones, and replacement graphs for named
// segments (entry i of the names goes with entry i of the graphs).
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Core {
class igStringObjList;
}  // namespace Gap::Core

namespace Gap::Sg {

class igModelViewMatrixBoneSelect;
class igModelViewMatrixBoneSelectList;
class igNodeList;
class igSkin;
class igSkinList;
class igTraversal;

class igAppearance : public Core::igNamedObject {
  IG_DECLARE_META(igAppearance)

 public:
  // Draws the actor's look: pushes each segment override (an unset name
  // counts as ""), visits the skin's graph, then the attached skins' and
  // the props (their results ignored), and pops the overrides in list
  // order. Answers the skin's result, 0 without a skin.
  int traverse(igTraversal* traversal);
  // Attaches a prop to a bone: appends the bone-select node (retained).
  void attachGraph(igModelViewMatrixBoneSelect* graph);
  // Detaches it: removes every entry of it; false when it is not attached.
  bool detachGraph(igModelViewMatrixBoneSelect* graph);

  // Reflected fields, after igNamedObject's.
  // The main skin.
  igSkin* _skin;
  igSkinList* _attachedSkins;
  igModelViewMatrixBoneSelectList* _attachedGraphs;
  Core::igStringObjList* _segmentOverrideNameList;
  igNodeList* _segmentOverrideGraphList;
};

class igAppearanceList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAppearanceList)
};

}  // namespace Gap::Sg
