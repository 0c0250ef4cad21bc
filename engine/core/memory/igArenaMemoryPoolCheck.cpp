// Heap checks, the arena block list, trimming and block walks of the arena
// pool, with their numbered messages.
#include <cstring>

#include "engine/core/memory/igArenaBlock.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igPoolOwnerTable.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

using B = igArenaBlock;

// Finds and reports damage in a heap made of one or more arenas, gives wholly free arenas and
// spare top pages back to the system, and visits blocks for printing. The per-block checks rest on
// a layout where a block's in-use state is a bit in the header of the block after it, and a free
// block repeats its length in its last word. Those checks return true for a problem, while
// walkArenaBlock returns true for a walk that reached the end. All of it works on _arenaState. The
// public entry points take the lock, and the helpers expect it to be held.
constexpr const char* kClassName = "igArenaMemoryPool";

// Divides rather than masks, so unit need not be a power of two, but it must not be zero. With a
// unit of 4096, 5000 becomes 8192 and 0 stays 0. trimArenaBlock relies on the zero case to see
// that no presize is set.
uint64_t roundUp64(uint64_t value, uint64_t unit) { return (value + unit - 1) / unit * unit; }

// An unlisted code gives an empty string, not null, so the result can go straight into a %s.
const char* codeText(int code) {
  switch (code) {
    case 3:
      return "(E3) Below used address range";
    case 4:
      return "(E4) Above used address range";
    case 5:
      return "(E5) Block size less than";
    case 6:
      return "(E6) Corrupted header";
    case 10:
      return "(E10) Corrupted header";
    case 11:
      return "(E11) This block should be marked as free but it's not.";
    case 12:
      return "(E12) Corrupted header";
    case 13:
      return "(E13) Chunk size not aligned";
    case 14:
      return "(E14) Misaligned, possibly corrupted header.";
    case 15:
      return "(E15) Footer size doesn't match, possible corruption";
    case 16:
      return "(E16) Block may be corrupted - not consolidated.";
    case 17:
      return "(E17) Subsequent block may be corrupted - not consolidated.";
    case 18:
      return "(E18) Corrupted free list forward link.";
    case 19:
      return "(E19) Corrupted free list back link.";
    case 20:
      return "(E20) Invalid marker size, possible corruption";
    case 21:
      return "(E21) This block should be marked as in use but it's not.";
    case 22:
      return "(E22) Corrupted free list.";
    case 23:
      return "(E23) This block should be marked as in use but it's not.";
    case 24:
      return "(E24) Block size too small, possible corruption";
    case 25:
      return "(E25) Below used address range";
    case 26:
      return "(E26) Above used address range";
    case 27:
      return "(E27) Block size less than";
    case 28:
      return "(E28) Corrupted header";
    case 32:
      return "(E32) Corrupted header";
    case 33:
      return "(E33) Block size too small - possible corruption";
    case 34:
      return "(E34) Block not aligned properly";
    case 35:
      return "(E35) Block size bad - possible corruption";
    case 36:
      return "(E36) Block size bad - possible corruption";
    case 37:
      return "(E37) Corrupted header";
    case 38:
      return "(E38) Corrupted control structure - page size bad.";
    case 39:
      return "(E39) Corrupted control structure - bad _maxFastBinSize.";
    case 40:
      return "(E40) Corrupted control structure - all bins past _maxFastBinSize are not empty.";
    case 41:
      return "(E41) Corrupted control structure - chunk doesn't belong in this bin.";
    case 42:
      return "(E42) Corrupted control structure - expected some fast chunks.";
    case 43:
      return "(E43) Corrupted control structure - not expecting any fast chunks.";
    case 44:
      return "(E44) Corrupted control structure - bin should have been empty.";
    case 45:
      return "(E45) Corrupted control structure - bin used bit should have been set.";
    case 46:
      return "(E46) Corrupted block or free block list - bin block wrong size.";
    case 47:
      return "(E47) Corrupted block or free block list - bad links or block size.";
    case 59:
      return "(E59) Corrupted control structure.";
    case 60:
      return "(E60) Corrupted block header.";
    case 64:
      return "(E64) Corrupted block.";
    case 65:
      return "(E65) Software error - unexpected block size.";
    case 96:
      return "(E96) Corrupted free block link in block.";
    default:
      return "";
  }
}

// These block reports go out without the statistics block in front.
bool withoutStatistics(int code) {
  switch (code) {
    case 11:
    case 17:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 27:
    case 32:
    case 37:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- report forms

void igArenaMemoryPool::reportBlock(int code, uintptr_t block) {
  // Only prints. The caller has to set its own problem flag, because at a silent message level
  // this returns without a trace.
  if (_messageLevel <= kNoMessages) return;
  const char* format = "%s(name %s)(index %d): Invalid or corrupted block at %p - %s";
  if (withoutStatistics(code)) {
    igReportError(format, kClassName, _poolName, _poolIndex, reinterpret_cast<void*>(block), codeText(code));
  } else {
    reportError(format, kClassName, _poolName, _poolIndex, reinterpret_cast<void*>(block), codeText(code));
  }
}

// Like reportBlock, with one more number that is printed as a pointer. Depending on the code it is
// a limit the block broke or the block's own length.
void igArenaMemoryPool::reportBlockValue(int code, uintptr_t block, uintptr_t value) {
  if (_messageLevel <= kNoMessages) return;
  const char* format = "%s(name %s)(index %d): Invalid or corrupted block at %p - %s: %p";
  if (withoutStatistics(code)) {
    igReportError(format, kClassName, _poolName, _poolIndex, reinterpret_cast<void*>(block), codeText(code),
                  reinterpret_cast<void*>(value));
  } else {
    reportError(format, kClassName, _poolName, _poolIndex, reinterpret_cast<void*>(block), codeText(code),
                reinterpret_cast<void*>(value));
  }
}

void igArenaMemoryPool::reportStructure(int code) {
  reportError("%s(name %s)(index %d): %s", kClassName, _poolName, _poolIndex, codeText(code));
}

void igArenaMemoryPool::reportSuspect(const char* label, uintptr_t block) {
  reportError("%s(name %s)(index %d):  %s - Possibly corrupt memory block at: %p", kClassName, _poolName, _poolIndex,
              label, reinterpret_cast<void*>(block));
}

// ---------------------------------------------------------------- per-block checks

bool igArenaMemoryPool::checkGeneral(uintptr_t block, uint32_t length, bool isTop) {
  bool problem = false;
  if (B::isExtended(block) && (B::third(block) & B::kThirdBadBit)) {
    reportBlock(10, block);
    problem = true;
  }
  if (isTop) {
    if (length < roundedSmallest()) {
      reportBlockValue(5, block, roundedSmallest());
      problem = true;
    }
    // The block below the top has to count as in use.
    if (!B::prevInUse(block)) {
      reportBlock(6, block);
      problem = true;
    }
  } else if ((_arenaState->properties & 1) && _highMemory) {
    if (block < reinterpret_cast<uintptr_t>(_lowMemory)) {
      reportBlockValue(3, block, reinterpret_cast<uintptr_t>(_lowMemory));
      problem = true;
    }
    // The sum is made in 64 bits so that a corrupt length cannot wrap past 4 GB and look small:
    // 0xFFFFFFF0 + 0x20 stays 0x100000010 instead of turning into 0x10.
    if (static_cast<uint64_t>(block) + length > reinterpret_cast<uintptr_t>(_highMemory)) {
      reportBlockValue(4, block, _arenaState->top);
      problem = true;
    }
  }
  return problem;
}

// Checks a block that is expected to be free, including both list links and both neighbours. It
// looks only at the neighbours' bits and links and does not check them in turn, so checkInUse can
// call it without the checks running on through the heap.
bool igArenaMemoryPool::checkFree(uintptr_t block) {
  const uint32_t length = B::length(block);
  bool problem = checkGeneral(block, length, false);
  if (problem) return true;
  const uintptr_t next = block + length;
  // The block's own state is read from the next header, which is why the length had to pass
  // checkGeneral first.
  if (B::prevInUse(next)) {
    reportBlock(11, block);
    problem = true;
  }
  if (B::isExtended(block) && (B::third(block) & B::kThirdBadBit)) {
    reportBlock(12, block);
    problem = true;
  }
  if (length >= roundedSmallest()) {
    if (length & 7) {
      reportBlockValue(13, block, length);
      problem = true;
    }
    // Headers sit at addresses that are 4 modulo 8, the same placement that walkArenaBlock uses to
    // find the first block of an arena.
    if ((block & 7) != 4) {
      reportBlock(14, block);
      problem = true;
    }
    // The last word of a free block repeats its length. checkInUse reads that word to step back to
    // a free block below.
    if (B::load(block + length - 4) != length) {
      reportBlockValue(15, block, length);
      problem = true;
    }
    // Two free blocks must not lie side by side, so both the block below and the block above have
    // to be in use. The top is exempt, since blockInUse calls it free.
    if (!B::prevInUse(block)) {
      reportBlock(16, block);
      problem = true;
    }
    if (next != _arenaState->top && !blockInUse(next, reinterpret_cast<uintptr_t>(_highMemory))) {
      reportBlock(17, block);
      problem = true;
    }
    const uintptr_t forward = B::forward(block);
    // The plausibility test has to come first, because the second half reads memory through the
    // link. A sound link is answered by the neighbour's opposite link pointing back here.
    if (!linkPlausible(forward) || B::backward(forward) != block) {
      reportBlock(18, block);
      problem = true;
    }
    const uintptr_t backward = B::backward(block);
    if (!linkPlausible(backward) || B::forward(backward) != block) {
      reportBlock(19, block);
      problem = true;
    }
  } else if (length != 4) {
    reportBlockValue(20, block, length);
    problem = true;
  }
  return problem;
}

// Checks a block that is expected to be in use, then any free neighbour. Blocks in the fast bins
// pass through here as well, because they keep their in-use mark while they wait in a bin.
bool igArenaMemoryPool::checkInUse(uintptr_t block) {
  const uint32_t length = B::length(block);
  if (checkGeneral(block, length, false)) return true;
  bool problem = false;
  const uintptr_t next = block + length;
  const uintptr_t top = _arenaState->top;
  if (!B::prevInUse(next)) {
    reportBlock(next == top ? 23 : 21, block);
    problem = true;
  }
  // A clear bit says that the block below is free, and only then does the word before this header
  // hold that block's length. The length is tested against the start of the heap and against the
  // lower block's own header before checkFree follows it.
  if (!B::prevInUse(block)) {
    const uint32_t previousLength = B::load(block - 4);
    const uintptr_t previous = block - previousLength;
    if (previousLength < 4 || previousLength > block - reinterpret_cast<uintptr_t>(_lowMemory) ||
        B::length(previous) != previousLength) {
      reportBlock(22, block);
      problem = true;
    } else if (checkFree(previous)) {
      problem = true;
    }
  }
  if (next != top && !blockInUse(next, reinterpret_cast<uintptr_t>(_highMemory)) && checkFree(next)) problem = true;
  if (length < roundedSmallest()) {
    reportBlockValue(24, block, length);
    problem = true;
  }
  return problem;
}

// Compares a block with the length asked for, which must be in block-length terms with any
// overhead included. It repeats several checkGeneral tests under other codes, so a message tells
// which check raised it. The top is examined too, although it is not the block passed in.
bool igArenaMemoryPool::checkAllocated(uintptr_t block, uint32_t requested) {
  bool problem = false;
  const uint32_t length = B::length(block);
  if (B::isExtended(block) && (B::third(block) & B::kThirdBadBit)) {
    reportBlock(32, block);
    problem = true;
  }
  if ((_arenaState->properties & 1) && _highMemory) {
    if (block < reinterpret_cast<uintptr_t>(_lowMemory)) {
      reportBlockValue(25, block, reinterpret_cast<uintptr_t>(_lowMemory));
      problem = true;
    }
    if (static_cast<uint64_t>(block) + length > reinterpret_cast<uintptr_t>(_highMemory)) {
      reportBlockValue(26, block, _arenaState->top);
      problem = true;
    }
  }
  const uintptr_t top = _arenaState->top;
  if (top != emptyTop()) {
    if (topLength() < roundedSmallest()) {
      reportBlockValue(27, top, roundedSmallest());
      problem = true;
    }
    if (!B::prevInUse(top)) {
      reportBlock(28, top);
      problem = true;
    }
  }
  if (length < roundedSmallest()) {
    reportBlockValue(33, block, length);
    problem = true;
  }
  if (B::user(block) & 7) {
    reportBlock(34, block);
    problem = true;
  }
  if (length < requested) {
    reportBlockValue(35, block, length);
    problem = true;
  }
  // A surplus this large would have made a block of its own. If roundedSmallest() were 16, a
  // request for 40 would accept lengths 40 to 55 and report 56.
  if (length >= requested + roundedSmallest()) {
    reportBlockValue(36, block, length);
    problem = true;
  }
  return problem;
}

// emptyTop() marks a heap without a top, which is no problem and has no length worth testing.
bool igArenaMemoryPool::checkTop() {
  const uintptr_t top = _arenaState->top;
  return top != emptyTop() && checkGeneral(top, topLength(), true);
}

// Only reports and leaves the heap as it is; label goes into the message to tell the calls apart.
void igArenaMemoryPool::suspectTopCheck(const char* label) {
  const uintptr_t top = _arenaState->top;
  if (top == emptyTop()) return;
  const auto low = reinterpret_cast<uintptr_t>(_lowMemory);
  const auto high = reinterpret_cast<uintptr_t>(_highMemory);
  // The order matters: the address is tested against the heap range before poolIndex and
  // topLength() read anything through it.
  if (top < low || top >= high || B::poolIndex(top) != _poolIndex || static_cast<uint64_t>(top) + topLength() > high) {
    reportSuspect(label, top);
  }
}

// Tells whether a link may be read through, not whether it is right. The bin heads count as valid
// targets because the lists are circular: the first and last block of a bin link to its head,
// which lies in the bin array and not in the heap.
bool igArenaMemoryPool::linkPlausible(uintptr_t link) const {
  const uintptr_t bins = binAt(igArenaState::kUnsortedBin);
  if (link >= bins && link < binAt(igArenaState::kBinCount - 1) + sizeof(igArenaBinHead)) return true;
  return (link & 7) == 4 && link >= reinterpret_cast<uintptr_t>(_lowMemory) &&
         link < reinterpret_cast<uintptr_t>(_highMemory);
}

// The top counts as free. The answer comes from the next header, which must lie wholly before end.
// The next <= block test catches a zero length or a sum that wrapped.
bool igArenaMemoryPool::blockInUse(uintptr_t block, uintptr_t end) const {
  if (block == _arenaState->top) return false;
  const uintptr_t next = block + B::length(block);
  // Past the end nothing tells; such a block is taken as in use.
  if (next + 4 > end || next <= block) return true;
  return B::prevInUse(next);
}

// ---------------------------------------------------------------- whole-heap checks

bool igArenaMemoryPool::checkControlStructure() {
  igArenaState* state = _arenaState;
  if (!state || fastLimit() == 0 || state->top == emptyTop()) return false;
  bool problem = false;
  const uint32_t page = state->pageSize;
  // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 4100 & 4099 is
  // 4096 and gets reported.
  if (page == 0 || (page & (page - 1))) {
    reportStructure(38);
    problem = true;
  }
  const uint32_t largestFast = _smallestChunkSize >= 92 ? _smallestChunkSize : 88;
  if (fastLimit() > largestFast) {
    reportStructure(39);
    problem = true;
  }
  const auto low = reinterpret_cast<uintptr_t>(_lowMemory);
  const auto high = reinterpret_cast<uintptr_t>(_highMemory);
  // The address tests come first so that the header is read only inside the heap. Each list loop
  // calls this before it uses a block.
  const auto inRange = [&](uintptr_t block) {
    return block >= low && block < high && B::poolIndex(block) == _poolIndex && B::sizeField(block) < 0x20000000u &&
           static_cast<uint64_t>(block) + B::length(block) <= high;
  };
  // Lists longer than the heap could hold are cycles.
  const uint32_t maxSteps = static_cast<uint32_t>((high - low) / 8 + 16);

  int fastBlocks = 0;
  for (int i = 0; i < igArenaState::kFastBinCount; ++i) {
    // Each fast bin holds a single length: bin 0 holds 16 bytes, bin 1 holds 24 and bin 9 holds
    // 88. Bins for lengths above the current limit must be empty.
    const uint32_t length = 8 * (i + 2);
    uintptr_t block = state->fastBins[i];
    if (block && length > fastLimit()) {
      reportStructure(40);
      problem = true;
    }
    // Fast lists are singly linked and end in zero, unlike the circular lists of the ordinary
    // bins.
    for (uint32_t steps = 0; block; ++steps) {
      if (!inRange(block) || steps > maxSteps) {
        reportSuspect("igArenaDoCheckMallocState(E95)", block);
        problem = true;
        break;
      }
      if (checkInUse(block)) problem = true;
      if (B::length(block) != length) {
        reportBlock(41, block);
        problem = true;
      }
      ++fastBlocks;
      const uintptr_t next = B::forward(block);
      // Testing the link here lets the message name the block that holds it, rather than the
      // address it leads to.
      if (next && !inRange(next)) {
        reportBlock(96, block);
        problem = true;
        break;
      }
      block = next;
    }
  }
  // The flag shares a word with the limit and has to agree with the count in both directions:
  // blocks without the flag and a flag without blocks are both reported.
  const bool flagged = (state->fastBinLimit & igArenaState::kFastBlocks) != 0;
  if (fastBlocks && !flagged) {
    reportStructure(42);
    problem = true;
  }
  if (!fastBlocks && flagged) {
    reportStructure(43);
    problem = true;
  }

  for (int bin = igArenaState::kUnsortedBin; bin < igArenaState::kBinCount; ++bin) {
    const uintptr_t head = binAt(bin);
    const bool empty = B::backward(head) == head;
    // The map may claim blocks for an empty bin, but a bin with blocks must have its bit set. Bin
    // 37 is bit 5 of word 1. The unsorted bin, below 2, is exempt from this and from the length
    // test because it takes blocks of mixed lengths.
    if (bin >= 2 && !(state->binMap[bin >> 5] & (1u << (bin & 31))) && !empty) {
      reportStructure(44);
      problem = true;
    }
    uintptr_t previous = head;
    uintptr_t block = B::forward(head);
    for (uint32_t steps = 0; block != head; ++steps) {
      // The back link is compared with the block the walk came from, so each pair of links is
      // tested once from either side. A break is charged to previous, whose forward link led here.
      if (!inRange(block) || B::backward(block) != previous || steps > maxSteps) {
        reportBlock(47, previous);
        problem = true;
        break;
      }
      if (checkFree(block)) problem = true;
      const uint32_t length = B::length(block);
      if (bin >= 2 && binIndex(length) != bin) {
        reportBlock(46, block);
        problem = true;
      }
      // Large bins are kept longest first, with equal lengths allowed. A run of 1536, 1024, 1024
      // passes, while 1024 followed by 1536 is reported.
      if (bin >= igArenaState::kFirstLargeBin && previous != head && length > B::length(previous)) {
        reportBlock(47, block);
        problem = true;
      }
      previous = block;
      block = B::forward(block);
    }
  }
  return problem;
}

// Looks at the counters alone. Whether the listed addresses make sense is left to walkArenaBlock.
bool igArenaMemoryPool::blockListUsable() const {
  const igArenaState* state = _arenaState;
  return state->blockListCount >= 0 && state->blockListCapacity >= 0 &&
         state->blockListCapacity >= state->blockListCount;
}

// Steps through one arena by block length and returns true if it reached the end. It returns false
// for a bad range, a bad block or a callback that answered nonzero. kQuiet prints nothing, while
// kCheck and kTrim choose between two wordings. index is used only in the messages.
bool igArenaMemoryPool::walkArenaBlock(int index, uintptr_t start, uintptr_t end, Walk mode,
                                       WalkBlocksCallback callback, void* userData) {
  const auto low = reinterpret_cast<uintptr_t>(_lowMemory);
  const auto high = reinterpret_cast<uintptr_t>(_highMemory);
  const bool trimming = mode == Walk::kTrim;
  // Serves the messages whose two wordings take the same arguments. The bad-block message further
  // down takes two more when trimming, so it is written out there.
  const auto report = [&](const char* checkText, const char* trimText, auto... args) {
    if (mode != Walk::kQuiet) reportError(trimming ? trimText : checkText, args...);
  };
  if (start < low || start > high) {
    report("igArenaMemoryPool::checkHeap(E71): At index %d, block (0x%x) is not in a valid range (0x%x-0x%x).",
           "igArenaMemoryPool::trimArenaBlock(E77): At index %d, block (0x%x) is not in a valid range (0x%x-0x%x).",
           index, static_cast<unsigned>(start), static_cast<unsigned>(low), static_cast<unsigned>(high));
    return false;
  }
  if (end < low || end > high) {
    report("igArenaMemoryPool::checkHeap(E72): At index %d, block end (0x%x) is not in a valid range (0x%x-0x%x).",
           "igArenaMemoryPool::trimArenaBlock(E78): At index %d, block end (0x%x) is not in a valid range "
           "(0x%x-0x%x).",
           index, static_cast<unsigned>(end), static_cast<unsigned>(low), static_cast<unsigned>(high));
    return false;
  }
  if (end < start) {
    report("igArenaMemoryPool::checkHeap(E73): At index %d, the end block (0x%x) is less than the start block (0x%x).",
           "igArenaMemoryPool::trimArenaBlock(E79): At index %d, the end block (0x%x) is less than the start block "
           "(0x%x).",
           index, static_cast<unsigned>(end), static_cast<unsigned>(start));
    return false;
  }
  // Moves up to the first address that is 4 modulo 8: 0x10000 gives 0x10004, and 0x10006 gives
  // 0x1000C. An arena too small for a header after that counts as sound.
  const uintptr_t first = start + ((4 - (start & 7)) & 7);
  if (first + 4 > end) return true;
  // Nothing lies before the first block, so a clear bit would send a reader below the arena in
  // search of a free neighbour.
  if (!B::prevInUse(first)) {
    report(
        "igArenaMemoryPool::checkHeap(E74): Arena (0x%x) corrupted.  First block should have had previous in use "
        "bit set.",
        "igArenaMemoryPool::trimArenaBlock(E80): Arena (0x%x) corrupted.  First block should have had previous in "
        "use bit set.",
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    return false;
  }
  int number = 0;
  for (uintptr_t block = first; block < end; ++number) {
    const uint32_t length = B::length(block);
    bool bad = false;
    // This branch also stops a zero length, which would otherwise keep the loop on the same block.
    // With a smallest size of 16, a short block is taken as the fence only in the last 32 bytes;
    // earlier it is damage.
    if (length < _smallestChunkSize) {
      // Only the fence at the end is this short.
      if (end - block <= 2 * _smallestChunkSize && B::sizeField(block) < _smallestChunkSize) return true;
      bad = true;
    } else if (static_cast<uint64_t>(block) + length > end) {
      bad = true;
    }
    if (bad) {
      if (trimming) {
        reportError(
            "igArenaMemoryPool::trimArenaBlock(E81): The block at 0x%x at block index %d chunk index %d has "
            "an invalid chunk size 0x%x.  Arena start is 0x%x, end is 0x%x",
            static_cast<unsigned>(block), index, number, length, static_cast<unsigned>(start),
            static_cast<unsigned>(end));
      } else if (mode == Walk::kCheck) {
        reportError(
            "igArenaMemoryPool::checkHeap(E75): The block at 0x%x at block index %d chunk index %d has an "
            "invalid chunk size 0x%x.",
            static_cast<unsigned>(block), index, number, length);
      }
      return false;
    }
    if (callback) {
      // A cached block is free to whoever walks the heap.
      const bool cached = B::isCached(block);
      const unsigned int size = cached ? length - B::headerLength(block) : B::sizeField(block);
      if (callback(reinterpret_cast<void*>(B::user(block)), size, !cached && blockInUse(block, end), userData) != 0)
        return false;
    }
    block += length;
  }
  return true;
}

// Returns true for a problem, the reverse of walkArenaBlock, and stops at the first bad arena.
bool igArenaMemoryPool::checkArenaBlocks() {
  igArenaState* state = _arenaState;
  // A raw or fixed-size pool has a single area and keeps no list, so the walk takes its bounds
  // from _rawMemory and _fixedSize. If that area is not there yet, there is nothing to check.
  if (_rawMemory || _fixedSize) {
    if (!_rawMemory || fastLimit() == 0 || state->top == emptyTop()) return false;
    const auto raw = reinterpret_cast<uintptr_t>(_rawMemory);
    return !walkArenaBlock(0, raw, raw + _fixedSize, Walk::kCheck, nullptr, nullptr);
  }
  if (state->blockListCount == 0) return false;
  if (!state->blockList || state->blockListCapacity == 0) {
    reportError("igArenaMemoryPool::checkHeap(E69): No arena block list.");
    return true;
  }
  if (!blockListUsable()) {
    reportNotice("igArenaMemoryPool::checkHeap(E70): Arena block list data corrupted.");
    return true;
  }
  // The list holds start and end in turn, so four entries describe two arenas, at indexes 0 and 2.
  for (int i = 0; i + 1 < state->blockListCount; i += 2) {
    if (!walkArenaBlock(i, state->blockList[i], state->blockList[i + 1], Walk::kCheck, nullptr, nullptr)) return true;
  }
  return false;
}

// Needs the lock to be held. It is not a pure read, since it flushes the cache before looking. The
// three checks run regardless of each other's result, so one damaged part does not hide another.
bool igArenaMemoryPool::checkHeapUnlocked() {
  if (!_arenaState || !_highMemory) return false;
  flushCache();
  bool problem = checkDelayedFreeBlocks() != 0;
  if (checkArenaBlocks()) problem = true;
  // Damage the bins and free lists show is a problem too: a check that
  // reports it must not answer that the heap is sound.
  if (checkControlStructure()) problem = true;
  return problem;
}

// Returns true when the heap has a problem, not when it is sound.
bool igArenaMemoryPool::checkHeap() {
  lock();
  const bool problem = checkHeapUnlocked();
  unlock();
  return problem;
}

// ---------------------------------------------------------------- the arena block list

bool igArenaMemoryPool::appendArenaBlock(uintptr_t start, uint32_t size) {
  igArenaState* state = _arenaState;
  if (state->blockListCount + 2 > state->blockListCapacity) {
    const int32_t capacity = state->blockListCapacity < 0 ? 16 : state->blockListCapacity + 2;
    auto* list = static_cast<uint32_t*>(
        igSystemMemory::ensureInstance()->realloc(state->blockList, static_cast<size_t>(capacity) * sizeof(uint32_t)));
    if (!list) {
      reportError("igArenaMemoryPool(E68): Unable to allocate new block list.");
      return false;
    }
    state->blockList = list;
    state->blockListCapacity = capacity;
  }
  state->blockList[state->blockListCount] = static_cast<uint32_t>(start);
  state->blockList[state->blockListCount + 1] = static_cast<uint32_t>(start + size);
  state->blockListCount += 2;
  state->arenaBytes += size;
  // The count is in entries, two per arena, hence the halving.
  if (state->blockListCount / 2 > state->arenaCountHigh) state->arenaCountHigh = state->blockListCount / 2;
  igPoolOwnerTable::invalidate();
  return true;
}

// Closes the gap left by the pair at index, which must be the even index of a listed pair. With
// six entries and index 2, entries 4 and 5 move to 2 and 3, and the old places are zeroed. Later
// pairs shift down, so a loop that removes pairs has to run from the end. The byte count is left
// to the caller.
void igArenaMemoryPool::removeArenaBlock(int index) {
  igArenaState* state = _arenaState;
  uint32_t* list = state->blockList;
  std::memmove(list + index, list + index + 2, static_cast<size_t>(state->blockListCount - index - 2) * 4);
  state->blockListCount -= 2;
  list[state->blockListCount] = list[state->blockListCount + 1] = 0;
}

// Records that memory was added at start (positive delta) or cut off from start upwards (negative
// delta). Growth tries only the last pair and otherwise becomes a new one, while a cut searches
// the whole list. A cut that matches no pair changes nothing.
void igArenaMemoryPool::updateArenaBlockList(uintptr_t start, intptr_t delta) {
  igArenaState* state = _arenaState;
  if (!state) return;
  bool matched = false;
  if (state->blockList) {
    for (int i = state->blockListCount - 2; i >= 0; i -= 2) {
      const uint32_t low = state->blockList[i];
      const uint32_t high = state->blockList[i + 1];
      // The end is included so that growth right behind an arena extends it: 0x10000-0x20000 with
      // start 0x20000 and delta 0x8000 becomes 0x10000-0x28000.
      if (low <= start && start <= high) {
        if (matched) {
          reportWarning("igArenaMemoryPool(E67): Block list is invalid.");
          break;
        }
        matched = true;
        state->arenaBytes += static_cast<uint32_t>(delta);
        if (delta < 0) {
          // A cut from the very start leaves nothing, so the pair goes; otherwise start becomes
          // the new end.
          if (start == low) {
            removeArenaBlock(i);
          } else {
            state->blockList[i + 1] = static_cast<uint32_t>(start);
          }
        } else if (start + static_cast<uintptr_t>(delta) > high) {
          state->blockList[i + 1] = static_cast<uint32_t>(start + static_cast<uintptr_t>(delta));
          igPoolOwnerTable::invalidate();
        }
        // From moderate checking up, the search for a cut goes on after a match, to find out
        // whether a second pair claims the same address.
        if (_heapIntegrityCheckLevel < kModerateChecking) break;
      }
      if (delta > 0) break;
    }
  }
  if (!matched && delta > 0) appendArenaBlock(start, static_cast<uint32_t>(delta));
}

// ---------------------------------------------------------------- trimming

bool igArenaMemoryPool::trimArenaBlock(int index, uintptr_t start, uintptr_t end, bool aggressive) {
  igArenaState* state = _arenaState;
  // The loops below trust the block lengths without testing them again, so the walk has to succeed
  // first.
  if (!walkArenaBlock(index, start, end, Walk::kTrim, nullptr, nullptr)) return false;
  const uintptr_t first = start + ((4 - (start & 7)) & 7);
  for (uintptr_t block = first; block < end;) {
    const uint32_t length = B::length(block);
    if (length < _smallestChunkSize) break;
    if (blockInUse(block, end)) return false;
    block += length;
  }
  const uint32_t page = state->pageSize;
  const uint64_t preSize = roundUp64(_preSize, page);
  const uint64_t size = end - start;
  const uint64_t dynamic = _dynamicSize;
  const uintptr_t top = state->top;
  const bool holdsTop = top >= start && top < end;
  uint64_t keep = 0;
  if (!aggressive && preSize) {
    if (preSize >= dynamic || dynamic - preSize <= 2ull * _smallestChunkSize) return false;
    // dynamic - size is what would remain without this arena. With a dynamic size of 0x50000, an
    // arena of 0x20000 and a presize of 0x40000, 0x30000 would remain, so 0x10000 is kept here.
    if (preSize >= dynamic - size) {
      keep = preSize - (dynamic - size);
      // The kept part becomes the top; a top elsewhere would be lost.
      if (!holdsTop && top != emptyTop()) return false;
    }
  }
  // Its free blocks leave the bins.
  for (uintptr_t block = first; block < end;) {
    const uint32_t length = B::length(block);
    if (length < _smallestChunkSize) break;
    // The top is in no bin, so there is nothing to unlink for it. lastRemainder is cleared if it
    // points into a block that is about to go.
    if (block != top) unlinkFree(block);
    if (state->lastRemainder >= block && state->lastRemainder < block + length) state->lastRemainder = 0;
    block += length;
  }
  if (keep) {
    // Room is left for a zeroed fence where walkArenaBlock can stop. With start 0x10000, keep
    // 0x10000 and a smallest size of 16, the top runs from 0x10004 to 0x1FFE4 and the last 28
    // bytes are zeroed.
    const uint32_t topLen = static_cast<uint32_t>(keep) - 2 * _smallestChunkSize;
    setTop(first, topLen);
    std::memset(reinterpret_cast<void*>(first + topLen), 0, start + keep - (first + topLen));
    state->blockList[index + 1] = static_cast<uint32_t>(start + keep);
    freeToSystem(reinterpret_cast<void*>(start + keep), static_cast<unsigned int>(size - keep));
    return false;
  }
  if (holdsTop) state->top = static_cast<uint32_t>(emptyTop());
  // The range is widened to whole pages before release: with 4 KB pages, 0x10010-0x1FFF0 is
  // released as 0x10000-0x20000.
  const uintptr_t from = start / page * page;
  const uint64_t to = roundUp64(end, page);
  removeArenaBlock(index);
  state->arenaBytes -= static_cast<uint32_t>(size);
  freeToSystem(reinterpret_cast<void*>(from), static_cast<unsigned int>(to - from));
  return true;
}

// Cuts whole pages off the end of the top, keeping pad and a smallest block in place. Raw and
// fixed-size pools are refused.
bool igArenaMemoryPool::trimTop(uint32_t pad, bool aggressive) {
  igArenaState* state = _arenaState;
  const uintptr_t top = state->top;
  if (top == emptyTop() || _rawMemory || _fixedSize) return false;
  const int64_t page = state->pageSize;
  const int64_t length = topLength();
  // Counts the whole pages beyond what must stay. A top of 20480 bytes, no pad, a smallest size of
  // 16 and 4096-byte pages give 24559 / 4096 - 1 = 4 pages, so 4096 bytes remain. The signed type
  // lets a top that is too short come out at zero or below, which ends the call further down.
  int64_t release = page * ((length - pad - roundedSmallest() - 1 + page) / page - 1);
  if (!aggressive && _preSize) {
    // Keeps the pool's total above its presize. With a dynamic size of 0x48000, a presize of
    // 0x40000 and 0x1000 pages, at most 7 pages may go, which leaves 0x41000.
    const int64_t limit =
        _dynamicSize > _preSize ? page * ((static_cast<int64_t>(_dynamicSize) + page - _preSize - 1) / page - 1) : 0;
    if (release > limit) release = limit;
  }
  if (aggressive) _poolPreSized = 0;
  if (release <= 0) return false;
  const uintptr_t end = topAreaEnd();
  const uintptr_t from = end - static_cast<uintptr_t>(release);
  freeToSystem(reinterpret_cast<void*>(from), static_cast<unsigned int>(release));
  // The top stops 4 bytes short of the new end, and the zero word stored there closes the arena
  // for walkArenaBlock. A top at 0x10004 with a new end of 0x11000 gets length 0xFF8 and the word
  // at 0x10FFC.
  setTop(top, static_cast<uint32_t>(from - top - 4));
  B::store(from - 4, 0);
  updateArenaBlockList(from, -static_cast<intptr_t>(release));
  if (_heapIntegrityCheckLevel >= kModerateChecking) checkControlStructure();
  return true;
}

// Tries each arena and then the top. The result is 1 only if a whole arena was released; what
// trimTop gives back is not counted.
int igArenaMemoryPool::trim(bool aggressive) {
  igArenaState* state = _arenaState;
  if (!state) return 0;
  lock();
  flushCache();
  // Blocks in fast bins are still marked as in use, so without this step they would keep their
  // arenas from being released.
  consolidateFastBins();
  if (_rawMemory || _fixedSize) {
    unlock();
    return 0;
  }
  if (!blockListUsable()) {
    reportNotice("igArenaMemoryPool::trim(E76): Arena block list data corrupted.");
    unlock();
    return 0;
  }
  bool released = false;
  // Runs from the end because trimArenaBlock may remove the pair at i and shift the later ones.
  // Without aggressive, the loop stops once the pool is no larger than its presize.
  for (int i = state->blockListCount - 2; i >= 0 && (aggressive || _preSize < _dynamicSize); i -= 2) {
    if (trimArenaBlock(i, state->blockList[i], state->blockList[i + 1], aggressive)) released = true;
  }
  if (state->blockListCount == 2 && state->top == emptyTop() && _localNetAllocatedWithOverhead == 0) {
    // The one arena block left is a single free block: it becomes the top.
    const uintptr_t start = state->blockList[0];
    const uintptr_t end = state->blockList[1];
    const uintptr_t first = start + ((4 - (start & 7)) & 7);
    // The block must be free and reach to within two smallest sizes of the end, so that only the
    // fence can follow it. It leaves its bin before it becomes the top, and trimTop can then cut
    // it.
    if (!blockInUse(first, end) && first + B::length(first) + 2 * _smallestChunkSize >= end) {
      unlinkFree(first);
      setTop(first, static_cast<uint32_t>(end - first - 4));
      B::store(end - 4, 0);
    }
  }
  if (state->blockListCount == 0) _poolPreSized = 0;
  trimTop(state->topPad, aggressive);
  unlock();
  return released ? 1 : 0;
}

// ---------------------------------------------------------------- walks and prints

bool igArenaMemoryPool::walkBlocks(WalkBlocksCallback callback, void* userData) {
  igArenaState* state = _arenaState;
  if (!state) return false;
  lock();
  bool stopped = false;
  if (_rawMemory || _fixedSize) {
    if (_rawMemory && fastLimit() != 0 && state->top != emptyTop()) {
      const auto raw = reinterpret_cast<uintptr_t>(_rawMemory);
      stopped = !walkArenaBlock(0, raw, raw + _fixedSize, Walk::kQuiet, callback, userData);
    }
  } else if (!blockListUsable()) {
    stopped = true;
  } else {
    for (int i = 0; i + 1 < state->blockListCount; i += 2) {
      if (!walkArenaBlock(i, state->blockList[i], state->blockList[i + 1], Walk::kQuiet, callback, userData))
        stopped = true;
    }
  }
  unlock();
  return stopped;
}

namespace {

// Returns zero in every case, since anything else would end the walk of the arena.
int printOutstanding(void* block, unsigned int size, bool inUse, void*) {
  if (inUse) {
    igStdOutPrintf("    Outstanding allocation at 0x%08x size %d\n",
                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(block)), static_cast<int>(size));
    igStdOutFlush();
  }
  return 0;
}

// Handed to printBlock through the userData pointer. total equals allocated plus freed.
struct BlockCounts {
  int total;
  int allocated;
  int freed;
};

int printBlock(void* block, unsigned int size, bool inUse, void* userData) {
  auto* counts = static_cast<BlockCounts*>(userData);
  ++counts->total;
  ++(inUse ? counts->allocated : counts->freed);
  igStdOutPrintf("    %5s at 0x%08x size %d\n", inUse ? "Alloc" : "Free",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(block)), static_cast<int>(size));
  igStdOutFlush();
  return 0;
}

}  // namespace

// Flushing and consolidating first keeps blocks that were already freed, but still look in use,
// out of the list. The lock is dropped before walkBlocks, which takes it itself, so another thread
// may change the heap in between.
void igArenaMemoryPool::printOutstandingAllocations() {
  if (!_arenaState) return;
  lock();
  flushCache();
  consolidateFastBins();
  unlock();
  walkBlocks(printOutstanding, nullptr);
  igStdOutPrintf("\n");
  igStdOutFlush();
}

// Does no flushing or consolidating, so blocks waiting in fast bins are printed and counted as
// allocated, while cached ones show as free.
void igArenaMemoryPool::printBlocks() {
  BlockCounts counts{0, 0, 0};
  walkBlocks(printBlock, &counts);
  igStdOutPrintf("    %d blocks total,  %d allocated,  %d freed.\n\n", counts.total, counts.allocated, counts.freed);
  igStdOutFlush();
}

// The lock is held for the whole dump so that the arena list stays put. A raw pool is one dump,
// and any other pool gets one dump per arena with the same file name.
void igArenaMemoryPool::dumpMemory(int unitSize, int unitsPerLine, int addressDigits, const char* fileName) {
  if (!_isActive || !_arenaState) return;
  lock();
  if (_rawMemory) {
    igDumpMemory(unitSize, unitsPerLine, addressDigits, _rawMemory, _fixedSize, fileName);
  } else {
    for (int i = 0; i + 1 < _arenaState->blockListCount; i += 2) {
      const uint32_t start = _arenaState->blockList[i];
      igDumpMemory(unitSize, unitsPerLine, addressDigits, reinterpret_cast<void*>(start),
                   _arenaState->blockList[i + 1] - start, fileName);
    }
  }
  unlock();
}

}  // namespace Gap::Core
