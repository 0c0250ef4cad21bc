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
// 937 is the picture stage. 1547 and 1549 are the play HUD's parts and
// digits; 1551 + 2 s is song s's intro card (even songs share song 0's
// description, odd songs song 1's), 1645 the edit play's; 1647 the card's
// details page; 1649, 1651 and 1653 the result screen and its two overlays;
// 1655 the demo banner.
inline constexpr SpriteSetSource kSpriteSets[] = {
    {1, "set001_startup.txt"},         {31, "set031_logo.txt"},
    {33, "set033_logo.txt"},           {35, "set035_logo.txt"},
    {21, "set021_ui_frames.txt"},      {23, "set023_ui_parts.txt"},
    {937, "set937_stage.txt"},         {1547, "set1547_hud_parts.txt"},
    {1549, "set1549_hud_digits.txt"},  {1645, "set1645_edit_play.txt"},
    {1647, "set1647_details.txt"},     {1649, "set1649_result.txt"},
    {1651, "set1651_result_head.txt"}, {1653, "set1653_edit_result_head.txt"},
    {1655, "set1655_demo.txt"},        {1551, "set1551_song0.txt"},
    {1553, "set1553_song1.txt"},       {1555, "set1551_song0.txt"},
    {1557, "set1553_song1.txt"},       {1559, "set1551_song0.txt"},
    {1561, "set1553_song1.txt"},       {1563, "set1551_song0.txt"},
    {1565, "set1553_song1.txt"},       {1567, "set1551_song0.txt"},
    {1569, "set1553_song1.txt"},       {1571, "set1551_song0.txt"},
    {1573, "set1553_song1.txt"},       {1575, "set1551_song0.txt"},
    {1577, "set1553_song1.txt"},       {1579, "set1551_song0.txt"},
    {1581, "set1553_song1.txt"},       {1583, "set1551_song0.txt"},
    {1585, "set1553_song1.txt"},       {1587, "set1551_song0.txt"},
    {1589, "set1553_song1.txt"},       {1591, "set1551_song0.txt"},
    {1593, "set1553_song1.txt"},       {1595, "set1551_song0.txt"},
    {1597, "set1553_song1.txt"},       {1599, "set1551_song0.txt"},
    {1601, "set1553_song1.txt"},       {1603, "set1551_song0.txt"},
    {1605, "set1553_song1.txt"},       {1607, "set1551_song0.txt"},
    {1609, "set1553_song1.txt"},       {1611, "set1551_song0.txt"},
    {1613, "set1553_song1.txt"},       {1615, "set1551_song0.txt"},
    {1617, "set1553_song1.txt"},       {1619, "set1551_song0.txt"},
    {1621, "set1553_song1.txt"},       {1623, "set1551_song0.txt"},
    {1625, "set1553_song1.txt"},       {1627, "set1551_song0.txt"},
    {1629, "set1553_song1.txt"},       {1631, "set1551_song0.txt"},
    {1633, "set1553_song1.txt"},       {1635, "set1551_song0.txt"},
    {1637, "set1553_song1.txt"},       {1639, "set1551_song0.txt"},
    {1641, "set1553_song1.txt"},       {1643, "set1551_song0.txt"},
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
