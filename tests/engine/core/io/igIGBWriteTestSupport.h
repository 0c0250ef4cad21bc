// What the IGB writer tests share (and the reader tests may use): a file
// that collects what is written into a string and can be told to take only
// so many bytes, a node class with the common kinds of fields, and a parser
// of written files that walks the sections as the format lays them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/io/igFile.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/services/igStringRef.h"
#include "tools/igbgen/igIGBSinkFile.h"

namespace Gap::Core::testing {

using igbgen::igIGBSinkFile;

// A node: a counted reference, a text, a number, a short, a block of ints
// and a block of bytes (both owned by the node).
class igIGBTestNode : public igNamedObject {
  IG_DECLARE_META(igIGBTestNode)

 public:
  igIGBTestNode* _next;
  igStringRef _label;
  int32_t _value;
  int16_t _half;
  int32_t* _numbers;
  char* _bytes;
};

void igStartIGBWriteModel();

// A written file, section by section (numbers as the reader would see them).
struct igParsedIGB {
  bool swapped = false;
  uint32_t header[igIGBFile::kHeaderWords] = {};
  std::vector<std::string> strings;
  std::vector<bool> nullStrings;
  std::vector<std::string> metaFieldNames;
  struct MetaObject {
    std::string name;
    int32_t words[igIGBFile::kMetaObjectRecordWords];
    std::vector<int16_t> descriptors;  // three shorts per stored field
  };
  std::vector<MetaObject> metaObjects;
  std::vector<std::string> externalNames;
  std::vector<std::string> poolNames;
  std::string entrySection;
  std::vector<int16_t> entryIndex;
  int32_t infoListPlace = -1;
  std::string objectSection;
  std::string memorySection;
  // Set when a size or count runs past the bytes, or bytes are left over.
  std::string error;

  int version() const { return static_cast<int>(header[igIGBFile::kVersionWord] & igIGBFile::kVersionMask); }
  bool flag(uint32_t bit) const { return (header[igIGBFile::kVersionWord] & bit) != 0; }
  // Word `n` of a section, converted.
  int32_t word(const std::string& section, int at) const { return igIGBFile::loadWord(section.data() + at, swapped); }
  // The records of the entry or object section: {class index, size, bytes}.
  struct Record {
    int32_t classIndex;
    int32_t size;
    std::string bytes;
  };
  std::vector<Record> records(const std::string& section) const;
  int classIndexOf(const std::string& name) const;
};

igParsedIGB igParseIGB(const std::string& bytes);

// Writes the directory through a sink file that takes at most `limit` bytes
// (-1: all) and answers them; the writer's result in `result` when given.
// The directory's file is dropped before and after.
std::string igWriteIGBBytes(igIGBFile* file, int* result = nullptr, int limit = -1);

}  // namespace Gap::Core::testing
