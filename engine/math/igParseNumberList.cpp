/*
 * Reads a fixed count of numbers from text into a packed array of the requested element width. The
 * opening bracket, if there is one, fixes the closer expected at the end. For each number, one
 * helper finds where the token ends, the token is copied into a terminated buffer, and another
 * helper converts it and writes its bytes. The separator after the first number decides whether
 * commas are required between the others.
 */
#include "engine/math/igParseNumberList.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Gap::Math {

namespace {

// One number token, terminated, must fit this buffer.
constexpr int kTokenBuffer = 512;

// The cast matters because the character functions are undefined for negative values, which a
// signed char can hold.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

const char* skipSpace(const char* p) {
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  return p;
}

char closerOf(char opener) {
  switch (opener) {
    case '{':
      return '}';
    case '[':
      return ']';
    case '<':
      return '>';
    case '(':
      return ')';
    default:
      // Zero means the list is not enclosed; the caller then neither skips an opener nor expects a
      // closer.
      return '\0';
  }
}

// The end of the number token at p, or null when none starts there.
const char* scanToken(const char* p, bool floating) {
  auto startsNumber = [floating](char c) { return isDigit(c) || (floating && c == '.'); };
  if (*p == '-') ++p;
  // A leading '+' is refused. A lone '.' passes in floating mode, but sscanf later fails on it.
  if (!startsNumber(*p)) return nullptr;
  while (isDigit(*p)) ++p;
  if (!floating) return p;
  if (*p == '.') {
    ++p;
    while (isDigit(*p)) ++p;
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    // An exponent letter without digits fails the whole token, so "2e" is not read as 2.
    if (!isDigit(*p)) return nullptr;
    while (isDigit(*p)) ++p;
  }
  return p;
}

// Stores the token's value as `width` bytes; false when it does not read or
// the width does not fit the mode.
bool storeToken(const char* token, void* destination, int width, bool floating) {
  if (floating) {
    double value;
    if (std::sscanf(token, "%lg", &value) != 1) return false;
    if (width == 8) {
      std::memcpy(destination, &value, 8);
    } else if (width == 4) {
      const float single = static_cast<float>(value);
      std::memcpy(destination, &single, 4);
    } else {
      return false;
    }
    return true;
  }
  int value;
  if (std::sscanf(token, "%d", &value) != 1) return false;
  if (width == 8) {
    const int64_t wide = value;
    std::memcpy(destination, &wide, 8);
  } else if (width == 4) {
    std::memcpy(destination, &value, 4);
  } else if (width == 2) {
    const auto half = static_cast<uint16_t>(value);
    std::memcpy(destination, &half, 2);
  } else if (width == 1) {
    // Keeps the low byte without a range check: 300 is stored as 44 and -1 as 255.
    const auto byte = static_cast<uint8_t>(value);
    std::memcpy(destination, &byte, 1);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int igParseNumberList(const char* text, void* destination, int count, int width, bool floating) {
  if (!text || !destination || count <= 0 || width == 0) return 0;
  const char* p = skipSpace(text);
  const char closer = closerOf(*p);
  if (closer) ++p;
  auto* out = static_cast<char*>(destination);
  bool commas = false;
  for (int index = 0; count > 0; ++index) {
    p = skipSpace(p);
    const char* start = p;
    const char* end = scanToken(p, floating);
    if (!end) return 0;
    const auto length = static_cast<std::size_t>(end - start);
    // The terminator needs one byte, so a token may have at most 511 characters.
    if (length >= static_cast<std::size_t>(kTokenBuffer)) return 0;
    char token[kTokenBuffer];
    std::memcpy(token, start, length);
    token[length] = '\0';
    if (!storeToken(token, out, width, floating)) return 0;
    out += width;
    --count;
    p = skipSpace(end);
    // "(1, 2) x" with count 2 answers 6. Without brackets the blanks after the last number are
    // counted too, so "1 2  x" answers 5.
    if (count == 0) {
      if (closer) {
        if (*p != closer) return 0;
        ++p;
      }
    } else if (index == 0) {
      // Without a comma here, later commas are not skipped and the next scan fails on them, so "1
      // 2,3" is refused, as is "1,2 3". Blanks are not required either: "1-2" reads as 1 and -2.
      if (*p == ',') {
        commas = true;
        ++p;
      }
    } else if (commas) {
      if (*p != ',') return 0;
      ++p;
    }
  }
  return static_cast<int>(p - text);
}

}  // namespace Gap::Math
