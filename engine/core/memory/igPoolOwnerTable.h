// The owner search without asking every pool: an ordered table of the arena
// pools' areas (raw ranges and arena blocks) tells which arenas can hold an
// address at all. Fixed-size and block pools claim only inside their raw
// range, so they are asked only about addresses there. Only those, and the
// pools of other kinds (whose claims follow their own rules), are asked,
// highest rank first, so the answer is the one the walk of the whole rank
// list gives.
//
// The table is rebuilt on first use after any change that can widen what a
// pool claims or reorder the rank list (`invalidate`); the rank list's entries
// it names are checked at every use, and areas that shrank only make the
// table ask a pool that then refuses.
#pragma once

#include <atomic>
#include <cstdint>

namespace Gap::Core {

class igMemoryPool;
struct igMemoryPoolList;

class igPoolOwnerTable {
 public:
  // Answers true with the owner of the address (null when no pool claims
  // it) when the table can decide; false when the caller must walk the rank
  // list (separate system blocks live, blocks have moved between arenas, the
  // table is being rebuilt or does not fit).
  static bool find(void* address, igMemoryPool** owner);
  // Whether `pool`, a plain arena, holds its place in the rank list with no
  // pool of another kind ranked above it that can claim `address`: none
  // that claims by a rule of its own, and no fixed-size or block pool whose
  // raw range holds the address. While arenas claim only within their own
  // areas, the owner of an address whose block header lies in one of the
  // pool's areas and names the pool is then the pool itself. Inline (in
  // igMemoryPool.h): igFree asks it on every call.
  static bool outranksOtherKinds(const igMemoryPool* pool, void* address);
  // Whether the pool claims addresses only inside its raw range
  // [_rawMemory, _rawMemory + _fixedSize): exactly a fixed-size or a block
  // pool.
  static bool claimsOnlyItsRange(const igMemoryPool* pool);
  // Whether the raw range of such a pool, as it is now, holds the address.
  // Inline (in igMemoryPool.h).
  static bool rangeHolds(const igMemoryPool* pool, void* address);
  // A pool that claims only inside its raw range, at its place in the rank
  // list. Its range is read as it is at each use.
  struct RangeHolder {
    int rank;
    const igMemoryPool* pool;
  };
  // Range holders kept apart; any more are asked as pools of other kinds.
  static constexpr int kRangeHolders = 8;
  // The range holders, highest rank first, and [low, high), the span of
  // their ranges as they were when the table was built: an address outside
  // it lies in none of them, without asking each. A range may shrink or
  // vanish without a rebuild; it grows or moves only through
  // setRawMemoryForPool, whose re-sort of the rank list marks the table
  // stale.
  struct RangeHolders {
    int count;
    uintptr_t low;
    uintptr_t high;
    RangeHolder holders[kRangeHolders];

    // Whether a range holder ranked above `rank` holds the address. Inline:
    // every free the Default pool's header answers asks it.
    [[gnu::always_inline]] bool above(int rank, void* address) const {
      const auto at = reinterpret_cast<uintptr_t>(address);
      if (at < low || at >= high) return false;
      for (int i = 0; i < count && holders[i].rank > rank; ++i)
        if (rangeHolds(holders[i].pool, address)) return true;
      return false;
    }
  };

  // Marks the table stale: a pool came or went, the rank list was reordered,
  // or an arena's areas grew. Call after the change.
  static void invalidate() { _generation.fetch_add(1, std::memory_order_acq_rel); }

 private:
  // What outranksOtherKinds reads without a call: the rank list (and its
  // length) the table was last built from, the highest rank of a pool of
  // another kind in it that claims by its own rule (-1 when none), and the
  // range holders, highest rank first.
  struct Ranking {
    const igMemoryPoolList* ranks;
    int count;
    int topOtherRank;
    RangeHolders ranges;
  };

  // As outranksOtherKinds, rebuilding a stale table first.
  static bool outranksOtherKindsAfterRefresh(const igMemoryPool* pool, void* address);
  // Counts the changes that make the table stale.
  static inline std::atomic<unsigned int> _generation{1};
  // The generation _ranking holds for; 0 while a rebuild runs or when the
  // table did not fit.
  static inline std::atomic<unsigned int> _rankingGeneration{0};
  static inline Ranking _ranking{};

  friend struct igPoolOwnerTableBuilder;
};

}  // namespace Gap::Core
