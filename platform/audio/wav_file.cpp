/*
 * Streams samples to disk behind a 44-byte header that is written twice: by open() with a data
 * size of zero, and by finish() over the same bytes once _dataBytes is known. write() appends
 * between the two and keeps that count.
 */
#include "platform/audio/wav_file.h"

#include <array>

#include "platform/audio/mixer.h"

namespace platform::audio {
namespace {

// Stores the low byte first whatever the host's byte order: 0x1234 in two bytes becomes 0x34,
// 0x12.
void putLE(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

WavFile::~WavFile() { finish(); }

bool WavFile::open(const std::string& path) {
  finish();
  _file = std::fopen(path.c_str(), "wb");
  _dataBytes = 0;
  if (_file != nullptr) writeHeader();
  return _file != nullptr;
}

void WavFile::writeHeader() {
  constexpr uint32_t kBlockAlign = kChannels * 2;
  std::array<uint8_t, 44> header{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  // The RIFF size leaves out its own 8 leading bytes, 44 - 8 = 36: 400 data bytes give 436.
  putLE(&header[4], 36 + _dataBytes, 4);
  putLE(&header[16], 16, 4);  // format chunk size
  putLE(&header[20], 1, 2);   // PCM
  putLE(&header[22], kChannels, 2);
  putLE(&header[24], kSampleRate, 4);
  putLE(&header[28], kSampleRate * kBlockAlign, 4);
  putLE(&header[32], kBlockAlign, 2);
  putLE(&header[34], 16, 2);  // bits per sample
  header[36] = 'd';
  header[37] = 'a';
  header[38] = 't';
  header[39] = 'a';
  putLE(&header[40], _dataBytes, 4);
  std::fwrite(header.data(), 1, header.size(), _file);
}

void WavFile::write(const int16_t* samples, int frames) {
  if (_file == nullptr || frames <= 0) return;
  std::array<uint8_t, 4> frame{};
  for (int i = 0; i < frames * kChannels; i += kChannels) {
    putLE(&frame[0], static_cast<uint16_t>(samples[i]), 2);
    putLE(&frame[2], static_cast<uint16_t>(samples[i + 1]), 2);
    std::fwrite(frame.data(), 1, frame.size(), _file);
  }
  _dataBytes += static_cast<uint32_t>(frames) * kChannels * 2;
}

void WavFile::finish() {
  if (_file == nullptr) return;
  // The header's length is fixed, so rewriting it leaves the samples behind it untouched.
  std::fseek(_file, 0, SEEK_SET);
  writeHeader();
  std::fclose(_file);
  _file = nullptr;
}

}  // namespace platform::audio
