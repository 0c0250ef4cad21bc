// Hanging room models into the render layers and onto character bones.
// Each does nothing for a model that has no node yet, and the bone forms
// nothing for a bone the character lacks.
#pragma once

#include <cstdint>

namespace Gap::Sg {
class igGroup;
}  // namespace Gap::Sg

namespace stage {
class CKruCharacter;
class CModelObject;
}  // namespace stage

namespace LumisongRoom {

void AttachModelToLayers(stage::CModelObject& model, int32_t target);
void DetachModelFromLayers(stage::CModelObject& model, int32_t target);
// The character's bone node of that name (a bone-select node), depth first
// from its root; null when absent or without a character.
Gap::Sg::igGroup* FindCharacterBone(const stage::CKruCharacter* character, const char* bone);
void AttachModelToBone(const stage::CKruCharacter* character, const char* bone, stage::CModelObject& model);
void DetachModelFromBone(const stage::CKruCharacter* character, const char* bone, stage::CModelObject& model);

}  // namespace LumisongRoom
