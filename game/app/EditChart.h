// The chart area of an edit: everything that makes up one edit (events,
// text lines, tempo and time-signature changes, song length, singer
// modules, resource slots, names, measure flags, the extra-content rows the
// edit uses and its extra song). It is the body of an edit save and what
// wireless sharing sends, so its layout is a file format: every offset is
// fixed, and every word may hold whatever a file brought.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/CKruEditEventList.h"
#include "game/app/CatalogueRows.h"

inline constexpr int32_t kEditMeasures = 600;
inline constexpr int32_t kEditNameBytes = 40;
// A change list: 600 start measures (ascending, -1 ends it), then values.
inline constexpr int32_t kChangeListWords = 2 * kEditMeasures;

// The resource slot table: catalogue ids, -1 for an empty slot.
inline constexpr int32_t kEditSlotTableSize = 71;
inline constexpr int32_t kEditStageSlotFirst = 0;
inline constexpr int32_t kEditStageSlotCount = 20;
inline constexpr int32_t kEditMotionSlotFirst = 20;
inline constexpr int32_t kEditMotionSlotCount = 30;
// The edit's hit-sound set: in the table, but of no catalogue.
inline constexpr int32_t kEditHitSoundSetEntry = 50;
inline constexpr int32_t kEditHandItemSlotFirst = 51;
inline constexpr int32_t kEditHandItemSlotCount = 10;
inline constexpr int32_t kEditEffectSlotFirst = 61;
inline constexpr int32_t kEditEffectSlotCount = 10;

// The user rows of the four catalogues, one block in this order.
struct EditUserRows {
  stage::StageCatalogueRow stages[stage::kUserCatalogueRows];
  stage::MotionCatalogueRow motions[stage::kUserCatalogueRows];
  stage::HandItemCatalogueRow handItems[stage::kUserCatalogueRows];
  stage::EffectCatalogueRow effects[stage::kUserCatalogueRows];
};
static_assert(sizeof(EditUserRows) == 57120, "the user rows' size");
static_assert(offsetof(EditUserRows, motions) == 13260, "the user motion rows' offset");
static_assert(offsetof(EditUserRows, handItems) == 27540, "the user hand-item rows' offset");
static_assert(offsetof(EditUserRows, effects) == 41820, "the user effect rows' offset");

// An extra-content singer module the edit uses; absent while its name is
// empty.
struct EditExtraModuleRow {
  char name[kEditNameBytes];
  int32_t itemNumber;
  int32_t cost;
  int32_t bodyType;
  int32_t motionVariant;
};
static_assert(sizeof(EditExtraModuleRow) == 56, "the extra module row's size");

// The extra-content song of an edit whose song id is -2.
struct EditExtraSong {
  int32_t itemNumber;
  char name[kEditNameBytes];  // 37 bytes of text, then 3 bytes
  int32_t lengthMeasures;
  int32_t tempos[10][2];      // {start measure, BPM}
  int32_t signatures[10][2];  // {start measure, signature index}
};
static_assert(sizeof(EditExtraSong) == 208, "the extra song's size");

struct EditChart {
  CKruEditEventList events;  // with the text lines
  int32_t tempos[kChangeListWords];
  int32_t signatures[kChangeListWords];
  int32_t songLength;  // last measure; edit play ends there
  // The setting words start here: the two module ids, then the slot table.
  int32_t modules[2];  // singer 1: -1 while the edit has one singer
  int32_t slots[kEditSlotTableSize];
  char subtitle[kEditNameBytes];
  int32_t subtitleLength;
  char title[kEditNameBytes];
  int32_t titleLength;
  float preroll;  // seconds: where measure 0 lies in the user's music file
  uint8_t measureFlags[kEditMeasures][8];
  uint8_t moduleProportions;
  uint8_t unassigned0[3];
  int32_t bonusStart;  // slots; -1 unset
  int32_t bonusEnd;
  uint8_t unassigned1[1024];
  EditUserRows userRows;
  EditExtraModuleRow extraModules[stage::kUserCatalogueRows];
  EditExtraSong extraSong;
};
static_assert(sizeof(EditChart) == 295940, "the chart area's size");
static_assert(offsetof(EditChart, events) == 0, "the event list at the start");
static_assert(offsetof(EditChart, tempos) == 208508, "the chart's tempo list");
static_assert(offsetof(EditChart, signatures) == 213308, "the chart's signature list");
static_assert(offsetof(EditChart, songLength) == 218108, "the chart's song length");
static_assert(offsetof(EditChart, modules) == 218112, "the chart's module ids");
static_assert(offsetof(EditChart, slots) == 218120, "the chart's slot table");
static_assert(offsetof(EditChart, slots) + kEditHitSoundSetEntry * 4 == 218320, "the hit-sound set");
static_assert(offsetof(EditChart, subtitle) == 218404, "the chart's subtitle");
static_assert(offsetof(EditChart, subtitleLength) == 218444, "the subtitle length");
static_assert(offsetof(EditChart, title) == 218448, "the chart's title");
static_assert(offsetof(EditChart, titleLength) == 218488, "the title length");
static_assert(offsetof(EditChart, preroll) == 218492, "the chart's preroll");
static_assert(offsetof(EditChart, measureFlags) == 218496, "the chart's measure flags");
static_assert(offsetof(EditChart, moduleProportions) == 223296, "the module-proportions flag");
static_assert(offsetof(EditChart, bonusStart) == 223300, "the bonus section start");
static_assert(offsetof(EditChart, bonusEnd) == 223304, "the bonus section end");
static_assert(offsetof(EditChart, userRows) == 224332, "the chart's extra stages");
static_assert(offsetof(EditChart, userRows) + offsetof(EditUserRows, motions) == 237592, "extra motions");
static_assert(offsetof(EditChart, userRows) + offsetof(EditUserRows, handItems) == 251872, "extra hand items");
static_assert(offsetof(EditChart, userRows) + offsetof(EditUserRows, effects) == 266152, "extra effects");
static_assert(offsetof(EditChart, extraModules) == 281452, "the chart's extra modules");
static_assert(offsetof(EditChart, extraSong) == 295732, "the chart's extra song");
