// The recorder hook of a recording play: edit mode's recorder runs through
// it, so that the play scene reaches it without naming the edit session.
#include "game/app/CKruEditData.h"

namespace {

// A recording takes no input from measure 599 on, and stops there.
constexpr int32_t kLastRecordedMeasure = 598;

}  // namespace

int32_t CKruEditData::RunRecorder(float musicTime, float frameTime) {
  if (recorder_.frame != nullptr) return recorder_.frame(recorder_.owner, musicTime, frameTime);
  int32_t measure = 0;
  int32_t slotInMeasure = 0;
  int32_t slot = 0;
  SecondsToSlot(musicTime, &measure, &slotInMeasure, &slot);
  return measure;
}

void CKruEditData::FreeRecorderSprites() {
  if (recorder_.freeSprites != nullptr) recorder_.freeSprites(recorder_.owner);
}

const char* CKruEditData::GetRecorderPauseLine(int32_t line) const {
  const char* text = recorder_.pauseLine != nullptr ? recorder_.pauseLine(recorder_.owner, line) : nullptr;
  return text != nullptr ? text : "";
}

bool CKruEditData::IsRecordingOver(int32_t measure) const {
  return measure >= GetSongLengthMeasures() || measure > kLastRecordedMeasure;
}
