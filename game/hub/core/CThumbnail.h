// The preview panel on the right of the hub screen, the base of every hub
// state's thumbnail: a frame, a highlight and a picture of group 3, up to
// four centred text lines, a selector of up to four marks and a badge, all
// faded together. Main thread only.
#pragma once

#include <cstdint>

namespace MyRoom {

// One text line of a panel (the states keep the texts alive).
struct ThumbnailText {
  const char* text;  // null: none
  int32_t x;
  int32_t y;
  float brightness;
};

// Where LayoutTexts puts line `index` of `length` bytes below `spacing`
// steps: centred on x 375 below y 148, from the print font's glyph size.
struct TextLinePlace {
  int32_t x;
  int32_t y;
};
TextLinePlace PlaceTextLine(int32_t index, int32_t length, int32_t spacing, int32_t glyphWidth, int32_t glyphHeight);
// Lines laid out by LayoutTexts: each of the first `lineCount` (at most the
// thumbnail's lines) placed by PlaceTextLine.
void LayoutTextLines(ThumbnailText* lines, int32_t lineCount, int32_t spacing, int32_t glyphWidth, int32_t glyphHeight);
// The x of mark `index` of `count` (1 to 4) marks; -1 outside.
int32_t SelectorMarkX(int32_t index, int32_t count);

class CThumbnail {
 public:
  using DrawHandler = bool (CThumbnail::*)();
  static constexpr int32_t kTextLines = 4;
  static constexpr float kDefaultFade = 0.2f;

  CThumbnail(int32_t pictureCount, uint8_t frameStyle);
  // Unload.
  virtual ~CThumbnail();
  CThumbnail(const CThumbnail&) = delete;
  CThumbnail& operator=(const CThumbnail&) = delete;

  // Polled: the picture sets into group 3's slots 0 up; true when all are
  // loaded.
  virtual bool Load();
  // The picture sprite deleted, group 3's picture slots freed, Clear.
  virtual void Unload();
  // The picture panel and this style's frame, then Select (on, no
  // animation).
  virtual void Show(bool on);
  // This style's highlight, or the picture when one is shown; with
  // `animate` it grows from 0.7 to 1.0 over 0.2 s.
  virtual void Select(bool on, bool animate);
  // The badge's four sprites; on: its flash pulses.
  virtual void ShowBadge(bool on);
  // The sprite-set number of picture `index`; -1 none.
  virtual int32_t GetSetNumber(int32_t index) = 0;
  // Group 3's set slot and frame of picture (a, b).
  virtual int32_t GetImageSet(int32_t a, int32_t b) = 0;
  virtual int32_t GetImageFrame(int32_t a, int32_t b) = 0;

  // Draw handler DrawTexts, no fade, no picture, empty lines, load index 0.
  void Clear();
  // The 56 hub sprites and the picture sprite hidden.
  static void HideAll();
  // Starts a fade in or out over `seconds` (negative: 0.2 s). Out with no
  // time hides at once.
  void StartFade(bool in, float seconds);
  // Advances the fade; every hub sprite and the picture take its alpha.
  // True when done.
  bool UpdateFade(float frameTime);
  // Replaces the picture sprite with picture (a, b) when `show`.
  void SetImage(bool show, int32_t a, int32_t b);
  // Queues the lines with a shadow at the fade's alpha; always true.
  bool DrawTexts();
  // The selector's `count` marks, `selected` highlighted and pulsing.
  static void ShowSelector(int32_t selected, bool show, int32_t count);
  // The first `lineCount` lines centred (LayoutTextLines with the print
  // font's glyph size).
  void LayoutTexts(int32_t lineCount, int32_t spacing);
  // Runs the draw handler; false when none.
  bool Draw() { return onDraw != nullptr ? (this->*onDraw)() : false; }

  DrawHandler onDraw = nullptr;
  uint8_t fadeIn = 0;
  uint8_t imageShown = 0;
  int32_t imageA = 0;
  int32_t imageB = 0;
  ThumbnailText texts[kTextLines] = {};
  float fadeTimer = 0.0f;
  float fadeTime = 0.0f;
  float fadeFraction = 0.0f;
  int32_t loadIndex = 0;
  int32_t pictureCount;
  uint8_t frameStyle;
};

}  // namespace MyRoom
