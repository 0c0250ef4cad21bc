/*
 * Builds three small scenes that accompany the singer: a ground shadow, a pair of moving eye
 * targets and a camera guide. Each builder gets a scene info and its root group from makeModel,
 * then hangs geometry under that root. Only the eye targets are animated, through a key sequence
 * that drives each transform; the other two pass an animation end of 0.
 */
#include "tools/discgen/igDiscSingerModels.h"

#include <cmath>

#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformSequence.h"
#include "engine/utils/igDataPumpSource.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;

// A scene info named `name` whose root group has the same name.
igSceneInfo* makeModel(const char* name, int64_t end, igGroup*& root) {
  auto* info = makeNamed<igSceneInfo>("igSceneInfo", name);
  root = makeNamed<igGroup>("igGroup", name);
  // After a failure `root` may still point at a released group, so callers test the returned info
  // before they use it.
  if (!info || !root) {
    Core::igObject::releaseIfSet(info);
    Core::igObject::releaseIfSet(root);
    return nullptr;
  }
  info->setSceneGraph(root);
  root->release();  // the info holds it
  info->_animationEnd = end;
  return info;
}

// The disc as kShadowSegments triangles around the centre, facing up.
Attrs::igAttr* makeDiscAttr() {
  auto* attribute = Attrs::igGeometryAttr1_5::instantiateFromPool(nullptr);
  auto* vertices = Gfx::igVertexArray1_1::instantiateFromPool(nullptr);
  // Triangles share no vertices: 16 segments take 48, and triangle s owns 3s to 3s + 2.
  constexpr unsigned int kVertexCount = 3 * kShadowSegments;
  vertices->configure(0x1 | 0x4 | 0x10, kVertexCount, 0);
  // A full turn divided by the segments, 22.5 degrees for 16.
  constexpr float kStep = 6.2831853f / kShadowSegments;
  for (int s = 0; s < kShadowSegments; ++s) {
    // Counter-clockwise seen from above: the centre, then the rim at s + 1
    // and at s.
    const igVec3f corners[3] = {
        {0.0f, 0.0f, 0.0f},
        world(igVec3f(kShadowRadius * std::cos(kStep * (s + 1)), 0.0f, -kShadowRadius * std::sin(kStep * (s + 1)))),
        world(igVec3f(kShadowRadius * std::cos(kStep * s), 0.0f, -kShadowRadius * std::sin(kStep * s)))};
    for (unsigned int c = 0; c < 3; ++c) {
      const unsigned int v = 3 * static_cast<unsigned int>(s) + c;
      vertices->setPosition(v, corners[c]);
      vertices->setNormal(v, igVec3f(0.0f, 1.0f, 0.0f));
      // The alpha of 120 out of 255 shows as translucency through the blended set that
      // buildSingerShadow puts above the disc.
      vertices->setColor(v, rgba(0, 0, 0, 120));
    }
  }
  attribute->_vertexArray = vertices;
  attribute->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, kShadowSegments, 0);
  return attribute;
}

// A transform moving along the eye-target keys (offset by `dx`), repeating.
igTransform* makeEyeTarget(const char* name, float dx, igGroup* parent) {
  auto* transform = makeNode<igTransform>("igTransform", name, parent);
  auto* sequence = igTransformSequence1_5::instantiateFromPool(nullptr);
  constexpr int kKeys = static_cast<int>(std::size(kEyeTargetKeys));
  // Only the translation is keyed, so the sequence drives no other channel.
  sequence->setDrivenChannels(igTransformSource::kTranslationChannel);
  sequence->setKeyCount(kKeys);
  for (int k = 0; k < kKeys; ++k) {
    const EyeTargetKey& key = kEyeTargetKeys[k];
    sequence->setKeyTime(k, key.time);
    // `dx` is added before the conversion, in table units: the right target's first key lies at x
    // = -1.5 - 0.09 = -1.59.
    sequence->setTranslationKey(k, world(igVec3f(key.x + dx, key.y, key.z)));
  }
  sequence->_playMode = Utils::IG_UTILS_PLAY_MODE_REPEAT;
  // The duration equals the last key's time, and that key repeats the first point, so the repeat
  // starts without a jump.
  sequence->setAnimationDuration(kEyeTargetLoopEnd);
  transform->_transformInput = sequence;  // takes the maker's reference
  // The marker hangs under the transform and so travels with the target.
  makeGeometry(
      name,
      makeBoxAttr(world(igVec3f(-0.03f, -0.03f, -0.03f)), world(igVec3f(0.03f, 0.03f, 0.03f)), rgba(250, 220, 60)),
      transform);
  return transform;
}

}  // namespace

igSceneInfo* buildSingerShadow() {
  igGroup* root = nullptr;
  igSceneInfo* info = makeModel("shadow", 0, root);
  if (!info) return nullptr;
  makeGeometry("shadowDisc", makeDiscAttr(), makeBlendedSet("shadowBlend", root));
  return info;
}

igSceneInfo* buildEyeTargets() {
  igGroup* root = nullptr;
  igSceneInfo* info = makeModel("eyeTargets", kEyeTargetLoopEnd, root);
  if (!info) return nullptr;
  // The spacing of -0.09 matches the distance between the eye bones at x = 0.045 and -0.045, with
  // the left target on the +x side.
  makeEyeTarget("eye_L_ctrl", 0.0f, root);
  makeEyeTarget("eye_R_ctrl", kEyeTargetSpacing, root);
  return info;
}

igSceneInfo* buildCameraGuide() {
  igGroup* root = nullptr;
  igSceneInfo* info = makeModel("guide", 0, root);
  if (!info) return nullptr;
  // Bars thick enough to read from the edit camera's usual distance, and a
  // white block on the target point itself.
  constexpr float kHalf = world(kGuideHalfWidth);
  // Twice the bars' half width, so the block stands out around them. The bars start at the origin
  // inside it, which leaves 0.5 - 0.07 = 0.43 of each in view. All three sizes are converted here,
  // and the boxes below use them as they are.
  constexpr float kCentre = world(kGuideCentreHalf);
  constexpr float kLength = world(kGuideLength);
  makeGeometry(
      "guideCentre",
      makeBoxAttr(igVec3f(-kCentre, -kCentre, -kCentre), igVec3f(kCentre, kCentre, kCentre), rgba(250, 250, 250)),
      root);
  makeGeometry("guideX", makeBoxAttr(igVec3f(0, -kHalf, -kHalf), igVec3f(kLength, kHalf, kHalf), rgba(230, 40, 40)),
               root);
  makeGeometry("guideY", makeBoxAttr(igVec3f(-kHalf, 0, -kHalf), igVec3f(kHalf, kLength, kHalf), rgba(40, 200, 60)),
               root);
  makeGeometry("guideZ", makeBoxAttr(igVec3f(-kHalf, -kHalf, 0), igVec3f(kHalf, kHalf, kLength), rgba(50, 80, 230)),
               root);
  return info;
}

}  // namespace Gap::Sg::discgen
