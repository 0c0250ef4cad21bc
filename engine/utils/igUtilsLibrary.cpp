#include "engine/utils/igUtilsLibrary.h"

#include "engine/core/services/igRegistry.h"
#include "engine/utils/igMultiList.h"
#include "engine/utils/igObjectRefResolver.h"
#include "engine/utils/igObjectRegistryMap.h"
#include "engine/utils/igPSPPerformanceCounter.h"
#include "engine/utils/igRandomNumber.h"
#include "engine/utils/igStringRefResolver.h"
#include "engine/utils/igUnresolvedSymbol.h"
#include "engine/utils/igValueObjectLists.h"
#include "engine/utils/igValueObjects.h"

namespace Gap::Utils {

void igRegisterUtilsClasses() {
  // The library's fixed order; each registration registers its parent first
  // and does nothing once its class is complete.
  igPSPPerformanceCounter::registerClass();
  igNonRefCountedBoolObjectList::registerClass();
  igBoolObjectList::registerClass();
  igBoolObject::registerClass();
  igFieldRefResolver::registerClass();
  igNonRefCountedFloatObjectList::registerClass();
  igFloatObjectList::registerClass();
  igFloatObject::registerClass();
  igNonRefCountedIntObjectList::registerClass();
  igIntObjectList::registerClass();
  igIntObject::registerClass();
  igMersenneTwisterRandomNumber::registerClass();
  igMultiList::registerClass();
  igObjectRefResolver::registerClass();
  igObjectRegistryMap::registerClass();
  igUnresolvedSymbolList::registerClass();
  igUnresolvedSymbol::registerClass();
  igNormalizedRandomNumber::registerClass();
  igRandomNumber::registerClass();
  igStringRefResolver::registerClass();
  igTextFileResolver::registerClass();
}

bool igGetRegistryIntValue(Core::igRegistry* registry, int section, const char* key, int& value, int defaultValue,
                           bool addIfMissing) {
  return registry->getIntValue(section, key, value, defaultValue, addIfMissing);
}

bool igGetRegistryBoolValue(Core::igRegistry* registry, int section, const char* key, bool& value, bool defaultValue,
                            bool addIfMissing) {
  return registry->getBoolValue(section, key, value, defaultValue, addIfMissing);
}

}  // namespace Gap::Utils
