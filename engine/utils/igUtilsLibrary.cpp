/*
 * Brings the library's classes into the reflection system and forwards two registry reads.
 * igRegisterUtilsClasses runs through a flat list of registerClass calls, each of which pulls in
 * its parent as needed, so a class may stand ahead of its base. The two accessors keep nothing
 * themselves: the registry passed in does the reading and, where asked, the adding.
 */
#include "engine/utils/igUtilsLibrary.h"

#include "engine/core/services/igRegistry.h"
#include "engine/utils/igCompression.h"
#include "engine/utils/igDataPump.h"
#include "engine/utils/igDataPumpInterface.h"
#include "engine/utils/igDataPumpSource.h"
#include "engine/utils/igFloatBinaryHeaps.h"
#include "engine/utils/igHistograms.h"
#include "engine/utils/igMatrixStack.h"
#include "engine/utils/igMultiList.h"
#include "engine/utils/igObjectRefResolver.h"
#include "engine/utils/igObjectRegistryMap.h"
#include "engine/utils/igObjectStacks.h"
#include "engine/utils/igPSPPerformanceCounter.h"
#include "engine/utils/igRandomNumber.h"
#include "engine/utils/igStacks.h"
#include "engine/utils/igStringRefResolver.h"
#include "engine/utils/igUnresolvedSymbol.h"
#include "engine/utils/igValueObjectLists.h"
#include "engine/utils/igValueObjects.h"

namespace Gap::Utils {

// Registering through a child reaches only its ancestors, so a class that is nobody's parent
// depends on its own line here.
void igRegisterUtilsClasses() {
  // The library's fixed order; each registration registers its parent first
  // and does nothing once its class is complete.
  igPSPPerformanceCounter::registerClass();
  igAdaptiveFloatHistogramBuilder::registerClass();
  // The uncounted and the counted list have different parents, so each needs its own line.
  igNonRefCountedBoolObjectList::registerClass();
  igBoolObjectList::registerClass();
  igBoolObject::registerClass();
  igCompression::registerClass();
  igDataPump::registerClass();
  igDataPumpBitMaskInterface::registerClass();
  igDataPumpBitMaskSource::registerClass();
  igDataPumpFloatLinearInterface::registerClass();
  igDataPumpFloatSource::registerClass();
  igDataPumpInfo::registerClass();
  igDataPumpInterface::registerClass();
  igDataPumpList::registerClass();
  igDataPumpManager::registerClass();
  igDataPumpSource::registerClass();
  igDataPumpVec3fLinearInterface::registerClass();
  igDataPumpVec3fSource::registerClass();
  igDataPumpVec4fBezierInterface::registerClass();
  igDataPumpVec4fLinearInterface::registerClass();
  igDataPumpVec4fSource::registerClass();
  igFieldRefResolver::registerClass();
  igFloatUnsignedIntBinaryHeap::registerClass();
  igFloatIntBinaryHeap::registerClass();
  igFloatObjectBinaryHeap::registerClass();
  igFloatBinaryHeap::registerClass();
  igFloatHistogram::registerClass();
  igNonRefCountedFloatObjectList::registerClass();
  igFloatObjectList::registerClass();
  igFloatObject::registerClass();
  igIntHistogram::registerClass();
  igNonRefCountedIntObjectList::registerClass();
  igIntObjectList::registerClass();
  igIntObject::registerClass();
  // Derives from igNonRefCountedObjectStack, so this call registers that class too; its own call
  // further down then finds it complete.
  igNonRefCountedMatrixObjectListStack::registerClass();
  igNonRefCountedMatrixObjectList::registerClass();
  igMatrixObjectList::registerClass();
  igMatrixObject::registerClass();
  igMatrixStack::registerClass();
  igMeanAndStandardDeviation::registerClass();
  // Pulls in its abstract parent igRandomNumber, whose own line comes later and does nothing by
  // then.
  igMersenneTwisterRandomNumber::registerClass();
  igMultiList::registerClass();
  igNonRefCountedObjectStack::registerClass();
  igNonUniformIntHistogram::registerClass();
  igObjectRefResolver::registerClass();
  igObjectRegistryMap::registerClass();
  igUnresolvedSymbolList::registerClass();
  igUnresolvedSymbol::registerClass();
  igObjectStack::registerClass();
  igNormalizedRandomNumber::registerClass();
  igRandomNumber::registerClass();
  igStringRefResolver::registerClass();
  igHistogramBase::registerClass();
  igTextFileResolver::registerClass();
  // The value stacks name igDataList as their parent: the igValueStack template between them
  // declares no meta object, so no line registers it.
  igLongStack::registerClass();
  igUnsignedLongStack::registerClass();
  igDoubleStack::registerClass();
  igUnsignedCharStack::registerClass();
  igIntStack::registerClass();
  igNonRefCountedVec3fObjectList::registerClass();
  igVec3fObjectList::registerClass();
  igVec3fObject::registerClass();
  igNonRefCountedVec4fObjectList::registerClass();
  igVec4fObjectList::registerClass();
  igVec4fObject::registerClass();
  igVolumeListStack::registerClass();
  igVolumeStack::registerClass();
}

bool igGetRegistryIntValue(Core::igRegistry* registry, int section, const char* key, int& value, int defaultValue,
                           bool addIfMissing) {
  // `value` is a reference handed straight on, so whatever is written to it is the registry's
  // doing, as is the result.
  return registry->getIntValue(section, key, value, defaultValue, addIfMissing);
}

bool igGetRegistryBoolValue(Core::igRegistry* registry, int section, const char* key, bool& value, bool defaultValue,
                            bool addIfMissing) {
  return registry->getBoolValue(section, key, value, defaultValue, addIfMissing);
}

}  // namespace Gap::Utils
