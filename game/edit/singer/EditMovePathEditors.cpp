// The move group's start point and end point editors (sub-states 2 and
// 3): the current singer stands on the point being placed, seen from the
// top, with the marker model over it; the move tab walks the point, the
// turn tab turns the facing, the map panel opens with TRIANGLE. Only the
// working record changes; CIRCLE keeps it, CROSS restores record A.
#include "game/edit/singer/EditMovePathEditors.h"

#include <cstdint>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/edit/singer/EditMapPanel.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

using Gap::Math::igVec3f;

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr float kMarkerHeight = 0.5f;
constexpr uint16_t kNoTarget = 0xffff;

// The editors' sprites: the pulsing point marker, the tab highlight and its
// blinking overlay, the two tab plates.
enum EditorSprite : int32_t {
  kPointMarkerSprite = 72,
  kTabHighlightSprite = 73,
  kTabBlinkSprite = 74,
  kTabPlateSprites = 75,  // + tab
  // Must stay the highest id: LeavePointEditor deletes everything from kPointMarkerSprite up to
  // this one.
  kLastEditorSprite = 76,
};

struct EditorSpriteRow {
  int32_t id;
  int32_t setSlot;
  int32_t frame;
  float x, y, depth;
};
// The point marker is not in this table because its frame depends on which point is edited. The
// plates stand 90 apart, the same distance SetViewTab moves the highlight.
constexpr EditorSpriteRow kEditorSprites[] = {
    {kTabHighlightSprite, 0, 50, 8.0f, 55.0f, 0.8f},
    {kTabBlinkSprite, 0, 63, 8.0f, 55.0f, 0.9f},
    {kTabPlateSprites, 0, 49, 8.0f, 55.0f, 1.0f},
    {kTabPlateSprites + 1, 0, 49, 98.0f, 55.0f, 1.0f},
};

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

void PlaceMarker(stage::CModelObject& marker, const igVec3f& at, int64_t now) {
  // A marker can be without a node: the group opens even if the model failed to load, and the
  // clone is made only for a second singer.
  if (marker.GetNode() == nullptr) return;
  marker.SetPosition(at.x, at.y + kMarkerHeight, at.z);
  marker.Update(now);
}

// Each attach needs its detach before the group closes, since ReleaseMoveMarkers expects both
// models to be out of the render layers.
void ShowMarker(stage::CModelObject& marker, bool on) {
  if (marker.GetNode() == nullptr) return;
  if (on) {
    stage::GetRenderLayers().AttachNode(marker.GetNode(), stage::kCharacterTarget);
  } else {
    stage::GetRenderLayers().DetachNode(marker.GetNode(), stage::kCharacterTarget);
  }
}

}  // namespace

// Start and end point share one editor; `end` selects which half of the working record it reads
// and writes.
void CEditCharaMenu::UpdateStartPointEditor() { UpdatePointEditor(false); }

void CEditCharaMenu::UpdateEndPointEditor() { UpdatePointEditor(true); }

// Any value but 1 selects tab 0. The highlight and its blinking overlay move together: tab 1 puts
// them at 8 + 90 = 98, over the second plate.
void CEditCharaMenu::SetViewTab(int32_t tab) {
  viewTab = tab == 1 ? 1 : 0;
  session->ShowNoticeBanner({viewTab == 0 ? 72 : 73, 80, 83, 31, 16, 2, 11, 63, 57});
  const float x = 8.0f + 90.0f * static_cast<float>(viewTab);
  Sprites().SetPosition(kGroup, kTabHighlightSprite, x, 55.0f);
  Sprites().SetPosition(kGroup, kTabBlinkSprite, x, 55.0f);
}

// Steps run 0 build, 1 wait, 2 edit. Step 4 is handled after the switch, so the editor is taken
// down in the same frame that CIRCLE or CROSS ends it.
void CEditCharaMenu::UpdatePointEditor(bool end) {
  switch (pageStep) {
    case 0:
      BuildPointEditor(end);
      break;
    case 1:
      if (scrollList->IsReady() != 0) pageStep = 2;
      break;
    case 2:
      RunPointEditor(end);
      break;
    default:
      break;
  }
  if (pageStep == 4) LeavePointEditor();
}

void CEditCharaMenu::BuildPointEditor(bool end) {
  session->SetHelpText(edit::GetEditText(edit::kEditTextSingerHeading),
                       edit::GetEditText(edit::kEditTextSingerItemMove),
                       edit::GetEditText(edit::kEditTextMoveEditorNames + (end ? 1 : 0)));
  session->ShowHelpPanel(edit::GetEditText(edit::kEditTextMoveEditorHelp + (end ? 1 : 0)));
  if (mapPanel != nullptr) {
    mapPanel->EnableSpeedRow(false);
    mapPanel->SetOpen(true);
  }
  Sprites().CreateSprite(kGroup, 3, kPointMarkerSprite, end ? 20 : 19, 1, 361.0f, 214.0f, 0.1f);
  for (const EditorSpriteRow& s : kEditorSprites)
    Sprites().CreateSprite(kGroup, s.setSlot, s.id, s.frame, 1, s.x, s.y, s.depth);
  const bool second = HasSecondSinger();
  ShowMarker(markerModel, true);
  if (second) ShowMarker(markerClone, true);
  SetViewTab(0);
  if (second) {
    // Read once on entry; the separation and the clone's place use this copy for as long as the
    // editor is open.
    if (const stage::CKruPvChara* other = edit->GetSinger(1 - currentSinger))
      otherSingerPosition = other->GetPosition();
    PlacementRecord& working = moveWorking[currentSinger];
    igVec3f& point = end ? working.end : working.start;
    // The point may shift before any input, to keep the singers apart. This already changes the
    // working record, but CROSS still undoes it from moveEntered.
    point = SeparatePoint(point, otherSingerPosition);
    PlacePointEditorSinger(end, true);
  }
  FrameSinger();
  blinkTimers[0] = blinkTimers[1] = 0.0f;
  // Both motions count as playing on entry, so the first SQUARE stops them.
  motionPreview[0] = motionPreview[1] = 1;
  valueLineShown = 0;
  scrollList->SetEnabled(false);
  pageStep = 1;
}

// Puts the singer and the markers where the working record says, without changing the record.
// `update` also advances the singer by the frame time at once; the editor's per-frame call passes
// false. PlaceAtWorkingRecord uses this too, outside the editors.
void CEditCharaMenu::PlacePointEditorSinger(bool end, bool update) {
  const PlacementRecord& working = moveWorking[currentSinger];
  const igVec3f& point = end ? working.end : working.start;
  const float angle = end ? working.endAngle : working.startAngle;
  if (stage::CKruPvChara* chara = edit->GetSinger(currentSinger)) {
    chara->SetPosition(point.x, point.y, point.z);
    chara->SetAngleY(angle);
    if (update) chara->Update(frameTime, absoluteTime);
  }
  PlaceMarker(markerModel, point, absoluteTime);
  if (HasSecondSinger()) PlaceMarker(markerClone, otherSingerPosition, absoluteTime);
}

// Handles one frame of input, then redraws. The buttons form a single chain, so one action wins
// per frame: while L is held, for example, UP and DOWN change the view height and do not walk the
// point. CIRCLE and CROSS return early and skip the drawing.
void CEditCharaMenu::RunPointEditor(bool end) {
  PlacementRecord& working = moveWorking[currentSinger];
  igVec3f& point = end ? working.end : working.start;
  float& angle = end ? working.endAngle : working.startAngle;
  const bool second = HasSecondSinger();
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  // Where the point goes back to for START and SELECT, with the separation
  // from the other singer.
  auto putBack = [&](const igVec3f& to, float facing) {
    // `point` and `angle` are references into the working record, so assigning them is the edit
    // itself; the singer is then placed and updated at once.
    point = second ? SeparatePoint(to, otherSingerPosition) : to;
    angle = facing;
    PlacePointEditorSinger(end, true);
  };
  if (pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    // The point no longer has to match a preset, so the link to the table is cut before the record
    // is accepted.
    working.target = kNoTarget;
    moveEntered[currentSinger] = working;
    moveSubState = -1;
    pageStep = 4;
    return;
  }
  if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    working = moveEntered[currentSinger];
    moveSubState = -1;
    pageStep = 4;
    return;
  }
  if (pad->IsPressed(kPadSquare)) {
    bool toggled = false;
    for (int32_t singer = 0; singer < 2; ++singer) {
      int32_t slot = 0;
      float speed = 1.0f, start = 0.0f;
      uint8_t blend = 0;
      if (singer == 1 && !second) continue;
      // A singer with no motion at the cursor, or slot 0 or below, is passed over; if that holds
      // for both, SQUARE stays silent.
      if (!edit->GetSingerMotionAtCursor(singer, &slot, &speed, &blend, &start) || slot <= 0) continue;
      motionPreview[singer] = motionPreview[singer] != 0 ? 0 : 1;
      // Slot 0 is passed to stop the motion; turning it on again uses the event's own slot, speed
      // and start.
      PlayMotion(singer, motionPreview[singer] != 0 ? slot : 0, blend != 0, false, speed, start);
      toggled = true;
    }
    if (toggled) PlaySound(3);
  } else if (pad->IsPressed(kPadR)) {
    PlaySound(3);
    SetViewTab(viewTab == 0 ? 1 : 0);
    FrameSinger();
  } else if (pad->IsHeld(kPadL)) {
    topViewHeight = StepTopViewHeight(topViewHeight, true, pad->IsHeld(kPadUp), pad->IsHeld(kPadDown));
  } else if (pad->IsPressed(kPadStart)) {
    PlaySound(4);
    int32_t span = 0, target = 0;
    igVec3f from{}, to{};
    float startAngle = 0.0f, endAngle = 0.0f;
    // START reads the stored events, not the working record. A move at the cursor gives its start;
    // failing that, an earlier move gives its end, where it left the singer; with neither, the
    // present point is only separated again.
    if (edit->GetSingerMoveAtCursor(currentSinger, &span, &from, &to, &startAngle, &endAngle, &target)) {
      putBack(from, startAngle);
    } else if (edit->GetSingerMoveBeforeCursor(currentSinger, &span, &from, &to, &startAngle, &endAngle, &target)) {
      putBack(to, endAngle);
    } else {
      putBack(point, angle);
    }
  } else if (pad->IsPressed(kPadSelect)) {
    PlaySound(4);
    // SELECT ignores the events: it takes the default point for this singer, with the facing set
    // to 0.
    putBack(DefaultPoint(currentSinger, second), 0.0f);
  } else if (mapPanel != nullptr && mapPanel->HandleInput()) {
    // The panel took the frame's input.
  } else if (viewTab == 1) {
    // RIGHT wins if both repeat in one frame; with neither, direction is 0 and only the stick
    // values can differ.
    const int32_t direction = pad->IsRepeated(kPadRight) ? 1 : pad->IsRepeated(kPadLeft) ? -1 : 0;
    angle = StepTurn(angle, direction, pad->GetStickX(), pad->GetStickY());
  } else {
    const PointInput input{pad->IsHeld(kPadUp),    pad->IsHeld(kPadDown), pad->IsHeld(kPadLeft),
                           pad->IsHeld(kPadRight), pad->GetStickX(),      pad->GetStickY()};
    // The map panel's speed row sets the walking speed; 0.6 stands in when there is no panel.
    const float speed = mapPanel != nullptr ? mapPanel->GetSpeed() : 0.6f;
    point = StepPoint(point, input, speed, second ? &otherSingerPosition : nullptr);
  }
  if (pageStep != 2) return;

  // Runs every editing frame, even without input, so singer and markers match the record before
  // the view is framed.
  PlacePointEditorSinger(end, false);
  FrameSinger();
  // The two timers are independent: [0] drives the point marker's pulse, [1] the tab overlay's
  // blink.
  blinkTimers[0] = StepPulseTimer(blinkTimers[0], frameTime);
  const int32_t markerAlpha = MarkerPulseAlpha(blinkTimers[0]);
  Sprites().SetColorNoShow(kGroup, kPointMarkerSprite, 255, 255, 255, markerAlpha);
  blinkTimers[1] = StepTabTimer(blinkTimers[1], frameTime);
  Sprites().SetColorNoShow(kGroup, kTabBlinkSprite, 255, 255, 255, TabBlinkAlpha(blinkTimers[1]));
  // The active tab's name over a black shadow, then both names in white.
  const char* names[2] = {edit::GetEditText(edit::kEditTextMoveEditorTabs),
                          edit::GetEditText(edit::kEditTextMoveEditorTabs + 1)};
  // The shadow lies one unit right and down (27, 64 against 26, 63) and has to be printed first so
  // that the white name covers it. The print colour is left white.
  ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 1.0f);
  ScreenPrintf(viewTab == 0 ? 27 : 111, 64, "%s", names[viewTab]);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ScreenPrintf(26, 63, "%s", names[0]);
  ScreenPrintf(110, 63, "%s", names[1]);
}

// Common way out for CIRCLE and CROSS. It touches only what the editor put on screen or switched,
// as the record was settled before step 4 was set.
void CEditCharaMenu::LeavePointEditor() {
  for (int32_t singer = 0; singer < 2; ++singer) {
    if (singer == 1 && !HasSecondSinger()) continue;
    int32_t slot = 0;
    float speed = 1.0f, start = 0.0f;
    uint8_t blend = 0;
    // SQUARE may have stopped a motion, so each singer's motion at the cursor is started again
    // from its event.
    if (edit->GetSingerMotionAtCursor(singer, &slot, &speed, &blend, &start)) {
      PlayMotion(singer, slot, blend != 0, false, speed, start);
    }
  }
  ShowMarker(markerModel, false);
  // Needs no test for a second singer, because ShowMarker does nothing without a node.
  ShowMarker(markerClone, false);
  ResetSpanMarks();
  ShowMenuSprites(false);
  for (int32_t id = kPointMarkerSprite; id <= kLastEditorSprite; ++id) Sprites().DeleteSprite(kGroup, id);
  // The next page starts at its build step.
  pageStep = 0;
}
