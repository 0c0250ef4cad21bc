// The hub's scenes on the generated disc, built in code from boxes:
//   room layout (file 80, read once, never drawn): root "roomLayout" >
//     the singer positions kHubSingerPlaces, transforms named "loc_*";
//     per camera record N of kHubCameras: transform N (placed at the eye,
//     looking at the aim, y up) > camera N + "Shape" (field of view and
//     planes), and transform N + "_aim" at the aim point.
//   room stage (file 81, LOOP): root "room" > floor, rug, back and side
//     walls, a window, a sofa, a shelf and a table.
//   room prop (file 82, LOOP): root "lamp" > a stand and "lampShade", a
//     shade that bobs up and back over kLampLoopEnd.
//   decoration (file 83, object-pool group 5): root "reaction" >
//     "burst", a star of boxes over the singer's head that grows from
//     kBurstScales[0] to kBurstScales[1] over kReactionEnd.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discgen/igDiscStage.h"

namespace Gap::Sg::discgen {

inline constexpr int kHubLayoutFile = 80;
inline constexpr int kHubStageFile = 81;
inline constexpr int kHubPropFile = 82;
inline constexpr int kHubDecorationFile = 83;

inline constexpr int64_t kHubSecond = 1000000000;
inline constexpr int64_t kRoomLoopEnd = 4 * kHubSecond;
inline constexpr int64_t kLampLoopEnd = 2 * kHubSecond;
inline constexpr int64_t kReactionEnd = kHubSecond;
inline constexpr float kBurstScales[2] = {0.2f, 1.2f};

// A singer position of the room: facing +z, turned `yaw` degrees about y.
struct HubSingerPlace {
  const char* name;
  float x, y, z;
  float yaw;
};
inline constexpr HubSingerPlace kHubSingerPlaces[] = {
    {"loc_base", 0.0f, 0.0f, 0.0f, 0.0f},
    {"loc_main", -0.7f, 0.0f, 0.4f, 15.0f},
    {"loc_sub", 0.8f, 0.0f, -0.4f, -15.0f},
};

// A camera record of the room. The singer stands left of the screen's
// middle: the menu covers the right half.
struct HubCamera {
  const char* name;
  float eye[3];
  float aim[3];
  float fieldOfView, nearPlane, farPlane;
};
inline constexpr HubCamera kHubCameras[] = {
    {"camera_base_00", {0.9f, 1.3f, 4.2f}, {0.9f, 0.9f, 0.0f}, 54.43f, 0.2f, 500.0f},
    {"camera_zoomin_00", {0.5f, 1.3f, 2.3f}, {0.5f, 1.1f, 0.0f}, 45.0f, 0.2f, 500.0f},
    {"camera_zoomout_00", {1.4f, 2.2f, 6.5f}, {1.2f, 0.8f, 0.0f}, 60.0f, 0.2f, 500.0f},
    {"camera_base_01", {2.6f, 1.6f, 3.6f}, {0.6f, 0.9f, 0.0f}, 54.43f, 0.2f, 500.0f},
};

// The files' bytes; empty when one cannot be made. Need the scene-graph
// and utilities libraries registered.
std::string writeHubLayoutBytes();
std::string writeHubStageBytes();
std::string writeHubPropBytes();
std::string writeHubDecorationBytes();

// The four files by id; false with a message when one cannot be made.
// Registers the classes it writes.
bool writeHubSceneFiles(std::vector<DiscSceneFile>& files, std::string& message);

}  // namespace Gap::Sg::discgen
