// Stand-ins for the singer action menu's three page groups that are built
// in files of their own: move (item 0), motion (item 1) and eye preset
// (item 6). Each returns the menu to its top page at once. The file that
// builds a group's pages deletes that group's stand-in here and defines
// the real one; once all three are gone this file goes too.
#include "game/edit/singer/CEditCharaMenu.h"

// Move group: the dispatcher of state 0, and the name of a move event's
// target preset (null: the menu shows its no-target text).
void CEditCharaMenu::UpdateMoveGroup() {
  ResetMoveGroup();
  state = kStateTop;
  pageStep = 0;
}

const char* CEditCharaMenu::TargetPresetName(int32_t /*row*/) { return nullptr; }
