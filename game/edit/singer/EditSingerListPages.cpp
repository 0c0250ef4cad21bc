// The seven one-list pages of the singer action menu: hand items,
// expression preset, extra model, mouth shape, automatic face, singer
// on/off and shown. Each previews the highlighted value on the current
// singer at once and, on CIRCLE, puts one event of its kind at the cursor;
// CROSS leaves the event list as it was (the top page re-applies what is
// in effect). The pages differ only in the rows of this file's table.
#include "game/edit/singer/EditSingerListPages.h"

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/edit/singer/EditSingerNames.h"

namespace {

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

using Menu = CEditCharaMenu;

// The expression presets in row order (preset 14 is not offered), and the
// mouth shapes.
constexpr int32_t kExpressionOrder[23] = {21, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                          11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22};
// Mouth shape values by list row; RowForMouth searches this same table for the way back, so each
// value must stand in it once.
constexpr int32_t kMouthOrder[9] = {8, 0, 1, 2, 5, 3, 4, 6, 7};

// The list shows on first, so row 0 is value 1 and row 1 is value 0. OnOffValueRow is the inverse
// and must change with it.
int32_t OnOffRowValue(int32_t row) { return row == 0 ? 1 : 0; }
int32_t OnOffValueRow(int32_t value) { return value != 0 ? 0 : 1; }

// One page: its item, help text, whether the singers play the first listed
// motion at entry, whether the current singer is switched on at entry, and
// its operations.
struct ListPage {
  // The key PageOf searches by; RunListPage also tests it for the hand items and expression
  // exceptions.
  int32_t item;
  int32_t help;
  bool playsMotion;
  bool enablesSinger;
  // Number of rows, asked for at entry after the values have been read.
  int32_t (*rows)(const Menu& menu);
  const char* (*rowText)(Menu& menu, int32_t row);
  // Turns a row into the value that is previewed and put; valueRow goes the other way to place the
  // selection at entry.
  int32_t (*rowValue)(const Menu& menu, int32_t row);
  int32_t (*valueRow)(const Menu& menu, int32_t value);
  // The value at the cursor. Each entry sets a default before calling the getter, which stands if
  // the getter writes nothing.
  int32_t (*read)(const CKruEditData& edit, int32_t singer);
  // Puts the event for CIRCLE. Moving through the list does not call it, so browsing leaves the
  // events alone.
  void (*put)(CKruEditData& edit, int32_t singer, int32_t value);
  // Shows a value on the singer without putting an event.
  void (*preview)(Menu& menu, int32_t singer, int32_t value);
  // The menu's record of the value last previewed. RunListPage compares against it so that a
  // preview runs on a change and not every frame.
  int32_t (*field)(const Menu& menu, int32_t singer);
  void (*setField)(Menu& menu, int32_t singer, int32_t value);
};

const char* OnText(Menu&, int32_t row) {
  return edit::GetEditText(row == 0 ? edit::kEditTextSingerOn : edit::kEditTextSingerOff);
}
int32_t TwoRows(const Menu&) { return 2; }
int32_t OnOffRow(const Menu&, int32_t row) { return OnOffRowValue(row); }
int32_t OnOffValue(const Menu&, int32_t value) { return OnOffValueRow(value); }

// The entries hold no state and their lambdas capture nothing, which lets them stand as plain
// function pointers; all they need comes in through the menu or the edit. Entries are found by
// item, so their order matters only for the first, which is PageOf's fallback.
const ListPage kPages[] = {
    // Hand items: row 0 none (-1), then the edit's hand-item slots.
    {Menu::kItemHandItems, edit::kEditTextSingerPageHelpHandItems, false, true,
     [](const Menu& m) { return m.handItemCount + 1; },
     [](Menu& m, int32_t row) -> const char* {
       // The none row shifts the slots by one: row 1 shows handItemSlots[0], and the last valid
       // row equals handItemCount. Rows outside that range read as none, here and in rowValue.
       if (row <= 0 || row > m.handItemCount) return edit::GetEditText(edit::kEditTextSingerNone);
       const stage::HandItemCatalogueRow* entry = m.edit->GetHandItemEntry(m.handItemSlots[row - 1]);
       // A slot without a catalogue entry still gets a row, with empty text, so the rows stay in
       // step with handItemSlots.
       return entry != nullptr ? entry->name : "";
     },
     [](const Menu& m, int32_t row) { return row <= 0 || row > m.handItemCount ? -1 : m.handItemSlots[row - 1]; },
     [](const Menu& m, int32_t value) { return value == -1 ? 0 : 1 + m.FindHandItemPosition(value); },
     [](const CKruEditData& e, int32_t singer) {
       int32_t v = -1;
       e.GetHandItemInEffect(singer, &v);
       return v;
     },
     [](CKruEditData& e, int32_t singer, int32_t v) { e.PutHandItem(singer, v, -1); },
     [](Menu& m, int32_t singer, int32_t v) {
       // -1 is no slot number, so it takes the hand items off instead of being set.
       if (v == -1) {
         m.edit->RemoveSingerHandItems(singer);
       } else {
         m.edit->SetSingerHandItems(singer, v);
       }
     },
     [](const Menu& m, int32_t singer) { return m.handItem[singer]; },
     [](Menu& m, int32_t singer, int32_t v) { m.handItem[singer] = v; }},
    // Expression preset.
    {Menu::kItemExpression, edit::kEditTextSingerPageHelpExpression, true, true, [](const Menu&) { return 22; },
     [](Menu&, int32_t row) { return GetTableEntry23(ExpressionForRow(row)); },
     [](const Menu&, int32_t row) { return ExpressionForRow(row); },
     [](const Menu&, int32_t value) { return RowForExpression(value); },
     [](const CKruEditData& e, int32_t singer) {
       // 21 is the preset of row 0, so without a value from the getter the page opens at the top.
       int32_t v = 21;
       e.GetExpressionInEffect(singer, &v);
       return v;
     },
     [](CKruEditData& e, int32_t singer, int32_t v) { e.PutExpression(singer, v, -1); },
     [](Menu& m, int32_t singer, int32_t v) { m.edit->SetSingerExpression(singer, v); },
     [](const Menu& m, int32_t singer) { return m.expression[singer]; },
     [](Menu& m, int32_t singer, int32_t v) { m.expression[singer] = v; }},
    // Extra model on or off.
    {Menu::kItemExtraModel, edit::kEditTextSingerPageHelpExtraModel, true, true, TwoRows, OnText, OnOffRow, OnOffValue,
     [](const CKruEditData& e, int32_t singer) {
       // The getter writes a byte, so it gets a byte variable and the result is widened to the
       // table's common int32_t.
       uint8_t v = 0;
       e.GetModelAttachInEffect(singer, &v);
       return static_cast<int32_t>(v);
     },
     [](CKruEditData& e, int32_t singer, int32_t v) { e.PutModelAttach(singer, v, -1); },
     [](Menu& m, int32_t singer, int32_t v) { m.edit->SetSingerAttachment(singer, v != 0); },
     [](const Menu& m, int32_t singer) { return static_cast<int32_t>(m.extraModel[singer]); },
     [](Menu& m, int32_t singer, int32_t v) { m.extraModel[singer] = static_cast<uint8_t>(v); }},
    // Mouth shape.
    {Menu::kItemMouthShape, edit::kEditTextSingerPageHelpMouthShape, true, true, [](const Menu&) { return 9; },
     [](Menu&, int32_t row) { return GetTableValue9(MouthForRow(row)); },
     [](const Menu&, int32_t row) { return MouthForRow(row); },
     [](const Menu&, int32_t value) { return RowForMouth(value); },
     [](const CKruEditData& e, int32_t singer) {
       // Mouth shape 8 stands first in kMouthOrder, so this default also opens on row 0.
       int32_t v = 8;
       e.GetMouthShapeInEffect(singer, &v);
       return v;
     },
     [](CKruEditData& e, int32_t singer, int32_t v) { e.PutMouthShape(singer, v, -1); },
     [](Menu& m, int32_t singer, int32_t v) { m.edit->SetSingerFaceValue(singer, v, 0.0f); },
     [](const Menu& m, int32_t singer) { return m.mouthShape[singer]; },
     [](Menu& m, int32_t singer, int32_t v) { m.mouthShape[singer] = v; }},
    // Automatic face: three fixed rows, row r is value r.
    {Menu::kItemAutoFace, edit::kEditTextSingerPageHelpAutoFace, true, true, [](const Menu&) { return 3; },
     [](Menu&, int32_t row) {
       // A row outside 0 to 2 takes the text of row 0 rather than reading past the three texts.
       return edit::GetEditText(edit::kEditTextSingerAutoFace0 + (row >= 0 && row < 3 ? row : 0));
     },
     [](const Menu&, int32_t row) { return row; },
     [](const Menu&, int32_t value) { return value >= 0 && value < 3 ? value : 0; },
     [](const CKruEditData& e, int32_t singer) {
       int32_t v = 0;
       e.GetAutoFaceInEffect(singer, &v);
       return v;
     },
     [](CKruEditData& e, int32_t singer, int32_t v) { e.PutAutoFace(singer, v, -1); },
     [](Menu& m, int32_t singer, int32_t v) { m.edit->SetSingerAutoFace(singer, v); },
     [](const Menu& m, int32_t singer) { return m.autoFace[singer]; },
     [](Menu& m, int32_t singer, int32_t v) { m.autoFace[singer] = v; }},
    // Singer on/off: no motion, and the singers keep the value at the
    // cursor until the preview switches the current one.
    {Menu::kItemOnOff, edit::kEditTextSingerPageHelpOnOff, false, false, TwoRows, OnText, OnOffRow, OnOffValue,
     [](const CKruEditData& e, int32_t singer) {
       // Without a value from the getter a singer counts as on.
       uint8_t v = 1;
       e.GetSingerValueAtCursor(singer, &v);
       return static_cast<int32_t>(v);
     },
     [](CKruEditData& e, int32_t singer, int32_t v) { e.PutSingerEnabled(singer, v, -1); },
     [](Menu& m, int32_t singer, int32_t v) { m.EnableSinger(singer, v != 0); },
     [](const Menu& m, int32_t singer) { return static_cast<int32_t>(m.onOff[singer]); },
     [](Menu& m, int32_t singer, int32_t v) { m.onOff[singer] = static_cast<uint8_t>(v); }},
    // Shown.
    {Menu::kItemShown, edit::kEditTextSingerPageHelpShown, true, true, TwoRows, OnText, OnOffRow, OnOffValue,
     [](const CKruEditData& e, int32_t singer) {
       uint8_t v = 1;
       e.GetShownInEffect(singer, &v);
       return static_cast<int32_t>(v);
     },
     [](CKruEditData& e, int32_t singer, int32_t v) { e.PutSingerShown(singer, v, -1); },
     [](Menu& m, int32_t singer, int32_t v) { m.edit->SetSingerShown(singer, v); },
     [](const Menu& m, int32_t singer) { return static_cast<int32_t>(m.shown[singer]); },
     [](Menu& m, int32_t singer, int32_t v) { m.shown[singer] = static_cast<uint8_t>(v); }},
};

// Returns a reference into the static table, valid at any time. An item without an entry gets the
// hand items page; the seven callers below each pass a listed item.
const ListPage& PageOf(int32_t item) {
  for (const ListPage& page : kPages) {
    if (page.item == item) return page;
  }
  return kPages[0];
}

// Runs one frame of any of the pages, with the progress kept in the menu's pageStep: 0 fills the
// page, 1 lets a frame pass, 2 takes input, and 4 is closed in the same call that set it.
void RunListPage(Menu& menu, const ListPage& page) {
  CKruEditData& edit = *menu.edit;
  const int32_t current = menu.currentSinger;
  switch (menu.pageStep) {
    case 0: {
      menu.SetGroupPath(page.item);
      menu.session->ShowHelpPanel(edit::GetEditText(page.help));
      menu.session->ShowNoticeBanner({51, 2, 11});
      menu.FrameSinger();
      menu.ShowMenuSprites(false);
      // Both singers are set up, though only the current one is edited, so that the stage shows
      // each with its own value at the cursor.
      for (int32_t singer = 0; singer < 2; ++singer) {
        if (edit.GetSinger(singer) == nullptr) continue;
        if (page.playsMotion) {
          // Without any listed motion, slot 0 is played.
          menu.PlayMotion(singer, menu.motionSlotCount > 0 ? menu.motionSlots[0] : 0, false, true, 1.0f, 0.0f);
        }
        const int32_t value = page.read(edit, singer);
        // The field is set along with the preview; otherwise step 2 would see a difference and
        // preview the same value again.
        page.setField(menu, singer, value);
        // A hand-items page takes nothing off at entry.
        if (page.item != Menu::kItemHandItems || value != -1) page.preview(menu, singer, value);
        // Kept per singer, but only the current singer's position is given to the list below.
        menu.listPosition[singer] = page.valueRow(menu, value);
      }
      // Comes after the loop, so the singer being edited is switched on after both previews have
      // run.
      if (page.enablesSinger) menu.EnableSinger(current, true);
      CEditScrollList& list = *menu.scrollList;
      list.Clear();
      list.SetEnabled(true);
      const int32_t rows = page.rows(menu);
      list.SetCount(rows);
      for (int32_t row = 0; row < rows; ++row) list.SetItemText(row, page.rowText(menu, row));
      // The selection is set once the rows exist, as it refers to one of them.
      list.SetSelection(menu.listPosition[current]);
      list.ShowSprites(true);
      menu.pageStep = 1;
      break;
    }
    // No input is read in this call, so the list stands for a frame before a button can act on it.
    case 1:
      menu.pageStep = 2;
      break;
    case 2: {
      const CPadState* pad = GetPadState();
      // CIRCLE is tested before CROSS, so with both pressed the value is put.
      if (pad != nullptr && pad->IsPressed(kPadCircle)) {
        PlaySound(3);
        // The highlighted row's value: the field holds it once the page
        // has run a frame.
        page.put(edit, current, page.rowValue(menu, menu.scrollList->GetSelection()));
        // The state already names the top page, while step 4 sends this call on to the closing
        // block below.
        menu.state = Menu::kStateTop;
        menu.pageStep = 4;
      } else if (pad != nullptr && pad->IsPressed(kPadCross)) {
        PlaySound(4);
        menu.state = Menu::kStateTop;
        menu.pageStep = 4;
      } else {
        if (menu.scrollList->HandleInput() != 0) PlaySound(2);
        // Follows the list every frame, so the menu's copy matches the highlighted row when the
        // page closes.
        menu.listPosition[current] = menu.scrollList->GetSelection();
      }
      // After CIRCLE or CROSS the preview is skipped; the singer is not touched again by this
      // page's value.
      if (menu.pageStep != 2) break;
      const int32_t value = page.rowValue(menu, menu.scrollList->GetSelection());
      if (page.item == Menu::kItemHandItems && value == -1) {
        // The none row keeps the hands empty every frame.
        page.setField(menu, current, -1);
        edit.RemoveSingerHandItems(current);
      } else if (value != page.field(menu, current)) {
        // Stored before the preview, so a row that stays highlighted is previewed once.
        page.setField(menu, current, value);
        page.preview(menu, current, value);
      }
      break;
    }
    default:
      break;
  }
  if (menu.pageStep == 4) {
    // The expression page alone resets playback; the others go straight back to the top page.
    if (page.item == Menu::kItemExpression) {
      // Everything at the cursor is set again from scratch.
      menu.session->ResetPlayback();
      // Must follow the reset, which would otherwise undo what is applied here.
      menu.session->ApplyEventsAtCursor(true, true, true, true, true, true);
    }
    // The top page then starts from its own step 0.
    menu.pageStep = 0;
  }
}

}  // namespace

// The table has 23 entries for 22 rows, as position 15 holds preset 14. Rows up to 14 read
// straight across and later ones skip a place: row 14 gives 13, row 15 gives 15, row 21 gives 22.
// A row out of range gives preset 21, as row 0 does.
int32_t ExpressionForRow(int32_t row) {
  if (row < 0 || row >= 22) return kExpressionOrder[0];
  return kExpressionOrder[row < 15 ? row : row + 1];
}

// The inverse of ExpressionForRow for the offered presets; a value not in the table opens on row
// 0.
int32_t RowForExpression(int32_t value) {
  int32_t position = -1;
  for (int32_t p = 0; p < 23; ++p) {
    if (kExpressionOrder[p] == value) position = p;
  }
  if (position < 0) return 0;
  if (position < 15) return position;
  // Preset 22 needs its own case: the search below would look for 21, which stands at position 0,
  // and give row 0 instead of row 21.
  if (value == 22) return position - 1;
  // Preset 14 is not offered: it opens on the row of 13.
  for (int32_t p = 0; p < 23; ++p) {
    // Past the gap the position of the preset one lower is the row wanted: 15 finds 14 at position
    // 15, and 20 finds 19 at position 20.
    if (kExpressionOrder[p] == value - 1) return p;
  }
  return 0;
}

// The range test guards the table read; a bad row gives shape 8, the one of row 0.
int32_t MouthForRow(int32_t row) { return kMouthOrder[row >= 0 && row < 9 ? row : 0]; }

// Searches for the row, since the order is not regular: shape 5 is row 4 but shape 3 is row 5. An
// unknown shape opens on row 0.
int32_t RowForMouth(int32_t value) {
  for (int32_t p = 0; p < 9; ++p) {
    if (kMouthOrder[p] == value) return p;
  }
  return 0;
}

// These entry points are called once per frame while their page is open and differ only in the
// item they look up. They share pageStep, so a page has to close, which sets it to 0, before
// another can start at its setup.
void CEditCharaMenu::UpdateHandItemPage() { RunListPage(*this, PageOf(kItemHandItems)); }
void CEditCharaMenu::UpdateExpressionPage() { RunListPage(*this, PageOf(kItemExpression)); }
void CEditCharaMenu::UpdateExtraModelPage() { RunListPage(*this, PageOf(kItemExtraModel)); }
void CEditCharaMenu::UpdateMouthShapePage() { RunListPage(*this, PageOf(kItemMouthShape)); }
void CEditCharaMenu::UpdateAutoFacePage() { RunListPage(*this, PageOf(kItemAutoFace)); }
void CEditCharaMenu::UpdateOnOffPage() { RunListPage(*this, PageOf(kItemOnOff)); }
void CEditCharaMenu::UpdateShownPage() { RunListPage(*this, PageOf(kItemShown)); }
