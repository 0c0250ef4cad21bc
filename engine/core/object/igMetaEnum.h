// The names of one enumerated type: its enumerators' names and values in
// declaration order, looked up linearly (the first match wins both ways).
// Each enumerated type builds its meta enum once, in its getter, and hands it
// to the Core, which keeps every meta enum for its whole life.
#pragma once

#include <span>

#include "engine/core/object/igMetaEnumRow.h"
#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igIntList;
class igStringRefList;

class igMetaEnum : public igObject {
  IG_DECLARE_META(igMetaEnum)

 public:
  // A new enum in the MetaData pool named `name`, with one enumerator per
  // row, in row order (names interned, a null name stays null); the Core
  // keeps it. Rows list the enumerators in declaration order:
  //   const igMetaEnumRow rows[] = {
  //       IG_ENUMERATOR(kRead),
  //       IG_ENUMERATOR(kWrite),
  //   };
  //   modes = igMetaEnum::create("MODE", rows);
  static igMetaEnum* create(const char* name, std::span<const igMetaEnumRow> rows);

  // 0 and the value of the first enumerator named `name`; 1 (value
  // unchanged) when none is.
  int getValue(const char* name, int* value) const;
  // The first enumerator name with the value (counted), or null.
  igStringRef getName(int value) const;
  int getCount() const;
  // The index-th name (counted); null outside the enumerators.
  igStringRef getNameByIndex(int index) const;
  // The index-th value; 0 outside the enumerators.
  int getValueByIndex(int index) const;
  // The first index with that name or value; -1 when none.
  int indexOfName(const char* name) const;
  int indexOfValue(int value) const;

  // Reflected fields, in registration order.
  igStringRef _name;
  igStringRefList* _names = nullptr;
  igIntList* _values = nullptr;

 private:
  const igStringRef* names() const;
  const int* values() const;
  int valueCount() const;
};

static_assert(sizeof(igMetaEnum) == 20, "header and three fields");

}  // namespace Gap::Core
