// The play scene's load steps, by the numbers the loader keeps, and the
// helpers the built-in and extra-song branches of the loader share.
#pragma once

#include <cstdint>

namespace stage {
class CKruPvChara;
struct ExtraSongRecord;
}  // namespace stage

namespace play {

enum LoadStep : int32_t {
  kLoadNotes = 0,
  kLoadSong = 1,
  kLoadFirstFiles = 2,
  kLoadFirstSinger = 3,
  kLoadSecondFiles = 4,
  kLoadSecondSinger = 5,
  kLoadHandItems = 6,
  kLoadStageInit = 7,
  kLoadStageGroup = 8,
  kLoadStageModels = 9,
  kLoadPropStart = 10,
  kLoadProps = 11,
  kLoadResultStages = 12,
  kLoadTargets = 13,
  kLoadNoteReset = 14,
  kLoadPoolStart = 15,
  kLoadEffects = 16,
  kLoadCameras = 17,
  kLoadHud = 18,
  kLoadScript = 19,
  kLoadDemoBanner = 20,
  kLoadEyeReset = 21,
  kLoadFirstEyes = 22,
  kLoadSecondEyeReset = 23,
  kLoadSecondEyes = 24,
  kLoadSecondHands = 99,
  kLoadFinish = 100,
  kLoadFirstExtra = 1000,
  kLoadSecondExtra = 1500,
  kLoadFailed = 2000,
};

// The steps whose work differs for an extra song.
constexpr bool IsExtraSongStep(int32_t step) {
  switch (step) {
    case kLoadFirstFiles:
    case kLoadFirstSinger:
    case kLoadSecondFiles:
    case kLoadSecondSinger:
    case kLoadHandItems:
    case kLoadStageGroup:
    case kLoadStageModels:
    case kLoadProps:
    case kLoadEffects:
    case kLoadCameras:
    case kLoadHud:
    case kLoadScript:
    case kLoadFirstEyes:
    case kLoadSecondEyes:
    case kLoadFirstExtra:
    case kLoadSecondExtra:
      return true;
    default:
      return false;
  }
}

// The motion and camera tables' index of a body type (2, 1, 0 in that
// order); 0 for another value.
int32_t MotionTableIndex(int32_t bodyType);
// Scales a two-singer song's singer by its character's size, except the
// unscaled body type.
void ScaleSinger(stage::CKruPvChara& singer, int32_t character);
// A built-in song record's motion set for a singer of the body type: its
// motion-set word (the second singer's 4 on), else its motion table by
// body type; -1 without either.
int32_t MotionSetFor(const int32_t* record, int32_t bodyType, bool second);
// An extra song's motion set for a singer of the body type: by body type,
// or the first motion set for the only singer of a one-singer song.
int32_t ExtraSongMotionSet(const stage::ExtraSongRecord& record, int32_t bodyType, bool second);
// A built-in module's singer: its body and head from the disc, its motion
// files from the disc, or from the extra song's package with
// `packageMotions`, and the face file that goes with its motion set.
void GiveModuleSingerFiles(stage::CKruPvChara& singer, int32_t module, int32_t motionSet, bool packageMotions);
// The face file that goes with an extra song's or module's motion set: -1
// for a module without a face or a motion set of 0 or less.
int32_t ExtraFaceFile(int32_t module, int32_t motionSet);

}  // namespace play
