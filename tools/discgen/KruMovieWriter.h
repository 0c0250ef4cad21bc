// The opening movie of the generated disc ("Opening.pmf"): an Ogg file of
// one Theora picture stream and one Vorbis sound stream (44,100 Hz stereo),
// made of plain drawn pictures and a synthesised tune. The same settings
// give the same bytes on every run.
//
// Picture n: a plain background of kruMovieBackground(n), the label at the
// top left, a yellow square moving right, and "FRAME n" at the bottom left;
// the bottom-right corner (kruMovieProbe) shows only the background.
#pragma once

#include <cstdint>
#include <string>

namespace koru2::discgen {

struct KruMovieSettings {
  int width = 480;  // even, at most 512 x 272
  int height = 272;
  int frames = 90;
  int rateNumerator = 30;  // pictures a second, as a fraction
  int rateDenominator = 1;
  bool sound = true;
  std::string label = "KORU2 OPENING";
};

// A background colour as 0xRRGGBB; it changes every picture, repeating
// every four. (Inline: the player's tests read their fixture with it.)
inline uint32_t kruMovieBackground(int frame) {
  constexpr uint32_t kColours[] = {0x283CA0, 0x288C46, 0xAA3C32, 0x783C96};
  return kColours[((frame % 4) + 4) % 4];
}

// A point that always shows the background.
struct KruMoviePoint {
  int x;
  int y;
};
inline KruMoviePoint kruMovieProbe(const KruMovieSettings& settings) {
  return {settings.width - 4, settings.height - 4};
}

// The movie's bytes; empty when the settings cannot be encoded.
std::string writeKruMovie(const KruMovieSettings& settings);

}  // namespace koru2::discgen
