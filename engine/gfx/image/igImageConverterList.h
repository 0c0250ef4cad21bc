// A list of converters: the registry's list of one converter a format.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Gfx {

class igImageConverterList : public Core::igObjectList {
  IG_DECLARE_META(igImageConverterList)

 public:
  Core::igMetaObject* getElementMeta() override;
};

}  // namespace Gap::Gfx
