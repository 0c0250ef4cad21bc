// The collection browser's files on the generated disc, all in the data
// archive:
//   sprite sets 2295 (the browser's parts: backdrop, cursor, page arrows,
//     the picture not collected, the new badge) and 2297, 2299, 2301 and
//     2303 (the thumbnails of pictures 2 to 65, 66 to 99, 100 to 149, and
//     150 to 194, 0, 1 and 195 to 206), from data/gallery/set<n>_*.txt;
//   the full pictures that no other part of the disc provides, one row of
//     data/gallery/pictures.tsv each (set, picture, colour RRGGBB): a
//     480 x 272 frame of that colour labelled "PICTURE_<nnn>" in a
//     512 x 512 texture. Sets 937 (picture 2) and 1141 to 1239 (pictures
//     100 to 149) are the picture stage's and the loading illustrations';
//     pictures 195 to 206 have none (their sets would take the edit's
//     prop files 1331 to 1350).
// The browser's music, stream 59, is a row of data/sounds.tsv.
#pragma once

#include <string>
#include <vector>

#include "tools/discgen/KruHub.h"

namespace koru2::discgen {

// The description of full picture `picture` with its colour (six
// hexadecimal digits), as the game reads it (CR LF lines).
std::string GalleryPictureDescription(int picture, const std::string& colour);

// Every gallery content from `dataDir`; false with a message when one
// cannot be made (a row of pictures.tsv that is not "set, picture 0 to
// 206, colour" names its line). Needs the engine core and the graphics
// library started.
bool WriteGalleryContents(const std::string& dataDir, std::vector<HubContent>& out, std::string& message);

}  // namespace koru2::discgen
