// Sprite sets of the generated disc: each description text in data/sprites
// (the game's sprite-set format, CR LF lines) and its PNG texture, drawn in
// code from the description, written by the engine's PNG writer. The first
// character of a frame's label says how it is drawn (the game reads no
// labels):
// - '~', a plate the game draws text over (window pieces, row plates, bars,
//   description panels): the frame's colour at alpha 112 throughout, no
//   border and no label, so that the text reads and a stretched piece stays
//   even;
// - '#', an outline something is seen through (the full-screen background
//   panels in front of the hub's room, picture frames): a 2-pixel light
//   border, the interior transparent (alpha 0), no label;
// - anything else, a solid frame: filled opaque in a colour of its own with
//   the light border and its label in block letters ('_' shows as a space;
//   a label wider or taller than its frame is left out).
// - '=', letters alone: the rest of the label in white (or the suffix's
//   colour) block letters with a dark outline, scaled up to the frame (never
//   wider than high, at most twice as high as wide), on a transparent
//   ground; "=" alone is a fully transparent frame.
// - '*', a tint piece the game colours (plates it tints, marks coloured by
//   the slot colours): opaque white inside a 1-pixel grey rim, no label;
// - '^', a shape (arrow heads, button symbols, dots, rings, grids, the
//   edit screens' backdrop), drawn as DrawShape in the writer describes:
//   white or the suffix's colour with a dark outline, on a transparent
//   ground.
// A label may end in "%RRGGBB": the frame's colour (hexadecimal) in place of
// the one its index picks; the suffix is not shown.
// A frame narrower or lower than 5 pixels is plain opaque white whatever its
// label. Stretched, such a frame's edges take in its neighbours' texels, so
// the UI's 1 x 1 white frame sits between two solid frames' borders.
//
// Where the game places a frame at a fixed point but its picture belongs
// elsewhere in it (a word beside a mark, labels on a background), lines
// after the last frame add boxes inside frames:
//   @FRAME X Y W H LABEL
// a box of W x H at (X, Y) of frame FRAME (its index), drawn over the frame
// by the same rules as a frame with that label. The game reads nothing after
// the last frame, and the disc's copy of the description ends there.
#pragma once

#include <string>
#include <vector>

namespace koru2::discgen {

// A set on the disc: the description is file id number - 1, the texture
// file id number, both in the data archive.
struct SpriteSetSource {
  int number;
  const char* descriptionFile;  // under data/sprites
};

// Set 1 is the start-up picture; 31, 33 and 35 are the boot logos; 21 and
// 23 are the UI's own sets (window frames, cursors, arrows, hints and the
// 1 x 1 white frame 44; the scroll list's bar, digits, marker and marks);
// 937 is the picture stage. 1547 and 1549 are the play HUD's parts and
// digits; 1551 + 2 s is song s's intro card (even songs share song 0's
// description, odd songs song 1's, each titled with the song's chart's
// title), 1645 the edit play's; 1647 the card's
// details page; 1649, 1651 and 1653 the result screen and its two overlays;
// 1655 the demo banner. 85 and 87 are the scroll list's row and highlight
// icons; 89 to 99 and 2667 to 2677 (odd) the twelve background panels;
// 25 and 27 the notice banner's frames and messages; 29 the loading
// indicator's dots and letters; 1141 + 2 r (r = 0 to 49) the loading
// illustrations; 2275, 2277, 2279 and 2281 the edit screens' sets (set
// slots 0 to 3 of their sprite group: shared parts, note marks and digits,
// the backdrop and note-position parts, panels and the grid's pieces).
inline constexpr SpriteSetSource kSpriteSets[] = {
    {1, "set001_startup.txt"},
    {31, "set031_logo.txt"},
    {33, "set033_logo.txt"},
    {35, "set035_logo.txt"},
    {21, "set021_ui_frames.txt"},
    {23, "set023_ui_parts.txt"},
    {937, "set937_stage.txt"},
    {1547, "set1547_hud_parts.txt"},
    {1549, "set1549_hud_digits.txt"},
    {1645, "set1645_edit_play.txt"},
    {1647, "set1647_details.txt"},
    {1649, "set1649_result.txt"},
    {1651, "set1651_result_head.txt"},
    {1653, "set1653_edit_result_head.txt"},
    {1655, "set1655_demo.txt"},
    {1551, "set1551_song0.txt"},
    {1553, "set1553_song1.txt"},
    {1555, "set1551_song0.txt"},
    {1557, "set1553_song1.txt"},
    {1559, "set1551_song0.txt"},
    {1561, "set1553_song1.txt"},
    {1563, "set1551_song0.txt"},
    {1565, "set1553_song1.txt"},
    {1567, "set1551_song0.txt"},
    {1569, "set1553_song1.txt"},
    {1571, "set1551_song0.txt"},
    {1573, "set1553_song1.txt"},
    {1575, "set1551_song0.txt"},
    {1577, "set1553_song1.txt"},
    {1579, "set1551_song0.txt"},
    {1581, "set1553_song1.txt"},
    {1583, "set1551_song0.txt"},
    {1585, "set1553_song1.txt"},
    {1587, "set1551_song0.txt"},
    {1589, "set1553_song1.txt"},
    {1591, "set1551_song0.txt"},
    {1593, "set1553_song1.txt"},
    {1595, "set1551_song0.txt"},
    {1597, "set1553_song1.txt"},
    {1599, "set1551_song0.txt"},
    {1601, "set1553_song1.txt"},
    {1603, "set1551_song0.txt"},
    {1605, "set1553_song1.txt"},
    {1607, "set1551_song0.txt"},
    {1609, "set1553_song1.txt"},
    {1611, "set1551_song0.txt"},
    {1613, "set1553_song1.txt"},
    {1615, "set1551_song0.txt"},
    {1617, "set1553_song1.txt"},
    {1619, "set1551_song0.txt"},
    {1621, "set1553_song1.txt"},
    {1623, "set1551_song0.txt"},
    {1625, "set1553_song1.txt"},
    {1627, "set1551_song0.txt"},
    {1629, "set1553_song1.txt"},
    {1631, "set1551_song0.txt"},
    {1633, "set1553_song1.txt"},
    {1635, "set1551_song0.txt"},
    {1637, "set1553_song1.txt"},
    {1639, "set1551_song0.txt"},
    {1641, "set1553_song1.txt"},
    {1643, "set1551_song0.txt"},
    {85, "set085_row_icons.txt"},
    {87, "set087_highlight_icons.txt"},
    {89, "set089_panel00.txt"},
    {2675, "set2675_panel01.txt"},
    {2669, "set2669_panel02.txt"},
    {95, "set095_panel03.txt"},
    {99, "set099_panel04.txt"},
    {91, "set091_panel05.txt"},
    {2667, "set2667_panel06.txt"},
    {2671, "set2671_panel07.txt"},
    {97, "set097_panel08.txt"},
    {2673, "set2673_panel09.txt"},
    {2677, "set2677_panel10.txt"},
    {93, "set093_panel11.txt"},
    {25, "set025_notices_a.txt"},
    {27, "set027_notices_b.txt"},
    {29, "set029_loading.txt"},
    {1141, "set1141_illustration00.txt"},
    {1143, "set1143_illustration01.txt"},
    {1145, "set1145_illustration02.txt"},
    {1147, "set1147_illustration03.txt"},
    {1149, "set1149_illustration04.txt"},
    {1151, "set1151_illustration05.txt"},
    {1153, "set1153_illustration06.txt"},
    {1155, "set1155_illustration07.txt"},
    {1157, "set1157_illustration08.txt"},
    {1159, "set1159_illustration09.txt"},
    {1161, "set1161_illustration10.txt"},
    {1163, "set1163_illustration11.txt"},
    {1165, "set1165_illustration12.txt"},
    {1167, "set1167_illustration13.txt"},
    {1169, "set1169_illustration14.txt"},
    {1171, "set1171_illustration15.txt"},
    {1173, "set1173_illustration16.txt"},
    {1175, "set1175_illustration17.txt"},
    {1177, "set1177_illustration18.txt"},
    {1179, "set1179_illustration19.txt"},
    {1181, "set1181_illustration20.txt"},
    {1183, "set1183_illustration21.txt"},
    {1185, "set1185_illustration22.txt"},
    {1187, "set1187_illustration23.txt"},
    {1189, "set1189_illustration24.txt"},
    {1191, "set1191_illustration25.txt"},
    {1193, "set1193_illustration26.txt"},
    {1195, "set1195_illustration27.txt"},
    {1197, "set1197_illustration28.txt"},
    {1199, "set1199_illustration29.txt"},
    {1201, "set1201_illustration30.txt"},
    {1203, "set1203_illustration31.txt"},
    {1205, "set1205_illustration32.txt"},
    {1207, "set1207_illustration33.txt"},
    {1209, "set1209_illustration34.txt"},
    {1211, "set1211_illustration35.txt"},
    {1213, "set1213_illustration36.txt"},
    {1215, "set1215_illustration37.txt"},
    {1217, "set1217_illustration38.txt"},
    {1219, "set1219_illustration39.txt"},
    {1221, "set1221_illustration40.txt"},
    {1223, "set1223_illustration41.txt"},
    {1225, "set1225_illustration42.txt"},
    {1227, "set1227_illustration43.txt"},
    {1229, "set1229_illustration44.txt"},
    {1231, "set1231_illustration45.txt"},
    {1233, "set1233_illustration46.txt"},
    {1235, "set1235_illustration47.txt"},
    {1237, "set1237_illustration48.txt"},
    {1239, "set1239_illustration49.txt"},
    {2275, "set2275_edit_parts0.txt"},
    {2277, "set2277_edit_parts1.txt"},
    {2279, "set2279_edit_parts2.txt"},
    {2281, "set2281_edit_parts3.txt"},
    // The profile-card scene's parts (card plate, arrows, marks, greetings,
    // rate badges) and the nine singers' portraits.
    {2283, "set2283_card_parts.txt"},
    {2285, "set2285_card_portraits.txt"},
    // The room's head-up set (icons, digits, title plate, transport) and the
    // item pictures and plate the catalogue and the room's information
    // panel share.
    {2489, "set2489_room_hud.txt"},
    {2287, "set2287_item_panel.txt"},
    {2289, "set2289_item_pictures0.txt"},
    {2291, "set2291_item_pictures1.txt"},
    {2293, "set2293_item_pictures2.txt"},
};

struct SpriteSetFiles {
  std::string description;  // the text as the game reads it
  std::string texture;      // PNG bytes
};

// Draws the texture of a description; false with a message when the
// description does not parse or the texture cannot be drawn or written.
// Needs the engine core and the graphics library started.
bool WriteSpriteSet(const std::string& description, SpriteSetFiles& out, std::string& message);

// The description with each frame labelled "SONG_..." (a song's intro card
// names its song so) labelled with `title` instead, its blanks as '_'.
std::string TitleSpriteSet(const std::string& description, const std::string& title);

// The same from a description file on the host.
bool WriteSpriteSetFile(const std::string& path, SpriteSetFiles& out, std::string& message);

// Whether the block letters have every character a label shows (the
// writer leaves a gap for one they lack); true for a label that shows none.
bool DrawsEveryLetter(const std::string& label);

// The frame labels of a description, in frame order ("" for a line that has
// none); empty when the description does not parse.
std::vector<std::string> SpriteSetLabels(const std::string& description);

// A rectangle in pixels, relative to its frame.
struct FrameBox {
  int x, y, w, h;
};

// Where each frame shows text (a label drawn in letters, solid or letters
// alone), relative to the frame, in frame order: the frame itself, or the
// boxes added to it. A frame without text has none. Empty when the
// description does not parse; false with a message when a box line is
// malformed or names no frame.
bool SpriteSetTextBoxes(const std::string& description, std::vector<std::vector<FrameBox>>& out, std::string& message);

}  // namespace koru2::discgen
