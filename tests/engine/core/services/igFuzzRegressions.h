// The regression folders of the fuzz harnesses: every input kept in one runs
// through its harness's steps and gives back every byte of pool memory it
// took.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>

#include "tests/test_paths.h"
#include "tools/fuzz/enginePools.h"

namespace Gap::Core::testing {

// Runs each file of `folder` (below the checkout) through `run(data, size)`
// twice, the first run being free to grow caches (the string pool's table);
// the second must leave the pools holding what they held before it. When
// `run` answers a text, a non-empty one lists what went wrong. Answers the
// findings, a line per file ("name: what"), or that the folder holds no
// input; empty when all is well (for igRunInFreshCore).
template <class Run>
std::string igRunFuzzRegressions(const char* folder, Run run) {
  auto runOnce = [&](const uint8_t* data, std::size_t size) -> std::string {
    if constexpr (std::is_void_v<decltype(run(data, size))>) {
      run(data, size);
      return "";
    } else {
      return run(data, size);
    }
  };
  std::string findings;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(koru2SourcePath(folder))) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::string problems = runOnce(data, bytes.size());
    const uint64_t before = fuzzpools::liveBytes();
    problems += runOnce(data, bytes.size());
    if (fuzzpools::liveBytes() != before) problems += "keeps pool memory\n";
    if (!problems.empty()) findings += entry.path().filename().string() + ": " + problems;
    ++count;
  }
  if (count == 0) findings += "no regression inputs\n";
  return findings;
}

}  // namespace Gap::Core::testing
