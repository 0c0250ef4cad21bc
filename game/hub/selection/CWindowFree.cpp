/*
 * Describes the columns of the free-play song windows and settles for each row its icon and
 * whether it may be decided. SongColumn builds the common description, and the window classes vary
 * the rest through GetCategory, MapValue and IsPlayable. A row becomes a source through
 * GetItemSource, and MapValue turns that source into the value the song tests use. Save and
 * catalogue are read at each call, so nothing here has to be refreshed when they change.
 */
#include "game/hub/selection/CWindowFree.h"

#include "game/app/CDlcCatalogue.h"
#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/selection/FreeSongChoice.h"
#include "game/hub/selection/FreeSongRows.h"
#include "game/ui/CUiScrollList.h"
#include "game/ui/CWindowMusic.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

bool SongAvailable(const CKruSaveData& save, int32_t song) { return save.IsSongOwned(song); }
bool SongNew(const CKruSaveData& save, int32_t song) { return save.IsSongNew(song); }

// The columns of the song windows differ only in these fields.
Window::tagColumnInfo SongColumn(int32_t category, bool builtIn) {
  Window::tagColumnInfo info{};
  // Built-in titles are looked up by song id, extra-content names by catalogue position. Extra
  // rows also get null in place of the availability and new tests, which work on song ids in the
  // save.
  info.text = builtIn ? &GetFreeSongTitle : &GetFreeExtraSongName;
  info.available = builtIn ? &SongAvailable : nullptr;
  info.highlighted = builtIn ? &SongNew : nullptr;
  // For extra content this count uses the row ceiling; CWindowFreeDLC::FillColumn replaces it with
  // one based on the catalogue.
  info.itemCount = GetFreeRowCount(category, kMaxExtraSongRows);
  info.current = CWindowFree::kNoMark;
  info.countsTowardCompletion = builtIn ? 1 : 0;
  info.squarePerItem = 1;
  info.trianglePerItem = 1;
  info.percentShown = builtIn ? 1 : 0;
  return info;
}

}  // namespace

const char* GetFreeSongTitle(int32_t song) { return Window::GetSongTitle(song); }

const char* GetFreeExtraSongName(int32_t position) {
  const char* name = GetDlcCatalogue().GetItemName(position);
  return name != nullptr ? name : "";
}

const char* CWindowFree::GetColumnTitle(int32_t /*column*/) { return nullptr; }

// Row -1 stands for no row and is passed on without a lookup.
int32_t CWindowFree::GetItemSource(int32_t /*column*/, int32_t row) { return row == -1 ? -1 : GetSongAt(row); }

int32_t CWindowFree::GetRowIcon() const { return GetFreeRowIcon(GetCategory()); }

int32_t CWindowFree::GetSongAt(int32_t row) const { return GetFreeSongAt(GetCategory(), row); }

// The test uses the mapped value, so a window's MapValue decides it: CWindowFreeDLC maps each row
// to kExtraRowValue, whatever its source.
uint8_t CWindowFree::GetSquareReact(int32_t /*column*/, int32_t source, uint8_t /*available*/) {
  return MapValue(0, source) < kExtraSongBase ? 1 : 0;
}

// Reacting and being allowed are separate answers: on an unavailable song the button may react and
// still not be allowed.
uint8_t CWindowFree::GetSquareAllowed(int32_t, int32_t, uint8_t available) { return available; }
uint8_t CWindowFree::GetTriangleReact(int32_t, int32_t, uint8_t) { return 1; }
uint8_t CWindowFree::GetTriangleAllowed(int32_t, int32_t, uint8_t available) { return available; }
uint8_t CWindowFree::GetLReact(int32_t, int32_t, uint8_t) { return 1; }
uint8_t CWindowFree::GetLAllowed(int32_t, int32_t, uint8_t) { return 1; }

void CWindowFree::OnItemAvailable(ui::CUiListMenu* list, int32_t /*column*/, int32_t row, int32_t source) {
  ui::GetScrollList().SetRowIcon(row, GetRowIcon());
  // This only withdraws the decide and never grants it. IsPlayable is virtual, so the
  // extra-content window applies its own rule here.
  if (list != nullptr && !IsPlayable(source)) list->SetDecideAllowed(row, 0);
}

bool CWindowFree::IsPlayable(int32_t source) {
  // A song the save offers no difficulty of cannot be played.
  return CountFreeDifficulties(GetGameData().GetSaveData(), GetCategory(), MapValue(0, source)) > 0;
}

void CWindowFree::OnItemUnavailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row, int32_t /*source*/) {
  ui::GetScrollList().SetRowIcon(row, kUnavailableRowIcon);
}

void CWindowFreeC00::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  info = SongColumn(kFreeCategorySingle, true);
}

// The category number serves as the save's group number too.
float CWindowFreeC00::GetColumnExtra(int32_t /*column*/) {
  return GetGameData().GetSaveData().SongPercentOfGroup(kFreeCategorySingle);
}

void CWindowFreeC01::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  info = SongColumn(kFreeCategoryBuiltIn, true);
}

float CWindowFreeC01::GetColumnExtra(int32_t /*column*/) {
  return GetGameData().GetSaveData().SongPercentOfGroup(kFreeCategoryBuiltIn);
}

int32_t CWindowFreeDLC::FillColumn(ui::CUiListMenu* list, int32_t column, const Window::tagColumnInfo& info) {
  // The description arrives const, so the count is corrected in a copy at the moment of filling.
  Window::tagColumnInfo counted = info;
  counted.itemCount = GetFreeRowCount(kFreeCategoryExtra, GetDlcCatalogue().GetCount());
  return CWindowFree::FillColumn(list, column, counted);
}

void CWindowFreeDLC::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  info = SongColumn(kFreeCategoryExtra, false);
}

// The base's test would ask about the same mapped value for each row, since MapValue ignores the
// source here. The catalogue's item number tells the rows apart instead, and a negative song id
// means there is no record for it.
bool CWindowFreeDLC::IsPlayable(int32_t source) {
  // An item whose song would lie past the last song record cannot be.
  return ExtraSongId(GetDlcCatalogue().GetItemNumber(source)) >= 0;
}

int32_t CWindowFreeDLC::MapValue(int32_t /*valueBase*/, int32_t /*source*/) { return kExtraRowValue; }

}  // namespace MyRoom
