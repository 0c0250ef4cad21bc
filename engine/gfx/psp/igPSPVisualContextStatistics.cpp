// The 24 statistics the console's rendering context publishes in the GFX
// group of the Core's statistics context, and their counters.
#include <atomic>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igStatisticDataList.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

using namespace Core;

alignas(8) int64_t igPSPVisualContext::_statisticCounters[kStatisticIdCount] = {};
igBoolList* igPSPVisualContext::_statisticEnableFlags = nullptr;

namespace {

struct StatisticRow {
  int id;
  bool perFrame, msecs, additive;
};

// In publishing order.
constexpr StatisticRow kStatisticRows[] = {
    {4, false, false, true},    // frames ended
    {3, false, false, false},   // bytes of texture memory in use
    {0, true, false, true},     // vertices drawn
    {1, true, false, true},     // primitives drawn
    {60, true, false, true},    // vertices the software clipper produced
    {61, true, false, true},    // primitives sent to the software clipper
    {25, true, false, true},    // flushes that found dirty state
    {58, true, false, true},    // light group rebuilds
    {22, true, true, true},     // microseconds finish waited for the GE
    {23, true, true, true},     // microseconds in endScene
    {6, true, true, true},      // microseconds from beginScene to the end of endScene
    {2, true, false, true},     // texture binds
    {49, true, false, true},    // vertices of called render lists
    {50, true, false, true},    // primitives of called render lists
    {52, true, false, true},    // vertices drawn with an index array
    {51, true, false, true},    // vertices drawn with vertex blending on
    {10, true, false, true},    // draw batches
    {5, true, false, true},     // vertical blanks
    {16, true, false, true},    // display lists submitted
    {15, true, false, true},    // bytes of GE commands submitted
    {14, true, true, true},     // microseconds submit waited for the GE
    {31, false, false, false},  // FifoCallback records allocated
    {36, false, false, false},  // FifoList records allocated
    {39, false, false, false},  // bytes of FifoList buffers
};
static_assert(sizeof kStatisticRows / sizeof kStatisticRows[0] == 24);

}  // namespace

void igPSPVisualContext::registerStatistics() {
  igStatisticContext* statistics = igCoreState::getInstance() ? igCoreState::getInstance()->_statisticContext : nullptr;
  igMemoryPool* memoryPool =
      _statisticsMemoryPool ? _statisticsMemoryPool : igGetMemoryPool(kIGMemoryPoolHandleStatistics);
  igStatisticDataList* list = igStatisticDataList::instantiateFromPool(memoryPool);
  if (!list) return;
  constexpr int kRowCount = sizeof kStatisticRows / sizeof kStatisticRows[0];
  if (list->setCount(kRowCount) != 0) {
    list->release();
    return;
  }
  igStatisticData* entries = list->getElements();
  for (int i = 0; i < kRowCount; ++i) {
    const StatisticRow& row = kStatisticRows[i];
    entries[i] = igStatisticData{
        0, &_statisticCounters[row.id], IG_STATISTIC_GROUP_GFX, row.id, row.perFrame, row.msecs, row.additive};
  }
  if (statistics) statistics->setGroupStatistics(list, IG_STATISTIC_GROUP_GFX, kStatisticIdCount);
  igObject::releaseIfSet(_statisticContext);
  _statisticContext = list;  // takes over the list's reference
  igObject::releaseIfSet(_statisticEnableFlags);
  _statisticEnableFlags = statistics ? statistics->getGroupStateList(IG_STATISTIC_GROUP_GFX) : nullptr;
}

void igPSPVisualContext::releaseStatistics() {
  igObject::releaseIfSet(_statisticEnableFlags);
  _statisticEnableFlags = nullptr;
}

void igPSPVisualContext::addStatistic(int id, int64_t amount) {
  if (id < 0 || id >= kStatisticIdCount) return;
  // The vertical-blank handler and the GE callbacks count too.
  std::atomic_ref<int64_t>(_statisticCounters[id]).fetch_add(amount, std::memory_order_relaxed);
}

int64_t igPSPVisualContext::statisticValue(int id) {
  if (id < 0 || id >= kStatisticIdCount) return 0;
  return std::atomic_ref<int64_t>(_statisticCounters[id]).load(std::memory_order_relaxed);
}

bool igPSPVisualContext::statisticEnabled(int id) {
  if (!_statisticEnableFlags || id < 0 || id >= _statisticEnableFlags->getCount()) return false;
  return static_cast<const bool*>(_statisticEnableFlags->getData())[id];
}

}  // namespace Gap::Gfx
