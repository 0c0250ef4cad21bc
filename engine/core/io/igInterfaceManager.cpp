/*
 * Registers the abstract base of the input managers and publishes four input counters to the
 * Core's statistics context. The published entries point at the process-wide counters, so code
 * that counts only adds to them and need not call anything here. The class keeps its own reference
 * to the published list so that it can be replaced or dropped later.
 */
#include "engine/core/io/igInterfaceManager.h"

#include "engine/core/io/igControllerManager.h"
#include "engine/core/io/igEventProducerList.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igStatisticDataList.h"

namespace Gap::Core {

IG_FIELDS(igInterfaceManager) = {
    IG_FIELD(igObjectRefMetaField, _devices).constructed(),
};

IG_DEFINE_META(igInterfaceManager, igObject, .abstract = true, .runTimeOnly = true,
               .fields = &igInterfaceManager::_fields, .initializer = &igInterfaceManager::registerStatistics,
               .libraryGuard = &igCoreLibraryGuard)

alignas(8) int64_t igInterfaceManager::_updateCount = 0;
alignas(8) int64_t igInterfaceManager::_updateTime = 0;
igStatisticDataList* igInterfaceManager::_statistics = nullptr;

void igInterfaceManager::registerStatistics() {
  igCoreState* state = igCoreState::getInstance();
  igStatisticContext* context = state ? state->_statisticContext : nullptr;
  // Without a context a list published earlier stays as it is.
  if (!context) return;
  igStatisticDataList* list = igStatisticDataList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatistics));
  if (!list) return;
  if (list->setCount(4) != 0) {
    list->release();
    return;
  }
  igStatisticData* entries = list->getElements();
  const IG_STATISTIC_GROUP group = IG_STATISTIC_GROUP_DISPLAY;
  // Each entry carries its own statistic number, so four entries can stand for numbers 0, 1, 8 and
  // 10 of the 26 the group reserves.
  entries[0] = {0, &_updateCount, group, kUpdatesStatistic, true, false, true};
  entries[1] = {0, &_updateTime, group, kUpdateTimeStatistic, true, true, true};
  entries[2] = {0, &igControllerManager::_updateCount, group, kControllerManagerUpdatesStatistic, true, false, true};
  entries[3] = {0, igControllerManager::_controllerUpdateCounts, group, kControllerUpdatesStatistic, true, false, true};
  context->setGroupStatistics(list, group, kStatisticCount);
  // The previous list is let go only after the context has been given the new one.
  unregisterStatistics();
  _statistics = list;
}

void igInterfaceManager::unregisterStatistics() {
  igObject::releaseIfSet(_statistics);
  _statistics = nullptr;
}

}  // namespace Gap::Core
