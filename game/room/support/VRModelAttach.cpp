/*
 * Links room models into the scene graph, under a render layer or under a named bone of a
 * character. The bone forms look the bone up anew on each call, so a detach must name the same
 * character and bone as the attach, while the model still has the same node.
 */
#include "game/room/support/VRModelAttach.h"

#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "game/app/scene/CModelObject.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/stage/CKruCharacter.h"

namespace LumisongRoom {

void AttachModelToLayers(stage::CModelObject& model, int32_t target) {
  if (model.GetNode()) stage::GetRenderLayers().AttachNode(model.GetNode(), target);
}

void DetachModelFromLayers(stage::CModelObject& model, int32_t target) {
  if (model.GetNode()) stage::GetRenderLayers().DetachNode(model.GetNode(), target);
}

Gap::Sg::igGroup* FindCharacterBone(const stage::CKruCharacter* character, const char* bone) {
  if (!character) return nullptr;
  Gap::Sg::igNode* root = character->GetRootNode();
  if (!root) return nullptr;
  // Only bone-select nodes match the search, which is what allows the cast to a group; a null
  // result stays null.
  return static_cast<Gap::Sg::igGroup*>(
      Gap::Sg::igNode::findNamedNode(root, bone, Gap::Sg::igModelViewMatrixBoneSelect::getClassMeta()));
}

void AttachModelToBone(const stage::CKruCharacter* character, const char* bone, stage::CModelObject& model) {
  Gap::Sg::igGroup* node = FindCharacterBone(character, bone);
  if (node && model.GetNode()) node->appendChild(model.GetNode());
}

void DetachModelFromBone(const stage::CKruCharacter* character, const char* bone, stage::CModelObject& model) {
  Gap::Sg::igGroup* node = FindCharacterBone(character, bone);
  if (node && model.GetNode()) node->removeChild(model.GetNode());
}

}  // namespace LumisongRoom
