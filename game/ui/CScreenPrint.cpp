/*
 * Collects text lines in a fixed array, then draws them as one batch. The entry at index count is
 * the free one: the setters write into it ahead of the text, and ScreenPrintf fills in position
 * and text and moves count on. Colour, glyph size and spacing also go into defaults, which
 * ScreenPrintDraw puts back into all entries once it has emptied the queue.
 */
#include "game/ui/CScreenPrint.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/ui/CFontRenderer.h"

namespace {

struct ScreenPrintQueue {
  ScreenPrintLine entries[kScreenPrintEntries];
  int32_t count;
  float defaultColour[4];
  int32_t defaultGlyphSize;
  int32_t defaultSpacing;
};

ScreenPrintQueue gQueue;

void applyDefaults() {
  for (ScreenPrintLine& line : gQueue.entries) {
    std::memcpy(line.colour, gQueue.defaultColour, sizeof(line.colour));
    line.glyphSize = gQueue.defaultGlyphSize;
    line.spacing = gQueue.defaultSpacing;
  }
}

// Old texts stay in the later entries; readers must go by count.
void empty() {
  gQueue.count = 0;
  gQueue.entries[0].text[0] = '\0';
}

}  // namespace

void ScreenPrintInit(ScreenPrintDrawOperation draw) {
  gQueue.count = 0;
  for (ScreenPrintLine& line : gQueue.entries) {
    line.scaleX = line.scaleY = 1.0f;
    for (float& channel : line.colour) channel = 1.0f;
    line.draw = draw;
    line.text[0] = '\0';
  }
}

int ScreenPrintf(int32_t x, int32_t y, const char* format, ...) {
  if (gQueue.count >= kScreenPrintMaxLines) {
    std::printf("font count over [%s]\n", format);
    return -1;
  }
  ScreenPrintSetPosition(x, y);
  ScreenPrintLine& line = gQueue.entries[gQueue.count];
  va_list arguments;
  va_start(arguments, format);
  // Cut to the entry: a longer result keeps its first 67 characters.
  const int length = std::vsnprintf(line.text, sizeof(line.text), format, arguments);
  va_end(arguments);
  // An encoding error still queues the line, but with empty text, and the call returns 0.
  if (length < 0) line.text[0] = '\0';
  ++gQueue.count;
  // Count is at most 31 here, so this index stays inside the 32 entries. The copy is needed
  // because ScreenPrintSetScale writes one entry only.
  ScreenPrintLine& next = gQueue.entries[gQueue.count];
  next.scaleX = line.scaleX;
  next.scaleY = line.scaleY;
  // Measured on the stored text because vsnprintf reports the uncut length: an 80-character result
  // gives 67 here.
  return static_cast<int>(std::strlen(line.text));
}

void ScreenPrintSetColor(float r, float g, float b, float a) {
  const float colour[4] = {r, g, b, a};
  std::memcpy(gQueue.defaultColour, colour, sizeof(colour));
  // Lines already queued keep their colour: with count 3, entries 3 to 31 change.
  for (int32_t i = gQueue.count; i < kScreenPrintEntries; ++i) {
    std::memcpy(gQueue.entries[i].colour, colour, sizeof(colour));
  }
}

void ScreenPrintSetFontSize(int32_t index) {
  gQueue.defaultGlyphSize = index;
  for (int32_t i = gQueue.count; i < kScreenPrintEntries; ++i) gQueue.entries[i].glyphSize = index;
}

void ScreenPrintSetSpacing(int32_t pixels) {
  gQueue.defaultSpacing = pixels;
  for (int32_t i = gQueue.count; i < kScreenPrintEntries; ++i) gQueue.entries[i].spacing = pixels;
}

void ScreenPrintSetScale(float x, float y) {
  ScreenPrintLine& line = gQueue.entries[gQueue.count];
  line.scaleX = x;
  line.scaleY = y;
}

void ScreenPrintSetPosition(int32_t x, int32_t y) {
  ScreenPrintLine& line = gQueue.entries[gQueue.count];
  line.x = x;
  line.y = y;
}

void ScreenPrintDraw() {
  ui::CFontRenderer& font = ui::GetFontRenderer();
  // Every line is rendered into the cache before any is drawn, so that all
  // share one binding of the cache texture.
  for (int32_t i = 0; i < gQueue.count; ++i) {
    const ScreenPrintLine& line = gQueue.entries[i];
    font.SetLetterSpacing(line.spacing);
    font.DrawString(line.text, i, line.glyphSize);
  }
  font.FlushCache();
  font.BindCacheTexture();
  font.SaveMatrices();
  font.BeginTextState();
  for (int32_t i = 0; i < gQueue.count; ++i) {
    ScreenPrintLine& line = gQueue.entries[i];
    // Slot i is the one DrawString filled for this line above, so both loops must number the lines
    // alike.
    font.SelectSlot(i);
    if (line.draw) line.draw(&line);
  }
  font.EndTextState();
  font.RestoreMatrices();
  font.UnbindCacheTexture();
  font.ReleaseCacheEntries();
  empty();
  applyDefaults();
}

void ScreenPrintClear() { empty(); }

// Relies on ScreenPrintDraw having selected the slot and begun the text state.
void ScreenPrintDrawLine(ScreenPrintLine* line) {
  ui::CFontRenderer& font = ui::GetFontRenderer();
  font.SetTextScale(line->scaleX, line->scaleY);
  font.SetTextColor(line->colour[0], line->colour[1], line->colour[2], line->colour[3]);
  font.DrawSlot(line->glyphSize, static_cast<float>(line->x), static_cast<float>(line->y));
}

int32_t ScreenPrintGetCount() { return gQueue.count; }

ScreenPrintLine* ScreenPrintGetEntries() { return gQueue.entries; }
