// A write-only file that collects what is written into a string owned by its
// user (memory files are read-only). Writes past `_limit` bytes come up
// short, as on a full device. The tests and the fuzz and benchmark programs
// write IGB files through it.
//
// Each program defines the class's meta object once, in one source file:
//   namespace Gap::Core::igbgen { IG_DEFINE_META(igIGBSinkFile, igFile) }
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/io/igFile.h"

namespace Gap::Core::igbgen {

class igIGBSinkFile : public igFile {
  IG_DECLARE_META(igIGBSinkFile)

 public:
  int open(OpenMode) override {
    if (_bytes) _bytes->clear();
    return _bytes ? 0 : 1;
  }
  void close() override {}
  igFile* openNamed(const char*, const char*) override { return this; }
  int read(void*, int, int) override { return -1; }
  int write(const void* buffer, int size, int count) override {
    ++_writeCalls;
    if (!_bytes || size <= 0 || count <= 0) return 0;
    int bytes = size * count;
    if (_limit >= 0) bytes = std::min(bytes, std::max(0, _limit - static_cast<int>(_bytes->size())));
    const int whole = bytes / size;
    _bytes->append(static_cast<const char*>(buffer), static_cast<std::size_t>(whole) * size);
    return whole;
  }
  int scanf(const char*, ...) override { return -1; }
  int printf(const char*, ...) override { return -1; }
  int flush() override { return 0; }
  int getc() override { return -1; }
  int ungetc(int) override { return -1; }
  int putc(int) override { return -1; }
  char* gets(char*, int) override { return nullptr; }
  int puts(const char*) override { return -1; }
  int seek(int, int) override { return -1; }
  int tell() override { return _bytes ? static_cast<int>(_bytes->size()) : -1; }

  // Not reflected: set by the user after creation (objects are made
  // through the meta object, not by a constructor).
  std::string* _bytes;
  // -1: no limit.
  int _limit;
  int _writeCalls;
};

}  // namespace Gap::Core::igbgen
