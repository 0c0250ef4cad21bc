// The staff-roll script: file 204 of the script archive, a little-endian
// list of timed entries (texts, pictures and commands), and the entry record
// each one becomes.
//
// File: word 0 unused, word 1 the entry count, then the entries one after
// the other. Every entry starts with its delay (ms after the previous
// entry's start) and kind (a word, stored in a byte). Then, by kind:
//   0-3: alignment, row (words); 2, 3: picture (word); 0, 1: text
//   (zero-terminated); 0, 2: hold (ms, word); 0, 1: scale (thousandths,
//   word), red, green, blue (bytes); 0-3: speed (signed byte);
//   4, 5, 6: parameter (word); 4: fade (ms, word); 7: speed value (word);
//   8: nothing.
// The file is outside input: the parse is bounded by its bytes, stops at an
// entry that does not fit or has an unknown kind, and cuts texts to 63 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/RandomRange.h"

namespace staffroll {

enum StaffEntryKind : uint8_t {
  kEntryTextHold = 0,
  kEntryText = 1,
  kEntryPictureHold = 2,
  kEntryPicture = 3,
  kEntryBackground = 4,
  kEntryEffectModel = 5,
  kEntryMotion = 6,
  kEntryScrollSpeed = 7,
  kEntryEnd = 8,
};

inline constexpr int32_t kStaffTextBytes = 64;
// The pictures and backgrounds a script may name.
inline constexpr int32_t kStaffPictureCount = 4;
inline constexpr int32_t kStaffBackgroundCount = 4;
// The glyph cell of screen-print size 0, which the roll prints with.
inline constexpr float kStaffGlyphWidth = 16.0f;
inline constexpr float kStaffGlyphHeight = 16.0f;
// Entries start this far right of their home.
inline constexpr float kStaffScreenWidth = 480.0f;
// The file's header and the smallest entry (kind 8).
inline constexpr int32_t kStaffScriptHeaderBytes = 8;
inline constexpr int32_t kStaffEntryMinBytes = 8;

struct StaffRect {
  float x, y, width, height;
};

struct tagStaffEntry {
  char text[kStaffTextBytes];
  uint8_t kind;
  // Picture (kinds 2, 3), background (4), on/off (5), motion (6); -1 none.
  int32_t parameter;
  StaffRect home;
  StaffRect target;
  StaffRect shown;
  StaffRect previous;
  uint8_t collided;
  uint8_t pushed;
  float delay;
  // Kinds 0, 2: seconds at home; 4: cross-fade seconds; 7: the new speed.
  float hold;
  float speedFactor;
  float elapsed;
  uint8_t active;
  uint8_t done;
  float holdTimer;
  float colour[3];
  float scale;
  int32_t hits;
  float shake;
};

// The frame sizes of the four picture sprites, by picture number.
struct StaffPictureSizes {
  float width[kStaffPictureCount];
  float height[kStaffPictureCount];
};

// Cleared, parameter -1, speed factor 1, white, scale 1.
void ResetStaffEntry(tagStaffEntry& entry);

// The entry count the file can hold: its stored count, at most as many
// entries as its bytes could carry; 0 for a file shorter than its header.
int32_t StaffScriptCapacity(const uint8_t* data, size_t size);

// Fills up to `capacity` entries from the file and answers how many it
// filled: the stored count, or fewer where an entry runs past the file's end
// or has a kind above 8. Texts are cut to 63 bytes (a lead byte left alone
// at the cut is dropped); rows below 0 draw a random y from `random`.
int32_t ParseStaffRollScript(const uint8_t* data, size_t size, const StaffPictureSizes& pictures,
                             ui::IRandomSource& random, tagStaffEntry* entries, int32_t capacity);

// Text width in pixels at `scale`: bytes x half a glyph.
float StaffTextWidth(const char* text, float scale);

// A position in whole pixels: a script's scales and speeds can put an entry
// anywhere, so the value is clamped to +-1,000,000 (NaN gives 0) before it
// becomes an integer.
int32_t StaffPixel(float value);

}  // namespace staffroll
