// The song list's slots, its entry and the row change.
#include "game/hub/selection/CMyRoomFree.h"

#include <vector>

#include "game/app/CDlcCatalogue.h"
#include "game/app/CGameData.h"
#include "game/app/FillFromCatalogue.h"
#include "game/app/save/ContentTables.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/hub/selection/CWindowFreeCategory.h"
#include "game/hub/selection/FreeSongChoice.h"
#include "game/hub/selection/FreeSongRows.h"
#include "game/hub/selection/HubStateServices.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

// The notices of a selected song; the preview notice only for built-in
// songs.
constexpr int32_t kNoticesBefore[] = {41, 87};
constexpr int32_t kPreviewNotice = 33;
constexpr int32_t kNoticesAfter[] = {22, 2, 11};
// "Looking for extra content".
constexpr int32_t kExtraCheckNotice = 13;

// A built-in song shows 41, 87, 33, 22, 2, 11; an extra song shows the same list without 33.
void ShowSongNotices(int32_t song) {
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.Reset();
  for (int32_t id : kNoticesBefore) banner.Add(id);
  if (song < kExtraSongBase) banner.Add(kPreviewNotice);
  for (int32_t id : kNoticesAfter) banner.Add(id);
  banner.SlideIn();
}

}  // namespace

ITaskState* CreateFreeState(CMyRoom* owner) { return MakeHubState<CMyRoom::CFree>(owner); }

CMyRoom::CFree::CFree(CMyRoom* owner) : CHandlerState(owner) { Reset(); }

// Also run by the constructor. It puts only the step state and the choice back; windows, thumbnail
// and transition keep what they hold.
void CMyRoom::CFree::Reset() {
  stepCounter = 0;
  onUpdate = nullptr;
  onDraw = nullptr;
  window = &windowC00;
  selectedRow = 0;
  song = 0;
  difficulty = 0;
  difficultyCount = 0;
  previewPlaying = 0;
  selectorOpen = 0;
  thumbnailShown = 1;
  panel.Clear();
  confirmPending = 0;
  decision = kFreeBack;
}

bool CMyRoom::CFree::Hide() {
  CThumbnail::HideAll();
  return true;
}

void CMyRoom::CFree::Leave() {
  thumbnail.Unload();
  GetDlcCatalogue().Reset();
  window->Close();
  ClearStateTexts();
}

// stepCounter is 1 while the pictures load and back at 0 once they are there; false asks for
// another call.
bool CMyRoom::CFree::Prepare(ModeRecord& /*record*/) {
  stepCounter = 1;
  if (!thumbnail.Load()) return false;
  stepCounter = 0;
  return true;
}

// A category that is neither built-in nor extra gets the category-0 window, so the result is never
// null.
CWindowFree* CMyRoom::CFree::WindowOf(int32_t category) {
  switch (category) {
    case kFreeCategoryBuiltIn:
      return &windowC01;
    case kFreeCategoryExtra:
      return &windowDlc;
    default:
      return &windowC00;
  }
}

ui::CUiListMenu* CMyRoom::CFree::List() const { return ui::CUiContext::GetWindowList(CWindowFree::kWindowId, 0); }

int32_t CMyRoom::CFree::ChosenSong() const {
  if (owner->freeCategory != kFreeCategoryExtra) return song;
  return ExtraSongId(GetGameData().GetSelectedExtraSong().firstId);
}

// Chooses between two openings. Built-in categories open their window and start the transition at
// once; the extra category only shows a notice and leaves the opening to ExtraCheck, since its
// rows come from the catalogue scan.
void CMyRoom::CFree::Enter(ModeRecord& record) {
  CGameData& game = GetGameData();
  const bool returning = game.GetReturnToSongList();
  // The song played may belong to another category than the hub's, so this must come before the
  // window and caption are picked from freeCategory.
  if (returning) owner->freeCategory = SongGroup(game.songId);
  window = WindowOf(owner->freeCategory);
  ui::GetWidgetPanels().Show(kListWidgetPanel);
  ui::GetCaptionText().SetText(GetFreeCategoryText(owner->freeCategory));
  ui::GetHelpLine().Clear();
  const bool extra = owner->freeCategory == kFreeCategoryExtra;
  if (!extra) OpenSongWindow(returning);
  thumbnail.Select(false, false);
  if (returning) {
    // OpenSongWindow has just set difficultyCount and put difficulty at its initial value, so the
    // earlier choice can be restored only after it.
    if (!extra) difficulty = RestoreFreeDifficulty(game.difficulty, difficultyCount);
    if (game.GetSongListFadeIn()) owner->StartFadeIn(0, owner->fadeInTime);
    // In the extra category the flag stays set, because ExtraCheck reads it after the scan and
    // clears it then.
    if (!extra) game.SetReturnToSongList(false);
    game.SetSongListFadeIn(false);
  }
  if (extra) {
    ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
    banner.Reset();
    banner.Add(kExtraCheckNotice);
    banner.SlideIn();
    onUpdate = &CFree::ExtraCheck;
    // No song has been selected yet, so there is no panel to draw during the check.
    onDraw = nullptr;
    return;
  }
  transition.Start(true, &thumbnail, false);
  transition.Update(record);
  onUpdate = &CFree::Transition;
  onDraw = &CFree::DrawPanel;
}

// Fills a song number for each row, lets FindInitialRow pick the starting row from them, and runs
// the row change for it. Without a list there are no rows and the later calls cope with a null
// list.
void CMyRoom::CFree::OpenSongWindow(bool returning) {
  window->Open(0, 0, 0, Window::kStyleBar, 0.0f, 0.0f);
  ui::CUiListMenu* list = List();
  std::vector<int32_t> rowSongs;
  const CDlcCatalogue& catalogue = GetDlcCatalogue();
  const int32_t rows = list != nullptr ? list->GetCount() : 0;
  for (int32_t row = 0; row < rows; ++row) {
    // Extra rows are numbered from kExtraSongBase up, so item 3 becomes kExtraSongBase + 3 and
    // cannot be mistaken for a built-in song.
    rowSongs.push_back(owner->freeCategory == kFreeCategoryExtra ? kExtraSongBase + catalogue.GetItemNumber(row)
                                                                 : window->GetSongAt(row));
  }
  const int32_t row =
      FindInitialRow(owner->freeCategory, rowSongs, GetGameData().GetSaveData(), returning, GetGameData().songId);
  if (list != nullptr) list->SetSelected(row);
  // Called directly because SongList reacts only when the selection differs from selectedRow; a
  // start on row 0 would otherwise never fill the panel.
  OnSongChanged(row, SelectedValue(list));
}

// Brings everything that depends on the selected row into step: notices, extra record, thumbnail,
// preview, difficulty and panel. Any earlier difficulty choice is lost here.
void CMyRoom::CFree::OnSongChanged(int32_t row, int32_t songId) {
  selectedRow = row;
  song = songId;
  ShowSongNotices(songId);
  CGameData& game = GetGameData();
  const bool extra = owner->freeCategory == kFreeCategoryExtra;
  // The record must be filled first: ChosenSong and the panel source below both read it.
  if (extra) FillExtraSong(game.GetSelectedExtraSong(), row);
  const ui::CUiListMenu* list = List();
  const ui::UiListItem* item = list != nullptr ? list->GetItem(row) : nullptr;
  thumbnail.SetImage(item != nullptr && item->decideAllowed != 0, songId, 0);
  thumbnail.song = ChosenSong();
  thumbnail.difficultyChosen = 0;
  thumbnail.difficulty = 1;
  thumbnail.Select(thumbnailShown != 0, true);
  // A preview belongs to the row just left, so the hub's track comes back on a row change.
  StopPreview();
  // The count comes before the initial difficulty, which is derived from it, and both before
  // anything steps through the difficulties.
  difficultyCount = CountFreeDifficulties(game.GetSaveData(), owner->freeCategory, songId);
  difficulty = InitialFreeDifficulty(difficultyCount);
  BuildSongPanel();
}

void CMyRoom::CFree::BuildSongPanel() {
  CGameData& game = GetGameData();
  const SongPanelSource source =
      ReadSongPanelSource(game.GetSaveData(), game.GetSelectedExtraSong(), owner->freeCategory, song);
  // The MyRoom:: qualifier is needed: inside this class the plain name finds the member function,
  // not the free function that fills the panel.
  const int32_t lines = MyRoom::BuildSongPanel(panel, source);
  const ui::CFontRenderer& font = ui::GetFontRenderer();
  LayoutSongPanel(panel, lines, font.GetGlyphWidth(), font.GetGlyphHeight());
}

// Replaces the song panel with the one for the current difficulty and tells the thumbnail that a
// difficulty is chosen. Run again after each change of difficulty; ReturnToList undoes it.
void CMyRoom::CFree::BuildDifficultyPanel() {
  thumbnail.difficultyChosen = 1;
  thumbnail.difficulty = difficulty;
  thumbnail.Select(thumbnailShown != 0, false);
  CGameData& game = GetGameData();
  const SongPanelSource source =
      ReadSongPanelSource(game.GetSaveData(), game.GetSelectedExtraSong(), owner->freeCategory, song);
  const int32_t lines = MyRoom::BuildDifficultyPanel(panel, source, difficulty);
  const ui::CFontRenderer& font = ui::GetFontRenderer();
  LayoutSongPanel(panel, lines, font.GetGlyphWidth(), font.GetGlyphHeight());
}

void CMyRoom::CFree::StopPreview() {
  // The hub track is started only if a preview had replaced it, so moving through the rows does
  // not restart the music each time.
  if (previewPlaying != 0) owner->music.PlayTrack(kHubTrackSongs, -1.0f);
  previewPlaying = 0;
}

}  // namespace MyRoom
