/*
 * Fills the category list from a fixed table, with the category number as the row's source. That
 * one number indexes the caption table, asks the save for new songs and picks the row icon, so the
 * table must stay in category order.
 */
#include "game/hub/selection/CWindowFreeCategory.h"

#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/SongPercents.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/selection/FreeSongRows.h"
#include "game/ui/CUiScrollList.h"

namespace MyRoom {
namespace {

constexpr int16_t kCategoryTexts[kFreeCategoryCount] = {hub::kTextSpecialSong, hub::kTextSongs, hub::kTextExtraSongs};

bool CategoryNew(const CKruSaveData& save, int32_t category) { return save.AnySongNew(category); }

}  // namespace

const char* GetFreeCategoryText(int32_t category) {
  return category >= 0 && category < static_cast<int32_t>(std::size(kCategoryTexts))
             ? hub::GetHubText(kCategoryTexts[category])
             : "";
}

const char* CWindowFreeCategory::GetColumnTitle(int32_t /*column*/) { return nullptr; }

void CWindowFreeCategory::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  // The reset clears what the caller's struct held and leaves the availability test null.
  info = Window::tagColumnInfo{};
  info.text = &GetFreeCategoryText;
  info.highlighted = &CategoryNew;
  info.itemCount = kFreeCategoryCount;
  // The categories run from 0 to 2, so 255 matches no row as the current one.
  info.current = 255;
  info.percentShown = 1;
}

float CWindowFreeCategory::GetColumnExtra(int32_t /*column*/) {
  // The figure covers the built-in songs only, whichever column is asked for.
  return BuiltInSongPercent(GetGameData().GetSaveData());
}

void CWindowFreeCategory::OnItemAvailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row, int32_t source) {
  ui::GetScrollList().SetRowIcon(row, GetFreeRowIcon(source));
}

void CWindowFreeCategory::OnItemUnavailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row,
                                            int32_t /*source*/) {
  ui::GetScrollList().SetRowIcon(row, kUnavailableRowIcon);
}

}  // namespace MyRoom
