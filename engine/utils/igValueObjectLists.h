// Object lists of value objects: the igObjectList forms count a reference
// to each element, the igNonRefCountedObjectList forms hold plain pointers.
#pragma once

#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Utils {

// The list's reference keeps an element alive after its other holders let go.
class igIntObjectList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igIntObjectList)
};
class igFloatObjectList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igFloatObjectList)
};
class igBoolObjectList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igBoolObjectList)
};

class igVec3fObjectList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igVec3fObjectList)
};
class igVec4fObjectList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igVec4fObjectList)
};
// The elements are pointers, so the 16-byte alignment of the matrix in igMatrixObject puts no
// demand on the list's own block.
class igMatrixObjectList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igMatrixObjectList)
};

// With no reference of its own, the list depends on another holder to keep each element alive; a
// pointer left in after the last release dangles.
class igNonRefCountedIntObjectList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_OBJECT_LIST(igNonRefCountedIntObjectList)
};
class igNonRefCountedFloatObjectList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_OBJECT_LIST(igNonRefCountedFloatObjectList)
};
class igNonRefCountedBoolObjectList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_OBJECT_LIST(igNonRefCountedBoolObjectList)
};
class igNonRefCountedVec3fObjectList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_OBJECT_LIST(igNonRefCountedVec3fObjectList)
};
class igNonRefCountedVec4fObjectList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_OBJECT_LIST(igNonRefCountedVec4fObjectList)
};
// igNonRefCountedMatrixObjectListStack is made to hold these lists, uncounted as well, so neither
// the stack nor the list keeps a matrix object alive.
class igNonRefCountedMatrixObjectList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_OBJECT_LIST(igNonRefCountedMatrixObjectList)
};

}  // namespace Gap::Utils
