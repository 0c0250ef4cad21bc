#include "game/hub/core/HubDlcCheck.h"

#include <iterator>

#include "game/app/CDlcCatalogue.h"
#include "game/app/ModeSlots.h"
#include "game/hub/core/HubTexts.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {

namespace {

constexpr int32_t kWindowId = 0;
// The scan's message: 16 characters, three lines; the notice: 12, two.
constexpr float kScanWidth = 16.0f;
constexpr float kNoticeWidth = 12.0f;
constexpr int16_t kScanTexts[] = {hub::kTextDlcScan0, hub::kTextDlcScan1, hub::kTextDlcScan2};
constexpr int16_t kNoticeTexts[] = {hub::kTextDlcNone0, hub::kTextDlcNone1};

// Opens `window` centred with up to `count` lines of `texts`.
void OpenLines(Window::CWindowCheck& window, int32_t kind, float width, const char* const* texts, int32_t count) {
  ui::CUiListMenu* list = window.Open(kWindowId, kind, width, static_cast<float>(count), -1.0f, -1.0f);
  if (list == nullptr) return;
  for (int32_t i = 0; i < count; ++i)
    if (texts[i] != nullptr) list->AddItem(texts[i], i);
}

// Steps 1 to 3 of an item check once the item is selected: waits for its
// header, then the result.
bool FinishCheck(int32_t& step, uint8_t& result) {
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  if (step == 2) {
    if (!catalogue.LoadItemHeader()) return false;
    step = 3;
  }
  result = catalogue.IsHeaderLoaded() && catalogue.GetGroupCount() > 0 ? 1 : 0;
  step = 0;
  return true;
}

}  // namespace

void CDlcCheck::SetTexts() {
  static_assert(std::size(kScanTexts) == kScanLines && std::size(kNoticeTexts) == kNoticeLines, "every line");
  hub::GetHubTexts(kScanTexts, kScanLines, scanTexts_);
  hub::GetHubTexts(kNoticeTexts, kNoticeLines, noticeTexts_);
}

bool CDlcCheck::Refuse() {
  result = 0;
  step = 0;
  return true;
}

bool CDlcCheck::CheckEntry(const ModeRecord&, int32_t category, int32_t number) {
  if (step == 0) {
    result = 0;
    step = 1;
  }
  if (step == 1) {
    // A refused selection keeps the last item's header: never take it for
    // this one's.
    if (!GetDlcCatalogue().SelectItem(category, number)) return Refuse();
    step = 2;
  }
  return FinishCheck(step, result);
}

bool CDlcCheck::CheckItem(const ModeRecord&, int32_t index) {
  if (step == 0) {
    result = 0;
    step = 1;
  }
  if (step == 1) {
    if (!GetDlcCatalogue().SelectListItem(index)) return Refuse();
    step = 2;
  }
  return FinishCheck(step, result);
}

bool CDlcCheck::Scan(const ModeRecord& mode, int32_t category) {
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  switch (step) {
    case 0:
      result = 0;
      SetTexts();
      OpenLines(window, Window::CWindowCheck::kMessage, kScanWidth, scanTexts_, kScanLines);
      step = 1;
      [[fallthrough]];
    case 1:
      catalogue.SetCategory(category);
      step = 2;
      [[fallthrough]];
    case 2:
      if (!ScanDlc()) return false;
      step = 3;
      [[fallthrough]];
    case 3:
      if (!UpdateWindow(mode)) return false;
      if (catalogue.IsFoundAny() && catalogue.GetCount() > 0) {
        result = 1;
        step = 6;
        return false;
      }
      step = 4;
      [[fallthrough]];
    case 4:
      OpenNotice();
      step = 5;
      [[fallthrough]];
    case 5:
      if (!UpdateWindow(mode)) return false;
      step = 0;
      return true;
    default:
      // Content found: done at the call after the window went.
      step = 0;
      return true;
  }
}

void CDlcCheck::OpenNotice() {
  // A panel that waits for CIRCLE or CROSS: the player must see it.
  SetTexts();
  OpenLines(window, Window::CWindowCheck::kQuestion, kNoticeWidth, noticeTexts_, kNoticeLines);
}

bool CDlcCheck::UpdateWindow(const ModeRecord&) { return window.Run() != 0; }

void CDlcCheck::Reset() {
  GetDlcCatalogue().Reset();
  step = 0;
  result = 0;
}

}  // namespace MyRoom
