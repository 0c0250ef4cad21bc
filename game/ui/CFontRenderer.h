// The game's one text renderer: game text (single-byte and two-byte
// characters mixed, backslash escapes for 20 icons) is laid out against the
// glyph list, rendered once into a 16-pixel strip of a 512 x 512 4-bit cache
// image and drawn as one textured rectangle per line. A string drawn again
// in a later frame is found in the 32-entry cache by its text and size and
// costs no pixel copies. Main thread only; after Init nothing is allocated.
//
// Glyph images: eight textures of 512-pixel-wide 4-bit cells (four per
// size); texture 4s + L / 32 holds line L of size s. Pixel (x, y) of a 4-bit
// image with rows stored bottom-up is the nibble at byte
// (height - 1 - y) x rowBytes + x / 2, the low nibble for even x.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igMatrix44f.h"
#include "game/app/GameTextTables.h"

namespace Gap::Gfx {
class igPSPVisualContext;
}

namespace ui {

// One glyph of the sorted glyph list: its code and the cell it starts at
// (x in half-cells, line).
struct GlyphEntry {
  uint16_t code;
  uint8_t x;
  uint8_t line;
};
static_assert(sizeof(GlyphEntry) == 4, "code, x, line");

// One cached string: its text (at most 63 bytes, zero-terminated), whether
// a line of this frame claimed it, its rendered width and its size index.
// Entry e owns rows 16e to 16e + 15 of the cache image.
struct TextCacheEntry {
  char text[64];
  uint8_t used;
  int32_t width;
  int32_t size;
};

// The cell a glyph starts at: x in half-cells and the line.
struct GlyphCell {
  int32_t x;
  int32_t line;
};

class CFontRenderer {
 public:
  static constexpr int32_t kMaxGlyphs = 4000;
  static constexpr int32_t kMaxGlyphListBytes = 8000;
  static constexpr int32_t kMaxLayoutGlyphs = 65;
  static constexpr int32_t kCacheEntries = 32;
  static constexpr int32_t kCacheSide = 512;
  static constexpr int32_t kCacheRowBytes = kCacheSide / 2;
  static constexpr int32_t kCacheImageBytes = kCacheRowBytes * kCacheSide;
  static constexpr int32_t kStripHeight = 16;
  static constexpr int32_t kMaxCachedText = 63;
  static constexpr int32_t kGlyphTextures = 8;
  static constexpr int32_t kSizes = 2;
  // Files of archive 0.
  static constexpr int32_t kTableGFile = 9;
  static constexpr int32_t kTableUFile = 10;
  static constexpr int32_t kGlyphListFile = 11;
  static constexpr int32_t kFirstGlyphTextureFile = 12;
  // The substitute glyph's cell (full width) and the icons' line.
  static constexpr int32_t kSubstituteX = 58;
  static constexpr int32_t kSubstituteLine = 4;
  static constexpr int32_t kIconLine = 109;

  // --- Start-up ---------------------------------------------------------------
  // Polled start-up, one step per call (see the steps in CFontRendererInit):
  // metrics, conversion tables 9 and 10, the glyph list 11, the glyph
  // textures 12 to 19, then the cache texture. Answers 1 once ready (and
  // starts over on the next call), else 0. The caller pumps the file loader
  // between calls. A glyph texture the loader reports missing, or that
  // cannot be made a texture, keeps handle -1: its glyphs draw nothing.
  int32_t Init(Gap::Gfx::igVisualContext* context);
  // Loads table G (file 9) then table U (file 10) into the renderer, waiting
  // on the loader and pumping it, and registers both with the conversion.
  // A shorter file leaves the rest of its table zero. Answers 1.
  int32_t LoadConversionTables();
  // Polled glyph-list load (states 0 to 4): requests file 11, parses it
  // (LoadGlyphListText) and answers 1 from then on; 0 while waiting. A file
  // the loader cannot read leaves the list empty.
  int32_t LoadGlyphList();
  // Parses glyph-list text into the sorted glyph list: at most `size`,
  // 8,000 bytes and 4,000 glyphs are taken, a zero byte or a lead byte
  // without its second byte ends the text. A code listed again keeps its
  // first cell. Also registers ReplaceUnknownChars with the conversion.
  void LoadGlyphListText(const uint8_t* text, size_t size);

  // --- Glyph look-up ---------------------------------------------------------
  // Index of `code` in the sorted list between `first` and `last`
  // (inclusive), -1 when absent.
  int32_t FindGlyph(uint16_t code, int32_t first, int32_t last) const;
  // The cell of `code`: 0 absent, 1 single-byte (codes up to 255, searched
  // among the single-byte glyphs), 2 double-byte (the rest).
  int32_t FindGlyphCell(uint16_t code, GlyphCell* cell) const;
  int32_t GetGlyphCount() const { return static_cast<int32_t>(glyphCount_); }
  int32_t GetSingleByteGlyphCount() const { return static_cast<int32_t>(singleByteCount_); }
  const GlyphEntry& GetGlyph(int32_t index) const { return glyphs_[index]; }

  // --- Layout and the cache ----------------------------------------------------
  // Lays `text` out into the layout arrays and answers the glyph count, at
  // most 65 (the rest of a longer text is dropped). An escape "\0" to "\9",
  // "\a" to "\j" is an icon; a character the list lacks takes the
  // substitute cell at full width and the next one is laid out normally; a
  // lead byte right before the terminator ends the text.
  int32_t LayoutString(const char* text);
  uint8_t GetLayoutX(int32_t glyph) const { return layoutX_[glyph]; }
  uint8_t GetLayoutLine(int32_t glyph) const { return layoutLine_[glyph]; }
  uint8_t IsLayoutFullWidth(int32_t glyph) const { return layoutFull_[glyph]; }
  // Makes sure `text` (cut to 63 bytes) is in the cache at `size` and
  // records its entry for draw slot `slot` (0 to 31). With every entry
  // claimed this frame, or a size other than 0 and 1, the slot records -1
  // and draws nothing. A slot outside 0 to 31 does nothing.
  void DrawString(const char* text, int32_t slot, int32_t size);
  // The entry holding `text` (compared cut to 63 bytes) at `size`, marked
  // used; else the lowest entry not used this frame, claimed with the text
  // and size (`*isNew` set). -1 when every entry is used this frame.
  int32_t FindCacheEntry(const char* text, int32_t size, bool* isNew);
  // Copies the laid-out glyphs (the first `count`) of the current metrics
  // into entry `entry`'s strip and answers the width: every glyph's box plus
  // the letter spacing after it. A glyph that would pass 512 pixels ends
  // the strip there. Glyphs of a texture that is absent leave their box
  // untouched.
  int32_t RenderToCache(int32_t entry, int32_t size, int32_t count);
  void SetLetterSpacing(int32_t pixels) { letterSpacing_ = pixels; }
  void SetTextScale(float x, float y) {
    scaleX_ = x;
    scaleY_ = y;
  }
  void SetTextColor(float r, float g, float b, float a) {
    color_[0] = r;
    color_[1] = g;
    color_[2] = b;
    color_[3] = a;
  }
  // Width, height and half width of size 0 (16 x 16) or 1 (12 x 12);
  // another index changes nothing.
  void SetGlyphMetrics(int32_t size);
  int32_t GetGlyphWidth() const { return glyphWidth_; }
  int32_t GetGlyphHeight() const { return glyphHeight_; }
  // Clears the used flag of all 32 entries (after every frame's drawing).
  void ReleaseCacheEntries();
  // Zeroes all 32 entries.
  void ClearCache();
  const TextCacheEntry& GetCacheEntry(int32_t entry) const { return cache_[entry]; }
  int32_t GetSlotEntry(int32_t slot) const { return slotEntries_[slot]; }
  bool IsCacheDirty() const { return dirty_ != 0; }
  // The cache image's pixel (x, y) (palette index); 0 without the image.
  uint8_t GetCachePixel(int32_t x, int32_t y) const;
  // Rewrites every two-byte character of the first `length` bytes of `text`
  // (up to a zero byte) that the program-wide renderer's glyph list lacks to the substitute code 0x81 0x48, in place.
  static void ReplaceUnknownChars(char* text, int32_t length);

  // --- Drawing a frame's lines -----------------------------------------------
  // When strings were rendered since the last flush: makes the new pixels
  // visible to the graphics engine, then clears the dirty flag.
  void FlushCache();
  // Points the cache texture at the cache image and binds it on unit 0;
  // the unbind gives back its video-memory copy.
  void BindCacheTexture();
  void UnbindCacheTexture();
  // Saves projection and model-view; the twin restores them.
  void SaveMatrices();
  void RestoreMatrices();
  // Saves alpha function, reference and test, depth test, texturing, cull
  // and lighting state, then sets alpha GREATER 0.1 with the test on, depth
  // test off, blending and texturing on; the twin restores what it saved.
  void BeginTextState();
  void EndTextState();
  // Slot `slot`'s entry becomes current (-1, or a slot outside 0 to 31:
  // nothing is drawn).
  void SelectSlot(int32_t slot);
  // Draws the current entry's strip with its top-left at (x, y) with the
  // text scale and colour.
  void DrawSlot(int32_t size, float x, float y);

  int32_t GetGlyphTextureHandle(int32_t index) const { return glyphHandles_[index]; }
  int32_t GetCacheTextureHandle() const { return cacheHandle_; }

 private:
  // Pixel of a glyph texture; 0 outside it.
  static uint8_t GlyphPixel(const Gap::Gfx::igImage& image, int32_t x, int32_t y);
  void SetCachePixel(int32_t x, int32_t y, uint8_t index);
  int32_t LoadTable(int32_t file, uint8_t* table);
  void MakeCacheTexture();

  int32_t glyphListState_ = 0;
  GlyphEntry glyphs_[kMaxGlyphs] = {};
  uint32_t glyphTextLength_ = 0;
  uint32_t glyphCount_ = 0;
  uint32_t singleByteCount_ = 0;
  uint8_t layoutX_[kMaxLayoutGlyphs] = {};
  uint8_t layoutLine_[kMaxLayoutGlyphs] = {};
  uint8_t layoutFull_[kMaxLayoutGlyphs] = {};
  Gap::Gfx::igVisualContext* context_ = nullptr;
  Gap::Gfx::igPSPVisualContext* pspContext_ = nullptr;
  int32_t glyphHandles_[kGlyphTextures] = {-1, -1, -1, -1, -1, -1, -1, -1};
  // The images behind the handles, read when strings are rendered.
  Gap::Core::igSmartPointer<Gap::Gfx::igImage> glyphImages_[kGlyphTextures];
  int32_t cacheHandle_ = -1;
  int32_t texturesLoaded_ = 0;
  // One six-vertex array per draw slot: the graphics engine reads a frame's
  // rectangles after all of them are written.
  Gap::Core::igSmartPointer<Gap::Gfx::igVertexArray1_1> vertices_[kCacheEntries];
  Gap::Math::igMatrix44f textProjection_;
  Gap::Math::igMatrix44f savedProjection_;
  Gap::Math::igMatrix44f savedModelView_;
  Gap::Math::igMatrix44f textModelView_;
  Gap::Gfx::IG_GFX_ALPHA_FUNCTION savedAlphaFunction_ = Gap::Gfx::IG_GFX_ALPHA_FUNCTION_ALWAYS;
  float savedAlphaReference_ = 0.0f;
  bool savedAlphaTest_ = false;
  bool savedDepthTest_ = false;
  bool savedTexture_ = false;
  bool savedCull_ = false;
  bool savedLighting_ = false;
  bool savedBlending_ = false;
  float textX_ = 0.0f, textY_ = 0.0f;
  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int32_t letterSpacing_ = 0;
  int32_t initState_ = 0;
  int32_t glyphWidth_ = 16, glyphHeight_ = 16, halfWidth_ = 8;
  // 512 x 512 4-bit pixels in engine memory (the graphics engine reads
  // them); null before Init's last step.
  Gap::Core::igSmartPointer<Gap::Gfx::igImage> cacheImage_;
  TextCacheEntry cache_[kCacheEntries] = {};
  int32_t slotEntries_[kCacheEntries] = {};
  int32_t currentEntry_ = -1;
  int32_t currentSlot_ = -1;
  uint8_t dirty_ = 0;
  int32_t tableRequestStep_ = 0;
  uint8_t tableG_[kGameTextTableBytes] = {};
  uint8_t tableU_[kGameTextTableBytes] = {};
};

// The program-wide renderer.
CFontRenderer& GetFontRenderer();

}  // namespace ui
