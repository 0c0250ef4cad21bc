// What the fuzz harnesses of the engine core share: the core started as the
// game starts it, the seeds written on request, and one input run with the
// pool checks of enginePools.h.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "engine/core/services/igReport.h"
#include "game/app/EngineStart.h"
#include "tools/fuzz/enginePools.h"

namespace Gap::Core::fuzzharness {

// Malformed input reports errors all the time, and the default handler
// would ask to stop the program: reports are dropped.
inline int dropReport(int, const char*) { return 0; }

// Drops reports and the engine's console output, then starts the engine
// core as the game does; aborts, naming the harness, when it does not start.
// The program links game/app/EngineStart.cpp.
inline void startEngine(const char* harness) {
  igSetReportHandler(&dropReport);
  igSetStdOutEcho(false);
  igSetStdErrEcho(false);
  if (!startEngineCore()) {
    std::fprintf(stderr, "%s: the engine core did not start\n", harness);
    std::abort();
  }
}

// When the environment variable `seedVariable` names a folder, writes the
// seeds into it (`writeSeeds(folder)` answers the exit status) and exits.
template <class WriteSeeds>
void writeSeedsWhenAsked(const char* seedVariable, WriteSeeds writeSeeds) {
  if (const char* folder = std::getenv(seedVariable)) std::exit(writeSeeds(folder));
}

// Runs one input through `run` with the pools' checks (runWithoutGrowth).
// When `run` answers a text, a non-empty one lists what went wrong: it is
// printed, naming the harness, and the program aborts.
template <class Run>
void runInput(const char* harness, Run run) {
  fuzzpools::runWithoutGrowth(harness, [&] {
    if constexpr (std::is_void_v<decltype(run())>) {
      run();
    } else {
      const std::string findings = run();
      if (!findings.empty()) {
        std::fprintf(stderr, "%s: %s", harness, findings.c_str());
        std::abort();
      }
    }
  });
}

}  // namespace Gap::Core::fuzzharness
