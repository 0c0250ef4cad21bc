/*
 * Decodes a Vorbis file out of a byte range by giving libvorbisfile three static callbacks, whose
 * `self` is the object that open() passes in. The decoder pulls bytes and moves _position through
 * them, and read() turns its separate channel buffers into interleaved stereo. read() and
 * seekFrame() do nothing until open() has succeeded. Once _ended is set, read() yields no frames
 * until a successful seekFrame() or open() clears it.
 */
#include "platform/audio/vorbis_memory.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/mixer.h"

namespace platform::audio {

VorbisMemory::~VorbisMemory() { close(); }

size_t VorbisMemory::readBytes(void* into, size_t size, size_t count, void* self) {
  auto* me = static_cast<VorbisMemory*>(self);
  if (size == 0) return 0;
  // Cannot wrap below zero: seekBytes refuses targets beyond _size, and reads advance by whole
  // items that fit.
  const size_t left = me->_size - me->_position;
  // Only whole items are handed over: with 10 bytes left and items of 4, two are copied and 2
  // bytes stay unread.
  const size_t items = std::min(count, left / size);
  std::memcpy(into, me->_data + me->_position, items * size);
  me->_position += items * size;
  return items;
}

int VorbisMemory::seekBytes(void* self, ogg_int64_t offset, int whence) {
  auto* me = static_cast<VorbisMemory*>(self);
  int64_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<int64_t>(me->_position);
  else if (whence == SEEK_END)
    base = static_cast<int64_t>(me->_size);
  else if (whence != SEEK_SET)
    return -1;
  const int64_t target = base + offset;
  if (target < 0 || target > static_cast<int64_t>(me->_size)) return -1;
  me->_position = static_cast<size_t>(target);
  return 0;
}

long VorbisMemory::tellBytes(void* self) { return static_cast<long>(static_cast<VorbisMemory*>(self)->_position); }

bool VorbisMemory::open(const void* data, size_t size) {
  close();
  _error.clear();
  if (data == nullptr || size == 0) {
    _error = "no sound data";
    return false;
  }
  _data = static_cast<const uint8_t*>(data);
  _size = size;
  _position = 0;
  // The close callback is null because the bytes belong to the caller.
  const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
  if (ov_open_callbacks(this, &_file, nullptr, 0, callbacks) != 0) {
    _error = "not an Ogg Vorbis sound";
    return false;
  }
  // Set before the format check, so that close() on a rejected format also clears the decoder.
  _open = true;
  const vorbis_info* info = ov_info(&_file, -1);
  if (info == nullptr || info->rate != kSampleRate || info->channels < 1 || info->channels > kChannels) {
    _error = "unsupported Vorbis sound (44.1 kHz mono or stereo only)";
    close();
    return false;
  }
  _channels = info->channels;
  // ov_pcm_total answers a negative code on failure, which becomes a length of 0.
  _total = std::max<int64_t>(0, ov_pcm_total(&_file, -1));
  _ended = false;
  return true;
}

void VorbisMemory::close() {
  if (_open) ov_clear(&_file);
  _open = false;
  _ended = true;
}

int VorbisMemory::read(float* out, int frames) {
  int written = 0;
  while (_open && !_ended && written < frames) {
    float** pcm = nullptr;
    int section = 0;
    // One call may give fewer frames than asked, hence the loop; `pcm` points into the decoder's
    // own buffers.
    const long got = ov_read_float(&_file, &pcm, frames - written, &section);
    if (got == OV_HOLE) continue;  // a gap in the data: the decoder goes on after it
    if (got <= 0) {
      if (got < 0) _error = "damaged Vorbis data";
      _ended = true;
      break;
    }
    // A chained file may change its layout: only the opening one is played.
    const vorbis_info* info = ov_info(&_file, -1);
    if (info == nullptr || info->channels != _channels || info->rate != kSampleRate) {
      _error = "Vorbis sound changes its format";
      _ended = true;
      break;
    }
    for (long i = 0; i < got; ++i) {
      const float left = pcm[0][i];
      const float right = _channels == 2 ? pcm[1][i] : left;
      // With 100 frames written, i = 2 fills out[204] and out[205].
      out[2 * (written + i)] = left;
      out[2 * (written + i) + 1] = right;
    }
    written += static_cast<int>(got);
  }
  return written;
}

bool VorbisMemory::seekFrame(int64_t frame) {
  if (!_open) return false;
  if (ov_pcm_seek(&_file, frame) != 0) return false;
  _ended = false;
  return true;
}

}  // namespace platform::audio
