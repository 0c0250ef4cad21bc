// The help bar across the screen with one line of text. The text is the
// caller's: it must outlive its time as the help line. Main thread only.
// The text starts at x 90 unless a screen that shares the bar with labels
// of its own places it (SetTextSpan).
#pragma once

#include <cstdint>

namespace ui {

class CUiHelpLine {
 public:
  // A first text creates the bar; no text after one removes it.
  void SetText(const char* newText);
  // No text, no bar, bar y 0, the default text span.
  void Clear();
  // Taken when the bar is next created or placed.
  void SetBarY(int32_t y) { barY = y; }
  // Places the bar (when it exists) at the bar y.
  void PlaceBar() const;
  // The text from x on; with a right edge above 0, only its whole glyphs
  // that end by that edge (TextBytesWithin).
  void SetTextSpan(int32_t x, int32_t right) {
    textX = x;
    textRight = right;
  }
  // Per frame: the text, vertically centred on the bar.
  void Update(float dt);

  static constexpr int32_t kDefaultTextX = 90;

  // Fields, in order.
  const char* text = nullptr;
  int32_t barY = 0;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  int32_t reserved = -30;
  int32_t textX = kDefaultTextX;
  // 0: the text is not cut.
  int32_t textRight = 0;
};

// The y of the help text on a bar: centred in the bar's height.
int32_t HelpTextY(int32_t barY, int32_t barHeight, int32_t glyphHeight);

// The bytes of `text` whose whole glyphs fit in `width` pixels of the
// small glyphs (6 pixels a one-byte character, 12 a double-byte one or an
// icon escape "\0" to "\j"): a glyph is never split. 0 for no text or no
// room.
int32_t TextBytesWithin(const char* text, int32_t width);

// The program-wide help line.
CUiHelpLine& GetHelpLine();

}  // namespace ui
