// What the free-play, category and help states ask beside the hub object's
// own operations (CMyRoom.h): the widget panel, caption, help line and
// notices when they open and leave, a song's preview, the extra-content
// check; and the value of a list's selected row.
#pragma once

#include <cstdint>

struct ModeRecord;

namespace ui {
class CUiListMenu;
}

namespace MyRoom {

class CMyRoom;

// The widget panel the list states show.
inline constexpr int32_t kListWidgetPanel = 5;

// Widget panel 5 shown, caption and help line cleared, the hub's notices
// of list state `state` (a StateIndex) slid in.
void BeginListState(CMyRoom& hub, int32_t state);
// The notice banner emptied, the help line and the caption cleared.
void ClearStateTexts();
// The value of the list's selected row; 0 without one.
int32_t SelectedValue(const ui::CUiListMenu* list);

// Built-in song `song`'s music from its preview start, over its preview
// span.
void PlaySongPreview(CMyRoom& hub, int32_t song);
// Polled: the hub's check of the extra-content songs; true when done.
bool ScanExtraSongs(CMyRoom& hub, const ModeRecord& record);
// After the scan: whether any extra-content song was found.
bool ExtraSongsFound(const CMyRoom& hub);
void ResetExtraCheck(CMyRoom& hub);

}  // namespace MyRoom
