// One movie file being decoded: the Ogg pages read in order, the Theora
// pictures decoded one by one into 512-pixel-pitch frames, the Vorbis sound
// decoded as its pages come and handed to a sink. Every failure (a read
// error, a damaged page, a packet over kMaxMoviePacket, headers the decoders
// refuse, a picture larger than the frame, the data ending before the
// picture stream's last page, or inside a page) is final: the stream answers errors from then
// on.
#pragma once

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace platform::kit {

constexpr uint32_t kMaxMoviePacket = 1u << 20;
// The frame rate's numerator and denominator are at most this.
constexpr uint32_t kMaxMovieRateTerm = 1u << 20;

class MovieStream {
 public:
  // Reads at most `size` bytes into `data`: the count, 0 at the end of the
  // data, negative on a read error.
  using Reader = std::function<int(uint8_t* data, int size)>;
  // Decoded sound: `frames` frames of `channels` planes of floats at `rate` Hz.
  using SoundSink = std::function<void(float** planes, int channels, int frames, int rate)>;

  // Without a sink the sound stream is skipped.
  MovieStream(Reader reader, SoundSink sink);
  ~MovieStream();
  MovieStream(const MovieStream&) = delete;
  MovieStream& operator=(const MovieStream&) = delete;

  // Reads the streams' headers: false when this is not a movie we can play.
  bool readHeaders();
  // The picture's size and the frame rate (valid after readHeaders).
  int pictureWidth() const { return static_cast<int>(_info.pic_width); }
  int pictureHeight() const { return static_cast<int>(_info.pic_height); }
  uint32_t rateNumerator() const { return _info.fps_numerator; }
  uint32_t rateDenominator() const { return _info.fps_denominator; }
  // The sound's frames a second; 0 without sound.
  int soundRate() const { return _soundStarted ? static_cast<int>(_soundInfo.rate) : 0; }

  // Decodes the next picture into `frame` (512 pixels a line, 272 lines, 32
  // bits a pixel): 1, 0 after the last picture, -1 on an error.
  int decodePicture(uint32_t* frame);
  // Reads on (queueing pictures, bounded) until `frames` sound frames have
  // been decoded in all, or the data ends: false on an error.
  bool readSoundUntil(int64_t frames);
  // Sound frames decoded so far.
  int64_t soundFrames() const { return _soundFrames; }
  bool failed() const { return _failed; }

 private:
  struct Packet {
    std::vector<uint8_t> bytes;
    ogg_int64_t granule;
    ogg_int64_t number;
    bool first;
    bool last;
  };

  // 1 a page, 0 the end of the data, -1 an error.
  int readPage(ogg_page& page);
  // Reads one page and takes its packets: 1, 0 at the end, -1 on an error.
  int pump();
  // Takes the packets now complete: pictures queued, sound decoded.
  bool feed();
  bool takeSound(ogg_packet& packet);
  int fail();

  Reader _reader;
  SoundSink _sink;
  ogg_sync_state _sync;
  ogg_stream_state _video{};
  ogg_stream_state _sound{};
  bool _hasVideo = false;
  bool _hasSound = false;
  th_info _info;
  th_comment _comment;
  th_setup_info* _setup = nullptr;
  th_dec_ctx* _decoder = nullptr;
  vorbis_info _soundInfo;
  vorbis_comment _soundComment;
  vorbis_dsp_state _soundState{};
  vorbis_block _soundBlock{};
  bool _soundStarted = false;
  std::deque<Packet> _pictures;
  size_t _queuedBytes = 0;  // of the queued pictures
  bool _dataEnded = false;
  bool _videoEnded = false;
  bool _failed = false;
  int64_t _soundFrames = 0;
};

// Converts a decoded picture into the frame: the visible picture at the top
// left, black elsewhere.
void pictureToFrame(const th_ycbcr_buffer planes, const th_info& info, uint32_t* frame);

}  // namespace platform::kit
