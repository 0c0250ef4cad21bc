// PNG bytes of an engine image, written by the engine's own PNG writer, for
// the disc's textures.
#pragma once

#include <string>

namespace Gap::Gfx {
class igImage;
}

namespace koru2::discgen {

// The PNG file the engine's writer makes of `image`; false with a message
// when it cannot be written. Needs the engine core and the graphics library
// started.
bool EncodeImagePng(Gap::Gfx::igImage* image, std::string& bytes, std::string& message);

}  // namespace koru2::discgen
