#include "platform/ctrl/padScript.h"

#include <fstream>
#include <iterator>

#include "platform/ctrl/ctrl.h"

namespace platform::ctrl {

namespace {

struct ButtonName {
  std::string_view name;
  uint32_t bit;
};

constexpr ButtonName kButtonNames[] = {
    {"START", PSP_CTRL_START},       {"SELECT", PSP_CTRL_SELECT}, {"UP", PSP_CTRL_UP},
    {"RIGHT", PSP_CTRL_RIGHT},       {"DOWN", PSP_CTRL_DOWN},     {"LEFT", PSP_CTRL_LEFT},
    {"TRIANGLE", PSP_CTRL_TRIANGLE}, {"CIRCLE", PSP_CTRL_CIRCLE}, {"CROSS", PSP_CTRL_CROSS},
    {"SQUARE", PSP_CTRL_SQUARE},     {"L", PSP_CTRL_LTRIGGER},    {"R", PSP_CTRL_RTRIGGER},
    {"HOME", PSP_CTRL_INTERCEPTED},  {"HOLD", PSP_CTRL_HOLD},
};

// Frames stay below this, far beyond any run.
constexpr uint32_t kLargestFrame = 100000000u;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The reason the line cannot be read, empty when `change` holds it.
std::string readLine(std::string_view line, PadChange& change) {
  size_t digits = 0;
  uint64_t frame = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
    frame = frame * 10 + static_cast<uint64_t>(line[digits] - '0');
    if (frame > kLargestFrame) return "frame number above 100000000";
    ++digits;
  }
  if (digits == 0) return "expected a frame number, then +BUTTON or -BUTTON";
  std::string_view rest = line.substr(digits);
  if (rest.empty() || !isBlank(rest.front())) return "expected a space after the frame number";
  rest = trim(rest);
  if (rest.empty() || (rest.front() != '+' && rest.front() != '-'))
    return "expected +BUTTON or -BUTTON after the frame";
  const std::string_view name = rest.substr(1);
  for (const ButtonName& button : kButtonNames) {
    if (button.name == name) {
      change = {static_cast<uint32_t>(frame), button.bit, rest.front() == '+'};
      return {};
    }
  }
  return "unknown button \"" + std::string(name) + "\"";
}

}  // namespace

bool parsePadScript(std::string_view text, PadScript& script, std::string& error) {
  script.clear();
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    line = trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    PadChange change{};
    std::string reason = readLine(line, change);
    if (reason.empty() && !script.empty() && change.frame < script.back().frame) {
      reason = "frame " + std::to_string(change.frame) + " comes before frame " + std::to_string(script.back().frame);
    }
    if (!reason.empty()) {
      error = "line " + std::to_string(lineNumber) + ": " + reason;
      script.clear();
      return false;
    }
    script.push_back(change);
  }
  return true;
}

bool loadPadScript(const std::string& path, PadScript& script, std::string& error) {
  script.clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read \"" + path + "\"";
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) {
    error = "cannot read \"" + path + "\"";
    return false;
  }
  if (parsePadScript(text, script, error)) return true;
  error = path + ": " + error;
  return false;
}

uint32_t PadScriptPlayer::playFrame(uint32_t frame) {
  for (; _next < _script.size() && _script[_next].frame <= frame; ++_next) {
    const PadChange& change = _script[_next];
    _held = change.down ? (_held | change.button) : (_held & ~change.button);
  }
  setSample(_held, PSP_CTRL_STICK_CENTRE, PSP_CTRL_STICK_CENTRE);
  return _held;
}

}  // namespace platform::ctrl
