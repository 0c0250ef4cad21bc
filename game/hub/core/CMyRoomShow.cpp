// The room around the hub's states: what is shown, the notices, where the
// singer stands and how it reacts to a choice.
#include "game/app/save/CKruSaveData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubSharedOps.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"

namespace MyRoom {
namespace {

constexpr int32_t kReactionSound = 104;
// The one prop slot that ShowRoom attaches and detaches.
constexpr int32_t kPropSlot = 0;
// "Choose", "Decide", "Back".
constexpr int32_t kListNotices[] = {41, 2, 11};

}  // namespace

// The five part flags choose what is touched and `show` gives the direction; a part whose flag is
// false keeps its present state. Panels only react to hiding: ShowRoom(true, true, ...) does not
// bring them back.
void CMyRoom::ShowRoom(bool show, bool panels, bool showStage, bool firstSinger, bool secondSingerToo, bool showProps) {
  if (panels && !show) {
    ui::GetWidgetPanels().HideAll();
    ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
    banner.SlideOut();
    banner.Reset();
  }
  if (showStage && stage.IsInitialised()) stage.SetVisible(show);
  if (firstSinger) ShowSinger(singer, show);
  if (secondSingerToo) ShowSinger(secondSinger, show);
  // The attachment is tested in both directions, so repeated calls with the same `show` neither
  // attach the prop twice nor detach it twice.
  if (showProps && props.GetNode(kPropSlot)) {
    if (show && !props.IsAttached(kPropSlot)) props.AttachToLayers(kPropSlot);
    if (!show && props.IsAttached(kPropSlot)) props.Detach(kPropSlot);
  }
}

// Showing a singer applies the remembered shadow setting again, so it does not come back with a
// shadow that was switched off while it was hidden.
void CMyRoom::ShowSinger(stage::CKruPvChara* shown, bool show) {
  if (shown == nullptr) return;
  shown->SetVisible(show, false);
  if (show) AttachSingerNode(attachSingerNode != 0, shown);
}

// A null `chosen` means the first singer. The setting is one field for both singers: changing it
// for one also decides the shadow the other gets when it is next shown.
void CMyRoom::AttachSingerNode(bool attach, stage::CKruPvChara* chosen) {
  attachSingerNode = attach ? 1 : 0;
  // The shadow's own switch keeps it down under the coloured background.
  if (stage::CKruPvChara* target = chosen != nullptr ? chosen : singer) target->SetShadowVisible(attach);
}

// The banner is emptied for every state, so one outside these three is left without notices.
void CMyRoom::ShowNotices(int32_t state) {
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.Reset();
  if (state != kStateRoom && state != kStateFreeCategory && state != kStateHelp) return;
  for (int32_t id : kListNotices) banner.Add(id);
  banner.SlideIn();
  banner.Update(0.0f);
}

void CMyRoom::PlaceSinger(const Gap::Math::igMatrix44f& transform, bool first) {
  if (stage::CKruPvChara* placed = first ? singer : secondSinger) MyRoom::PlaceSinger(*placed, transform);
}

void CMyRoom::SetSingerMotionByRank(bool first, float blendFrames) {
  stage::CKruPvChara* chosen = first ? singer : secondSinger;
  if (chosen == nullptr || save == nullptr) return;
  const int32_t character = first ? GetModuleCharacter(save->GetFirstSelectionId(), save->GetFirstSelectionEntry())
                                  : GetModuleCharacter(save->GetSecondSelectionId(), save->GetSecondSelectionEntry());
  // A module the tables cannot place keeps its motion.
  if (character < 0) return;
  // Rank r plays motion r + 1, so rank 0 gives motion 1; motion 0 is the one LoadSinger starts
  // with. The character comes from the saved selection, which must therefore be up to date before
  // this call.
  ChangeSingerMotion(*chosen, save->AffectionRank(character) + 1, blendFrames);
}

void CMyRoom::ChangeSingerMotion(stage::CKruPvChara& chosen, int32_t motion, float blendFrames) {
  chosen.ChangeMotion(motion, Now(), false, false, blendFrames);
  const int32_t kind = ApplyFaceRecord(GetHubFace(motion), chosen);
  // A result of -1 is still passed on as a kind; -2 or lower leaves the present decoration
  // running.
  if (kind >= -1) SetDecoration(kind);
}

void CMyRoom::SetDecoration(int32_t kind) { decoration.SetKind(kind, Now()); }

// The reaction lasts as long as its decoration, which UpdateReaction polls. Without a first singer
// the sound and decoration still run.
void CMyRoom::StartReaction(int32_t kind) {
  GetSoundManager().PlaySe(kReactionSound, 0);
  SetDecoration(kind);
  if (singer != nullptr) singer->SetAngleY(0.0f);
  UpdateReaction(0.0f);
}

bool CMyRoom::UpdateReaction(float /*frameTime*/) { return decoration.IsDone(); }

// Puts both singers at the layout's end places at once; StartSingerMove and UpdateSingerMove
// spread the change over frames.
void CMyRoom::SetSingerPositions(int32_t layout) {
  const SingerLayout places = GetSingerLayout(layout, view);
  PlaceSinger(*places.firstTo, true);
  PlaceSinger(*places.secondTo, false);
}

void CMyRoom::StartSingerMove(SingerMove& move, int32_t layout) { MyRoom::StartSingerMove(move, layout, view); }

bool CMyRoom::UpdateSingerMove(SingerMove& move, const ModeRecord& record) {
  // Advanced once per frame and shared by both singers; a second call for the second singer would
  // move the pair on twice. The places for the final t are applied before true is returned.
  const float t = AdvanceSingerMove(move, record.frameTime);
  Gap::Math::igMatrix44f place;
  SingerMoveTransform(move, true, t, place);
  PlaceSinger(place, true);
  SingerMoveTransform(move, false, t, place);
  PlaceSinger(place, false);
  return t >= 1.0f;
}

void CMyRoom::ProcessCamera(const ModeRecord& record) {
  cameraControl.ProcessPad(record, dressFirstSinger != 0 ? singer : secondSinger);
}

}  // namespace MyRoom
