#include "engine/sg/igSgSettings.h"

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

}  // namespace Gap::Sg
