// The statistics the profile-card scene prints: the player's from the save
// record, or a received card's own in the same layout.
#pragma once

#include <cstdint>

#include "game/app/save/CKruSaveData.h"

namespace hub {

struct ProfileStatistics {
  uint64_t playTime;  // microseconds
  uint32_t points;
  uint32_t counterTotal;
  float overall, room, module, collection, title, average;
  float difficulty[4];
};

void StatisticsOfCard(const tagProfileCard& card, ProfileStatistics& out);
// The own card's rates with the save record's play time and points.
void StatisticsOfSave(const CKruSaveData& save, ProfileStatistics& out);

// The rows as printed: label and value, one a row; the last row holds the
// four difficulties' names and rates.
inline constexpr int32_t kStatisticsRows = 10;
inline constexpr int32_t kStatisticsRowBytes = 61;
void FormatStatistics(const ProfileStatistics& statistics, char (&rows)[kStatisticsRows][kStatisticsRowBytes]);
// The rows printed at x 100 from y 74 down in steps of 14, the last at y 202.
void PrintStatistics(const ProfileStatistics& statistics);

}  // namespace hub
