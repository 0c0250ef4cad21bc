// The utils library's classes, for the tests of the registry as a whole.
#include <iterator>

#include "engine/utils/igMultiList.h"
#include "engine/utils/igObjectRefResolver.h"
#include "engine/utils/igObjectRegistryMap.h"
#include "engine/utils/igPSPPerformanceCounter.h"
#include "engine/utils/igRandomNumber.h"
#include "engine/utils/igStringRefResolver.h"
#include "engine/utils/igUnresolvedSymbol.h"
#include "engine/utils/igValueObjectLists.h"
#include "engine/utils/igValueObjects.h"
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Utils;

const igMetaGetter kUtilsClasses[] = {
    &igBoolObject::getClassMeta,
    &igBoolObjectList::getClassMeta,
    &igFieldRefResolver::getClassMeta,
    &igFloatObject::getClassMeta,
    &igFloatObjectList::getClassMeta,
    &igIntObject::getClassMeta,
    &igIntObjectList::getClassMeta,
    &igMersenneTwisterRandomNumber::getClassMeta,
    &igMultiList::getClassMeta,
    &igNonRefCountedBoolObjectList::getClassMeta,
    &igNonRefCountedFloatObjectList::getClassMeta,
    &igNonRefCountedIntObjectList::getClassMeta,
    &igNormalizedRandomNumber::getClassMeta,
    &igObjectRefResolver::getClassMeta,
    &igObjectRegistryMap::getClassMeta,
    &igPSPPerformanceCounter::getClassMeta,
    &igRandomNumber::getClassMeta,
    &igStringRefResolver::getClassMeta,
    &igTextFileResolver::getClassMeta,
    &igUnresolvedSymbol::getClassMeta,
    &igUnresolvedSymbolList::getClassMeta,
};

}  // namespace

igLibraryClasses igUtilsLibraryClasses() {
  return {"utils", kUtilsClasses, static_cast<int>(std::size(kUtilsClasses))};
}

}  // namespace Gap::Core::testing
