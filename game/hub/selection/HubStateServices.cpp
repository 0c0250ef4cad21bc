/*
 * Gathers small operations the hub's states share, acting on the shared widgets or on the hub's
 * own music and content check. For extra songs, ScanExtraSongs is polled until it returns true,
 * and only then does ExtraSongsFound give the answer.
 */
#include "game/hub/selection/HubStateServices.h"

#include "game/app/ModeSlots.h"
#include "game/app/save/ContentTables.h"
#include "game/hub/core/CHubMusic.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/selection/FreeSongRows.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {}  // namespace

void BeginListState(CMyRoom& hub, int32_t state) {
  ui::GetWidgetPanels().Show(kListWidgetPanel);
  ui::GetCaptionText().Clear();
  ui::GetHelpLine().Clear();
  hub.ShowNotices(state);
}

void ClearStateTexts() {
  ui::GetNoticeBanner().Reset();
  ui::GetHelpLine().Clear();
  ui::GetCaptionText().Clear();
}

int32_t SelectedValue(const ui::CUiListMenu* list) {
  if (list == nullptr) return 0;
  const ui::UiListItem* item = list->GetItem(list->GetSelected());
  // A missing list or item also gives 0, so a caller cannot tell that from a row whose value is 0.
  return item != nullptr ? item->value : 0;
}

void PlaySongPreview(CMyRoom& hub, int32_t song) {
  hub.music.Play(kHubMusicSong, song, 0, true, -1.0f, SongValue1(song), SongValue2(song));
}

// The scan's progress lives in the hub's dlcCheck, which ResetExtraCheck resets.
bool ScanExtraSongs(CMyRoom& hub, const ModeRecord& record) { return hub.dlcCheck.Scan(record, kExtraSongCatalogue); }

bool ExtraSongsFound(const CMyRoom& hub) { return hub.dlcCheck.GetResult(); }

void ResetExtraCheck(CMyRoom& hub) { hub.dlcCheck.Reset(); }

}  // namespace MyRoom
