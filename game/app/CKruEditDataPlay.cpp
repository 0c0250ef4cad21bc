#include <cstring>

#include "game/app/CKruEditData.h"

namespace {

// Copies at most kTextBytes bytes of `text` into a zero-filled field (a
// full field keeps no terminator); answers the bytes copied.
int32_t CopyText(char (&field)[CKruEditData::kTextBytes], const char* text) {
  std::memset(field, 0, sizeof(field));
  if (text == nullptr) return 0;
  const size_t length = strnlen(text, sizeof(field));
  std::memcpy(field, text, length);
  return static_cast<int32_t>(length);
}

}  // namespace

float CKruEditData::TakePlayStartTime() {
  if (playStartSlot_ < 0) return -1.0f;
  const float seconds = SlotToSeconds(playStartSlot_) - 0.001f;
  playStartSlot_ = -1;
  return seconds;
}

void CKruEditData::SetTitle(const char* text) { chart_.titleLength = CopyText(chart_.title, text); }

void CKruEditData::SetSecondText(const char* text) { chart_.subtitleLength = CopyText(chart_.subtitle, text); }
