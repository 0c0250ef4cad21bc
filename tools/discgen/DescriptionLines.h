// The text descriptions the generator's builders read (data/edit/edit00.txt,
// data/kr1edit/edit00.txt): one line a setting or an event, a key and its
// words separated by blanks; '#' lines and empty lines are skipped.
#pragma once

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

namespace koru2::description {

// One line's words after its key, read in order; a word that fails leaves
// the line failed.
class Words {
 public:
  explicit Words(const std::string& rest) : in_(rest) {}
  bool Int(int32_t& value, int64_t low, int64_t high) {
    long long v = 0;
    if (!(in_ >> v) || v < low || v > high) return ok_ = false;
    value = static_cast<int32_t>(v);
    return true;
  }
  bool Float(float& value) {
    if (!(in_ >> value)) return ok_ = false;
    return true;
  }
  // The rest of the line, its leading blanks skipped.
  std::string Rest() {
    std::string rest;
    std::getline(in_ >> std::ws, rest);
    return rest;
  }
  // Every word read and none left over.
  bool Done() {
    std::string extra;
    return ok_ && !(in_ >> extra);
  }

 private:
  std::istringstream in_;
  bool ok_ = true;
};

// Runs each line's action from `actions` (by key) on `target`; false at the
// first unknown key or refused line, with "line N: ..." in `message` (the
// refusal's words from `refused`).
template <typename Target, typename Action>
bool ReadLines(const std::string& text, const std::map<std::string, Action>& actions, Target& target,
               const char* refused, std::string& message) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t end = line.find_first_of(" \t");
    const std::string key = line.substr(0, end);
    const auto action = actions.find(key);
    Words words(end == std::string::npos ? "" : line.substr(end));
    if (action == actions.end() || !action->second(words, target)) {
      message = "line " + std::to_string(number) + ": " +
                (action == actions.end() ? "no such setting or event: " + key : std::string(refused));
      return false;
    }
  }
  return true;
}

}  // namespace koru2::description
