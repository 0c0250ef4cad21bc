// Song percentages of the save record that the hub's free-play windows show
// beside CKruSaveData's own: count over total times 100, 0 for no songs.
#pragma once

class CKruSaveData;

// The built-in songs 0 to 46 whose song-available bit is set, over 47.
float BuiltInSongPercent(const CKruSaveData& save);
