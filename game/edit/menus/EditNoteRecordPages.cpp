// Until the page is built, choosing it goes back to the note menu's top
// page.
#include "game/edit/menus/CEditNoteMenu.h"

void CEditNoteMenu::OpenRecordList() { state = kNoteMenuTopOpen; }
void CEditNoteMenu::UpdateRecordList() { state = kNoteMenuTopOpen; }
void CEditNoteMenu::UpdateRecordConfirm() { state = kNoteMenuTopOpen; }
