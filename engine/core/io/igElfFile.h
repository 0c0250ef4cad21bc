// Reads a 32-bit ELF program file: its header, section headers, section
// names and symbols. Not written to IGB files.
#pragma once

#include <cstdint>

#include "engine/core/io/igProgramFile.h"

namespace Gap::Core {

class igElfFile : public igProgramFile {
  IG_DECLARE_META(igElfFile)

 public:
  // Bytes of the 32-bit ELF file header.
  static constexpr int kHeaderSize = 52;

  // Reflected fields, in registration order; the tables once read.
  uint8_t _header[kHeaderSize] = {};
  int _sectionHeaderStringTableSize = 0;
  char* _sectionHeaderStringTable = nullptr;
  int _sectionHeaderCount = 0;
  void* _sectionHeaders = nullptr;
  int _symbolStringTableSize = 0;
  char* _symbolStringTable = nullptr;
  int _symbolCount = 0;
  void* _symbols = nullptr;
};

static_assert(sizeof(igElfFile) == 16 + 52 + 8 * 4, "program file, header and eight words");

}  // namespace Gap::Core
