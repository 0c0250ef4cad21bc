/*
 * Reads scene-graph settings from the engine registry, with the caller's variable serving as both
 * default and result. The registry is looked up again on each read, so a read before the Core runs
 * fails and leaves the default in place. The light-state limit is cached after its first read and
 * serves as the stack count for light states.
 */
#include "engine/sg/igSgSettings.h"

#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"

namespace Gap::Sg {

Core::igRegistry* igSgRegistry() {
  Core::igCoreState* core = Core::igCoreState::getInstance();
  return core ? core->_registry : nullptr;
}

bool igReadSgSetting(const char* key, int& value, bool addIfMissing) {
  Core::igRegistry* registry = igSgRegistry();
  return registry && registry->getIntValue(kSgRegistrySection, key, value, value, addIfMissing);
}

bool igReadSgSetting(const char* key, bool& value, bool addIfMissing) {
  Core::igRegistry* registry = igSgRegistry();
  return registry && registry->getBoolValue(kSgRegistrySection, key, value, value, addIfMissing);
}

bool igReadSgSetting(const char* key, float& value, bool addIfMissing) {
  Core::igRegistry* registry = igSgRegistry();
  return registry && registry->getFloatValue(kSgRegistrySection, key, value, value, addIfMissing);
}

namespace {

constexpr int kDefaultMaxLightStateCount = 16;
// -1 until read.
int maxLightStateCount = -1;

}  // namespace

int getMaxLightStateCount() {
  // The first call settles the limit: made before the registry exists, it keeps 16 and later
  // registry values go unread.
  if (maxLightStateCount < 0) {
    int value = kDefaultMaxLightStateCount;
    igReadSgSetting("maxLightStateCount", value, true);
    // Negative values become 0, because a negative cache means unread and would repeat the lookup.
    maxLightStateCount = value < 0 ? 0 : value;
  }
  return maxLightStateCount;
}

int getAttrStackCount(Core::igMetaObject* attrClass) {
  if (!attrClass) return 0;
  if (attrClass == Attrs::igLightAttr::_Meta) return 1;
  if (attrClass == Attrs::igLightStateAttr::_Meta) return getMaxLightStateCount();
  return 0;
}

}  // namespace Gap::Sg
