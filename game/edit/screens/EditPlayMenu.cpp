// The play menu of the edit screens, the start of a test play and the
// song's end measure.
#include <algorithm>
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/app/GameSongTable.h"
#include "game/app/GameTextChars.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

using ui::CUiContext;

constexpr int32_t kPlayWindow = 0;
// Double-byte columns of the play menu: its longest item, "Watch from the
// measure before", fits before the scroll track.
constexpr float kPlayMenuColumns = 15.0f;
// An MP3 title longer than this is cut for the play scene's title line.
constexpr int32_t kMp3TitleFit = 37;
constexpr int32_t kMp3TitleCut = 34;
// The game text's ellipsis character.
constexpr char kEllipsis[] = "\x81\x63";

}  // namespace

int32_t CKruEditSession::ShowPlayMenu() {
  const int32_t memory = edit->GetCursorMeasure() == 0 ? 0 : 1;
  switch (playMenuStep) {
    case 0: {
      CUiContext::CreateSizedWindow(kPlayWindow, 1, ui::kWindowList, 0, -1.0f, -1.0f, kPlayMenuColumns, 5.0f);
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kPlayWindow, 0)) {
        list->AddItem(edit::GetEditText(edit::kEditTextPlayWithNotes), 0);
        if (memory != 0) list->AddItem(edit::GetEditText(edit::kEditTextPlayWithNotesBefore), 1);
        list->AddItem(edit::GetEditText(edit::kEditTextWatch), 2);
        if (memory != 0) list->AddItem(edit::GetEditText(edit::kEditTextWatchBefore), 3);
        list->AddItem(edit::GetEditText(edit::kEditTextPlayCancel), 4);
        list->SetSelected(playMenuMemory[memory][0]);
        list->SetCursorRow(playMenuMemory[memory][1]);
      }
      CUiContext::ShowWindow(kPlayWindow);
      playMenuStep = 1;
      return -1;
    }
    case 1:
      if (CUiContext::GetWindowState(kPlayWindow) == ui::kWindowOpen) playMenuStep = 2;
      return -1;
    case 2: {
      const int32_t result = CUiContext::GetWindowResult(kPlayWindow);
      if (result != ui::kWindowDecide && result != ui::kWindowCancel) return -1;
      if (result == ui::kWindowCancel) {
        playMenuChoice = 2;
      } else {
        const ui::CUiListMenu* list = CUiContext::GetWindowList(kPlayWindow, 0);
        const int32_t item = list != nullptr ? list->GetSelected() : 0;
        playMenuChoice = DecidePlayMenu(item, list != nullptr ? list->GetCursorRow() : 0);
      }
      CUiContext::HideWindow(kPlayWindow);
      playMenuStep = 3;
      return -1;
    }
    case 3:
      if (CUiContext::GetWindowState(kPlayWindow) != ui::kWindowHidden) return -1;
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kPlayWindow, 0)) list->Reset();
      CUiContext::DeleteWindow(kPlayWindow);
      playMenuStep = 4;
      return -1;
    default:
      playMenuStep = 0;
      return playMenuChoice;
  }
}

int32_t CKruEditSession::DecidePlayMenu(int32_t item, int32_t row) {
  const int32_t memory = edit->GetCursorMeasure() == 0 ? 0 : 1;
  // At measure 0 the menu has no "from before" items: play, watch, cancel.
  static constexpr int32_t kItemsAtStart[] = {0, 2, 4};
  const int32_t meaning = memory == 0 ? kItemsAtStart[std::clamp(item, 0, 2)] : std::clamp(item, 0, 4);
  if (meaning == 4) {
    if (memory != 0) playMenuMemory[memory][0] = playMenuMemory[memory][1] = 0;
    return 2;
  }
  playMenuMemory[memory][0] = item;
  playMenuMemory[memory][1] = row;
  if (meaning == 2 || meaning == 3) edit->SetNotesEnabled(false);
  return meaning == 1 || meaning == 3 ? 1 : 0;
}

void CKruEditSession::FitMp3Title(char* title) {
  if (std::strlen(title) <= static_cast<size_t>(kMp3TitleFit)) return;
  // Keep the whole characters that end by byte 34.
  int32_t end = 0;
  while (end < kMp3TitleCut) {
    const int32_t length = ui::IsSingleByteChar(static_cast<uint8_t>(title[end])) ? 1 : 2;
    if (end + length > kMp3TitleCut) break;
    end += length;
  }
  std::memcpy(title + end, kEllipsis, 2);
  std::memset(title + end + 2, 0, static_cast<size_t>(kEditNameBytes + 1 - end - 2));
}

void CKruEditSession::SetEndMeasure(int32_t measure) {
  edit->SetSongLength(std::clamp(measure, 0, SongMeasureLimit()));
}

int32_t CKruEditSession::GetSongLength() const { return edit->GetSongLengthMeasures(); }

int32_t CKruEditSession::SongMeasureLimit() const {
  const int32_t song = edit->GetSong();
  int32_t limit = kEditMeasures - 1;
  if (song == CKruEditData::kExtraSong) {
    limit = edit->GetChart().extraSong.lengthMeasures;
  } else if (const stage::GameSongRow* row = GetGameSongEntry(song)) {
    limit = row->measures;
  }
  return std::clamp(limit, 0, kEditMeasures - 1);
}
