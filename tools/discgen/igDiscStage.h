// The stage content of the generated disc, built in code: a 3D stage, two
// props and the files the stage and prop managers and the scene camera load.
//
// 3D stage (played LOOP): root "stage" > "stageLight" (an attribute set
// whose colour a pump moves through kStageColours over kStageLoopEnd) >
// "floor" (a grey-less box taking that colour); root > four pillars in fixed
// colours; root > transform kStagePropNode where props hang (behind the
// singers' place, to its left), and the transforms kStageSideNodes either
// side at the back (the songs' props).
// Props: root "prop" > a yellow box, ending at kPropEnd; root "onceProp" >
// "fade" (an attribute set whose colour a pump takes from opaque to
// transparent red over kOncePropEnd) > a box. Each scene's pump info is named
// like its root.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Gap::Sg::discgen {

// File ids of the data archive: the stage and the props of the built-in
// stage catalogue's first row (data/catalogues).
inline constexpr int kDiscStageFile = 714;
inline constexpr int kDiscPropFile = 1331;
inline constexpr int kDiscOncePropFile = 1332;
// The picture stage is sprite set 937 (description 936, texture 937).
inline constexpr int kDiscPictureStage = 937;
inline constexpr int kDiscCameraSceneFile = 2308;
// The music-video theater's stage: the songs' stage layout in a violet light
// with six pillars in an arc behind the singers.
inline constexpr int kDiscTheaterStageFile = 2305;
// The result stages the song end shows: one file, one child each.
inline constexpr int kDiscResultStageFile = 1354;
inline constexpr int kResultStageCount = 2;

inline constexpr const char* kStagePropNode = "prop_root_01";
inline constexpr const char* kStageSideNodes[2] = {"prop_root_02", "prop_root_03"};
inline constexpr int64_t kStageLoopEnd = 4000000000;
inline constexpr int64_t kPropEnd = 2000000000;
inline constexpr int64_t kOncePropEnd = 1000000000;
// The stage light's colour (r, g, b, a) at 0 s, half the loop and its end.
inline constexpr float kStageColours[3][4] = {
    {0.3f, 0.5f, 0.9f, 1.0f}, {0.9f, 0.5f, 0.3f, 1.0f}, {0.3f, 0.5f, 0.9f, 1.0f}};

// A 3D stage's look: the light's colour (r, g, b, a) at 0 s, half the loop
// and its end, and its pillars, each standing on the floor at (x, z).
struct StagePillar {
  float x, z;
  uint32_t colour;
  float height;
};
struct StageLook {
  float light[3][4];
  std::vector<StagePillar> pillars;
};

// The files' bytes; empty when one cannot be made. Need the scene-graph and
// utilities libraries registered.
std::string writeStageBytes();
// A stage laid out as the songs' stage (floor, pillars, the prop
// transforms) in `look`'s light and pillars.
std::string writeStageBytes(const StageLook& look);
std::string writePropBytes();
std::string writeOncePropBytes();
std::string writeResultStageBytes();
std::string writeTheaterStageBytes();

// One IGB file of the disc.
struct DiscSceneFile {
  int id;
  const char* name;
  std::string bytes;
};

// A file of the disc and the maker of its bytes (empty when they cannot be
// made).
struct DiscSceneMaker {
  int id;
  const char* name;
  std::string (*make)();
};

// Registers the classes the makers write, then appends each maker's file to
// `files`; false with a message at the first that cannot be made.
bool writeSceneFiles(std::initializer_list<DiscSceneMaker> makers, std::vector<DiscSceneFile>& files,
                     std::string& message);

// The 3D stage, both props, the result stages and the camera scene, by id; false with a message
// when one cannot be made. Registers the classes it writes.
bool writeStageFiles(std::vector<DiscSceneFile>& files, std::string& message);

}  // namespace Gap::Sg::discgen
