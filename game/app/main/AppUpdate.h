// The frame's update, once a frame before AppRender. Main thread only.
#pragma once

// Samples the input (the pad callbacks fire here), pumps the window (a
// failure answers 0 and skips the rest), reads the absolute and the frame
// time, then steps in order the pad, the modes, the sprites, the file
// loader, the movie player, the sound manager, the file kit's server, the
// system-dialog state and the system tick. 1 after a full update.
int AppUpdate();
