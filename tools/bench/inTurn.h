// Two ways of drawing a frame timed in turn, each frame on the thread's CPU
// clock: a load that changes during the run weighs on both alike, where
// separate runs each see their own.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

// The thread's CPU time: a frame timed on it leaves out the time other
// programs hold the core.
inline double threadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Per iteration of `state`, one frame of each way, the one drawn first
// alternating; their CPU times are added to `first` and `second`.
template <typename First, typename Second>
void timeInTurn(benchmark::State& state, First drawFirst, Second drawSecond, double& first, double& second) {
  bool firstLeads = true;
  for (auto _ : state) {
    for (int way = 0; way < 2; ++way) {
      const bool drawsFirst = (way == 0) == firstLeads;
      const double start = threadMicroseconds();
      if (drawsFirst)
        drawFirst();
      else
        drawSecond();
      benchmark::ClobberMemory();
      (drawsFirst ? first : second) += threadMicroseconds() - start;
    }
    firstLeads = !firstLeads;
  }
}
