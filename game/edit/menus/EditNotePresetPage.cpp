// Until the page is built, choosing it goes back to the note menu's top
// page.
#include "game/edit/menus/CEditNoteMenu.h"

void CEditNoteMenu::OpenPresetPage() { state = kNoteMenuTopOpen; }
void CEditNoteMenu::UpdatePresetPage() { state = kNoteMenuTopOpen; }
