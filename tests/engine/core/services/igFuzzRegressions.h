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
#include <utility>
#include <vector>

#include "tests/test_paths.h"
#include "tools/fuzz/enginePools.h"

namespace Gap::Core::testing {

// Runs each named input (a name and its bytes) through `run(data, size)`
// twice, the first run being free to grow caches (the string pool's table);
// the second must leave the pools holding what they held before it. When
// `run` answers a text, a non-empty one lists what went wrong. Answers the
// findings, a line per input ("name: what"), or that there is no input;
// empty when all is well (for igRunInFreshCore).
template <class Inputs, class Run>
std::string igRunFuzzInputs(const Inputs& inputs, Run run) {
  auto runOnce = [&](const uint8_t* data, std::size_t size) -> std::string {
    if constexpr (std::is_void_v<decltype(run(data, size))>) {
      run(data, size);
      return "";
    } else {
      return run(data, size);
    }
  };
  std::string findings;
  for (const auto& [name, bytes] : inputs) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::string problems = runOnce(data, bytes.size());
    const uint64_t before = fuzzpools::liveBytes();
    problems += runOnce(data, bytes.size());
    if (fuzzpools::liveBytes() != before) problems += "keeps pool memory\n";
    if (!problems.empty()) findings += name + ": " + problems;
  }
  if (inputs.empty()) findings += "no inputs\n";
  return findings;
}

// The files of `folder` (below the checkout), a name and its bytes each.
inline std::vector<std::pair<std::string, std::string>> igFuzzRegressionFiles(const char* folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(koru2SourcePath(folder))) {
    std::ifstream in(entry.path(), std::ios::binary);
    files.push_back({entry.path().filename().string(),
                     std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
  }
  return files;
}

// igRunFuzzInputs over the files of `folder`.
template <class Run>
std::string igRunFuzzRegressions(const char* folder, Run run) {
  return igRunFuzzInputs(igFuzzRegressionFiles(folder), run);
}

}  // namespace Gap::Core::testing
