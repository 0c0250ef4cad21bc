/*
 * Copies a song's billboard rows into its record and reads them back by pool group. The flag byte,
 * not the mode word, tells whether a group has a row, so readers test it first.
 */
#include "game/play/SongTableBillboards.h"

#include "game/app/BuiltInSongRows.h"
#include "game/play/SongTable.h"

namespace play {

// In bytes: the flags end at 172 * 4 + 23 = 711 and the modes start at 712.
static_assert(kSongBillboardModes * 4 >= kSongBillboardFlags * 4 + kSongBillboardGroups,
              "the flag bytes end before the mode words");
// The last mode word is 200, and word 208 starts the next used block.
static_assert(kSongBillboardModes + kSongBillboardGroups <= kSongEffectGroupFiles,
              "the mode words end before the effect groups' file lists");

void WriteSongBillboards(int32_t id, int32_t* words) {
  if (id < 0 || id >= kBuiltInSongs) return;
  auto* flags = reinterpret_cast<uint8_t*>(words + kSongBillboardFlags);
  for (const stage::SongBillboardRow* row = stage::kSongBillboardRows; row->song != -1; ++row) {
    // The table's writer keeps groups within the pool; a row of another song
    // is not this record's.
    if (row->song != id || row->group < 0 || row->group >= kSongBillboardGroups) continue;
    flags[row->group] = 1;
    // If two rows name the same group, the later one's mode stays.
    words[kSongBillboardModes + row->group] = row->mode;
  }
}

const uint8_t* SongBillboardFlags(const int32_t* record) {
  return reinterpret_cast<const uint8_t*>(record + kSongBillboardFlags);
}

bool GetSongBillboard(const int32_t* record, int32_t group, int32_t* mode) {
  if (record == nullptr || group < 0 || group >= kSongBillboardGroups) return false;
  if (SongBillboardFlags(record)[group] == 0) return false;
  *mode = record[kSongBillboardModes + group];
  return true;
}

}  // namespace play
