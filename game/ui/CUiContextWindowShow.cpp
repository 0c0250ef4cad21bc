// Window lifecycle of the UI context: creating, showing, hiding, finishing
// the animation and deleting a window, with its frame and list columns.
#include <new>

#include "game/app/GamePool.h"
#include "game/app/sound/CSoundManager.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextFrames.h"
#include "game/ui/UiWindowListMenu.h"
#include "game/ui/UiWindowStates.h"

namespace ui {

namespace {

constexpr int32_t kShowSound = 8;

}  // namespace

// Safe to call on a window that already has columns, as these are released first. With no columns
// wanted, or no memory for the array, the window is left with a null array and a count of 0.
void CUiContext::AllocateWindowColumns(UiWindow& window, int32_t columnCount) {
  FreeWindowColumns(window);
  if (columnCount <= 0) return;
  void* array = AllocateFromGamePool(static_cast<uint32_t>(sizeof(CUiListMenu*)) * static_cast<uint32_t>(columnCount));
  if (array == nullptr) return;
  window.columns = static_cast<CUiListMenu**>(array);
  for (int32_t c = 0; c < columnCount; ++c) {
    void* storage = AllocateFromGamePool(sizeof(CUiListMenu));
    // The pool hands out raw memory, so the list is constructed in place. A failed allocation is
    // stored as a null entry, which GetWindowList and FreeWindowColumns allow for.
    CUiListMenu* list = storage != nullptr ? new (storage) CUiListMenu : nullptr;
    if (list != nullptr) list->Allocate(kWindowColumnItems);
    window.columns[c] = list;
  }
  // Set only once each entry is filled, because FreeWindowColumns walks the array by this count.
  window.columnCount = columnCount;
}

// The destructor is called by hand to match the construction in place, then the memory goes back
// to the pool. The fields end at null and 0, so a second call frees nothing.
void CUiContext::FreeWindowColumns(UiWindow& window) {
  if (window.columns != nullptr) {
    for (int32_t c = 0; c < window.columnCount; ++c) {
      CUiListMenu* list = window.columns[c];
      if (list == nullptr) continue;
      list->~CUiListMenu();
      FreeToGamePool(list);
    }
    FreeToGamePool(window.columns);
  }
  window.columns = nullptr;
  window.columnCount = 0;
  window.column = 0;
}

// Answers 0, with nothing changed, when no slot is free or the id is in use. A new window is
// neither focused nor opening: ShowWindow does that.
int32_t CUiContext::CreateWindow(int32_t id, int32_t width, int32_t height, int32_t columnCount, int32_t type,
                                 int32_t param, float x, float y) {
  const int32_t slot = FindFreeWindowSlot();
  if (slot < 0 || WindowExists(id)) return 0;
  UiWindow& window = GetUiContext().windows_[slot];
  // Old lists are released before the reset, while the record still points to them.
  FreeWindowColumns(window);
  ResetWindow(window);
  // The fraction is cut off: an x of 10.9 is stored as 10.
  window.x = static_cast<int32_t>(x);
  window.y = static_cast<int32_t>(y);
  window.width = width;
  window.height = height;
  window.param = param;
  window.type = type;
  window.id = id;
  AllocateWindowColumns(window, columnCount);
  // From here the lookups by id find the window, and the slot no longer counts as free.
  window.used = 1;
  const int32_t layout = WindowTypeOf(type).layout;
  if (layout != kLayoutNone) BuildWindowFrame(slot, layout);
  window.layout = layout;
  window.state = kWindowCreated;
  return 1;
}

int32_t CUiContext::CreateWindowAtOrigin(int32_t id, int32_t width, int32_t height, int32_t columnCount, int32_t type,
                                         int32_t param, float x, float y) {
  return CreateWindow(id, width, height, columnCount, type, param, x, y);
}

// The extent is worked out from the glyph size at the time of the call and stored in pixels, so a
// later change of font does not resize the window.
int32_t CUiContext::CreateSizedWindow(int32_t id, int32_t columnCount, int32_t type, int32_t param, float x, float y,
                                      float textColumns, float textRows) {
  const CFontRenderer& font = GetFontRenderer();
  const WindowExtent extent =
      SizedWindowExtent(type, font.GetGlyphWidth(), font.GetGlyphHeight(), textColumns, textRows);
  return CreateWindow(id, extent.width, extent.height, columnCount, type, param, x, y);
}

int32_t CUiContext::CreateBarWindow(int32_t id, int32_t columnCount, int32_t param) {
  return CreateWindow(id, 0, 144, columnCount, kWindowScrollList, param, 0.0f, 0.0f);
}

// An unknown id does nothing. The frame goes first, while the record still holds its layout; the
// focus is chosen last, so that FocusAfterDelete is given the table with this slot already
// released.
void CUiContext::DeleteWindow(int32_t id) {
  const int32_t slot = FindWindowSlot(id);
  if (slot < 0) return;
  CUiContext& context = GetUiContext();
  UiWindow& window = context.windows_[slot];
  RemovePercentBadge();
  // The frame of its layout and the slot's item marks.
  RemoveWindowFrame(slot, window.layout);
  window.active = 0;
  window.used = 0;
  FreeWindowColumns(window);
  context.focusedSlot_ = FocusAfterDelete(context.windows_, context.focusedSlot_, slot);
}

// The focus moves only when BeginShowWindow accepts. Step animates and draws nothing while no slot
// is focused, so this is also what sets drawing going for a first window.
int32_t CUiContext::ShowWindow(int32_t id) {
  const int32_t slot = FindWindowSlot(id);
  if (slot < 0) return 0;
  UiWindow& window = GetUiContext().windows_[slot];
  if (!BeginShowWindow(window)) return 0;
  GetUiContext().focusedSlot_ = slot;
  if (window.type == kWindowBarList || window.type == kWindowScrollList) {
    GetSoundManager().PlaySe(kShowSound, 0);
    GetCaptionText().FadeIn();
  }
  return 1;
}

// Leaves the focus alone; only DeleteWindow picks another slot. Of the two types that sound on
// showing, just the bar list sounds here.
int32_t CUiContext::HideWindow(int32_t id) {
  UiWindow* window = FindWindow(id);
  if (window == nullptr || !BeginHideWindow(*window)) return 0;
  if (window->type == kWindowBarList) GetSoundManager().PlaySe(kShowSound, 0);
  return 1;
}

// Draws the final frame at once when FinishWindowAnim asks for it, instead of leaving it to the
// next Step.
void CUiContext::FinishWindowAnimation(int32_t id) {
  const int32_t slot = FindWindowSlot(id);
  if (slot < 0) return;
  const WindowAnimFrame frame = FinishWindowAnim(GetUiContext().windows_[slot]);
  if (frame.draw) DrawWindowAnimation(slot, frame.t);
}

// The slot is used as an index unchecked, so callers must pass a valid one, as Step and
// FinishWindowAnimation do. The phase times come from the window's size.
void CUiContext::DrawWindowAnimation(int32_t slot, float t) {
  const UiWindow& window = GetUiContext().windows_[slot];
  const GrowPhases phases = GrowPhasesOf(window.width, window.height, kGrowFactor);
  switch (window.type) {
    case kWindowPanel:
    case kWindowPanelCursor:
    case kWindowPanelSpinner:
      AnimatePanelFrame(slot, t, phases.t1, phases.t2);
      // In any state but opening or open the spinner sprite is hidden, so it does not stay up
      // while its panel closes.
      if (window.type == kWindowPanelSpinner && window.state != kWindowOpening && window.state != kWindowOpen) {
        ShowHandleSprite(kUiOwnLayer, SlotHandle(kSpinnerHandle, slot), 0);
      }
      break;
    case kWindowPanelHints:
      AnimateHintPanel(slot, t, phases.t1, phases.t2);
      break;
    default:
      // The list frame fades in its own drawing from animTime; the scroll
      // list draws itself.
      break;
  }
}

}  // namespace ui
