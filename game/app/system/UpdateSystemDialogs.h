// The per-frame step of the running system dialogs, made by the frame's
// render step after the graphics engine has finished drawing.
#pragma once

#include <cstdint>

// Steps every system dialog by `count` vertical blanks. Called only while
// CSysDialogState::IsActive() holds; `state` is the dialog kind.
void UpdateSystemDialogs(int32_t state, int32_t count);
// The vertical blanks between two steps: `now - previous`, passed on
// unchanged when 0 (two frames in one blank), 1 when negative.
int32_t SystemDialogBlankCount(int32_t previous, int32_t now);
