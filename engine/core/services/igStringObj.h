// Owned, mutable text: a buffer in the memory pool of the string object
// itself, for text that is built, edited and parsed (registry values and
// keys, file names, descriptions). Interned names are igStringRef instead.
//
// The buffer is null exactly when the text is empty; a buffer holds at least
// `_length` + 1 bytes with a zero byte at `_length`. No capacity is kept:
// `_length` alone decides whether a new text fits the buffer in place.
// Buffers come from the object's pool; a buffer read from a file may be
// another pool's, so old buffers go back to the pool that owns them.
#pragma once

#include <cstdarg>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igMemoryPool;
class igStringRefList;

class igStringObj : public igObject {
  IG_DECLARE_META(igStringObj)

 public:
  // Formatting writes at most this many characters.
  static constexpr unsigned int kFormatLimit = 2046;

  // A record whose length does not fit its buffer is read as the empty
  // text, with an error report; the buffer, the file's block, is left to the
  // reader unfreed. A buffer without the zero byte at the length fails the
  // file's read: its bytes arrive after the record, so the class's read
  // check looks at them once the whole file is in.
  void userPostRead() override;

  // The text; "" when empty.
  const char* getText() const { return _buffer ? _buffer : ""; }
  unsigned int getLength() const { return _length; }
  bool isEmpty() const { return _length == 0; }

  // --- Setting and editing --------------------------------------------------
  // The first n bytes of the text (which may lie in this object's own
  // buffer). A null text or n = 0 empties the object and frees the buffer.
  // Unchanged when the pool cannot supply a larger buffer.
  void setText(const char* text, unsigned int n);
  // The whole zero-terminated text; null empties.
  void set(const char* text);
  void clear();
  // Puts the n characters before the character at `position` (a position at
  // or past the end appends). Always builds a new buffer.
  void insert(const char* text, unsigned int position, unsigned int n);
  // Removes `count` characters from `start` on; false (text unchanged) when
  // the range does not lie within the text. An empty object accepts only
  // start 0, count 0.
  bool erase(unsigned int start, unsigned int count);
  // Removes trailing, then leading white space (isspace).
  void trim();
  // A-Z only.
  void makeLowerCase();
  // Cuts the text at its last '/' or '\' (a separator in first place does
  // not count): "a/b/c" becomes "a/b"; "/a" and "abc" become "".
  void removeFileName();

  // --- Formatting (replaces the text; at most kFormatLimit characters) ------
  void format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vformat(const char* format, va_list args);
  void setInt(int value, const char* format);
  void setFloat(const char* format, float value);
  // "TRUE"/"FALSE" with the upper-case flag, else "true"/"false".
  void setBool(bool value, bool upperCase);

  // --- Parsing (the output is unchanged on failure) --------------------------
  // " %i ": decimal, 0x hexadecimal, leading-0 octal; trailing text ignored.
  bool getInt(int& value) const;
  // " %f ".
  bool getFloat(float& value) const;
  // As igReadBoolText.
  bool getBool(bool& value) const;

  // --- Queries and conversions ---------------------------------------------
  // True when the text ends with '.' and the extension (given with or
  // without its dot), compared without case.
  bool hasExtension(const char* extension) const;
  // Empties the list (releasing its strings), then appends the pooled
  // pieces of the text between separators in order; empty pieces count,
  // except after a trailing separator. An empty text gives an empty list.
  void split(char separator, igStringRefList* list) const;

  // --- Text operations without an object -----------------------------------
  // Just after the last '/' or '\' among characters 1 to n - 1; the path
  // itself when there is none.
  static const char* findFileName(const char* path, unsigned int n);
  // Just after the last '.'; the terminating zero when there is none; null
  // for null.
  static const char* findExtension(const char* text);
  // a followed by b, zero-terminated, from the pool (the caller frees it);
  // null texts count as empty; null when the pool gives nothing.
  static char* concatenate(const char* a, const char* b, igMemoryPool* pool);
  static int compareNoCase(const char* a, const char* b);
  // In place, ASCII letters only; null is ignored.
  static void toUpper(char* text);
  static void toLower(char* text);

  // Reflected fields, in registration order.
  char* _buffer;
  unsigned int _length;
};

static_assert(sizeof(igStringObj) == 16, "header, buffer and length");

// The first character of a text decides its truth: 0, F, f false; 1, T, t
// true; any other (or a null text) fails, leaving value unchanged.
bool igReadBoolText(const char* text, bool& value);

}  // namespace Gap::Core
