#include "game/app/sound/HalfBeatTable.h"

#include "game/app/CKruEditData.h"

void HalfBeatMeasure::Read(const int32_t* tempos, const int32_t* signatures, int32_t m) {
  const int32_t bpm = CKruEditData::ChangeValueAt(tempos, m);
  if (bpm > 0) tempo = bpm;
  const int32_t read = CKruEditData::ChangeValueAt(signatures, m);
  if (read > 0 && read != code) {
    code = read;
    halfBeats = code <= 3 ? (code + 1) * 2 : 8;
  }
}

void BuildHalfBeatTable(const int32_t* tempos, const int32_t* signatures, float (&table)[kHalfBeatCount]) {
  HalfBeatMeasure measure;
  int32_t entry = 0;
  table[entry++] = 0.0f;
  for (int32_t m = 0; m < kHalfBeatMeasures && entry < kHalfBeatCount; ++m) {
    measure.Read(tempos, signatures, m);
    // Entry 0 belongs to the first measure.
    const int32_t count = m == 0 ? measure.halfBeats - 1 : measure.halfBeats;
    for (int32_t i = 0; i < count && entry < kHalfBeatCount; ++i, ++entry)
      table[entry] = table[entry - 1] + measure.Step();
  }
  for (; entry < kHalfBeatCount; ++entry) table[entry] = table[entry - 1];
}

int32_t HalfBeatIndexOf(const float (&table)[kHalfBeatCount], float seconds) {
  for (int32_t i = 0; i < kHalfBeatCount; ++i)
    if (!(table[i] < seconds)) return i;
  return -1;
}
