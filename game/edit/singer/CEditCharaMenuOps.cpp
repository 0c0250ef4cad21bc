// What the singer action menu's top page and pages share: the singers'
// switches and motions, the camera framing of the current singer, the menu
// sprites, the grid's event marks with the help counter's pending cost,
// the refresh, the text line of item 5 and the confirm dialog.
#include <cmath>
#include <cstring>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/CKruEditData.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/screens/EditMeasureBar.h"
#include "game/edit/screens/EditSlotColours.h"
#include "game/edit/screens/EditTimeDisplay.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/edit/singer/EditSingerNames.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

using ui::CUiContext;

// Keeps the menu's sprites, the singers and the scene camera in step with the events under the
// edit's cursor. Refresh ties most of it together: it draws both singers' mark rows, reads the
// text line, applies the events, frames the current singer and prints the value's name, each part
// on request. These steps share currentSinger, column and the edit's own cursor, which
// DrawEventMarks moves for a while and then restores. The confirm dialog stands apart as a small
// state machine that StartConfirmDialog arms and RunConfirmDialog advances call by call.
constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kColumns = 8;
constexpr int32_t kConfirmWindow = 0;
constexpr float kDegrees = 3.14159265f / 180.0f;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

// Columns are 26 units apart: column 3 with a left edge of 134 lands at 212.
float ColumnX(int32_t column, float left) { return left + 26.0f * static_cast<float>(column); }

// The confirm questions' three lines.
constexpr int32_t kQuestionLines[3][3] = {
    {edit::kEditTextSingerQuestion0Line0, edit::kEditTextSingerQuestion0Line1, edit::kEditTextSingerQuestion0Line2},
    {edit::kEditTextSingerQuestion1Line0, edit::kEditTextSingerQuestion1Line1, edit::kEditTextSingerQuestion1Line2},
    {edit::kEditTextSingerQuestion2Line0, edit::kEditTextSingerQuestion2Line1, edit::kEditTextSingerQuestion2Line2},
};

// ReadTextLine copies kTextLineBytes - 1 bytes out of an edit text line, so a differing size would
// cut the text or read beyond the line.
static_assert(CEditCharaMenu::kTextLineBytes == kEditTextLineBytes, "the menu keeps a whole text line");

}  // namespace

// --- Singers -----------------------------------------------------------------------

int32_t CEditCharaMenu::EnableSinger(int32_t singer, bool on) {
  if (edit->GetSinger(singer) == nullptr) return 0;
  edit->SetSingerEnabled(singer, on);
  return 1;
}

void CEditCharaMenu::PlayMotion(int32_t singer, int32_t slot, bool blend, bool restart, float speed, float start) {
  if (edit->GetSinger(singer) == nullptr) return;
  edit->SetSingerMotion(singer, slot, absoluteTime, speed, start, blend, restart);
}

// The search stops at the smaller of the stored count and the array size. A slot that isn't listed
// gives 0, which the caller can't tell from a match at the first position.
int32_t CEditCharaMenu::FindMotionPosition(int32_t motionSlot) const {
  for (int32_t i = 0; i < motionSlotCount && i < kMotionListSize; ++i) {
    if (motionSlots[i] == motionSlot) return i;
  }
  return 0;
}

int32_t CEditCharaMenu::FindHandItemPosition(int32_t itemSlot) const {
  for (int32_t i = 0; i < handItemCount && i < kHandItemListSize; ++i) {
    if (handItemSlots[i] == itemSlot) return i;
  }
  return 0;
}

// Brings each existing singer to the state that holds at the cursor. Each variable is preset
// before its lookup and no lookup result is checked, so the preset (switched on, expression 21,
// mouth shape 8 and so on) is what gets applied whenever a lookup writes nothing.
void CEditCharaMenu::ApplySingersAtCursor() {
  for (int32_t singer = 0; singer < 2; ++singer) {
    if (edit->GetSinger(singer) == nullptr) continue;
    uint8_t on = 1;
    edit->GetSingerValueAtCursor(singer, &on);
    EnableSinger(singer, on != 0);
    int32_t motion = 0;
    float speed = 1.0f;
    uint8_t blend = 0;
    float start = 0.0f;
    edit->GetSingerMotionAtCursor(singer, &motion, &speed, &blend, &start);
    // The event's blend value is read but not passed on: the motion is restarted without blending.
    PlayMotion(singer, motion, false, true, speed, start);
    int32_t item = -1;
    edit->GetHandItemInEffect(singer, &item);
    // An item of -1 stands for empty hands, so the hand items are removed rather than set.
    if (item == -1) {
      edit->RemoveSingerHandItems(singer);
    } else {
      edit->SetSingerHandItems(singer, item);
    }
    int32_t preset = 21;
    edit->GetExpressionInEffect(singer, &preset);
    edit->SetSingerExpression(singer, preset);
    uint8_t attached = 0;
    edit->GetModelAttachInEffect(singer, &attached);
    edit->SetSingerAttachment(singer, attached != 0);
    int32_t shape = 8;
    edit->GetMouthShapeInEffect(singer, &shape);
    edit->SetSingerFaceValue(singer, shape, 0.0f);
    int32_t face = 0;
    edit->GetAutoFaceInEffect(singer, &face);
    edit->SetSingerAutoFace(singer, face);
    uint8_t shownFlag = 1;
    edit->GetShownInEffect(singer, &shownFlag);
    edit->SetSingerShown(singer, shownFlag);
  }
}

// --- Camera -------------------------------------------------------------------------

void CEditCharaMenu::FrameSinger() {
  enum View { kFull, kFace, kTop, kKeep };
  View view = kFull;
  if (state == kStateTop) {
    // On the top page the view follows the highlighted item; without a scroll list, topPosition
    // stands in for the selection.
    const int32_t item = scrollList != nullptr ? scrollList->GetSelection() : topPosition;
    view = item >= kItemExpression && item <= kItemAutoFace ? kFace : kFull;
  } else if (state == kItemMove) {
    // In sub-states 1 to 3 of the move page, tabs 0 and 1 look from above and other tabs leave the
    // camera alone. Outside those sub-states the full view stays.
    if (moveSubState >= 1 && moveSubState <= 3) view = viewTab == 0 || viewTab == 1 ? kTop : kKeep;
  } else if (state >= kItemExpression && state <= kItemAutoFace) {
    view = kFace;
  } else if (state == kItemShown) {
    view = kTop;
  }
  // Leaves before the camera is touched, so a bound animation or projection override stays in
  // place too.
  if (view == kKeep) return;
  Gap::Math::igVec3f p{0.0f, 0.0f, 0.0f};
  float facing = 0.0f;
  if (const stage::CKruPvChara* chara = edit->GetSinger(currentSinger)) {
    p = chara->GetPosition();
    facing = chara->GetRotation().y;
  }
  // Turns the heading into a camera angle in whole degrees, dropping the fraction towards zero: a
  // heading of 30.5 gives -120.5, then -120. At heading 0 the angle is -90, which puts the full
  // view's eye 15 units from the singer along +z.
  const float a = std::trunc(-facing - 90.0f);
  Gap::Math::igVec3f eye;
  Gap::Math::igVec3f target;
  if (view == kFull) {
    eye = {p.x - 15.0f * std::cos(a * kDegrees), p.y + 6.0f, p.z - 15.0f * std::sin(a * kDegrees)};
    target = {p.x, p.y + 6.0f, p.z};
  } else if (view == kFace) {
    // The close view is turned 7 degrees further, and its target sits 1 unit to the side of the
    // singer. At heading 0, b is -97, so the target is about (-0.99, 6, 0.12) from the singer and
    // the eye is 5 units from that target, mostly along +z.
    const float b = a - 7.0f;
    target = {p.x + std::cos((b - 90.0f) * kDegrees), p.y + 6.0f, p.z + std::sin((b - 90.0f) * kDegrees)};
    eye = {target.x - 5.0f * std::cos(b * kDegrees), p.y + 6.0f, target.z - 5.0f * std::sin(b * kDegrees)};
  } else {
    // The 0.1 offset in z keeps the line of sight from running parallel to the up vector (0, 1,
    // 0), where a look-at view has no defined sideways axis.
    eye = {p.x, p.y + topViewHeight, p.z + 0.1f};
    target = p;
  }
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  camera.UnbindAnimation();
  stage::GetRenderLayers().ClearProjectionOverride();
  camera.SetEye(eye.x, eye.y, eye.z);
  camera.SetTarget(target.x, target.y, target.z);
  camera.SetUp(0.0f, 1.0f, 0.0f);
  camera.Update(absoluteTime, frameTime);
}

// --- Sprites and marks --------------------------------------------------------------

void CEditCharaMenu::ShowMenuSprites(bool on) {
  const uint8_t v = on ? 1 : 0;
  static constexpr int32_t kAlways[] = {kPanelSprite, kRowLabelSprites, kValueSprite, kColumnCursorSprite, kGridSprite};
  for (int32_t id : kAlways) Sprites().SetVisible(kGroup, id, v);
  // Both loops depend on the order of the sprite ids: the column heads run up to, but not
  // including, kGridSprite, and the marks run through kLastMenuSprite.
  for (int32_t id = kColumnHeadSprites; id < kGridSprite; ++id) Sprites().SetVisible(kGroup, id, v);
  for (int32_t id = kEventMarkSprites; id <= kLastMenuSprite; ++id) Sprites().SetVisible(kGroup, id, v);
  // The sprites for telling two singers apart are shown only if there is a second singer, but are
  // hidden in either case when the menu goes off.
  const uint8_t second = on && HasSecondSinger() ? 1 : 0;
  Sprites().SetVisible(kGroup, kSingerFrameSprite, second);
  Sprites().SetVisible(kGroup, kSingerMarkerSprite, second);
  Sprites().SetVisible(kGroup, kRowLabelSprites + 1, second);
  ShowMeasureBar(v);
}

// Draws one singer's row of marks for the cursor's measure. For the current singer it also reports
// to the session what placing an event at the menu's column would free and use.
void CEditCharaMenu::DrawEventMarks(int32_t singer, int32_t kind) {
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t slots = edit->SlotsInMeasure(measure);
  const int32_t first = edit->MeasureStartSlot(measure);
  const int32_t cursorSlot = edit->GetCursorSlot();
  const bool present = edit->GetSinger(singer) != nullptr;
  const bool spanKind = kind == kItemKinds[singer][kItemMove] || kind == kItemKinds[singer][kItemEyePreset];
  const bool moveKind = kind == kItemKinds[singer][kItemMove];
  const CKruEditEventList& events = *edit->GetEventList();
  for (int32_t i = 0; i < kColumns; ++i) {
    // Each singer owns eight consecutive ids: singer 1, column 3 is kEventMarkSprites + 11.
    const int32_t id = kEventMarkSprites + 8 * singer + i;
    Sprites().SetFrame(kGroup, id, 0, kMarkBlankFrame);
    if (i >= slots || !present) {
      Sprites().SetVisible(kGroup, id, 1);
      continue;
    }
    // An empty slot is hidden in the current singer's row but shows the blank frame in the other
    // row. Any mark chosen below makes the sprite visible again.
    Sprites().SetVisible(kGroup, id, singer == currentSinger ? 0 : 1);
    int32_t frame = -1;
    bool covered = false;
    if (events.HasEvent(first + i, kind) != 0) {
      frame = kMarkEventFrame;
      covered = true;
      if (spanKind) {
        int32_t span = 1;
        // The span lookups below read at the edit's cursor, so it has to stand on this column
        // first. The slot saved above is restored after the loop.
        edit->SetCursorSlot(i);
        if (moveKind) {
          Gap::Math::igVec3f from;
          Gap::Math::igVec3f to;
          float startAngle = 0.0f;
          float endAngle = 0.0f;
          int32_t preset = 0;
          edit->GetSingerMoveAtCursor(singer, &span, &from, &to, &startAngle, &endAngle, &preset);
        } else {
          int32_t preset = 0;
          edit->GetSingerSettingAtCursor(singer, &preset, &span);
        }
        if (span == 0) frame = kMarkNoSpanFrame;
      }
    } else if (spanKind &&
               (moveKind ? edit->IsInMoveSpan(singer, measure, i) : edit->IsInSettingSpan(singer, measure, i))) {
      frame = kMarkCoveredFrame;
      covered = true;
    }
    // Tested last so that the copied mark wins over the event and span marks. It leaves covered
    // alone, so the pending cost doesn't change.
    if (clipFilled != 0 && clipKind == kind && clipMeasure == measure && clipSlot == i) frame = kMarkCopiedFrame;
    if (frame >= 0) {
      Sprites().SetFrame(kGroup, id, 0, frame);
      Sprites().SetVisible(kGroup, id, 1);
    }
    if (singer == currentSinger && i == column) {
      // Placing an event on an occupied or span-covered slot frees one event's length as well as
      // using one. For a kind of length 12 that is 12 freed and 12 used; on an empty slot it is 0
      // freed and 12 used.
      const int32_t length = CKruEditEventList::KindLength(kind);
      session->SetPendingCostFreed(covered ? length : 0);
      session->SetPendingCostUsed(length);
    }
  }
  edit->SetCursorSlot(cursorSlot);
}

// Loads the text fields from the line in effect at the cursor. Without a valid one it resets them
// to an empty text with span 1 and takes textLine from a search of textIds for -1.
void CEditCharaMenu::ReadTextLine() {
  const int32_t measure = edit->GetCursorMeasure();
  int32_t line = -1;
  int32_t span = 1;
  int32_t colour = 0;
  uint8_t flag = 0;
  // The line number is checked against kEditTextLines before it indexes the texts array below.
  if (edit->SlotInSpan(measure, edit->GetCursorSlot()) && edit->GetTextInEffect(&line, &span, &colour, &flag) != 0 &&
      line >= 0 && line < kEditTextLines) {
    textLine = line;
    textSpan = span;
    textColour = colour;
    textFlag = flag;
    std::memcpy(text, edit->GetEventList()->texts[line], kTextLineBytes - 1);
    // The last byte is written separately, so text is terminated even if the stored line fills its
    // whole buffer.
    text[kTextLineBytes - 1] = '\0';
    return;
  }
  text[0] = '\0';
  textLine = FindIndex600(edit->GetEventList()->textIds, -1);
  textSpan = 1;
  textColour = 0;
  textFlag = 0;
}

// Each flag selects one part of the redraw. The order matters between values and camera: the
// events' camera is applied and saved before FrameSinger replaces it.
void CEditCharaMenu::Refresh(int32_t item, bool marks, bool values, bool camera, bool bar) {
  const int32_t measure = edit->GetCursorMeasure();
  if (marks) {
    const int32_t slots = edit->SlotsInMeasure(measure);
    for (int32_t i = 0; i < kColumns; ++i) {
      // Columns beyond the measure's end get the colour for flag 0, and their slot numbers are
      // hidden.
      const EditSlotColour& c = SlotColour(i < slots ? edit->MeasureSlotFlag(measure, i) : 0);
      Sprites().SetColor(kGroup, kColumnHeadSprites + i, c.r, c.g, c.b, 255);
      Sprites().SetVisible(kGroup, kSlotNumberSprites + i, i < slots ? 1 : 0);
    }
    if (!HasSecondSinger()) {
      Sprites().SetVisible(kGroup, kSingerFrameSprite, 0);
      Sprites().SetVisible(kGroup, kSingerMarkerSprite, 0);
      Sprites().SetVisible(kGroup, kRowLabelSprites + 1, 0);
    } else {
      Sprites().SetFrame(kGroup, kSingerMarkerSprite, 3, 16 + currentSinger);
    }
    // The cursor sprite moves down 10 units for the second singer: column 2 with singer 1 gives
    // (186, 240).
    Sprites().SetPosition(kGroup, kColumnCursorSprite, ColumnX(column, 134.0f),
                          230.0f + 10.0f * static_cast<float>(currentSinger));
    for (int32_t singer = 0; singer < 2; ++singer) DrawEventMarks(singer, GetItemKind(singer, item));
    if (item == kItemMouthShape) ReadTextLine();
  }
  if (values) {
    session->ApplyEventsAtCursor(true, true, true, true, true, true);
    stage::CSceneCamera& sceneCamera = stage::GetSceneCamera();
    // Taken straight after the events are applied, so savedEye and savedTarget hold the song's
    // camera and not the menu's framing.
    sceneCamera.GetWorldEye(savedEye);
    sceneCamera.GetTarget(savedTarget);
  }
  if (camera) FrameSinger();
  if (bar) {
    DrawMeasureNumber(session, -1, 0);
    DrawTimeDisplay(session, measure, edit->GetCursorSlot(), 1, 1, 268, 202);
    // Outside the top page the name is null, which hides the value sprite and skips the print.
    const char* name = state == kStateTop ? ValueName(item) : nullptr;
    Sprites().SetVisible(kGroup, kValueSprite, name != nullptr ? 1 : 0);
    if (name != nullptr) ScreenPrintf(306, 58, "%s", name);
  }
}

// Gives the name to print for the current singer's event at the cursor. Null means there is
// nothing to print: no event, an item without a case here, or a motion or eye preset whose row
// isn't found.
const char* CEditCharaMenu::ValueName(int32_t item) {
  if (!HasItemEvent(*edit, currentSinger, item)) return nullptr;
  switch (item) {
    case kItemMove: {
      int32_t span = 0;
      // 0xffff stands for no target. That value and a target without a name both end in the same
      // "no target" text.
      int32_t target = 0xffff;
      Gap::Math::igVec3f from;
      Gap::Math::igVec3f to;
      float startAngle = 0.0f;
      float endAngle = 0.0f;
      edit->GetSingerMoveAtCursor(currentSinger, &span, &from, &to, &startAngle, &endAngle, &target);
      const char* name = target != 0xffff ? TargetPresetName(target) : nullptr;
      return name != nullptr ? name : edit::GetEditText(edit::kEditTextSingerNoTarget);
    }
    case kItemMotion: {
      int32_t motion = 0;
      float speed = 1.0f;
      uint8_t blend = 0;
      float start = 0.0f;
      edit->GetMotionAtCursor(currentSinger, &motion, &speed, &blend, &start);
      const stage::MotionCatalogueRow* row = edit->GetMotionEntry(motion);
      return row != nullptr ? row->name : nullptr;
    }
    case kItemHandItems: {
      int32_t slot = -1;
      edit->GetHandItemAtCursor(currentSinger, &slot);
      // A negative slot skips the catalogue, and it shares the "none" text with a slot that has no
      // row.
      const stage::HandItemCatalogueRow* row = slot >= 0 ? edit->GetHandItemEntry(slot) : nullptr;
      return row != nullptr ? row->name : edit::GetEditText(edit::kEditTextSingerNone);
    }
    case kItemExpression: {
      int32_t preset = 21;
      edit->GetExpressionAtCursor(currentSinger, &preset);
      return GetTableEntry23(preset);
    }
    case kItemMouthShape: {
      int32_t shape = 8;
      edit->GetMouthShapeAtCursor(currentSinger, &shape);
      return GetTableValue9(shape);
    }
    case kItemEyePreset: {
      int32_t preset = 0;
      int32_t span = 0;
      edit->GetSingerSettingAtCursor(currentSinger, &preset, &span);
      const stage::EditPosePreset* row = stage::GetEditPresetEntry(preset);
      return row != nullptr ? row->label : nullptr;
    }
    default:
      return nullptr;
  }
}

// --- The confirm dialog -----------------------------------------------------------------

void CEditCharaMenu::StartConfirmDialog(int32_t question) {
  confirmQuestion = question;
  confirmStep = 0;
  confirmAnswer = 0;
  confirmRunning = 1;
}

// Advances the dialog by at most one step per call, so it must be called repeatedly: create the
// window, wait until it is open, wait for a choice, wait until it is hidden. It returns true while
// the dialog runs; confirmAnswer is final once it returns false.
bool CEditCharaMenu::RunConfirmDialog() {
  if (confirmRunning == 0) return false;
  switch (confirmStep) {
    case 0: {
      // A question outside 0 to 2 falls back to question 1, which keeps the index into
      // kQuestionLines in range.
      const int32_t q = confirmQuestion >= 0 && confirmQuestion < 3 ? confirmQuestion : 1;
      if (CUiContext::CreateWindowAtOrigin(kConfirmWindow, 200, 110, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f) == 0) {
        // No window slot: taken as no.
        confirmAnswer = 0;
        confirmRunning = 0;
        return false;
      }
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kConfirmWindow, 0)) {
        list->SetStyleFlag(1);
        for (int32_t line = 0; line < 3; ++line) list->AddItem(edit::GetEditText(kQuestionLines[q][line]), line);
      }
      CUiContext::SetWindowButtonHints(kConfirmWindow, 1);
      CUiContext::SetDimmed(1);
      CUiContext::ShowWindow(kConfirmWindow);
      confirmStep = 1;
      break;
    }
    case 1:
      if (CUiContext::GetWindowState(kConfirmWindow) == ui::kWindowOpen) confirmStep = 2;
      break;
    case 2: {
      const int32_t result = CUiContext::GetWindowResult(kConfirmWindow);
      // Any other result means no choice has been made yet, so the step stays at 2 and the next
      // call asks again.
      if (result != ui::kWindowDecide && result != ui::kWindowCancel) break;
      confirmAnswer = result == ui::kWindowDecide ? 1 : 0;
      CUiContext::HideWindow(kConfirmWindow);
      confirmStep = 3;
      break;
    }
    default:
      // The window is deleted only after it reports itself hidden. Its list is reset first, since
      // it is fetched through the window, and the dimming is lifted last.
      if (CUiContext::GetWindowState(kConfirmWindow) != ui::kWindowHidden) break;
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kConfirmWindow, 0)) list->Reset();
      CUiContext::DeleteWindow(kConfirmWindow);
      CUiContext::SetDimmed(0);
      confirmStep = 0;
      confirmRunning = 0;
      break;
  }
  return confirmRunning != 0;
}
