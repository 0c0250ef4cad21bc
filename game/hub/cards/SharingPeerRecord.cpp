/*
 * Fills the record offered to a partner and reads texts out of fixed fields that may lack a NUL.
 * Edit names are taken from the chart area only after both stored lengths pass the range check.
 * The text helpers bound each read by the field and each write by the output, then trim at a
 * character boundary.
 */
#include "game/hub/cards/SharingPeerRecord.h"

#include <algorithm>
#include <cstring>

#include "game/ui/GameTextCut.h"

namespace hub {
namespace {

int32_t ReadLength(const uint8_t* chart, int32_t offset) {
  int32_t length = 0;
  // Copied bytewise because the chart is a plain byte area with no promised alignment.
  std::memcpy(&length, chart + offset, sizeof length);
  return length;
}

bool IsNameLength(int32_t length) { return length >= 0 && length <= kEditNameBytes; }

// The length must already have passed IsNameLength. A name of 40 bytes fills the field and leaves
// no NUL.
void TakeName(char (&field)[kEditNameBytes], const uint8_t* chart, int32_t offset, int32_t length) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, chart + offset, static_cast<size_t>(length));
}

}  // namespace

void ClearPeerRecord(tagSharingPeerRecord& record) {
  record.role = 0;
  std::memset(record.name, 0, sizeof record.name);
  std::memset(record.editFirstName, 0, sizeof record.editFirstName);
  std::memset(record.editSecondName, 0, sizeof record.editSecondName);
  record.attach = 0;
}

void MakeOwnPeerRecord(tagSharingPeerRecord& record, const tagProfileCard& ownCard, int32_t role) {
  // Clearing first leaves zeros behind a short name and sets the attach flag to 0; a caller that
  // wants it set must do so afterwards.
  ClearPeerRecord(record);
  CopyProfileCard(record.card, ownCard);
  record.role = role;
  const std::string_view name = ownCard.GetName();
  std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name));
}

bool HasValidEditNames(const uint8_t* chart) {
  return IsNameLength(ReadLength(chart, kChartFirstNameLength)) &&
         IsNameLength(ReadLength(chart, kChartSecondNameLength));
}

bool TakeEditNames(const uint8_t* chart, tagSharingPeerRecord& record) {
  // Both lengths are checked before either field is written, so a bad second length cannot leave
  // half a result.
  if (!HasValidEditNames(chart)) return false;
  TakeName(record.editFirstName, chart, kChartFirstName, ReadLength(chart, kChartFirstNameLength));
  TakeName(record.editSecondName, chart, kChartSecondName, ReadLength(chart, kChartSecondNameLength));
  return true;
}

void CopyFieldText(char* out, size_t outBytes, const char* field, size_t fieldBytes, size_t limit) {
  if (outBytes == 0) return;
  // The smallest bound wins: a full 40-byte field with limit 30 and a 61-byte output gives 30
  // bytes. strnlen never reads past the field.
  const size_t length = std::min({strnlen(field, fieldBytes), limit, outBytes - 1});
  std::memcpy(out, field, length);
  out[length] = '\0';
  ui::CutGameText(out, static_cast<int32_t>(length));
}

void FormatFieldLine(char* out, size_t outBytes, const char* prefix, const char* field, size_t fieldBytes,
                     size_t limit) {
  if (outBytes == 0) return;
  const size_t prefixLength = std::min(std::strlen(prefix), outBytes - 1);
  std::memcpy(out, prefix, prefixLength);
  out[prefixLength] = '\0';
  ui::CutGameText(out, static_cast<int32_t>(prefixLength));
  // Measured again because the cut may have shortened the prefix. It is at most `outBytes` - 1, so
  // at least one byte is left for the NUL.
  const size_t at = std::strlen(out);
  CopyFieldText(out + at, outBytes - at, field, fieldBytes, limit);
}

}  // namespace hub
