// Runs one fuzz input as a display list, for the fuzz harness and its regression test.
//
// The executor sees two ranges of console memory lent from heap blocks of exactly their size
// (main memory from 0x08800000, graphics memory from 0x04000000), so any read or write beyond
// them is caught by the address sanitizer. Main memory starts the same for every input: the
// input at its start and END words after it (so a list that runs past its input stops at
// once), so that a crash repeats with its input; the render state is reset too. A work limit
// stops lists that loop or draw without end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/ge/raster/executor.h"

namespace geharness {

constexpr uint32_t kMainBase = 0x08800000u;
constexpr uint32_t kMainSize = 256u * 1024;
constexpr uint32_t kEdramBase = 0x04000000u;
constexpr uint32_t kEdramSize = 2u * 1024 * 1024;
constexpr size_t kMaxInput = 64 * 1024;

class Bench {
 public:
  Bench() : main_(kMainSize), edram_(kEdramSize) {
    platform::ge::MemoryView view;
    view.add(kEdramBase, kEdramSize, edram_.data());
    view.add(kMainBase, kMainSize, main_.data());
    executor_.setMemory(view);
    executor_.setQuiet(true);
    executor_.setWorkLimit(1u << 12);  // about 250,000 pixels: sanitized code under emulation is slow
  }
  ~Bench() {
    if (devNull_) std::fclose(devNull_);
  }

  // Runs the input; answers how it ended (false: it does not fit).
  bool run(const uint8_t* data, size_t size, platform::ge::ListOutcome* outcome = nullptr) {
    if (size > kMaxInput) return false;
    const uint32_t end = 0x0C000000u;
    for (uint32_t at = 0; at < kMainSize; at += 4) std::memcpy(&main_[at], &end, 4);
    std::memcpy(main_.data(), data, size);
    executor_.reset();
    // Lists of an odd length also print their trace, so that its decoding is covered.
    executor_.setTrace(size % 2 ? devNull_ : nullptr);
    int calls = 0;
    platform::ge::ListHooks hooks{&count, &count, &calls};
    executor_.begin(kMainBase);
    // A stall address inside the list (from its first word) exercises stopping and resuming.
    uint32_t stall = 0;
    if (size >= 8) {
      uint32_t first;
      std::memcpy(&first, data, 4);
      stall = kMainBase + (first % static_cast<uint32_t>(size)) / 4 * 4;
    }
    platform::ge::ListResult result = executor_.run(stall, hooks);
    if (result.outcome == platform::ge::ListOutcome::kStalled) result = executor_.run(0, hooks);
    if (outcome) *outcome = result.outcome;
    return true;
  }

 private:
  static void count(void* user, int) { ++*static_cast<int*>(user); }

  std::vector<uint8_t> main_;
  std::vector<uint8_t> edram_;
  platform::ge::Executor executor_;
  FILE* devNull_ = std::fopen("/dev/null", "w");
};

}  // namespace geharness
