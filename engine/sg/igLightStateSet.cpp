/*
 * Finds which light is switched on for a node by climbing the scene graph, and releases the
 * resources of the light states a set holds. The search reads only the sets' lists and changes
 * nothing.
 */
#include "engine/sg/igLightStateSet.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igLightStateSet) = {
    IG_FIELD(igObjectRefMetaField, _lightEnables).constructed().shallowCopy(igMetaField::kCopyShallow),
};
IG_DEFINE_META(igLightStateSet, igGroup, .fields = &igLightStateSet::_fields, .libraryGuard = &igSgLibraryGuard)

void igLightStateSet::releaseResources() {
  if (!_lightEnables) return;
  for (int i = 0; i < _lightEnables->getCount(); ++i)
    if (auto* state = static_cast<Attrs::igLightStateAttr*>(_lightEnables->get(i))) state->releaseResources();
}

Attrs::igLightAttr* igLightStateSet::findEnabledLight(igNode* node) {
  while (node) {
    // A set with no enabled state that has a light does not end the search; the climb goes on
    // above it.
    if (node->isOfType(_Meta)) {
      Attrs::igLightStateAttrList* states = static_cast<igLightStateSet*>(node)->_lightEnables;
      for (int i = 0; states && i < states->getCount(); ++i) {
        auto* state = static_cast<Attrs::igLightStateAttr*>(states->get(i));
        if (state && state->_enabled && state->_light) return state->_light;
      }
    }
    // Only parent 0 is followed, so a set reachable only through another parent of a shared node
    // is not found.
    node = node->getParentCount() > 0 ? node->getParent(0) : nullptr;
  }
  return nullptr;
}

}  // namespace Gap::Sg
