// libFuzzer harness of the check of an edit's chart as a save or a peer
// brings it: patches laid over a sample edit's chart are checked; a chart
// the check accepts holds everything the edit relies on, and a second check
// finds nothing more to mend.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app/CKruEditData.h"
#include "tools/fuzz/editChartHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

// A patch: offset, length byte, bytes.
std::string Patch(uint32_t offset, const std::string& bytes) {
  std::string patch(reinterpret_cast<const char*>(&offset), 4);
  patch.push_back(static_cast<char>(bytes.size()));
  return patch + bytes;
}

std::string Word(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

int WriteSeeds(const char* folder) {
  const uint32_t stream = offsetof(EditChart, events.stream);
  const uint32_t tempos = offsetof(EditChart, tempos);
  const fuzzseed::Seeds seeds = {
      {"seed_0", ""},
      {"seed_1", Patch(stream + 4, Word(-1))},                 // a record's op word
      {"seed_2", Patch(tempos + 4 * kEditMeasures, Word(0))},  // BPM 0
      {"seed_3", Patch(offsetof(EditChart, events.textIds) + 8, Word(5))},
      {"seed_4", Patch(offsetof(EditChart, bonusStart), Word(70) + Word(10))},
      {"seed_5", Patch(stream + 7, Word(4799)) + Patch(tempos + 4, Word(2))},
  };
  return fuzzseed::writeFiles("edit_chart_fuzz", folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("EDIT_CHART_FUZZ_WRITE_SEEDS")) std::exit(WriteSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static auto* chart = new EditChart;
  std::memcpy(chart, &fuzz::SampleChart(), sizeof(EditChart));
  fuzz::ApplyPatches(*chart, data, size);
  if (CKruEditData::ValidateChart(*chart) < 0) return 0;
  fuzz::CheckAccepted(*chart);
  fuzz::Check(CKruEditData::ValidateChart(*chart) == 0);
  return 0;
}
