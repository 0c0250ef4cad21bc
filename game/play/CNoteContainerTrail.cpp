// The trail ribbons: a triangle strip of vertex pairs behind the flying
// model, advanced one pair 30 times a second; a held note's trail stops at
// the target and drains into it.
#include <algorithm>
#include <cmath>

#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "game/app/CGameData.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CNoteContainer.h"

namespace play {

namespace {

using Gap::Math::igVec3f;

// Seconds per advance of the ribbon by one pair.
constexpr float kTrailStep = 0.033332f;
constexpr float kHalfWidth = 0.35f;
// Component mask of configureVertexArray: positions, colours and texture
// coordinate set 0; no normals.
constexpr uint32_t kTrailComponents = 0x1 | 0x10 | 0x10000;

// Kind colours of single and double notes (kinds k and k + 4), used in the
// normal play variant.
constexpr Gap::Math::igVec4f kKindColours[4] = {{0.949f, 1.0f, 0.6901f, 1.0f},
                                                {0.9372f, 0.2705f, 0.2901f, 1.0f},
                                                {0.7098f, 1.0f, 1.0f, 1.0f},
                                                {1.0f, 0.8117f, 1.0f, 1.0f}};

igVec3f Add(const igVec3f& a, const igVec3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

igVec3f Unit(const igVec3f& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? igVec3f{v.x / length, v.y / length, v.z / length} : v;
}

// The play variant of the game data (1 inside a bonus section).
int32_t PlayVariant() { return GetGameData().GetPlayVariant(); }

}  // namespace

void CNoteContainer::BuildTrail(CNoteSlot& slot) {
  const int32_t n = slot.trailVertexCount;
  if (n == slot.builtVertexCount) return;
  slot.trailNode = nullptr;
  slot.trailGeometry = nullptr;
  slot.builtVertexCount = 0;
  Gap::Core::igMemoryPool* pool = Gap::Core::igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleAttribute);
  Gap::Core::igSmartPointer<Gap::Attrs::igGeometryAttr1_5> geometry;
  geometry.adopt(Gap::Attrs::igGeometryAttr1_5::instantiateFromPool(pool));
  if (!geometry) return;
  geometry->configureVertexArray(kTrailComponents, static_cast<unsigned>(n), 0, 0);
  if (!geometry->_vertexArray) return;
  geometry->setPrimitives(Gap::Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 1, 0);
  geometry->setStripLength(0, static_cast<unsigned>(n));
  slot.trailNode.adopt(Gap::Sg::igGeometry::instantiateFromPool(pool));
  slot.trailNode->appendAttr(geometry);
  slot.trailGeometry = geometry.get();
  slot.builtVertexCount = n;
}

void CNoteContainer::InitTrail(CNoteSlot& slot) {
  const int32_t n = slot.builtVertexCount;
  Gap::Gfx::igVertexArray1_1* vertices = slot.TrailVertices();
  slot.trailClock = 0.0f;
  if (n < 2 || !vertices) return;
  const bool kindColours = PlayVariant() == 0 && slot.kind < kFirstHoldKind;
  const Gap::Math::igVec4f colour = kindColours ? kKindColours[slot.kind % 4] : Gap::Math::igVec4f{1, 1, 1, 1};
  const float rowTop = kindColours ? 0.5f : 0.0f;
  const float rowBottom = kindColours ? 1.0f : 0.5f;
  const igVec3f& head = slot.FlyingModel().GetPosition();
  const float fall = n / 4 > 0 ? 1.0f / static_cast<float>(n / 4) : 1.0f;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t pair = i / 2;
    vertices->setPosition(static_cast<unsigned>(i), head);
    const float u = 1.0f - static_cast<float>(pair) * (2.0f / static_cast<float>(n));
    vertices->setTextureCoord(0, static_cast<unsigned>(i), {u, i % 2 == 0 ? rowTop : rowBottom});
    Gap::Math::igVec4f c = colour;
    c.w = pair == 0 ? 0.0f : 1.0f;
    // Single and double trails fade out along their second half.
    if (slot.kind < kFirstHoldKind && pair > 0 && 2 * pair >= n / 2)
      c.w = std::max(0.0f, 1.0f - fall * static_cast<float>(pair - (n / 2 + 1) / 2 + 1));
    vertices->setColorVec4(static_cast<unsigned>(i), c);
  }
}

void CNoteContainer::UpdateTrail(CNoteSlot& slot, float frameTime) {
  const int32_t n = slot.builtVertexCount;
  Gap::Gfx::igVertexArray1_1* vertices = slot.TrailVertices();
  if (n < 2 || !vertices || slot.endMarker) return;
  auto position = [&](int32_t i) {
    igVec3f p;
    vertices->getPosition(static_cast<unsigned>(i), &p);
    return p;
  };
  slot.trailClock += frameTime;
  while (slot.trailClock >= kTrailStep) {
    slot.trailClock -= kTrailStep;
    for (int32_t i = n - 3; i >= 0; --i) vertices->setPosition(static_cast<unsigned>(i + 2), position(i));
  }

  igVec3f forward{0.0f, 0.0f, -1.0f};
  if (_camera) _camera->GetFixedForward(forward);
  igVec3f side;
  igVec3f::cross(side, Unit(slot.travel), forward);
  side = Unit(side);
  slot.trailSides[0] = {side.x * kHalfWidth, side.y * kHalfWidth, side.z * kHalfWidth};
  slot.trailSides[1] = {-side.x * kHalfWidth, -side.y * kHalfWidth, -side.z * kHalfWidth};
  const igVec3f& head = slot.FlyingModel().GetPosition();
  auto followHead = [&] {
    vertices->setPosition(0, Add(head, slot.trailSides[0]));
    vertices->setPosition(1, Add(head, slot.trailSides[1]));
  };
  if (!slot.slotHolding) {
    followHead();
  } else if (slot.holdTrailActive) {
    if (slot.holdTrailRemaining > kTrailStep) {
      followHead();
      slot.holdTrailRemaining -= frameTime;
    } else {
      // The head stops at the target: the pairs it overshot take the
      // positions behind them.
      int32_t k = 1;
      if (slot.holdTrailRemaining < 0.0f) k += static_cast<int32_t>(-slot.holdTrailRemaining / kTrailStep);
      for (int32_t i = 0; i < 2 * k && i + 2 < n; ++i) vertices->setPosition(static_cast<unsigned>(i), position(i + 2));
      slot.holdTrailActive = 0;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    Gap::Math::igVec2f uv;
    vertices->getTextureCoord(0, static_cast<unsigned>(i), &uv);
    uv.x += frameTime;
    vertices->setTextureCoord(0, static_cast<unsigned>(i), uv);
  }
}

}  // namespace play
