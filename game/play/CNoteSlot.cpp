/*
 * Gives access to the vertices of a slot's trail and returns a slot to its unused state while
 * keeping what is costly to build.
 */
#include "game/play/CNoteSlot.h"

#include "engine/gfx/geometry/igVertexArray.h"

namespace play {

Gap::Gfx::igVertexArray1_1* CNoteSlot::TrailVertices() const {
  // configureVertexArray of the trail's geometry makes an array of this kind.
  Gap::Attrs::igGeometryAttr* geometry = trailGeometry;
  return geometry ? static_cast<Gap::Gfx::igVertexArray1_1*>(geometry->_vertexArray) : nullptr;
}

void CNoteSlot::Clear() {
  previous = next = nullptr;
  // Releasing this node is what makes InUse() false.
  shownTargetNode = nullptr;
  shownFlyingNode = nullptr;
  appearNode = nullptr;
  appearPlaying = 0;
  // TargetModel() subtracts this base, so 6 selects model 0, whereas 0 would index before the
  // array.
  targetIndex = kTargetIndexBase;
  flyingIndex = 0;
  travel.set(0.0f, 0.0f, 0.0f);
  remainingTime = 0.0f;
  flightTime = 0.0f;
  waveAxis.set(0.0f, 0.0f, 0.0f);
  waveOffset.set(0.0f, 0.0f, 0.0f);
  waveAmplitude = 1.0f;
  waveDegreesPerFlight = 360.0f;
  wavePhase = 0.0f;
  trailClock = 0.0f;
  holdTrailActive = 0;
  holdTrailRemaining = 0.0f;
  popState = 0;
  popTimer = 0.0f;
  endMarker = 0;
  kind = 0;
  hold = 0;
  slotHolding = 0;
  trailVertexCount = kDefaultTrailVertices;
  endMarkerVisual = 0;
}

}  // namespace play
