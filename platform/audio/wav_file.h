// A 16-bit stereo 44.1 kHz PCM WAV file written as the mixer renders: the
// header's sizes are filled in when the file is finished.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform::audio {

class WavFile {
 public:
  WavFile() = default;
  ~WavFile();
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // Creates (or truncates) the file at `path`; false when it cannot.
  bool open(const std::string& path);
  // Appends `frames` stereo frames.
  void write(const int16_t* samples, int frames);
  // Fills in the sizes and closes; nothing when not open.
  void finish();
  bool isOpen() const { return _file != nullptr; }

 private:
  void writeHeader();
  std::FILE* _file = nullptr;
  uint32_t _dataBytes = 0;
};

}  // namespace platform::audio
