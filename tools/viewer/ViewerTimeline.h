// The stage viewer's one mode: it loads the disc's stage content, then plays
// a fixed timeline of frames that shows each part of the 2D layer and the
// 3D stage in turn. Frame numbers count the mode's calls from the first
// frame after every load has finished; the frames the golden test captures
// are named here.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"

namespace viewer {

// The picture stage alone.
inline constexpr int32_t kPictureFrame = 10;
// The 3D stage, its two props and 20 pooled effects under the animated camera.
inline constexpr int32_t kStageFrame = 40;
// Text lines at both sizes with icons, a double-byte line and an unknown
// character, over the running stage.
inline constexpr int32_t kTextFrame = 50;
// The dim overlay over the stage and the text.
inline constexpr int32_t kDimFrame = 65;
// Halfway through a fade to black.
inline constexpr int32_t kFadeFrame = 85;
// The message dialog over the stage.
inline constexpr int32_t kDialogFrame = 115;
// The last frame the timeline plays; the run may go on showing the stage.
inline constexpr int32_t kLastFrame = 130;

// The mode function, installed as the root task in place of the boot.
// Prints "<name> frame <n> blank <vertical blank>" for each named frame to
// the standard output, and a message to the error output for each content
// that fails to load (the timeline then goes on without it).
void ViewerMode(ModeRecord* record);

// For the stage-frame benchmark, which takes over once the stage is shown:
// the timeline's next frame (0 while loading), and the per-frame update of
// the stage's and the props' clocks the timeline runs.
int32_t GetTimelineFrame();
void UpdateStageClocks(int64_t now);

}  // namespace viewer
