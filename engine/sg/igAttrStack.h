// The attribute stack of one attribute class: the top is the attribute in
// force during a drawing pass, `_default` when nothing is pushed.
#pragma once

#include "engine/attrs/igAttr.h"
#include "engine/core/object/igObjectList.h"
#include "engine/utils/igObjectStacks.h"

namespace Gap::Sg {

class igRenderPackage;

class igAttrStack : public Utils::igNonRefCountedObjectStack {
  IG_DECLARE_META(igAttrStack)

 public:
  // Called with the popped attribute and the manager's `_popProcData`.
  using PopFunction = void (*)(Attrs::igAttr* attr, void* data);

  static constexpr int kNoCachedOverride = -1;

  // The attribute in force: the override entry while one is set, else the
  // top, else `_default`. Inline: the drawing pass asks it per node.
  Attrs::igAttr* getCurrent() const {
    Core::igObject* const* entries = static_cast<Core::igObject* const*>(_data);
    if (_cachedOverride >= 0 && _cachedOverride < _count) return static_cast<Attrs::igAttr*>(entries[_cachedOverride]);
    if (_count > 0) return static_cast<Attrs::igAttr*>(entries[_count - 1]);
    return _default;
  }
  // Pushes without the call when the block has room.
  void pushFast(Attrs::igAttr* attr) {
    if (_count < _capacity)
      static_cast<Core::igObject**>(_data)[_count++] = attr;
    else
      push(attr);
  }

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
