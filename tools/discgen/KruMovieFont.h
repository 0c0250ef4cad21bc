// A 5 x 7 pixel font of the digits and capitals, for the generated movie's
// labels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace koru2::discgen {

// Calls `plot` (x, y) for each set pixel of `text` drawn from (x, y) at
// `scale` screen pixels a font pixel, characters 6 font pixels apart.
// Characters without a glyph are left blank.
void drawKruMovieText(const std::string& text, int x, int y, int scale, const std::function<void(int, int)>& plot);

}  // namespace koru2::discgen
