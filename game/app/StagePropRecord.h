// One prop of a stage's prop list: the file to load (or an earlier record's
// prop to clone), the stage transform it hangs under, and how it shows.
// A list ends with a record whose file id is -1. The built-in stage
// catalogue and the user rows of the edit data point at such lists, so the
// layout is the console's (24 bytes, 4-byte pointers).
#pragma once

#include <cstddef>
#include <cstdint>

namespace stage {

struct StagePropRecord {
  int32_t fileId;              // -1 ends the list
  int32_t cloneSource;         // negative: load the file; else clone the prop of that record of this list
  const char* parentNodeName;  // an igTransform of the stage
  int32_t billboard;           // load with a billboard
  int32_t billboardMode;       // given to the billboard when there is one
  int32_t randomStart;         // a random time offset of 0 to 5000 ms
};

static_assert(sizeof(StagePropRecord) == 24, "the prop record's size");
static_assert(offsetof(StagePropRecord, parentNodeName) == 8, "the parent name's offset");
static_assert(offsetof(StagePropRecord, randomStart) == 20, "the random start's offset");

}  // namespace stage
