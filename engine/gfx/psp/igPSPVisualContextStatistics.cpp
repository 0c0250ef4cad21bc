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

// Aligned to 8 bytes because addStatistic and statisticValue reach these elements through
// std::atomic_ref, which requires suitably aligned objects. The published list points straight at
// them, so they must stay where they are.
alignas(8) int64_t igPSPVisualContext::_statisticCounters[kStatisticIdCount] = {};
// Plain, non-atomic amounts under the same ids; publishStatistics moves them into the counters and
// sets them back to zero.
int64_t igPSPVisualContext::_pendingStatistics[kStatisticIdCount] = {};
// Null while there is no statistics context to ask; statisticEnabled then answers false for every
// id.
igBoolList* igPSPVisualContext::_statisticEnableFlags = nullptr;

namespace {

struct StatisticRow {
  int id;
  bool perFrame, msecs, additive;
};

// In publishing order.
using StatisticIds = igPSPVisualContext;
// The id in a row picks its counter, so the order of rows can change without moving a counter.
constexpr StatisticRow kStatisticRows[] = {
    {StatisticIds::kStatFramesEnded, false, false, true},
    {StatisticIds::kStatTextureBytes, false, false, false},
    {StatisticIds::kStatVertices, true, false, true},
    {StatisticIds::kStatPrimitives, true, false, true},
    {StatisticIds::kStatClipperVertices, true, false, true},
    {StatisticIds::kStatClipperPrimitives, true, false, true},
    {StatisticIds::kStatFlushes, true, false, true},
    {StatisticIds::kStatLightBuilds, true, false, true},
    {StatisticIds::kStatFinishWaitMicroseconds, true, true, true},
    {StatisticIds::kStatEndSceneMicroseconds, true, true, true},
    {StatisticIds::kStatFrameMicroseconds, true, true, true},
    {StatisticIds::kStatTextureBinds, true, false, true},
    {StatisticIds::kStatRenderListVertices, true, false, true},
    {StatisticIds::kStatRenderListPrimitives, true, false, true},
    {StatisticIds::kStatIndexedVertices, true, false, true},
    {StatisticIds::kStatBlendedVertices, true, false, true},
    {StatisticIds::kStatDrawBatches, true, false, true},
    {StatisticIds::kStatVerticalBlanks, true, false, true},
    {StatisticIds::kStatListsSubmitted, true, false, true},
    {StatisticIds::kStatSubmittedBytes, true, false, true},
    {StatisticIds::kStatSubmitWaitMicroseconds, true, true, true},
    {StatisticIds::kStatCallbackRecords, false, false, false},
    {StatisticIds::kStatFifoLists, false, false, false},
    {StatisticIds::kStatFifoBytes, false, false, false},
};
static_assert(sizeof kStatisticRows / sizeof kStatisticRows[0] == 24);

}  // namespace

// Builds the list of rows, hands it to the Core's statistics context if there is one, and keeps it
// in _statisticContext. The list is kept even when no Core context exists; only the enable flags
// are then null.
void igPSPVisualContext::registerStatistics() {
  igStatisticContext* statistics = igCoreState::getInstance() ? igCoreState::getInstance()->_statisticContext : nullptr;
  igMemoryPool* memoryPool =
      _statisticsMemoryPool ? _statisticsMemoryPool : igGetMemoryPool(kIGMemoryPoolHandleStatistics);
  igStatisticDataList* list = igStatisticDataList::instantiateFromPool(memoryPool);
  if (!list) return;
  constexpr int kRowCount = sizeof kStatisticRows / sizeof kStatisticRows[0];
  // A nonzero result is a failure. Returning here leaves the list and flags of an earlier
  // registration in place.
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
  // The old list is released only now, after the new one is filled and handed over.
  igObject::releaseIfSet(_statisticContext);
  _statisticContext = list;  // takes over the list's reference
  igObject::releaseIfSet(_statisticEnableFlags);
  _statisticEnableFlags = statistics ? statistics->getGroupStateList(IG_STATISTIC_GROUP_GFX) : nullptr;
}

// Drops only the enable flags. The counters go on counting, and the list stays in
// _statisticContext.
void igPSPVisualContext::releaseStatistics() {
  igObject::releaseIfSet(_statisticEnableFlags);
  _statisticEnableFlags = nullptr;
}

// Ids out of range are ignored. The amount may be negative: destroyTexture takes a texture's bytes
// off again this way. Relaxed order is enough because only the sum matters, not its order against
// other memory.
void igPSPVisualContext::addStatistic(int id, int64_t amount) {
  if (id < 0 || id >= kStatisticIdCount) return;
  // The vertical-blank handler and the GE callbacks count too.
  std::atomic_ref<int64_t>(_statisticCounters[id]).fetch_add(amount, std::memory_order_relaxed);
}

// Adding and clearing are separate steps on plain memory, so nothing may add to a pending entry
// between them or that amount is lost.
void igPSPVisualContext::publishStatistics() {
  for (int id = 0; id < kStatisticIdCount; ++id) {
    if (_pendingStatistics[id] == 0) continue;
    addStatistic(id, _pendingStatistics[id]);
    _pendingStatistics[id] = 0;
  }
}

// Publishes first, so the value includes amounts that were still pending.
int64_t igPSPVisualContext::statisticValue(int id) {
  if (id < 0 || id >= kStatisticIdCount) return 0;
  publishStatistics();
  return std::atomic_ref<int64_t>(_statisticCounters[id]).load(std::memory_order_relaxed);
}

// The bound is the list's own count, since the list comes from the statistics context and is not
// sized here.
bool igPSPVisualContext::statisticEnabled(int id) {
  if (!_statisticEnableFlags || id < 0 || id >= _statisticEnableFlags->getCount()) return false;
  return static_cast<const bool*>(_statisticEnableFlags->getData())[id];
}

}  // namespace Gap::Gfx
