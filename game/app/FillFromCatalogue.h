// Records filled from the extra-content catalogue's found items: a save
// entry (selections, room entries) and the game data's extra-song record.
#pragma once

#include <cstdint>

struct SongSelection;
struct SaveEntry;

// Resets `entry`; for a position n of the found list fills its content id
// (the item number), n, the name (24 characters) and values 2 to 4
// (truncated toward zero): 1, else 0 with the entry left reset.
int32_t FillEntryFromCatalogue(SaveEntry& entry, int32_t n);
// The same for the extra-song record (reset as ResetSongSelection does): a
// name of 36 characters and values 2 to 8.
int32_t FillExtraSong(SongSelection& record, int32_t n);
