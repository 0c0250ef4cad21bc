// The staff roll's four stage models (data files 2309 to 2312, played
// LOOP; the roll shows stage b under background b), built in code. Stage
// v: root "staffStage" (ending at kStaffStageLoopEnd) > a floor strip in
// the stage's colour under the whole of the singer's walk (x from
// kStaffStageLeft to kStaffStageRight, z within kStaffStageHalfDepth),
// posts along its back edge, and "staffStageMarquee", a transform that
// carries a row of boxes in the stage's second colour once along the
// back over the loop and starts again. The roll's camera is the songs'
// (file 2308), which looks at the origin from the front, so the strip
// runs through the origin.
#pragma once

#include <cstdint>
#include <string>

namespace Gap::Sg::discgen {

inline constexpr int kStaffStageFirstFile = 2309;
inline constexpr int kStaffStages = 4;
inline constexpr int64_t kStaffStageLoopEnd = 6000000000;
// The singer walks from x = -16 to 2.5 before it wraps: the floor reaches
// past both ends.
inline constexpr float kStaffStageLeft = -17.0f;
inline constexpr float kStaffStageRight = 3.5f;
inline constexpr float kStaffStageHalfDepth = 3.0f;
inline constexpr const char* kStaffStageMarquee = "staffStageMarquee";
// Each stage's floor and marquee colours (r, g, b).
inline constexpr uint8_t kStaffStageColours[kStaffStages][2][3] = {
    {{70, 90, 160}, {250, 210, 90}},
    {{150, 70, 70}, {120, 220, 240}},
    {{60, 130, 80}, {250, 150, 200}},
    {{120, 100, 150}, {240, 240, 240}},
};

// Stage `v`'s file bytes; empty when it cannot be made. Needs the
// scene-graph and utilities libraries registered.
std::string writeStaffStageBytes(int v);

}  // namespace Gap::Sg::discgen
