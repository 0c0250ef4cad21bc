// Speed of the Utils library's Mersenne Twister against the standard
// library's MT19937 in the same run: one 32-bit output a step, called through
// the generator interface as its users call it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "engine/utils/igRandomNumber.h"

namespace {

using Gap::Utils::igMersenneTwisterRandomNumber;
using Gap::Utils::igRandomNumber;

void BM_TwisterGetRandom(benchmark::State& state) {
  // Built by its constructor: the generator needs no running Core.
  static igMersenneTwisterRandomNumber twister;
  igRandomNumber* random = &twister;
  random->setSeed(5150);
  benchmark::DoNotOptimize(random);
  for (auto _ : state) {
    uint32_t value = random->getRandom();
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_StdMt19937(benchmark::State& state) {
  std::mt19937 generator(5150);
  for (auto _ : state) {
    uint32_t value = static_cast<uint32_t>(generator());
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_TwisterGetRandom);
BENCHMARK(BM_StdMt19937);

}  // namespace

BENCHMARK_MAIN();
