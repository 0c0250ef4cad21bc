// Where the mixer's sound goes. In a windowed run: one SDL audio device
// (SDL_InitSubSystem(SDL_INIT_AUDIO)) whose thread renders as it needs.
// Headless: nothing plays; the sound is rendered exactly as far as the
// vertical blanks have gone (44,100 x 1001 / 60,000 frames a blank, counted
// from the start so that no rounding accumulates) and, on request, written to
// a WAV file, so that a lock-step run gives the same bytes every time.
#pragma once

#include <cstdint>
#include <string>

namespace platform::audio {

struct OutputSettings {
  // Play through an audio device (a windowed run); else headless.
  bool device = false;
  // Headless: the WAV file to write ("" for none).
  std::string wavPath;
  // Headless: the number of vertical blanks so far; null reads the display's
  // count (sceDisplayGetVcount).
  unsigned int (*vblankCount)() = nullptr;
};

// Starts the output afresh (finishing a running one). False when the device
// or the WAV file cannot be opened: the output is then headless without a
// file, and sound is still rendered and dropped in step with the blanks.
bool startOutput(const OutputSettings& settings);
// Renders what is due up to the current vertical blank (headless; nothing
// with a device or when no output runs). Called by the kit's server.
void serviceOutput();
// Renders up to vertical blank `vblank` when headless (never backwards).
void renderToVblank(unsigned int vblank);
// Finishes the WAV file (with what has been rendered: the vertical blanks
// are not read again, so the display may already be stopped) and closes the
// device.
void stopOutput();

// Stereo frames due from the start to vertical blank `vblank`.
uint64_t framesAtVblank(unsigned int vblank);

}  // namespace platform::audio
