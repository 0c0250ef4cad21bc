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
// 25 and 27 the notice banner's frames and messages; 29 the loading
// indicator's dots and letters; 937 is the picture stage; 1141 + 2 r
// (r = 0 to 49) the loading illustrations.
inline constexpr SpriteSetSource kSpriteSets[] = {
    {1, "set001_startup.txt"},
    {31, "set031_logo.txt"},
    {33, "set033_logo.txt"},
    {35, "set035_logo.txt"},
    {21, "set021_ui_frames.txt"},
    {23, "set023_ui_parts.txt"},
    {937, "set937_stage.txt"},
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
