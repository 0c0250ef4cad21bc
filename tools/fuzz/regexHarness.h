// What the regular-expression fuzz harness and its regression test share:
// one input read as a flag byte (bit 0: global matching), then a pattern, a
// text and a replacement template separated by zero bytes, each cut to its
// bound; run through compiling, matching, copying out and substituting. Every
// recorded position must lie inside the text and every output inside its
// buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igRegularExpression.h"

namespace Gap::Core::regexharness {

inline constexpr std::size_t kMaxPattern = 128;
inline constexpr std::size_t kMaxText = 1024;
inline constexpr std::size_t kMaxReplacement = 64;

struct Input {
  bool global = false;
  std::string pattern;
  std::string text;
  std::string replacement;
};

// The bytes up to the next zero (or the end), cut to `bound`; `at` moves past the zero.
inline std::string piece(const uint8_t* data, std::size_t size, std::size_t& at, std::size_t bound) {
  const std::size_t start = at;
  while (at < size && data[at] != 0) ++at;
  std::string text(reinterpret_cast<const char*>(data) + start, at - start);
  if (at < size) ++at;
  return text.substr(0, bound);
}

inline Input split(const uint8_t* data, std::size_t size) {
  Input input;
  std::size_t at = 0;
  if (size > 0) input.global = (data[at++] & 1) != 0;
  input.pattern = piece(data, size, at, kMaxPattern);
  input.text = piece(data, size, at, kMaxText);
  input.replacement = piece(data, size, at, kMaxReplacement);
  return input;
}

// The bytes of an input.
inline std::string join(const Input& input) {
  std::string bytes(1, input.global ? '\1' : '\0');
  bytes += input.pattern + '\0' + input.text + '\0' + input.replacement;
  return bytes;
}

// A position pair is -1, -1 or a non-empty piece inside the text.
inline bool insideText(int start, int length, std::size_t textLength) {
  if (start == -1 && length == -1) return true;
  return start >= 0 && length > 0 && static_cast<std::size_t>(start) + static_cast<std::size_t>(length) <= textLength;
}

// Runs the input; answers what went wrong ("" when nothing did).
inline std::string run(const uint8_t* data, std::size_t size) {
  const Input input = split(data, size);
  igRegularExpression* re = igRegularExpression::instantiateFromPool(nullptr);
  if (!re) return "no regular expression object\n";
  std::string findings;
  re->_global = input.global;
  re->setRegularExpression(input.pattern.c_str());
  const char* text = input.text.c_str();
  const std::size_t textLength = input.text.size();
  const char* end = re->match(text);
  if (end && (end < text || end > text + textLength)) findings += "the end of the last match lies outside the text\n";
  const int count = re->getMatchCount();
  if (re->isMatch(text) != (count > 0)) findings += "isMatch disagrees with match\n";
  char buffer[16];
  for (int m = 0; m < count; ++m) {
    const int* starts = static_cast<const int*>(re->_matchStartIndexList->getData());
    const int* lengths = static_cast<const int*>(re->_matchLengthList->getData());
    if (!insideText(starts[m], lengths[m], textLength)) findings += "a match lies outside the text\n";
    re->getMatch(buffer, text, sizeof buffer, m);
    if (std::strlen(buffer) >= sizeof buffer) findings += "a copied match overran its buffer\n";
    for (int k = 0; k < igRegularExpression::kSubmatches; ++k) {
      if (!insideText(re->getSubmatchStartIndex(m, k), re->getSubmatchLength(m, k), textLength))
        findings += "a submatch lies outside the text\n";
      re->getSubmatch(buffer, text, sizeof buffer, m, k);
      if (std::strlen(buffer) >= sizeof buffer) findings += "a copied submatch overran its buffer\n";
    }
  }
  char out[512];
  // What replace does after its match.
  const int written = re->substitute(out, text, sizeof out, input.replacement.c_str());
  if (written < 0 || static_cast<std::size_t>(written) != std::strlen(out) || std::strlen(out) >= sizeof out)
    findings += "the replacement's length is wrong\n";
  re->release();
  return findings;
}

}  // namespace Gap::Core::regexharness
