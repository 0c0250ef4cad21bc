// Seed files of the fuzz harnesses.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace fuzzseed {

// Seed files: a file name and its bytes each.
using Seeds = std::vector<std::pair<std::string, std::string>>;

// Writes `bytes` to the file at `path`; false when it could not be written whole.
inline bool writeFile(const std::string& path, const std::string& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && whole;
}

// The inputs as seed files named seed_<index><extension>, their bytes made
// by `bytesOf(input)`.
template <class Inputs, class BytesOf>
Seeds numbered(const Inputs& inputs, BytesOf bytesOf, const char* extension) {
  Seeds seeds;
  for (const auto& input : inputs)
    seeds.push_back({"seed_" + std::to_string(seeds.size()) + extension, bytesOf(input)});
  return seeds;
}

// Writes the seeds into `folder` and says how many, naming the harness;
// answers the program's exit status: 1 (saying which) when one could not be
// written.
inline int writeFiles(const char* harness, const char* folder, const Seeds& seeds) {
  for (const auto& [name, bytes] : seeds) {
    const std::string path = std::string(folder) + "/" + name;
    if (!writeFile(path, bytes)) {
      std::fprintf(stderr, "%s: cannot write %s\n", harness, path.c_str());
      return 1;
    }
  }
  std::printf("%s: %zu seed files written to %s\n", harness, seeds.size(), folder);
  return 0;
}

}  // namespace fuzzseed
