// MP3 files made for tests: a tone or silence encoded by libmp3lame as
// constant-bit-rate MPEG-1 Layer III without the bit reservoir, so that
// every frame stands alone and a run of frames can be repeated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mp3gen {

struct Mp3Spec {
  double seconds = 1.0;
  // 0: silence.
  double toneHz = 440.0;
  int sampleRate = 44100;
  int kbps = 128;
  bool mono = false;
};

// The frames of the encoded sound, no tags.
std::vector<uint8_t> EncodeMp3(const Mp3Spec& spec);
// An "ID3" tag of version 2.3 whose four size bytes are `sizeBytes` (7 bits
// each), followed by that many zero bytes (all of them, or `present` when
// that is smaller, to make a tag that claims more than the file holds).
std::vector<uint8_t> Id3Tag(const uint8_t (&sizeBytes)[4], size_t present = SIZE_MAX);
// A 128-byte "TAG" trailer.
std::vector<uint8_t> TagTrailer();
// A silent file of at least `seconds`: one encoded second of silence whose
// inner frames are repeated (32 kbps, 32 kHz), quick to make at any length.
std::vector<uint8_t> SilentMp3(double seconds);
// Frame headers' positions in `bytes` (MPEG-1 Layer III, walking frame
// sizes from the first sync).
std::vector<size_t> FrameOffsets(const std::vector<uint8_t>& bytes);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace mp3gen
