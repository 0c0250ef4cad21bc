// The screen print queue: the text lines scenes want on screen this frame,
// drawn in one batch after the foreground sprites. Lines live for one
// frame: drawing or clearing empties the queue. Of the 32 entries at most
// 31 hold lines; a line beyond that is dropped with a message.
#pragma once

#include <cstdint>

struct ScreenPrintLine;
using ScreenPrintDrawOperation = void (*)(ScreenPrintLine* line);

constexpr int32_t kScreenPrintEntries = 32;
constexpr int32_t kScreenPrintMaxLines = 31;
constexpr int32_t kScreenPrintTextSize = 68;

struct ScreenPrintLine {
  // Screen position in pixels.
  int32_t x, y;
  // Extra pixels after every character.
  int32_t spacing;
  float scaleX, scaleY;
  // Red, green, blue, alpha, each 0 to 1.
  float colour[4];
  ScreenPrintDrawOperation draw;
  // Zero-terminated, at most 67 characters.
  char text[kScreenPrintTextSize];
  // Index into the font renderer's glyph sizes.
  int32_t glyphSize;
};

static_assert(sizeof(ScreenPrintLine) == 112, "the entry's layout");

// Empties the queue; every entry gets scale (1, 1), colour (1, 1, 1, 1),
// `draw` and an empty text.
void ScreenPrintInit(ScreenPrintDrawOperation draw);
// Queues one line at (x, y), printf-style; text past 67 characters is cut.
// With 31 lines queued the line is dropped and "font count over [FORMAT]"
// goes to the standard output. The scale of the line queued carries over
// to the next entry. Answers the characters queued, -1 when dropped.
int ScreenPrintf(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Colour, glyph size and spacing: from the next free entry to the last,
// and the default applied again after every draw.
void ScreenPrintSetColor(float r, float g, float b, float a);
void ScreenPrintSetFontSize(int32_t index);
void ScreenPrintSetSpacing(int32_t pixels);
// The next free entry only; each entry keeps the scale last written into
// it.
void ScreenPrintSetScale(float x, float y);
void ScreenPrintSetPosition(int32_t x, int32_t y);
// Renders every queued line into the font renderer's cache (draw slot =
// queue position), binds the cache texture and the text state once, calls
// each line's draw operation in order with its slot selected, restores the
// state and releases the cache entries; then empties the queue and applies
// the default colour, glyph size and spacing to all entries.
void ScreenPrintDraw();
// Empties the queue without drawing; the defaults are not applied.
void ScreenPrintClear();
// The standard draw operation: the selected slot's strip at (x, y) with the
// line's scale, colour and glyph size, through the font renderer.
void ScreenPrintDrawLine(ScreenPrintLine* line);

// The queue as it stands (for the draw and for tests).
int32_t ScreenPrintGetCount();
ScreenPrintLine* ScreenPrintGetEntries();
