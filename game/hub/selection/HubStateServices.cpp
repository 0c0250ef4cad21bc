#include "game/hub/selection/HubStateServices.h"

#include "game/app/ModeSlots.h"
#include "game/app/save/ContentTables.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CHubMusic.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/selection/FreeSongRows.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

constexpr int32_t kLeaveReactionKind = 5;
constexpr int32_t kLeaveReactionSe = 104;
// "Choose", "Decide", "Back".
constexpr int32_t kListNotices[] = {41, 2, 11};

}  // namespace

void BeginListState() {
  ui::GetWidgetPanels().Show(kListWidgetPanel);
  ui::GetCaptionText().Clear();
  ui::GetHelpLine().Clear();
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.Reset();
  for (int32_t id : kListNotices) banner.Add(id);
  banner.SlideIn();
  banner.Update(0.0f);
}

void ClearStateTexts() {
  ui::GetNoticeBanner().Reset();
  ui::GetHelpLine().Clear();
  ui::GetCaptionText().Clear();
}

int32_t SelectedValue(const ui::CUiListMenu* list) {
  if (list == nullptr) return 0;
  const ui::UiListItem* item = list->GetItem(list->GetSelected());
  return item != nullptr ? item->value : 0;
}

void TurnCamera(CMyRoom& hub, const ModeRecord& record) {
  hub.cameraControl.ProcessPad(record, hub.dressFirstSinger != 0 ? hub.singer : hub.secondSinger);
}

void PlayHubTrack(CMyRoom& hub, int32_t track) { hub.music.PlayTrack(track, -1.0f); }

void PlaySongPreview(CMyRoom& hub, int32_t song) {
  hub.music.Play(kHubMusicSong, song, 0, true, -1.0f, SongValue1(song), SongValue2(song));
}

bool ScanExtraSongs(CMyRoom& hub, const ModeRecord& record) { return hub.dlcCheck.Scan(record, kExtraSongCatalogue); }

bool ExtraSongsFound(const CMyRoom& hub) { return hub.dlcCheck.GetResult(); }

void ResetExtraCheck(CMyRoom& hub) { hub.dlcCheck.Reset(); }

void StartLeaveReaction(CMyRoom& hub) {
  GetSoundManager().PlaySe(kLeaveReactionSe, 0);
  hub.decoration.SetKind(kLeaveReactionKind, hub.mode != nullptr ? static_cast<int64_t>(hub.mode->absoluteTime) : 0);
  if (hub.singer != nullptr) hub.singer->SetAngleY(0.0f);
  UpdateLeaveReaction(hub, 0.0f);
}

bool UpdateLeaveReaction(CMyRoom& hub, float /*frameTime*/) { return hub.decoration.IsDone(); }

}  // namespace MyRoom
