// What the edit-chart harnesses share: a sample edit with events of every
// kind, inputs as patches laid over its chart, and the checks of a chart
// that the check has accepted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app/CKruEditData.h"
#include "tests/game/app/EditListFault.h"
#include "tools/fuzz/saveRecordHarness.h"

namespace fuzz {

// An edit with its slot-0 defaults, two singers, notes (holds among them),
// cameras, moves, text lines, a bonus range and tempo and signature changes.
inline const EditChart& SampleChart() {
  static const EditChart* chart = [] {
    static auto* edit = new CKruEditData;
    edit->SetSingerModule(1, 3);
    edit->GetEventList()->ResetWithDefaults(true);
    edit->SetTempo(4, 150);
    edit->SetTimeSignature(6, 2);
    edit->SetSongLength(40);
    for (int32_t i = 0; i < 40; ++i) {
      edit->PutNote(i % 12, i % 3 == 0 ? 4 : 0, 12 + i * 5, 0.5f, -0.25f, 30.0f);
      edit->GetEventList()->PutStageSet(i % 4, 3 + i * 7);
    }
    const CKruEditData::CameraKey key{{0, 6, 15}, {0, 6, 0}, {0, 1, 0}};
    edit->PutCamera(16, key, key, 2, 40, 0.5f, 1.0f);
    edit->PutSingerMove(1, 8, {1, 0, 2}, {3, 0, 4}, 5, 50, 10.0f, 90.0f);
    edit->PutSingerSetting(0, 3, 6, 60);
    edit->SetCursorMeasure(3);
    edit->PutTextLine("LINE", 12, 2, 1);
    edit->SetCursorMeasure(9);
    edit->PutTextLine("NEXT", 4, 5, 0);
    edit->SetBonusRange(24, 64);
    return &edit->GetChart();
  }();
  return *chart;
}

// Lays patches over `chart`: each is a four-byte offset into the chart, a
// length byte and that many bytes; a patch cut short by the input's end
// lays what is there.
inline void ApplyPatches(EditChart& chart, const uint8_t* bytes, size_t size) {
  auto* target = reinterpret_cast<uint8_t*>(&chart);
  size_t at = 0;
  while (at + 5 <= size) {
    uint32_t offset = 0;
    std::memcpy(&offset, bytes + at, 4);
    offset %= static_cast<uint32_t>(sizeof(EditChart));
    size_t length = bytes[at + 4];
    at += 5;
    length = std::min({length, size - at, sizeof(EditChart) - offset});
    std::memcpy(target + offset, bytes + at, length);
    at += length;
  }
}

inline bool ChangeListSound(const int32_t* list, bool (*valid)(int32_t)) {
  if (list[0] != 0) return false;
  for (int32_t i = 0; i < kEditMeasures && list[i] != -1; ++i) {
    if (i > 0 && (list[i] <= list[i - 1] || list[i] >= kEditMeasures)) return false;
    if (!valid(list[kEditMeasures + i])) return false;
  }
  return true;
}

// What the check leaves of a chart it accepts: a sound event list, text
// lines whose ids are their own numbers or -1 and that end within their
// bytes, colours 0..7, change lists from measure 0 in order with valid
// values, ids within their catalogues, a hit-sound set 0..42, no or an
// ordered bonus range.
inline void CheckAccepted(const EditChart& chart) {
  const std::string fault = edit_test::FindListFault(chart.events);
  if (!fault.empty()) {
    std::fprintf(stderr, "accepted chart: %s\n", fault.c_str());
    std::abort();
  }
  for (int32_t line = 0; line < kEditTextLines; ++line) {
    Check(chart.events.textIds[line] == line || chart.events.textIds[line] == -1);
    Check(chart.events.texts[line][kEditTextLineBytes - 1] == '\0');
    Check(chart.events.textColours[line] >= 0 && chart.events.textColours[line] < 8);
  }
  Check(ChangeListSound(chart.tempos, [](int32_t bpm) { return bpm > 0; }));
  Check(ChangeListSound(chart.signatures, [](int32_t index) { return index >= 0 && index <= 3; }));
  Check(chart.songLength >= 0 && chart.songLength <= kEditMeasures);
  Check(chart.modules[0] >= 0 && chart.modules[1] >= -1);
  Check(chart.slots[kEditHitSoundSetEntry] >= 0 && chart.slots[kEditHitSoundSetEntry] < 43);
  Check(chart.slots[kEditMotionSlotFirst] >= 0);
  Check((chart.bonusStart == -1 && chart.bonusEnd == -1) ||
        (chart.bonusStart >= 0 && chart.bonusStart < chart.bonusEnd && chart.bonusEnd < kEditPlaneSlots));
  Check(chart.titleLength >= 0 && chart.titleLength <= kEditNameBytes);
}

}  // namespace fuzz
