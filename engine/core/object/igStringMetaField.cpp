/*
 * Implements the descriptor of fields that hold a counted string reference in one 4-byte word.
 * Sets, resets and copies go through assign, so reference counts follow from igStringRef's
 * assignment. Records are written as string-table indices and read either as indices or as inline
 * text, depending on the directory's mode. Methods that loop over elementCount() cover each string
 * of the field; the others handle element 0. The descriptor also owns counts on the strings in its
 * default block, taken after each copy and given back in userRelease.
 */
#include "engine/core/object/igStringMetaField.h"

#include <cstring>
#include <new>

#include "engine/core/io/igDirectory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// The word is copied out bytewise because it may lie at any offset: an inline string of 5 bytes
// takes 9, so the next word starts unaligned. With `swap`, 0x03000000 reads as 3.
int32_t readWord(const void* buffer, bool swap) {
  uint32_t word;
  std::memcpy(&word, buffer, 4);
  return static_cast<int32_t>(swap ? __builtin_bswap32(word) : word);
}

// The string at `memory`, emptied for the value being read. A string read
// in place (the record is its own memory, as in a memory block of strings)
// holds a word of the file, not a reference: it is overwritten, never
// released.
igStringRef& clearedField(void* memory, const void* buffer) {
  auto* field = static_cast<igStringRef*>(memory);
  if (memory == buffer) return *new (field) igStringRef();
  field->release();
  return *field;
}

}  // namespace

// The class's own defaults of two inherited settings: strings are released
// with their holder and copied shallowly.
IG_FIELDS(igStringMetaField) = {
    IG_INHERITED(igBoolMetaField, _destruct).value(true),
    IG_INHERITED(igCharMetaField, _shallowCopyMethod).value(int8_t{igMetaField::kCopyShallow}),
};

IG_DEFINE_BOOTSTRAP_META(igStringMetaField, igRefMetaField, .fields = &igStringMetaField::_fields,
                         .initializer = &igStringMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

// --- Lifetime of the descriptor ------------------------------------------------------

igStringMetaField::igStringMetaField(const igStringMetaField& source) : igRefMetaField(source) { retainDefaults(); }

// Gives this descriptor its own count on each default string. The copy constructor and both copy
// hooks call it after the base class's copy, and userRelease returns the counts, so a new copy
// path must call it too.
void igStringMetaField::retainDefaults() {
  if (!_default) return;
  for (int i = 0; i < elementCount(); ++i) stringAt(_default, i).retain();
}

void igStringMetaField::userInitialize(bool fromFile) {
  igRefMetaField::userInitialize(fromFile);
  setDefault(nullptr);
}

void igStringMetaField::userRelease() {
  // The strings are reached through the inherited `_default`, so they are released before the base
  // class's own release step runs.
  if (_default)
    for (int i = 0; i < elementCount(); ++i) stringAt(_default, i).release();
  igRefMetaField::userRelease();
}

void igStringMetaField::userDeepCopy(igObject* source) {
  igRefMetaField::userDeepCopy(source);
  retainDefaults();
}

void igStringMetaField::userShallowCopy(igObject* source) {
  igRefMetaField::userShallowCopy(source);
  retainDefaults();
}

void igStringMetaField::setDefaultString(const char* text) {
  setDefault(nullptr);
  if (_default) stringAt(_default, 0) = igPooledString(text);
}

const char* igStringMetaField::getDefaultString() const {
  return _default ? stringAt(_default, 0).getString() : nullptr;
}

// Answers an empty string instead of null because the result goes to "%s" in the error reports.
const char* igStringMetaField::ownerName() const {
  const char* name = _parentMetaObject ? _parentMetaObject->getName() : nullptr;
  return name ? name : "";
}

// --- Values ------------------------------------------------------------------------------

void igStringMetaField::assign(void* object, const igStringRef& string) {
  stringAt(getFieldAddress(object), 0) = string;
}

void igStringMetaField::setValue(void* object, const void* source) {
  const char* text;
  // `source` is the address of a character pointer, not the text itself.
  std::memcpy(&text, source, sizeof text);
  assign(object, igPooledString(text));
}

// An object without a default block gets an empty reference, which also clears any earlier string.
void igStringMetaField::assignDefault(void* object) {
  const igStringRef* text = _default ? &stringAt(_default, 0) : nullptr;
  // A static default is interned first, so the object receives a pooled reference. Any other
  // default is shared as it stands.
  if (text && text->isStatic())
    assign(object, igPooledString(text->getString()));
  else
    assign(object, text ? *text : igStringRef());
}

void igStringMetaField::resetFromDefault(void* object) { assignDefault(object); }

// A reset by raw bits would duplicate the reference without counting it, so it takes the same path
// as the ordinary reset.
void igStringMetaField::resetFromDefaultBits(void* object) { resetFromDefault(object); }

void igStringMetaField::destructField(void* object) {
  // With `_destruct` off, the strings keep their counts when the holder goes away.
  if (!_destruct) return;
  for (int i = 0; i < elementCount(); ++i) stringAt(getFieldAddress(object), i).release();
}

// Even the deep copy shares the string by reference; the bits and shallow forms come here too, so
// that each copy is counted.
void igStringMetaField::copyDeep(void* destination, void* source) {
  assign(destination, stringAt(getFieldAddress(source), 0));
}

void igStringMetaField::copyBits(void* destination, void* source) { copyDeep(destination, source); }

void igStringMetaField::copyShallow(void* destination, void* source) { copyDeep(destination, source); }

int igStringMetaField::collectReferences(void* object, igDirectory* directory) {
  // Hands the strings to the directory's addString, the same call that yields the indices in
  // writeRawFieldMem.
  if (directory)
    for (int i = 0; i < elementCount(); ++i) directory->addString(stringAt(getFieldAddress(object), i));
  return 0;
}

int igStringMetaField::differs(void* a, void* b) {
  const char* first = stringAt(getFieldAddress(a), 0).getString();
  const char* second = stringAt(getFieldAddress(b), 0).getString();
  // A null string sorts before any text, including the empty one: null against "" gives -1, and
  // two nulls are equal.
  if (!first) return second ? -1 : 0;
  if (!second) return 1;
  return std::strcmp(first, second);
}

bool igStringMetaField::isAlikeExactly(void* a, void* b) {
  const char* first = stringAt(getFieldAddress(a), 0).getString();
  const char* second = stringAt(getFieldAddress(b), 0).getString();
  // The pointer test settles two nulls and shared text without reading characters. Null and "" are
  // not alike, in line with differs.
  return first == second || (first && second && std::strcmp(first, second) == 0);
}

bool igStringMetaField::isAlikeDeep(void* a, void* b) { return isAlikeExactly(a, b); }

bool igStringMetaField::isAlikeShallow(void* a, void* b) { return isAlikeExactly(a, b); }

// --- Records -------------------------------------------------------------------------------

int igStringMetaField::writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) {
  const int count = elementCount();
  for (int i = 0; i < count; ++i) {
    // Without a directory the index is -1, which readStringIndex reads back as an empty field.
    const int32_t index = directory ? directory->addString(stringAt(memory, i)) : -1;
    const uint32_t word = swap ? __builtin_bswap32(static_cast<uint32_t>(index)) : static_cast<uint32_t>(index);
    std::memcpy(static_cast<char*>(buffer) + 4 * i, &word, 4);
  }
  return 4 * count;
}

int igStringMetaField::readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) {
  const bool inlineStrings = directory && directory->_stringRefCompatibilityMode;
  const char* position = static_cast<const char*>(buffer);
  for (int i = 0; i < elementCount(); ++i) {
    // Memory advances by 4 bytes per element, but the record by what each read used. Two inline
    // strings of lengths 4 and 0 use 8 and 4 bytes, so the second starts at offset 8 and the
    // result is 12.
    void* element = static_cast<char*>(memory) + 4 * i;
    const int used = inlineStrings ? readInlineString(element, position, directory, swap)
                                   : readStringIndex(element, position, directory, swap);
    // The first failure stops the read; elements before it keep their strings.
    if (used < 0) return -1;
    position += used;
  }
  return static_cast<int>(position - static_cast<const char*>(buffer));
}

int igStringMetaField::readStringIndex(void* memory, const void* buffer, igDirectory* directory, bool swap) {
  const long left = directory ? directory->bytesLeft(buffer) : -1;
  // A negative count means the end is unknown, and the index is then read without this check.
  const bool fits = left < 0 || left >= 4;
  // The word must be read before clearedField runs: when a record is read in place, clearing the
  // field overwrites that very word.
  const int32_t index = fits ? readWord(buffer, swap) : -1;
  igStringRef& field = clearedField(memory, buffer);
  if (!fits) {
    igReportError("%s::%s: the record ends inside a string index", ownerName(), nameText());
    return -1;
  }
  // The field is already empty, and the word still counts as consumed.
  if (!directory || index == -1) return 4;
  // Only -1 means no string; any other negative index is an error. With 10 strings, 0 to 9 are
  // accepted.
  if (index < 0 || index >= directory->getStringCount()) {
    igReportError("%s::%s: string index %d is outside the string table (%d strings)", ownerName(), nameText(), index,
                  directory->getStringCount());
    return -1;
  }
  field = directory->getString(index);
  return 4;
}

int igStringMetaField::readInlineString(void* memory, const void* buffer, igDirectory* directory, bool swap) {
  const long left = directory ? directory->bytesLeft(buffer) : -1;
  // As with indices, the length is taken before the field is cleared. An unknown end, -1, fails
  // the test below, because an inline length has to be checked against the bytes left.
  const int32_t length = left >= 4 ? readWord(buffer, swap) : 0;
  igStringRef& field = clearedField(memory, buffer);
  if (left < 4) {
    igReportError("%s::%s: no room for an inline string in the record", ownerName(), nameText());
    return -1;
  }
  if (length <= 0) return 4;
  // Subtracting from `left` avoids the overflow that `length + 4` could cause with a huge length.
  // With 20 bytes left, 16 is the longest string accepted.
  if (length > left - 4) {
    igReportError("%s::%s: an inline string of %d bytes reaches past the %ld bytes left in the record", ownerName(),
                  nameText(), length, left - 4);
    return -1;
  }
  // Clearing the field in place touched only the length word, so the text behind it is intact.
  const char* text = static_cast<const char*>(buffer) + 4;
  // Interning needs a terminator within the given length. The string ends at the first one, yet
  // all `length` bytes are consumed.
  if (std::memchr(text, '\0', static_cast<std::size_t>(length))) {
    field = igPooledString(text);
  } else {
    // No terminator among the bytes: intern a terminated copy.
    igMemoryPool* scratchPool = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
    auto* copy = scratchPool ? static_cast<char*>(scratchPool->malloc(static_cast<unsigned int>(length) + 1)) : nullptr;
    if (!copy) {
      igReportError("%s::%s: no memory for an inline string of %d bytes", ownerName(), nameText(), length);
      return -1;
    }
    std::memcpy(copy, text, static_cast<std::size_t>(length));
    copy[length] = '\0';
    field = igPooledString(copy);
    // The scratch copy is needed only until the text is interned.
    scratchPool->free(copy);
  }
  return length + 4;
}

// In memory the word is a reference, and reversing its bytes would ruin it. Byte order is handled
// by the `swap` flag of the raw reads and writes.
void igStringMetaField::endianSwap(void*, int) {}

void igStringMetaField::endianSwapField(void*) {}

// --- Text and references -------------------------------------------------------------------

int igStringMetaField::fromString(void* memory, const char* text, igDirectory*) {
  // The field is assigned even when the result is 0, as for empty text, so 0 does not mean it was
  // left unchanged.
  stringAt(memory, 0) = igPooledString(text);
  return text ? static_cast<int>(std::strlen(text)) : 0;
}

igStringRef igStringMetaField::toString(void* memory, igDirectory*) { return stringAt(memory, 0); }

void igStringMetaField::retainReference(void* object) { stringAt(getFieldAddress(object), 0).retain(); }

void igStringMetaField::releaseReference(void* object) {
  igStringRef& string = stringAt(getFieldAddress(object), 0);
  // Strings that are not pooled have no header count to give back.
  if (!string.isPooled()) return;
  // The text is not touched again once its last count is gone.
  if (igStringRef::releaseHeader(string.getHeader()) == 0) std::memset(static_cast<void*>(&string), 0, sizeof string);
}

// --- Array form ------------------------------------------------------------------------------

IG_FIELDS(igStringArrayMetaField) = {
    IG_FIELD(igIntMetaField, _num).value(1),
};

IG_DEFINE_META(igStringArrayMetaField, igStringMetaField, .fields = &igStringArrayMetaField::_fields,
               .initializer = &igStringArrayMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
