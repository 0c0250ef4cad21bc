// The 63 preset shots of the camera event editor: rows 0-29 still shots
// (duration 0, end = start), rows 30-62 moves of 24 slots. Each block of
// ten still shots looks at one of three points (the stage centre, 3 to its
// left, 3 to its right) from the same ten placements (front, front left,
// front right, high front left, high front right, far front, low left, low
// right, behind left, behind right); each block of eleven moves works
// around one of those points (orbits, tracking shots, crane-like moves).
#pragma once

#include <cstdint>

#include "game/app/CKruEditData.h"

// One row as the built-in table keeps it, 22 words: the name (a text id),
// the duration in slots, the start and end cameras as nine floats each
// (eye, target, up), and two words the editor never reads.
struct EditCameraPreset {
  int32_t name;
  int32_t duration;
  float start[9];
  float end[9];
  int32_t unusedWord;
  float unusedScale;
};
static_assert(sizeof(EditCameraPreset) == 22 * 4, "22 words a row");

inline constexpr int32_t kEditCameraPresets = 63;
// The first moving shot; the still shots come before it.
inline constexpr int32_t kEditFirstMovingPreset = 30;
// The preset index of a shot the player framed (or whose preset was
// changed).
inline constexpr int32_t kEditUserShot = 65535;

// Row `row` of the table; rows outside 0..62 give row 0.
const EditCameraPreset& EditCameraPresets(int32_t row);
// A camera from nine floats: eye, target, up.
void SetCameraFromFloats(CKruEditData::CameraKey* camera, const float (&floats)[9]);
