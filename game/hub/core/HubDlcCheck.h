// Polled checks of extra content for the hub: whether one item's header
// loads with at least one file group, and whether a category holds any
// item, with the waiting message and the "none found" notice. Main thread
// only.
#pragma once

#include <cstdint>

#include "game/ui/CWindowCheck.h"

struct ModeRecord;

namespace MyRoom {

class CDlcCheck {
 public:
  // Item `number` of `category`: true when done; GetResult then tells
  // whether it is loadable (not when the catalogue refuses the number or
  // has no package for it).
  bool CheckEntry(const ModeRecord& mode, int32_t category, int32_t number);
  // The same for the catalogue's found item `index`.
  bool CheckItem(const ModeRecord& mode, int32_t index);
  // Scans `category` behind a message window; result 1 when it holds
  // items, else the notice is shown and waited for. True when done.
  bool Scan(const ModeRecord& mode, int32_t category);
  // The "none found" notice window.
  void OpenNotice();
  // Runs the window; true when it has finished (or none is open).
  bool UpdateWindow(const ModeRecord& mode);
  // The catalogue reset, step and result cleared.
  void Reset();
  bool GetResult() const { return result != 0; }
  // The lines of the scan's message (three) and of the notice (two), from
  // the hub's text table; each window takes them again as it opens.
  void SetTexts();
  const char* GetScanText(int32_t line) const { return line >= 0 && line < kScanLines ? scanTexts_[line] : nullptr; }
  const char* GetNoticeText(int32_t line) const {
    return line >= 0 && line < kNoticeLines ? noticeTexts_[line] : nullptr;
  }

  static constexpr int32_t kScanLines = 3;
  static constexpr int32_t kNoticeLines = 2;

  int32_t step = 0;
  uint8_t result = 0;
  Window::CWindowCheck window;

 private:
  // No such item: result 0, done.
  bool Refuse();

  const char* scanTexts_[kScanLines] = {};
  const char* noticeTexts_[kNoticeLines] = {};
};

}  // namespace MyRoom
