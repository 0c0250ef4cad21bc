// The rows of the four resource catalogues an edit chooses from: stages,
// singer motions, hand items and effects. A catalogue is a built-in program
// table continued by user rows of the same layout in the edit data, so the
// layouts are the console's (4-byte pointers) and their sizes are fixed.
// Names are game text of at most kCatalogueNameLength bytes plus the
// terminator; a user row with an empty name is absent.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/StagePropRecord.h"

namespace stage {

inline constexpr int32_t kCatalogueNameLength = 36;
// Each catalogue continues past its built-in rows with this many user rows.
inline constexpr int32_t kUserCatalogueRows = 255;

struct StageCatalogueRow {
  int32_t fileId;  // pictures: 937 to 1329; other ids are 3D stages
  char name[kCatalogueNameLength + 1];
  uint8_t pad[3];
  // The props loaded with the stage, ended by a file id of -1; null: none.
  // Only built-in rows carry one.
  const StagePropRecord* props;
  int32_t cost;
};

struct MotionCatalogueRow {
  int32_t fileId;
  char name[kCatalogueNameLength + 1];
  uint8_t pad[3];
  // Given to the singer's part groups 0 and 1 when the motion is chosen.
  int32_t handShapes[2];
  int32_t cost;
};

struct HandItemCatalogueRow {
  int32_t leftFileId;   // -1: nothing in the left hand
  int32_t rightFileId;  // -1: nothing in the right hand
  char name[kCatalogueNameLength + 1];
  uint8_t pad[3];
  int32_t cost;
  int32_t kind;  // carried for the edit screens
};

struct EffectCatalogueRow {
  int32_t fileId;
  char name[kCatalogueNameLength + 1];
  uint8_t pad[3];
  int32_t cost;
  int32_t values[3];  // carried for the edit screens
};

static_assert(sizeof(StageCatalogueRow) == 52, "the stage row's size");
static_assert(offsetof(StageCatalogueRow, props) == 44, "the stage row's prop list word");
static_assert(offsetof(StageCatalogueRow, cost) == 48, "the stage row's cost");
static_assert(sizeof(MotionCatalogueRow) == 56, "the motion row's size");
static_assert(offsetof(MotionCatalogueRow, handShapes) == 44, "the motion row's hand shapes");
static_assert(offsetof(MotionCatalogueRow, cost) == 52, "the motion row's cost");
static_assert(sizeof(HandItemCatalogueRow) == 56, "the hand-item row's size");
static_assert(offsetof(HandItemCatalogueRow, name) == 8, "the hand-item row's name");
static_assert(offsetof(HandItemCatalogueRow, cost) == 48, "the hand-item row's cost");
static_assert(sizeof(EffectCatalogueRow) == 60, "the effect row's size");
static_assert(offsetof(EffectCatalogueRow, cost) == 44, "the effect row's cost");

}  // namespace stage
