// The per-frame animation of one sprite record: blinking, then the tweens
// in the order move, rotation, colour, scale, scale-xy.
//
// A tween shows value = from + (to - from) * (elapsed / duration) with the
// elapsed time before this frame's dt, stays active while that elapsed time
// is at most the duration, and snaps to its target on the update where it
// ends. A colour tween that ends restarts with colour loop set, or runs back
// with ping-pong set (loop wins when both are set).
#pragma once

#include "game/ui/SpriteRecord.h"

namespace ui {

// Advances a used record by dt seconds. dt must not be 0 (the manager skips
// the whole update for a paused clock).
void AnimateSprite(SpriteRecord& record, float dt);

// Sets the colour at once and stops the colour tween; a non-zero alpha makes
// the sprite visible when `show` is set.
void SetSpriteColor(SpriteRecord& record, const uint8_t rgba[4], bool show);

// Starts a colour tween to `rgba` over t seconds (see StartColorTween of the
// manager).
void StartSpriteColorTween(SpriteRecord& record, const uint8_t rgba[4], float t);

}  // namespace ui
