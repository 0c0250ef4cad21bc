// The move group's placement editor (sub-state 1): in a top view of the
// stage the player places the current singer's move in three modes, the
// start point and facing, then the end point and facing, then the span in
// slots. The two point modes are the point editors' steps; the span mode
// is the span editor's, writing the move event on every change so that the
// grid and the cursor show the walk's end. CIRCLE goes a mode on (from
// the span, back to the move list with the record kept), CROSS a mode
// back (from the start, the record as it was entered).
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/edit/singer/EditMapPanel.h"
#include "game/edit/singer/EditMovePagesRules.h"
#include "game/edit/singer/EditSpanPage.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
enum PlacementMode : int32_t { kModeStart = 0, kModeEnd = 1, kModeSpan = 2 };
// The point modes' sprites: the mode mark (frame 19 start, 20 end), the
// tab highlight and the tab plates.
constexpr int32_t kModeMarkSprite = 72;
constexpr int32_t kLastModeSprite = 76;
constexpr int32_t kStartMarkFrame = 19;
constexpr int32_t kEndMarkFrame = 20;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }
const char* Text(int32_t id) { return edit::GetEditText(id); }

void ShowModeSprites(bool on) {
  for (int32_t id = kModeMarkSprite; id <= kLastModeSprite; ++id) Sprites().SetVisible(kGroup, id, on ? 1 : 0);
}

}  // namespace

void CEditCharaMenu::ShowPlacementMode(int32_t mode) {
  // The move list's start, end and span rows name the modes.
  SetRowPath(kItemMove, edit::kEditTextMoveRowLabels + 2 + mode);
  session->ShowHelpPanel(Text(edit::kEditTextPlacementHelp + mode));
}

void CEditCharaMenu::UpdatePlacementEditor() {
  switch (pageStep) {
    case 0:
      BuildPointEditor(false);
      editorMode = kModeStart;
      ShowPlacementMode(kModeStart);
      // One singer: it stands on the start at once (two were placed apart).
      if (!HasSecondSinger()) PlacePointEditorSinger(false, true);
      break;
    case 1:
      pageStep = 2;
      break;
    case 2:
      if (editorMode == kModeSpan) {
        HandlePlacementSpan();
      } else {
        HandlePlacementPoint();
      }
      break;
    default:
      break;
  }
  if (pageStep == 4) {
    StopPreviewMusicIfPlaying();
    PutCursorAt(SavedStartSlot());
    LeavePointEditor();
  }
}

void CEditCharaMenu::HandlePlacementPoint() {
  const CPadState* pad = GetPadState();
  PlacementRecord& working = moveWorking[currentSinger];
  const PlacementRecord& entered = moveEntered[currentSinger];
  if (pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    if (editorMode == kModeStart) {
      // The end starts where the start is.
      working.end = working.start;
      working.endAngle = working.startAngle;
      ShowPlacementMode(kModeEnd);
      blinkTimers[0] = blinkTimers[1] = 0.0f;
      Sprites().SetFrame(kGroup, kModeMarkSprite, 3, kEndMarkFrame);
      valueLineShown = 0;
      editorMode = kModeEnd;
      return;
    }
    ShowPlacementMode(kModeSpan);
    session->ShowNoticeBanner({46, 89, 28, 2, 11});
    ShowModeSprites(false);
    ShowMenuSprites(true);
    for (int32_t id : {kSingerFrameSprite, kSingerMarkerSprite, kValueSprite}) Sprites().SetVisible(kGroup, id, 0);
    blinkAlpha = 255;
    blinkDirection = 0;
    WritePlacementSpan();
    mapPanel->SetOpen(false);
    valueLineShown = 1;
    editorMode = kModeSpan;
    return;
  }
  if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    if (editorMode == kModeStart) {
      working = entered;
      moveSubState = kMoveList;
      pageStep = 4;
      return;
    }
    working.end = entered.end;
    working.endAngle = entered.endAngle;
    ShowPlacementMode(kModeStart);
    blinkTimers[0] = blinkTimers[1] = 0.0f;
    Sprites().SetFrame(kGroup, kModeMarkSprite, 3, kStartMarkFrame);
    valueLineShown = 0;
    editorMode = kModeStart;
    return;
  }
  // The rest as in the point editors: motion preview, START, SELECT, the
  // tabs, the zoom, the map panel, the pad and the stick; then the frame.
  RunPointEditor(editorMode == kModeEnd);
}

void CEditCharaMenu::HandlePlacementSpan() {
  const CPadState* pad = GetPadState();
  PlacementRecord& working = moveWorking[currentSinger];
  if (pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    working.target = kNoMovePreset;
    moveEntered[currentSinger] = working;
    moveSubState = kMoveList;
    pageStep = 4;
    editorMode = kModeStart;
    return;
  }
  if (pad->IsPressed(kPadCross)) {
    // Back to the end point; the event written stays until the group is
    // applied or answered no.
    PlaySound(4);
    ShowPlacementMode(kModeEnd);
    ResetSpanMarks();
    ShowModeSprites(true);
    ShowMenuSprites(false);
    StopPreviewMusicIfPlaying();
    SetViewTab(viewTab);
    blinkTimers[0] = blinkTimers[1] = 0.0f;
    Sprites().SetFrame(kGroup, kModeMarkSprite, 3, kEndMarkFrame);
    working.span = moveEntered[currentSinger].span;
    mapPanel->SetOpen(true);
    valueLineShown = 0;
    editorMode = kModeEnd;
    return;
  }
  if (pad->IsPressed(kPadSquare)) {
    TogglePreviewMusic();
  } else {
    const int32_t span = StepSpanByPad(working.span, moveMaxSpan[currentSinger]);
    if (span != working.span) {
      PlaySound(2);
      working.span = span;
      WritePlacementSpan();
    }
  }
  Refresh(kItemMove, true, false, false, true);
  BlinkSpanMarks(working.span);
}

void CEditCharaMenu::WritePlacementSpan() {
  const int32_t start = SavedStartSlot();
  WriteMoveEvent(currentSinger, start);
  PutCursorAt(SpanEndSlot(start, moveWorking[currentSinger].span));
}
