// The move group's map panel: a small top view of the stage at the right
// of the screen with both singers' dots and facings, the path of the move
// being edited and the walk speed the group's presets preview with. It
// lives in the game pool from the move group's open to its close; TRIANGLE
// opens and closes it, and while it is open with its speed row enabled
// LEFT and RIGHT step the speed (a step at a limit is left to the editor).
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/igVec3f.h"

class CKruEditData;

class CEditMovePanel {
 public:
  // Sprites of the edit screens' group the panel owns.
  enum Sprite : int32_t {
    kMapSprite = 77,
    kPathArrowSprite = 78,
    kPathEndSprite = 79,
    kDotSprites = 80,     // + singer
    kFacingSprites = 82,  // + singer
    kSpeedArrowSprites = 84,
    kLastSprite = 85,
  };
  static constexpr float kSlowest = -0.4f;
  static constexpr float kFastest = 1.0f;

  // A panel from the game pool over `edit` and UI rectangle `rect`: null
  // (nothing made) when the pool has no room, which the move group refuses
  // with sound 5.
  static CEditMovePanel* Create(CKruEditData* edit, int32_t rect);
  // Deletes the sprites and the rectangle and gives the storage back.
  static void Destroy(CEditMovePanel* panel);

  // Fields as below: speed 0.6 (110 %), scale 1, the singer flags from the
  // edit's two singer slots, speed row on, closed; makes the sprites and the
  // rectangle, then shows (hidden, being closed), draws the path and dots.
  CEditMovePanel(CKruEditData* edit, int32_t rect);
  ~CEditMovePanel();
  CEditMovePanel(const CEditMovePanel&) = delete;
  CEditMovePanel& operator=(const CEditMovePanel&) = delete;

  // Once a frame: closed, hidden; open, the path, the dots, the speed
  // arrows at their limits and the lines of the current singer's place,
  // facing and (with the speed row) the speed.
  void Update();
  // This frame's input: true when the panel used it (TRIANGLE, or a speed
  // step inside the limits).
  bool HandleInput();
  void SetOpen(bool on) { open = on ? 1 : 0; }
  bool IsOpen() const { return open != 0; }
  // The speed percent follows: 100 x speed + 50.
  void SetSpeed(float value);
  float GetSpeed() const { return speed; }
  int32_t GetSpeedPercent() const { return speedPercent; }
  // Also shows or hides the speed arrows.
  void EnableSpeedRow(bool on);
  // The path arrow from `start` to `end`, shown from now on.
  void SetPath(const Gap::Math::igVec3f& start, const Gap::Math::igVec3f& end);
  // The current singer's dot and mark drawn over the other's.
  void SetCurrentSinger(int32_t singer);
  void Show(bool on);
  void DrawPath();
  void DrawSingers();

  // --- Rules (no sprites) ---------------------------------------------------
  // Where a stage point (x, z) lies on the panel at `scale`.
  struct PanelPoint {
    float x;
    float y;
  };
  static PanelPoint ToPanel(float x, float z, float scale);
  // The path's direction e in degrees for panel points a and b: 0 on one x
  // (to a thousandth) with a.z > b.z, 180 on one x otherwise, else the
  // direction of a - b. The arrow turns by 90 - e.
  static float PathDirection(const Gap::Math::igVec3f& a, const Gap::Math::igVec3f& b);
  // A speed step from `percent`: `direction` -1 or +1 by 0.1 (10 %) within
  // the limits; not taken (the speed at the limit) when it would pass one.
  struct SpeedStep {
    float speed;
    int32_t percent;
    bool taken;
  };
  static SpeedStep StepSpeed(int32_t percent, int32_t direction);

  // --- The record (56 bytes) -------------------------------------------------
  CKruEditData* edit;
  int32_t rectangle;
  int32_t speedPercent;
  float speed;
  float scale;
  int32_t currentSinger;
  uint8_t singerPresent[2];
  uint8_t open;
  uint8_t speedRowEnabled;
  uint8_t pathShown;
  Gap::Math::igVec3f pathStart;
  Gap::Math::igVec3f pathEnd;
};

// `v` times `factor`.
Gap::Math::igVec3f ScaleVector(const Gap::Math::igVec3f& v, float factor);
