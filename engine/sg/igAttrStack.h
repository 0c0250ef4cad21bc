// The attribute stack of one attribute class: the top is the attribute in
// force during a drawing pass, `_default` when nothing is pushed.
#pragma once

#include "engine/core/object/igObjectList.h"
#include "engine/utils/igObjectStacks.h"

namespace Gap::Attrs {
class igAttr;
}

namespace Gap::Sg {

class igRenderPackage;

class igAttrStack : public Utils::igNonRefCountedObjectStack {
  IG_DECLARE_META(igAttrStack)

 public:
  // Called with the popped attribute and the manager's `_popProcData`.
  using PopFunction = void (*)(Attrs::igAttr* attr, void* data);

  static constexpr int kNoCachedOverride = -1;

  // The entry at `_cachedOverride` when set, else the top, else `_default`.
  Attrs::igAttr* getCurrent() const;

  Attrs::igAttr* _default;
  int _cachedOverride;
  PopFunction _popProc;
  bool _hasChangedFromLastIncrementalFlush;
  // Not counted.
  Attrs::igAttr* _lastIncrementalFlushedAttr;
  bool _hasChangedFromRoot;
  // Not counted.
  Attrs::igAttr* _lastFlushedAttr;
  // Not counted.
  igRenderPackage* _cachedRenderPackage;
};

class igAttrStackList : public Core::igObjectList {
  IG_DECLARE_META(igAttrStackList)

 public:
  // igAttrStack.
  Core::igMetaObject* getElementMeta() override;

  igAttrStack* getStack(int index) const { return static_cast<igAttrStack*>(get(index)); }
};

}  // namespace Gap::Sg
