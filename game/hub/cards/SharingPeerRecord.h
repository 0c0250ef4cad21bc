// What two consoles offer each other in the wireless sharing scene: the
// 512-byte peer record each one sends as its matching hello data (role,
// player name, the edit's names, its own card and the attach flag), and the
// places in an edit's chart area where the edit keeps its two names. A
// partner's record is untrusted: every text is read within its field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/save/CKruEditSave.h"
#include "game/app/save/tagProfileCard.h"

namespace hub {

enum SharingRole : int32_t { kSharingSender = 1, kSharingReceiver = 2 };

inline constexpr int32_t kPeerNameBytes = 128;
inline constexpr int32_t kEditNameBytes = 40;
// The chart area: each name's 40 bytes, then its length (32-bit).
inline constexpr int32_t kChartFirstName = 218404;
inline constexpr int32_t kChartFirstNameLength = 218444;
inline constexpr int32_t kChartSecondName = 218448;
inline constexpr int32_t kChartSecondNameLength = 218488;
static_assert(kChartSecondNameLength + 4 <= kEditChartBytes, "the names lie inside the chart area");

struct tagSharingPeerRecord {
  int32_t role;
  char name[kPeerNameBytes];
  char editFirstName[kEditNameBytes];
  char editSecondName[kEditNameBytes];
  uint8_t unused212[4];
  tagProfileCard card;
  // 1: the partner is to store this card (a card exchange's sender).
  int32_t attach;
  uint8_t unused508[4];
};
static_assert(sizeof(tagSharingPeerRecord) == 512, "sent whole as the hello data");
static_assert(offsetof(tagSharingPeerRecord, name) == 4);
static_assert(offsetof(tagSharingPeerRecord, editFirstName) == 132);
static_assert(offsetof(tagSharingPeerRecord, editSecondName) == 172);
static_assert(offsetof(tagSharingPeerRecord, card) == 216);
static_assert(offsetof(tagSharingPeerRecord, attach) == 504);

// Zeroes the role, the name, both edit names and the attach flag; the card
// area and the unused bytes keep what they hold.
void ClearPeerRecord(tagSharingPeerRecord& record);

// The own record of an exchange: cleared, the own card copied in
// (CopyProfileCard), `role`, and the card's name in the name field.
void MakeOwnPeerRecord(tagSharingPeerRecord& record, const tagProfileCard& ownCard, int32_t role);

// The two names of an edit's chart area (`chart`, kEditChartBytes bytes)
// into the record's edit-name fields, as many bytes as each length says and
// the rest of the field zero: true. False, and the fields left as they are,
// when a length lies outside 0..40.
bool TakeEditNames(const uint8_t* chart, tagSharingPeerRecord& record);
// True when both name lengths of the chart area lie in 0..40.
bool HasValidEditNames(const uint8_t* chart);

// The text of a field of `fieldBytes` that need not end in a NUL, copied
// into `out` (`outBytes`, at least 1) and cut to at most `limit` bytes
// without splitting a double-byte character; `out` always ends in a NUL.
void CopyFieldText(char* out, size_t outBytes, const char* field, size_t fieldBytes, size_t limit);
// A message line: `prefix`, then the field's text cut to `limit` bytes
// (CopyFieldText), the whole cut to `outBytes` - 1 bytes at a character
// boundary.
void FormatFieldLine(char* out, size_t outBytes, const char* prefix, const char* field, size_t fieldBytes,
                     size_t limit);

}  // namespace hub
