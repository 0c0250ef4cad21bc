/*
 * Implements the byte swapping and text conversion shared by the math field kinds, and registers
 * those kinds. The template in the header forwards to the detail functions with a component count
 * and a storage kind, so one reader and one writer serve all the value types. Each registration
 * creates the kind's shared type instance through its initializer. The array kind adds a count of
 * its own and passes its swapping on to the plain two-float instance.
 */
#include "engine/math/igMathMetaFields.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/math/igMathSetup.h"
#include "engine/math/igParseNumberList.h"

namespace Gap::Math {

using Core::igMetaField;

namespace detail {

// Integer vectors pass through here too, since reversing four bytes does not depend on what they
// mean. Without a float type instance the memory is left as it is.
void igSwapWords(void* memory, int words) {
  if (igMetaField* word = Core::igFloatMetaField::getClassTypeInstance()) word->endianSwap(memory, words);
}

int igReadComponents(void* memory, const char* text, int count, igComponentKind kind) {
  switch (kind) {
    case igComponentKind::kFloat:
      return igParseNumberList(text, memory, count, 4, true);
    case igComponentKind::kInt:
      return igParseNumberList(text, memory, count, 4, false);
    case igComponentKind::kByte:
      return igParseNumberList(text, memory, count, 1, false);
  }
  return 0;
}

Core::igStringRef igWriteComponents(const void* memory, int count, igComponentKind kind) {
  constexpr int kRowLength = 4;
  const bool matrix = kind == igComponentKind::kFloat && count == kRowLength * kRowLength;
  // The longest "%f" text of a float has 47 characters, so a matrix needs at most 16 x 47 + 15
  // commas + 5 line breaks = 772 characters.
  char text[1024];
  int at = 0;
  auto put = [&](const char* format, auto value) {
    const int room = static_cast<int>(sizeof text) - at;
    const int wrote = std::snprintf(text + at, static_cast<std::size_t>(room), format, value);
    // snprintf returns the length it wanted, not what it stored. With room 10 and a wanted length
    // of 20, at moves by 9, so one byte is always left for the terminator.
    if (wrote > 0) at += wrote < room ? wrote : room - 1;
  };
  if (matrix) put("%s", "\n");
  const auto* bytes = static_cast<const unsigned char*>(memory);
  for (int i = 0; i < count; ++i) {
    if (kind == igComponentKind::kFloat) {
      float value;
      // Copying the bytes out avoids any demand on the alignment of the caller's memory.
      std::memcpy(&value, bytes + 4 * i, 4);
      put("%f", static_cast<double>(value));
    } else if (kind == igComponentKind::kInt) {
      int32_t value;
      std::memcpy(&value, bytes + 4 * i, 4);
      put("%d", static_cast<int>(value));
    } else {
      put("%u", static_cast<unsigned>(bytes[i]));
    }
    if (i + 1 < count) put("%s", ",");
    // The comma comes before the line break, so rows 1 to 3 end in ",\n" and the last one in "\n"
    // alone.
    if (matrix && i % kRowLength == kRowLength - 1) put("%s", "\n");
  }
  // Needed when count is 0, as nothing has been written to the buffer by then.
  text[at] = '\0';
  return Core::igPooledString(text);
}

}  // namespace detail

#define IG_DEFINE_MATH_FIELD(Class)                                                          \
  IG_DEFINE_META(Class, ::Gap::Core::igMetaField, .initializer = &Class::createTypeInstance, \
                 .libraryGuard = &igRegisterMathModule)

IG_DEFINE_MATH_FIELD(igMatrix44fMetaField)
IG_DEFINE_MATH_FIELD(igVec2fMetaField)
IG_DEFINE_MATH_FIELD(igVec3fMetaField)
IG_DEFINE_MATH_FIELD(igVec3fAlignedMetaField)
IG_DEFINE_MATH_FIELD(igVec3ucMetaField)
IG_DEFINE_MATH_FIELD(igVec4fMetaField)
IG_DEFINE_MATH_FIELD(igVec4fAlignedMetaField)
IG_DEFINE_MATH_FIELD(igVec4ucMetaField)
IG_DEFINE_MATH_FIELD(igVec4iMetaField)

#undef IG_DEFINE_MATH_FIELD

IG_FIELDS(igVec2fArrayMetaField) = {
    IG_FIELD(Core::igIntMetaField, _num).value(1),
};
IG_DEFINE_META(igVec2fArrayMetaField, igVec2fMetaField, .fields = &igVec2fArrayMetaField::_fields,
               .initializer = &igVec2fArrayMetaField::createTypeInstance, .libraryGuard = &igRegisterMathModule)

unsigned short igVec2fArrayMetaField::getSize() {
  // Multiplied in 64 bits so that a large _num cannot wrap into the valid range: 8191 gives 65528,
  // while 8192 gives 65536 and so 0.
  const int64_t bytes = static_cast<int64_t>(igVec2fMetaField::kSize) * _num;
  return bytes > 0 && bytes < 65536 ? static_cast<unsigned short>(bytes) : 0;
}

void igVec2fArrayMetaField::endianSwap(void* memory, int count) {
  // A count of 3 with _num 4 swaps 12 consecutive pairs.
  if (igMetaField* element = igVec2fMetaField::getClassTypeInstance()) element->endianSwap(memory, count * _num);
}

}  // namespace Gap::Math
