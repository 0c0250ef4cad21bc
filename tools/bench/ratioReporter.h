// A console reporter that also keeps each benchmark's time, so that a bench
// program can end with the ratio of two of them.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The console's frame: the unit the frame benches report in.
inline constexpr double kConsoleFrameMilliseconds = 1000.0 / 30.0;

// Prints the runs as usual (colours only on a terminal) and keeps each
// benchmark's time per iteration: the median of its repetitions when there
// are several, else its one run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration)
        singles[run.run_name.function_name] = run.GetAdjustedRealTime();
      else if (run.aggregate_name == "median")
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  // The time of `name`; 0 when it did not run.
  double time(const std::string& name) const {
    for (const auto* kept : {&medians, &singles})
      if (const auto found = kept->find(name); found != kept->end()) return found->second;
    return 0.0;
  }

 private:
  std::map<std::string, double> singles;
  std::map<std::string, double> medians;
};

// Reads the benchmark library's flags and runs the benchmarks they select
// through `reporter`; false (nothing run) when the command line holds
// arguments the library does not know.
inline bool runBenchmarks(int* argc, char** argv, RatioReporter& reporter) {
  benchmark::Initialize(argc, argv);
  if (benchmark::ReportUnrecognizedArguments(*argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return true;
}
