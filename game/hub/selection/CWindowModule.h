// The module windows: one list column of the modules of a category, each
// row carrying its module id; the nine singers' windows in the singer's
// fixed row order, and the extra-content window listing the catalogue's
// found items (each row carrying the value 106). A row whose module is
// locked shows the unavailable label and icon 19. The module state sets
// the singer count and the category before opening one; marking is on, and
// the tick marks stand on the worn modules. SQUARE always reacts, TRIANGLE
// only when the states came from a song. Main thread only.
#pragma once

#include <cstdint>

#include "game/ui/CWindowBase.h"

namespace MyRoom {

class CWindowModule : public Window::CWindowBase {
 public:
  static constexpr int32_t kWindowId = 0;

  CWindowModule() : CWindowBase(kWindowId, 1) {}

  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  float GetColumnExtra(int32_t column) override;
  int32_t GetItemSource(int32_t column, int32_t row) override;
  uint8_t GetSquareReact(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetSquareAllowed(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetTriangleReact(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetTriangleAllowed(int32_t column, int32_t source, uint8_t available) override;
  void OnItemAvailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
  void OnItemUnavailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;

  virtual int32_t GetRowIcon() const;
  // The source of row `row`: the singer's module there, or in the
  // extra-content window the catalogue index.
  virtual int32_t GetModuleAt(int32_t row) const;
  // The module id row `row` stands for: the singer's module, or an
  // extra-content item's number + 106 (-1 when it has none).
  virtual int32_t GetRowModule(int32_t row) const;

  // The tick marks on the rows of the worn modules (-1: the saved one of
  // that singer; the second only with two singers); wearing a built-in
  // module clears its new marks.
  void MarkWornModules(int32_t first, int32_t second);
  // With two singers: the module the singer who is not dressed wears cannot
  // be decided; every other row whose module can be worn can.
  void BlockOtherSingersModule(bool dressFirst);
  // The row of the first singer's saved module; 0 without one.
  int32_t FindWornRow() const;

  int32_t singerCount = 0;
  int32_t category = 0;
};

// The extra-content modules: the catalogue's found items.
class CWindowModuleDLC : public CWindowModule {
 public:
  CWindowModuleDLC() { category = 9; }

  // The rows are the catalogue's found items, counted when filled.
  int32_t FillColumn(ui::CUiListMenu* list, int32_t column, const Window::tagColumnInfo& info) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  float GetColumnExtra(int32_t column) override;
  int32_t MapValue(int32_t valueBase, int32_t source) override;
  int32_t GetRowIcon() const override;
  int32_t GetModuleAt(int32_t row) const override;
  int32_t GetRowModule(int32_t row) const override;
};

// Game texts of the module windows: singer 0 to 8's name ("" otherwise),
// the extra-content category's label, the name of built-in module 0 to 105
// (its singer's name and its place in the singer's modules; "" otherwise).
const char* GetModuleSingerName(int32_t singer);
const char* GetExtraModulesLabel();
const char* GetModuleName(int32_t module);

}  // namespace MyRoom
