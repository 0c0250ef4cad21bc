// Scenes that each show one kind of shader node, for the golden frames and
// the shader benchmark: an environment-mapped box, planar shadows, a
// blurred projected shadow, a projected light map and a subtree rendered
// into a texture.
//
// Laid out around the origin, y up, on a floor of 8 x 8 units whose top is
// the plane y = 0, to be seen from kShaderSceneEye looking at the origin.
// Under the root "shaderScene": "lights" (light set) and "lightStates"
// (light-state set enabling every light), whose children are the scene.
// The shader node is named kShaderNodeName.
#pragma once

namespace Gap::Sg {
class igSceneInfo;
}

namespace Gap::Sg::discgen {

enum class ShaderSceneKind {
  // An igEnvironmentMapShader2 over a dark box; its cube has six 32 x 32
  // solid faces (the reflection is additive, single-stage).
  kEnvironmentMap,
  // An igPlanarShadowShader over a floating box, which is also drawn
  // plainly: its shadow falls on the floor from each light, half black.
  kPlanarShadows,
  // An igProjectiveShadowShader whose receiver is the floor and whose
  // caster is a floating box (also drawn plainly); the shadow texture is
  // blurred and the one texture stage takes the two-pass receivers.
  kProjectiveShadow,
  // An igSimpleShader with an igProjectiveTextureProcessor: a one-pass
  // L_8 light map (a bright round spot) thrown by a spot light straight
  // down onto the floor and a box.
  kLightMap,
  // An igSimpleShader with an igRenderToTextureProcessor drawing a box
  // into a 64 x 64 texture cleared to sky blue; a quad "screen" behind
  // shows that texture.
  kRenderToTexture,
};

inline constexpr int kShaderSceneKinds = 5;

struct ShaderSceneOptions {
  // The shader node becomes a plain igGroup with the same children.
  bool plainGroup = false;
  // Planar shadows: the lights that cast (1 or 2) and the stencil that
  // keeps overlapping shadow triangles from darkening twice.
  int planarLights = 2;
  bool stencil = false;
};

// The name of every scene's info and root, and of its shader node.
inline constexpr const char* kShaderSceneName = "shaderScene";
inline constexpr const char* kShaderNodeName = "shader";
// Where the scenes are meant to be seen from.
inline constexpr float kShaderSceneEye[3] = {3.0f, 5.0f, 8.0f};

// A new scene info holding the scene (the caller releases it). Needs the
// scene-graph library registered.
igSceneInfo* buildShaderScene(ShaderSceneKind kind, const ShaderSceneOptions& options = {});

}  // namespace Gap::Sg::discgen
