// One Ogg Vorbis file held in memory, decoded with libvorbisfile into the
// mixer's format. Every read stays inside the bytes given; a file that is
// not Vorbis, or not 44.1 kHz mono or stereo, fails to open with a message.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <string>

namespace platform::audio {

class VorbisMemory {
 public:
  VorbisMemory() = default;
  ~VorbisMemory();
  VorbisMemory(const VorbisMemory&) = delete;
  VorbisMemory& operator=(const VorbisMemory&) = delete;

  // Opens the `size` bytes at `data` (which must stay alive and unchanged
  // while open), closing what was open. False, with error() set, when they
  // are not a playable file.
  bool open(const void* data, size_t size);
  void close();
  bool isOpen() const { return _open; }
  const std::string& error() const { return _error; }

  // Decodes up to `frames` stereo frames (mono is doubled) into `out` as
  // floats; answers the frames written: fewer only at the end of the data
  // or on a decoding error (then error() is set and the stream ends).
  int read(float* out, int frames);
  // Moves to `frame` frames from the start (0 at or past the end: the end).
  // False when the file cannot seek there.
  bool seekFrame(int64_t frame);
  bool ended() const { return _ended; }
  // Frames from the start to the end of the data (its last granule).
  int64_t totalFrames() const { return _total; }

 private:
  static size_t readBytes(void* into, size_t size, size_t count, void* self);
  static int seekBytes(void* self, ogg_int64_t offset, int whence);
  static long tellBytes(void* self);

  OggVorbis_File _file{};
  const uint8_t* _data = nullptr;
  size_t _size = 0;
  size_t _position = 0;
  int _channels = 0;
  int64_t _total = 0;
  bool _open = false;
  bool _ended = false;
  std::string _error;
};

}  // namespace platform::audio
