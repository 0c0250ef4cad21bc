// One note of the note container: its links in the active list, the models
// that show it (a target and a flying model per kind, the appear effect),
// its flight with the sideways wave, its trail and its judging state.
// Embedded in the container; a slot is in use exactly while its shown
// target node is set.
#pragma once

#include <cstdint>

#include "engine/attrs/igGeometryAttr.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igGeometry.h"
#include "game/app/scene/CModelObject.h"

namespace Gap::Gfx {
class igVertexArray1_1;
}

namespace play {

inline constexpr int32_t kNoteKindCount = 12;
// Kinds 0 to 3 single, 4 to 7 double, 8 to 11 hold notes.
inline constexpr int32_t kFirstDoubleKind = 4;
inline constexpr int32_t kFirstHoldKind = 8;
// A trail of a note that is not a hold note.
inline constexpr int32_t kDefaultTrailVertices = 40;
// The target model in use is number (target index - this).
inline constexpr int32_t kTargetIndexBase = 6;

struct CNoteSlot {
  using NodeRef = stage::CModelObject::NodeRef;

  CNoteSlot* previous = nullptr;
  CNoteSlot* next = nullptr;
  stage::CModelObject targetModels[kNoteKindCount];
  NodeRef shownTargetNode;
  stage::CModelObject flyingModels[kNoteKindCount];
  NodeRef shownFlyingNode;
  stage::CModelObject appearModel;
  NodeRef appearNode;
  uint8_t appearPlaying = 0;
  int32_t targetIndex = 0;
  int32_t flyingIndex = 0;
  Gap::Math::igVec3f travel{0.0f, 0.0f, 0.0f};
  // Seconds: positive before the note is due, negative after.
  float remainingTime = 0.0f;
  float flightTime = 0.0f;
  Gap::Math::igVec3f waveAxis{0.0f, 0.0f, 0.0f};
  Gap::Math::igVec3f waveOffset{0.0f, 0.0f, 0.0f};
  float waveAmplitude = 1.0f;
  float waveDegreesPerFlight = 360.0f;
  float wavePhase = 0.0f;
  Gap::Math::igVec3f trailSides[2] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  Gap::Core::igSmartPointer<Gap::Attrs::igGeometryAttr> trailGeometry;
  Gap::Core::igSmartPointer<Gap::Sg::igGeometry> trailNode;
  float trailClock = 0.0f;
  uint8_t holdTrailActive = 0;
  float holdTrailRemaining = 0.0f;
  int32_t popState = 0;
  float popTimer = 0.0f;
  // Marks the end of a hold note: never judged as a hold press, never
  // removed as missed, no trail.
  uint8_t endMarker = 0;
  int32_t kind = 0;
  uint8_t hold = 0;
  uint8_t slotHolding = 0;
  int32_t trailVertexCount = kDefaultTrailVertices;
  int32_t builtVertexCount = 0;
  uint8_t endMarkerVisual = 0;

  bool InUse() const { return shownTargetNode != nullptr; }
  stage::CModelObject& TargetModel() { return targetModels[targetIndex - kTargetIndexBase]; }
  stage::CModelObject& FlyingModel() { return flyingModels[flyingIndex]; }
  // The target position: where the target model stands.
  const Gap::Math::igVec3f& TargetPosition() { return TargetModel().GetPosition(); }
  // The trail's vertices; null without a built trail.
  Gap::Gfx::igVertexArray1_1* TrailVertices() const;
  // Back to an empty slot: links, shown nodes and per-note state cleared,
  // 40 trail vertices. Models and the built trail stay.
  void Clear();
};

}  // namespace play
