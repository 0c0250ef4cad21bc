// Walks a built playable script instruction by instruction.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/PvParamCounts.h"

namespace edit_test {

// One instruction of a built script with the TIME it runs at.
struct Step {
  int32_t time;
  int32_t op;
  int32_t at;
};

// Walks a script as the player does, up to its 0 word; fails on a word
// that is no instruction.
inline std::vector<Step> Walk(const std::vector<int32_t>& script) {
  std::vector<Step> steps;
  int32_t time = 0;
  for (size_t at = 0; at < script.size();) {
    const int32_t op = script[at];
    if (op == 0) return steps;
    EXPECT_TRUE(op > 0 && op < play::kPvOpcodeCount) << "word " << at << " is " << op;
    if (op <= 0 || op >= play::kPvOpcodeCount) return steps;
    if (op == 1) time = script[at + 1];
    steps.push_back({time, op, static_cast<int32_t>(at)});
    at += 1 + play::kPvParamCounts[op];
  }
  ADD_FAILURE() << "no end word";
  return steps;
}

}  // namespace edit_test
