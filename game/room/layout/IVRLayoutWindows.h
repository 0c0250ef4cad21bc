// The chain of layout windows the layout change runs as one: what kind of
// thing to change (window 0), then a theme (1) or an item (2; its column is
// the item kind - 1, its row the item id). Update answers 0 while nothing
// was decided, 1 when the kind choice was cancelled, 2 when an entry was
// decided; a window opened again puts the cursor back where it was.
#pragma once

#include <cstdint>

namespace LumisongRoom {

enum LayoutWindow : int32_t {
  kLayoutNoWindow = -1,
  kLayoutTypeWindow = 0,
  kLayoutThemeWindow = 1,
  kLayoutItemWindow = 2
};
enum LayoutWindowResult : int32_t { kLayoutNothing = 0, kLayoutCancelled = 1, kLayoutDecided = 2 };

class IVRLayoutWindows {
 public:
  virtual ~IVRLayoutWindows() = default;
  // No window, none next or last, cursor (0, 0).
  virtual void Reset() = 0;
  // Window n (-1: the one closed last, 0 when none) in place of the current.
  virtual void OpenWindow(int32_t n) = 0;
  // Starts closing the current window (at once with `finish`).
  virtual void CloseWindow(bool finish) = 0;
  virtual int32_t Update() = 0;
  virtual int32_t GetCurrentWindow() const = 0;
  virtual int32_t GetNextWindow() const = 0;
  virtual int32_t GetColumn() const = 0;
  virtual int32_t GetRow() const = 0;
};

}  // namespace LumisongRoom
