/*
 * Prints single values with formats that come from outside the code, and reads the literal parts
 * of format texts. A format reaches snprintf only if igIsPrintfFormatFor() finds exactly one
 * conversion that suits the argument; otherwise the caller's default is used. Literal text and
 * escapes go into an igBoundedOutput, which cuts whatever exceeds its buffer.
 */
#include "engine/core/services/igPrintfFormat.h"

#include <cstdio>
#include <cstring>

namespace Gap::Core {

namespace {

// Widths and precisions of up to three digits: larger ones only pad
// beyond every buffer the formats are printed into.
bool skipDigits(const char*& c) {
  // No digits at all is fine; "%1234d" is refused.
  int digits = 0;
  while (*c >= '0' && *c <= '9') ++c, ++digits;
  return digits <= 3;
}

const char* chooseFormat(const char* format, const char* defaultFormat, igPrintfArgument argument) {
  return igIsPrintfFormatFor(format, argument) ? format : defaultFormat;
}

// A failed snprintf leaves no usable text, so the piece becomes empty. The size must be at least
// 1, which the callers check.
void endPiece(char* piece, int size, int written) {
  if (written < 0) piece[0] = '\0';
  piece[size - 1] = '\0';
}

}  // namespace

// A mismatch would make snprintf read an argument of the wrong type or one that was not passed.
// "%5d" passes for an int, while "%d %d", "%*d", "%ld" and "%n" do not.
bool igIsPrintfFormatFor(const char* format, igPrintfArgument argument) {
  if (!format || !*format) return false;
  int conversions = 0;
  for (const char* c = format; *c; ++c) {
    if (*c != '%') continue;
    ++c;
    // "%%" prints a percent sign and takes no argument; the loop steps over the second one.
    if (*c == '%') continue;
    while (*c && std::strchr("-+ #0", *c)) ++c;
    if (!skipDigits(c)) return false;
    if (*c == '.') {
      ++c;
      if (!skipDigits(c)) return false;
    }
    if (*c == 'h') {
      if (argument == igPrintfArgument::kText) return false;
      ++c;
      if (*c == 'h') ++c;
    }
    // Must come before strchr, which also finds the terminating null and would accept a format
    // ending in "%".
    if (!*c) return false;
    const bool integer = std::strchr("diuxXoc", *c) != nullptr;
    const bool fits = argument == igPrintfArgument::kText ? *c == 's' : integer;
    if (!fits || ++conversions > 1) return false;
  }
  // A format without a conversion, such as "100%%", is refused too.
  return conversions == 1;
}

// The formats are checked above (or are the callers' own defaults).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void igFormatInt(char* piece, int size, const char* format, const char* defaultFormat, int value) {
  if (size <= 0) return;
  endPiece(piece, size, std::snprintf(piece, size, chooseFormat(format, defaultFormat, igPrintfArgument::kInt), value));
}

void igFormatUnsigned(char* piece, int size, const char* format, const char* defaultFormat, unsigned int value) {
  if (size <= 0) return;
  endPiece(piece, size,
           std::snprintf(piece, size, chooseFormat(format, defaultFormat, igPrintfArgument::kUnsigned), value));
}

void igFormatText(char* piece, int size, const char* format, const char* defaultFormat, const char* value) {
  if (size <= 0) return;
  // A null text is printed as empty, since "%s" must not be given a null pointer.
  endPiece(
      piece, size,
      std::snprintf(piece, size, chooseFormat(format, defaultFormat, igPrintfArgument::kText), value ? value : ""));
}
#pragma GCC diagnostic pop

// Expects c behind the opening delimiter and leaves it behind the closing one, or at the end of
// the text. The buffer needs max + 1 bytes; characters beyond max are read but dropped, so c still
// ends up in the right place. An unknown escape vanishes whole, so an escaped delimiter neither
// closes the text nor appears in it.
void igReadFormatText(const char*& c, char close, char* out, int max) {
  int length = 0;
  while (*c && *c != close) {
    char character = *c++;
    if (character == '\\') {
      const char escaped = *c;
      if (!escaped) break;
      ++c;
      if (escaped == 't')
        character = '\t';
      else if (escaped == 'r')
        character = '\r';
      else if (escaped == 'n')
        character = '\n';
      else
        continue;
    }
    if (length < max) out[length++] = character;
  }
  if (*c == close) ++c;
  out[length] = '\0';
}

// Handles an escape or a quoted text and answers kNone for other commands, with c unmoved. An
// unknown escape is consumed without output but still counts as appended. The piece is scratch
// space of at least max + 1 bytes.
igFormatLiteral igAppendFormatLiteral(char command, const char*& c, igBoundedOutput& output, char* piece, int max) {
  if (command == '\\') {
    const char escaped = *c;
    if (!escaped) return igFormatLiteral::kFormatEnd;
    ++c;
    if (escaped == 't')
      output.appendChar('\t');
    else if (escaped == 'r')
      output.appendChar('\r');
    else if (escaped == 'n')
      output.appendChar('\n');
    return igFormatLiteral::kAppended;
  }
  if (command != '"') return igFormatLiteral::kNone;
  igReadFormatText(c, '"', piece, max);
  output.append(piece);
  return igFormatLiteral::kAppended;
}

igBoundedOutput::igBoundedOutput(char* buffer, int bufferSize) : out(buffer), size(bufferSize), length(0) {
  if (out && size > 0) {
    // Appending continues after text already in the buffer: "abc" in 8 bytes leaves room for 4
    // more characters. A buffer without a terminator is cut at its last byte.
    length = static_cast<int>(strnlen(out, static_cast<size_t>(size - 1)));
    out[length] = '\0';
  }
}

void igBoundedOutput::append(const char* text) {
  // Excess text is dropped silently, and one byte stays reserved for the terminator.
  if (!out || size <= 0 || !text) return;
  while (*text && length < size - 1) out[length++] = *text++;
  out[length] = '\0';
}

void igBoundedOutput::appendChar(char character) {
  const char text[2] = {character, '\0'};
  if (character) append(text);
}

}  // namespace Gap::Core
