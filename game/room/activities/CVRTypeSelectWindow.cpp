/*
 * Offers the kinds of layout change as a single column. The flag given at construction decides
 * both the number of rows and the kind behind each row, so the two stay in step.
 */
#include "game/room/activities/CVRTypeSelectWindow.h"

#include "game/room/core/RoomTexts.h"
#include "game/room/layout/LayoutWindowRules.h"

namespace LumisongRoom {
namespace {

// No row carries the mark.
constexpr int32_t kNoMarkedValue = 255;
constexpr int32_t kKindCount = 4;

// Takes a kind, not a row; the two can differ when themes are left out.
const char* KindLabel(int32_t kind) {
  return kind >= 0 && kind < kKindCount ? GetRoomText(kTextLayoutKindLabel0 + kind) : "";
}

}  // namespace

CVRTypeSelectWindow::CVRTypeSelectWindow(bool themesAllowed)
    : CWindowBase(kLayoutTypeSelect, 1), themesAllowed_(themesAllowed ? 1 : 0) {}

const char* CVRTypeSelectWindow::GetColumnTitle(int32_t /*column*/) { return GetRoomText(kTextLayoutTypeTitle); }

void CVRTypeSelectWindow::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  info = Window::tagColumnInfo{};
  info.text = &KindLabel;
  info.itemCount = GetTypeSelectRowCount(AreThemesAllowed());
  info.current = kNoMarkedValue;
}

// Callers get the kind from here instead of using the row number directly.
int32_t CVRTypeSelectWindow::GetItemSource(int32_t /*column*/, int32_t row) {
  return GetTypeSelectRowKind(row, AreThemesAllowed());
}

}  // namespace LumisongRoom
