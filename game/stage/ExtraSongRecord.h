// What an extra-content song carries for its music video, read from the
// song's package by CExtraContentLoader: its file ids (extra-content ids,
// -101010 for a file the package does not provide, 0 for a list left at
// reset) and its text tables. The play scene reads it in place of a
// built-in song record, some fields by their word number (the motion
// files from word 254), so the layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/scene/CModelObject.h"

namespace stage {

inline constexpr int32_t kExtraStageRows = 26;
inline constexpr int32_t kExtraEffectRows = 18;
// Effect mode rows read: the effect count plus one.
inline constexpr int32_t kExtraMaxEffects = kExtraEffectRows - 1;
inline constexpr int32_t kExtraMotionFiles = 24;
inline constexpr int32_t kExtraCameraFiles = 2;
inline constexpr int32_t kExtraEyeTargetFiles = 2;
inline constexpr int32_t kExtraScriptFiles = 4;
inline constexpr int32_t kExtraHudFiles = 2;
inline constexpr int32_t kExtraPropRows = 100;
inline constexpr int32_t kExtraNamedFiles = 100;
inline constexpr int32_t kExtraHandItems = 20;
inline constexpr int32_t kExtraLyricLines = 100;
inline constexpr int32_t kExtraLyricBytes = 41;
inline constexpr int32_t kExtraNameBytes = 37;
// A file the item does not provide.
inline constexpr int32_t kUnsetFileId = -101010;

struct ExtraEffectMode {
  int32_t playMode;  // ModelPlayMode
  uint8_t flagA;
  uint8_t flagB;
};

struct ExtraEffectBillboard {
  uint8_t flag;
  int32_t mode;  // 1 is stored as 3
};

struct ExtraEffectTiming {
  int32_t a;
  int32_t b;
  alignas(8) int64_t c;
};

// One prop of the song: where it hangs and how it is drawn.
struct ExtraPropRow {
  int32_t stageSlot;  // -1 ends the list
  int32_t fileId;     // the named file whose entry name matches, 0 without match
  int32_t cloneSource;
  char parentNode[kExtraNameBytes];  // an igTransform of the stage
  uint8_t billboard;
  int32_t billboardMode;  // 1 is stored as 3
  uint8_t randomStart;
};

struct ExtraSongRecord {
  int32_t songFile;
  int32_t stageFile;
  int32_t stageCount;  // at most 26
  int32_t spare;
  PumpSelection stagePumps[kExtraStageRows];
  int32_t effectFile;
  int32_t effectCount;  // at most 17
  ExtraEffectMode effectModes[kExtraEffectRows];
  ExtraEffectBillboard effectBillboards[kExtraEffectRows];
  ExtraEffectTiming effectTimings[kExtraEffectRows];
  // Six motion sets of four files (motion, then three faces): the first
  // singer's sets for body types 2, 1, 0, then the second singer's.
  int32_t motionFiles[kExtraMotionFiles];
  int32_t cameraFiles[kExtraCameraFiles];
  int32_t eyeTargetFiles[kExtraEyeTargetFiles];  // first, second singer
  int32_t scriptFiles[kExtraScriptFiles];        // by difficulty
  int32_t namedCount;                            // at most 100
  int32_t propCount;                             // at most 100
  ExtraPropRow props[kExtraPropRows];
  int32_t handItemFlag;
  int32_t handItemFiles[kExtraHandItems];
  int32_t hudFiles[kExtraHudFiles];  // description, texture
  char lyrics[kExtraLyricLines][kExtraLyricBytes];
};

// Word numbers the play scene reads by.
inline constexpr int32_t kExtraMotionWord = 254;
inline constexpr int32_t kExtraSecondMotionWord = 266;
static_assert(offsetof(ExtraSongRecord, stagePumps) == 16, "the pump selections follow four words");
static_assert(offsetof(ExtraSongRecord, effectFile) == 432, "26 selections of 16 bytes");
static_assert(offsetof(ExtraSongRecord, effectTimings) == 728, "the effect timings at word 182");
static_assert(offsetof(ExtraSongRecord, motionFiles) == kExtraMotionWord * 4, "the motion files at word 254");
static_assert(offsetof(ExtraSongRecord, cameraFiles) == 278 * 4, "the camera files after 24 motion files");
static_assert(sizeof(ExtraPropRow) == 60, "a prop row");
static_assert(offsetof(ExtraSongRecord, props) == 288 * 4, "the props after the two counts");
static_assert(offsetof(ExtraSongRecord, lyrics) == 7244, "the lyrics after the hand items and HUD files");

// The motion file of the record's word `word` (254 to 277), -1 outside.
inline int32_t GetExtraMotionWord(const ExtraSongRecord& record, int32_t word) {
  const int32_t index = word - kExtraMotionWord;
  return index >= 0 && index < kExtraMotionFiles ? record.motionFiles[index] : -1;
}

// Every field 0, every prop row's stage slot -1.
void ResetExtraSongRecord(ExtraSongRecord& record);

}  // namespace stage
