// Scripted answers of the system utilities for headless runs, where nobody
// presses their buttons: from a frame on, a utility answers as the script
// says (each line sets that utility's preset, which serves every later run
// of it until a later line changes it).
//
// The text form is the frame script's (platform/script/frame_script.h):
// `FRAME UTILITY ANSWER [UPDATES]`, UPDATES the updates the utility stays
// visible before it answers (at least 1; 1 when left out).
//   message    yes | no | back             the button that closes it
//   savedata   first | cancel | N          list runs pick name N (from 0),
//                                          or the first that fits the mode
//   screenshot taken | cancel | RESULT
//   install    install | cancel | RESULT
//   netconf    connect | back | RESULT
//   keyboard   cancel | accept:TEXT        TEXT (UTF-8, no blanks) as entered
// RESULT is a whole number written as the utility's result, as a failed
// run writes it (e.g. 0x80110A01).
//   30 savedata cancel
//   90 message no 20
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::utility {

enum class DialogUtility { kMessage, kSavedata, kScreenshot, kInstall, kNetconf, kKeyboard };

struct DialogAnswer {
  uint32_t frame = 0;
  DialogUtility utility = DialogUtility::kMessage;
  // The button (message), the list choice (savedata, -1 first) or the
  // result (screenshot, install, netconf).
  int value = 0;
  // Savedata and keyboard: closed without a choice.
  bool cancel = false;
  int updates = 1;
  // Keyboard: the text entered.
  std::string text;
};

// In file order (and so in frame order).
using DialogScript = std::vector<DialogAnswer>;

// Reads `text`, every byte of it; false with "line N: reason" in `error`
// for a line it cannot read (the script is then empty).
bool parseDialogScript(std::string_view text, DialogScript& script, std::string& error);
// Reads the file at `path` as above; the error also names the file.
bool loadDialogScript(const std::string& path, DialogScript& script, std::string& error);

// Sets the utility's preset as the answer says.
void applyDialogAnswer(const DialogAnswer& answer);

// Plays a script frame by frame into the utilities' presets.
class DialogScriptPlayer {
 public:
  explicit DialogScriptPlayer(DialogScript script) : _script(std::move(script)) {}
  // Applies the answers of every frame up to `frame` not applied yet.
  // Frames are asked in increasing order.
  void playFrame(uint32_t frame);

 private:
  DialogScript _script;
  size_t _next = 0;
};

}  // namespace platform::utility
