#include "game/app/sound/HalfBeatTable.h"

#include "game/app/CKruEditData.h"

void HalfBeatMeasure::Read(const int32_t* tempos, const int32_t* signatures, int32_t m) {
  const int32_t bpm = CKruEditData::ChangeValueAt(tempos, m);
  if (bpm > 0) tempo = bpm;
  code = CKruEditData::ChangeValueAt(signatures, m);
  halfBeats = code >= 0 && code <= 3 ? (code + 1) * 2 : 8;
}

void BuildHalfBeatTable(const int32_t* tempos, const int32_t* signatures, float (&table)[kHalfBeatCount]) {
  // Entry i is the start of half-beat i, summed as the edit's slot times
  // are (whole measures, then the half-beats into the measure), so that the
  // two agree to the bit: each half-beat lasts as one of its own measure.
  HalfBeatMeasure measure;
  int32_t entry = 0;
  float measureStart = 0.0f;
  for (int32_t m = 0; m < kHalfBeatMeasures && entry < kHalfBeatCount; ++m) {
    measure.Read(tempos, signatures, m);
    const float step = measure.Step();
    for (int32_t i = 0; i < measure.halfBeats && entry < kHalfBeatCount; ++i, ++entry)
      table[entry] = measureStart + static_cast<float>(i) * step;
    measureStart += step * static_cast<float>(measure.halfBeats);
  }
  for (; entry < kHalfBeatCount; ++entry) table[entry] = measureStart;
}

int32_t HalfBeatIndexOf(const float (&table)[kHalfBeatCount], float seconds) {
  for (int32_t i = 0; i < kHalfBeatCount; ++i)
    if (!(table[i] < seconds)) return i;
  return -1;
}
