// The text form shared by the scripts of headless runs (pad, dialogs): one
// entry a line, `FRAME WORD...`, FRAME a whole number counted from 0, the
// run's first frame, never smaller than the frame of the line before. `#`
// starts a comment that runs to the end of the line; blank lines are
// ignored; words are separated by spaces or tabs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::script {

// Frames stay at or below this, far beyond any run.
constexpr uint32_t kLargestFrame = 100000000u;

struct FrameScriptLine {
  uint32_t frame;
  // The words after the frame, at least one.
  std::vector<std::string_view> words;
};

// Reads `text` line by line and hands each entry to `read`, which answers
// the reason it cannot take the line (empty when it took it). False with
// "line N: reason" in `error` at the first line that cannot be read.
bool readFrameScript(std::string_view text, const std::function<std::string(const FrameScriptLine&)>& read,
                     std::string& error);

// The whole file at `path` into `text`; false with "cannot read \"path\""
// in `error`.
bool readScriptFile(const std::string& path, std::string& text, std::string& error);

}  // namespace platform::script
