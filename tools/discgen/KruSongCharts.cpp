/*
 * Parses the song chart table into checked records and finds the record that belongs to a song. A
 * row is stored only after its fields pass their limits and its name and music id are new, so
 * lookups by name have at most one match. The lookup goes through the script reuse map first,
 * since a song may share another's script.
 */
#include "tools/discgen/KruSongCharts.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "tools/discgen/KruDisc.h"
#include "tools/discgen/KruHostFile.h"

namespace koru2::discgen {
namespace {

bool readWhole(const std::string& text, int low, int high, int& value) {
  // Six digits at most keep the sum below, up to 999999, within int. Signs and blanks are refused,
  // leading zeros are not.
  if (text.empty() || text.size() > 6) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high;
}

bool printableTitle(const std::string& title) {
  if (title.empty() || title.size() > 36) return false;
  // Bytes above 127 fail whether char is signed (below the blank) or unsigned (above the tilde).
  for (char c : title)
    if (c < ' ' || c > '~' || c == '"') return false;
  return true;
}

}  // namespace

bool parseSongCharts(const std::string& text, std::vector<SongChart>& charts, std::string& message) {
  charts.clear();
  return forEachTableRow(text, [&](const std::string& where, const std::string& line) {
    std::istringstream fields(line);
    std::string f[8];
    // A short row leaves its last fields empty, which the checks below refuse; text after an
    // eighth tab is not looked at.
    for (std::string& field : f) std::getline(fields, field, '\t');
    SongChart chart;
    chart.name = f[0];
    chart.title = f[2];
    if (chart.name.empty() || !readWhole(f[1], 0, 65535, chart.music) || !printableTitle(chart.title) ||
        !readWhole(f[3], 40, 300, chart.bpm) || !readWhole(f[4], 3, 4, chart.meter) ||
        !readWhole(f[5], 1, 1000, chart.beats) || !readWhole(f[6], 1, 2, chart.singers) ||
        (f[7] != "written" && f[7] != "generated")) {
      message = where +
                "needs a chart, a music id, a title of 1 to 36 printable bytes, a tempo of 40 to 300, 3 or 4 beats "
                "a measure, 1 to 1000 beats, 1 or 2 singers and \"written\" or \"generated\"";
      return false;
    }
    chart.written = f[7] == "written";
    for (const SongChart& earlier : charts) {
      if (earlier.name == chart.name || earlier.music == chart.music) {
        message = where + "chart " + chart.name + " or music " + f[1] + " is already in the table";
        return false;
      }
    }
    charts.push_back(std::move(chart));
    return true;
  });
}

bool readSongCharts(const std::string& dataDir, std::vector<SongChart>& charts, std::string& message) {
  charts.clear();
  const std::string path = dataDir + "/scripts/charts.tsv";
  std::error_code error;
  // A missing table is no error: the result is success with no charts.
  if (!std::filesystem::exists(path, error)) return true;
  std::string text;
  if (!readHostFile(path, text, message)) return false;
  if (!parseSongCharts(text, charts, message)) {
    message = "scripts/charts.tsv: " + message;
    return false;
  }
  return true;
}

const SongChart* chartOfSong(const std::vector<SongChart>& charts, const std::string& dataDir, int song) {
  char script[16];
  std::snprintf(script, sizeof(script), "song%02d_d1", song);
  const auto reuse = readScriptReuse(dataDir);
  const auto source = reuse.find(script);
  const std::string stem = source != reuse.end() ? source->second : std::string(script);
  // Cuts the stem at its last "_d", so song07_d1 gives song07; a stem without one is kept whole.
  const std::string name = stem.substr(0, stem.rfind("_d"));
  for (const SongChart& chart : charts)
    if (chart.name == name) return &chart;
  return nullptr;
}

}  // namespace koru2::discgen
