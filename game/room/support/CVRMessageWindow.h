// A one-column message window of the UI context as the room's menus,
// timers, alarm clock and theaters use it: a question or a notice of a few
// lines. The record keeps the id of the window it made (-1 none); every
// form but the notice deletes that window first, so one record never holds
// two windows. Main thread only.
#pragma once

#include <cstdint>

namespace LumisongRoom {

class CVRMessageWindow {
 public:
  // Window types of the forms.
  static constexpr int32_t kQuestionType = 4;
  static constexpr int32_t kPlainType = 3;
  static constexpr int32_t kNoticeType = 7;
  static constexpr int32_t kQuestionRows = 2;
  static constexpr int32_t kNoticeWidth = 16;
  static constexpr int32_t kNoticeRows = 3;

  // The characters of a window text (double-byte game text: two bytes a
  // character); 0 for null.
  static int32_t CharactersOf(const char* text);
  // A question sized to the text (its bytes / 2 double-byte characters),
  // two rows, with the button hints: 1, or 0 when the window could not be
  // made (the record then holds no window).
  int32_t OpenMessage(int32_t id, float x, float y, const char* text, int32_t hints);
  int32_t OpenSizedMessage(int32_t id, float x, float y, int32_t width, int32_t rows, const char* text, int32_t hints);
  // A plain window without hints, no rows beyond its lines.
  int32_t OpenPlainMessage(int32_t id, float x, float y, const char* text);
  int32_t OpenSizedPlainMessage(int32_t id, float x, float y, int32_t width, int32_t rows, const char* text);
  // A centred notice, 16 characters by 3 rows; an earlier window of the
  // record is left alone.
  int32_t OpenNotice(int32_t id, const char* text);
  // Appends a line to the window's list.
  void AddLine(const char* text, int32_t value);
  // 1 opens the window and dims the screen; 0 closes it and lifts the dim.
  void Show(uint8_t flag);
  // Runs this frame's window input: the window's result (0 none, 1 decide,
  // 2 cancel, 3 to 10 other buttons), 0 without a window.
  int32_t Poll();
  void Close();
  bool IsAnimating() const;

  int32_t GetWindowId() const { return windowId_; }
  uint8_t IsShown() const { return shown_; }
  int32_t GetWidth() const { return width_; }

 private:
  int32_t Open(int32_t id, int32_t type, float x, float y, int32_t width, int32_t rows, const char* text,
               int32_t hints);

  int32_t windowId_ = -1;
  int32_t unused_ = 0;
  int32_t shown_ = 0;
  int32_t width_ = 0;
};

}  // namespace LumisongRoom
