/*
 * Turns script text into entries and passes them to a caller's function in file order. Each line
 * loses its comment, is split into words and has its frame number checked before the callback sees
 * it. The first refusal, from the checks or from the callback, stops the reading and becomes the
 * error. The words are views into the text, so that text must outlive them.
 */
#include "platform/script/frame_script.h"

#include <fstream>
#include <iterator>

namespace platform::script {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> splitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isBlank(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !isBlank(text[at])) ++at;
    // Trailing blanks leave start equal to at, and no empty word is added.
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

// The reason the line's words cannot be an entry, empty when `entry` holds it.
std::string readEntry(const std::vector<std::string_view>& words, FrameScriptLine& entry) {
  const std::string_view number = words.front();
  uint64_t frame = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return "expected a frame number, not \"" + std::string(number) + "\"";
    frame = frame * 10 + static_cast<uint64_t>(c - '0');
    // Checked after each digit, so a long run of digits is refused before the 64-bit value can
    // overflow.
    if (frame > kLargestFrame) return "frame number above 100000000";
  }
  if (words.size() < 2) return "expected words after the frame number";
  entry.frame = static_cast<uint32_t>(frame);
  entry.words.assign(words.begin() + 1, words.end());
  return {};
}

}  // namespace

bool readFrameScript(std::string_view text, const std::function<std::string(const FrameScriptLine&)>& read,
                     std::string& error) {
  size_t lineNumber = 0;
  bool any = false;
  uint32_t lastFrame = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A newline at the very end leaves the text empty, so it does not count as one more line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const std::vector<std::string_view> words = splitWords(line.substr(0, line.find('#')));
    if (words.empty()) continue;
    FrameScriptLine entry{};
    std::string reason = readEntry(words, entry);
    // Equal frames pass, so several entries may share a frame. The first entry has nothing to be
    // compared with.
    if (reason.empty() && any && entry.frame < lastFrame) {
      reason = "frame " + std::to_string(entry.frame) + " comes before frame " + std::to_string(lastFrame);
    }
    // Entries before a failing line have already been handed over, so a caller that collects them
    // must discard them itself.
    if (reason.empty()) reason = read(entry);
    if (!reason.empty()) {
      error = "line " + std::to_string(lineNumber) + ": " + reason;
      return false;
    }
    any = true;
    lastFrame = entry.frame;
  }
  return true;
}

bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file || file.bad()) {
    error = "cannot read \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace platform::script
