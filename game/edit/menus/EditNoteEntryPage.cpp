// Until the page is built, choosing it goes back to the note menu's top
// page.
#include "game/edit/menus/CEditNoteMenu.h"

void CEditNoteMenu::OpenEntryPage() { state = kNoteMenuTopOpen; }
void CEditNoteMenu::UpdateEntryPage() { state = kNoteMenuTopOpen; }
