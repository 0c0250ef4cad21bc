// The unlock conditions of the 103 titles a profile card can show, one
// {kind, parameter} row per title, and the check that the profile-card scene
// runs once on entry. A parameter is a threshold to reach (value >= p) unless
// the kind says otherwise; rates compare as truncated integers.
#pragma once

#include <cstdint>
#include <iterator>

#include "game/app/save/CKruSaveData.h"

enum TitleConditionKind : int32_t {
  kTitleNever = 0,              // never met by the check
  kTitleAllCleared = 1,         // every built-in song 0..45 cleared on difficulty p
  kTitleAllTopRank = 2,         // the own card's rate of difficulty p is 100
  kTitleSongCleared = 3,        // song p cleared on difficulty 3
  kTitleModuleRate = 4,         // module rate
  kTitleRoomRate = 5,           // room collection rate
  kTitleTotalPoints = 6,        // total points earned
  kTitleSingerClears = 7,       // 7..15: clears in singer (kind - 7)'s counters, all songs
  kTitlePlayCounter = 16,       // the play-mode counter
  kTitleCounterTotal = 17,      // the own card's counter total
  kTitleReceivedCards = 18,     // non-empty received cards
  kTitleSongsOwned = 19,        // percent of songs 0..46 owned
  kTitlePredecessorBonus = 20,  // flag byte 2 set
  kTitlePlays = 21,             // plays on all songs
  kTitleEditHours = 22,         // hours of the edit time
  kTitleSixtySevenKind = 23,    // percent of the 67-entry kind's entries owned
  kTitleAnyTopRank = 24,        // some song but 46 has the top rank on difficulty p
};

struct TitleCondition {
  int32_t kind;
  int32_t parameter;
};

// By title, 0..102.
// clang-format off
inline constexpr TitleCondition kTitleConditions[] = {
    {kTitleNever, 0},
    // 1..8
    {kTitleAllCleared, 0}, {kTitleAllCleared, 1}, {kTitleAllCleared, 2}, {kTitleAllCleared, 3},
    {kTitleAllTopRank, 0}, {kTitleAllTopRank, 1}, {kTitleAllTopRank, 2}, {kTitleAllTopRank, 3},
    // 9..54
    {kTitleSongCleared, 16}, {kTitleSongCleared, 17}, {kTitleSongCleared, 19}, {kTitleSongCleared, 18},
    {kTitleSongCleared, 20}, {kTitleSongCleared, 21}, {kTitleSongCleared, 22}, {kTitleSongCleared, 23},
    {kTitleSongCleared, 24}, {kTitleSongCleared, 25}, {kTitleSongCleared, 26}, {kTitleSongCleared, 27},
    {kTitleSongCleared, 28}, {kTitleSongCleared, 29}, {kTitleSongCleared, 30}, {kTitleSongCleared, 31},
    {kTitleSongCleared, 32}, {kTitleSongCleared, 33}, {kTitleSongCleared, 34}, {kTitleSongCleared, 35},
    {kTitleSongCleared, 36}, {kTitleSongCleared, 37}, {kTitleSongCleared, 38}, {kTitleSongCleared, 45},
    {kTitleSongCleared, 39}, {kTitleSongCleared, 40}, {kTitleSongCleared, 41}, {kTitleSongCleared, 42},
    {kTitleSongCleared, 43}, {kTitleSongCleared, 44}, {kTitleSongCleared, 0}, {kTitleSongCleared, 1},
    {kTitleSongCleared, 2}, {kTitleSongCleared, 3}, {kTitleSongCleared, 5}, {kTitleSongCleared, 4},
    {kTitleSongCleared, 6}, {kTitleSongCleared, 7}, {kTitleSongCleared, 8}, {kTitleSongCleared, 9},
    {kTitleSongCleared, 10}, {kTitleSongCleared, 11}, {kTitleSongCleared, 12}, {kTitleSongCleared, 13},
    {kTitleSongCleared, 14}, {kTitleSongCleared, 15},
    // 55..69
    {kTitleModuleRate, 20}, {kTitleModuleRate, 50}, {kTitleModuleRate, 80}, {kTitleModuleRate, 100},
    {kTitleRoomRate, 20}, {kTitleRoomRate, 50}, {kTitleRoomRate, 80}, {kTitleRoomRate, 100},
    {kTitleTotalPoints, 100000}, {kTitleTotalPoints, 500000}, {kTitleTotalPoints, 1000000},
    {kTitleTotalPoints, 5000000}, {kTitleTotalPoints, 10000000}, {kTitleTotalPoints, 50000000},
    {kTitleTotalPoints, 99999999},
    // 70..87
    {kTitleSingerClears + 0, 50}, {kTitleSingerClears + 0, 100},
    {kTitleSingerClears + 1, 50}, {kTitleSingerClears + 1, 100},
    {kTitleSingerClears + 2, 50}, {kTitleSingerClears + 2, 100},
    {kTitleSingerClears + 3, 50}, {kTitleSingerClears + 3, 100},
    {kTitleSingerClears + 4, 50}, {kTitleSingerClears + 4, 100},
    {kTitleSingerClears + 5, 50}, {kTitleSingerClears + 5, 100},
    {kTitleSingerClears + 6, 50}, {kTitleSingerClears + 6, 100},
    {kTitleSingerClears + 7, 50}, {kTitleSingerClears + 7, 100},
    {kTitleSingerClears + 8, 50}, {kTitleSingerClears + 8, 100},
    // 88..102
    {kTitlePlayCounter, 50}, {kTitlePlayCounter, 100},
    {kTitleCounterTotal, 50}, {kTitleCounterTotal, 100},
    {kTitleReceivedCards, 50},
    {kTitleSongsOwned, 50}, {kTitleSongsOwned, 100},
    {kTitlePredecessorBonus, 0},
    {kTitlePlays, 1000},
    {kTitleEditHours, 100},
    {kTitleSixtySevenKind, 100},
    {kTitleAnyTopRank, 0}, {kTitleAnyTopRank, 1}, {kTitleAnyTopRank, 2}, {kTitleAnyTopRank, 3},
};
// clang-format on
static_assert(std::size(kTitleConditions) == kCardTitles, "one row per title");

// Whether a condition holds on the save record; an unknown kind never does.
bool IsTitleConditionMet(const CKruSaveData& save, const TitleCondition& condition);
// Unlocks (with its new mark) every title not yet unlocked whose condition
// holds; the own card's title rate follows. The number newly unlocked.
int32_t CheckTitleUnlocks(CKruSaveData& save);
