// The base of the input managers: the devices it polls once per frame, and
// the input statistics (statistic group IG_STATISTIC_GROUP_DISPLAY).
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igEventProducerList;
class igStatisticDataList;

class igInterfaceManager : public igObject {
  IG_DECLARE_META(igInterfaceManager)

 public:
  igInterfaceManager() = default;

  // Statistic numbers of the input statistics, and the numbers the group
  // reserves.
  static constexpr int kUpdatesStatistic = 0;
  static constexpr int kUpdateTimeStatistic = 1;
  static constexpr int kControllerManagerUpdatesStatistic = 8;
  static constexpr int kControllerUpdatesStatistic = 10;
  static constexpr int kStatisticCount = 26;

  // Publishes the input statistics in the Core's statistics context (a
  // list made in the "Statistics" pool); nothing without a context. Runs
  // when the class registers; publishing again replaces the list.
  static void registerStatistics();
  // Drops the published list.
  static void unregisterStatistics();

  // Process-wide counters of the updates of interface managers and the
  // microseconds (statistics clock) they took.
  alignas(8) static int64_t _updateCount;
  alignas(8) static int64_t _updateTime;

  // Reflected field: the devices, created with the manager.
  igEventProducerList* _devices = nullptr;

 private:
  static igStatisticDataList* _statistics;
};

static_assert(sizeof(igInterfaceManager) == 12, "header and one field");

}  // namespace Gap::Core
