// The caption bar at the top left: a bar of three pieces sized to its text
// and the text itself with a shadow, fading in and out. The text is the
// caller's: it must outlive its time as the caption. Main thread only.
#pragma once

#include <cstdint>

namespace ui {

enum CaptionFade : int32_t {
  kCaptionInitial = -1,
  kCaptionFadingIn = 2,
  kCaptionShown = 3,
  kCaptionFadingOut = 4,
  kCaptionGone = 5,
};

inline constexpr float kCaptionFadeTime = 0.33f;

// The caption's text width: bytes x glyph width / 2; 0 without a text.
int32_t CaptionTextWidth(const char* text, int32_t glyphWidth);

class CUiCaption {
 public:
  // A first text builds the bar for it and starts the fade-in; no text
  // after one removes the bar. A change between two texts keeps the bar as
  // it was built.
  void SetText(const char* newText);
  // No text, no bar, param 0.
  void Clear();
  void SetParam(int32_t value) { param = value; }
  void FadeIn();
  void FadeOut();
  // A running fade jumps to its end.
  void FinishFade();
  bool IsFading() const { return fadeState == kCaptionFadingIn || fadeState == kCaptionFadingOut; }
  // Per frame: while visible, the fade; then the text (when there is one)
  // on the screen print queue.
  void Update(float dt);

  // Fields, in order.
  uint8_t visible = 0;
  const char* text = nullptr;
  int32_t param = 0;
  float textScaleX = 1.0f;
  float textScaleY = 1.0f;
  int32_t fadeStep = -1;
  float fadeTime = 0.0f;
  int32_t fadeState = kCaptionInitial;
  float alpha = 0.0f;

 private:
  void StepFade(float dt);
  void BuildBar(const char* forText);
  static void RemoveBar();
  void ColourBar() const;
};

// The program-wide caption.
CUiCaption& GetCaptionText();

}  // namespace ui
