// The free-play song windows: one list column of the songs of a category,
// each row carrying its song id (an extra-content row the value 47, its
// song being the catalogue item of the row). SQUARE (the music preview)
// reacts on built-in songs only, TRIANGLE (modules) on every row, L (help)
// on every row; a row whose song is not available shows the unavailable
// label, icon 19, and refuses the decide, and so does an available song
// that offers no difficulty, or an extra-content item numbered past the
// song records. Main thread only.
#pragma once

#include <cstdint>

#include "game/ui/CWindowBase.h"

namespace MyRoom {

class CWindowFree : public Window::CWindowBase {
 public:
  static constexpr int32_t kWindowId = 0;
  // No row carries the mark.
  static constexpr int32_t kNoMark = 255;

  CWindowFree() : CWindowBase(kWindowId, 1) {}

  const char* GetColumnTitle(int32_t column) override;
  int32_t GetItemSource(int32_t column, int32_t row) override;
  uint8_t GetSquareReact(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetSquareAllowed(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetTriangleReact(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetTriangleAllowed(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetLReact(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetLAllowed(int32_t column, int32_t source, uint8_t available) override;
  void OnItemAvailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
  void OnItemUnavailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;

  // The free-play category the window lists (0 to 2).
  virtual int32_t GetCategory() const = 0;
  virtual int32_t GetRowIcon() const;
  virtual int32_t GetSongAt(int32_t row) const;
  // Whether the available row of `source` may be decided: false refuses the
  // decide with the refusal sound.
  virtual bool IsPlayable(int32_t source);
};

// Category 0: song 46.
class CWindowFreeC00 : public CWindowFree {
 public:
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  float GetColumnExtra(int32_t column) override;
  int32_t GetCategory() const override { return 0; }
};

// Category 1: the 46 built-in songs in their fixed order.
class CWindowFreeC01 : public CWindowFree {
 public:
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  float GetColumnExtra(int32_t column) override;
  int32_t GetCategory() const override { return 1; }
};

// Category 2: the extra-content songs the catalogue found, at most 100.
class CWindowFreeDLC : public CWindowFree {
 public:
  // The rows are the catalogue's found items, counted when the column is
  // filled.
  int32_t FillColumn(ui::CUiListMenu* list, int32_t column, const Window::tagColumnInfo& info) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  int32_t MapValue(int32_t valueBase, int32_t source) override;
  int32_t GetCategory() const override { return 2; }
  bool IsPlayable(int32_t source) override;
};

// The song windows' row label tests and texts.
const char* GetFreeSongTitle(int32_t song);
const char* GetFreeExtraSongName(int32_t position);

}  // namespace MyRoom
