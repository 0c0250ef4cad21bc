/*
 * Runs the menu that follows each screenshot as a state machine advanced one step per AfterShot
 * call. _menuStep is the state: a saved message comes first, then a three-line choice that shoots
 * again, starts the save utility or ends the sequence. Both menus use the same UI window, so each
 * closes fully and is deleted before the next one is created. AfterShot answers kUndecided until a
 * choice is final, so it has to be called repeatedly.
 */
#include "game/ui/CKruScreenShot.h"

#include <cstring>

#include "game/app/GameTextConversion.h"
#include "game/app/files/CTovPspFile.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CopyField.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

using ui::CUiContext;

constexpr const char kIconPath[] = "disc0:/PSP_GAME/USRDIR/media/sprite/screenshot/icon.png";
constexpr const char kBackgroundPath[] = "disc0:/PSP_GAME/USRDIR/media/sprite/screenshot/back.png";

// The fixed texts (game text).
constexpr const char kGameTitle[] = "Koru2";
constexpr const char kSavedLine[] = "Screenshot saved.";
// The order must match the Choice enum, because AfterShot compares the selected line number with
// it.
constexpr const char* kChoiceLines[] = {"Take another", "Delete saved data", "Quit"};

constexpr int32_t kShotSound = 6;
constexpr float kDoneColumns = 9.0f;
constexpr float kChoiceColumns = 5.0f;

// A window of one column with the one-line style flag, its lines added,
// the screen dimmed and the window shown.
void OpenMenuWindow(int32_t type, float columns, const char* const* lines, int32_t count) {
  CUiContext::CreateSizedWindow(CKruScreenShot::kMenuWindow, 1, type, 0, -1.0f, -1.0f, columns,
                                static_cast<float>(count));
  if (ui::CUiListMenu* list = CUiContext::GetWindowList(CKruScreenShot::kMenuWindow, 0)) {
    list->SetStyleFlag(1);
    // Each item carries its own line number as its value.
    for (int32_t line = 0; line < count; ++line) list->AddItem(lines[line], line);
  }
  CUiContext::SetDimmed(1);
  CUiContext::ShowWindow(CKruScreenShot::kMenuWindow);
}

// The length, without the terminator, and the file size are both taken from the copy in path, so
// they describe exactly the string the caller receives.
void GetPicture(const char* file, char* path, int32_t* length, int32_t* size) {
  CopyField(path, CTovPspScreenShot::kPathBytes, file);
  *length = static_cast<int32_t>(std::strlen(path));
  *size = File::CTovPspFile::GetPathFileSize(path);
}

}  // namespace

void CKruScreenShot::Begin() {
  GetSoundManager().PlaySe(kShotSound, 0);
  CUiContext::ShowCornerMarker();
}

// Covers destruction while the delete run is still going. The header only forward-declares
// CKruSystemSave, so the delete belongs here, where the full type is known.
CKruScreenShot::~CKruScreenShot() { delete _save; }

void CKruScreenShot::End() { CUiContext::HideCornerMarker(); }

void CKruScreenShot::GetTitle(char* title) {
  // Clears the whole field first so that no old bytes remain behind the text; title must have room
  // for kTitleBytes.
  std::memset(title, 0, kTitleBytes);
  ui::GameTextToUtf8(title, kTitleBytes, kGameTitle);
}

void CKruScreenShot::GetIcon(char* path, int32_t* length, int32_t* size) { GetPicture(kIconPath, path, length, size); }

void CKruScreenShot::GetBackground(char* path, int32_t* length, int32_t* size) {
  GetPicture(kBackgroundPath, path, length, size);
}

int32_t CKruScreenShot::AfterShot() {
  const int32_t window = kMenuWindow;
  switch (_menuStep) {
    case kMenuOpenDone: {
      const char* const lines[] = {kSavedLine};
      OpenMenuWindow(ui::kWindowPanel, kDoneColumns, lines, 1);
      _menuStep = kMenuDoneOpening;
      return kUndecided;
    }
    // Input is not read until the opening animation has ended.
    case kMenuDoneOpening:
      if (!CUiContext::IsWindowAnimating(window)) _menuStep = kMenuDoneInput;
      return kUndecided;
    case kMenuDoneInput: {
      CUiContext::HandleWindowInput();
      const int32_t result = CUiContext::GetWindowResult(window);
      // The message offers nothing to choose, so decide and cancel both dismiss it and lead on to
      // the choice window.
      if (result == ui::kWindowDecide || result == ui::kWindowCancel) {
        CUiContext::HideWindow(window);
        _menuStep = kMenuDoneClosing;
      }
      return kUndecided;
    }
    case kMenuDoneClosing:
      if (CUiContext::IsWindowAnimating(window)) return kUndecided;
      CUiContext::DeleteWindow(window);
      _menuStep = kMenuOpenChoice;
      return kUndecided;
    case kMenuOpenChoice:
      OpenMenuWindow(ui::kWindowPanelCursor, kChoiceColumns, kChoiceLines, 3);
      _menuStep = kMenuChoiceOpening;
      return kUndecided;
    case kMenuChoiceOpening:
      if (!CUiContext::IsWindowAnimating(window)) _menuStep = kMenuChoiceInput;
      return kUndecided;
    case kMenuChoiceInput: {
      CUiContext::HandleWindowInput();
      const int32_t result = CUiContext::GetWindowResult(window);
      if (result == ui::kWindowCancel) {
        _menuStep = kMenuQuit;
      } else if (result == ui::kWindowDecide) {
        const ui::CUiListMenu* list = CUiContext::GetWindowList(window, 0);
        const int32_t line = list ? list->GetSelected() : kChoiceQuit;
        _menuStep = line == kChoiceAgain ? kMenuAgain : line == kChoiceDeleteData ? kMenuDeleteClosing : kMenuQuit;
      } else {
        return kUndecided;
      }
      // Reached on decide or cancel only. The window is merely hidden here; the step just chosen
      // waits for the animation and then deletes it.
      CUiContext::HideWindow(window);
      return kUndecided;
    }
    case kMenuAgain:
      if (CUiContext::IsWindowAnimating(window)) return kUndecided;
      CUiContext::DeleteWindow(window);
      CUiContext::SetDimmed(0);
      // Rewinds the machine so that the next shot begins with the saved message again.
      _menuStep = kMenuOpenDone;
      return kShootAgain;
    case kMenuDeleteClosing:
      if (CUiContext::IsWindowAnimating(window)) return kUndecided;
      CUiContext::DeleteWindow(window);
      _menuStep = kMenuDeleteStart;
      return kUndecided;
    case kMenuDeleteStart:
      // The save utility's list of every save, to delete some and make room.
      delete _save;
      _save = new CKruSystemSave;
      // If no object was obtained, the run step finds _save null and goes straight back to the
      // choice window.
      if (_save) _save->Start(CTovPspSave::kListAllDelete);
      // Opaque black covers the screen while the utility runs; the run step sets alpha back to 0.
      ui::GetSpriteManager().SetFadeColor(0, 0, 0, 255);
      _menuStep = kMenuDeleteRun;
      return kUndecided;
    case kMenuDeleteRun:
      // Zero means still running. Any other result, whatever it says, ends the run and reopens the
      // choice window, so the player can then take another shot or quit.
      if (_save && _save->Update() == 0) return kUndecided;
      delete _save;
      _save = nullptr;
      ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
      _menuStep = kMenuOpenChoice;
      return kUndecided;
    // Handles kMenuQuit and would also end the sequence for an unlisted step value.
    default:
      if (CUiContext::IsWindowAnimating(window)) return kUndecided;
      CUiContext::DeleteWindow(window);
      _menuStep = kMenuOpenDone;
      return kEndShots;
  }
}
