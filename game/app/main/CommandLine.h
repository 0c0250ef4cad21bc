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
//   --dialogs FILE                                 with --headless: the system utilities
//                                                  answer from the dialog script FILE
//                                                  (see platform/utility/dialog_script.h)
//   --wav FILE                                     with --headless: the sound mixed
//                                                  in step with the vertical blanks
//                                                  is written to the WAV file FILE
//   --window-input keys|controller                 with --headless, without --capture:
//                                                  the frames are shown in a window
//                                                  (still in lock step), and the pad
//                                                  script reaches the game through the
//                                                  window's input: as the keys that stand
//                                                  for its buttons, or pressed on a
//                                                  virtual game controller
//   --draw-captured-only                           with --headless: only the frames
//                                                  just before each captured one are
//                                                  drawn (see platform/display/display.h);
//                                                  with --window-input none is
//   --disc DIR                                     the host folder behind "disc0:"
//   --ms DIR                                       the host folder behind "ms0:"
//   --play SONG,DIFFICULTY[,TYPE]                  after the boot mode, play song SONG
//                                                  (0 to 999; from 47 the extra song
//                                                  SONG - 47) on DIFFICULTY (0 to 3)
//                                                  as play type TYPE (1 to 5, default 1)
//   --save FILE                                    with --headless: the game data
//                                                  takes the save record stored in the
//                                                  host file FILE (its exact bytes, or
//                                                  the system save's SECURE.BIN) before
//                                                  the first frame, checked as a load
//                                                  from the memory stick checks it
//   --pull-stick FRAME                             with --headless: the memory stick
//                                                  is taken out before frame FRAME
//   --mac XX:XX:XX:XX:XX:XX                        the console's wireless MAC address
//                                                  (hexadecimal; unicast, not zero)
//   --adhoc-port PORT                              the first port of the loopback range
//                                                  the ad-hoc link uses (1024 to 65000)
//   --adhoc-time-divisor N                         every ad-hoc protocol time divided
//                                                  by N (1 to 1000)
//   --adhoc-channel CHANNEL                        the ad-hoc channel setting: 0
//                                                  (automatic), 1, 6 or 11
//   --adhoc-lockstep N                             with --headless: N programs run side
//                                                  by side on the same --adhoc-port step
//                                                  their ad-hoc links frame by frame
//                                                  together (2 to 8; see
//                                                  platform/net/adhoc_link.h)
//   --adhoc-error FRAME                            with --headless: the ad-hoc control
//                                                  service reports a failure of its
//                                                  link (SCE_NET_ADHOCCTL_ERROR_NO_LINK)
//                                                  before frame FRAME
//   --fail-module ID                               every load of system module ID
//                                                  (hexadecimal, e.g. 0x101) fails;
//                                                  may be given more than once
// A headless run's console that is asked to suspend sleeps for one frame and
// wakes (each logged). --frames also bounds a windowed run. Without --disc or --ms a device keeps
// its default folder (see platform/io/devices.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKruSaveData;

// How a headless run's pad script reaches the game.
enum class PadRoute {
  kController,        // straight into the controller
  kWindowKeys,        // the window's keyboard
  kWindowController,  // a virtual game controller of the window
};

struct CommandLine {
  bool headless = false;
  PadRoute padRoute = PadRoute::kController;
  // Frames to run; 0: until the program is asked to end.
  unsigned int frames = 0;
  std::vector<unsigned int> captureBlanks;
  // Path of the pad script; empty: none.
  std::string padScript;
  // Path of the dialog script; empty: none.
  std::string dialogScript;
  // Path of the WAV file of a headless run's sound; empty: none.
  std::string wavPath;
  // Headless: the GE draws only the frames just before captured ones.
  bool drawCapturedOnly = false;
  // Host folders of the "disc0:" and "ms0:" devices; empty: the default.
  std::string discRoot;
  std::string memoryStickRoot;
  // --play: the session entered after the boot mode.
  bool play = false;
  int playSong = 0;
  int playDifficulty = 0;
  int playType = 1;

  // --save: the host file of the save record the run starts with; empty:
  // the record's defaults. The record as read and checked, and whether the
  // checks repaired a value in it.
  std::string saveFile;
  std::shared_ptr<const CKruSaveData> saveRecord;
  bool saveRepaired = false;
  // --pull-stick: the frame before which the stick is taken out; 0 never.
  unsigned int pullStickFrame = 0;

  // Ad-hoc: the MAC address (when macSet), the link's port base and time
  // divisor (0: the platform's own), the channel setting (-1: the
  // platform's own), and the system modules whose loads fail.
  bool macSet = false;
  uint8_t mac[6] = {};
  int adhocPortBase = 0;
  int adhocTimeDivisor = 0;
  int adhocChannel = -1;
  // --adhoc-lockstep: the programs stepping together; 0 none.
  int adhocLockstep = 0;
  // --adhoc-error: the frame before which the link fails; 0 never.
  unsigned int adhocErrorFrame = 0;
  std::vector<int> failingModules;
};

// Reads the arguments (without the program name) into `line`; false with
// the reason in `error` for an unknown option, a missing or bad number, a
// headless run without --frames, --pad, --dialogs, --wav, --save, --pull-stick, --adhoc-lockstep, --adhoc-error,
// --window-input or --draw-captured-only without --headless, --window-input
// with --capture, an empty folder name, a --play value out of its ranges,
// or a --save file that cannot be read as a save record.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error);

// Whether the files the line names for writing can be written, before the
// run starts: the WAV file is opened for writing (made when missing, its
// bytes kept). False with the reason in `error`.
bool checkOutputFiles(const CommandLine& line, std::string& error);

// Maps "disc0:" and "ms0:" to the folders the line names; a device the line
// does not name keeps its folder. Call before anything opens a file.
void mapDeviceRoots(const CommandLine& line);

// Hands the line's ad-hoc options (MAC address, link port base and time
// divisor, channel setting, failing modules) to the platform; an option
// the line does not give leaves the platform's own. Call before the
// ad-hoc service starts.
void applyAdhocOptions(const CommandLine& line);
