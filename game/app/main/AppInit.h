// The program's one-time start-up, after the engine core runs. Main thread
// only.
#pragma once

// The program-wide objects, the class registrations (scene graph, the PNG
// reader), the main window, the root task, the sprite manager, the screen
// print queue, the file system, the start-up picture, the sound manager,
// the application clock (frame time 0 until the first ResumeAppClock), the
// random generator's seed, the font, the program's text table (ProgramTexts.h),
// the pad input gate, and a first system tick. 1; 0 when the main
// window cannot be made (the steps after it are not run);
// kAppInitDiscFault when the disc cannot be read (DiscCheck.h: the steps
// after the file system, which read from the disc, are not run).
int AppInit();
constexpr int kAppInitDiscFault = -1;

// The pad's input gate: open while the screen fade is transparent, or
// while a movie plays.
bool IsProgramPadInputOpen();
