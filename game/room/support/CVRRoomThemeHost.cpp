/*
 * Answers the theme loader's questions from the game data, the room's notice flag, the
 * extra-content list and the file loader. It also picks the theme to ask for from the singer's
 * saved word.
 */
#include "game/room/support/CVRRoomThemeHost.h"

#include "game/app/CGameData.h"
#include "game/app/files/CKruFile.h"
#include "game/room/core/CVRRoom.h"
#include "game/ui/CDlcList.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kThemeCategory = 4;
constexpr int32_t kThemePreparing = 0;
constexpr int32_t kThemeReady = 1;
constexpr int32_t kThemeMissing = 2;

}  // namespace

int32_t CVRRoomThemeHost::GetSinger() { return GetGameData().GetRoomCharacter(); }

bool CVRRoomThemeHost::GetNotice2() { return GetRoomNotice2(); }

void CVRRoomThemeHost::SetNotice2() { SetRoomNotice2(true); }

void CVRRoomThemeHost::SaveTheme(int32_t singer, int32_t theme) {
  GetGameData().GetSaveData().SetRoomWord(singer, theme);
}

// Polled: a busy list answers 0 and the loader asks again next call. No list, a failed load or no
// item all answer 2, which sends the loader to the singer's own theme.
int32_t CVRRoomThemeHost::PrepareExtraTheme(int32_t record, int32_t files[kFurnitureCount + 1]) {
  CDlcList* list = GetRoomDlcList();
  if (!list) return kThemeMissing;
  const int32_t result = list->LoadCategoryItem(kThemeCategory, record);
  if (result == CDlcList::kBusy) return kThemePreparing;
  const DlcLoadedItem4* item = result == CDlcList::kLoaded ? list->GetLoadedItem4() : nullptr;
  if (!item) return kThemeMissing;
  // Copies seven ids, the stage's at index 6 included.
  for (int32_t i = 0; i <= kFurnitureCount; ++i) files[i] = item->files[i];
  return kThemeReady;
}

void CVRRoomThemeHost::RouteToExtra(bool extra) { GetKruFile().SetLoaderExtraArchive(extra); }

int64_t CVRRoomThemeHost::GetNow() { return GetRoomTime(); }

int32_t GetRoomThemeToLoad(int32_t singer) {
  const int32_t saved = GetGameData().GetSaveData().GetRoomWord(singer);
  CDlcList* list = GetRoomDlcList();
  // The count means themes only while the list is on their category; otherwise -1 lets a saved 17
  // through, where a count of 1 would choose the singer's own.
  const int32_t extras = list && list->GetCategory() == kThemeCategory ? list->GetCount() : -1;
  return ChooseSavedTheme(saved, extras, singer);
}

}  // namespace LumisongRoom
