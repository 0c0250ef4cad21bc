/*
 * Builds the text of the song info panel in three stages: ReadSongPanelSource gathers the values,
 * one of the two builders writes them into the panel's buffers, and LayoutSongPanel places the
 * lines. The builders return the line count that the layout needs. Text and overlay strings are
 * kept the same width, cell by cell, because they print on top of each other.
 */
#include "game/hub/selection/SongPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/hub/core/CThumbnail.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/selection/FreeSongRows.h"
#include "game/play/SongTable.h"

namespace MyRoom {

namespace {

// A level mark is one double-byte character, as wide as two blanks.
constexpr char kTwoBlanks[] = "  ";
// Seven dashes take the place of the seven score digits, with the same two blanks behind them.
constexpr char kScoreDashes[] = "-------  ";
constexpr int32_t kTopLevel = 9;
constexpr int32_t kSingleSong = 46;
constexpr float kGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kTopLevelRed[4] = {1.0f, 0.11f, 0.404f, 1.0f};

// Appends within the line's buffer; a text that does not fit is left out.
void Append(char (&line)[kPanelLineBytes], const char* text) {
  // The strict comparison leaves room for the terminator, which the copy of length + 1 bytes
  // brings along: a 64-byte line holds 63 characters at most.
  const size_t used = std::strlen(line);
  const size_t length = std::strlen(text);
  if (used + length < sizeof line) std::memcpy(line + used, text, length + 1);
}

void SetColor(PanelLine& line, const float (&color)[4]) { std::copy(std::begin(color), std::end(color), line.color); }

// Nine level cells into the line and its overlay: filled cells below the
// level; a level of 9 or more moves the filled cells to the overlay and
// colours it red, otherwise the overlay holds the empty cells in grey.
void AppendLevelCells(char (&text)[kPanelLineBytes], char (&overlay)[kPanelLineBytes], PanelLine& overlayLine,
                      int32_t level) {
  // Every cell adds to both strings, so the columns stay aligned. Level 5 gives the text five
  // filled marks and four blank cells, and the overlay five blank cells and four grey empty marks.
  // Level 9 leaves the text's cells blank and puts nine red marks in the overlay.
  const bool top = level >= kTopLevel;
  for (int32_t j = 0; j < kLevelCells; ++j) {
    if (j < level) {
      Append(top ? overlay : text, hub::GetHubText(hub::kTextFilledLevelMark));
      Append(top ? text : overlay, kTwoBlanks);
    } else {
      Append(text, kTwoBlanks);
      Append(overlay, hub::GetHubText(hub::kTextEmptyLevelMark));
    }
  }
  SetColor(overlayLine, top ? kTopLevelRed : kGrey);
}

void SetTempoLine(SongPanel& panel, const SongPanelSource& source) {
  std::snprintf(panel.tempo, sizeof panel.tempo, "%s %03d", hub::GetHubText(hub::kTextTempo), source.tempo);
  // The line points into the panel's own buffer, so a copied SongPanel would still refer to the
  // original's text.
  panel.lines[0].text = panel.tempo;
}

bool ValidDifficulty(int32_t difficulty) { return difficulty >= 0 && difficulty < kDifficulties; }

}  // namespace

// Needed before each build: the builders set only the lines they use, and a pointer left from the
// previous song would still be drawn.
void SongPanel::Clear() {
  for (PanelLine& line : lines) line = PanelLine{};
  std::memset(tempo, 0, sizeof tempo);
  std::memset(text, 0, sizeof text);
  std::memset(overlay, 0, sizeof overlay);
}

int32_t BuildSongPanel(SongPanel& panel, const SongPanelSource& source) {
  panel.Clear();
  if (!source.shown) return 0;
  SetTempoLine(panel, source);
  int32_t n = 0;
  for (int32_t d = 0; d < kDifficulties; ++d) {
    if ((source.difficulties >> d & 1u) == 0) continue;
    std::snprintf(panel.text[n], sizeof panel.text[n], "%7s ", DifficultyName(d));
    // Eight blanks stand under the padded name, so the overlay's cells begin in the same column as
    // the text's.
    std::snprintf(panel.overlay[n], sizeof panel.overlay[n], "%7s ", "");
    AppendLevelCells(panel.text[n], panel.overlay[n], panel.lines[1 + n + kPanelOverlayOffset], source.levels[d]);
    panel.lines[1 + n].text = panel.text[n];
    panel.lines[1 + n + kPanelOverlayOffset].text = panel.overlay[n];
    ++n;
  }
  return 1 + n;
}

int32_t BuildDifficultyPanel(SongPanel& panel, const SongPanelSource& source, int32_t difficulty) {
  panel.Clear();
  SetTempoLine(panel, source);
  char* score = panel.text[0];
  const char* best = hub::GetHubText(hub::kTextBestScore);
  if (source.scoreShown && ValidDifficulty(difficulty)) {
    std::snprintf(score, kPanelLineBytes, "%s  %07u  ", best, source.bestScores[difficulty]);
  } else {
    std::snprintf(score, kPanelLineBytes, "%s %s", best, kScoreDashes);
  }
  panel.lines[1].text = score;
  // A difficulty out of range must not index the arrays; it shows dashes for the score and nine
  // empty cells.
  const int32_t level = ValidDifficulty(difficulty) ? source.levels[difficulty] : 0;
  AppendLevelCells(panel.text[1], panel.overlay[1], panel.lines[2 + kPanelOverlayOffset], level);
  panel.lines[2].text = panel.text[1];
  panel.lines[2 + kPanelOverlayOffset].text = panel.overlay[1];
  return 3;
}

void LayoutSongPanel(SongPanel& panel, int32_t lineCount, int32_t glyphWidth, int32_t glyphHeight) {
  // The thumbnail's layout of its text lines, for the panel's five.
  const int32_t count = std::min(lineCount, 1 + kPanelOverlayOffset);
  for (int32_t i = 0; i < count; ++i) {
    PanelLine& line = panel.lines[i];
    if (line.text == nullptr) continue;
    const TextLinePlace place =
        PlaceTextLine(i, static_cast<int32_t>(std::strlen(line.text)), lineCount, glyphWidth, glyphHeight);
    line.x = place.x;
    line.y = place.y;
    if (i > 0 && i + kPanelOverlayOffset < kPanelLines) {
      panel.lines[i + kPanelOverlayOffset].x = line.x;
      panel.lines[i + kPanelOverlayOffset].y = line.y;
    }
  }
}

SongPanelSource ReadSongPanelSource(const CKruSaveData& save, const SongSelection& extra, int32_t category,
                                    int32_t song) {
  SongPanelSource source;
  int32_t recordId = song;
  if (category == kFreeCategoryExtra) {
    recordId = ExtraSongId(extra.firstId);
    source.shown = true;
    // The selected record holds the tempo in values[0] and the four levels in values[1] to
    // values[4].
    source.tempo = extra.values[0];
    for (int32_t d = 0; d < kDifficulties; ++d) source.levels[d] = extra.values[1 + d];
    source.difficulties = 0xF;
  } else {
    const int32_t* record = play::GetSongRecord(song);
    // A song without a record keeps the default values. One that has a record but is not owned
    // still gets its tempo and levels, and `shown` alone keeps BuildSongPanel empty.
    source.shown = record != nullptr && save.IsSongOwned(song);
    if (record != nullptr) {
      source.tempo = record[play::kSongTempo];
      for (int32_t d = 0; d < kDifficulties; ++d) {
        source.levels[d] = record[play::kSongLevels + d];
        if (save.TestSongDifficulty(d, song) != 0) source.difficulties |= static_cast<uint8_t>(1u << d);
      }
    }
  }
  const SaveSongRecord* results = save.GetSongRecord(recordId);
  // When this is false the scores stay 0, and the flag makes the difficulty panel print dashes
  // instead of that 0.
  source.scoreShown = results != nullptr && recordId != kSingleSong;
  if (source.scoreShown) {
    for (int32_t d = 0; d < kDifficulties; ++d) source.bestScores[d] = results->difficulties[d].bestScore;
  }
  return source;
}

}  // namespace MyRoom
