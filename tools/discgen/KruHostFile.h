// Reading a whole file of the host (the generator's data folder), for the
// generator's writers.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace koru2::discgen {

// The file's bytes into `text`; false with "cannot read <path>" in `message`.
inline bool readHostFile(const std::string& path, std::string& text, std::string& message) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    message = "cannot read " + path;
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

}  // namespace koru2::discgen
