// Starts the Core for one math test (every test runs in a process of its
// own, so the Core starts once per test) with the given registry text.
#pragma once

#include <string>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"

namespace Gap::Math::testing {

inline Core::igRegistry* igStartMathTestCore(const char* settings = "") {
  static std::string kept;
  kept = settings;
  Core::igSetStdOutEcho(false);
  Core::igSetDefaultRegistryText(kept.c_str());
  Core::igMemoryPoolContext::setDefaultFlags(Core::igMemoryPoolContext::kSeparatePools);
  Core::igInitializeCore(Core::kCoreHeaderVersion);
  return Core::igCoreState::getInstance()->_registry;
}

}  // namespace Gap::Math::testing
