// Drives the rendering context's culling volumes: pushes a list of bounding
// volumes before a group of draws, pops it after them, or sets a list for
// the next draw only. Only the console context culls; on another context the
// attribute does nothing.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Core {
class igMetaEnum;
}  // namespace Gap::Core

namespace Gap::Math {
class igVolumeList;
}  // namespace Gap::Math

namespace Gap::Attrs {

enum IG_VOLUME_LIST_ATTR_TYPE : int {
  IG_VOLUME_LIST_ATTR_PUSH = 0,
  IG_VOLUME_LIST_ATTR_POP = 1,
  IG_VOLUME_LIST_ATTR_SET = 2,
};

class igVolumeListAttr : public igVisualAttribute {
  IG_DECLARE_META(igVolumeListAttr)

 public:
  static Core::igMetaEnum* getIG_VOLUME_LIST_ATTR_TYPEMetaEnum();

  // By `_type`: push, pop or set `_volumeList`; any other value nothing.
  void apply(Gfx::igVisualContext* context) override;
  // The context's current volume list (counted); null when it has none.
  void capture(Gfx::igVisualContext* context) override;
  void configure(Gfx::igVisualContext*) override {}
  // A pointer record in every mode: replay changes the volume state by
  // applying the attribute.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  IG_VOLUME_LIST_ATTR_TYPE _type;
  Math::igVolumeList* _volumeList;
};

}  // namespace Gap::Attrs
