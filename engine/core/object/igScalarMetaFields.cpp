/*
 * Converts scalar values between memory and text and supplies the definitions of their descriptor
 * classes. Parsing goes through scanValue, except for booleans, which also accept words; printing
 * loads the value's bytes and hands them to printValue for an interned string. A parse returns the
 * length of the text, or 0 when nothing was stored. The array forms inherit these text methods,
 * which handle the one element at the given address, while the raw read of booleans walks all
 * `_size` bytes. The virtual-function field stands apart: its default is a table offset, resolved
 * against the object at each reset.
 */
#include "engine/core/object/igScalarMetaFields.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

int textLength(const char* text) { return static_cast<int>(std::strlen(text)); }

// Scans one `Scanned` with the format and stores it as a `Stored` (8-bit
// kinds keep the low 8 bits of a 32-bit scan). A successful parse consumes
// the whole text, whatever follows the number; a failed one changes nothing.
template <class Stored, class Scanned>
int scanValue(void* memory, const char* text, const char* format) {
  if (!text) return 0;
  Scanned value{};
  // Empty or non-numeric text ends here with `memory` untouched. "12 apples" scans as 12, and the
  // call returns 9, the length of the whole text.
  if (std::sscanf(text, format, &value) != 1) return 0;
  // The narrowing happens after the scan: "300" into a uint8_t keeps 300 - 256 = 44, and "200"
  // into an int8_t becomes -56.
  const Stored stored = static_cast<Stored>(value);
  // Only the stored type's bytes are written. Scanning straight into `memory` with "%d" would put
  // four bytes over a one-byte field and its neighbours.
  std::memcpy(memory, &stored, sizeof stored);
  return textLength(text);
}

template <class V>
V load(const void* memory) {
  // Copying into a local asks nothing of the address: it need not be aligned for V or hold an
  // object of that type.
  V value;
  std::memcpy(&value, memory, sizeof value);
  return value;
}

// The formatted value as a pooled text owned by the caller.
template <class... Args>
igStringRef printValue(const char* format, Args... args) {
  // The longest text comes from "%f" on a float: a sign, 39 digits, the point and 6 decimals, 47
  // characters in all. snprintf would cut anything beyond the buffer.
  char text[1024];
  std::snprintf(text, sizeof text, format, args...);
  igStringRef result;
  result.adopt(igInternShared(text));
  return result;
}

}  // namespace

// --- Registration -------------------------------------------------------------------

IG_DEFINE_BOOTSTRAP_META(igBoolMetaField, igMetaField, .initializer = &igBoolMetaField::createTypeInstance,
                         .libraryGuard = &igCoreLibraryGuard)
IG_DEFINE_BOOTSTRAP_META(igCharMetaField, igMetaField, .initializer = &igCharMetaField::createTypeInstance,
                         .libraryGuard = &igCoreLibraryGuard)
IG_DEFINE_META(igUnsignedCharMetaField, igMetaField, .initializer = &igUnsignedCharMetaField::createTypeInstance,
               .libraryGuard = &igCoreLibraryGuard)
IG_DEFINE_BOOTSTRAP_META(igShortMetaField, igMetaField, .initializer = &igShortMetaField::createTypeInstance,
                         .libraryGuard = &igCoreLibraryGuard)
IG_DEFINE_BOOTSTRAP_META(igUnsignedShortMetaField, igMetaField,
                         .initializer = &igUnsignedShortMetaField::createTypeInstance,
                         .libraryGuard = &igCoreLibraryGuard)
IG_DEFINE_BOOTSTRAP_META(igIntMetaField, igMetaField, .initializer = &igIntMetaField::createTypeInstance,
                         .libraryGuard = &igCoreLibraryGuard)
IG_DEFINE_BOOTSTRAP_META(igUnsignedIntMetaField, igMetaField,
                         .initializer = &igUnsignedIntMetaField::createTypeInstance,
                         .libraryGuard = &igCoreLibraryGuard)
IG_DEFINE_META(igLongMetaField, igMetaField, .initializer = &igLongMetaField::createTypeInstance,
               .libraryGuard = &igCoreLibraryGuard)
IG_DEFINE_BOOTSTRAP_META(igUnsignedLongMetaField, igMetaField,
                         .initializer = &igUnsignedLongMetaField::createTypeInstance,
                         .libraryGuard = &igCoreLibraryGuard)
IG_DEFINE_META(igFloatMetaField, igMetaField, .initializer = &igFloatMetaField::createTypeInstance,
               .libraryGuard = &igCoreLibraryGuard)
IG_DEFINE_META(igDoubleMetaField, igMetaField, .initializer = &igDoubleMetaField::createTypeInstance,
               .libraryGuard = &igCoreLibraryGuard)
IG_DEFINE_META(igVirtualCFuncMetaField, igMetaField, .initializer = &igVirtualCFuncMetaField::createTypeInstance,
               .libraryGuard = &igCoreLibraryGuard)

#define IG_DEFINE_SCALAR_ARRAY_META(Class, Element)                                                    \
  IG_FIELDS(Class) = {                                                                                 \
      IG_FIELD(igIntMetaField, _num).value(1),                                                         \
  };                                                                                                   \
  IG_DEFINE_META(Class, Element, .fields = &Class::_fields, .initializer = &Class::createTypeInstance, \
                 .libraryGuard = &igCoreLibraryGuard)

IG_DEFINE_SCALAR_ARRAY_META(igBoolArrayMetaField, igBoolMetaField)
IG_DEFINE_SCALAR_ARRAY_META(igCharArrayMetaField, igCharMetaField)
IG_DEFINE_SCALAR_ARRAY_META(igUnsignedCharArrayMetaField, igUnsignedCharMetaField)
IG_DEFINE_SCALAR_ARRAY_META(igShortArrayMetaField, igShortMetaField)
IG_DEFINE_SCALAR_ARRAY_META(igUnsignedShortArrayMetaField, igUnsignedShortMetaField)
IG_DEFINE_SCALAR_ARRAY_META(igIntArrayMetaField, igIntMetaField)
IG_DEFINE_SCALAR_ARRAY_META(igUnsignedIntArrayMetaField, igUnsignedIntMetaField)
IG_DEFINE_SCALAR_ARRAY_META(igLongArrayMetaField, igLongMetaField)
IG_DEFINE_SCALAR_ARRAY_META(igUnsignedLongArrayMetaField, igUnsignedLongMetaField)
IG_DEFINE_SCALAR_ARRAY_META(igFloatArrayMetaField, igFloatMetaField)
IG_DEFINE_SCALAR_ARRAY_META(igDoubleArrayMetaField, igDoubleMetaField)

#undef IG_DEFINE_SCALAR_ARRAY_META

// --- Text forms ------------------------------------------------------------------------

int igBoolMetaField::readRawFieldMem(void* memory, const void* buffer, igDirectory*, bool) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  auto* values = static_cast<bool*>(memory);
  // One byte is one element, so this loop serves the array form too and byte order plays no part.
  // Each byte is read before its slot is written, so `buffer` may be the same block as `memory`.
  for (int i = 0; i < _size; ++i) values[i] = bytes[i] != 0;
  return _size;
}

int igBoolMetaField::fromString(void* memory, const char* text, igDirectory*) {
  if (!text) return 0;
  int32_t number = 0;
  bool value;
  // Numbers are tried before words: "0" gives false and "-3" gives true, while "TRUE" fails the
  // scan and falls through to the names. Text that matches neither leaves `memory` as it was.
  if (std::sscanf(text, "%d", &number) == 1)
    value = number != 0;
  else if (strncasecmp(text, "true", 4) == 0)
    value = true;
  else if (strncasecmp(text, "false", 5) == 0)
    value = false;
  else
    return 0;
  std::memcpy(memory, &value, 1);
  return textLength(text);
}

igStringRef igBoolMetaField::toString(void* memory, igDirectory*) {
  // Loaded as a byte, not as a bool, so that a stored value other than 0 or 1 still has a defined
  // meaning: it prints "true".
  return printValue("%s", load<uint8_t>(memory) ? "true" : "false");
}

int igCharMetaField::fromString(void* memory, const char* text, igDirectory*) {
  return scanValue<int8_t, int32_t>(memory, text, "%d");
}

igStringRef igCharMetaField::toString(void* memory, igDirectory*) {
  return printValue("%d", static_cast<int>(load<int8_t>(memory)));
}

int igUnsignedCharMetaField::fromString(void* memory, const char* text, igDirectory*) {
  // "%u" accepts a minus sign and wraps, so "-1" is stored as 255.
  return scanValue<uint8_t, uint32_t>(memory, text, "%u");
}

igStringRef igUnsignedCharMetaField::toString(void* memory, igDirectory*) {
  return printValue("%u", static_cast<unsigned>(load<uint8_t>(memory)));
}

int igShortMetaField::fromString(void* memory, const char* text, igDirectory*) {
  return scanValue<int16_t, int16_t>(memory, text, "%hd");
}

igStringRef igShortMetaField::toString(void* memory, igDirectory*) {
  return printValue("%hd", static_cast<int>(load<int16_t>(memory)));
}

int igUnsignedShortMetaField::fromString(void* memory, const char* text, igDirectory*) {
  // The signed scan is reinterpreted as unsigned: "-25536" becomes 65536 - 25536 = 40000, which
  // undoes what toString prints for that value.
  return scanValue<uint16_t, int16_t>(memory, text, "%hd");
}

igStringRef igUnsignedShortMetaField::toString(void* memory, igDirectory*) {
  // Values from 32768 up come out negative: 40000 prints as "-25536".
  return printValue("%hd", static_cast<int>(load<uint16_t>(memory)));
}

int igIntMetaField::fromString(void* memory, const char* text, igDirectory*) {
  return scanValue<int32_t, int32_t>(memory, text, "%d");
}

igStringRef igIntMetaField::toString(void* memory, igDirectory*) { return printValue("%d", load<int32_t>(memory)); }

int igUnsignedIntMetaField::fromString(void* memory, const char* text, igDirectory*) {
  return scanValue<uint32_t, uint32_t>(memory, text, "%u");
}

igStringRef igUnsignedIntMetaField::toString(void* memory, igDirectory*) {
  return printValue("%u", load<uint32_t>(memory));
}

int igLongMetaField::fromString(void* memory, const char* text, igDirectory*) {
  // long long is the type "%lld" requires; int64_t may be a different type of the same width on
  // some platforms.
  return scanValue<int64_t, long long>(memory, text, "%lld");
}

igStringRef igLongMetaField::toString(void* memory, igDirectory*) {
  return printValue("%lld", static_cast<long long>(load<int64_t>(memory)));
}

int igUnsignedLongMetaField::fromString(void* memory, const char* text, igDirectory*) {
  // Negative text maps to the upper half of the range, so "-1" is stored with all 64 bits set,
  // matching toString below.
  return scanValue<uint64_t, long long>(memory, text, "%lld");
}

igStringRef igUnsignedLongMetaField::toString(void* memory, igDirectory*) {
  return printValue("%lld", static_cast<long long>(load<uint64_t>(memory)));
}

int igFloatMetaField::fromString(void* memory, const char* text, igDirectory*) {
  return scanValue<float, float>(memory, text, "%f");
}

igStringRef igFloatMetaField::toString(void* memory, igDirectory*) {
  // Variadic arguments carry floats as doubles, so "%f" prints both. In the scan above the same
  // "%f" means a float, and the double kind below needs "%lg".
  return printValue("%f", static_cast<double>(load<float>(memory)));
}

int igDoubleMetaField::fromString(void* memory, const char* text, igDirectory*) {
  return scanValue<double, double>(memory, text, "%lg");
}

// 1234567.0 prints as "1.23457e+06", which parses back as 1234570.
igStringRef igDoubleMetaField::toString(void* memory, igDirectory*) { return printValue("%g", load<double>(memory)); }

// --- Arrays ------------------------------------------------------------------------------

void igCharArrayMetaField::setDefaultElement(int index, int8_t value) {
  // The block must be set up before it is indexed; `_default` is still tested afterwards, since it
  // may be absent.
  setDefault(nullptr);
  // `_size` counts bytes, which equals the element count here because an element is one byte. An
  // index outside the block is ignored.
  if (_default && index >= 0 && index < _size) static_cast<int8_t*>(_default)[index] = value;
}

// --- Virtual-function address -------------------------------------------------------

void igVirtualCFuncMetaField::resetFromDefault(void* object) {
  if (!object) return;
  // Without a default block the offset is 0, as for any unset default.
  const uint32_t offset = _default ? load<uint32_t>(_default) : 0;
  // The table is found through the object itself, so one descriptor gives each class its own
  // function address.
  const char* vTable = load<const char*>(static_cast<const char*>(object) + igGetVTableOffset());
  // setValue takes the address of the value, so it is given the address of the table slot, not the
  // slot's content. With 4-byte slots, a default of 8 selects the third one.
  setValue(object, vTable + offset);
}

// Copying the default's bits would store the table offset itself, so this reset resolves it like
// the other.
void igVirtualCFuncMetaField::resetFromDefaultBits(void* object) { resetFromDefault(object); }

int igVirtualCFuncMetaField::fromString(void* memory, const char* text, igDirectory*) {
  // The "0x" is literal and must be present: "0x0000001c" gives 28, while "1c" fails. At most
  // eight digits are read, which fills the 32-bit word.
  return scanValue<uint32_t, unsigned>(memory, text, "0x%08x");
}

igStringRef igVirtualCFuncMetaField::toString(void* memory, igDirectory*) {
  return printValue("0x%08x", load<uint32_t>(memory));
}

}  // namespace Gap::Core
