// libFuzzer harness of edits the chart check accepts: the input's first
// two bytes give the length of the patches laid over a sample edit's chart
// (as edit_chart_fuzz lays them); a chart the check accepts is taken into
// an edit, which then runs the rest of the input as operations of six
// bytes each (puts, removes, copies and pastes, clears, tempo, signature,
// length, song and bonus changes) at the slots they name. The event list
// holds after the operations; the script built at the end walks whole
// instructions to its end word, leaves the list sound and the chart still
// acceptable.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app/CKruEditData.h"
#include "game/app/EditClipboard.h"
#include "tools/fuzz/editChartHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using fuzz::Check;

void CheckList(const CKruEditData& edit) {
  const std::string fault = edit_test::FindListFault(*edit.GetEventList());
  if (fault.empty()) return;
  std::fprintf(stderr, "event list: %s\n", fault.c_str());
  std::abort();
}

// One operation: b[0] picks it, b[1] and b[2] are values, b[3..4] a slot.
void Operate(CKruEditData& edit, const uint8_t* b) {
  CKruEditEventList& events = *edit.GetEventList();
  const int32_t slot = (b[3] | b[4] << 8) % kEditPlaneSlots;
  const int32_t measure = slot / 8;
  const int32_t within = slot % 8;
  const int32_t kind = b[1] % kEditEventKinds;
  EditClipboardRecord* clipboard = edit.GetSubObject() + b[2] % kEditClipboardRecords;
  const CKruEditData::CameraKey key{{0, 6, 15}, {0, 6, 0}, {0, 1, 0}};
  switch (b[0] % 12) {
    case 0:
      edit.PutNote(b[1] % 13, b[2] % 9, slot, 0.25f, 0.5f, 45.0f);
      break;
    case 1:
      events.PutStageSet(b[1] % 20, slot);
      break;
    case 2:
      edit.PutCamera(b[1], key, key, b[2] % 3 == 0 ? 65535 : b[2], slot, 0.3f, 1.0f);
      break;
    case 3:
      events.PutMotion(b[1] & 1, b[2] % 30, b[1] >> 7, slot, 1.5f, 0.0f);
      break;
    case 4:
      events.Remove(kind, slot);
      break;
    case 5:
      CopyEventToClipboard(clipboard, kind, measure, within);
      break;
    case 6:
      PasteEventFromClipboard(clipboard, kind, measure, within);
      break;
    case 7:
      edit.RemoveKindFromMeasure(kind, measure % kEditMeasures);
      break;
    case 8:
      if (b[1] & 1) {
        edit.SetTempo(measure % kEditMeasures, b[2] + 30);
      } else {
        edit.SetTimeSignature(measure % kEditMeasures, b[2] % 4);
      }
      break;
    case 9:
      edit.SetCursorMeasure(measure % kEditMeasures);
      edit.SetCursorSlot(within);
      edit.PutTextLine("TEXT", b[1] % 32, b[2] % 8, 0);
      break;
    case 10:
      edit.SetBonusRange(slot, slot + b[1] - 64);
      edit.SetSongLength(b[2] * 3);
      break;
    default:
      // Songs -2 to 56: the extra song, the player's music with a preroll
      // of -3 to +3 s, the game songs and one past them.
      edit.SetSong(b[1] % 59 - 2);
      edit.SetPreroll(static_cast<float>(b[2] - 128) / 42.0f);
      break;
  }
}

std::string Patch(uint32_t offset, const std::string& bytes) {
  std::string patch(reinterpret_cast<const char*>(&offset), 4);
  patch.push_back(static_cast<char>(bytes.size()));
  return patch + bytes;
}

// Patch bytes, then operations.
std::string Input(const std::string& patches, const std::string& operations) {
  const uint16_t length = static_cast<uint16_t>(patches.size());
  return std::string(reinterpret_cast<const char*>(&length), 2) + patches + operations;
}

int WriteSeeds(const char* folder) {
  const int32_t bpm = 0;
  const std::string noTempo(reinterpret_cast<const char*>(&bpm), 4);
  const fuzzseed::Seeds seeds = {
      {"seed_0", Input("", std::string("\x00\x08\x02\x40\x00", 5) + std::string("\x05\x05\x01\x45\x00\x00", 6))},
      {"seed_1", Input("", std::string("\x06\x05\x01\x60\x00\x00\x0b\x01\x80\x10\x00\x00", 12))},
      {"seed_2", Input(Patch(offsetof(EditChart, tempos) + 4 * kEditMeasures, noTempo),
                       std::string("\x07\x05\x00\x08\x00\x00\x0a\x80\x14\x10\x00\x00", 12))},
      {"seed_3",
       Input("", std::string("\x08\x01\xff\x20\x00\x00\x08\x00\x00\x30\x00\x00\x02\x10\x03\x44\x00\x00", 18))},
  };
  return fuzzseed::writeFiles("edit_script_fuzz", folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("EDIT_SCRIPT_FUZZ_WRITE_SEEDS")) std::exit(WriteSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static auto* incoming = new EditChart;
  static auto* edit = new CKruEditData;
  static auto* script = new int32_t[CKruEditData::kPlayScriptWords];
  const size_t patches = std::min<size_t>(data[0] | data[1] << 8, size - 2);
  std::memcpy(incoming, &fuzz::SampleChart(), sizeof(EditChart));
  fuzz::ApplyPatches(*incoming, data + 2, patches);
  edit->Reset("");
  ClearClipboard(edit->GetSubObject(), edit);
  if (edit->LoadChart(*incoming) < 0) return 0;
  fuzz::CheckAccepted(edit->GetChart());
  // The list is checked after the first operations one by one, then once
  // after the rest: a whole check per operation would slow the run tenfold.
  int32_t count = 0;
  for (size_t at = 2 + patches; at + 6 <= size; at += 6) {
    Operate(*edit, data + at);
    if (++count <= 4) CheckList(*edit);
  }
  CheckList(*edit);
  Check(edit->BuildPvScript(script) == 1);
  const std::string fault = edit_test::FindScriptFault(script, CKruEditData::kPlayScriptWords);
  if (!fault.empty()) {
    std::fprintf(stderr, "script: %s\n", fault.c_str());
    std::abort();
  }
  Check(edit->GetNoteCount() >= 0);
  CheckList(*edit);
  Check(edit->ValidateChart() >= 0);
  return 0;
}
