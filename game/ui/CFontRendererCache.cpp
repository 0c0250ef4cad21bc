// The 32-entry cache of rendered strings: look-up by text and size, the
// claim of the lowest entry free this frame, and the pixel copies of a
// string's glyphs into its entry's strip of the cache image.
#include <algorithm>
#include <cstring>

#include "game/ui/CFontRenderer.h"

namespace ui {
namespace {

// Turns strings into pixel strips and keeps them for reuse. DrawString cuts and lays out the text,
// asks FindCacheEntry for an entry, has RenderToCache copy the glyphs only when that entry was
// newly claimed, and notes the entry under the draw slot for SelectSlot to pick up later. The
// layout arrays and current metrics are shared state, so layout, metrics and copying must stay
// together in that order. The used flags hold entries until ReleaseCacheEntries, which keeps the
// texts so later frames can match them.
struct GlyphMetrics {
  int32_t width, height;
};
constexpr GlyphMetrics kGlyphMetrics[CFontRenderer::kSizes] = {{16, 16}, {12, 12}};

// `text` cut to the 63 bytes a cache entry keeps, zero-terminated in `out`.
void CopyCut(char (&out)[CFontRenderer::kMaxCachedText + 1], const char* text) {
  const size_t length = strnlen(text, CFontRenderer::kMaxCachedText);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace

void CFontRenderer::SetGlyphMetrics(int32_t size) {
  if (size < 0 || size >= kSizes) return;
  glyphWidth_ = kGlyphMetrics[size].width;
  glyphHeight_ = kGlyphMetrics[size].height;
  halfWidth_ = glyphWidth_ / 2;
}

void CFontRenderer::DrawString(const char* text, int32_t slot, int32_t size) {
  if (slot < 0 || slot >= kCacheEntries) return;
  // Cleared before any early return, so a string that cannot be cached does not show the slot's
  // previous one.
  slotEntries_[slot] = -1;
  if (size < 0 || size >= kSizes) return;
  // The cache keeps 63 bytes of a text: lay out what is kept, so that a
  // longer text and its cut share one look.
  char kept[kMaxCachedText + 1];
  CopyCut(kept, text);
  const int32_t count = LayoutString(kept);
  bool isNew = false;
  const int32_t entry = FindCacheEntry(kept, size, &isNew);
  if (entry < 0) return;
  if (isNew) {
    // Set before the copy so that the next FlushCache writes the new pixels back.
    dirty_ = 1;
    SetGlyphMetrics(size);
    cache_[entry].width = RenderToCache(entry, size, count);
  }
  slotEntries_[slot] = entry;
}

int32_t CFontRenderer::FindCacheEntry(const char* text, int32_t size, bool* isNew) {
  *isNew = false;
  // The whole cache is searched before anything is claimed, or a free low entry would be taken
  // while the text already sits in a higher one. A match counts even when already used this frame,
  // so two slots can share one strip.
  for (int32_t e = 0; e < kCacheEntries; ++e) {
    TextCacheEntry& entry = cache_[e];
    if (entry.size == size && std::strncmp(entry.text, text, kMaxCachedText) == 0) {
      entry.used = 1;
      return e;
    }
  }
  for (int32_t e = 0; e < kCacheEntries; ++e) {
    TextCacheEntry& entry = cache_[e];
    if (entry.used) continue;
    entry.used = 1;
    entry.size = size;
    CopyCut(entry.text, text);
    *isNew = true;
    return e;
  }
  return -1;
}

// Needs LayoutString's arrays and the metrics of the same size. Without a cache image it copies
// nothing but still measures the width.
int32_t CFontRenderer::RenderToCache(int32_t entry, int32_t size, int32_t count) {
  const int32_t top = kStripHeight * entry;
  if (cacheImage_) {
    // The strip starts empty: what an earlier string left is cleared.
    for (int32_t dy = 0; dy < kStripHeight; ++dy) {
      std::memset(cacheImage_->_pImage + (kCacheSide - 1 - (top + dy)) * kCacheRowBytes, 0, kCacheRowBytes);
    }
  }
  int32_t pen = 0;
  for (int32_t g = 0; g < count; ++g) {
    const int32_t box = layoutFull_[g] ? glyphWidth_ : halfWidth_;
    if (pen + box > kCacheSide) break;
    const int32_t line = layoutLine_[g];
    const int32_t texture = line / 32;
    if (texture < 4 && cacheImage_) {
      const Gap::Gfx::igImage* image = glyphImages_[4 * size + texture].get();
      if (image) {
        const int32_t sourceX = layoutX_[g] * halfWidth_;
        const int32_t sourceY = (line % 32) * glyphHeight_;
        for (int32_t dy = 0; dy < glyphHeight_; ++dy) {
          for (int32_t dx = 0; dx < box; ++dx) {
            SetCachePixel(pen + dx, top + dy, GlyphPixel(*image, sourceX + dx, sourceY + dy));
          }
        }
      }
    }
    // Spacing may be negative, so the pen is held between 0 and 512 and the width never exceeds
    // the strip.
    pen = std::min(pen + box + letterSpacing_, static_cast<int32_t>(kCacheSide));
    if (pen < 0) pen = 0;
  }
  return pen;
}

uint8_t CFontRenderer::GlyphPixel(const Gap::Gfx::igImage& image, int32_t x, int32_t y) {
  const int32_t width = static_cast<int32_t>(image._px);
  const int32_t height = static_cast<int32_t>(image._py);
  if (x < 0 || y < 0 || x >= width || y >= height || !image._pImage) return 0;
  // Rows are stored bottom-up: in a 512 x 512 image with 256-byte rows, pixel (3, 0) is the high
  // nibble of byte 511 x 256 + 1.
  const int64_t at = static_cast<int64_t>(height - 1 - y) * image._bytesPerRow + x / 2;
  if (at >= image._imageSize) return 0;
  const uint8_t byte = image._pImage[at];
  return (x & 1) ? byte >> 4 : byte & 0x0F;
}

// Has no bounds check: the caller keeps x below 512, and y reaches at most 31 x 16 + 15 = 511. The
// other nibble of the byte belongs to the neighbouring pixel and is preserved.
void CFontRenderer::SetCachePixel(int32_t x, int32_t y, uint8_t index) {
  uint8_t& byte = cacheImage_->_pImage[(kCacheSide - 1 - y) * kCacheRowBytes + x / 2];
  byte = (x & 1) ? static_cast<uint8_t>((byte & 0x0F) | index << 4) : static_cast<uint8_t>((byte & 0xF0) | index);
}

uint8_t CFontRenderer::GetCachePixel(int32_t x, int32_t y) const {
  if (!cacheImage_ || x < 0 || y < 0 || x >= kCacheSide || y >= kCacheSide) return 0;
  const uint8_t byte = cacheImage_->_pImage[(kCacheSide - 1 - y) * kCacheRowBytes + x / 2];
  return (x & 1) ? byte >> 4 : byte & 0x0F;
}

void CFontRenderer::ReleaseCacheEntries() {
  for (TextCacheEntry& entry : cache_) entry.used = 0;
}

void CFontRenderer::ClearCache() { std::memset(cache_, 0, sizeof cache_); }

void CFontRenderer::SelectSlot(int32_t slot) {
  const bool valid = slot >= 0 && slot < kCacheEntries;
  currentSlot_ = valid ? slot : -1;
  currentEntry_ = valid ? slotEntries_[slot] : -1;
}

}  // namespace ui
