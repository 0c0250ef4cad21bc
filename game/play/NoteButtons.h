// The judge's view of the game buttons: the eight play buttons as bit masks
// and the pairing of each face button with one direction.
#pragma once

#include <cstdint>

namespace play {

inline constexpr int32_t kButtonUp = 0x4;
inline constexpr int32_t kButtonRight = 0x8;
inline constexpr int32_t kButtonDown = 0x10;
inline constexpr int32_t kButtonLeft = 0x20;
inline constexpr int32_t kButtonTriangle = 0x40;
inline constexpr int32_t kButtonCircle = 0x80;
inline constexpr int32_t kButtonCross = 0x100;
inline constexpr int32_t kButtonSquare = 0x200;
// The eight play buttons together.
inline constexpr int32_t kPlayMask = 0x3fc;

// The bit number (2 to 9) of a single play-button mask; 0 for any other
// value.
int32_t ButtonBitToIndex(int32_t bit);
// The mask of play-button number 2 to 9; 0 for other numbers.
int32_t ButtonIndexToBit(int32_t index);
// The face button of a pair mask (a face button with its direction);
// any other mask comes back unchanged.
int32_t PairToFaceButton(int32_t mask);

}  // namespace play
