/*
 * Draws a short movie in memory and encodes it as one Ogg file. Each picture goes from RGB pixels
 * to 4:2:0 planes to Theora packets, and the tune goes from float samples to Vorbis packets;
 * takePages turns both kinds of packet into pages stamped with a time. The headers are gathered
 * first, then the pictures, then the sound, and at the end the two lists of data pages are merged
 * by time. Page times are computed from the live encoder states, so those must stay allocated
 * until their last page has been taken.
 */
#include "tools/discgen/KruMovieWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/discgen/KruMovieFont.h"

namespace koru2::discgen {
namespace {

constexpr int kSoundRate = 44100;
constexpr int kSoundChunk = 1024;
constexpr uint32_t kLabelColour = 0xF0F0F0;
constexpr uint32_t kSquareColour = 0xF0C828;
// Fixed stream numbers keep the bytes the same on every run.
constexpr int kVideoSerial = 0x4B525556;
constexpr int kSoundSerial = 0x4B525553;

// One finished Ogg page with its time in seconds, which is the sort key when the two streams are
// merged.
struct TimedPage {
  double time;
  std::string bytes;
};

// Copies the page, because an ogg_page only points into the stream's own buffers, which later
// calls on that stream reuse.
std::string pageBytes(const ogg_page& page) {
  std::string bytes(reinterpret_cast<const char*>(page.header), page.header_len);
  bytes.append(reinterpret_cast<const char*>(page.body), page.body_len);
  return bytes;
}

// Moves the stream's finished pages (all of them when `flush`) to `out`.
template <class TimeOf>
void takePages(ogg_stream_state& stream, bool flush, TimeOf timeOf, std::vector<TimedPage>& out) {
  ogg_page page;
  // A pageout call yields a page only once enough data has gathered, while a flush forces out
  // whatever is left, however small.
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    const ogg_int64_t granule = ogg_page_granulepos(&page);
    // A granule position of -1 means that no packet ends on this page. It then takes the time of
    // the page before it in `out`, so sorting by time cannot move it ahead of that page.
    const double time = granule >= 0 ? timeOf(granule) : (out.empty() ? 0.0 : out.back().time);
    out.push_back({time, pageBytes(page)});
  }
}

// One picture as 0xRRGGBB pixels.
std::vector<uint32_t> drawPicture(const KruMovieSettings& settings, int frame) {
  const int width = settings.width;
  const int height = settings.height;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, kruMovieBackground(frame));
  // Points outside the picture are dropped, so a label too long for the width is cut off instead
  // of writing past the pixels.
  auto fill = [&](int x, int y, uint32_t colour) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = colour;
  };
  const int labelScale = std::max(1, width / 120);
  drawKruMovieText(settings.label, 4 * labelScale, 4 * labelScale, labelScale,
                   [&](int x, int y) { fill(x, y, kLabelColour); });
  const int size = std::max(4, height / 6);
  // At 480 x 272 the square is 45 pixels wide and travel is 419. Picture 52 puts its left edge at
  // 8 + 416 = 424, and picture 53 wraps to 8 + 424 % 419 = 13. The rightmost column it can reach
  // is 470, short of the probe point at x = 476.
  const int travel = std::max(1, width - size - 16);
  const int left = 8 + (frame * 8) % travel;
  for (int y = height / 2; y < height / 2 + size; ++y)
    for (int x = left; x < left + size; ++x) fill(x, y, kSquareColour);
  // The text's last row is height - 13 at any scale, since the 7 font rows are taken off the
  // start. That keeps it above the probe point at height - 4.
  const int counterScale = std::max(1, width / 160);
  drawKruMovieText("FRAME " + std::to_string(frame), 8, height - 12 - 7 * counterScale, counterScale,
                   [&](int x, int y) { fill(x, y, kLabelColour); });
  return pixels;
}

int red(uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
int green(uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int blue(uint32_t c) { return static_cast<int>(c & 0xFF); }

// Studio-range BT.601 planes, chroma halved both ways.
void toPlanes(const std::vector<uint32_t>& pixels, const KruMovieSettings& settings, th_ycbcr_buffer planes) {
  // Black gives 16, and white gives 16 + ((220 * 255 + 128) >> 8) = 235. The 128 rounds to nearest
  // before the shift.
  for (int y = 0; y < settings.height; ++y)
    for (int x = 0; x < settings.width; ++x) {
      const uint32_t c = pixels[static_cast<size_t>(y) * settings.width + x];
      planes[0].data[y * planes[0].stride + x] =
          static_cast<unsigned char>(16 + ((66 * red(c) + 129 * green(c) + 25 * blue(c) + 128) >> 8));
    }
  for (int y = 0; y < settings.height / 2; ++y)
    for (int x = 0; x < settings.width / 2; ++x) {
      int r = 0, g = 0, b = 0;
      for (int i = 0; i < 4; ++i) {
        // The index i walks a 2 x 2 block: i / 2 is the row and i % 2 the column. Width and height
        // must be even, or the chroma planes would miss the last column or row.
        const uint32_t c = pixels[static_cast<size_t>(2 * y + i / 2) * settings.width + 2 * x + i % 2];
        r += red(c);
        g += green(c);
        b += blue(c);
      }
      r /= 4, g /= 4, b /= 4;
      planes[1].data[y * planes[1].stride + x] =
          static_cast<unsigned char>(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8));
      planes[2].data[y * planes[2].stride + x] =
          static_cast<unsigned char>(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8));
    }
}

// The tune: a rising arpeggio of quarter-second notes, each fading out, a
// fifth apart on the two sides.
float tune(int64_t sample, int side) {
  // Each note lasts 11025 samples, so the four repeat every second. Sample 11025 starts the second
  // note, 329.63 Hz on side 0 and 1.5 times that on side 1, with the fade back at 1. The result
  // stays within -0.3 to 0.3.
  static constexpr double kNotes[] = {261.63, 329.63, 392.00, 523.25};
  const int64_t noteLength = kSoundRate / 4;
  const double frequency = kNotes[(sample / noteLength) % 4] * (side ? 1.5 : 1.0);
  const double t = static_cast<double>(sample) / kSoundRate;
  const double fade = 1.0 - static_cast<double>(sample % noteLength) / noteLength;
  return static_cast<float>(0.3 * fade * std::sin(2.0 * M_PI * frequency * t));
}

}  // namespace

std::string writeKruMovie(const KruMovieSettings& settings) {
  // Even sizes are needed by the halved chroma planes, and at least one picture is needed because
  // the last one carries the end-of-stream mark.
  if (settings.width < 16 || settings.height < 16 || settings.width > 512 || settings.height > 272 ||
      settings.width % 2 || settings.height % 2 || settings.frames < 1 || settings.rateNumerator < 1 ||
      settings.rateDenominator < 1)
    return {};

  th_info info;
  th_info_init(&info);
  // Theora codes whole 16 x 16 blocks, so the coded frame is rounded up: a height of 270 becomes
  // 272. The pic_ fields keep the real size, which is what a player shows.
  info.frame_width = (settings.width + 15) & ~15;
  info.frame_height = (settings.height + 15) & ~15;
  info.pic_width = settings.width;
  info.pic_height = settings.height;
  info.pic_x = 0;
  info.pic_y = 0;
  info.fps_numerator = settings.rateNumerator;
  info.fps_denominator = settings.rateDenominator;
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = TH_PF_420;
  // A target bitrate of 0 makes the encoder work to the fixed quality below, on Theora's scale of
  // 0 to 63.
  info.target_bitrate = 0;
  info.quality = 48;
  // The low 6 bits of a granule position count the pictures since the last key frame, which limits
  // how far apart key frames can be.
  info.keyframe_granule_shift = 6;
  th_enc_ctx* encoder = th_encode_alloc(&info);
  th_info_clear(&info);
  if (!encoder) return {};

  ogg_stream_state video;
  ogg_stream_init(&video, kVideoSerial);
  std::vector<TimedPage> headerPages;
  std::vector<TimedPage> videoPages;
  std::vector<TimedPage> soundPages;
  auto videoTime = [&](ogg_int64_t granule) { return th_granule_time(encoder, granule); };

  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  // The identification header alone on the first page, as players expect.
  bool first = true;
  // The remaining picture headers wait here, because Ogg wants the first page of every stream
  // before any other page. The sound's first page has to get in between.
  std::vector<TimedPage> videoHeaderRest;
  while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
    ogg_stream_packetin(&video, &packet);
    takePages(video, first, videoTime, first ? headerPages : videoHeaderRest);
    first = false;
  }
  th_comment_clear(&comment);

  ogg_stream_state sound;
  vorbis_info soundInfo;
  vorbis_dsp_state soundState;
  vorbis_block soundBlock;
  vorbis_comment soundComment;
  if (settings.sound) {
    vorbis_info_init(&soundInfo);
    // Vorbis setup has a fixed order: the encoder settings fill soundInfo, the analysis state is
    // built on that, and the block on the state.
    vorbis_encode_init_vbr(&soundInfo, 2, kSoundRate, 0.2f);
    vorbis_comment_init(&soundComment);
    vorbis_analysis_init(&soundState, &soundInfo);
    vorbis_block_init(&soundState, &soundBlock);
    ogg_stream_init(&sound, kSoundSerial);
    ogg_packet id, commentPacket, books;
    vorbis_analysis_headerout(&soundState, &soundComment, &id, &commentPacket, &books);
    // Header pages are written in the order they were gathered and never sorted, so their time
    // does not matter.
    auto zero = [](ogg_int64_t) { return 0.0; };
    ogg_stream_packetin(&sound, &id);
    takePages(sound, true, zero, headerPages);
    ogg_stream_packetin(&sound, &commentPacket);
    ogg_stream_packetin(&sound, &books);
    // Flushing both streams' headers here makes the first data packet of each start on a fresh
    // page, as both formats require.
    takePages(video, true, videoTime, videoHeaderRest);
    headerPages.insert(headerPages.end(), videoHeaderRest.begin(), videoHeaderRest.end());
    takePages(sound, true, zero, headerPages);
  } else {
    takePages(video, true, videoTime, videoHeaderRest);
    headerPages.insert(headerPages.end(), videoHeaderRest.begin(), videoHeaderRest.end());
  }

  // Pictures.
  const int chromaWidth = static_cast<int>(((settings.width + 15) & ~15) / 2);
  const int chromaHeight = static_cast<int>(((settings.height + 15) & ~15) / 2);
  // The planes cover the rounded-up frame and start out black (16, 128, 128). toPlanes writes only
  // the real picture area, so the padding stays black for every picture.
  std::vector<unsigned char> luma(static_cast<size_t>(chromaWidth) * 2 * chromaHeight * 2, 16);
  std::vector<unsigned char> cb(static_cast<size_t>(chromaWidth) * chromaHeight, 128);
  std::vector<unsigned char> cr(static_cast<size_t>(chromaWidth) * chromaHeight, 128);
  th_ycbcr_buffer planes = {{chromaWidth * 2, chromaHeight * 2, chromaWidth * 2, luma.data()},
                            {chromaWidth, chromaHeight, chromaWidth, cb.data()},
                            {chromaWidth, chromaHeight, chromaWidth, cr.data()}};
  bool ok = true;
  for (int frame = 0; frame < settings.frames && ok; ++frame) {
    toPlanes(drawPicture(settings, frame), settings, planes);
    // A failure ends the loop but does not return at once, so that the cleanup below still runs.
    ok = th_encode_ycbcr_in(encoder, planes) == 0;
    // The flag marks the last picture's packet as the end of the stream. The packet's data belongs
    // to the encoder, and ogg_stream_packetin copies it before the next call.
    while (ok && th_encode_packetout(encoder, frame + 1 == settings.frames, &packet) > 0) {
      ogg_stream_packetin(&video, &packet);
      takePages(video, false, videoTime, videoPages);
    }
  }
  takePages(video, true, videoTime, videoPages);

  // Sound, as long as the pictures.
  if (settings.sound) {
    auto soundTime = [&](ogg_int64_t granule) { return vorbis_granule_time(&soundState, granule); };
    // Multiplying in 64 bits before dividing keeps fractional rates exact up to the final rounding
    // down. 90 pictures at 30 a second give 132300 samples, and at 30000/1001 they give 132432.
    const int64_t total =
        static_cast<int64_t>(settings.frames) * settings.rateDenominator * kSoundRate / settings.rateNumerator;
    for (int64_t at = 0;; at += kSoundChunk) {
      // For 132300 samples this gives 129 full chunks, one of 204, and then 0, since the clamp
      // turns the negative remainder into 0.
      const int count = static_cast<int>(std::clamp<int64_t>(total - at, 0, kSoundChunk));
      if (count > 0) {
        float** buffer = vorbis_analysis_buffer(&soundState, count);
        for (int i = 0; i < count; ++i) {
          buffer[0][i] = tune(at + i, 0);
          buffer[1][i] = tune(at + i, 1);
        }
      }
      // A count of 0 marks the end of the sound.
      vorbis_analysis_wrote(&soundState, count);
      while (vorbis_analysis_blockout(&soundState, &soundBlock) == 1) {
        // No packet is asked for here because the bitrate calls below hand the packets out.
        vorbis_analysis(&soundBlock, nullptr);
        vorbis_bitrate_addblock(&soundBlock);
        while (vorbis_bitrate_flushpacket(&soundState, &packet)) {
          ogg_stream_packetin(&sound, &packet);
          takePages(sound, false, soundTime, soundPages);
        }
      }
      // Leaves only after the blocks released by the end mark have been drained, or the tail of
      // the tune would be lost.
      if (count == 0) break;
    }
    // The last flush comes before the clearing because soundTime reads soundState. The block and
    // state are then cleared before the soundInfo they were built on.
    takePages(sound, true, soundTime, soundPages);
    ogg_stream_clear(&sound);
    vorbis_block_clear(&soundBlock);
    vorbis_dsp_clear(&soundState);
    vorbis_comment_clear(&soundComment);
    vorbis_info_clear(&soundInfo);
  }
  ogg_stream_clear(&video);
  th_encode_free(encoder);
  if (!ok) return {};

  // Data pages in time order; at equal times the picture first.
  std::vector<TimedPage> data = std::move(videoPages);
  // Pictures go in ahead of the sound and the sort is stable, which is what puts the picture first
  // on a tie and keeps each stream's own pages in order.
  data.insert(data.end(), soundPages.begin(), soundPages.end());
  std::stable_sort(data.begin(), data.end(), [](const TimedPage& a, const TimedPage& b) { return a.time < b.time; });
  std::string bytes;
  for (const TimedPage& page : headerPages) bytes += page.bytes;
  for (const TimedPage& page : data) bytes += page.bytes;
  return bytes;
}

}  // namespace koru2::discgen
