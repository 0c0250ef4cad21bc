// The billboard words of the built-in song records: which object-pool groups
// of a song show their models turned to the viewer, and how. From word 172
// of a record: one flag byte per pool group (23 bytes in words 172 to 177,
// the per-group bytes a spread load of the pool takes), then one mode word
// per group (words 178 to 200). Filled from data/catalogues/billboards.tsv.
#pragma once

#include <cstdint>

namespace play {

inline constexpr int32_t kSongBillboardFlags = 172;
inline constexpr int32_t kSongBillboardModes = 178;
inline constexpr int32_t kSongBillboardGroups = 23;

// Writes the billboard words of built-in song `id` into its record `words`,
// whose billboard words are zero before; does nothing for another id.
void WriteSongBillboards(int32_t id, int32_t* words);
// The record's flag bytes, one per group 0 to 22.
const uint8_t* SongBillboardFlags(const int32_t* record);
// Whether the record asks the models of `group` to turn to the viewer; the
// mode then in `mode`. False, `mode` untouched, for a null record or a group
// outside 0 to 22.
bool GetSongBillboard(const int32_t* record, int32_t group, int32_t* mode);

}  // namespace play
