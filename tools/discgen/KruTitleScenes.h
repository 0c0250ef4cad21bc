// The title's and the new game's scenes on the generated disc, built in
// code from boxes. Background variant v (0 to 3) is three files:
//   model A (47 + 3 v, LOOP): root "titleRing" > "ring", kTitleRingBoxes
//     boxes in the variant's colour turning once about y over kTitleLoopEnd.
//   model B (48 + 3 v, LOOP): root "titleFloat" > "float", a bar that
//     rises and sinks over kTitleLoopEnd.
//   stage (49 + 3 v, LOOP): root "titleStage" > a floor and a back wall,
//     and the camera "camera_01Shape" under the transform "camera_01",
//     which circles the middle over kTitleLoopEnd at kTitleCameraRadius
//     and height kTitleCameraHeight, looking at kTitleAim; the camera is
//     on the scene's camera list.
// The demo (file 119, ONCE): root "demo" > a floor and "demoRise", a box
// that rises over kDemoEnd, and "camera_01" > "camera_01Shape", which
// moves from kDemoEyes[0] to kDemoEyes[1] over kDemoEnd looking at
// kTitleAim.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discgen/igDiscStage.h"

namespace Gap::Sg::discgen {

inline constexpr int kTitleVariants = 4;
inline constexpr int kTitleFirstFile = 47;  // model A of variant 0
inline constexpr int kDemoModelFile = 119;
inline constexpr const char* kTitleCameraName = "camera_01Shape";

inline constexpr int64_t kTitleLoopEnd = 8000000000;
inline constexpr int64_t kDemoEnd = 3000000000;
inline constexpr int kTitleRingBoxes = 8;
inline constexpr float kTitleCameraRadius = 6.0f;
inline constexpr float kTitleCameraHeight = 2.0f;
inline constexpr float kTitleAim[3] = {0.0f, 1.0f, 0.0f};
inline constexpr float kDemoEyes[2][3] = {{0.0f, 2.5f, 8.0f}, {0.0f, 1.5f, 4.0f}};

// The file ids of variant v: model A, model B and the stage.
inline constexpr int titleModelAFile(int v) { return kTitleFirstFile + 3 * v; }
inline constexpr int titleModelBFile(int v) { return kTitleFirstFile + 3 * v + 1; }
inline constexpr int titleStageFile(int v) { return kTitleFirstFile + 3 * v + 2; }

// The files' bytes; empty when one cannot be made. Need the scene-graph
// and utilities libraries registered.
std::string writeTitleModelABytes(int variant);
std::string writeTitleModelBBytes(int variant);
std::string writeTitleStageBytes(int variant);
std::string writeDemoModelBytes();

// The twelve background files and the demo by id; false with a message
// when one cannot be made. Registers the classes it writes.
bool writeTitleSceneFiles(std::vector<DiscSceneFile>& files, std::string& message);

}  // namespace Gap::Sg::discgen
