// The program's command line.
//   koru2                                          a window, frames until it is closed
//   koru2 --headless --frames N [--capture LIST]   N frames in lock step without a
//                                                  window; LIST: comma-separated numbers
//                                                  of vertical blanks whose frames are
//                                                  written as frame-NNNNNN.png into the
//                                                  working folder
//   --pad FILE                                     with --headless: the controller
//                                                  plays the pad script FILE (see
//                                                  platform/ctrl/padScript.h)
// --frames also bounds a windowed run.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
  bool headless = false;
  // Frames to run; 0: until the program is asked to end.
  unsigned int frames = 0;
  std::vector<unsigned int> captureBlanks;
  // Path of the pad script; empty: none.
  std::string padScript;
};

// Reads the arguments (without the program name) into `line`; false with
// the reason in `error` for an unknown option, a missing or bad number, or
// a headless run without --frames, or --pad without --headless.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error);
