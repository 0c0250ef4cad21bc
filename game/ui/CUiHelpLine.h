// The help bar across the screen with one line of text. The text is the
// caller's: it must outlive its time as the help line. Main thread only.
#pragma once

#include <cstdint>

namespace ui {

class CUiHelpLine {
 public:
  // A first text creates the bar; no text after one removes it.
  void SetText(const char* newText);
  // No text, no bar, bar y 0.
  void Clear();
  // Taken when the bar is next created or placed.
  void SetBarY(int32_t y) { barY = y; }
  // Places the bar (when it exists) at the bar y.
  void PlaceBar() const;
  // Per frame: the text, vertically centred on the bar.
  void Update(float dt);

  // Fields, in order.
  const char* text = nullptr;
  int32_t barY = 0;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  int32_t reserved = -30;
};

// The y of the help text on a bar: centred in the bar's height.
int32_t HelpTextY(int32_t barY, int32_t barHeight, int32_t glyphHeight);

// The program-wide help line.
CUiHelpLine& GetHelpLine();

}  // namespace ui
