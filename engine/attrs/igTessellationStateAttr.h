// Hardware tessellation on or off. This platform has no such switch: the
// attribute is loaded, saved and compared, applies and captures nothing and
// writes nothing into compiled display lists. Its registration also
// publishes the attribute library's statistics (once).
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igTessellationStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igTessellationStateAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  // Writes nothing and succeeds, in every compile mode.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  // 0: no record.
  int getRecordSize(Gfx::igVisualContext* context) override;

  virtual void setEnabled(bool enabled);

  bool _enabled;

 private:
  static void setupClass();
  static void initializeClass();
};

}  // namespace Gap::Attrs
