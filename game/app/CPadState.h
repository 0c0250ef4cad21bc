// The game's view of the controller: thirteen game buttons as bit masks
// (held, pressed this frame, released this frame, auto-repeat this frame)
// and a filtered analog stick. The input manager's callbacks keep the held
// mask and the stick sample at any time; Update derives the frame's edges
// and repeats once a frame. Every getter answers "nothing" while input is
// shut (the screen faded out and no movie playing), although the masks are
// kept up to date.
#pragma once

#include <cstdint>

namespace Gap::Core {
class igController;
class igWindow;
}  // namespace Gap::Core

// Game button bit numbers; the mask of bit n is 1 << n.
enum PadButton : int32_t {
  kPadStart = 0,
  kPadSelect = 1,
  kPadUp = 2,
  kPadRight = 3,
  kPadDown = 4,
  kPadLeft = 5,
  kPadTriangle = 6,
  kPadCircle = 7,
  kPadCross = 8,
  kPadSquare = 9,
  kPadL = 10,
  kPadR = 11,
  kPadHold = 12,
};
constexpr int32_t kPadButtonCount = 13;

class CPadState {
 public:
  // One stick axis through the filter: values at or beyond +-0.55 pass;
  // values in the middle band (+-0.15 up to there) pass only when they moved
  // by 0.25 or more since the last raw sample; smaller values read 0. The
  // raw value is remembered in every case.
  void FilterStickX(float x);
  void FilterStickY(float y);

  // Once a frame, `dt` seconds after the last: the stick (0 while HOLD is
  // held), the pressed and released edges against the last frame, and the
  // repeats: the frame of the press, the frame after (the first delay is
  // 0), then one each interval, at most one a frame.
  void Update(float dt);

  float GetStickX() const;
  float GetStickY() const;
  // Bit numbers 0 to 12 of the current, pressed, released or repeat mask;
  // false for any other number.
  bool IsHeld(int32_t bit) const;
  bool IsPressed(int32_t bit) const;
  bool IsReleased(int32_t bit) const;
  bool IsRepeated(int32_t bit) const;
  int16_t GetHeldMask() const;
  int16_t GetPressedMask() const;
  int16_t GetReleasedMask() const;
  // -1 when button a repeated and `value` is not at `lower` (at `lower`
  // only on a fresh press of a); else 1 when b repeated and `value` is not
  // at `upper` (at `upper` only on a fresh press of b); else 0. A held
  // button runs a value to its limit and stops; a new press passes it.
  int32_t GetPressedChoice(int32_t a, int32_t b, int32_t value, int32_t lower, int32_t upper) const;

  // Seconds between later repeats; a value at or below 0 sets 0.05.
  void SetRepeatInterval(float seconds);
  // The four directions start over as if freshly pressed: their next
  // repeat comes in the next frame.
  void RestartDirectionRepeat();

  // Fields, in order; all 0 at start.
  float stickX, stickY;
  float filteredX, filteredY;
  float lastRawX, lastRawY;
  int16_t held;
  int16_t current;
  int16_t pressed;
  int16_t released;
  int16_t repeat;
  float repeatInterval;
  // Nothing sets it: it stays 0.
  float firstRepeatDelay;
  float repeatTimers[kPadButtonCount];
  // 0 idle, 1 waiting for the first repeat, 2 repeating.
  int16_t repeatStates[kPadButtonCount];
};

// The one pad state (zero at start).
CPadState* GetPadState();

// Input is open when the full-screen fade's alpha (0 to 255), truncated,
// is 0 or less, or while a movie plays.
bool IsPadInputOpen(float fadeAlpha, bool moviePlaying);
// The question the getters ask; null (the start) means open. Installed by
// whoever owns the fade and the movie.
using PadInputGate = bool (*)();
void SetPadInputGate(PadInputGate gate);

// Engine button (PSPButtons, 0 to 17) to game-button mask; 0 ignores it.
uint16_t MapPadButton(int32_t button);

// The input manager's callbacks (installed only when a controller exists).
void PadStickCallback(Gap::Core::igWindow* window, Gap::Core::igController* controller, int32_t stick, float x,
                      float y);
void PadButtonDownCallback(Gap::Core::igWindow* window, Gap::Core::igController* controller, int32_t button);
void PadButtonUpCallback(Gap::Core::igWindow* window, Gap::Core::igController* controller, int32_t button);
