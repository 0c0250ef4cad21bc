// A scripted controller for headless runs: a text of button changes by
// frame, played into the controller so that a run repeats exactly.
//
// In the frame script's text form (platform/script/frame_script.h), one
// change a line: `FRAME +BUTTON` (held down from that frame on) or
// `FRAME -BUTTON` (let go from that frame on). Buttons: START SELECT UP RIGHT DOWN LEFT
// TRIANGLE CIRCLE CROSS SQUARE L R HOME HOLD.
//   120 +CIRCLE
//   122 -CIRCLE   # a two-frame press
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ctrl {

struct PadChange {
  uint32_t frame;
  // One PSP_CTRL_* bit.
  uint32_t button;
  bool down;
};

// The changes in file order (and so in frame order).
using PadScript = std::vector<PadChange>;

// Reads `text`, every byte of it; false with "line N: reason" in `error`
// for a line it cannot read (the script is then empty).
bool parsePadScript(std::string_view text, PadScript& script, std::string& error);
// Reads the file at `path` as above; the error also names an unreadable
// file.
bool loadPadScript(const std::string& path, PadScript& script, std::string& error);

// Plays a script frame by frame into the controller (setSample).
class PadScriptPlayer {
 public:
  explicit PadScriptPlayer(PadScript script) : _script(std::move(script)) {}
  // Applies the changes of every frame up to `frame` not applied yet and
  // sets the buttons then held, stick centred. Frames are asked in
  // increasing order. Answers the buttons held.
  uint32_t playFrame(uint32_t frame);
  // The same without setting the controller: the buttons held at `frame`.
  uint32_t advance(uint32_t frame);

 private:
  PadScript _script;
  size_t _next = 0;
  uint32_t _held = 0;
};

}  // namespace platform::ctrl
