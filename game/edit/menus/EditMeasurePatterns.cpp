/*
 * Works out a fixed table of note patterns at compile time and hands out single entries by index.
 * BuildPatterns expands each base arrangement into four mirrored forms, then adds the button
 * presets on one straight row. The position in the table carries the meaning: arrangement g in
 * form v sits at 4 * g + v and preset p at kEditArrangementPatterns + p, so reordering the base
 * data changes what readers get for an index.
 */
#include "game/edit/menus/EditMeasurePatterns.h"

namespace {

struct Place {
  float x, y, angle;
};

// The base forms of the eight arrangements, slot 0 to 7.
constexpr Place kArrangements[8][8] = {
    {{324, 48, 170},
     {300, 48, 170},
     {276, 48, 170},
     {252, 48, 170},
     {228, 48, 170},
     {204, 48, 170},
     {180, 48, 170},
     {156, 48, 170}},
    {{300, 36, -100},
     {300, 60, -95},
     {300, 84, -90},
     {300, 108, -90},
     {300, 132, -90},
     {300, 156, -90},
     {300, 180, -85},
     {300, 204, -80}},
    {{252, 48, -170},
     {276, 48, -170},
     {300, 48, -170},
     {324, 48, -170},
     {348, 48, -170},
     {372, 48, -170},
     {396, 48, -170},
     {420, 48, -170}},
    {{252, 48, -90},
     {252, 72, -90},
     {252, 96, -80},
     {252, 120, -80},
     {240, 140, -70},
     {228, 160, -65},
     {216, 180, -60},
     {204, 200, -55}},
    {{252, 36, -140},
     {272, 48, -140},
     {292, 60, -135},
     {312, 72, -135},
     {332, 84, -130},
     {352, 96, -130},
     {372, 108, -120},
     {392, 120, -120}},
    {{300, 96, -130},
     {320, 108, -130},
     {340, 120, -120},
     {360, 132, -120},
     {340, 72, -135},
     {320, 60, -135},
     {300, 48, -145},
     {280, 36, -145}},
    {{252, 60, -170},
     {276, 60, -170},
     {300, 60, -165},
     {324, 60, -165},
     {344, 72, -160},
     {364, 84, -160},
     {384, 96, -150},
     {404, 108, -140}},
    {{336, 84, -170},
     {360, 84, -170},
     {384, 84, -165},
     {408, 84, -165},
     {372, 48, -160},
     {348, 48, -160},
     {324, 48, -150},
     {300, 48, -140}},
};
// Types go by slot, the same for all eight arrangements, and mirroring leaves them alone.
constexpr int32_t kArrangementTypes[8] = {1, 1, 2, 2, 3, 3, 0, 0};

// The ten button presets' types.
constexpr int32_t kPresetTypes[10][8] = {
    {1, 1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0},
    {5, 5, 5, 5, 5, 5, 5, 5}, {6, 6, 6, 6, 6, 6, 6, 6}, {7, 7, 7, 7, 7, 7, 7, 7}, {4, 4, 4, 4, 4, 4, 4, 4},
    {1, 2, 3, 0, 1, 2, 3, 0}, {5, 6, 7, 4, 5, 6, 7, 4},
};

// Brings an angle into -180 to 180, both ends included, by whole turns: 350 becomes -10.
constexpr float Wrap(float angle) {
  while (angle > 180.0f) angle -= 360.0f;
  while (angle < -180.0f) angle += 360.0f;
  return angle;
}

constexpr std::array<EditMeasurePattern, kEditMeasurePatternCount> BuildPatterns() {
  std::array<EditMeasurePattern, kEditMeasurePatternCount> table{};
  for (int32_t g = 0; g < 8; ++g) {
    for (int32_t variant = 0; variant < 4; ++variant) {
      // Bit 0 mirrors left to right and bit 1 top to bottom, so variant 3 does both in turn.
      const bool leftRight = (variant & 1) != 0;
      const bool topBottom = (variant & 2) != 0;
      for (int32_t slot = 0; slot < 8; ++slot) {
        Place p = kArrangements[g][slot];
        if (leftRight) {
          // Mirrors about x = 240: the first note of arrangement 0 goes from x 324, angle 170 to x
          // 156, angle -170.
          p.x = 480.0f - p.x;
          p.angle = Wrap(-p.angle);
        }
        if (topBottom) {
          // Mirrors about y = 120: with both bits set that same note goes from y 48 to 192, and
          // its angle 180 - (-170) = 350 wraps to -10.
          p.y = 240.0f - p.y;
          p.angle = Wrap(180.0f - p.angle);
        }
        table[4 * g + variant][slot] = {kArrangementTypes[slot], p.x, p.y, p.angle, 0};
      }
    }
  }
  for (int32_t preset = 0; preset < 10; ++preset) {
    for (int32_t slot = 0; slot < 8; ++slot) {
      // x runs from 156 to 324 in steps of 24.
      table[kEditArrangementPatterns + preset][slot] = {kPresetTypes[preset][slot], 156.0f + 24.0f * slot, 48.0f,
                                                        -170.0f, 0};
    }
  }
  return table;
}

}  // namespace

// The extern declaration in the header gives this constant external linkage; constexpr alone would
// keep it private to this source file.
constexpr std::array<EditMeasurePattern, kEditMeasurePatternCount> kEditMeasurePatterns = BuildPatterns();

const EditMeasurePattern& GetMeasurePattern(int32_t index) {
  return kEditMeasurePatterns[index >= 0 && index < kEditMeasurePatternCount ? index : 0];
}
