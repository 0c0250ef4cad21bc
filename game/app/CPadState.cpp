/*
 * Turns controller events into per-frame button masks and a filtered stick. The callbacks change
 * only the held mask and the filtered stick values, at any time; Update, once a frame, copies
 * these into the values the getters read and derives edges and repeats. The getters also ask the
 * installed gate, so shutting input hides the state without stopping its upkeep.
 */
#include "game/app/CPadState.h"

#include <iterator>

#include "engine/core/io/igPSPController.h"

namespace {

using namespace Gap::Core;

// Indexed by the engine's button number, so the order must follow that enum. A 0 entry makes the
// button have no effect on the held mask.
constexpr uint16_t kPadMap[] = {
    0x0002,  // PSP_BUTTON_SELECT
    0,       // PSP_BUTTON_L3
    0,       // PSP_BUTTON_R3
    0x0001,  // PSP_BUTTON_START
    0x0004,  // PSP_BUTTON_UP
    0x0008,  // PSP_BUTTON_RIGHT
    0x0010,  // PSP_BUTTON_DOWN
    0x0020,  // PSP_BUTTON_LEFT
    0,       // PSP_BUTTON_L1
    0,       // PSP_BUTTON_R1
    0x0400,  // PSP_BUTTON_L2: the L trigger
    0x0800,  // PSP_BUTTON_R2: the R trigger
    0x0040,  // PSP_BUTTON_TRIANGLE
    0x0080,  // PSP_BUTTON_CIRCLE
    0x0100,  // PSP_BUTTON_CROSS
    0x0200,  // PSP_BUTTON_SQUARE
    0,       // PSP_BUTTON_INTERCEPTED: HOME
    0x1000,  // PSP_BUTTON_HOLD
};
static_assert(std::size(kPadMap) == PSP_BUTTON_HOLD + 1, "one entry per engine button");

constexpr int16_t kHoldMask = 1 << kPadHold;

CPadState gPadState;
PadInputGate gInputGate = nullptr;

bool inputOpen() { return !gInputGate || gInputGate(); }

// In the middle band a stick held steady reads 0: after a raw 0, a sample of 0.3 passes because it
// moved by 0.3, but a second 0.3 has not moved and gives 0.
float filterAxis(float x, float& lastRaw) {
  float filtered = 0.0f;
  if (x >= 0.55f || x <= -0.55f) {
    filtered = x;
  } else if (x >= 0.15f || x <= -0.15f) {
    const float d = lastRaw - x;
    if (d >= 0.25f || d <= -0.25f) filtered = x;
  }
  lastRaw = x;
  return filtered;
}

// The range test comes first so that the shift never gets a negative or oversized count.
bool hasBit(int16_t mask, int32_t bit) { return bit >= 0 && bit < kPadButtonCount && (mask & (1 << bit)) != 0; }

}  // namespace

void CPadState::FilterStickX(float x) { filteredX = filterAxis(x, lastRawX); }

void CPadState::FilterStickY(float y) { filteredY = filterAxis(y, lastRawY); }

void CPadState::Update(float dt) {
  // Read from the incoming mask, not from current, so HOLD stops the stick in the same frame it
  // arrives.
  const bool hold = (held & kHoldMask) != 0;
  stickX = hold ? 0.0f : filteredX;
  stickY = hold ? 0.0f : filteredY;
  // Both edges compare against last frame's mask, so they must be taken before current is
  // overwritten. With current 0x0004 and held 0x0104, pressed is 0x0100 and released is 0.
  pressed = static_cast<int16_t>(~current & held);
  released = static_cast<int16_t>(current & ~held);
  current = held;
  repeat = 0;
  for (int32_t i = 0; i < kPadButtonCount; ++i) {
    const int16_t bit = static_cast<int16_t>(1 << i);
    if (!(current & bit)) {
      repeatTimers[i] = 0.0f;
      repeatStates[i] = 0;
      continue;
    }
    float& timer = repeatTimers[i];
    switch (repeatStates[i]) {
      case 0:
        repeat |= bit;
        timer = 0.0f;
        repeatStates[i] = 1;
        break;
      case 1:
        if (timer >= firstRepeatDelay) {
          repeat |= bit;
          timer -= firstRepeatDelay;
          repeatStates[i] = 2;
        }
        break;
      default:
        if (timer >= repeatInterval) {
          repeat |= bit;
          // Subtracting, not zeroing, carries the surplus into the next interval, which keeps the
          // average rate.
          timer -= repeatInterval;
        }
        break;
    }
    // With dt 0.02 and an interval of 0.05, the press frame and the next one repeat, the third
    // sees 0.04 and does not, and the fourth sees 0.06, repeats and keeps 0.01.
    timer += dt;
  }
}

float CPadState::GetStickX() const { return inputOpen() ? stickX : 0.0f; }

float CPadState::GetStickY() const { return inputOpen() ? stickY : 0.0f; }

bool CPadState::IsHeld(int32_t bit) const { return inputOpen() && hasBit(current, bit); }

bool CPadState::IsPressed(int32_t bit) const { return inputOpen() && hasBit(pressed, bit); }

bool CPadState::IsReleased(int32_t bit) const { return inputOpen() && hasBit(released, bit); }

bool CPadState::IsRepeated(int32_t bit) const { return inputOpen() && hasBit(repeat, bit); }

int16_t CPadState::GetHeldMask() const { return inputOpen() ? current : int16_t{0}; }

int16_t CPadState::GetPressedMask() const { return inputOpen() ? pressed : int16_t{0}; }

int16_t CPadState::GetReleasedMask() const { return inputOpen() ? released : int16_t{0}; }

int32_t CPadState::GetPressedChoice(int32_t a, int32_t b, int32_t value, int32_t lower, int32_t upper) const {
  // When a repeats, b is not considered, even if a is stopped at its limit and the answer is 0.
  if (IsRepeated(a)) return value != lower || IsPressed(a) ? -1 : 0;
  if (IsRepeated(b)) return value != upper || IsPressed(b) ? 1 : 0;
  return 0;
}

// An interval of 0 would let the timer test pass in each frame a button is held.
void CPadState::SetRepeatInterval(float seconds) { repeatInterval = seconds <= 0.0f ? 0.05f : seconds; }

void CPadState::RestartDirectionRepeat() {
  for (int32_t i = kPadUp; i <= kPadLeft; ++i) {
    repeatTimers[i] = 0.0f;
    // State 1 skips the immediate repeat of state 0. For a direction that is not held, the next
    // Update returns it to idle.
    repeatStates[i] = 1;
  }
}

CPadState* GetPadState() { return &gPadState; }

// Truncation means an alpha of 0.9 still counts as open, while 1.0 shuts input unless a movie
// plays.
bool IsPadInputOpen(float fadeAlpha, bool moviePlaying) { return static_cast<int32_t>(fadeAlpha) <= 0 || moviePlaying; }

void SetPadInputGate(PadInputGate gate) { gInputGate = gate; }

uint16_t MapPadButton(int32_t button) {
  return button >= 0 && button < static_cast<int32_t>(std::size(kPadMap)) ? kPadMap[button] : uint16_t{0};
}

// The stick number is ignored, and the values reach the getters only after the next Update.
void PadStickCallback(igWindow*, igController*, int32_t, float x, float y) {
  gPadState.FilterStickX(x);
  gPadState.FilterStickY(y);
}

void PadButtonDownCallback(igWindow*, igController*, int32_t button) {
  gPadState.held = static_cast<int16_t>(gPadState.held | MapPadButton(button));
}

void PadButtonUpCallback(igWindow*, igController*, int32_t button) {
  gPadState.held = static_cast<int16_t>(gPadState.held & ~MapPadButton(button));
}
