// Until the page is built, choosing it goes back to the note menu's top
// page.
#include "game/edit/menus/CEditNoteMenu.h"

void CEditNoteMenu::OpenPositionList() { state = kNoteMenuTopOpen; }
void CEditNoteMenu::UpdatePositionList() { state = kNoteMenuTopOpen; }
void CEditNoteMenu::UpdatePositionEdit() { state = kNoteMenuTopOpen; }
void CEditNoteMenu::UpdateAngleEdit() { state = kNoteMenuTopOpen; }
void CEditNoteMenu::UpdateArrangement() { state = kNoteMenuTopOpen; }
