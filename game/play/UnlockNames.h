// The names a reward notice shows and the two notice formats. The texts
// are opaque game text: the program knows only the tables' sizes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/play/UnlockTables.h"

namespace play {

// Bytes of a notice's text, terminator included.
inline constexpr size_t kNoticeTextBytes = 128;

// Writes the name of entry `n` of the kind's name table into `out` (at
// most `size` bytes, terminated); an entry past the table reads as an
// empty name. Collection ranges have no names.
void FormatRewardName(GrantKind kind, int32_t n, char* out, size_t size);

// A notice of kinds 0 to 8: the name in the format's one string place.
void FormatNameNotice(const char* name, char* out, size_t size);
// A notice of kinds 9 and 10: two two-digit numbers.
void FormatRangeNotice(int32_t first, int32_t last, char* out, size_t size);

}  // namespace play
