// The utils library's classes, for the tests of the registry as a whole.
#include <iterator>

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
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Utils;

// Each entry is the address of a class's static getClassMeta, not its result, so building the
// table calls none of them; a getter runs only when someone calls through its entry. Naming the
// member needs the class definition, so a class added here also needs its header among the
// includes above. The entries stand in alphabetical order, and the length is taken from the array
// itself, so a new line needs no count adjusted by hand.
const igMetaGetter kUtilsClasses[] = {
    &igAdaptiveFloatHistogramBuilder::getClassMeta,
    &igBoolObject::getClassMeta,
    &igBoolObjectList::getClassMeta,
    &igCompression::getClassMeta,
    &igDataPump::getClassMeta,
    &igDataPumpBitMaskInterface::getClassMeta,
    &igDataPumpBitMaskSource::getClassMeta,
    &igDataPumpFloatLinearInterface::getClassMeta,
    &igDataPumpFloatSource::getClassMeta,
    &igDataPumpInfo::getClassMeta,
    &igDataPumpInterface::getClassMeta,
    &igDataPumpList::getClassMeta,
    &igDataPumpManager::getClassMeta,
    &igDataPumpSource::getClassMeta,
    &igDataPumpVec3fLinearInterface::getClassMeta,
    &igDataPumpVec3fSource::getClassMeta,
    &igDataPumpVec4fBezierInterface::getClassMeta,
    &igDataPumpVec4fLinearInterface::getClassMeta,
    &igDataPumpVec4fSource::getClassMeta,
    &igDoubleStack::getClassMeta,
    &igFieldRefResolver::getClassMeta,
    &igFloatBinaryHeap::getClassMeta,
    &igFloatHistogram::getClassMeta,
    &igFloatIntBinaryHeap::getClassMeta,
    &igFloatObject::getClassMeta,
    &igFloatObjectBinaryHeap::getClassMeta,
    &igFloatObjectList::getClassMeta,
    &igFloatUnsignedIntBinaryHeap::getClassMeta,
    &igHistogramBase::getClassMeta,
    &igIntHistogram::getClassMeta,
    &igIntObject::getClassMeta,
    &igIntObjectList::getClassMeta,
    &igIntStack::getClassMeta,
    &igLongStack::getClassMeta,
    &igMatrixObject::getClassMeta,
    &igMatrixObjectList::getClassMeta,
    &igMatrixStack::getClassMeta,
    &igMeanAndStandardDeviation::getClassMeta,
    &igMersenneTwisterRandomNumber::getClassMeta,
    &igMultiList::getClassMeta,
    &igNonRefCountedBoolObjectList::getClassMeta,
    &igNonRefCountedFloatObjectList::getClassMeta,
    &igNonRefCountedIntObjectList::getClassMeta,
    &igNonRefCountedMatrixObjectList::getClassMeta,
    &igNonRefCountedMatrixObjectListStack::getClassMeta,
    &igNonRefCountedObjectStack::getClassMeta,
    &igNonRefCountedVec3fObjectList::getClassMeta,
    &igNonRefCountedVec4fObjectList::getClassMeta,
    &igNonUniformIntHistogram::getClassMeta,
    &igNormalizedRandomNumber::getClassMeta,
    &igObjectRefResolver::getClassMeta,
    &igObjectRegistryMap::getClassMeta,
    &igObjectStack::getClassMeta,
    &igPSPPerformanceCounter::getClassMeta,
    &igRandomNumber::getClassMeta,
    &igStringRefResolver::getClassMeta,
    &igTextFileResolver::getClassMeta,
    &igUnresolvedSymbol::getClassMeta,
    &igUnresolvedSymbolList::getClassMeta,
    &igUnsignedCharStack::getClassMeta,
    &igUnsignedLongStack::getClassMeta,
    &igVec3fObject::getClassMeta,
    &igVec3fObjectList::getClassMeta,
    &igVec4fObject::getClassMeta,
    &igVec4fObjectList::getClassMeta,
    &igVolumeListStack::getClassMeta,
    &igVolumeStack::getClassMeta,
};

}  // namespace

// Bundles the library's name, the table and the table's length into one value. The result borrows
// the table and does not copy it: the pointer refers to an array with static storage, so it stays
// valid after the return, and the caller has nothing to free. The table is in an unnamed
// namespace, which makes this function the way other files reach it.
igLibraryClasses igUtilsLibraryClasses() {
  // std::size reads the length from the array's type, so the count cannot drift from the table:
  // the 67 getters above give 67, and one more line gives 68. The cast turns the unsigned size
  // into the int that is passed on.
  return {"utils", kUtilsClasses, static_cast<int>(std::size(kUtilsClasses))};
}

}  // namespace Gap::Core::testing
