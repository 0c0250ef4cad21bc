// The character-code conversion library: UTF-8 and UTF-16 (little-endian
// units, surrogate pairs beyond the basic plane).
//
// Both conversions stop before a character that would not fit whole with
// the terminator, and always write the terminator when the destination has
// room for one. A malformed UTF-8 sequence, or an unpaired surrogate, counts
// as the replacement character U+FFFD.
#pragma once

#include "platform/psptypes.h"

using SceCccUTF8 = unsigned char;
using SceCccUTF16 = uint16_t;

// Converts up to the source's zero into `dst` of `dstBytes` bytes; answers
// the units written, terminator not counted.
int sceCccUTF8toUTF16(SceCccUTF16* dst, SceSize dstBytes, const SceCccUTF8* src);
// Converts up to the source's zero unit into `dst` of `dstBytes` bytes;
// answers the bytes written, terminator not counted.
int sceCccUTF16toUTF8(SceCccUTF8* dst, SceSize dstBytes, const SceCccUTF16* src);
