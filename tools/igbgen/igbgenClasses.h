// The reference and string field kinds and the typed data lists, registered
// one by one: what files of reflected objects name, for programs that start
// only part of the Core (the IGB tools and the object-model tests).
#pragma once

#include "engine/core/object/igDataList.h"
#include "engine/core/object/igMemoryRefArrayMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igObjectRefArrayMetaField.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefArrayMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core::igbgen {

inline void registerFieldAndListClasses() {
  igRawRefMetaField::registerClass();
  igObjectRefMetaField::registerClass();
  igMemoryRefMetaField::registerClass();
  igRawRefArrayMetaField::registerClass();
  igObjectRefArrayMetaField::registerClass();
  igMemoryRefArrayMetaField::registerClass();
  igStringMetaField::registerClass();
  igDataList::registerClass();
  igBoolList::registerClass();
  igCharList::registerClass();
  igUnsignedCharList::registerClass();
  igShortList::registerClass();
  igUnsignedShortList::registerClass();
  igIntList::registerClass();
  igUnsignedIntList::registerClass();
  igFloatList::registerClass();
  igPointerList::registerClass();
  igLongList::registerClass();
  igUnsignedLongList::registerClass();
  igDoubleList::registerClass();
}

}  // namespace Gap::Core::igbgen
