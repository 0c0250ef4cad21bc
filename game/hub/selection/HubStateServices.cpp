#include "game/hub/selection/HubStateServices.h"

#include "game/app/ModeSlots.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubDlcCheck.h"
#include "game/hub/selection/FreeSongRows.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

CDlcCheck& ExtraCheck() {
  static CDlcCheck check;
  return check;
}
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

// The hub object does not carry its camera control, music controller,
// decoration and extra-content check yet: the camera and the music stay as
// they are, the check is this file's own, and the reaction is its sound.
void TurnCamera(CMyRoom& /*hub*/, const ModeRecord& /*record*/) {}

void PlayHubTrack(CMyRoom& /*hub*/, int32_t /*track*/) {}

void PlaySongPreview(CMyRoom& /*hub*/, int32_t /*song*/) {}

bool ScanExtraSongs(CMyRoom& /*hub*/, const ModeRecord& record) {
  return ExtraCheck().Scan(record, kExtraSongCatalogue);
}

bool ExtraSongsFound(const CMyRoom& /*hub*/) { return ExtraCheck().GetResult(); }

void ResetExtraCheck(CMyRoom& /*hub*/) { ExtraCheck().Reset(); }

void StartLeaveReaction(CMyRoom& hub) {
  GetSoundManager().PlaySe(kLeaveReactionSe, 0);
  if (hub.singer != nullptr) hub.singer->SetAngleY(0.0f);
}

bool UpdateLeaveReaction(CMyRoom& /*hub*/, float /*frameTime*/) { return true; }

}  // namespace MyRoom
