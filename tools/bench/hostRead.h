// The baseline of the load benchmarks: `bytes` bytes at `offset` of a host
// file read with open, lseek and read(2), as plainly as the host allows.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// True when every byte was read.
inline bool readHostRange(const std::string& path, int64_t offset, uint8_t* buffer, int64_t bytes) {
  const int file = open(path.c_str(), O_RDONLY);
  if (file < 0) return false;
  lseek(file, offset, SEEK_SET);
  int64_t done = 0;
  while (done < bytes) {
    const ssize_t got = read(file, buffer + done, static_cast<size_t>(bytes - done));
    if (got <= 0) break;
    done += got;
  }
  close(file);
  return done == bytes;
}
