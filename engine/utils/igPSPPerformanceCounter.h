// A performance-counter record: three flags and no behaviour of its own.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Utils {

class igPSPPerformanceCounter : public Core::igObject {
  IG_DECLARE_META(igPSPPerformanceCounter)

 public:
  // Reflected fields; registered in the order _bGlobalProfiler, _running,
  // _init, stored in the order below.
  bool _running;
  bool _init;
  bool _bGlobalProfiler;
};

}  // namespace Gap::Utils
