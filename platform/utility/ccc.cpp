/*
 * Converts zero-terminated text between UTF-8 and UTF-16, one character at a time. A decoder reads
 * a code point and moves the source on, then the conversion encodes it if it fits whole. Malformed
 * input decodes to a non-zero replacement, so only the terminator or a full destination ends the
 * loop.
 */
#include "platform/utility/ccc.h"

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Decodes one character at `src`, moving it on; 0 at the terminator.
uint32_t nextFromUtf8(const SceCccUTF8*& src) {
  const uint32_t lead = *src;
  if (lead == 0) return 0;
  ++src;
  if (lead < 0x80) return lead;
  int extra;
  uint32_t code;
  uint32_t least;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code = lead & 0x07, least = 0x10000;
  } else {
    return kReplacement;
  }
  for (int i = 0; i < extra; ++i) {
    // A missing continuation is not consumed: it may be the terminator.
    if ((*src & 0xC0) != 0x80) return kReplacement;
    code = (code << 6) | (*src++ & 0x3F);
  }
  // Refuses overlong forms, values past Unicode's end and encoded surrogates. The bytes C0 80
  // decode to 0, below 0x80, and so cannot pass for the terminator.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
  return code;
}

uint32_t nextFromUtf16(const SceCccUTF16*& src) {
  const uint32_t unit = *src;
  if (unit == 0) return 0;
  ++src;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    const uint32_t low = *src;
    // The unit after a lone high surrogate is left unread, as it may be the terminator or a
    // character of its own.
    if (low < 0xDC00 || low > 0xDFFF) return kReplacement;
    ++src;
    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) return kReplacement;
  return unit;
}

}  // namespace

int sceCccUTF8toUTF16(SceCccUTF16* dst, SceSize dstBytes, const SceCccUTF8* src) {
  // Counted in whole units, so an odd last byte is not used.
  const SceSize capacity = dstBytes / 2;
  if (!dst || capacity == 0) return 0;
  SceSize used = 0;
  if (src) {
    while (const uint32_t code = nextFromUtf8(src)) {
      const SceSize units = code >= 0x10000 ? 2 : 1;
      // The extra 1 keeps a unit for the terminator written after the loop.
      if (used + units + 1 > capacity) break;
      if (units == 2) {
        dst[used++] = static_cast<SceCccUTF16>(0xD800 + ((code - 0x10000) >> 10));
        dst[used++] = static_cast<SceCccUTF16>(0xDC00 + ((code - 0x10000) & 0x3FF));
      } else {
        dst[used++] = static_cast<SceCccUTF16>(code);
      }
    }
  }
  dst[used] = 0;
  return static_cast<int>(used);
}

int sceCccUTF16toUTF8(SceCccUTF8* dst, SceSize dstBytes, const SceCccUTF16* src) {
  if (!dst || dstBytes == 0) return 0;
  SceSize used = 0;
  if (src) {
    while (const uint32_t code = nextFromUtf16(src)) {
      const SceSize bytes = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
      if (used + bytes + 1 > dstBytes) break;
      if (bytes == 1) {
        dst[used++] = static_cast<SceCccUTF8>(code);
        continue;
      }
      const SceCccUTF8 leads[] = {0, 0, 0xC0, 0xE0, 0xF0};
      // The lead byte takes the top bits and the loop adds six at a time: 0x20AC becomes E2 82 AC.
      dst[used++] = static_cast<SceCccUTF8>(leads[bytes] | (code >> (6 * (bytes - 1))));
      for (SceSize i = bytes - 1; i > 0; --i)
        dst[used++] = static_cast<SceCccUTF8>(0x80 | ((code >> (6 * (i - 1))) & 0x3F));
    }
  }
  dst[used] = 0;
  return static_cast<int>(used);
}
