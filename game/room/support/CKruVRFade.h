// The room's one full-screen fade: it starts the sprite manager's screen
// fade towards a colour and ends itself when the fade has finished, setting
// the room idle again. The room owns one and re-uses it for every fade.
#pragma once

#include <cstdint>

#include "game/room/core/IVRTask.h"

namespace LumisongRoom {

class CKruVRFade : public IVRTask {
 public:
  enum Direction : int32_t { kFadeIn = 0, kFadeOut = 1 };

  CKruVRFade();
  // Reports the fade as finished (Exit) before the task goes.
  ~CKruVRFade() override;

  // Writes the fade, makes the task active and runs Init at once, so the
  // screen fade begins in this frame. The caller adds the task to the tree.
  void Start(int32_t direction, int32_t colour, float seconds);

  // Sets the fade colour at its start alpha (opaque for a fade in, clear
  // for a fade out) and starts the timed fade to the other end; a duration
  // of 0 or less leaves the start alpha.
  int32_t Init() override;
  // The room is idle again.
  void Exit() override;
  // 1 while the screen fades; then requests its own termination, 0.
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  // 0 fade in (from the colour to clear), any other value fade out.
  int32_t direction = kFadeIn;
  // 0xRRGGBB; the top byte is ignored, so -1 is white.
  int32_t colour = -1;
  float duration = 0.0f;
};

}  // namespace LumisongRoom
