// The move marker of the singer placement editors (file 2304), built in
// code: a flat yellow ring, thick enough to read edge-on, that the editors
// hang 0.5 above the point a singer stands on, so that it circles the
// singer's knees and shows from the top view as a ring around the singer.
#pragma once

#include <string>
#include <vector>

#include "tools/discgen/igDiscStage.h"

namespace Gap::Sg::discgen {

inline constexpr int kMoveMarkerFile = 2304;
inline constexpr const char* kMoveMarkerName = "marker2304.igb";
// The ring about the model's origin: radii in the plane y = 0 and its
// height, centred on that plane.
inline constexpr float kMoveMarkerInner = 0.42f;
inline constexpr float kMoveMarkerOuter = 0.56f;
inline constexpr float kMoveMarkerHeight = 0.06f;
inline constexpr int kMoveMarkerSegments = 24;

// One scene whose root "moveMarker" holds the ring "moveMarkerRing"; empty
// when the writer fails.
std::string writeMoveMarkerBytes();
// The model as a disc file; false with a message when it cannot be made.
bool writeMoveMarkerFile(std::vector<DiscSceneFile>& files, std::string& message);

}  // namespace Gap::Sg::discgen
