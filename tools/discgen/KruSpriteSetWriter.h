// Sprite sets of the generated disc: each description text in data/sprites
// (the game's sprite-set format, CR LF lines) and its PNG texture, drawn in
// code from the description: every frame a filled rectangle in a colour of
// its own with a light border and its label in block letters ('_' shows as
// a space; a label wider or taller than its frame is left out), written by
// the engine's PNG writer. A frame narrower or lower than 5 pixels is plain
// opaque white.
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
// 937 is the picture stage; 85 and 87 the scroll list's row and highlight
// icons; 89 to 99 and 2667 to 2677 (odd) the twelve background panels.
inline constexpr SpriteSetSource kSpriteSets[] = {
    {1, "set001_startup.txt"},     {31, "set031_logo.txt"},       {33, "set033_logo.txt"},
    {35, "set035_logo.txt"},       {21, "set021_ui_frames.txt"},  {23, "set023_ui_parts.txt"},
    {937, "set937_stage.txt"},     {85, "set085_row_icons.txt"},  {87, "set087_highlight_icons.txt"},
    {89, "set089_panel00.txt"},    {2675, "set2675_panel01.txt"}, {2669, "set2669_panel02.txt"},
    {95, "set095_panel03.txt"},    {99, "set099_panel04.txt"},    {91, "set091_panel05.txt"},
    {2667, "set2667_panel06.txt"}, {2671, "set2671_panel07.txt"}, {97, "set097_panel08.txt"},
    {2673, "set2673_panel09.txt"}, {2677, "set2677_panel10.txt"}, {93, "set093_panel11.txt"},
};

struct SpriteSetFiles {
  std::string description;  // the text as the game reads it
  std::string texture;      // PNG bytes
};

// Draws the texture of a description; false with a message when the
// description does not parse or the texture cannot be drawn or written.
// Needs the engine core and the graphics library started.
bool WriteSpriteSet(const std::string& description, SpriteSetFiles& out, std::string& message);

// The same from a description file on the host.
bool WriteSpriteSetFile(const std::string& path, SpriteSetFiles& out, std::string& message);

// The frame labels of a description, in frame order ("" for a line that has
// none); empty when the description does not parse.
std::vector<std::string> SpriteSetLabels(const std::string& description);

}  // namespace koru2::discgen
