/*
 * Gathers play figures from a card or the save record into one struct, formats them as text rows
 * and prints them. Both sources fill the same struct, so formatting need not know which it was
 * given. The figures are limited again while formatting, because those of a card are copied as
 * they come.
 */
#include "game/hub/cards/ProfileStatistics.h"

#include <algorithm>
#include <cstdio>

#include "game/app/save/ContentTables.h"
#include "game/hub/cards/ProfileCardView.h"
#include "game/hub/core/HubTexts.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/GameTextCut.h"

namespace hub {
namespace {

constexpr int32_t kRowsX = 100;
constexpr int32_t kFirstRowY = 74;
constexpr int32_t kRowStep = 14;
// The rows above end at 74 + 14 * 8 = 186, so this one stands 16 below, slightly apart.
constexpr int32_t kDifficultyRowY = 202;
// The play time shows at most 999 hours, 59 minutes and 59 seconds.
constexpr uint64_t kLongestPlayTime = 3599999999999ull;

}  // namespace

void StatisticsOfCard(const tagProfileCard& card, ProfileStatistics& out) {
  out.playTime = card.playTime;
  out.points = card.points;
  out.counterTotal = card.counterTotal;
  out.overall = card.overallRate;
  out.room = card.roomRate;
  out.module = card.moduleRate;
  out.collection = card.collectionRate;
  out.title = card.titleRate;
  out.average = card.AverageDifficultyRate();
  for (int32_t d = 0; d < 4; ++d) out.difficulty[d] = card.DifficultyRate(d);
}

void StatisticsOfSave(const CKruSaveData& save, ProfileStatistics& out) {
  // Must come first: it fills every field, and the two lines below then replace the card's play
  // time and points with the save record's.
  StatisticsOfCard(save.GetOwnCard(), out);
  out.playTime = save.GetPlayTime();
  out.points = std::min<uint32_t>(save.GetTotalPoints(), 99999999);
}

void FormatStatistics(const ProfileStatistics& s, char (&rows)[kStatisticsRows][kStatisticsRowBytes]) {
  uint32_t hours = 0, minutes = 0, seconds = 0, milliseconds = 0, microseconds = 0;
  // Limiting the time first keeps the hours within their three digits; the longest value prints as
  // 999:59:59.
  CKruSaveData::SplitTime(std::min(s.playTime, kLongestPlayTime), hours, minutes, seconds, milliseconds, microseconds);
  const auto label = [](int32_t row) { return GetHubText(kTextProfileStat0 + row); };
  std::snprintf(rows[0], kStatisticsRowBytes, "%-16s%03u:%02u:%02u", label(0), hours, minutes, seconds);
  std::snprintf(rows[1], kStatisticsRowBytes, "%-16s%08u", label(1), std::min<uint32_t>(s.points, 99999999));
  std::snprintf(rows[2], kStatisticsRowBytes, "%-16s%04u", label(2), std::min<uint32_t>(s.counterTotal, 9999));
  const float rates[] = {s.overall, s.room, s.module, s.collection, s.title, s.average};
  // The rates follow the three counters, so this order must match the label texts: overall goes to
  // row 3, average to row 8.
  for (int32_t n = 0; n < 6; ++n) {
    std::snprintf(rows[3 + n], kStatisticsRowBytes, "%-16s%3d%%", label(3 + n),
                  static_cast<int>(ShownPercent(rates[n])));
  }
  int32_t at = 0;
  rows[9][0] = '\0';
  for (int32_t d = 0; d < 4 && at < kStatisticsRowBytes; ++d) {
    // snprintf returns the length it wanted to write, so `at` may pass the end of the row. The
    // loop condition tests it before the next write, which keeps the remaining size above zero.
    at += std::snprintf(rows[9] + at, static_cast<size_t>(kStatisticsRowBytes - at), "%s %d%% ", DifficultyName(d),
                        static_cast<int>(ShownPercent(s.difficulty[d])));
  }
  // snprintf cuts at a byte; this pass keeps a double-byte character from being left split at the
  // end.
  for (auto& row : rows) ui::CutGameText(row, kStatisticsRowBytes - 1);
}

void PrintStatistics(const ProfileStatistics& statistics) {
  char rows[kStatisticsRows][kStatisticsRowBytes];
  FormatStatistics(statistics, rows);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  // Stops before the last row, which has its own position.
  for (int32_t row = 0; row + 1 < kStatisticsRows; ++row) {
    ScreenPrintf(kRowsX, kFirstRowY + kRowStep * row, "%s", rows[row]);
  }
  ScreenPrintf(kRowsX, kDifficultyRowY, "%s", rows[kStatisticsRows - 1]);
}

}  // namespace hub
