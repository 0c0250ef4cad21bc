// The free-play song list's info panel: nine text lines over the thumbnail.
// Line 0 is the tempo; lines 1 to 4 one per offered difficulty, each with a
// name and nine level cells; lines 5 to 8 are their overlays (line n + 4),
// printed at the same place in another colour, so that the empty cells show
// grey and a level-9 difficulty's filled cells red. After the decide the
// panel shows the tempo, the best score of the chosen difficulty and its
// level cells. Building a panel fills texts and colours only; the caller
// places the lines.
#pragma once

#include <cstdint>

class CKruSaveData;
struct SongSelection;

namespace MyRoom {

struct PanelLine {
  const char* text = nullptr;  // null: the line is not drawn
  int32_t x = 0;
  int32_t y = 0;
  float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

inline constexpr int32_t kPanelLines = 9;
inline constexpr int32_t kPanelOverlayOffset = 4;
inline constexpr int32_t kPanelLineBytes = 64;
inline constexpr int32_t kLevelCells = 9;

// What the panel shows of one song.
struct SongPanelSource {
  // False for a built-in song without its song-available bit: empty panel.
  bool shown = false;
  int32_t tempo = 0;
  int32_t levels[4] = {};
  // Bit d: difficulty d is offered.
  uint8_t difficulties = 0;
  // False: the best score shows as dashes (song 46, or a song without a
  // save record).
  bool scoreShown = false;
  uint32_t bestScores[4] = {};
};

struct SongPanel {
  PanelLine lines[kPanelLines];
  char tempo[kPanelLineBytes] = {};
  char text[4][kPanelLineBytes] = {};
  char overlay[4][kPanelLineBytes] = {};

  // Every line empty (no text, at 0, 0, white) and every buffer cleared.
  void Clear();
};

// The song list's panel: the number of lines to lay out (0 when nothing is
// shown, else the tempo line and one line per offered difficulty).
int32_t BuildSongPanel(SongPanel& panel, const SongPanelSource& source);
// The difficulty selector's panel for `difficulty`: 3 lines to lay out.
int32_t BuildDifficultyPanel(SongPanel& panel, const SongPanelSource& source, int32_t difficulty);

// Places the first `lineCount` lines (up to five: the tempo and four
// difficulties) as the thumbnail centres its text lines, on x 375 below
// y 148 from the print font's glyph size; each overlay line takes the
// place of its line.
void LayoutSongPanel(SongPanel& panel, int32_t lineCount, int32_t glyphWidth, int32_t glyphHeight);

// The source of song `song` of `category`: built-in songs from their song
// record and the save record, an extra-content song (category 2) from the
// selected extra-content song record `extra`, every difficulty offered;
// its best scores from the save record of its item number + 47, dashes
// when that lies past the last record.
SongPanelSource ReadSongPanelSource(const CKruSaveData& save, const SongSelection& extra, int32_t category,
                                    int32_t song);

}  // namespace MyRoom
