// Reading and writing a whole file of the host (the generator's data
// folder, the disc and memory-stick folders it writes), for the generator's
// writers.
#pragma once

#include <filesystem>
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

// `bytes` as the whole file at `path`, its folders made first; false with
// "cannot write <path>" in `message`.
inline bool writeHostFile(const std::filesystem::path& path, const std::string& bytes, std::string& message) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!error && out && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush()) return true;
  message = "cannot write " + path.string();
  return false;
}

}  // namespace koru2::discgen
