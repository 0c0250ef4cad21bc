// Seed files of the fuzz harnesses.
#pragma once

#include <cstdio>
#include <string>

namespace fuzzseed {

// Writes `bytes` to the file at `path`; false when it could not be written whole.
inline bool writeFile(const std::string& path, const std::string& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && whole;
}

}  // namespace fuzzseed
