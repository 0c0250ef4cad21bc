/*
 * Adds the collection browser's sprite sets to a content list: first those described by files in
 * the gallery folder, then one generated picture for a row of pictures.tsv. A row is checked,
 * turned into a sprite set description and written as a description and a texture.
 */
#include "tools/discgen/KruGallery.h"

#include <cstdio>
#include <sstream>
#include <utility>

#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace koru2::discgen {
namespace {

constexpr int kLastPicture = 206;

bool readNumber(const std::string& text, int low, int high, int& value) {
  // Five digits at most keep std::stoi from overflowing, and the digit test refuses signs and
  // spaces.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(text);
  return value >= low && value <= high;
}

}  // namespace

std::string GalleryPictureDescription(int picture, const std::string& colour) {
  char text[128];
  // Picture 7 with colour 336699 gives picture007.png and the line PICTURE_007%336699 0 0 480 272;
  // %% writes the one percent sign.
  std::snprintf(text, sizeof text, "picture%03d.png\r\n512 x 512\r\n1\r\nPICTURE_%03d%%%s 0 0 480 272\r\n", picture,
                picture, colour.c_str());
  return text;
}

bool WriteGalleryContents(const std::string& dataDir, std::vector<HubContent>& out, std::string& message) {
  if (!WriteFolderSpriteSets(dataDir + "/gallery", out, message)) return false;
  std::string table;
  if (!readHostFile(dataDir + "/gallery/pictures.tsv", table, message)) return false;
  return forEachTableRow(table, [&](const std::string& where, const std::string& line) {
    std::istringstream fields(line);
    std::string setText, pictureText, colour;
    std::getline(fields, setText, '\t');
    std::getline(fields, pictureText, '\t');
    std::getline(fields, colour, '\t');
    int set = 0, picture = 0;
    const bool hex = colour.size() == 6 && colour.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
    // Sets start at 1 because the description takes the number before the texture's: set 1143
    // fills 1142 with set1143.txt and 1143 with set1143.png.
    if (!readNumber(setText, 1, 0xFFFF, set) || !readNumber(pictureText, 0, kLastPicture, picture) || !hex) {
      message = "gallery/pictures.tsv: " + where + "needs a sprite set, a picture from 0 to 206 and a colour RRGGBB";
      return false;
    }
    SpriteSetFiles files;
    if (!WriteSpriteSet(GalleryPictureDescription(picture, colour), files, message)) {
      message = "gallery/pictures.tsv: " + where + message;
      return false;
    }
    char name[16];
    std::snprintf(name, sizeof name, "set%04d.txt", set);
    out.push_back({set - 1, name, std::move(files.description)});
    std::snprintf(name, sizeof name, "set%04d.png", set);
    out.push_back({set, name, std::move(files.texture)});
    return true;
  });
}

}  // namespace koru2::discgen
