/*
 * Parses a text of button changes into a list and replays it by frame. The frame script reader
 * hands over one entry at a time, readChange() turns it into a PadChange, and PadScriptPlayer
 * later walks the list once with _next, folding each change into _held. The walk needs the list in
 * frame order.
 */
#include "platform/ctrl/padScript.h"

#include "platform/ctrl/ctrl.h"
#include "platform/script/frame_script.h"

namespace platform::ctrl {

namespace {

struct ButtonName {
  std::string_view name;
  uint32_t bit;
};

// Names must match exactly, including case.
constexpr ButtonName kButtonNames[] = {
    {"START", PSP_CTRL_START},       {"SELECT", PSP_CTRL_SELECT}, {"UP", PSP_CTRL_UP},
    {"RIGHT", PSP_CTRL_RIGHT},       {"DOWN", PSP_CTRL_DOWN},     {"LEFT", PSP_CTRL_LEFT},
    {"TRIANGLE", PSP_CTRL_TRIANGLE}, {"CIRCLE", PSP_CTRL_CIRCLE}, {"CROSS", PSP_CTRL_CROSS},
    {"SQUARE", PSP_CTRL_SQUARE},     {"L", PSP_CTRL_LTRIGGER},    {"R", PSP_CTRL_RTRIGGER},
    {"HOME", PSP_CTRL_INTERCEPTED},  {"HOLD", PSP_CTRL_HOLD},
};

// The reason the entry cannot be read, empty when `change` holds it.
std::string readChange(const script::FrameScriptLine& entry, PadChange& change) {
  if (entry.words.size() != 1) return "expected one +BUTTON or -BUTTON after the frame";
  const std::string_view word = entry.words.front();
  if (word.front() != '+' && word.front() != '-') return "expected +BUTTON or -BUTTON after the frame";
  const std::string_view name = word.substr(1);
  for (const ButtonName& button : kButtonNames) {
    if (button.name == name) {
      change = {entry.frame, button.bit, word.front() == '+'};
      return {};
    }
  }
  return "unknown button \"" + std::string(name) + "\"";
}

}  // namespace

bool parsePadScript(std::string_view text, PadScript& script, std::string& error) {
  script.clear();
  const bool read = script::readFrameScript(
      text,
      [&script](const script::FrameScriptLine& entry) {
        // The lambda answers the reason a line was refused, or an empty string once its change is
        // stored.
        PadChange change{};
        std::string reason = readChange(entry, change);
        if (reason.empty()) script.push_back(change);
        return reason;
      },
      error);
  // Drops the changes stored before the bad line, so no partial script is left.
  if (!read) script.clear();
  return read;
}

bool loadPadScript(const std::string& path, PadScript& script, std::string& error) {
  // Needed here too: an unreadable file returns before parsePadScript() can clear the old script.
  script.clear();
  std::string text;
  if (!script::readScriptFile(path, text, error)) return false;
  if (parsePadScript(text, script, error)) return true;
  error = path + ": " + error;
  return false;
}

uint32_t PadScriptPlayer::advance(uint32_t frame) {
  // Catches up on skipped frames. With +CIRCLE at 120 and -CIRCLE at 122, frame 121 answers CIRCLE
  // held; a jump from 119 to 122 applies both and answers it released.
  for (; _next < _script.size() && _script[_next].frame <= frame; ++_next) {
    const PadChange& change = _script[_next];
    _held = change.down ? (_held | change.button) : (_held & ~change.button);
  }
  return _held;
}

uint32_t PadScriptPlayer::playFrame(uint32_t frame) {
  advance(frame);
  setSample(_held, PSP_CTRL_STICK_CENTRE, PSP_CTRL_STICK_CENTRE);
  return _held;
}

}  // namespace platform::ctrl
