// libFuzzer harness of the predecessor edit import: each input is a
// 35,828-byte predecessor edit record (a shorter input fills the record's
// start, the rest keeps its defaults) taken into an edit. Whatever the
// record holds, the import keeps to its streams and the record, and leaves
// a chart its check accepts with nothing more to mend, whose playable
// script walks whole instructions to its end word and whose event list
// stays sound.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/Kr1EditRecord.h"
#include "tools/fuzz/editChartHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using Rec = Kr1EditRecord;

// A record with its defaults and streams of the given words placed one
// after another from the event area's start.
std::string Record(std::initializer_list<std::vector<int32_t>> streams,
                   std::initializer_list<std::pair<int32_t, int32_t>> words = {}) {
  static Rec record;
  record.Reset();
  for (int32_t k = 0; k < Rec::kStreams; ++k) record.SetWord(Rec::kStreamPointers + 4 * k, 0);
  int32_t next = 0;
  int32_t k = 0;
  for (const auto& stream : streams) {
    record.SetWord(Rec::kStreamStarts + 4 * k, next);
    record.SetWord(Rec::kStreamLengths + 4 * k, static_cast<int32_t>(stream.size()));
    for (const int32_t word : stream) record.SetWord(4 * next++, word);
    ++k;
  }
  for (const auto& [offset, value] : words) record.SetWord(offset, value);
  return std::string(reinterpret_cast<const char*>(record.bytes), sizeof record.bytes);
}

int WriteSeeds(const char* folder) {
  const std::vector<int32_t> stages = {1, 0, 15, -1, 14, 1, 1, 16, 15, -1, 14, 3};
  const std::vector<int32_t> singer = {1, 0, 29, 1, 1, 40, 29, 0};
  const std::vector<int32_t> motions = {1, 0, 27, 1, 1000, 1, 24, 27, 0, 1500};
  std::vector<int32_t> cameras = {1, 0, 31, 8};
  for (int32_t i = 0; i < 18; ++i) cameras.push_back(i % 3 == 1 ? 1000 : 6000);
  const std::vector<int32_t> faces = {1, 0, 30, 0, 0, 1, 12, 30, 13, 6, 1, 20, 30, 14, 7};
  const std::vector<int32_t> notes = {1,   7,     6, 0, 0, 0, 0,  0, 0, 0, 1, 8, 6, 1, -500,
                                      250, 45000, 0, 0, 0, 1, 16, 6, 8, 0, 0, 0, 0, 0, 0};
  const fuzzseed::Seeds seeds = {
      {"seed_0", Record({})},
      {"seed_1", Record({stages, singer, motions, cameras, faces, notes}, {{Rec::kStageSlotIds, 4},
                                                                           {Rec::kStageSlotIds + 4, 40},
                                                                           {Rec::kStageSlotIds + 8, 33},
                                                                           {Rec::kTempoMeasures, 0},
                                                                           {Rec::kTempoValues, 140},
                                                                           {Rec::kTempoMeasures + 4, -1},
                                                                           {Rec::kSongLength, 8},
                                                                           {Rec::kHitSoundSet, 43}})},
      // Streams overlapping, reaching past the event area, an unknown
      // operation.
      {"seed_2", Record({notes, {1, 9, 34, 1, 10, 6, 2, 0, 0, 0, 0, 0, 0}},
                        {{Rec::kStreamStarts + 4, 7995}, {Rec::kStreamLengths + 4, 1 << 30}})},
  };
  return fuzzseed::writeFiles("kr1_edit_import_fuzz", folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KR1_EDIT_IMPORT_FUZZ_WRITE_SEEDS")) std::exit(WriteSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static auto* record = new Rec;
  static auto* before = new Rec;
  static auto* edit = new CKruEditData;
  static auto* script = new int32_t[CKruEditData::kPlayScriptWords];
  record->Reset();
  std::memcpy(record->bytes, data, size < sizeof record->bytes ? size : sizeof record->bytes);
  std::memcpy(before, record, sizeof *record);
  edit->Reset("");
  fuzz::Check(edit->ImportKr1Edit(*record) >= 0);
  fuzz::Check(std::memcmp(before, record, sizeof *record) == 0);
  fuzz::CheckAccepted(edit->GetChart());
  fuzz::Check(CKruEditData::ValidateChart(edit->GetChart()) == 0);
  fuzz::Check(edit->BuildPvScript(script) == 1);
  const std::string fault = edit_test::FindScriptFault(script, CKruEditData::kPlayScriptWords);
  if (!fault.empty()) {
    std::fprintf(stderr, "script: %s\n", fault.c_str());
    std::abort();
  }
  fuzz::CheckAccepted(edit->GetChart());
  return 0;
}
