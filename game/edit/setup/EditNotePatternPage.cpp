// The note pattern page of the tool menu: the player leafs through the 8
// two-note patterns (LEFT, RIGHT) and mirrors them (SQUARE left to right,
// TRIANGLE top to bottom); a preview shows the pattern's two note buttons
// on the note-position grid and its two marks on one measure's slot strip.
// The page only chooses: the resource loader writes the pattern into the
// edit afterwards (ApplyNotePattern).
#include <iterator>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/menus/EditMeasurePatterns.h"
#include "game/edit/screens/EditSlotColours.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

enum PatternStep : int32_t { kPatternOpen = 0, kPatternChoose = 1, kPatternDecided = 4, kPatternCancelled = 5 };

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kListWindow = 0;
constexpr int32_t kGroups = 8;
// Sprite ids of the page: 32 to 61 (ShownSprites), the greying only for
// cells 4 to 7.
constexpr int32_t kFirstSprite = 32;
constexpr int32_t kLastSprite = 61;
constexpr int32_t kLabelSprite = 33;
constexpr int32_t kFirstMarkSprite = 34;
constexpr int32_t kSecondMarkSprite = 35;
constexpr int32_t kFirstButtonSprite = 36;
constexpr int32_t kSecondButtonSprite = 37;
constexpr int32_t kStripSprite = 38;
constexpr int32_t kPanelSprite = 39;
constexpr int32_t kCellSprites = 40;
constexpr int32_t kGreySprites = 48;  // cells 4 to 7
constexpr int32_t kOverlaySprites = 52;
constexpr int32_t kLeftArrowSprite = 60;
constexpr int32_t kRightArrowSprite = 61;
constexpr int32_t kGridSprite = 32;
constexpr int32_t kFirstGreyCell = 4;
constexpr int32_t kCells = 8;
// The second strip mark: slot 4, or slot 2 in a 2/4 measure (slot 1 in the
// one-quarter measure the menus never make).
constexpr float kStripLeft = 135.0f;
constexpr float kCellStep = 26.0f;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }
float CellX(int32_t i) { return 136.0f + kCellStep * static_cast<float>(i); }

struct PageSprite {
  int32_t id, setSlot, frame, anchor;
  float x, y, depth;
};

// The page's sprites, each made when the group does not hold it yet.
void CreateSprites() {
  static constexpr PageSprite kFixed[] = {
      {kPanelSprite, 3, 0, 1, 0.0f, 212.0f, 5.0f},
      {kLabelSprite, 3, 8, 1, 55.0f, 235.0f, 3.0f},
      {kStripSprite, 0, 34, 1, kStripLeft, 231.0f, 3.0f},
      {kFirstMarkSprite, 1, kNoteIconFrames[1], 1, kStripLeft, 231.0f, 2.8f},
      {kSecondMarkSprite, 1, kNoteIconFrames[2], 1, kStripLeft + 4 * kCellStep, 231.0f, 2.8f},
      {kFirstButtonSprite, 2, 9, 0, 0.0f, 0.0f, 30.0f},
      {kSecondButtonSprite, 2, 10, 0, 0.0f, 0.0f, 30.0f},
      {kLeftArrowSprite, 0, 54, 1, 356.0f, 238.0f, 3.0f},
      {kRightArrowSprite, 0, 54, 1, 445.0f, 238.0f, 3.0f},
      {kGridSprite, 2, 0, 1, 24.0f, 36.0f, 20.0f},
  };
  const auto make = [](const PageSprite& s) {
    if (Sprites().GetSpriteIndex(kGroup, s.id) >= 0) return false;
    Sprites().CreateSprite(kGroup, s.setSlot, s.id, s.frame, s.anchor, s.x, s.y, s.depth);
    return true;
  };
  for (const PageSprite& s : kFixed) make(s);
  Sprites().SetRotation(kGroup, kLeftArrowSprite, -90.0f);
  Sprites().SetRotation(kGroup, kRightArrowSprite, 90.0f);
  const EditSlotColour& plain = kEditSlotColours[0];
  for (int32_t i = 0; i < kCells; ++i) {
    make({kCellSprites + i, 0, 25 + i, 1, CellX(i), 221.0f, 3.0f});
    if (make({kOverlaySprites + i, 0, 24, 1, CellX(i), 221.0f, 4.0f}))
      Sprites().SetColor(kGroup, kOverlaySprites + i, plain.r, plain.g, plain.b, 255);
    if (i >= kFirstGreyCell)
      make({kGreySprites + i - kFirstGreyCell, 0, 41, 1, kStripLeft + kCellStep * static_cast<float>(i), 231.0f, 2.0f});
  }
}

void ShowSprites(uint8_t on) {
  for (int32_t id = kFirstSprite; id <= kLastSprite; ++id) Sprites().SetVisible(kGroup, id, on);
}

void DeleteSprites() {
  for (int32_t id = kFirstSprite; id <= kLastSprite; ++id) Sprites().DeleteSprite(kGroup, id);
}

// Measure 1's slots beyond its length greyed, and the second mark on its
// middle slot.
void ShowMeasureOne(const CKruEditData* edit) {
  const int32_t slots = edit != nullptr ? edit->SlotsInMeasure(1) : kCells;
  for (int32_t i = kFirstGreyCell; i < kCells; ++i)
    Sprites().SetVisible(kGroup, kGreySprites + i - kFirstGreyCell, i >= slots ? 1 : 0);
  const int32_t middle = slots == 4 ? 2 : slots == 2 ? 1 : 4;
  Sprites().SetPosition(kGroup, kSecondMarkSprite, kStripLeft + kCellStep * static_cast<float>(middle), 231.0f);
}

// The pattern's two notes kept and their buttons placed where it puts
// them.
void PlaceButtons(int32_t pattern, NoteRecord (&notes)[2]) {
  const EditMeasurePattern& entry = GetMeasurePattern(pattern);
  notes[0] = entry[0];
  notes[1] = entry[3];
  Sprites().SetPosition(kGroup, kFirstButtonSprite, notes[0].x, notes[0].y - 3.0f);
  Sprites().SetPosition(kGroup, kSecondButtonSprite, notes[1].x, notes[1].y - 3.0f);
}

}  // namespace

int32_t CKruEditSession::UpdateNotePatternPage() {
  switch (pageStep) {
    case kPatternOpen:
      SetHelpText(edit::GetEditText(edit::kEditTextToolLabel), edit::GetEditText(edit::kEditTextPatternLabel), nullptr);
      // From the wizard the page would stand beside the setup pages' list.
      if (!IsModifyMode()) OpenSideList(kListWindow, nullptr);
      CreateSprites();
      notePattern = 0;
      patternMirrorX = patternMirrorY = 0;
      reloadPending = 0;
      patternEntryMeasure = edit != nullptr ? edit->GetCursorMeasure() : 0;
      ShowSprites(1);
      ShowMeasureOne(edit);
      PlaceButtons(notePattern, patternNotes);
      pageStep = kPatternChoose;
      return 0;
    case kPatternChoose: {
      PlaceButtons(notePattern, patternNotes);
      const int32_t group = notePattern / 4;
      ScreenPrintf(362, 238, "%s %d", edit::GetEditText(edit::kEditTextPatternPage), group + 1);
      const CPadState* pad = GetPadState();
      if (pad == nullptr) return 0;
      if (pad->IsPressed(kPadLeft) || pad->IsPressed(kPadRight)) {
        const int32_t step = pad->IsPressed(kPadLeft) ? kGroups - 1 : 1;
        notePattern = 4 * ((group + step) % kGroups);
        patternMirrorX = patternMirrorY = 0;
        PlaySound(2);
      } else if (pad->IsPressed(kPadSquare) || pad->IsPressed(kPadTriangle)) {
        if (pad->IsPressed(kPadSquare)) patternMirrorX ^= 1;
        if (pad->IsPressed(kPadTriangle)) patternMirrorY ^= 1;
        notePattern = 4 * group + patternMirrorX + 2 * patternMirrorY;
        PlaySound(2);
      } else if (pad->IsPressed(kPadCircle)) {
        ShowSprites(0);
        PlaySound(3);
        reloadPending = 1;
        pageStep = kPatternDecided;
      } else if (pad->IsPressed(kPadCross)) {
        ShowSprites(0);
        reloadPending = 0;
        PlaySound(4);
        if (edit != nullptr) edit->SetCursorMeasure(patternEntryMeasure);
        pageStep = kPatternCancelled;
      }
      return 0;
    }
    case kPatternDecided:
    case kPatternCancelled: {
      const int32_t result = pageStep == kPatternDecided ? 1 : -1;
      DeleteSprites();
      if (!IsModifyMode()) ui::CUiContext::DeleteWindow(kListWindow);
      lastRow = 0;
      pageStep = kPatternOpen;
      return result;
    }
    default:
      pageStep = kPatternOpen;
      return 0;
  }
}
