// The music-video script: a flat array of 32-bit little-endian words, each
// instruction an opcode word (0 to 48) and a fixed number of parameter words.
// Times are in units of 10 us; positions, angles and most durations in
// thousandths. The script ends at opcode 0 or 32, or at a word that is not an
// opcode; no walk goes past the word limit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/PvParamCounts.h"

namespace play {

// Words a script holds; a longer file is cut to this many.
inline constexpr int32_t kPvScriptWords = 30225;
inline constexpr int32_t kPvScriptBytes = kPvScriptWords * 4;
static_assert(kPvScriptBytes == 120900, "the script's byte size");

enum PvOpcode : int32_t {
  kOpEnd = 0,
  kOpTime = 1,
  kOpSingerPosition = 2,
  kOpSingerAngle = 3,
  kOpSingerVisible = 4,
  kOpSingerShadow = 5,
  kOpNote = 6,
  kOpSingerMotion = 7,
  kOpMotionAnchor = 8,
  kOpEffectModel = 9,
  kOpPictureFadeIn = 10,
  kOpEffectModelHide = 11,
  kOpFixedCamera = 12,
  kOpCameraAnimation = 13,
  kOpStage = 14,
  kOpPictureHide = 15,
  kOpPictureSlideOut = 16,
  kOpPictureFadeOut = 17,
  kOpBlink = 18,
  kOpMouth = 19,
  kOpFacePart = 20,
  kOpEyeShape = 21,
  kOpExpression = 22,
  kOpLookAtCamera = 23,
  kOpLyric = 24,
  kOpMusicStart = 25,
  kOpBonusSection = 26,
  kOpEditSingerMotion = 27,
  kOpTempo = 28,
  kOpSingerHeight = 29,
  kOpEditExpression = 30,
  kOpEditCamera = 31,
  kOpFinish = 32,
  kOpShadowPlace = 33,
  kOpLyricTimeOut = 34,
  kOpEditNote = 35,
  kOpEditFaceValue = 36,
  kOpSelectSinger = 37,
  kOpEditMove = 38,
  kOpEditShown = 39,
  kOpEditAutoFace = 40,
  kOpEditSingerSetting = 41,
  kOpEditHandItems = 42,
  kOpEditStageEffect = 43,
  kOpEditSingerEnabled = 44,
  kOpHands = 45,
  kOpEyes = 46,
  kOpHandItem = 47,
  kOpEditExtraModel = 48,
};

// Opcode 26's parameter words in a song script (difficulty, value).
inline constexpr int32_t kSongBonusParams = 2;
// Bonus-section values of opcode 26.
inline constexpr int32_t kBonusStart = 1;
inline constexpr int32_t kBonusEnd = 3;
// Opcode 35's kind that places no note.
inline constexpr int32_t kEditNoNote = 12;

// One script time unit (10 us) in nanoseconds.
inline constexpr int64_t kScriptTimeUnitNs = 10000;

inline bool IsPvOpcode(int32_t word) { return word >= 0 && word < kPvOpcodeCount; }

// The parameter words of `opcode` in a song script (`songScript`) or an edit
// script; 0 for a word that is not an opcode.
inline int32_t PvParamCount(int32_t opcode, bool songScript) {
  if (!IsPvOpcode(opcode)) return 0;
  if (opcode == kOpBonusSection && songScript) return kSongBonusParams;
  return kPvParamCounts[opcode];
}

// Number of note instructions (opcode 6) in a song script: the walk from
// word 0 skipping each opcode's parameters (26 with two), ending at a word
// outside 0 to 47 or at the word limit of `count` words (at most the script's
// limit). A note whose parameters run past the end is not counted.
int32_t CountPvNotes(const int32_t* words, int32_t count);

}  // namespace play
