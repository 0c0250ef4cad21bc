// A list of images.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Gfx {

class igImageList : public Core::igObjectList {
  IG_DECLARE_META(igImageList)

 public:
  // igImage.
  Core::igMetaObject* getElementMeta() override;
};

}  // namespace Gap::Gfx
