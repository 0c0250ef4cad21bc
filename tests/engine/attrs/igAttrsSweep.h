// The whole-library sweep: every concrete visual attribute class the
// library registers, given non-default values, and the table of how each
// class records into display lists and captures. A registered class without
// a row fails the sweep, so that no class is left out; rows of classes not
// registered yet are simply not visited.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Core {
class igMetaObject;
class igObject;
}  // namespace Gap::Core

namespace Gap::Attrs::testing {

// How a class records into a display list, by mode.
enum class SweepRecord {
  Inline,                // its inline record in every mode; it leaves the list
  InlineKept,            // its inline record in every mode; it stays in the list
  Default,               // ATTRIBUTE: a pointer record; otherwise left out of the stream
  Pointer,               // a pointer record in every mode
  InlineAttributeOnly,   // ATTRIBUTE: its inline record; otherwise the compile fails
  PointerAttributeOnly,  // ATTRIBUTE: a pointer record; otherwise the compile fails
  LeftOutThenInline,     // ATTRIBUTE: left out of the stream and the list; otherwise its inline record
  PointerOrKept,         // ATTRIBUTE: a pointer record; otherwise nothing, yet it stays in the list
  Nothing,               // writes nothing in every mode and leaves the list
  Fails,                 // no mode compiles it
};

// What replaying the record does, compared with applying the attribute.
enum class SweepReplay {
  Same,       // the same calls
  Skipped,    // replay skips the record: no call
  PlainBind,  // only the apply's texture binds
};

struct SweepRow {
  const char* name;
  SweepRecord record;
  int opcode = 0;  // the inline record's opcode
  SweepReplay replay = SweepReplay::Same;
  // Objects and values the generic fill cannot give (textures, arrays).
  void (*setup)(igVisualAttribute* attr) = nullptr;
  // Fields that capture leaves as they were (expected to differ after a
  // capture into a new attribute).
  std::vector<std::string> captureKeeps = {};
  // Capture reads nothing back: the captured attribute keeps its defaults.
  bool captureReadsNothing = false;
};

// The row of a class; null when it has none.
const SweepRow* findSweepRow(const char* name);

// The concrete visual attribute classes registered now, in registry order.
// Taken right after the library registers, so that test-only classes of
// other tests are not among them.
std::vector<Core::igMetaObject*> registeredAttributeClasses();

// A new attribute of the class with a value other than its default in every
// stored scalar, enumeration and vector field (the unit excepted), then the
// row's set-up. Deterministic. The caller releases it.
igVisualAttribute* makeSweepAttribute(Core::igMetaObject* meta, const SweepRow& row);

// The names of the reflected fields (past igObject's) whose values are not
// alike deeply; only fields written to files when `storedOnly`.
std::vector<std::string> differingFields(Core::igObject* a, Core::igObject* b, bool storedOnly);

}  // namespace Gap::Attrs::testing
