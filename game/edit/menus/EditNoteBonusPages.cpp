// Until the page is built, choosing it goes back to the note menu's top
// page.
#include "game/edit/menus/CEditNoteMenu.h"

void CEditNoteMenu::OpenBonusPage() { state = kNoteMenuTopOpen; }
void CEditNoteMenu::UpdateBonusPage() { state = kNoteMenuTopOpen; }
// The question came from copy mode, which stays on.
void CEditNoteMenu::UpdateBonusClear() { state = kNoteMenuTop; }
bool CEditNoteMenu::HandleBonusCursor() { return HandleSlotCursor(); }
