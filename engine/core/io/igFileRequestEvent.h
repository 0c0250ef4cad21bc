// One file request as the file-request log records it: the file, when, how
// many bytes from where, and what was asked ("Read", "ReadResume").
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igFileRequestEvent : public igObject {
  IG_DECLARE_META(igFileRequestEvent)

 public:
  // Reflected fields, in registration order.
  igStringRef _filename;
  // Nanoseconds of the core timer.
  alignas(8) int64_t _time = 0;
  alignas(8) uint64_t _size = 0;
  alignas(8) uint64_t _offset = 0;
  igStringRef _action;
};

static_assert(sizeof(igFileRequestEvent) == 48, "header, 64-bit values 8-aligned");

}  // namespace Gap::Core
