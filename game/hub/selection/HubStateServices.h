// What the free-play, category and help states ask of the hub object: the
// widget panel, caption, help line and notices when they open and leave,
// the camera turned from the pad, the hub's music, the extra-content check
// and the leave reaction; and the value of a list's selected row.
#pragma once

#include <cstdint>

struct ModeRecord;

namespace ui {
class CUiListMenu;
}

namespace MyRoom {

class CMyRoom;

// Hub music tracks: the menu's and the song lists'.
inline constexpr int32_t kHubTrackMenu = 0;
inline constexpr int32_t kHubTrackSongs = 1;
// The widget panel the list states show.
inline constexpr int32_t kListWidgetPanel = 5;

// Widget panel 5 shown, caption and help line cleared, the standard notices
// of the list states (choose, decide, back) slid in.
void BeginListState();
// The notice banner emptied, the help line and the caption cleared.
void ClearStateTexts();
// The value of the list's selected row; 0 without one.
int32_t SelectedValue(const ui::CUiListMenu* list);

// The hub's camera control on this frame's pad, turning the singer the
// module windows dress.
void TurnCamera(CMyRoom& hub, const ModeRecord& record);
// Hub track `track` with the default fade.
void PlayHubTrack(CMyRoom& hub, int32_t track);
// Built-in song `song`'s music from its preview start, over its preview
// span.
void PlaySongPreview(CMyRoom& hub, int32_t song);
// Polled: the hub's check of the extra-content songs; true when done.
bool ScanExtraSongs(CMyRoom& hub, const ModeRecord& record);
// After the scan: whether any extra-content song was found.
bool ExtraSongsFound(const CMyRoom& hub);
void ResetExtraCheck(CMyRoom& hub);
// The hub's leave reaction (sound, decoration, singer facing front) and
// its progress by the frame time: true when done.
void StartLeaveReaction(CMyRoom& hub);
bool UpdateLeaveReaction(CMyRoom& hub, float frameTime);

}  // namespace MyRoom
