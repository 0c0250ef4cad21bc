// Attribute tests: the engine started with the attribute library, a
// recording rendering context, and the stream one attribute compiles into.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/gfx/context/RecordingVisualContext.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Attrs::testing {

// Starts the Core and registers the graphics and attribute libraries.
inline void startAttrsCore() {
  Math::testing::igStartMathTestCore();
  Gfx::igRegisterGfxLibraries();
  igRegisterAttrsClasses();
}

// A new recording context; the caller releases it.
inline Gfx::RecordingVisualContext* newRecordingContext() {
  return static_cast<Gfx::RecordingVisualContext*>(
      Core::igMetaObject::createInstance(Gfx::RecordingVisualContext::getClassMeta()));
}

// The stream one attribute compiles into in a mode, with its end record.
struct CompiledRecord {
  std::vector<uint8_t> bytes;
  bool handled = false;
  bool pointerRecorded = false;
};

inline CompiledRecord compileAttribute(igVisualAttribute* attr, IG_DISPLAY_LIST_ATTR_COMPILE_MODE mode) {
  char* data = nullptr;
  int capacity = 0;
  igDisplayListWriter writer;
  writer.reset();
  writer._mode = mode;
  writer._buffer = &data;
  writer._capacity = &capacity;
  CompiledRecord out;
  out.handled = attr->recordToDisplayList(&writer);
  out.pointerRecorded = writer._pointerRecorded;
  writer.putByte(kDLOpEnd);
  out.bytes.assign(reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(writer._writePosition));
  Core::igFree(data);
  return out;
}

}  // namespace Gap::Attrs::testing
