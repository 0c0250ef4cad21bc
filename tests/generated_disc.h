// The disc generated from data/, made once for all the tests of a test
// binary and copied into each test's own folder: a generation takes most of
// a minute under the emulator, a copy a fraction of a second.
//
// The generated disc is kept beside the binary, under a name that changes
// with the binary (its size and time) and with every file of data/ (path,
// size and time), so that a rebuilt generator or changed data make it anew.
// Test processes that run side by side wait for the one that generates it
// (a lock on a file there); a generation cut short leaves only a partial
// folder, which the next one removes.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/test_paths.h"
#include "tools/discgen/KruDisc.h"

namespace koru2::testing {

namespace generated_disc_detail {

inline void mix(uint64_t& hash, const void* bytes, size_t size) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ at[i]) * 1099511628211ull;
}

inline void mixFile(uint64_t& hash, const std::string& name, const struct stat& info) {
  mix(hash, name.data(), name.size() + 1);
  const int64_t words[] = {static_cast<int64_t>(info.st_size), static_cast<int64_t>(info.st_mtim.tv_sec),
                           static_cast<int64_t>(info.st_mtim.tv_nsec)};
  mix(hash, words, sizeof words);
}

// The cache's name for this binary and data/; false when either cannot be
// read.
inline bool cacheKey(const std::filesystem::path& binary, const std::filesystem::path& data, std::string& key) {
  uint64_t hash = 14695981039346656037ull;
  struct stat info {};
  if (stat(binary.c_str(), &info) != 0) return false;
  mixFile(hash, "binary", info);
  std::error_code error;
  std::vector<std::string> names;
  for (auto it = std::filesystem::recursive_directory_iterator(data, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error)) names.push_back(std::filesystem::relative(it->path(), data, error).string());
  }
  if (error) return false;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (stat((data / name).c_str(), &info) != 0) return false;
    mixFile(hash, name, info);
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  key = text;
  return true;
}

// Holds an exclusive lock on a file while it lives.
class FileLock {
 public:
  explicit FileLock(const std::string& path) : _fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (_fd >= 0 && flock(_fd, LOCK_EX) != 0) {
      close(_fd);
      _fd = -1;
    }
  }
  ~FileLock() {
    if (_fd >= 0) close(_fd);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return _fd >= 0; }

 private:
  int _fd;
};

// Removes the discs of earlier binaries and data, once they are old enough
// that no test of theirs still reads them.
inline void removeStaleDiscs(const std::filesystem::path& cache, const std::string& key) {
  std::error_code error;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& entry : std::filesystem::directory_iterator(cache, error)) {
    const std::string name = entry.path().filename().string();
    if (name == "lock" || name == key) continue;
    const auto written = std::filesystem::last_write_time(entry.path(), error);
    if (!error && now - written > std::chrono::hours(2)) std::filesystem::remove_all(entry.path(), error);
  }
}

}  // namespace generated_disc_detail

// Writes the disc generated from data/ into `folder` (made as needed); false
// with the reason in `message` when it cannot.
inline bool copyGeneratedDisc(const std::string& folder, std::string& message) {
  namespace detail = generated_disc_detail;
  const std::filesystem::path data = koru2SourcePath("data");
  std::error_code error;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  std::string key;
  if (error || !detail::cacheKey(binary, data, key)) {
    // Nowhere to keep it: this test generates its own.
    return koru2::discgen::writeDisc(folder, data.string(), message);
  }
  const std::filesystem::path cache = binary.parent_path() / "generated-disc";
  const std::filesystem::path disc = cache / key;
  std::filesystem::create_directories(cache, error);
  {
    detail::FileLock lock((cache / "lock").string());
    if (!lock.held()) return koru2::discgen::writeDisc(folder, data.string(), message);
    if (!std::filesystem::is_directory(disc, error)) {
      const std::filesystem::path partial = cache / (key + ".partial");
      std::filesystem::remove_all(partial, error);
      if (!koru2::discgen::writeDisc(partial.string(), data.string(), message)) return false;
      std::filesystem::rename(partial, disc, error);
      if (error) {
        message = "the generated disc could not be kept: " + error.message();
        return false;
      }
      detail::removeStaleDiscs(cache, key);
    }
  }
  std::filesystem::create_directories(folder, error);
  std::filesystem::copy(disc, folder,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                        error);
  if (error) message = "the generated disc could not be copied to " + folder + ": " + error.message();
  return !error;
}

}  // namespace koru2::testing
