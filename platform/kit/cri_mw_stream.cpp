/*
 * Reads an Ogg file page by page and turns it into pictures and sound. readHeaders must succeed
 * first; it finds the streams and builds the decoders. After that decodePicture and readSoundUntil
 * both advance the file through pump, which passes a page to its stream and lets feed take the
 * finished packets: picture packets are queued undecoded, sound is decoded at once and handed to
 * the sink. Asking for a picture can therefore deliver sound, and asking for sound can queue
 * pictures.
 */
#include "platform/kit/cri_mw_stream.h"

#include <cstring>

#include "platform/kit/cri_mw.h"

namespace platform::kit {
namespace {

// Bytes asked of the reader at a time.
constexpr int kMovieReadChunk = 8192;
// Pictures read ahead of their decoding while the sound is read on.
constexpr size_t kMaxQueuedMoviePictures = 64;
constexpr size_t kMaxQueuedMovieBytes = 8u << 20;
// The coded frame around the picture is at most this wide and high (the
// picture's offset inside it is below 256), so the decoder's buffers stay
// small whatever the header claims.
constexpr uint32_t kMaxMovieCodedSize = 1024;
// Pages read before both streams' headers are complete.
constexpr int kMaxMovieHeaderPages = 256;

// Bytes a stream holds of packets not yet taken out.
long pendingPacketBytes(const ogg_stream_state& stream) { return stream.body_fill - stream.body_returned; }

}  // namespace

// These five are set up whatever the file holds, because the destructor clears them even when no
// header was ever read.
MovieStream::MovieStream(Reader reader, SoundSink sink) : _reader(std::move(reader)), _sink(std::move(sink)) {
  ogg_sync_init(&_sync);
  th_info_init(&_info);
  th_comment_init(&_comment);
  vorbis_info_init(&_soundInfo);
  vorbis_comment_init(&_soundComment);
}

// The sound block is cleared before the state it was made from, and the state before the
// vorbis_info it points to. The flags guard parts that exist only once readHeaders got that far.
MovieStream::~MovieStream() {
  if (_decoder) th_decode_free(_decoder);
  if (_setup) th_setup_free(_setup);
  th_comment_clear(&_comment);
  th_info_clear(&_info);
  if (_soundStarted) {
    vorbis_block_clear(&_soundBlock);
    vorbis_dsp_clear(&_soundState);
  }
  vorbis_comment_clear(&_soundComment);
  vorbis_info_clear(&_soundInfo);
  if (_hasVideo) ogg_stream_clear(&_video);
  if (_hasSound) ogg_stream_clear(&_sound);
  ogg_sync_clear(&_sync);
}

int MovieStream::fail() {
  _failed = true;
  return -1;
}

// Bytes left in _sync are tried first, and the reader is asked only when they hold no whole page.
// The last round, after an empty read, finds nothing more and answers 0.
int MovieStream::readPage(ogg_page& page) {
  for (;;) {
    const int got = ogg_sync_pageout(&_sync, &page);
    if (got == 1) return 1;
    // Bytes that are not a whole, intact page: the file is damaged.
    if (got < 0) return fail();
    if (_dataEnded) return 0;
    char* buffer = ogg_sync_buffer(&_sync, kMovieReadChunk);
    if (!buffer) return fail();
    const int read = _reader(reinterpret_cast<uint8_t*>(buffer), kMovieReadChunk);
    if (read < 0 || read > kMovieReadChunk) return fail();
    if (read == 0) {
      // The data ends inside a page: the file was cut.
      if (_sync.fill > _sync.returned) return fail();
      _dataEnded = true;
      continue;
    }
    ogg_sync_wrote(&_sync, read);
  }
}

bool MovieStream::readHeaders() {
  if (_failed || _hasVideo) return false;
  ogg_page page;
  int videoHeaders = 0;
  int soundHeaders = 0;
  bool bosDone = false;
  for (int pages = 0; pages < kMaxMovieHeaderPages; ++pages) {
    if (readPage(page) <= 0) return fail(), false;
    if (!bosDone && ogg_page_bos(&page)) {
      // A stream's first page holds its identification header alone.
      ogg_stream_state test;
      ogg_stream_init(&test, ogg_page_serialno(&page));
      ogg_packet packet;
      if (ogg_stream_pagein(&test, &page) == 0 && ogg_stream_packetout(&test, &packet) == 1) {
        if (!_hasVideo && th_decode_headerin(&_info, &_comment, &_setup, &packet) > 0) {
          // The struct copy hands test's buffers to _video, so this path must skip the
          // ogg_stream_clear below, which would free them.
          _video = test;
          _hasVideo = true;
          videoHeaders = 1;
          continue;
        }
        if (_sink && !_hasSound && vorbis_synthesis_idheader(&packet) &&
            vorbis_synthesis_headerin(&_soundInfo, &_soundComment, &packet) == 0) {
          _sound = test;
          _hasSound = true;
          soundHeaders = 1;
          continue;
        }
      }
      ogg_stream_clear(&test);
      continue;
    }
    bosDone = true;
    if (!_hasVideo) return fail(), false;
    if (_hasVideo && ogg_page_serialno(&page) == _video.serialno) {
      if (ogg_stream_pagein(&_video, &page) != 0 || pendingPacketBytes(_video) > static_cast<long>(kMaxMoviePacket))
        return fail(), false;
      if (ogg_page_eos(&page)) _videoEnded = true;
    } else if (_hasSound && ogg_page_serialno(&page) == _sound.serialno) {
      if (ogg_stream_pagein(&_sound, &page) != 0 || pendingPacketBytes(_sound) > static_cast<long>(kMaxMoviePacket))
        return fail(), false;
    }
    ogg_packet packet;
    // Peeking leaves a packet in the stream until the decoder accepts it as a header, and stopping
    // at three leaves the first picture packets there for feed.
    while (videoHeaders < 3 && ogg_stream_packetpeek(&_video, &packet) == 1) {
      if (th_decode_headerin(&_info, &_comment, &_setup, &packet) <= 0) return fail(), false;
      ogg_stream_packetout(&_video, &packet);
      ++videoHeaders;
    }
    while (_hasSound && soundHeaders < 3 && ogg_stream_packetout(&_sound, &packet) == 1) {
      if (vorbis_synthesis_headerin(&_soundInfo, &_soundComment, &packet) != 0) return fail(), false;
      ++soundHeaders;
    }
    if (videoHeaders == 3 && (!_hasSound || soundHeaders == 3)) break;
  }
  if (videoHeaders < 3 || (_hasSound && soundHeaders < 3)) return fail(), false;
  if (_info.pic_width == 0 || _info.pic_height == 0 || _info.pic_width > kMwPlyFramePitch ||
      _info.pic_height > kMwPlyFrameLines || _info.frame_width > kMaxMovieCodedSize ||
      _info.frame_height > kMaxMovieCodedSize || _info.fps_numerator == 0 || _info.fps_denominator == 0 ||
      _info.fps_numerator > kMaxMovieRateTerm || _info.fps_denominator > kMaxMovieRateTerm)
    return fail(), false;
  _decoder = th_decode_alloc(&_info, _setup);
  if (!_decoder) return fail(), false;
  if (_hasSound) {
    if (_soundInfo.channels < 1 || _soundInfo.channels > 8 || _soundInfo.rate < 8000 || _soundInfo.rate > 192000)
      return fail(), false;
    if (vorbis_synthesis_init(&_soundState, &_soundInfo) != 0) return fail(), false;
    vorbis_block_init(&_soundState, &_soundBlock);
    _soundStarted = true;
  }
  // Packets that came with the last header pages.
  return feed();
}

bool MovieStream::feed() {
  ogg_packet packet;
  for (;;) {
    const int got = ogg_stream_packetout(&_video, &packet);
    if (got < 0) return fail(), false;  // a gap in the picture stream
    if (got == 0) break;
    if (packet.bytes < 0 || static_cast<uint32_t>(packet.bytes) > kMaxMoviePacket) return fail(), false;
    // The bytes are copied because the packet points into the stream's own buffer, which the next
    // page may move or overwrite.
    _pictures.push_back({std::vector<uint8_t>(packet.packet, packet.packet + packet.bytes), packet.granulepos,
                         packet.packetno, packet.b_o_s != 0, packet.e_o_s != 0});
    _queuedBytes += static_cast<size_t>(packet.bytes);
  }
  while (_hasSound) {
    const int got = ogg_stream_packetout(&_sound, &packet);
    if (got < 0) return fail(), false;
    if (got == 0) break;
    if (!takeSound(packet)) return false;
  }
  return true;
}

bool MovieStream::takeSound(ogg_packet& packet) {
  if (!_soundStarted) return true;
  if (vorbis_synthesis(&_soundBlock, &packet) != 0) return fail(), false;
  if (vorbis_synthesis_blockin(&_soundState, &_soundBlock) != 0) return fail(), false;
  float** planes = nullptr;
  int frames;
  // The same frames are offered until vorbis_synthesis_read marks them used, so without that call
  // the loop would not end. They are counted at the stream's own rate, before any conversion to
  // 44,100 Hz.
  while ((frames = vorbis_synthesis_pcmout(&_soundState, &planes)) > 0) {
    _sink(planes, _soundInfo.channels, frames, static_cast<int>(_soundInfo.rate));
    _soundFrames += frames;
    vorbis_synthesis_read(&_soundState, frames);
  }
  return true;
}

// Takes one page per call, and 1 does not promise a picture: the page may carry sound, part of a
// packet or a stream that is not played. Callers loop until what they want has arrived.
int MovieStream::pump() {
  if (_failed) return -1;
  ogg_page page;
  const int got = readPage(page);
  if (got <= 0) {
    // The data may end only after the picture stream's last page.
    if (got == 0 && !_videoEnded) return fail();
    return got;
  }
  const int serial = ogg_page_serialno(&page);
  ogg_stream_state* stream = nullptr;
  if (serial == _video.serialno) {
    stream = &_video;
    if (ogg_page_eos(&page)) _videoEnded = true;
  } else if (_hasSound && serial == _sound.serialno) {
    stream = &_sound;
  }
  if (!stream) return 1;  // another stream's page: not ours to play
  if (ogg_stream_pagein(stream, &page) != 0) return fail();
  if (!feed()) return -1;
  // Whatever stays behind is a packet still incomplete.
  if (pendingPacketBytes(*stream) > static_cast<long>(kMaxMoviePacket)) return fail();
  return 1;
}

// Pumps until a picture packet is queued, then decodes the oldest. Pictures build on earlier ones,
// so a caller that falls behind must still decode those it will not show.
int MovieStream::decodePicture(uint32_t* frame) {
  if (_failed || !_decoder) return -1;
  while (_pictures.empty()) {
    const int got = pump();
    if (got < 0) return -1;
    if (got == 0) return 0;
  }
  Packet& next = _pictures.front();
  ogg_packet packet{};
  packet.packet = next.bytes.data();
  packet.bytes = static_cast<long>(next.bytes.size());
  packet.b_o_s = next.first;
  packet.e_o_s = next.last;
  packet.granulepos = next.granule;
  packet.packetno = next.number;
  ogg_int64_t granule = 0;
  const int decoded = th_decode_packetin(_decoder, &packet, &granule);
  // next refers to the queue's front and packet to its bytes, so the pop has to wait until both
  // are done with.
  _queuedBytes -= next.bytes.size();
  _pictures.pop_front();
  // TH_DUPFRAME, which an empty packet gives, means the picture before is shown again; the frame
  // is filled all the same.
  if (decoded != 0 && decoded != TH_DUPFRAME) return fail();
  th_ycbcr_buffer planes;
  if (th_decode_ycbcr_out(_decoder, planes) != 0) return fail();
  pictureToFrame(planes, _info, frame);
  return 1;
}

// True does not mean the target was reached: a full queue, a file without sound or the end of the
// data stops the reading too. The queue limits are checked before each page, so one page can carry
// it past them.
bool MovieStream::readSoundUntil(int64_t frames) {
  while (!_failed && _hasSound && _soundFrames < frames && _pictures.size() < kMaxQueuedMoviePictures &&
         _queuedBytes < kMaxQueuedMovieBytes) {
    const int got = pump();
    if (got < 0) return false;
    if (got == 0) break;
  }
  return !_failed;
}

}  // namespace platform::kit
