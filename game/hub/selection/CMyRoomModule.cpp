// The module state's slots, its entry and the row change.
#include "game/hub/selection/CMyRoomModule.h"

#include "game/app/CDlcCatalogue.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/hub/selection/CWindowModuleCategory.h"
#include "game/hub/selection/HubStateServices.h"
#include "game/hub/selection/ModuleRows.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

constexpr int32_t kModulePanel = 3;
// "Looking for extra content".
constexpr int32_t kExtraCheckNotice = 13;

}  // namespace

ITaskState* CreateModuleState(CMyRoom* owner) { return MakeHubState<CMyRoom::CModule>(owner); }

CMyRoom::CModule::CModule(CMyRoom* owner) : CHandlerState(owner) {
  // Each singer window learns its category from its index, 0 to 8; windowDlc gets no number. Reset
  // leaves these numbers alone, so once is enough.
  for (int32_t category = 0; category < kSingerWindows; ++category) windows[category].category = category;
  Reset();
}

void CMyRoom::CModule::Reset() {
  onUpdate = nullptr;
  onDraw = nullptr;
  window = &windows[0];
  selectedRow = 0;
  selectedValue = 0;
  thumbnailShown = 1;
  for (ThumbnailText& line : lines) line = {nullptr, 0, 0, 1.0f};
  song = {-1, -1};
  characterChanges = 0;
  newModule = 0;
  newRow = 0;
  newEntry.Reset();
  dressed = nullptr;
  closeAfterChange = 0;
  resetMode = 0;
}

bool CMyRoom::CModule::Hide() {
  CThumbnail::HideAll();
  return true;
}

void CMyRoom::CModule::Leave() {
  owner->dlcCheck.Reset();
  // Also reached when ExtraCheck gave up before OpenWindow ran, so Close has to accept a window
  // that was not opened.
  window->Close();
  ClearStateTexts();
}

ui::CUiListMenu* CMyRoom::CModule::List() const { return ui::CUiContext::GetWindowList(CWindowModule::kWindowId, 0); }

stage::CKruPvChara* CMyRoom::CModule::DressedSinger() const { return dressed != nullptr ? dressed : owner->singer; }

void CMyRoom::CModule::Enter(ModeRecord& record) {
  const int32_t count = owner->moduleSingerCount;
  const int32_t category = owner->moduleWindow;
  // Categories 0 to 8 pick their own singer window; a value outside that range, such as 9 or -1,
  // picks windowDlc.
  window = category >= 0 && category < kSingerWindows ? &windows[category] : &windowDlc;
  ui::GetCaptionText().SetText(count != 0 ? GetModuleSongTitle(count) : GetModuleCategoryText(category));
  ui::GetWidgetPanels().Show(kModulePanel);
  ui::GetHelpLine().Clear();
  window->singerCount = count;
  song = GetModuleSong(count);
  const bool extra = window == &windowDlc;
  // For extra content the window stays shut until ExtraCheck has a good result; that step then
  // calls OpenWindow and StartOpening itself.
  if (!extra) OpenWindow();
  thumbnail.singerCount = count;
  thumbnail.dressFirstSinger = owner->dressFirstSinger;
  thumbnail.songFirst = song.first;
  thumbnail.songSecond = song.second;
  thumbnail.Select(false, false);
  if (extra) {
    ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
    banner.Reset();
    banner.Add(kExtraCheckNotice);
    banner.SlideIn();
    onUpdate = &CModule::ExtraCheck;
    // The lines are not laid out before OpenWindow runs, so nothing is drawn during the check.
    onDraw = nullptr;
    return;
  }
  StartOpening(record);
}

void CMyRoom::CModule::OpenWindow() {
  window->Open(0, 0, 1, Window::kStyleBar, 0.0f, 0.0f);
  window->MarkWornModules(-1, -1);
  window->BlockOtherSingersModule(owner->dressFirstSinger != 0);
  const int32_t row = window->FindWornRow();
  ui::CUiListMenu* list = List();
  if (list != nullptr) list->SetSelected(row);
  // The row is read back from the list instead of passing `row` on, so selectedRow agrees with
  // what Input compares it with on the next update. Without a list it is row 0.
  OnRowChanged(list != nullptr ? list->GetSelected() : 0, SelectedValue(list));
}

void CMyRoom::CModule::StartOpening(ModeRecord& record) {
  // A hidden thumbnail is left out of the transition, and its lines out of the drawing, so a null
  // pointer here goes with a null onDraw below.
  transition.Start(true, thumbnailShown != 0 ? &thumbnail : nullptr, false);
  transition.Update(record);
  onUpdate = &CModule::Transition;
  onDraw = thumbnailShown != 0 ? &CModule::DrawLines : nullptr;
}

void CMyRoom::CModule::OnRowChanged(int32_t row, int32_t value) {
  selectedRow = row;
  selectedValue = value;
  ShowModuleNotices(owner->moduleSingerCount, true);
  const ui::CUiListMenu* list = List();
  const ui::UiListItem* item = list != nullptr ? list->GetItem(row) : nullptr;
  // The picture depends on whether the row may be decided: a row with decideAllowed 0, or one
  // without a list item, passes false.
  thumbnail.SetImage(item != nullptr && item->decideAllowed != 0, value, 0);
  thumbnail.Select(thumbnailShown != 0, true);
  SetSongSingerLines(lines, owner->moduleSingerCount, song);
}

bool CMyRoom::CModule::ExtraCheck(ModeRecord& record) {
  // Polled: false while the scan runs, which keeps onUpdate on this step.
  if (!owner->dlcCheck.Scan(record, kExtraModuleCatalogue)) return false;
  if (!owner->dlcCheck.GetResult()) {
    // Finish is called without a closing transition, since neither the window nor the opening has
    // been started on this path.
    Finish();
    owner->dlcCheck.Reset();
    return true;
  }
  OpenWindow();
  thumbnail.Select(false, false);
  StartOpening(record);
  return true;
}

bool CMyRoom::CModule::DrawLines(ModeRecord& /*record*/) {
  DrawSongSingerLines(lines, thumbnail.fadeFraction);
  return thumbnail.Draw();
}

}  // namespace MyRoom
