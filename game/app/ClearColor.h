// The colour the frame is cleared with, set on the program's visual context.
#pragma once

// Nothing before the visual context exists.
void SetClearColor(float r, float g, float b, float a);
