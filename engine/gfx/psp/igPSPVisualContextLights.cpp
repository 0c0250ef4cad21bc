// The console context's lights, its four hardware light slots, the current
// material and the scene ambient colour. Setters store values and mark the
// lights or material group; the flush turns the groups into command words
// through buildLights and buildMaterial.
#include <cmath>
#include <cstring>

#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/LightRecord.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/utils/igMatrixStack.h"

namespace Gap::Gfx {

using Math::igVec3f;
using Math::igVec4f;

namespace {

// GE command numbers. Each is the top byte of a command word and also the word's index in
// GeCommandShadow. Those marked "+ hardware light" are the first of a run indexed by slot.
constexpr unsigned kLightingEnable = 0x17;
constexpr unsigned kLightEnable = 0x18;  // + hardware light
constexpr unsigned kColorMaterial = 0x53;
constexpr unsigned kEmissiveColor = 0x54;
constexpr unsigned kAmbientColor = 0x55;
constexpr unsigned kDiffuseColor = 0x56;
constexpr unsigned kSpecularColor = 0x57;
constexpr unsigned kMaterialAlpha = 0x58;
constexpr unsigned kSpecularPower = 0x5B;
constexpr unsigned kSceneAmbientColor = 0x5C;
constexpr unsigned kSceneAmbientAlpha = 0x5D;
constexpr unsigned kLightType = 0x5F;          // + hardware light
// Three commands per slot, for x, y and z: slot 2 has its position at 0x63 + 6 = 0x69 to 0x6B.
constexpr unsigned kLightPosition = 0x63;      // + 3 x hardware light
constexpr unsigned kLightDirection = 0x6F;     // + 3 x hardware light
constexpr unsigned kLightAttenuation = 0x7B;   // + 3 x hardware light
constexpr unsigned kLightSpotExponent = 0x87;  // + hardware light
constexpr unsigned kLightSpotCutoff = 0x8B;    // + hardware light
// Each slot has three colours in a row: ambient, diffuse, specular. Slot 1 uses 0x92, 0x93 and
// 0x94.
constexpr unsigned kLightAmbientColor = 0x8F;  // + 3 x hardware light
constexpr int kHardwareLights = 4;

// A command argument is 24 bits wide, so a packed colour loses its top byte, the alpha, here.
constexpr uint32_t kColorBits = 0xFFFFFF;

// Alpha is dropped; where the GE needs one it goes out through a separate command, as
// kMaterialAlpha does.
void setColorCommand(unsigned command, const igVec4f& color) {
  setCommandArgument(command, gePackedColor(color) & kColorBits);
}

// Writes x, y and z to three consecutive commands in the GE's 24-bit float format.
void setVectorCommands(unsigned first, const igVec3f& v) {
  setCommandArgument(first, geFloat24(v.x));
  setCommandArgument(first + 1, geFloat24(v.y));
  setCommandArgument(first + 2, geFloat24(v.z));
}

// The colour-material selection of a material mode; emissive and unknown
// modes select none.
uint32_t colorMaterialOf(int mode) {
  // The enumerators from NONE to SPECULAR are used unchanged as the hardware value, so their order
  // and numbering must stay as they are.
  return mode >= IG_GFX_MATERIAL_COMPONENT_NONE && mode <= IG_GFX_MATERIAL_COMPONENT_SPECULAR
             ? static_cast<uint32_t>(mode)
             : 0u;
}

}  // namespace

// The result is null for a handle that names no live record, which callers must check. Do not hold
// the pointer across createLight, which may move the records.
LightRecord* igPSPVisualContext::lightRecord(int handle) const {
  return static_cast<LightRecord*>(handleRecord(static_cast<HandlePool*>(_pLightList), handle));
}

// May be null; the setters then drop the value and buildMaterial falls back to the current colour.
MaterialRecord* igPSPVisualContext::currentMaterial() const { return static_cast<MaterialRecord*>(_pCurrentMaterial); }

// --- Lighting state ---------------------------------------------------------

void igPSPVisualContext::setLightingState(bool on) {
  // The stored bit is what igPSPEnableState returns for kDisableLighting, not the bare argument,
  // and getLightingState reads that bit back.
  setCommandBits(kLightingEnable, 0x1, igPSPEnableState(on, kDisableLighting) ? 1u : 0u);
  // buildMaterial picks its colours by the lighting bit, so switching lighting makes the material
  // words stale.
  _dirtyState |= kDirtyMaterial;
}

bool igPSPVisualContext::getLightingState() { return (commandArgument(kLightingEnable) & 0x1) != 0; }

// --- Lights -------------------------------------------------------------------

int igPSPVisualContext::createLight(IG_GFX_LIGHT_TYPE type) {
  // Returns -1 when there is no pool or no record could be had; otherwise the light starts
  // switched off, without a hardware slot.
  auto* pool = static_cast<HandlePool*>(_pLightList);
  if (!pool) return -1;
  // A growing pool moves its records: hold the hardware slots as handles
  // meanwhile.
  int slotHandles[kHardwareLights];
  // This has to run before allocateHandle, while the slot pointers still point into the pool's
  // current storage.
  for (int i = 0; i < kHardwareLights; ++i) {
    const auto* record = static_cast<const char*>(_pActiveLightList[i]);
    // The record's byte distance from the start of the pool, divided by the record size, gives its
    // index: 96 bytes in with 48-byte records is index 2. An empty slot is noted as -1.
    slotHandles[i] = record ? liveHandleAt(pool, static_cast<int>((record - static_cast<const char*>(pool->records)) /
                                                                  pool->recordSize))
                            : -1;
  }
  const int handle = allocateHandle(pool);
  // Looks each occupied slot up again by handle, so it points at the record's new place; empty
  // slots stay null.
  for (int i = 0; i < kHardwareLights; ++i)
    if (slotHandles[i] >= 0) _pActiveLightList[i] = handleRecord(pool, slotHandles[i]);
  LightRecord* light = lightRecord(handle);
  if (!light) return -1;

  // Clears only the members that lie before flags. The flags byte is handled below, where the bits
  // this method does not own are kept.
  std::memset(static_cast<void*>(light), 0, offsetof(LightRecord, flags));
  // The constant term of the attenuation; with it at 1 the divisor is not zero even if the linear
  // and quadratic terms are.
  light->attenuation.x = 1.0f;
  // These values are compared with the IG_GFX_LIGHT_TYPE enumerators through type() and are also
  // sent to the GE, so the three numberings must agree. A type that is neither spot nor point is
  // stored as 0.
  const unsigned typeBits = type == IG_GFX_LIGHT_TYPE_SPOT ? 2u : type == IG_GFX_LIGHT_TYPE_POINT ? 1u : 0u;
  // Clearing kOn and the kind bits matters for a reused record, which could otherwise seem to be
  // on while holding no slot.
  light->flags =
      static_cast<uint8_t>((light->flags & ~(LightRecord::kOn | LightRecord::kKindMask | LightRecord::kTypeMask)) |
                           typeBits << LightRecord::kTypeShift);
  return handle;
}

void igPSPVisualContext::destroyLight(int handle) {
  // A stale handle is reported and left alone, so a second destroy does not free anything.
  if (!lightRecord(handle)) {
    reportStaleHandle(static_cast<HandlePool*>(_pLightList), handle, "destroyLight");
    return;
  }
  // Switching off comes first: it empties the light's slot, so that buildLights does not read a
  // freed record.
  setLightState(handle, false);
  freeHandle(static_cast<HandlePool*>(_pLightList), handle);
}

// Returns false for a stale handle, and also when the light was switched on but found no free
// slot. Asking for the state the light already has changes nothing and returns true.
bool igPSPVisualContext::setLightState(int handle, bool on) {
  LightRecord* light = lightRecord(handle);
  if (!light) return false;
  if (on && !light->on()) {
    light->flags |= LightRecord::kOn;
    _dirtyState |= kDirtyLights;
    // Takes the lowest free slot, and slots are never compacted: with 0, 1 and 2 in use, switching
    // off the light in 1 lets the next light take 1.
    for (int i = 0; i < kHardwareLights; ++i) {
      if (_pActiveLightList[i]) continue;
      _pActiveLightList[i] = light;
      // The count must match the number of non-null slots, because buildLights stops after that
      // many.
      ++_pActiveLightListCount;
      // The enable bit is set in the shadow right here; buildLights writes the light's parameters
      // but not this bit.
      setCommandBits(kLightEnable + i, 0x1, 1);
      return true;
    }
    // Every hardware light is taken: the light stays on without one.
    return false;
  }
  if (!on && light->on()) {
    light->flags &= static_cast<uint8_t>(~LightRecord::kOn);
    _dirtyState |= kDirtyLights;
    // A light that was on without a slot matches none of them, so the count and enable bits stay
    // untouched.
    for (int i = 0; i < kHardwareLights; ++i) {
      if (_pActiveLightList[i] != light) continue;
      _pActiveLightList[i] = nullptr;
      --_pActiveLightListCount;
      setCommandBits(kLightEnable + i, 0x1, 0);
      break;
    }
  }
  return true;
}

// Tells whether the light was switched on, not whether it holds a hardware slot.
bool igPSPVisualContext::getLightState(int handle) {
  const LightRecord* light = lightRecord(handle);
  return light && light->on();
}

IG_GFX_LIGHT_TYPE igPSPVisualContext::getLightType(int handle) {
  const LightRecord* light = lightRecord(handle);
  return static_cast<IG_GFX_LIGHT_TYPE>(light ? light->type() : 0u);
}

// The light setters store the value whether or not the light is on; buildLights reads the record
// at the flush if it holds a slot.
void igPSPVisualContext::setLightDiffuse(int handle, const igVec4f& color) {
  if (LightRecord* light = lightRecord(handle)) {
    light->diffuse = color;
    _dirtyState |= kDirtyLights;
  }
}

// A stale handle leaves the output as the caller passed it, as in the other getters with an output
// parameter.
void igPSPVisualContext::getLightDiffuse(int handle, igVec4f& color) {
  if (const LightRecord* light = lightRecord(handle)) color = light->diffuse;
}

void igPSPVisualContext::setLightAmbient(int handle, const igVec4f& color) {
  if (LightRecord* light = lightRecord(handle)) {
    light->ambient = color;
    _dirtyState |= kDirtyLights;
  }
}

void igPSPVisualContext::getLightAmbient(int handle, igVec4f& color) {
  if (const LightRecord* light = lightRecord(handle)) color = light->ambient;
}

void igPSPVisualContext::setLightSpecular(int handle, const igVec4f& color) {
  LightRecord* light = lightRecord(handle);
  if (!light) return;
  light->specular = color;
  // Only red, green and blue count: (0, 0, 0, 1) gives kind 0, while (0.2, 0, 0, 0) gives kind 1,
  // which makes the GE compute a specular term for this light.
  const bool specular = color.x != 0.0f || color.y != 0.0f || color.z != 0.0f;
  light->flags =
      static_cast<uint8_t>((light->flags & ~LightRecord::kKindMask) | (specular ? 1u : 0u) << LightRecord::kKindShift);
  _dirtyState |= kDirtyLights;
}

void igPSPVisualContext::getLightSpecular(int handle, igVec4f& color) {
  if (const LightRecord* light = lightRecord(handle)) color = light->specular;
}

void igPSPVisualContext::setLightPosition(int handle, const igVec3f& position) {
  LightRecord* light = lightRecord(handle);
  if (!light) return;
  light->position = position;
  // The position is transformed by the model-view top of this moment. Later matrix changes do not
  // move the light, so load the matrix first and set the position again when it changes.
  const Math::igMatrix44f* modelView = getMatrixPointer(kMatrixStackModelView);
  // A directional light has no use for an eye position, since buildLights sends its eyeDirection
  // in that place.
  if (light->type() != IG_GFX_LIGHT_TYPE_DIRECTIONAL && modelView)
    igVec3f::transformPoint(light->eyePosition, position, *modelView);
  _dirtyState |= kDirtyLights;
}

void igPSPVisualContext::getLightPosition(int handle, igVec3f& position) {
  if (const LightRecord* light = lightRecord(handle)) position = light->position;
}

void igPSPVisualContext::setLightDirection(int handle, const igVec3f& direction) {
  LightRecord* light = lightRecord(handle);
  if (!light) return;
  const Math::igMatrix44f* modelView = getMatrixPointer(kMatrixStackModelView);
  if (light->type() != IG_GFX_LIGHT_TYPE_POINT) {
    // Stored reversed, so that it points towards a directional light as the GE expects: light
    // shining along (0, -1, 0) is kept as (0, 1, 0). As with positions, the model-view top of this
    // moment gives the eye-space vector.
    light->direction = {-direction.x, -direction.y, -direction.z};
    if (modelView) igVec3f::transformVector(light->eyeDirection, light->direction, *modelView);
  }
  _dirtyState |= kDirtyLights;
}

void igPSPVisualContext::getLightDirection(int handle, igVec3f& direction) {
  if (const LightRecord* light = lightRecord(handle)) direction = light->direction;
}

void igPSPVisualContext::setLightCutoff(int handle, float degrees) {
  if (LightRecord* light = lightRecord(handle)) {
    // The GE compares cosines, so the angle is converted once here: 60 degrees is stored as 0.5,
    // and a wider cone gives a smaller value.
    light->cutoffCosine = std::cos(degrees * 3.14159265f / 180.0f);
    _dirtyState |= kDirtyLights;
  }
}

float igPSPVisualContext::getLightCutoff(int handle) {
  const LightRecord* light = lightRecord(handle);
  return light ? light->cutoffCosine : 0.0f;
}

void igPSPVisualContext::setLightFalloff(int handle, float exponent) {
  if (LightRecord* light = lightRecord(handle)) {
    // Scales the exponent to the value the GE is sent: 0.5 becomes 64.
    light->falloff = 128.0f * exponent;
    _dirtyState |= kDirtyLights;
  }
}

float igPSPVisualContext::getLightFalloff(int handle) {
  const LightRecord* light = lightRecord(handle);
  return light ? light->falloff : 0.0f;
}

void igPSPVisualContext::setLightAttenuation(int handle, const igVec3f& attenuation) {
  if (LightRecord* light = lightRecord(handle)) {
    // x, y and z are the constant, linear and quadratic terms, sent in that order.
    light->attenuation = attenuation;
    _dirtyState |= kDirtyLights;
  }
}

void igPSPVisualContext::getLightAttenuation(int handle, igVec3f& attenuation) {
  if (const LightRecord* light = lightRecord(handle)) attenuation = light->attenuation;
}

// --- Material ---------------------------------------------------------------

void igPSPVisualContext::setMaterialShininess(float shininess) {
  // Without a current material the value is dropped, though the group is still marked; the other
  // material setters do the same.
  if (MaterialRecord* material = currentMaterial()) material->shininess = shininess;
  _dirtyState |= kDirtyMaterial;
}

float igPSPVisualContext::getMaterialShininess() {
  const MaterialRecord* material = currentMaterial();
  return material ? material->shininess : 0.0f;
}

void igPSPVisualContext::setMaterialMode(IG_GFX_MATERIAL_COMPONENT mode) {
  // Stored unchecked; colorMaterialOf filters out modes the hardware selection lacks when
  // buildMaterial runs.
  if (MaterialRecord* material = currentMaterial()) material->mode = mode;
  _dirtyState |= kDirtyMaterial;
}

IG_GFX_MATERIAL_COMPONENT igPSPVisualContext::getMaterialMode() {
  const MaterialRecord* material = currentMaterial();
  return static_cast<IG_GFX_MATERIAL_COMPONENT>(material ? material->mode : 0);
}

void igPSPVisualContext::setMaterialDiffuse(const igVec4f& color) {
  if (MaterialRecord* material = currentMaterial()) material->diffuse = color;
  _dirtyState |= kDirtyMaterial;
}

void igPSPVisualContext::getMaterialDiffuse(igVec4f& color) {
  if (const MaterialRecord* material = currentMaterial()) color = material->diffuse;
}

void igPSPVisualContext::setMaterialEmission(const igVec4f& color) {
  if (MaterialRecord* material = currentMaterial()) material->emission = color;
  _dirtyState |= kDirtyMaterial;
}

void igPSPVisualContext::getMaterialEmission(igVec4f& color) {
  if (const MaterialRecord* material = currentMaterial()) color = material->emission;
}

void igPSPVisualContext::setMaterialAmbient(const igVec4f& color) {
  if (MaterialRecord* material = currentMaterial()) material->ambient = color;
  _dirtyState |= kDirtyMaterial;
}

void igPSPVisualContext::getMaterialAmbient(igVec4f& color) {
  if (const MaterialRecord* material = currentMaterial()) color = material->ambient;
}

void igPSPVisualContext::setMaterialSpecular(const igVec4f& color) {
  if (MaterialRecord* material = currentMaterial()) material->specular = color;
  _dirtyState |= kDirtyMaterial;
}

void igPSPVisualContext::getMaterialSpecular(igVec4f& color) {
  if (const MaterialRecord* material = currentMaterial()) color = material->specular;
}

void igPSPVisualContext::setMaterialSpecularState(bool on) {
  _materialSpecularState = on;
  _dirtyState |= kDirtyLights;
}

bool igPSPVisualContext::getMaterialSpecularState() { return _materialSpecularState; }

void igPSPVisualContext::setMaterial(const igVec4f& ambient, const igVec4f& diffuse, const igVec4f& specular,
                                     const igVec4f& emission, float shininess) {
  // Sets all the colours and the shininess but leaves the material mode as it was.
  if (MaterialRecord* material = currentMaterial()) {
    material->ambient = ambient;
    material->diffuse = diffuse;
    material->specular = specular;
    material->emission = emission;
    material->shininess = shininess;
  }
  _dirtyState |= kDirtyMaterial;
}

void igPSPVisualContext::setSceneAmbientColor(const igVec4f& color) {
  // The unpacked colour is kept for getSceneAmbientColor; the shadow words are written at once,
  // because buildMaterial does not write them.
  _sceneAmbient = color;
  const uint32_t word = gePackedColor(color);
  setCommandBits(kSceneAmbientColor, kColorBits, word);
  setCommandBits(kSceneAmbientAlpha, 0xFF, word >> 24);
  _dirtyState |= kDirtyMaterial;
}

void igPSPVisualContext::getSceneAmbientColor(igVec4f& color) { color = _sceneAmbient; }

// --- Builders the flush runs --------------------------------------------------

void igPSPVisualContext::buildLights() {
  int written = 0;
  // Slots can have gaps, so the loop counts the lights it has written. With slots 0 and 2 filled
  // it skips 1, writes 2 and stops before 3. Commands are indexed by the slot i, matching the
  // enable bits of setLightState.
  for (int i = 0; i < kHardwareLights && written < _pActiveLightListCount; ++i) {
    const auto* light = static_cast<const LightRecord*>(_pActiveLightList[i]);
    if (!light) continue;
    ++written;
    const unsigned type = light->type();
    if (type == IG_GFX_LIGHT_TYPE_SPOT) {
      setVectorCommands(kLightDirection + 3 * i, light->eyeDirection);
      setCommandArgument(kLightSpotExponent + i, geFloat24(light->falloff));
      setCommandArgument(kLightSpotCutoff + i, geFloat24(light->cutoffCosine));
    }
    // Kind sits in bits 0 to 1 and type in bits 8 to 9: a spot light with specular gives 1 | 2 <<
    // 8 = 0x201.
    setCommandBits(kLightType + i, 0x303, light->kind() | type << 8);
    // The GE takes a directional light's direction through the position commands.
    setVectorCommands(kLightPosition + 3 * i,
                      type == IG_GFX_LIGHT_TYPE_DIRECTIONAL ? light->eyeDirection : light->eyePosition);
    setVectorCommands(kLightAttenuation + 3 * i, light->attenuation);
    setColorCommand(kLightAmbientColor + 3 * i, light->ambient);
    setColorCommand(kLightAmbientColor + 3 * i + 1, light->diffuse);
    setColorCommand(kLightAmbientColor + 3 * i + 2, light->specular);
  }
}

void igPSPVisualContext::buildMaterial() {
  const MaterialRecord* material = currentMaterial();
  // Runs after any change of lighting, material or mode, and rewrites the shared colour commands
  // for whichever case now holds.
  if (getLightingState() && material) {
    setColorCommand(kEmissiveColor, material->emission);
    setColorCommand(kSpecularColor, material->specular);
    setColorCommand(kDiffuseColor, material->diffuse);
    setColorCommand(kAmbientColor, material->ambient);
    // The material's alpha comes from the diffuse colour alone; the alphas of the other three are
    // ignored.
    setCommandBits(kMaterialAlpha, 0xFF, gePackedColor(material->diffuse) >> 24);
    setCommandArgument(kSpecularPower, geFloat24(material->shininess));
    setCommandBits(kColorMaterial, 0x7, colorMaterialOf(material->mode));
  } else {
    // With lighting off, the GE takes the ambient material colour for vertices that carry none, so
    // the current colour goes there. It is already packed, with alpha in the top byte.
    setCommandArgument(kAmbientColor, _currentColor & kColorBits);
    setCommandBits(kMaterialAlpha, 0xFF, _currentColor >> 24);
    // Clears the selection a lit material may have left behind.
    setCommandBits(kColorMaterial, 0x7, 0);
  }
}

}  // namespace Gap::Gfx
