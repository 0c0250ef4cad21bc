/*
 * Keeps a light's parameters and sends them to a rendering context through a handle which that
 * context creates. Either configure or the first apply obtains the handle; apply then sends the
 * colours and type-specific parameters when they are due, and the position or direction each time.
 * The parameter setters and the reflection hooks raise `_changed`, and so does creating a light,
 * so a new handle receives the full set. Giving the handle back goes through `_vc`, so that
 * reference must last as long as the handle.
 */
#include "engine/attrs/igLightAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igContextField.h"
#include "engine/attrs/igUncomparedField.h"
#include "engine/attrs/igVectorFieldDefaults.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

namespace {

// A parameter set through reflection makes the next apply resend them all.
void markLightChanged(void* object) { static_cast<igLightAttr*>(object)->_changed = true; }

void lightParameterRow(igMetaField* field) { field->_invarianceFunction = &markLightChanged; }

void ambientDefault(igMetaField* field) { igSetVec4fDefault(field, 0.6f, 0.6f, 0.6f, 1.0f); }
void diffuseDefault(igMetaField* field) { igSetVec4fDefault(field, 1.0f, 1.0f, 1.0f, 1.0f); }
void directionDefault(igMetaField* field) { igSetVec3fDefault(field, 0.0f, 0.0f, 1.0f); }
void attenuationDefault(igMetaField* field) { igSetVec3fDefault(field, 1.0f, 0.0f, 0.0f); }
void cachedDirectionDefault(igMetaField* field) { igSetVec3fDefault(field, 0.0f, 0.0f, -1.0f); }

// Combines a field's default with the change hook, so that a single finish function does both for
// rows that need a default value.
template <void (*Default)(igMetaField*)>
void lightParameterRowWith(igMetaField* field) {
  Default(field);
  lightParameterRow(field);
}

}  // namespace

IG_FIELDS(igLightAttr) = {
    IG_FIELD(igEnumMetaField, _lightType)
        .metaEnum(&getMetaEnum_IG_GFX_LIGHT_TYPE, IG_GFX_LIGHT_TYPE_POINT)
        .finish(&lightParameterRow),
    // Each copy keeps the handle it has.
    IG_FIELD(igIntMetaField, _lightId)
        .value(-1)
        .transient()
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing)
        .finish(&igUncomparedFieldRow),
    IG_FIELD(Math::igVec3fMetaField, _position).finish(&lightParameterRow),
    IG_FIELD(Math::igVec4fMetaField, _ambient).finish(&lightParameterRowWith<&ambientDefault>),
    IG_FIELD(Math::igVec4fMetaField, _diffuse).finish(&lightParameterRowWith<&diffuseDefault>),
    IG_FIELD(Math::igVec4fMetaField, _specular).finish(&lightParameterRowWith<&igOpaqueBlackDefault>),
    IG_FIELD(Math::igVec3fMetaField, _direction).finish(&lightParameterRowWith<&directionDefault>),
    IG_FIELD(igFloatMetaField, _falloff).finish(&lightParameterRow),
    IG_FIELD(igFloatMetaField, _cutoff).value(180.0f).finish(&lightParameterRow),
    IG_FIELD(Math::igVec3fMetaField, _attenuation).finish(&lightParameterRowWith<&attenuationDefault>),
    IG_FIELD(igFloatMetaField, _shininess).finish(&lightParameterRow),
    IG_FIELD(Math::igVec3fMetaField, _cachedPosition),
    IG_FIELD(Math::igVec3fMetaField, _cachedDirection).finish(&cachedDirectionDefault),
    IG_FIELD(igBoolMetaField, _castShadowState).finish(&lightParameterRow),
    // Copies share the context.
    IG_FIELD(igObjectRefMetaField, _vc)
        .anyTarget()
        .transient()
        .deepCopy(igMetaField::kCopyBits)
        .finish(&igContextFieldRow),
    IG_FIELD(igBoolMetaField, _changed).value(true).transient(),
    IG_FIELD(igBoolMetaField, _cacheable).value(true).transient(),
};
IG_DEFINE_META(igLightAttr, igVisualAttribute, .fields = &igLightAttr::_fields, .libraryGuard = &igAttrsLibraryGuard)

void igLightAttr::apply(igVisualContext* context) {
  if (int64_t* counter = statisticCounter(kStatLightApplications)) ++*counter;
  // A successful creation raises `_changed`, so the block below sends the full parameter set to
  // the new handle.
  if (_lightId == -1) createLight(context);
  // No light to set: the parameters stay pending for the next apply.
  if (_lightId == -1) return;

  if (!_cacheable || _changed) {
    context->setLightAmbient(_lightId, _ambient);
    context->setLightDiffuse(_lightId, _diffuse);
    context->setLightSpecular(_lightId, _specular);
    // Cutoff and falloff go out for spots alone; a directional light gets just its three colours
    // in this block.
    if (_lightType == IG_GFX_LIGHT_TYPE_SPOT) {
      context->setLightCutoff(_lightId, _cutoff);
      context->setLightFalloff(_lightId, _falloff);
      context->setLightAttenuation(_lightId, _attenuation);
    } else if (_lightType == IG_GFX_LIGHT_TYPE_POINT) {
      context->setLightAttenuation(_lightId, _attenuation);
    }
    _changed = false;
  }

  // Runs even when nothing changed. A spot needs both vectors, a point light sends no direction
  // and a directional light no position.
  switch (_lightType) {
    case IG_GFX_LIGHT_TYPE_SPOT:
      context->setLightDirection(_lightId, _direction);
      context->setLightPosition(_lightId, _position);
      break;
    case IG_GFX_LIGHT_TYPE_POINT:
      context->setLightPosition(_lightId, _position);
      break;
    case IG_GFX_LIGHT_TYPE_DIRECTIONAL:
      context->setLightDirection(_lightId, _direction);
      break;
    default:
      break;
  }
}

// Reads nothing from the context. `_vc` keeps its reference, but with the handle at -1 the next
// apply creates a light in the context it is given and replaces `_vc`.
void igLightAttr::capture(igVisualContext*) {
  giveLightBack();
  _changed = true;
  _cacheable = true;
}

// A handle belongs to the context that made it, so the destroy goes to `_vc` and not to a context
// supplied by the caller. The reset to -1 makes a second call do nothing, so no light is destroyed
// twice.
void igLightAttr::giveLightBack() {
  if (_lightId != -1 && _vc) _vc->destroyLight(_lightId);
  _lightId = -1;
}

void igLightAttr::releaseResources() {
  // Must come before `_vc` is cleared: without that context giveLightBack would forget the handle
  // and leave the light undestroyed.
  giveLightBack();
  setVisualContext(nullptr);
  _changed = true;
  _cacheable = true;
}

// Lets a caller create the light ahead of apply; an existing handle is kept even when `context` is
// a different one.
void igLightAttr::configure(igVisualContext* context) {
  if (_lightId == -1) createLight(context);
}

void igLightAttr::createLight(igVisualContext* context) {
  _lightId = context->createLight(_lightType);
  setVisualContext(context);
  _changed = true;
}

// Returns the light and the context reference before the base class's own release step runs.
void igLightAttr::userRelease() {
  releaseResources();
  igVisualAttribute::userRelease();
}

void igLightAttr::setDiffuse(const Math::igVec4f& color) {
  _diffuse = color;
  _changed = true;
}

void igLightAttr::setAmbient(const Math::igVec4f& color) {
  _ambient = color;
  _changed = true;
}

void igLightAttr::setSpecular(const Math::igVec4f& color) {
  _specular = color;
  _changed = true;
}

void igLightAttr::setPosition(const Math::igVec3f& position) {
  _position = position;
  _changed = true;
}

void igLightAttr::setDirection(const Math::igVec3f& direction) {
  _direction = direction;
  _changed = true;
}

void igLightAttr::setCutoff(float degrees) {
  _cutoff = degrees;
  _changed = true;
}

void igLightAttr::setFalloff(float exponent) {
  _falloff = exponent;
  _changed = true;
}

void igLightAttr::setAttenuation(const Math::igVec3f& attenuation) {
  _attenuation = attenuation;
  _changed = true;
}

void igLightAttr::setCastShadowState(bool on) {
  _castShadowState = on;
  _changed = true;
}

bool igLightAttr::getCastShadowState() { return _castShadowState; }

void igLightAttr::setVisualContext(igVisualContext* context) {
  // The new reference is taken before the old one is dropped: when both are the same context, the
  // reverse order could free it on its last reference.
  igObject::addRefIfSet(context);
  igObject::releaseIfSet(_vc);
  _vc = context;
}

}  // namespace Gap::Attrs
