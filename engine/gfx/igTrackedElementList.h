// Tracked elements: which rendering-state value a shader tracks and where it
// goes, 12-byte records kept in a typed list and described to the object
// model by a compound field whose sub-fields are "which", "place" and "arg0".
#pragma once

#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igDataList.h"

namespace Gap::Gfx {

class igTrackedElementMetaField : public Core::igRecordMetaField<igTrackedElementMetaField, 12> {
  IG_DECLARE_META(igTrackedElementMetaField)

 public:
  static const SubField kSubFields[3];
};

class igTrackedElementList : public Core::igDataList {
  IG_DECLARE_META(igTrackedElementList)

 public:
  static constexpr int kElementSize = 12;

  int getElementSize() override;
  void trimMemory() override;
};

}  // namespace Gap::Gfx
