// The room mode's 3D files on the generated disc, built in code:
//   theme t (0-8 the singers' own, 9 the common one): stage 2376 + 7t, root
//     "roomTheme" > the room's shell (KruRoomShell.h: floor pieces, wells,
//     walls, a skirting and the shelf cabinet) in the theme's colours;
//     furniture i (2377 + 7t + i), root "furniture<i>" > one or two boxes
//     standing around the point the room keeps the camera away from
//     (kRoomFurniturePoints, metres);
//   motion sets m (0-8): body 2335 + 4m and head 2336 + 4m + v (v 0-2), the
//     generated singer's motions repeated to each set's count;
//   hand items 2607 + n (n 0-3): boxes hung from the hand;
//   effect groups 2628 and 2629: a root with six children, one a pool group
//     each: rings and stars that float over a head.
// Lengths are metres, written in the game's units through world().
#pragma once

#include <string>
#include <vector>

namespace Gap::Sg::discgen {

inline constexpr int kRoomThemeCount = 10;  // 0-8 own, 9 common
inline constexpr int kRoomThemeFirstFile = 2376;
inline constexpr int kRoomThemeStride = 7;
inline constexpr int kRoomFurnitureCount = 6;
inline constexpr int kRoomMotionSetCount = 9;
inline constexpr int kRoomMotionFirstFile = 2335;
inline constexpr int kRoomHandItemFirstFile = 2607;
inline constexpr int kRoomHandItemCount = 4;
inline constexpr int kRoomEffectFiles[2] = {2628, 2629};
inline constexpr int kRoomEffectModels = 6;

// Each motion set's number of motions: enough for every motion its
// variant groups name.
inline constexpr int kRoomMotionCounts[kRoomMotionSetCount] = {8, 8, 8, 34, 24, 15, 7, 16, 9};
// Where furniture i stands (x, z in metres): in the game's units these are
// the room's keep-out offsets, so the camera is kept away from each piece.
inline constexpr float kRoomFurniturePoints[kRoomFurnitureCount][2] = {{-2.625f, -1.5f},   {2.125f, 0.1875f},
                                                                       {-0.25f, 0.1875f},  {-2.625f, -3.1875f},
                                                                       {0.5625f, 2.8125f}, {0.9375f, 0.1875f}};

struct RoomSceneFile {
  int id;
  std::string name;
  std::string bytes;
};

// Content names, as contents.tsv lists them.
std::string roomThemeFileName(int theme, int part);  // part 0 the stage, 1-6 furniture 0-5
std::string roomMotionFileName(int set, int head);   // head -1 the body, else variant 0-2
std::string roomHandItemFileName(int n);
std::string roomEffectFileName(int group);

// Every room file; false with a message when one cannot be made. Needs
// the scene-graph, attribute and utility classes registered.
bool writeRoomSceneFiles(std::vector<RoomSceneFile>& files, std::string& message);

}  // namespace Gap::Sg::discgen
