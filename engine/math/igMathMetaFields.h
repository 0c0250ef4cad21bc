// Field descriptors of the math value types: their size, alignment and
// component count, their byte-order swap (word by word; byte vectors keep
// their bytes) and their text forms (components in "%f", "%d" or unsigned
// decimal, joined by commas; read through igParseNumberList). Each kind's
// shared type instance names the element type of the math lists.
#pragma once

#include <cstdint>

#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec2f.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"
#include "engine/math/igVecIntegers.h"

namespace Gap::Math {

// How a kind's components are stored, read and written.
enum class igComponentKind { kFloat, kInt, kByte };

namespace detail {
// Reverses the bytes of each of `words` 4-byte words (through the float
// kind's type instance).
void igSwapWords(void* memory, int words);
// Reads `count` components through igParseNumberList; the characters consumed.
int igReadComponents(void* memory, const char* text, int count, igComponentKind kind);
// The components' text as a pooled string: joined by commas, or, for 16
// floats, a line break and four rows of four each ended by a line break.
Core::igStringRef igWriteComponents(const void* memory, int count, igComponentKind kind);
}  // namespace detail

// Shared part of one math kind `Self` over values of type `V`: `Components`
// values of `Kind`, `kSize` bytes aligned to `Alignment`. Not registered itself.
template <class Self, class V, int Components, int Alignment, igComponentKind Kind>
class igMathMetaField : public Core::igMetaField {
 public:
  using ValueType = V;
  static constexpr unsigned short kSize = sizeof(V);
  static constexpr int kComponents = Components;

  // The kind's shared type instance (registers the kind when it has none).
  IG_DECLARE_TYPE_INSTANCE(Self)

  unsigned short getSize() override { return kSize; }
  int getComponentCount() override { return Components; }
  int getAlignment() override { return Alignment; }
  // Word by word over the whole value (padding included); bytes stay.
  void endianSwap(void* memory, int count) override {
    if constexpr (Kind != igComponentKind::kByte) detail::igSwapWords(memory, count * (_size / 4));
  }
  int fromString(void* memory, const char* text, Core::igDirectory*) override {
    return detail::igReadComponents(memory, text, Components, Kind);
  }
  Core::igStringRef toString(void* memory, Core::igDirectory*) override {
    return detail::igWriteComponents(memory, Components, Kind);
  }

  // Typed default: copies the value into the default block.
  using igMetaField::setDefault;
  void setDefault(const V& value) { igMetaField::setDefault(&value); }
};

// 16 floats in memory order; text: a line break, then four rows of four.
class igMatrix44fMetaField
    : public igMathMetaField<igMatrix44fMetaField, igMatrix44f, 16, 16, igComponentKind::kFloat> {
  IG_DECLARE_META(igMatrix44fMetaField)
};

class igVec2fMetaField : public igMathMetaField<igVec2fMetaField, igVec2f, 2, 4, igComponentKind::kFloat> {
  IG_DECLARE_META(igVec2fMetaField)
};

// `_num` consecutive igVec2f values; the text forms read and write the first.
class igVec2fArrayMetaField : public igVec2fMetaField {
  IG_DECLARE_META(igVec2fArrayMetaField)

 public:
  IG_DECLARE_TYPE_INSTANCE(igVec2fArrayMetaField)

  // `_num` x 8; 0 when that is not below 65536 (or `_num` is not
  // positive), so that a class's field setup refuses the field rather than
  // lay out a size cut to 16 bits.
  unsigned short getSize() override;
  void endianSwap(void* memory, int count) override;

  int _num = 1;
};

class igVec3fMetaField : public igMathMetaField<igVec3fMetaField, igVec3f, 3, 4, igComponentKind::kFloat> {
  IG_DECLARE_META(igVec3fMetaField)
};

// Three floats and a padding word, which is swapped too but never read.
class igVec3fAlignedMetaField
    : public igMathMetaField<igVec3fAlignedMetaField, igVec3fAligned, 3, 16, igComponentKind::kFloat> {
  IG_DECLARE_META(igVec3fAlignedMetaField)
};

class igVec3ucMetaField : public igMathMetaField<igVec3ucMetaField, igVec3uc, 3, 1, igComponentKind::kByte> {
  IG_DECLARE_META(igVec3ucMetaField)
};

class igVec4fMetaField : public igMathMetaField<igVec4fMetaField, igVec4f, 4, 16, igComponentKind::kFloat> {
  IG_DECLARE_META(igVec4fMetaField)
};

class igVec4fAlignedMetaField
    : public igMathMetaField<igVec4fAlignedMetaField, igVec4fAligned, 4, 16, igComponentKind::kFloat> {
  IG_DECLARE_META(igVec4fAlignedMetaField)
};

class igVec4ucMetaField : public igMathMetaField<igVec4ucMetaField, igVec4uc, 4, 1, igComponentKind::kByte> {
  IG_DECLARE_META(igVec4ucMetaField)
};

class igVec4iMetaField : public igMathMetaField<igVec4iMetaField, igVec4i, 4, 4, igComponentKind::kInt> {
  IG_DECLARE_META(igVec4iMetaField)
};

}  // namespace Gap::Math
