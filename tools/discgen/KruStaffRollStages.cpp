/*
 * Builds the staff roll's stage models as box geometry and returns the bytes of one model per
 * call. A floor and posts hang directly from the root and stay still, while the marquee's boxes
 * hang from a keyed transform, so one animated matrix moves the whole row. The stage number picks
 * nothing but the two colours.
 */
#include "tools/discgen/KruStaffRollStages.h"

#include "engine/math/igVec3f.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igTransform.h"
#include "tools/discgen/KruHubSceneParts.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;

constexpr float kPostSpacing = 4.0f;
constexpr float kPostHeight = 1.5f;
constexpr uint32_t kPostColour = rgba(210, 210, 220);
// The marquee's boxes: one every kBoxSpacing along the back; over a loop
// the row moves on by one spacing, so each loop ends where the next starts.
constexpr float kBoxSpacing = 2.5f;
constexpr float kBoxHalf = 0.35f;
constexpr float kBoxRow = 1.0f - kStaffStageHalfDepth;

uint32_t colour(int v, int which) {
  const uint8_t* c = kStaffStageColours[v][which];
  return rgba(c[0], c[1], c[2]);
}

}  // namespace

std::string writeStaffStageBytes(int v) {
  // The number indexes the colour table, so an out-of-range one gets an empty string before any
  // scene is made.
  if (v < 0 || v >= kStaffStages) return {};
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("staffStage", kStaffStageLoopEnd, root);
  makeGeometry("floor",
               makeBoxAttr(world(igVec3f(kStaffStageLeft, -0.2f, -kStaffStageHalfDepth)),
                           world(igVec3f(kStaffStageRight, 0, kStaffStageHalfDepth)), colour(v, 0)),
               root);
  // Posts stand at x = -16, -12, -8, -4 and 0; the next, at 4, would be past the right end at 3.5.
  for (float x = kStaffStageLeft + 1.0f; x < kStaffStageRight; x += kPostSpacing)
    makeGeometry("post",
                 makeBoxAttr(world(igVec3f(x - 0.15f, 0, -kStaffStageHalfDepth)),
                             world(igVec3f(x + 0.15f, kPostHeight, 0.3f - kStaffStageHalfDepth)), kPostColour),
                 root);
  igTransform* marquee = makeKeyedTransform(
      kStaffStageMarquee,
      {{0, placedMatrix(igVec3f(0, 0, 0))}, {kStaffStageLoopEnd, placedMatrix(world(igVec3f(kBoxSpacing, 0, 0)))}},
      kStaffStageLoopEnd, true, root);
  // The test leaves room for the shift: the last box starts at 0.5 and ends the loop at 3.0.
  for (float x = kStaffStageLeft; x + kBoxSpacing < kStaffStageRight; x += kBoxSpacing)
    makeGeometry("marqueeBox",
                 makeBoxAttr(world(igVec3f(x - kBoxHalf, 0, kBoxRow - kBoxHalf)),
                             world(igVec3f(x + kBoxHalf, 2 * kBoxHalf, kBoxRow + kBoxHalf)), colour(v, 1)),
                 marquee);
  return writeInfoListBytes({scene});
}

}  // namespace Gap::Sg::discgen
