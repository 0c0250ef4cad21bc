// Attributes that every instance of a shader class shares: made in the
// Static pool the first time an instance needs them and released, all
// together, when the class's last instance goes (or when the class asks).
#pragma once

#include <vector>

#include "engine/core/memory/igMemoryPoolContext.h"

namespace Gap::Attrs {
class igAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igShaderSharedAttrs {
 public:
  // A new attribute of class T in the Static pool, held by the set.
  template <class T>
  T* make() {
    T* attr = T::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleStatic));
    hold(attr);
    return attr;
  }
  // A new state attribute of class T (one with setEnabled) on the unit.
  template <class T>
  T* makeState(bool enabled, short unit = 0) {
    T* attr = make<T>();
    attr->setEnabled(enabled);
    if (unit != 0) attr->setUnitID(unit);
    return attr;
  }
  // True once the set made its attributes and until it lets them go.
  bool made() const { return _made; }
  void markMade() { _made = true; }
  // Releases every attribute held; the owner clears its pointers to them.
  void release();

 private:
  void hold(Attrs::igAttr* attr);

  std::vector<Attrs::igAttr*> _attrs;
  bool _made = false;
};

}  // namespace Gap::Sg
