// The camera info panel of the camera page: a small overlay at the right
// of the screen with a top-down map of the scene camera, its target and the
// singers, the eye's coordinates, the camera's tilt and the controller
// speed, which LEFT and RIGHT change. It lives in the game pool while the
// camera page is open. Main thread only.
#pragma once

#include <cstdint>

class CKruEditData;

class CCameraInfoPanel {
 public:
  // Sprites of the edit screens' group the panel owns.
  enum Sprite : int32_t {
    kMapSprite = 133,
    kCameraSprite = 134,
    kTargetSprite = 135,
    kSingerSprites = 136,  // + singer
    kLabelSprites = 138,   // + singer
    kLeftArrowSprite = 140,
    kRightArrowSprite = 141,
  };
  // The speed value's range and step, and the percent shown for it.
  static constexpr float kSlowest = -0.4f;
  static constexpr float kFastest = 1.0f;
  static constexpr float kSpeedStep = 0.1f;

  // One LEFT (direction -1) or RIGHT (+1) step of the speed: value and
  // percent move by 0.1 and 10; past a bound the value stays on it (the
  // percent 10 or 150) and the step is not taken.
  struct SpeedStep {
    float value;
    int32_t percent;
    bool taken;
  };
  static SpeedStep StepSpeed(float value, int32_t percent, int32_t direction);
  // The camera marker's turn (degrees) for eye e and target t seen from
  // above: 90 - the direction of (e.x - t.x, e.z - t.z); on a target whose
  // x is the eye's (to thousandths) 90 when the eye's z is greater, else
  // -90.
  static float CameraMarkerAngle(float ex, float ez, float tx, float tz);
  // The camera's tilt (degrees): positive when it looks down on its
  // target.
  static float Tilt(float ex, float ey, float ez, float tx, float ty, float tz);

  // A panel constructed in the game pool; null when the pool cannot hold
  // one. Release destroys it and gives the block back (nothing for null).
  static CCameraInfoPanel* Allocate();
  static void Release(CCameraInfoPanel* panel);

  // Keeps the edit and the UI rectangle id of the background; speed 100 %
  // (value 0.5), map scale 1, the singers present now, hidden, the speed
  // arrows on; makes the sprites and the background, then hides them and
  // places the markers.
  void Create(CKruEditData* edit, int32_t rectangle);
  // Forgets the edit, deletes the sprites and the background rectangle.
  void Destroy();
  // Once a frame on the camera page: hidden while not shown; else the map,
  // the singers, the arrows and the text lines.
  void Draw();
  // TRIANGLE shows or hides the panel; LEFT and RIGHT (while shown with
  // arrows) step the speed. True when a button was used.
  bool HandleInput();
  // The sprites and the background on or off (the second singer's only
  // with a second singer, the arrows only while they are on).
  void Show(bool on);
  void SetShown(bool on) { shown_ = on ? 1 : 0; }
  void SetSpeedArrows(bool on) { arrows_ = on ? 1 : 0; }
  // The value and the percent that goes with it.
  void SetSpeedValue(float value);
  float GetSpeedValue() const { return speedValue_; }
  int32_t GetSpeedPercent() const { return speedPercent_; }
  bool IsShown() const { return shown_ != 0; }

 private:
  void PlaceMarkers();

  CKruEditData* edit_ = nullptr;
  int32_t rectangle_ = 0;
  int32_t speedPercent_ = 100;
  float speedValue_ = 0.5f;
  float mapScale_ = 1.0f;
  uint8_t singers_[2] = {};
  uint8_t shown_ = 0;
  uint8_t arrows_ = 1;
};
