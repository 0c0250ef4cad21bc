// The start-up picture: sprite 127 of group 1, showing sprite set 1 loaded
// into set slot 63 of group 1. It stays until the boot mode fades it out
// and removes it.
#pragma once

#include <cstdint>

constexpr int32_t kStartupPictureGroup = 1;
constexpr int32_t kStartupPictureSlot = 63;
constexpr int32_t kStartupPictureSprite = 127;
constexpr int32_t kStartupPictureSet = 1;

// Loads the picture's sprite set (pumping the file loader until the load
// finishes), creates the picture at the screen's centre (240, 136), depth
// 0.5, and draws one frame of it at once, before anything else runs. When
// the set cannot be loaded the sprite shows nothing. 1.
int ShowStartupScreen();
// Starts the picture's colour tween to transparent white over `seconds`.
void FadeOutStartupPicture(float seconds);
// Deletes the picture's sprite, frees its set slot and runs one sprite
// step with frame time 0, so the next frame no longer draws it.
void RemoveStartupPicture();
