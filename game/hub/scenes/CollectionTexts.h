// The gallery's picture titles and credits: texts of the program's table
// (HubTexts.h), a title made of its label and the picture's number.
#pragma once

#include <cstdint>

namespace hub {

using GalleryTitle = char[64];

// The title of picture `picture` (0 to 206; "" outside).
void FormatGalleryTitle(int32_t picture, GalleryTitle& out);
// The credit of a collected picture; kNoPicture (or any number outside
// 0..206) gives the placeholder of a picture not collected.
const char* GalleryCredit(int32_t picture);

}  // namespace hub
