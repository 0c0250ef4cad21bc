// Pieces of the event and location format languages, whose printf formats
// come from settings text. Such a format may hold exactly one conversion, of
// the type of the value it formats, with flags, width and precision written
// out; "%%" stands for itself. Anything else (a second conversion, "*", a
// length modifier other than h or hh, %n, a conversion of another type, a
// width or precision of more than three digits) is not used: the piece is
// formatted with its default format instead.
#pragma once

namespace Gap::Core {

enum class igPrintfArgument {
  kInt,       // d i u x X o c
  kUnsigned,  // the same conversions, for an unsigned value
  kText,      // s
};

// True when `format` is safe to hand to vsnprintf with one argument of the
// given kind. Null and the empty text are not.
bool igIsPrintfFormatFor(const char* format, igPrintfArgument argument);

// Formats one value into `piece` (size bytes, always ended with a zero byte)
// with `format` when it is safe for the value's kind, else with
// `defaultFormat`. Text values: null formats as the empty text.
void igFormatInt(char* piece, int size, const char* format, const char* defaultFormat, int value);
void igFormatUnsigned(char* piece, int size, const char* format, const char* defaultFormat, unsigned int value);
void igFormatText(char* piece, int size, const char* format, const char* defaultFormat, const char* value);

// Reads the text of a modifier or literal up to `close` (or the end of the
// format) from `c`, leaving `c` past the closing character. A backslash
// before t, r or n stands for a tab, carriage return or newline; before any
// other character both are dropped. At most `max` characters are kept in
// `out` (which has room for max + 1).
void igReadFormatText(const char*& c, char close, char* out, int max);

// Text built piece by piece in a buffer of `size` bytes, never past it; the
// text always ends with a zero byte (when size is not 0).
struct igBoundedOutput {
  igBoundedOutput(char* buffer, int bufferSize);
  void append(const char* text);
  void appendChar(char character);

  char* out;
  int size;
  int length;
};

enum class igFormatLiteral {
  kNone,       // the command writes no literal text
  kAppended,   // an escape or a quoted text was appended
  kFormatEnd,  // a backslash ended the format
};

// Handles the literal commands of the format languages, `c` standing just
// past `command`: a backslash writes a tab, carriage return or newline for t,
// r or n (nothing for any other character); a double quote writes the text up
// to the next one, read as igReadFormatText reads it (at most `max`
// characters, through `piece`, which has room for max + 1).
igFormatLiteral igAppendFormatLiteral(char command, const char*& c, igBoundedOutput& output, char* piece, int max);

}  // namespace Gap::Core
