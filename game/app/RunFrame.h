// The frame count of the program's frame loop, for the messages that name
// the frame something happened at.
#pragma once

// The frame runAppFrames is running, counted from 0 as the pad script
// counts them (0 outside it).
unsigned int GetRunFrame();
// Called by the frame loop as each frame starts.
void SetRunFrame(unsigned int frame);
