// The generic context keeps no lights and no material: setters do nothing,
// getters answer 0 and leave their out-arguments as they are.
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Gfx {

void igVisualContext::setLightingState(bool) {}
bool igVisualContext::getLightingState() { return false; }
// The one answer here that is neither zero, false nor none: -1 says that no light was made, and 0
// could be mistaken for a handle.
int igVisualContext::createLight(IG_GFX_LIGHT_TYPE) { return -1; }
void igVisualContext::destroyLight(int) {}
// False for switching on and for switching off alike, so the result does not tell the light's
// state.
bool igVisualContext::setLightState(int, bool) { return false; }
bool igVisualContext::getLightState(int) { return false; }
// Gives the enumeration's value 0 for any handle, -1 included, so it cannot be used to find out
// whether a light exists.
IG_GFX_LIGHT_TYPE igVisualContext::getLightType(int) { return static_cast<IG_GFX_LIGHT_TYPE>(0); }
void igVisualContext::setLightDiffuse(int, const Math::igVec4f&) {}
// The colour is not written. A vector preset to (1, 1, 1, 1) still holds that after the call, even
// if setLightDiffuse was given another colour, so callers must preset what they read.
void igVisualContext::getLightDiffuse(int, Math::igVec4f&) {}
void igVisualContext::setLightAmbient(int, const Math::igVec4f&) {}
void igVisualContext::getLightAmbient(int, Math::igVec4f&) {}
void igVisualContext::setLightSpecular(int, const Math::igVec4f&) {}
void igVisualContext::getLightSpecular(int, Math::igVec4f&) {}
void igVisualContext::setLightPosition(int, const Math::igVec3f&) {}
void igVisualContext::getLightPosition(int, Math::igVec3f&) {}
void igVisualContext::setLightDirection(int, const Math::igVec3f&) {}
void igVisualContext::getLightDirection(int, Math::igVec3f&) {}
void igVisualContext::setLightCutoff(int, float) {}
// Getters that return by value give a defined 0, while those that fill a reference leave it alone;
// only the latter need a preset variable.
float igVisualContext::getLightCutoff(int) { return 0.0f; }
void igVisualContext::setLightFalloff(int, float) {}
float igVisualContext::getLightFalloff(int) { return 0.0f; }
void igVisualContext::setLightAttenuation(int, const Math::igVec3f&) {}
// A caller that divides by a sum of these factors must preset them, as none of the three is
// written.
void igVisualContext::getLightAttenuation(int, Math::igVec3f&) {}

void igVisualContext::setMaterialShininess(float) {}
float igVisualContext::getMaterialShininess() { return 0.0f; }
void igVisualContext::setMaterialMode(IG_GFX_MATERIAL_COMPONENT) {}
// Stays at none even after setMaterialMode, since the mode is not stored.
IG_GFX_MATERIAL_COMPONENT igVisualContext::getMaterialMode() { return IG_GFX_MATERIAL_COMPONENT_NONE; }
void igVisualContext::setMaterialDiffuse(const Math::igVec4f&) {}
void igVisualContext::getMaterialDiffuse(Math::igVec4f&) {}
void igVisualContext::setMaterialEmission(const Math::igVec4f&) {}
void igVisualContext::getMaterialEmission(Math::igVec4f&) {}
void igVisualContext::setMaterialAmbient(const Math::igVec4f&) {}
void igVisualContext::getMaterialAmbient(Math::igVec4f&) {}
void igVisualContext::setMaterialSpecular(const Math::igVec4f&) {}
void igVisualContext::getMaterialSpecular(Math::igVec4f&) {}
void igVisualContext::setMaterialSpecularState(bool) {}
bool igVisualContext::getMaterialSpecularState() { return false; }
// Does not go through the single material setters, so a context that overrides only those is not
// reached by this combined call.
void igVisualContext::setMaterial(const Math::igVec4f&, const Math::igVec4f&, const Math::igVec4f&,
                                  const Math::igVec4f&, float) {}
void igVisualContext::setNormalizeNormalsState(bool) {}
bool igVisualContext::getNormalizeNormalsState() { return false; }
void igVisualContext::setSceneAmbientColor(const Math::igVec4f&) {}
// The scene's ambient colour follows the same rule as the light colours: the caller's value stays.
void igVisualContext::getSceneAmbientColor(Math::igVec4f&) {}

}  // namespace Gap::Gfx
