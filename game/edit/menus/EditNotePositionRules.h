// The rules of the note position pages, apart from their sprites: the
// target grid, the flight from off the screen, the angle, and the
// arrangements of the measure pattern table with their mirror forms.
#pragma once

#include <cstdint>

#include "game/edit/menus/EditMeasurePatterns.h"

class CKruEditData;

// A note's target lies within these pixels of the 480 x 272 screen, on a
// 12-pixel grid unless moved pixel by pixel.
inline constexpr float kTargetLeft = 24.0f;
inline constexpr float kTargetRight = 456.0f;
inline constexpr float kTargetTop = 36.0f;
inline constexpr float kTargetBottom = 204.0f;
inline constexpr float kTargetGrid = 12.0f;
// The flight arrow sits this far from the target; a note starts its flight
// at twice the distance, which must lie off the screen.
inline constexpr float kArrowDistance = 150.0f;
inline constexpr float kFlightDistance = 300.0f;

// One step of a coordinate within [low, high] (`direction` -1 or +1): one
// pixel when `fine`, else to the next grid line below (down) or past the
// grid line at or below (up); past one limit it wraps to the other.
float StepTargetCoordinate(float value, int32_t direction, bool fine, float low, float high);

struct ScreenPoint {
  float x;
  float y;
};
// The point `distance` from the target (x, y) towards where the note comes
// from: angle 0 is straight up, 90 the right (screen y grows downward).
ScreenPoint FlightPoint(float x, float y, float angle, float distance);
// Whether a note at (x, y) flying in at `angle` starts off the screen.
bool FlightStartsOffScreen(float x, float y, float angle);

// LEFT or RIGHT on the angle: one degree, an angle at or beyond a whole
// turn first brought one turn back.
float StepAngle(float angle, int32_t direction);
// The angle as the page keeps it: its whole degrees within 0..359.
float WholeDegrees(float angle);
// The angle the stick turns the arrow to: the direction of the filtered
// stick (x, y) once it is pushed past 0.9, else `angle`.
float AngleFromStick(float angle, float stickX, float stickY);
// The flight arrow's frames run 2, 3, 4, 5, 6, 2, ...
int32_t NextArrowFrame(int32_t frame);

// LEFT or RIGHT on the arrangement page: the base form of the group before
// or after (-1, no arrangement, lies between the last group and the first).
int32_t StepArrangement(int32_t arrangement, int32_t direction);
// The form of the arrangement's group with the given mirrors.
int32_t MirroredArrangement(int32_t arrangement, bool leftRight, bool topBottom);
// Writes the arrangement into the measure's notes (`notes`/`has`, set B):
// every note keeps its type and length and takes the arrangement's place
// and angle of its slot, which `records` (set A) receives; with -1 the
// notes are put back as recorded. Slots without a note stay empty.
void WriteArrangement(CKruEditData& edit, int32_t measure, int32_t arrangement, const NoteRecord notes[8],
                      const uint8_t has[8], NoteRecord records[8]);
