// The base of every list window: it owns one window of the UI context (by
// id) and fills that window's list columns from column descriptions that a
// derived window supplies. It fixes the order in which a column is filled,
// how availability, marks and icons are decided, which per-item button
// permissions are asked, and the completion percentage over the counting
// columns. Input and drawing stay with the UI context. Main thread only.
#pragma once

#include <cstdint>

class CKruSaveData;

namespace ui {
class CUiListMenu;
}

namespace Window {

// A test on the game data's save record for an item value; null: none.
using SaveItemTest = bool (*)(const CKruSaveData& save, int32_t value);

// The description of one list column, filled by GetColumnInfo.
struct tagColumnInfo {
  // The item's label (game text) for its source index.
  const char* (*text)(int32_t source) = nullptr;
  // Null: every item is available.
  SaveItemTest available = nullptr;
  // Null: no item is highlighted.
  SaveItemTest highlighted = nullptr;
  // A first row without a source comes before the items.
  uint8_t leadingEntry = 0;
  int32_t itemCount = 0;
  int32_t valueBase = 0;
  // The source index that carries the mark; -1 the leading entry; a value
  // equal to no source index marks nothing.
  int32_t current = -1;
  uint8_t countsTowardCompletion = 0;
  // The per-item SQUARE (TRIANGLE) queries are asked; otherwise no item
  // reacts to the button.
  uint8_t squarePerItem = 0;
  uint8_t trianglePerItem = 0;
  // The list shows the percentage badge with GetColumnExtra's value.
  uint8_t percentShown = 0;
};

// Icon flags of a list item set by the list windows.
enum ListItemIcon : uint32_t {
  kIconMark = 1,
  kIconHighlight = 2,
  kIconFile = 4,
  kIconFolder = 8,
};

// Open styles.
enum WindowStyle : int32_t {
  kStyleSized = 0,
  kStyleBar = 1,
};

// The two fixed labels of the base (game text).
extern const char kLeadingEntryLabel[];
extern const char kUnavailableLabel[];

class CWindowBase {
 public:
  CWindowBase(int32_t windowId, int32_t columnCount);
  // Deletes the UI window through the base's own Close, when this object
  // opened it and has not closed it since (another owner's window of the
  // same id stays).
  virtual ~CWindowBase();
  CWindowBase(const CWindowBase&) = delete;
  CWindowBase& operator=(const CWindowBase&) = delete;

  // Creates the UI window (style 0 sized at x, y with width x height text
  // columns and rows, a negative coordinate centring; style 1 the bar
  // window), focuses it and fills every column. 1 when the window was
  // created; 0 when the UI context refused it (or the style is neither):
  // then nothing is focused or filled.
  virtual uint8_t Open(int32_t x, int32_t y, uint8_t markEnabled, int32_t style, float width, float height);
  // Deletes the UI window (its columns with it), then Reset: 1 when a
  // window was deleted, 0 when none was open.
  virtual int32_t Close();
  // The focused window's input this frame, then its result code.
  virtual int32_t Update();
  // With marking enabled: the mark leaves every item and goes to `row`
  // when `on`. Without marking nothing changes.
  virtual void MarkItem(ui::CUiListMenu* list, int32_t row, uint8_t on);
  // Refills every column from scratch and recounts the completion.
  virtual void RefreshLists();
  // Fills the list from the description: the number of available items.
  virtual int32_t FillColumn(ui::CUiListMenu* list, int32_t column, const tagColumnInfo& info);
  virtual const char* GetColumnTitle(int32_t column) = 0;
  virtual void GetColumnInfo(int32_t column, tagColumnInfo& info) = 0;
  virtual float GetColumnExtra(int32_t column);
  virtual int32_t GetItemSource(int32_t column, int32_t row);
  virtual int32_t MapValue(int32_t valueBase, int32_t source);
  // Per-item button permissions: react and allowed bytes.
  virtual uint8_t GetSquareReact(int32_t column, int32_t source, uint8_t available);
  virtual uint8_t GetSquareAllowed(int32_t column, int32_t source, uint8_t available);
  virtual uint8_t GetTriangleReact(int32_t column, int32_t source, uint8_t available);
  virtual uint8_t GetTriangleAllowed(int32_t column, int32_t source, uint8_t available);
  virtual uint8_t GetStartReact(int32_t column, int32_t source, uint8_t available);
  virtual uint8_t GetStartAllowed(int32_t column, int32_t source, uint8_t available);
  virtual uint8_t GetSelectReact(int32_t column, int32_t source, uint8_t available);
  virtual uint8_t GetSelectAllowed(int32_t column, int32_t source, uint8_t available);
  virtual uint8_t GetLReact(int32_t column, int32_t source, uint8_t available);
  virtual uint8_t GetLAllowed(int32_t column, int32_t source, uint8_t available);
  virtual uint8_t GetRReact(int32_t column, int32_t source, uint8_t available);
  virtual uint8_t GetRAllowed(int32_t column, int32_t source, uint8_t available);
  // After an item is added: available or not.
  virtual void OnItemAvailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source);
  virtual void OnItemUnavailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source);
  // After the whole column is filled.
  virtual void SetupList(ui::CUiListMenu* list, int32_t column);

  int32_t GetWindowId() const { return windowId_; }
  int32_t GetColumnCount() const { return columnCount_; }
  uint8_t IsMarkEnabled() const { return markEnabled_; }
  int32_t GetAvailableCount() const { return availableCount_; }
  int32_t GetTotalCount() const { return totalCount_; }
  float GetCompletion() const { return completion_; }

 protected:
  // Mark flag 0, both counts 0, completion 0.
  void Reset();
  // The base's Close, not an override.
  int32_t CloseBase();

 private:
  int32_t windowId_;
  int32_t columnCount_;
  uint8_t markEnabled_ = 0;
  int32_t availableCount_ = 0;
  int32_t totalCount_ = 0;
  float completion_ = 0.0f;
  uint8_t opened_ = 0;
};

}  // namespace Window
