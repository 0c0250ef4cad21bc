// A light: its parameters, and the rendering context's light handle it owns.
// The handle is made by the first configure or apply in a context and given
// back by releaseResources; the parameters are sent again only after they
// changed (or on every apply when the light is not cacheable), while the
// position and direction go out on every apply, since the context
// transforms them by its current model-view matrix.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"

namespace Gap::Attrs {

class igLightAttr : public igVisualAttribute {
  IG_DECLARE_META(igLightAttr)

 public:
  // Counts a light application and creates the light when it has no
  // handle. A light the context could not create sends nothing (the next
  // apply tries again); otherwise the colours and the type's spot or
  // attenuation parameters when changed (or not cacheable), then by type
  // the direction and position.
  void apply(Gfx::igVisualContext* context) override;
  // Gives the handle back to the context that made it and keeps the
  // parameters: the next apply creates a new light.
  void capture(Gfx::igVisualContext* context) override;
  // Gives the handle back to the context that made it.
  void releaseResources() override;
  // Without a handle: creates the light of `_lightType` in the context
  // (handle -1 when the context cannot) and remembers the context.
  void configure(Gfx::igVisualContext* context) override;
  void userRelease() override;

  // Each setter but setVisualContext stores its value and marks the light
  // changed.
  virtual void setDiffuse(const Math::igVec4f& color);
  virtual void setAmbient(const Math::igVec4f& color);
  virtual void setSpecular(const Math::igVec4f& color);
  virtual void setPosition(const Math::igVec3f& position);
  virtual void setDirection(const Math::igVec3f& direction);
  virtual void setCutoff(float degrees);
  virtual void setFalloff(float exponent);
  virtual void setAttenuation(const Math::igVec3f& attenuation);
  virtual void setCastShadowState(bool on);
  virtual bool getCastShadowState();
  // Replaces the context that owns the handle; the handle stays.
  virtual void setVisualContext(Gfx::igVisualContext* context);

  Gfx::IG_GFX_LIGHT_TYPE _lightType;
  int _lightId;
  Math::igVec3f _position;
  Math::igVec4f _ambient;
  Math::igVec4f _diffuse;
  Math::igVec4f _specular;
  Math::igVec3f _direction;
  float _falloff;
  float _cutoff;
  Math::igVec3f _attenuation;
  float _shininess;
  Math::igVec3f _cachedPosition;
  Math::igVec3f _cachedDirection;
  bool _castShadowState;
  Gfx::igVisualContext* _vc;
  bool _changed;
  bool _cacheable;

 private:
  // The creation step of configure, which apply runs whatever a subclass
  // does with configure.
  void createLight(Gfx::igVisualContext* context);
  // Destroys the light in `_vc` when there is one; the handle becomes -1.
  void giveLightBack();
};

}  // namespace Gap::Attrs
