/*
 * Lets a scene node act on the lights in its list, either moving them with a matrix or releasing
 * their resources. Both operations walk the list directly and tolerate a missing list and null
 * entries.
 */
#include "engine/sg/igLightSet.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igLightSet) = {
    IG_FIELD(igObjectRefMetaField, _lights).constructed().shallowCopy(igMetaField::kCopyShallow),
};
IG_DEFINE_META(igLightSet, igNode, .fields = &igLightSet::_fields, .libraryGuard = &igSgLibraryGuard)

int igLightSet::getDefaultFlags() { return kLightSetBelowFlag; }

void igLightSet::releaseResources() {
  if (!_lights) return;
  for (int i = 0; i < _lights->getCount(); ++i)
    if (auto* light = static_cast<Attrs::igLightAttr*>(_lights->get(i))) light->releaseResources();
}

// The light objects themselves are changed, with no check for duplicates, so a light listed twice
// is moved twice.
void igLightSet::applyTransform(const Math::igMatrix44f& matrix) {
  if (!_lights) return;
  for (int i = 0; i < _lights->getCount(); ++i) {
    auto* light = static_cast<Attrs::igLightAttr*>(_lights->get(i));
    if (!light) continue;
    // The result goes into a temporary and then through the light's setter, rather than straight
    // into its field.
    Math::igVec3f moved;
    Math::igVec3f::transformPoint(moved, light->_position, matrix);
    light->setPosition(moved);
    Math::igVec3f::transformVector(moved, light->_direction, matrix);
    light->setDirection(moved);
  }
}

}  // namespace Gap::Sg
