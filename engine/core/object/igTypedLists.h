// The typed data lists: each names its element type (the element field's
// type instance in its own copy of `_data`), answers its element size and
// gives spare capacity back when trimmed. The NoClean variants keep their
// capacity.
#pragma once

#include "engine/core/object/igDataList.h"

namespace Gap::Core {

// Elements: bool (1 byte).
class igBoolList : public igDataList {
  IG_DECLARE_META(igBoolList)

 public:
  static constexpr int kElementSize = 1;

  void trimMemory() override;
  int getElementSize() override;
};

// Elements: signed 8-bit integers (1 byte).
class igCharList : public igDataList {
  IG_DECLARE_META(igCharList)

 public:
  static constexpr int kElementSize = 1;

  void trimMemory() override;
  int getElementSize() override;
};

// Elements: unsigned 8-bit integers (1 byte).
class igUnsignedCharList : public igDataList {
  IG_DECLARE_META(igUnsignedCharList)

 public:
  static constexpr int kElementSize = 1;

  void trimMemory() override;
  int getElementSize() override;
};

// Elements: signed 16-bit integers (2 bytes).
class igShortList : public igDataList {
  IG_DECLARE_META(igShortList)

 public:
  static constexpr int kElementSize = 2;

  void trimMemory() override;
  int getElementSize() override;
};

// Elements: unsigned 16-bit integers (2 bytes).
class igUnsignedShortList : public igDataList {
  IG_DECLARE_META(igUnsignedShortList)

 public:
  static constexpr int kElementSize = 2;

  void trimMemory() override;
  int getElementSize() override;
};

// Elements: signed 32-bit integers (4 bytes).
class igIntList : public igDataList {
  IG_DECLARE_META(igIntList)

 public:
  static constexpr int kElementSize = 4;

  void trimMemory() override;
  int getElementSize() override;
};

// Elements: unsigned 32-bit integers (4 bytes).
class igUnsignedIntList : public igDataList {
  IG_DECLARE_META(igUnsignedIntList)

 public:
  static constexpr int kElementSize = 4;

  void trimMemory() override;
  int getElementSize() override;

  using igDataList::setCount;
  // setCount for 4-byte elements; a negative count is ignored.
  int setCount(int n);
  // The first index >= start whose element equals the value, or -1.
  int find(unsigned int value, int start) const;
};

// Elements: single-precision floats (4 bytes).
class igFloatList : public igDataList {
  IG_DECLARE_META(igFloatList)

 public:
  static constexpr int kElementSize = 4;

  void trimMemory() override;
  int getElementSize() override;
};

// Elements: untyped addresses, never counted (4 bytes).
class igPointerList : public igDataList {
  IG_DECLARE_META(igPointerList)

 public:
  static constexpr int kElementSize = 4;

  void trimMemory() override;
  int getElementSize() override;
};

// Elements: signed 64-bit integers (8 bytes).
class igLongList : public igDataList {
  IG_DECLARE_META(igLongList)

 public:
  static constexpr int kElementSize = 8;

  void trimMemory() override;
  int getElementSize() override;
};

// Elements: unsigned 64-bit integers (8 bytes).
class igUnsignedLongList : public igDataList {
  IG_DECLARE_META(igUnsignedLongList)

 public:
  static constexpr int kElementSize = 8;

  void trimMemory() override;
  int getElementSize() override;
};

// Elements: double-precision floats (8 bytes).
class igDoubleList : public igDataList {
  IG_DECLARE_META(igDoubleList)

 public:
  static constexpr int kElementSize = 8;

  void trimMemory() override;
  int getElementSize() override;
};

class igCharListNoClean : public igCharList {
  IG_DECLARE_META(igCharListNoClean)

 public:
  // Keeps the capacity.
  void trimMemory() override;
};

class igIntListNoClean : public igIntList {
  IG_DECLARE_META(igIntListNoClean)

 public:
  // Keeps the capacity.
  void trimMemory() override;
};

class igUnsignedIntListNoClean : public igUnsignedIntList {
  IG_DECLARE_META(igUnsignedIntListNoClean)

 public:
  // Keeps the capacity.
  void trimMemory() override;
};

}  // namespace Gap::Core
