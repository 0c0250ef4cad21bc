/*
 * Makes small MP3 byte streams in memory with libmp3lame, adds simple tags and finds frames by
 * walking their headers. SilentMp3 joins these steps: it encodes one second, locates the frames
 * and repeats one from the middle. That works only because EncodeMp3 turns the bit reservoir off,
 * so no frame needs data from its neighbours.
 */
#include "tools/mp3gen/Mp3Fixture.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdio>

namespace mp3gen {

namespace {

// Kilobits a second by the header's four-bit index. The zeros at both ends, free format and the
// invalid index, make FrameSize reject the header.
constexpr int kBitRates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kSampleRates[4] = {44100, 48000, 32000, 0};

// The size of the MPEG-1 Layer III frame whose header is at `p`, 0 when the
// bytes there are no such header.
size_t FrameSize(const uint8_t* p) {
  // The mask drops the lowest bit, which only tells whether a CRC follows, so both 0xFA and 0xFB
  // pass.
  if (p[0] != 0xFF || (p[1] & 0xFE) != 0xFA) return 0;
  const int bitRate = kBitRates[p[2] >> 4];
  const int sampleRate = kSampleRates[(p[2] >> 2) & 3];
  if (bitRate == 0 || sampleRate == 0) return 0;
  // A frame holds 1152 samples, hence 1152 / 8 * 1000 = 144000. At 128 kbps and 44100 Hz the
  // division gives 417 bytes, or 418 with the padding bit set.
  return static_cast<size_t>(bitRate * 144000 / sampleRate + ((p[2] >> 1) & 1));
}

}  // namespace

std::vector<uint8_t> EncodeMp3(const Mp3Spec& spec) {
  lame_global_flags* lame = lame_init();
  lame_set_in_samplerate(lame, spec.sampleRate);
  lame_set_out_samplerate(lame, spec.sampleRate);
  lame_set_num_channels(lame, spec.mono ? 1 : 2);
  lame_set_mode(lame, spec.mono ? MONO : JOINT_STEREO);
  lame_set_brate(lame, spec.kbps);
  lame_set_VBR(lame, vbr_off);
  lame_set_bWriteVbrTag(lame, 0);
  lame_set_disable_reservoir(lame, 1);
  lame_set_quality(lame, 7);
  lame_init_params(lame);
  const int total = static_cast<int>(spec.seconds * spec.sampleRate);
  std::vector<short> pcm(static_cast<size_t>(total));
  for (int i = 0; i < total; ++i)
    pcm[i] =
        spec.toneHz > 0.0 ? static_cast<short>(8000.0 * std::sin(2.0 * M_PI * spec.toneHz * i / spec.sampleRate)) : 0;
  std::vector<uint8_t> out(static_cast<size_t>(1.25 * total + 7200 + 4096));
  int written = lame_encode_buffer(lame, pcm.data(), pcm.data(), total, out.data(), static_cast<int>(out.size()));
  // A negative result is an error code; as 0 it keeps the flush pointer inside the buffer.
  if (written < 0) written = 0;
  const int flushed = lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
  lame_close(lame);
  out.resize(static_cast<size_t>(written + (flushed > 0 ? flushed : 0)));
  return out;
}

std::vector<uint8_t> Id3Tag(const uint8_t (&sizeBytes)[4], size_t present) {
  std::vector<uint8_t> tag = {'I', 'D', '3', 3, 0, 0, sizeBytes[0], sizeBytes[1], sizeBytes[2], sizeBytes[3]};
  // Each byte carries seven bits: 0, 0, 2, 1 claims 2 * 128 + 1 = 257 bytes. With `present` 100
  // the header still claims 257 but only 100 follow.
  const size_t claimed =
      (size_t{sizeBytes[0]} << 21) | (size_t{sizeBytes[1]} << 14) | (size_t{sizeBytes[2]} << 7) | size_t{sizeBytes[3]};
  tag.resize(tag.size() + (claimed < present ? claimed : present), 0);
  return tag;
}

std::vector<uint8_t> TagTrailer() {
  std::vector<uint8_t> tag(128, ' ');
  tag[0] = 'T';
  tag[1] = 'A';
  tag[2] = 'G';
  return tag;
}

std::vector<size_t> FrameOffsets(const std::vector<uint8_t>& bytes) {
  std::vector<size_t> offsets;
  size_t at = 0;
  while (at + 4 <= bytes.size() && FrameSize(&bytes[at]) == 0) ++at;
  while (at + 4 <= bytes.size()) {
    const size_t size = FrameSize(&bytes[at]);
    // Ends the walk at a trailing tag, or at a last frame that is cut short, which is not listed.
    if (size == 0 || at + size > bytes.size()) break;
    offsets.push_back(at);
    at += size;
  }
  return offsets;
}

std::vector<uint8_t> SilentMp3(double seconds) {
  // At 32 kbps and 32 kHz a frame is exactly 144 bytes, so no padding is needed.
  const std::vector<uint8_t> second = EncodeMp3({1.0, 0.0, 32000, 32, true});
  const std::vector<size_t> frames = FrameOffsets(second);
  // An inner frame: the encoder's first and last frames carry its delay and
  // padding.
  const size_t from = frames.at(frames.size() / 2);
  const size_t to = frames.at(frames.size() / 2 + 1);
  const double frameSeconds = 1152.0 / 32000.0;
  // Rounds up to whole frames of 0.036 s: one second takes 28 frames, or 1.008 s.
  const size_t count = static_cast<size_t>(std::ceil(seconds / frameSeconds));
  std::vector<uint8_t> out;
  out.reserve(count * (to - from));
  for (size_t i = 0; i < count; ++i) out.insert(out.end(), second.begin() + from, second.begin() + to);
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed even after a short write, and fclose can still report a failure to write
  // buffered bytes.
  return std::fclose(file) == 0 && ok;
}

}  // namespace mp3gen
