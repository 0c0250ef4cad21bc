#include "engine/core/services/igStringObj.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igReadCheck.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The list's strings are released and its count becomes 0.
void emptyStringList(igStringRefList* list) {
  auto* strings = static_cast<igStringRef*>(list->getData());
  for (int i = 0; i < list->getCount(); ++i) strings[i].release();
  list->setCount(0, igStringRefList::kElementSize);
}

// Appends the pooled copy of the text; false when the list cannot grow.
bool appendPooled(igStringRefList* list, const char* text) {
  const int index = list->getCount();
  if (list->setCountAndGrow(index + 1, igStringRefList::kElementSize) != 0) return false;
  auto* slot = new (static_cast<igStringRef*>(list->getData()) + index) igStringRef();
  slot->adopt(igInternShared(text));
  return true;
}

}  // namespace

IG_FIELDS(igStringObj) = {
    // The text goes with the object; copies get their own buffer, and a reset
    // frees it (the length resets to 0, so the two stay in step).
    IG_FIELD(igMemoryRefMetaField, _buffer)
        .element<igCharMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true)
        .reset(igMetaField::kResetFromDefault),
    IG_FIELD(igUnsignedIntMetaField, _length),
};

namespace {

// The file's bytes are in the buffer only once the whole file is read: the
// zero byte is checked then, and a text without it fails the read (every
// text operation reads up to that zero).
bool checkReadText(igObject* object) {
  auto* text = static_cast<igStringObj*>(object);
  if (!text->_buffer || text->_buffer[text->_length] == '\0') return true;
  igReportError("%s: the text of length %u has no zero byte at its end", object->getClassName(), text->_length);
  return false;
}

void setupStringObjClass() { igSetReadCheck(&igStringObj::_Meta, &checkReadText); }

}  // namespace

IG_DEFINE_META(igStringObj, igObject, .fields = &igStringObj::_fields, .fieldSetup = &setupStringObjClass,
               .libraryGuard = &igCoreLibraryGuard)

void igStringObj::userPostRead() {
  igObject::userPostRead();
  const unsigned int size = _buffer ? igGetSize(_buffer) : 0;
  if (_buffer ? _length < size : _length == 0) return;
  igReportError("%s: the record's length %u does not fit its text buffer of %u bytes; the text is read empty",
                getClassName(), _length, size);
  // The buffer is the file's block, still the reader's until the read hands
  // the objects their blocks: let go of it, the reader frees it.
  _buffer = nullptr;
  _length = 0;
}

// --- Setting and editing ------------------------------------------------------------------

void igStringObj::setText(const char* text, unsigned int n) {
  if (!text || n == 0) {
    clear();
    return;
  }
  if (n > _length) {
    if (n == 0xFFFFFFFFu) return;
    auto* fresh = static_cast<char*>(poolMalloc(n + 1));
    if (!fresh) return;
    // Copied before the old buffer goes: the text may lie in it.
    std::memcpy(fresh, text, n);
    igFree(_buffer);
    _buffer = fresh;
  } else {
    std::memmove(_buffer, text, n);
  }
  _buffer[n] = '\0';
  _length = n;
}

void igStringObj::set(const char* text) {
  if (!text) {
    clear();
    return;
  }
  setText(text, static_cast<unsigned int>(std::strlen(text)));
}

void igStringObj::clear() {
  igFree(_buffer);
  _buffer = nullptr;
  _length = 0;
}

void igStringObj::insert(const char* text, unsigned int position, unsigned int n) {
  if (n == 0 || !text) return;
  if (_length == 0) {
    setText(text, n);
    return;
  }
  if (n >= 0xFFFFFFFFu - _length) return;
  auto* fresh = static_cast<char*>(poolMalloc(_length + n + 1));
  if (!fresh) return;
  const unsigned int before = position < _length ? position : _length;
  std::memcpy(fresh, _buffer, before);
  std::memcpy(fresh + before, text, n);
  std::memcpy(fresh + before + n, _buffer + before, _length - before);
  fresh[_length + n] = '\0';
  igFree(_buffer);
  _buffer = fresh;
  _length += n;
}

bool igStringObj::erase(unsigned int start, unsigned int count) {
  if (_length == 0) return start == 0 && count == 0;
  // Checked without wrapping: a count that overflows start + count fails.
  if (start >= _length || count > _length - start) return false;
  if (count == 0) return true;
  if (count == _length) {
    clear();
    return true;
  }
  std::memmove(_buffer + start, _buffer + start + count, _length - start - count + 1);
  _length -= count;
  return true;
}

void igStringObj::trim() {
  if (_length == 0) return;
  unsigned int end = _length;
  while (end > 0 && std::isspace(static_cast<unsigned char>(_buffer[end - 1]))) --end;
  unsigned int begin = 0;
  while (begin < end && std::isspace(static_cast<unsigned char>(_buffer[begin]))) ++begin;
  setText(_buffer + begin, end - begin);
}

void igStringObj::makeLowerCase() { toLower(_buffer); }

void igStringObj::removeFileName() {
  unsigned int cut = 0;
  for (unsigned int i = 1; i < _length; ++i)
    if (isSeparator(_buffer[i])) cut = i;
  setText(_buffer, cut);
}

// --- Formatting ---------------------------------------------------------------------------

void igStringObj::format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vformat(format, args);
  va_end(args);
}

void igStringObj::vformat(const char* format, va_list args) {
  char text[kFormatLimit + 2];
  const int written = std::vsnprintf(text, kFormatLimit + 1, format, args);
  // A formatting error leaves the buffer's contents open: whatever it holds
  // up to its end is taken.
  text[kFormatLimit] = '\0';
  const unsigned int n =
      written < 0
          ? static_cast<unsigned int>(std::strlen(text))
          : (static_cast<unsigned int>(written) < kFormatLimit ? static_cast<unsigned int>(written) : kFormatLimit);
  setText(text, n);
}

void igStringObj::setInt(int value, const char* format) { this->format(format, value); }

void igStringObj::setFloat(const char* format, float value) { this->format(format, static_cast<double>(value)); }

void igStringObj::setBool(bool value, bool upperCase) {
  if (upperCase)
    set(value ? "TRUE" : "FALSE");
  else
    set(value ? "true" : "false");
}

// --- Parsing ------------------------------------------------------------------------------

bool igStringObj::getInt(int& value) const {
  int read;
  if (std::sscanf(getText(), " %i ", &read) != 1) return false;
  value = read;
  return true;
}

bool igStringObj::getFloat(float& value) const {
  float read;
  if (std::sscanf(getText(), " %f ", &read) != 1) return false;
  value = read;
  return true;
}

bool igStringObj::getBool(bool& value) const { return igReadBoolText(getText(), value); }

bool igReadBoolText(const char* text, bool& value) {
  if (!text) return false;
  switch (text[0]) {
    case '0':
    case 'F':
    case 'f':
      value = false;
      return true;
    case '1':
    case 'T':
    case 't':
      value = true;
      return true;
    default:
      return false;
  }
}

// --- Queries and conversions --------------------------------------------------------------

bool igStringObj::hasExtension(const char* extension) const {
  if (!extension) return false;
  if (extension[0] == '.') ++extension;
  const std::size_t n = std::strlen(extension);
  if (_length < n + 1) return false;
  const char* tail = _buffer + _length - n;
  return tail[-1] == '.' && strcasecmp(tail, extension) == 0;
}

void igStringObj::split(char separator, igStringRefList* list) const {
  if (!list) return;
  emptyStringList(list);
  if (_length == 0) return;
  // Pieces are cut from a copy, so that each is zero-terminated.
  auto* copy = static_cast<char*>(const_cast<igStringObj*>(this)->poolMalloc(_length + 1));
  if (!copy) return;
  std::memcpy(copy, _buffer, _length + 1);
  char* piece = copy;
  for (char* c = copy;; ++c) {
    const bool end = *c == '\0';
    if (!end && *c != separator) continue;
    // The piece after a trailing separator is not one.
    if (end && piece == c && c != copy) break;
    *c = '\0';
    if (!appendPooled(list, piece)) break;
    if (end) break;
    piece = c + 1;
  }
  const_cast<igStringObj*>(this)->poolFree(copy);
}

// --- Text operations without an object ----------------------------------------------------

const char* igStringObj::findFileName(const char* path, unsigned int n) {
  if (!path) return nullptr;
  const char* result = path;
  for (unsigned int i = 1; i < n; ++i)
    if (isSeparator(path[i])) result = path + i + 1;
  return result;
}

const char* igStringObj::findExtension(const char* text) {
  if (!text) return nullptr;
  const char* dot = std::strrchr(text, '.');
  return dot ? dot + 1 : text + std::strlen(text);
}

char* igStringObj::concatenate(const char* a, const char* b, igMemoryPool* pool) {
  if (!pool) return nullptr;
  const std::size_t lengthA = a ? std::strlen(a) : 0;
  const std::size_t lengthB = b ? std::strlen(b) : 0;
  auto* result = static_cast<char*>(pool->malloc(static_cast<unsigned int>(lengthA + lengthB + 1)));
  if (!result) return nullptr;
  if (lengthA) std::memcpy(result, a, lengthA);
  if (lengthB) std::memcpy(result + lengthA, b, lengthB);
  result[lengthA + lengthB] = '\0';
  return result;
}

int igStringObj::compareNoCase(const char* a, const char* b) { return strcasecmp(a, b); }

void igStringObj::toUpper(char* text) {
  if (!text) return;
  for (; *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

void igStringObj::toLower(char* text) {
  if (!text) return;
  for (; *text; ++text)
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

}  // namespace Gap::Core
