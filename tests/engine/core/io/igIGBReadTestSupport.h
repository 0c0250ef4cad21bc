// What the IGB reader tests share: a builder of IGB files byte by byte (in
// either byte order, any version and any flags, well formed or not), test
// classes whose layouts the matching tests vary, and a helper that reads
// bytes through a memory file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igObject.h"

namespace Gap::Core::testing {

// A class of two ints (defaults 11 and 12) and one derived from it with two
// more (13 and 14), for the field matching.
class igIGBMatchBase : public igObject {
  IG_DECLARE_META(igIGBMatchBase)

 public:
  int32_t _a;
  int32_t _b;
};

class igIGBMatchChild : public igIGBMatchBase {
  IG_DECLARE_META(igIGBMatchChild)

 public:
  int32_t _c;
  int32_t _d;
};

// Registers the writer's test model (igIGBTestNode) and the classes above.
void igStartIGBReadModel();

// One IGB file, section by section. Records are lists of words after their
// class index; the builder adds the record sizes.
struct igIGBBuilder {
  struct Class {
    std::string name;
    int32_t major;
    int32_t minor;
    int32_t stored;
    int32_t parent;
    int32_t fields;
    // Set: the number of field descriptors written instead of `stored`.
    int32_t descriptors = -1;
    // Non-empty: the descriptors written, three shorts each (type index,
    // internal index, size), instead of made-up ones.
    std::vector<int16_t> descriptorShorts = {};
  };
  struct Record {
    int32_t classIndex;
    std::vector<int32_t> words;
    // Set: written as the record size instead of the true one.
    int32_t sizeOverride = -1;
  };

  int version = 9;
  bool info = false;
  bool external = false;
  bool poolNames = false;
  std::vector<std::string> strings;
  std::vector<bool> nullStrings;
  std::vector<std::string> typeNames;
  std::vector<Class> classes;
  std::vector<Record> entries;
  std::vector<int16_t> entryIndex;  // non-empty: a shared file
  std::vector<std::string> pools;
  std::vector<std::string> externals;
  int32_t infoPlace = -1;
  std::vector<Record> objects;
  std::string memory;
  int32_t memoryCount = 0;

  // The entry classes and their ancestors first (igObject, igNamedObject,
  // igDirEntry, igObjectDirEntry, igMemoryDirEntry), as the program has
  // them, and the program's field types.
  igIGBBuilder();
  // A class as the program registers it, under the given parent index;
  // answers its class index.
  int addProgramClass(const char* name, int parent);
  int addString(const std::string& text);
  // An object entry (its object's class index, pool handle) and a memory
  // entry (size, element type index, counted, alignment index, pool handle).
  void addObjectEntry(int objectClass, int poolHandle = -1, int name = -1);
  void addMemoryEntry(int size, int typeIndex, bool counted = true, int alignment = -1, int poolHandle = -1);
  int typeIndexOf(const char* name) const;

  static constexpr int kObject = 0, kNamedObject = 1, kDirEntry = 2, kObjectDirEntry = 3, kMemoryDirEntry = 4;

  std::string bytes(bool swap = false) const;
};

// The word that holds a 16-bit value in its first two bytes, as the file
// form of a short field is, in either byte order.
int32_t igShortWord(int16_t value, bool swap);
// A version 3 file of one igIGBMatchBase whose record holds only `_b` (22).
igIGBBuilder igVersion3File(bool swap);

// Reads the bytes as an IGB file through a memory file named `name`; the
// directory (released by the caller) or null, and the result of readFile.
igIGBFile* igReadIGBBytes(const std::string& bytes, int* result, const char* name = "test.igb");

// Live objects and the bytes each distinct pool of the current context holds.
struct igFootprint {
  int64_t objects = 0;
  std::vector<unsigned int> pools;
};
igFootprint igTakeFootprint();
// Expects the live objects and each pool's bytes to be as they were at `start`.
void igExpectFootprint(const igFootprint& start);

// Runs `step` twice (the first run may fill caches that last, such as
// interned strings) and expects the second to give back all it took.
template <typename Step>
void igExpectNoGrowth(Step step) {
  step();
  const igFootprint start = igTakeFootprint();
  step();
  igExpectFootprint(start);
}

}  // namespace Gap::Core::testing
