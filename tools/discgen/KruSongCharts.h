// The disc's distinct charts, data/scripts/charts.tsv: what each one is
// called and how it moves (tempo, beats a measure, length), its music
// stream, and whether its four scripts are written by hand or made by the
// chart writer (PvChartWriter.h). Song s plays the chart that
// data/scripts/reuse.tsv names for its script "song<ss>_d1", or its own.
// The build reads the same table for the song table's titles, tempos and
// music (tools/catalogues), so every screen names the chart it plays.
#pragma once

#include <string>
#include <vector>

namespace koru2::discgen {

struct SongChart {
  std::string name;  // the scripts' stem: "song02" for song02_d0.pvs to song02_d3.pvs
  int music = 0;     // the sound archive's stream of its backing track
  std::string title;
  int bpm = 120;
  int meter = 4;        // beats a measure: 3 or 4
  int beats = 160;      // its length: the finish comes after this many beats
  int singers = 1;      // 1 or 2
  bool written = true;  // "written" by hand, else "generated"

  double Seconds() const { return beats * 60.0 / bpm; }
};

// The rows of charts.tsv: a header line, then
// "chart<TAB>music<TAB>title<TAB>bpm<TAB>meter<TAB>beats<TAB>singers<TAB>source".
// False with a message naming the line for a malformed row: a tempo outside
// 40 to 300, a meter other than 3 or 4, a length outside 1 to 1,000 beats,
// 1 or 2 singers, a source other than "written" or "generated", a title of
// more than 36 bytes or outside printable ASCII, a chart or music id twice.
bool parseSongCharts(const std::string& text, std::vector<SongChart>& charts, std::string& message);

// scripts/charts.tsv of `dataDir`; no file: no charts.
bool readSongCharts(const std::string& dataDir, std::vector<SongChart>& charts, std::string& message);

// The chart built-in song `song` plays, as reuse.tsv maps its script
// "song<ss>_d1"; null when the table has no such chart.
const SongChart* chartOfSong(const std::vector<SongChart>& charts, const std::string& dataDir, int song);

}  // namespace koru2::discgen
