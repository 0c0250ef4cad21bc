#include <cstring>

#include "game/app/CKruEditData.h"

namespace {

// Copies at most kTextBytes - 1 bytes of `text` into a zero-filled field;
// answers the bytes copied.
int32_t CopyText(char (&field)[CKruEditData::kTextBytes], const char* text) {
  std::memset(field, 0, sizeof(field));
  if (text == nullptr) return 0;
  const size_t length = strnlen(text, sizeof(field) - 1);
  std::memcpy(field, text, length);
  return static_cast<int32_t>(length);
}

}  // namespace

float CKruEditData::TakePlayStartTime() {
  if (playStartSlot_ < 0) return -1.0f;
  const float seconds = SlotSpanSeconds(0, playStartSlot_) - 0.001f;
  playStartSlot_ = -1;
  return seconds;
}

void CKruEditData::SetSingerModule(int32_t slot, int32_t module) {
  if (slot == 0 || slot == 1) singerModules_[slot] = module;
}

void CKruEditData::SetTitle(const char* text) { CopyText(title_, text); }

void CKruEditData::SetSecondText(const char* text) { secondTextLength_ = CopyText(secondText_, text); }
