/*
 * Works out where a note's target and flight lie: stepping a coordinate, turning the angle,
 * checking that the flight starts off the screen, and walking the groups of four arrangement
 * forms. These steps take values and return new ones without shared state. WriteArrangement alone
 * changes the edit, taking places from the pattern table and putting the notes back slot by slot.
 */
#include "game/edit/menus/EditNotePositionRules.h"

#include <cmath>

#include "game/app/CKruEditData.h"
#include "game/app/EditCurves.h"

namespace {

constexpr float kScreenWidth = 480.0f;
constexpr float kScreenHeight = 272.0f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr int32_t kLastGroupBase = 28;
constexpr float kStickPush = 0.9f;
// Stands for an exact 0 of a stick axis, so the direction stays defined.
constexpr float kStickZero = 0.00001f;

}  // namespace

float StepTargetCoordinate(float value, int32_t direction, bool fine, float low, float high) {
  float next = value;
  if (fine) {
    next = value + static_cast<float>(direction);
  } else if (direction < 0) {
    // From 40 this gives 48 - 12 = 36, and from 36 itself 36 - 12 = 24, so a value on a line still
    // moves.
    next = std::ceil(value / kTargetGrid) * kTargetGrid - kTargetGrid;
  } else {
    next = std::floor(value / kTargetGrid) * kTargetGrid + kTargetGrid;
  }
  // The overshoot is dropped: 456 + 12 = 468 becomes exactly `low`, not 12 pixels past it.
  if (next < low) return high;
  if (next > high) return low;
  return next;
}

ScreenPoint FlightPoint(float x, float y, float angle, float distance) {
  // Angle 0 becomes -90 degrees, whose sine of -1 moves the point up the screen.
  const float t = (angle - 90.0f) * kDegreesToRadians;
  return {x + distance * std::cos(t), y + distance * std::sin(t)};
}

bool FlightStartsOffScreen(float x, float y, float angle) {
  const ScreenPoint p = FlightPoint(x, y, angle, kFlightDistance);
  return p.x < 0.0f || p.x >= kScreenWidth || p.y < 0.0f || p.y >= kScreenHeight;
}

float StepAngle(float angle, int32_t direction) {
  // Turning back happens before the step, so 359 + 1 returns 360 and the next step gives 1.
  if (angle <= -360.0f) angle += 360.0f;
  if (angle >= 360.0f) angle -= 360.0f;
  return angle + static_cast<float>(direction);
}

float WholeDegrees(float angle) {
  // Whole degrees of any float the note record may bring, kept in range
  // before the conversion to an integer.
  const float whole = std::trunc(std::fmod(angle, 360.0f));
  // Adding 360 lifts negative remainders: -1 becomes 359, while 0 stays 0 through the modulo.
  const int32_t degrees = (static_cast<int32_t>(whole) + 360) % 360;
  return static_cast<float>(degrees);
}

float AngleFromStick(float angle, float stickX, float stickY) {
  if (std::sqrt(stickX * stickX + stickY * stickY) <= kStickPush) return angle;
  return VectorToDegrees(stickX == 0.0f ? kStickZero : stickX, stickY == 0.0f ? kStickZero : stickY);
}

int32_t NextArrowFrame(int32_t frame) { return frame >= 6 || frame < 2 ? 2 : frame + 1; }

int32_t StepArrangement(int32_t arrangement, int32_t direction) {
  int32_t next = arrangement;
  if (direction < 0) {
    next = arrangement == -1 ? kLastGroupBase : arrangement < 4 ? -1 : arrangement - 4;
  } else {
    next = arrangement >= kLastGroupBase ? -1 : arrangement == -1 ? 0 : arrangement + 4;
  }
  // Clearing the two mirror bits lands on the base form: 6 + 4 = 10 becomes 8.
  return next < 0 ? -1 : next & ~3;
}

int32_t MirroredArrangement(int32_t arrangement, bool leftRight, bool topBottom) {
  if (arrangement < 0) return -1;
  // Old mirrors are replaced, not toggled: 5 with both mirrors gives 4 + 1 + 2 = 7.
  return (arrangement & ~3) + (leftRight ? 1 : 0) + (topBottom ? 2 : 0);
}

void WriteArrangement(CKruEditData& edit, int32_t measure, int32_t arrangement, const NoteRecord notes[8],
                      const uint8_t has[8], NoteRecord records[8]) {
  const int32_t first = edit.MeasureStartSlot(measure);
  const int32_t slots = edit.SlotsInMeasure(measure);
  for (int32_t i = 0; i < slots && i < 8; ++i) {
    if (has[i] == 0) continue;
    const NoteRecord& note = notes[i];
    if (arrangement < 0) {
      edit.PutNote(note.type, note.holdLength, first + i, note.x, note.y, note.angle);
      continue;
    }
    records[i] = GetMeasurePattern(arrangement)[i];
    edit.PutNote(note.type, note.holdLength, first + i, records[i].x, records[i].y, records[i].angle);
  }
}
