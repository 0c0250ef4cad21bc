#include "engine/core/memory/igPoolOwnerTable.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <typeinfo>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igBlockMemoryPool.h"
#include "engine/core/memory/igFixedSizeMemoryPool.h"
#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core {

namespace {

constexpr int kOwnerTableAreas = 1024;
constexpr int kOwnerTableAskers = 256;
constexpr int kOwnerTableCandidates = 16;

// An area of one arena: [start, end) holds the header word before any user
// pointer the arena can claim. reach is the largest end of this and all
// earlier areas (by start), so a backward scan knows when to stop.
struct OwnerArea {
  uintptr_t start;
  uintptr_t end;
  uintptr_t reach;
  int rank;
  igMemoryPool* pool;
};

// A pool that is always asked, an arena or a range holder to ask, at its
// place in the rank list.
struct OwnerAsker {
  int rank;
  igMemoryPool* pool;
  bool arena;
};

using RangeHolder = igPoolOwnerTable::RangeHolder;
using RangeHolders = igPoolOwnerTable::RangeHolders;

// The table lives in static storage that never moves: a reader racing a
// rebuild reads stale entries at worst, and the sequence number tells it to
// walk the list instead.
struct OwnerTableStore {
  OwnerArea areas[kOwnerTableAreas];
  OwnerAsker askers[kOwnerTableAskers];  // highest rank first
  RangeHolders ranges;
  int areaCount;
  int askerCount;
  // The highest rank of a pool that is always asked; -1 when none.
  int topAskerRank;
  const igMemoryPoolList* rankList;
  int rankCount;
  unsigned int generation;
  bool usable;
};

OwnerTableStore ownerTable;
// Odd while a rebuild runs.
std::atomic<unsigned int> ownerTableSequence{0};
std::mutex ownerTableBuild;
// The area that held the last address found: most frees come from the area
// of the one before.
std::atomic<int> lastArea{-1};

bool isPlainArena(igMemoryPool* pool) { return igArenaMemoryPool::isPlain(pool); }

// Fills the table from the rank list; false when it does not fit.
bool fillOwnerTable(const igMemoryPoolList* ranks) {
  OwnerTableStore& t = ownerTable;
  t.areaCount = 0;
  t.askerCount = 0;
  t.ranges.count = 0;
  t.ranges.low = UINTPTR_MAX;
  t.ranges.high = 0;
  for (int rank = ranks->count - 1; rank >= 0; --rank) {
    igMemoryPool* pool = ranks->data[rank];
    if (!pool) continue;
    if (igPoolOwnerTable::claimsOnlyItsRange(pool) && t.ranges.count < igPoolOwnerTable::kRangeHolders) {
      t.ranges.holders[t.ranges.count++] = {rank, pool};
      const auto raw = reinterpret_cast<uintptr_t>(pool->_rawMemory);
      if (raw && pool->_fixedSize) {
        // A range reaching the end of the address space ends there.
        const uintptr_t end = raw + pool->_fixedSize < raw ? UINTPTR_MAX : raw + pool->_fixedSize;
        t.ranges.low = std::min(t.ranges.low, raw);
        t.ranges.high = std::max(t.ranges.high, end);
      }
      continue;
    }
    if (!isPlainArena(pool)) {
      if (t.askerCount == kOwnerTableAskers) return false;
      t.askers[t.askerCount++] = {rank, pool, false};
      continue;
    }
    // The areas igArenaMemoryPool::ownArea looks in.
    const auto add = [&](uintptr_t start, uintptr_t end) {
      if (start >= end) return true;
      if (t.areaCount == kOwnerTableAreas) return false;
      t.areas[t.areaCount++] = {start, end, 0, rank, pool};
      return true;
    };
    const auto raw = reinterpret_cast<uintptr_t>(pool->_rawMemory);
    // A range reaching the end of the address space ends there.
    const uintptr_t rawEnd = raw + pool->_fixedSize < raw ? UINTPTR_MAX : raw + pool->_fixedSize;
    if (raw && !add(raw, rawEnd)) return false;
    const igArenaState* state = static_cast<igArenaMemoryPool*>(pool)->_arenaState;
    if (state && state->blockList) {
      for (int i = state->blockListCount - 2; i >= 0; i -= 2)
        if (!add(state->blockList[i], state->blockList[i + 1])) return false;
    }
  }
  t.topAskerRank = t.askerCount ? t.askers[0].rank : -1;
  std::sort(t.areas, t.areas + t.areaCount, [](const OwnerArea& a, const OwnerArea& b) { return a.start < b.start; });
  uintptr_t reach = 0;
  for (int i = 0; i < t.areaCount; ++i) {
    reach = std::max(reach, t.areas[i].end);
    t.areas[i].reach = reach;
  }
  return true;
}

}  // namespace

// The writer of what igPoolOwnerTable::outranksOtherKinds reads inline.
struct igPoolOwnerTableBuilder {
  static unsigned int generation() { return igPoolOwnerTable::_generation.load(std::memory_order_acquire); }
  static void withdrawRanking() {
    igPoolOwnerTable::_rankingGeneration.store(0, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
  }
  static void publishRanking(const igMemoryPoolList* ranks, int count, int topOtherRank, const RangeHolders& ranges,
                             unsigned int generation) {
    igPoolOwnerTable::Ranking& ranking = igPoolOwnerTable::_ranking;
    ranking.ranks = ranks;
    ranking.count = count;
    ranking.topOtherRank = topOtherRank;
    ranking.ranges = ranges;
    igPoolOwnerTable::_rankingGeneration.store(generation, std::memory_order_release);
  }
};

namespace {

// Rebuilds the table when stale; false when another thread is rebuilding it.
bool refreshOwnerTable(const igMemoryPoolList* ranks) {
  std::unique_lock<std::mutex> hold(ownerTableBuild, std::try_to_lock);
  if (!hold.owns_lock()) return false;
  const unsigned int generation = igPoolOwnerTableBuilder::generation();
  OwnerTableStore& t = ownerTable;
  if (t.generation == generation && t.rankList == ranks && t.rankCount == ranks->count) return true;
  igPoolOwnerTableBuilder::withdrawRanking();
  const unsigned int sequence = ownerTableSequence.load(std::memory_order_relaxed);
  ownerTableSequence.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  t.usable = fillOwnerTable(ranks);
  t.rankList = ranks;
  t.rankCount = ranks->count;
  t.generation = generation;
  ownerTableSequence.store(sequence + 2, std::memory_order_release);
  if (t.usable) igPoolOwnerTableBuilder::publishRanking(ranks, t.rankCount, t.topAskerRank, t.ranges, generation);
  return true;
}

}  // namespace

namespace {

// The table for the current rank list, rebuilt first when stale; false when
// it cannot answer (no rank list, being rebuilt, or it did not fit).
// `sequence` is the rebuild count to compare after reading it.
[[gnu::always_inline]] inline bool currentTable(const igMemoryPoolList** ranksOut, unsigned int* sequenceOut) {
  const igMemoryPoolList* ranks = igMemoryPool::getRankList();
  if (!ranks) return false;
  const OwnerTableStore& t = ownerTable;
  if (t.generation != igPoolOwnerTableBuilder::generation() || t.rankList != ranks || t.rankCount != ranks->count) {
    if (!refreshOwnerTable(ranks)) return false;
  }
  const unsigned int sequence = ownerTableSequence.load(std::memory_order_acquire);
  if ((sequence & 1) || !t.usable) return false;
  *ranksOut = ranks;
  *sequenceOut = sequence;
  return true;
}

}  // namespace

bool igPoolOwnerTable::claimsOnlyItsRange(const igMemoryPool* pool) {
  const std::type_info& kind = typeid(*pool);
  return kind == typeid(igFixedSizeMemoryPool) || kind == typeid(igBlockMemoryPool);
}

bool igPoolOwnerTable::outranksOtherKindsAfterRefresh(const igMemoryPool* pool, void* address) {
  const igMemoryPoolList* ranks;
  unsigned int sequence;
  if (!currentTable(&ranks, &sequence)) return false;
  const OwnerTableStore& t = ownerTable;
  const int rank = pool->_poolRankIndex;
  const bool above =
      rank > t.topAskerRank && rank < ranks->count && ranks->data[rank] == pool && !t.ranges.above(rank, address);
  std::atomic_thread_fence(std::memory_order_acquire);
  return above && ownerTableSequence.load(std::memory_order_relaxed) == sequence;
}

bool igPoolOwnerTable::find(void* address, igMemoryPool** owner) {
  // Arenas claim only within their own areas while no separate system block
  // lives and no block has moved between arenas.
  if (!igArenaMemoryPool::ownAreasBoundClaims()) return false;
  const igMemoryPoolList* ranks;
  unsigned int sequence;
  if (!currentTable(&ranks, &sequence)) return false;
  const OwnerTableStore& t = ownerTable;

  const auto at = reinterpret_cast<uintptr_t>(address);
  // Inside an area the block's header names its pool: an arena with no pool
  // of another kind ranked above it is the only one that can claim it.
  if (const int hint = lastArea.load(std::memory_order_relaxed); hint >= 0 && hint < t.areaCount && at >= 4) {
    const OwnerArea& area = t.areas[hint];
    auto* holder = static_cast<igArenaMemoryPool*>(area.pool);
    // The holder's live areas bound every read: the table's may have shrunk.
    const int index =
        at - 4 >= area.start && at - 4 < area.end && area.rank < ranks->count && ranks->data[area.rank] == holder
            ? holder->blockPoolIndexInOwnAreas(address)
            : -1;
    igMemoryPool* pool = index >= 0 ? igMemoryPool::getPoolByIndex(index) : nullptr;
    if (pool && pool->_isActive && isPlainArena(pool)) {
      const int rank = pool->_poolRankIndex;
      if (rank > t.topAskerRank && rank < ranks->count && ranks->data[rank] == pool && !t.ranges.above(rank, address) &&
          (pool == holder || static_cast<igArenaMemoryPool*>(pool)->containsInOwnAreas(address))) {
        std::atomic_thread_fence(std::memory_order_acquire);
        if (ownerTableSequence.load(std::memory_order_relaxed) != sequence) return false;
        *owner = pool;
        return true;
      }
    }
  }

  // The arenas whose areas hold the header word before the address, and the
  // range holders whose ranges hold the address.
  OwnerAsker candidates[kOwnerTableCandidates];
  int count = 0;
  if (at >= 4) {
    const uintptr_t header = at - 4;
    const OwnerArea* after = std::upper_bound(t.areas, t.areas + t.areaCount, header,
                                              [](uintptr_t x, const OwnerArea& a) { return x < a.start; });
    for (const OwnerArea* a = after; a != t.areas && (a - 1)->reach > header;) {
      --a;
      if (header < a->end) {
        if (count == kOwnerTableCandidates) return false;
        lastArea.store(static_cast<int>(a - t.areas), std::memory_order_relaxed);
        candidates[count++] = {a->rank, a->pool, true};
      }
    }
  }
  for (int i = 0; i < t.ranges.count; ++i) {
    const RangeHolder& holder = t.ranges.holders[i];
    if (!igPoolOwnerTable::rangeHolds(holder.pool, address)) continue;
    if (count == kOwnerTableCandidates) return false;
    candidates[count++] = {holder.rank, const_cast<igMemoryPool*>(holder.pool), false};
  }
  if (count > 1)
    std::sort(candidates, candidates + count, [](const OwnerAsker& a, const OwnerAsker& b) { return a.rank > b.rank; });

  // Those and the pools always asked, highest rank first, as the walk would.
  igMemoryPool* found = nullptr;
  int next = 0;
  int asker = 0;
  while (next < count || asker < t.askerCount) {
    const bool takeAsker = asker < t.askerCount && (next == count || t.askers[asker].rank > candidates[next].rank);
    const OwnerAsker& ask = takeAsker ? t.askers[asker++] : candidates[next++];
    if (ask.rank >= ranks->count || ranks->data[ask.rank] != ask.pool) return false;
    // An arena's contains() comes down to its own areas here.
    const bool claims =
        ask.pool->_isActive && (ask.arena ? static_cast<igArenaMemoryPool*>(ask.pool)->containsInOwnAreas(address)
                                          : ask.pool->contains(address));
    if (claims) {
      found = ask.pool;
      break;
    }
  }
  std::atomic_thread_fence(std::memory_order_acquire);
  if (ownerTableSequence.load(std::memory_order_relaxed) != sequence) return false;
  *owner = found;
  return true;
}

}  // namespace Gap::Core
