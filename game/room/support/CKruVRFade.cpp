/*
 * Runs a timed screen fade through the sprite manager: Start stores the parameters and calls Init,
 * Update polls the manager until the fade is over and then requests termination, and Exit marks
 * the room idle.
 */
#include "game/room/support/CKruVRFade.h"

#include "game/room/core/CVRRoom.h"
#include "game/ui/CSpriteManager.h"

namespace LumisongRoom {

CKruVRFade::CKruVRFade() : IVRTask(kTaskFade) {}

// The qualified call names this class's Exit, since virtual dispatch no longer reaches a derived
// class here.
CKruVRFade::~CKruVRFade() { CKruVRFade::Exit(); }

void CKruVRFade::Start(int32_t newDirection, int32_t newColour, float seconds) {
  direction = newDirection;
  colour = newColour;
  duration = seconds;
  state = kTaskActive;
  Init();
}

int32_t CKruVRFade::Init() {
  // Colour 0xFF8000 splits into red 255, green 128 and blue 0.
  const int32_t red = (colour >> 16) & 0xFF;
  const int32_t green = (colour >> 8) & 0xFF;
  const int32_t blue = colour & 0xFF;
  const bool fadeIn = direction == kFadeIn;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetFadeColor(red, green, blue, fadeIn ? 255 : 0);
  sprites.StartFade(red, green, blue, fadeIn ? 0 : 255, duration);
  initialized = 1;
  return 1;
}

void CKruVRFade::Exit() { SetRoomIdle(true); }

int32_t CKruVRFade::Update() {
  if (ui::GetSpriteManager().IsFading() != 0) return 1;
  RequestTerminate(this, false, false);
  return 0;
}

}  // namespace LumisongRoom
