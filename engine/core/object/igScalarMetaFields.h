// Field descriptors of plain values: booleans, signed and unsigned integers
// of 8, 16, 32 and 64 bits, single and double precision floats, each with a
// fixed-length array form, and the virtual-function address field. Their
// shared type instances stand for the primitive types themselves (element
// types of typed lists and memory blocks).
//
// Everything not overridden here is the base descriptor's byte-wise
// behaviour over the value's bytes (the whole array for the array forms).
#pragma once

#include <cstdint>

#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

// Shared part of one scalar kind `Self` whose value is a `V` aligned to
// `Alignment` (the console aligns 64-bit values to 8). Not registered itself.
template <class Self, class V, int Alignment>
class igScalarMetaField : public igMetaField {
 public:
  using Value = V;
  static constexpr unsigned short kSize = sizeof(V);
  static constexpr int kAlignment = Alignment;

  unsigned short getSize() override { return kSize; }
  int getAlignment() override { return kAlignment; }

  // Typed default: only for descriptors whose `_size` is the value's size
  // (scalars, and arrays of one element).
  using igMetaField::setDefault;
  void setDefault(V value) { igMetaField::setDefault(&value); }

  IG_DECLARE_TYPE_INSTANCE(Self)

 protected:
  igScalarMetaField() = default;
  explicit igScalarMetaField(PoolAware tag) : igMetaField(tag) {}
  igScalarMetaField(const igScalarMetaField&) = default;
};

// Shared part of the array form `Self` of the kind `Element` (whose values
// are `Element::kSize` bytes): `_num` consecutive values. What the element
// kind does on the whole value's bytes covers the whole array (the scalar
// kinds reset, copy, compare and write it as one block); each element is
// byte-reversed by itself through the element kind's type instance.
template <class Self, class Element>
class igArrayMetaField : public Element {
 public:
  // Array fields whose bytes reach this cannot be described: a field size
  // has 16 bits.
  static constexpr int kSizeLimit = 65536;

  // Element size × `_num`; 0 when that is not below the limit (or `_num` is
  // not positive): a class's field setup refuses such a field, and a
  // descriptor that is used anyway touches no memory.
  unsigned short getSize() override {
    const int64_t bytes = static_cast<int64_t>(Element::kSize) * _num;
    return bytes > 0 && bytes < kSizeLimit ? static_cast<unsigned short>(bytes) : 0;
  }
  void endianSwap(void* memory, int count) override {
    if (igMetaField* element = Element::getClassTypeInstance()) element->endianSwap(memory, count * _num);
  }

  IG_DECLARE_TYPE_INSTANCE(Self)

  int _num = 1;
};

// --- Scalar kinds ----------------------------------------------------------------

// Text: "%d" (any non-zero number gives true), else "true" / "false" over
// their first 4 / 5 characters, any case; printed "true" or "false".
class igBoolMetaField : public igScalarMetaField<igBoolMetaField, bool, 1> {
  IG_DECLARE_BOOTSTRAP_META(igBoolMetaField)

 public:
  igBoolMetaField() = default;
  explicit igBoolMetaField(PoolAware tag) : igScalarMetaField(tag) {}
  igBoolMetaField(const igBoolMetaField&) = default;

  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;
  // A file byte other than 0 reads as true: a bool holds nothing but 0 or 1.
  int readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) override;
};

class igCharMetaField : public igScalarMetaField<igCharMetaField, int8_t, 1> {
  IG_DECLARE_BOOTSTRAP_META(igCharMetaField)

 public:
  igCharMetaField() = default;
  explicit igCharMetaField(PoolAware tag) : igScalarMetaField(tag) {}
  igCharMetaField(const igCharMetaField&) = default;

  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;
};

class igUnsignedCharMetaField : public igScalarMetaField<igUnsignedCharMetaField, uint8_t, 1> {
  IG_DECLARE_META(igUnsignedCharMetaField)

 public:
  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;
};

class igShortMetaField : public igScalarMetaField<igShortMetaField, int16_t, 2> {
  IG_DECLARE_BOOTSTRAP_META(igShortMetaField)

 public:
  igShortMetaField() = default;
  explicit igShortMetaField(PoolAware tag) : igScalarMetaField(tag) {}
  igShortMetaField(const igShortMetaField&) = default;

  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;
};

// Parsed and printed with the signed short format, as the engine does.
class igUnsignedShortMetaField : public igScalarMetaField<igUnsignedShortMetaField, uint16_t, 2> {
  IG_DECLARE_BOOTSTRAP_META(igUnsignedShortMetaField)

 public:
  igUnsignedShortMetaField() = default;
  explicit igUnsignedShortMetaField(PoolAware tag) : igScalarMetaField(tag) {}
  igUnsignedShortMetaField(const igUnsignedShortMetaField&) = default;

  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;
};

class igIntMetaField : public igScalarMetaField<igIntMetaField, int32_t, 4> {
  IG_DECLARE_BOOTSTRAP_META(igIntMetaField)

 public:
  igIntMetaField() = default;
  explicit igIntMetaField(PoolAware tag) : igScalarMetaField(tag) {}
  igIntMetaField(const igIntMetaField&) = default;

  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;
};

class igUnsignedIntMetaField : public igScalarMetaField<igUnsignedIntMetaField, uint32_t, 4> {
  IG_DECLARE_BOOTSTRAP_META(igUnsignedIntMetaField)

 public:
  igUnsignedIntMetaField() = default;
  explicit igUnsignedIntMetaField(PoolAware tag) : igScalarMetaField(tag) {}
  igUnsignedIntMetaField(const igUnsignedIntMetaField&) = default;

  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;
};

class igLongMetaField : public igScalarMetaField<igLongMetaField, int64_t, 8> {
  IG_DECLARE_META(igLongMetaField)

 public:
  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;
};

// Parsed and printed with the signed long format, as the engine does.
class igUnsignedLongMetaField : public igScalarMetaField<igUnsignedLongMetaField, uint64_t, 8> {
  IG_DECLARE_BOOTSTRAP_META(igUnsignedLongMetaField)

 public:
  igUnsignedLongMetaField() = default;
  explicit igUnsignedLongMetaField(PoolAware tag) : igScalarMetaField(tag) {}
  igUnsignedLongMetaField(const igUnsignedLongMetaField&) = default;

  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;
};

// Printed with six decimals ("%f").
class igFloatMetaField : public igScalarMetaField<igFloatMetaField, float, 4> {
  IG_DECLARE_META(igFloatMetaField)

 public:
  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;
};

// Printed with six significant digits ("%g"), so printing and parsing again
// may lose precision.
class igDoubleMetaField : public igScalarMetaField<igDoubleMetaField, double, 8> {
  IG_DECLARE_META(igDoubleMetaField)

 public:
  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;
};

// --- Array kinds ------------------------------------------------------------------

class igBoolArrayMetaField : public igArrayMetaField<igBoolArrayMetaField, igBoolMetaField> {
  IG_DECLARE_META(igBoolArrayMetaField)
};

class igCharArrayMetaField : public igArrayMetaField<igCharArrayMetaField, igCharMetaField> {
  IG_DECLARE_META(igCharArrayMetaField)

 public:
  // Sizes the default block, then sets its byte at the index (below `_num`).
  void setDefaultElement(int index, int8_t value);
};

class igUnsignedCharArrayMetaField : public igArrayMetaField<igUnsignedCharArrayMetaField, igUnsignedCharMetaField> {
  IG_DECLARE_META(igUnsignedCharArrayMetaField)
};

class igShortArrayMetaField : public igArrayMetaField<igShortArrayMetaField, igShortMetaField> {
  IG_DECLARE_META(igShortArrayMetaField)
};

class igUnsignedShortArrayMetaField : public igArrayMetaField<igUnsignedShortArrayMetaField, igUnsignedShortMetaField> {
  IG_DECLARE_META(igUnsignedShortArrayMetaField)
};

class igIntArrayMetaField : public igArrayMetaField<igIntArrayMetaField, igIntMetaField> {
  IG_DECLARE_META(igIntArrayMetaField)
};

class igUnsignedIntArrayMetaField : public igArrayMetaField<igUnsignedIntArrayMetaField, igUnsignedIntMetaField> {
  IG_DECLARE_META(igUnsignedIntArrayMetaField)
};

class igLongArrayMetaField : public igArrayMetaField<igLongArrayMetaField, igLongMetaField> {
  IG_DECLARE_META(igLongArrayMetaField)
};

class igUnsignedLongArrayMetaField : public igArrayMetaField<igUnsignedLongArrayMetaField, igUnsignedLongMetaField> {
  IG_DECLARE_META(igUnsignedLongArrayMetaField)
};

class igFloatArrayMetaField : public igArrayMetaField<igFloatArrayMetaField, igFloatMetaField> {
  IG_DECLARE_META(igFloatArrayMetaField)
};

class igDoubleArrayMetaField : public igArrayMetaField<igDoubleArrayMetaField, igDoubleMetaField> {
  IG_DECLARE_META(igDoubleArrayMetaField)
};

// --- Virtual-function address ---------------------------------------------------

// A member holding the address of one of its object's virtual functions. The
// default is a byte offset into the object's virtual table; a reset stores
// the word found there. Otherwise a plain 32-bit word, "0x%08x" as text.
class igVirtualCFuncMetaField : public igMetaField {
  IG_DECLARE_META(igVirtualCFuncMetaField)

 public:
  unsigned short getSize() override { return 4; }
  int getAlignment() override { return 4; }
  void resetFromDefault(void* object) override;
  void resetFromDefaultBits(void* object) override;
  int fromString(void* memory, const char* text, igDirectory* context) override;
  igStringRef toString(void* memory, igDirectory* context) override;

  IG_DECLARE_TYPE_INSTANCE(igVirtualCFuncMetaField)
};

static_assert(sizeof(igIntMetaField) == sizeof(igMetaField), "scalar kinds add no member");
static_assert(sizeof(igLongArrayMetaField) == sizeof(igMetaField) + 4, "arrays add `_num` only");

}  // namespace Gap::Core
