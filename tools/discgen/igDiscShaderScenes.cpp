/*
 * Builds small scene graphs that each put one shader node to work. buildShaderScene makes the
 * root, hangs the lights under it with addLights and passes the light-state set to the builder of
 * the wanted kind, which adds geometry and the shader node below it; the planar shadow builder
 * takes the root instead, because it also needs the list of lights. makeShader and shaderNode work
 * as a pair: one appends the shader or a plain group as the last child, the other fetches that
 * last child, so nothing may be appended to the same parent in between. Raw field assignments hand
 * over the maker's reference or need an addRef, while lists and setters keep their own.
 */
#include "tools/discgen/igDiscShaderScenes.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igClearAttr.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/attrs/igColorMaskAttr.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureCubeAttr.h"
#include "engine/attrs/igTextureFunctionAttrs.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igVec4f.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igEnvironmentMapShader2.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igLightSet.h"
#include "engine/sg/igLightStateSet.h"
#include "engine/sg/igPlanarShadowShader.h"
#include "engine/sg/igProjectiveShadowShader.h"
#include "engine/sg/igProjectiveTextureProcessor.h"
#include "engine/sg/igRenderToTextureProcessor.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"
#include "tools/discgen/igDiscShapes.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;

// What addLights copies into a light attribute. The direction is the way the light travels, so (0,
// -1, 0) shines down; the directional lights leave the position empty.
struct SceneLight {
  Gfx::IG_GFX_LIGHT_TYPE type;
  igVec3f position;
  igVec3f direction;
};

// Directional lights from the upper left and the upper right.
constexpr SceneLight kLeftSun = {Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL, {}, {0.6f, -1.0f, 0.3f}};
// A ray drops one unit in y while it moves by the direction's x and z, so a point at height h
// throws its shadow h times that far aside. The floating box's top at 2.5 lands 1.75 to the left
// and 0.5 back with this light, and 1.5 to the right and 0.75 forward with the left one.
constexpr SceneLight kRightSun = {Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL, {}, {-0.7f, -1.0f, -0.2f}};
// A spot light 6 units above the origin, straight down, opening 2 x 25
// degrees.
constexpr SceneLight kSpot = {Gfx::IG_GFX_LIGHT_TYPE_SPOT, {0, 6, 0}, {0, -1, 0}};
constexpr float kSpotCutoff = 25.0f;

// The light set and the light-state set enabling its lights; the lights
// are appended to `lights` when given. Answers the state set, the parent
// of the lit scene.
igLightStateSet* addLights(igGroup* root, const std::vector<SceneLight>& wanted, Attrs::igLightList* lights) {
  auto* set = makeNode<igLightSet>("igLightSet", "lights", root);
  auto* states = makeNode<igLightStateSet>("igLightStateSet", "lightStates", root);
  for (const SceneLight& light : wanted) {
    auto* attr = Attrs::igLightAttr::instantiateFromPool(nullptr);
    attr->_lightType = light.type;
    attr->setPosition(light.position);
    attr->setDirection(light.direction);
    // Set on each light alike, though only a spot light has a cone to limit.
    attr->setCutoff(kSpotCutoff);
    attr->setDiffuse(Math::igVec4f(1, 1, 1, 1));
    set->_lights->append(attr);
    if (lights) lights->append(attr);
    auto* on = Attrs::igLightStateAttr::instantiateFromPool(nullptr);
    // The state attribute's light is a raw pointer field, so it needs a reference of its own. The
    // maker's reference goes at the end of the loop, which leaves the light to the light set, the
    // state attribute and, when given, the caller's list.
    attr->addRef();
    on->_light = attr;
    on->setEnabled(true);
    adopt(states->_lightEnables, on);
    attr->release();
  }
  return states;
}

// The top lies exactly at y = 0; the shadow plane and the near and far distances below are chosen
// to suit that.
void addFloor(igGroup* parent, uint32_t color) {
  makeGeometry("floor", makeBoxAttr(igVec3f(-4, -0.2f, -4), igVec3f(4, 0, 4), color), parent);
}

// A new node of the shader's class, or a plain group in its place, under
// `parent`.
template <class T>
T* makeShader(const char* className, const ShaderSceneOptions& options, igGroup* parent) {
  // The plain group takes the shader's place and name, so the children hang from the same spot
  // either way. The null answer tells the builder to skip the shader's settings; the group itself
  // is reached through shaderNode.
  if (options.plainGroup) {
    makeNode<igGroup>("igGroup", kShaderNodeName, parent);
    return nullptr;
  }
  return makeNode<T>(className, kShaderNodeName, parent);
}

// Takes the last child and does not look at its name, so it is right only straight after
// makeShader. The parent must have a child, or index -1 would be asked for.
igGroup* shaderNode(igGroup* parent) { return static_cast<igGroup*>(parent->getChild(parent->getChildCount() - 1)); }

// `pixels` must hold size x size pixels of the format: 4 bytes each for RGBA_8888_32 (4096 for a
// 32 x 32 face), one for L_8 (1024). The caller gets the maker's reference.
Gfx::igImage* makeImage(const std::vector<uint8_t>& pixels, Gfx::IG_GFX_TEXTURE_FORMAT format, int size) {
  auto* image = Gfx::igImage::instantiateFromPool(nullptr);
  image->setImageFromMemory(pixels.data(), format, static_cast<unsigned int>(size), static_cast<unsigned int>(size));
  return image;
}

void buildEnvironmentMap(igGroup* lit, const ShaderSceneOptions& options) {
  addFloor(lit, rgba(150, 150, 150));
  auto* shader = makeShader<igEnvironmentMapShader2>("igEnvironmentMapShader2", options, lit);
  makeGeometry("box", makeBoxAttr(igVec3f(-1, 0, -1), igVec3f(1, 2, 1), rgba(50, 50, 60)), shaderNode(lit));
  // With a plain group the geometry is complete here, and leaving before the cube is made means
  // there is nothing to release.
  if (!shader) return;
  constexpr int kFace = 32;
  const uint8_t kColours[6][3] = {{230, 40, 40},  {40, 200, 60},  {50, 70, 230},
                                  {240, 220, 50}, {220, 60, 220}, {60, 220, 230}};
  auto* cube = Attrs::igTextureCubeAttr::instantiateFromPool(nullptr);
  for (int k = 0; k < 6; ++k) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < kFace * kFace; ++i)
      pixels.insert(pixels.end(), {kColours[k][0], kColours[k][1], kColours[k][2], 255});
    // The cube attribute takes over the image's reference, so no release follows.
    cube->_cubeImage[k] = makeImage(pixels, Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, kFace);
  }
  shader->setEnvMapTexture(cube);
  cube->release();
}

// The box whose shadow falls: floating above the floor.
igGeometry* addFloatingBox(igGroup* parent, std::optional<uint32_t> color) {
  return makeGeometry("caster", makeBoxAttr(igVec3f(-0.75f, 1, -0.75f), igVec3f(0.75f, 2.5f, 0.75f), color), parent);
}

void buildPlanarShadows(igGroup* root, const ShaderSceneOptions& options) {
  // addLights fills this with the same attributes the light set holds, so the shader casts from
  // exactly the lights that light the scene.
  auto* lights = Attrs::igLightList::instantiateFromPool(nullptr);
  std::vector<SceneLight> wanted = {kLeftSun};
  // A count of 1 or less gives the left light alone, anything above 1 gives both.
  if (options.planarLights > 1) wanted.push_back(kRightSun);
  igGroup* lit = addLights(root, wanted, lights);
  // The frame's alpha is the console's stencil: the floor leaves it
  // cleared, so that the stencil lets each shadow pixel darken once.
  auto* keepStencil = makeNode<igAttrSet>("igAttrSet", "floorKeepsStencil", lit);
  auto* mask = Attrs::igColorMaskAttr::instantiateFromPool(nullptr);
  mask->setMask(true, true, true, false);
  keepStencil->appendAttr(mask);
  mask->release();
  addFloor(keepStencil, rgba(200, 200, 190));
  // The caster has no vertex colours, so that the shadow's colour
  // attribute colours its flattened copies; drawn plainly, it is orange.
  auto* orange = makeNode<igAttrSet>("igAttrSet", "casterColour", lit);
  auto* color = Attrs::igColorAttr::instantiateFromPool(nullptr);
  color->setColor(0.9f, 0.55f, 0.15f, 1.0f);
  orange->appendAttr(color);
  color->release();
  igGeometry* caster = addFloatingBox(orange, std::nullopt);
  auto* shader = makeShader<igPlanarShadowShader>("igPlanarShadowShader", options, lit);
  // The caster gets a second parent: under "casterColour" it is drawn plainly, under the shader
  // node it is the source of the shadow. Each parent holds its own reference.
  shaderNode(lit)->appendChild(caster);
  if (shader) {
    // The field is a raw pointer: it needs a reference to the new list, and a list it already
    // holds must be released before it is overwritten.
    lights->addRef();
    Core::igObject::releaseIfSet(shader->_lights);
    shader->_lights = lights;
    // Just above the floor's top, so that the shadow passes the depth test.
    shader->_shadowPlane = Math::igVec4f(0, 1, 0, -0.01f);
    // Half-transparent black: a floor value of 200 blends to 100, and where two shadow triangles
    // overlap without the stencil, to 50.
    shader->_shadowColor = Math::igVec4f(0, 0, 0, 0.5f);
    shader->_shadowUseBlend = true;
    shader->_shadowUseStencil = options.stencil;
  }
  // With a shader the list lives on through the shader's field; with a plain group it ends here,
  // and the lights stay with the light set.
  lights->release();
}

void buildProjectiveShadow(igGroup* lit, const ShaderSceneOptions& options) {
  // The reverse of the planar case: the caster stands outside the shader node, and what hangs
  // below the node receives the shadow.
  igGeometry* caster = addFloatingBox(lit, rgba(90, 90, 100));
  auto* shader = makeShader<igProjectiveShadowShader>("igProjectiveShadowShader", options, lit);
  addFloor(shaderNode(lit), rgba(200, 200, 190));
  if (!shader) return;
  shader->_shadowCasters->append(caster);
  // The shadow has its own light position and direction, apart from the directional light that
  // shades the scene. Seen from y = 6, the box lies 3.5 to 5 units down and the floor's top 6, all
  // between the near and far distances of 1 and 20.
  shader->_lightPos = igVec3f(0.5f, 6, 0.5f);
  shader->_lightDir = igVec3f(0, -1, 0);
  shader->_cutoff = 35.0f;
  shader->_zNear = 1.0f;
  shader->_zFar = 20.0f;
  shader->_shadowTexW = shader->_shadowTexH = 64;
  shader->_blurState = true;
}

// A size x size light map, one byte a pixel: 255 in the middle falling to
// 40 at a third of the size and beyond (the border the clamp repeats).
Attrs::igTextureAttr* makeSpotLightMap(int size) {
  std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * size);
  // Pixels count from 0 to size - 1, so the middle of 32 is 15.5, between two pixels. There, with
  // a third of the size being 10.67, pixel (15, 15) has d = 0.066 and holds 254, pixel (20, 15)
  // has d = 0.42 and holds 216, and pixel (0, 15) on the edge has d = 1.45 and holds 40.
  const float middle = 0.5f * static_cast<float>(size - 1);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(static_cast<float>(x) - middle, static_cast<float>(y) - middle) / (size / 3.0f);
      // The curve meets the flat part without a step, as 255 - 215 is 40. Without the test a
      // corner of the 32-pixel map, at d = 2.05, would come to about -653, which no byte can hold.
      pixels[static_cast<std::size_t>(y) * size + x] = static_cast<uint8_t>(d >= 1 ? 40 : 255 - 215 * d * d);
    }
  Gfx::igImage* image = makeImage(pixels, Gfx::IG_GFX_TEXTURE_FORMAT_L_8, size);
  auto* texture = Attrs::igTextureAttr::instantiateFromPool(nullptr);
  texture->setImage(image, 0);
  image->release();
  return texture;
}

// The one pass of the light map: the map bound on unit 0 with texturing on,
// read at eye-space positions through the processor's matrix and
// multiplying the vertex colours.
void addLightMapPass(igSimpleShader* shader, igProjectiveTextureProcessor* processor) {
  auto* push = Attrs::igAttrList::instantiateFromPool(nullptr);
  auto* texturing = Attrs::igTextureStateAttr::instantiateFromPool(nullptr);
  texturing->setEnabled(true);
  adopt(push, texturing);
  auto* bind = Attrs::igTextureBindAttr::instantiateFromPool(nullptr);
  bind->setTexture(processor->_lightMapTexture);
  adopt(push, bind);
  auto* source = Attrs::igTextureCoordSourceAttr::instantiateFromPool(nullptr);
  source->setMode(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_POSITION);
  adopt(push, source);
  auto* function = Attrs::igTextureFunctionAttr::instantiateFromPool(nullptr);
  function->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA;
  adopt(push, function);
  // Appended and not adopted, because the processor keeps its own reference. List and processor
  // share this one matrix attribute, so a change made to it through the processor reaches the
  // pass.
  push->append(processor->_textureMatrix);
  auto* matrixOn = Attrs::igTextureMatrixStateAttr::instantiateFromPool(nullptr);
  matrixOn->setEnabled(true);
  adopt(push, matrixOn);
  shader->_shaderData->setPassCount(1);
  shader->_shaderData->setPushList(0, push);
  // The same list serves as push and pop list, so an attribute adopted above is in both.
  shader->_shaderData->setPopList(0, push);
  push->release();
}

void buildLightMap(igGroup* lit, const ShaderSceneOptions& options) {
  auto* shader = makeShader<igSimpleShader>("igSimpleShader", options, lit);
  igGroup* node = shaderNode(lit);
  addFloor(node, rgba(230, 220, 200));
  makeGeometry("box", makeBoxAttr(igVec3f(1, 0, -1), igVec3f(2, 1, 0), rgba(120, 200, 230)), node);
  if (!shader) return;
  auto* processor = igProjectiveTextureProcessor::instantiateFromPool(nullptr);
  // The processor takes over the references of the matrix and the texture. Both must be in place
  // before addLightMapPass, which reads them from the processor.
  processor->_textureMatrix = Attrs::igTextureMatrixAttr::instantiateFromPool(nullptr);
  processor->_lightMapTexture = makeSpotLightMap(32);
  // The spot light stands at y = 6, so the box's top is 5 units below it and the floor's top 6,
  // both inside this range.
  processor->_zNear = 1.0f;
  processor->_zFar = 20.0f;
  shader->setProcessor(processor);
  addLightMapPass(shader, processor);
  processor->release();
}

void buildRenderToTexture(igGroup* lit, const ShaderSceneOptions& options) {
  addFloor(lit, rgba(150, 150, 150));
  // Made with or without a shader, since the screen binds it either way.
  auto* texture = Attrs::igTextureAttr::instantiateFromPool(nullptr);
  auto* shader = makeShader<igSimpleShader>("igSimpleShader", options, lit);
  makeGeometry("box", makeBoxAttr(igVec3f(-1, 0, -1), igVec3f(1, 2, 1), rgba(230, 60, 40)), shaderNode(lit));
  if (shader) {
    auto* processor = igRenderToTextureProcessor::instantiateFromPool(nullptr);
    // The processor's raw field needs its own reference; the maker's is dropped at the end, after
    // the screen has bound the texture.
    texture->addRef();
    processor->_renderTexture = texture;
    auto* clear = Attrs::igClearAttr::instantiateFromPool(nullptr);
    clear->_clearMode = Attrs::igClearAttr::kClearColor | Attrs::igClearAttr::kClearDepth;
    clear->_color = Math::igVec4f(0.4f, 0.7f, 1.0f, 1.0f);
    clear->_depth = 1.0;
    // The clear's fields are written directly, so this comes after the last of them.
    clear->repack();
    processor->_clearAttr = clear;
    processor->_width = processor->_height = 64;
    processor->_colorBits = 32;
    processor->_depthBits = 16;
    shader->setProcessor(processor);
    shader->_shaderData->setPassCount(1);
    processor->release();
  }
  // The screen the texture shows on, behind the box.
  igAttrSet* screen = makeTexturedSet("screen", texture, lit);
  // The quad is 4 x 4 units, square like the 64 x 64 texture, so the picture keeps its
  // proportions.
  makeGeometry("screenQuad", makeQuadAttr(-3, 0.5f, 1, 4.5f, -3, rgba(255, 255, 255)), screen);
  texture->release();
}

}  // namespace

igSceneInfo* buildShaderScene(ShaderSceneKind kind, const ShaderSceneOptions& options) {
  auto* root = makeNode<igGroup>("igGroup", kShaderSceneName);
  // There is no default: a value outside the enumeration gives a scene with an empty root.
  switch (kind) {
    case ShaderSceneKind::kEnvironmentMap:
      buildEnvironmentMap(addLights(root, {kLeftSun}, nullptr), options);
      break;
    case ShaderSceneKind::kPlanarShadows:
      buildPlanarShadows(root, options);
      break;
    case ShaderSceneKind::kProjectiveShadow:
      buildProjectiveShadow(addLights(root, {kLeftSun}, nullptr), options);
      break;
    case ShaderSceneKind::kLightMap:
      buildLightMap(addLights(root, {kSpot}, nullptr), options);
      break;
    case ShaderSceneKind::kRenderToTexture:
      buildRenderToTexture(addLights(root, {kLeftSun}, nullptr), options);
      break;
  }
  auto* info = makeNamed<igSceneInfo>("igSceneInfo", kShaderSceneName);
  info->setSceneGraph(root);
  // The info holds the root from here on, so the caller has only the info to release.
  root->release();
  return info;
}

}  // namespace Gap::Sg::discgen
