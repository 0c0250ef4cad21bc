/*
 * Turns text recipes and song parameters into mono float samples, then into Ogg Vorbis bytes. A
 * table row goes from parseSoundTable to makeSound, which runs synthesiseSound and hands the
 * samples to encodeVorbis. A backing track goes through synthesiseBacking and encodeVorbis, and
 * encodeBacking then rewrites the page serials to chain the pieces. The add helpers sum into the
 * buffer they are given, so callers must pick levels whose total stays in range. No state outlives
 * a call: noise generators are seeded inside the functions, which keeps the output repeatable.
 */
#include "tools/discgen/KruSoundSynth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <sstream>
#include <utility>

namespace discgen {
namespace {

// makeSound and encodeBacking rely on encodeVorbis's default rate of 44100, so changing this value
// alone would shift the pitch and length of what they make.
constexpr int kRate = 44100;
constexpr double kMaxSeconds = 60.0;
constexpr float kLevel = 0.5f;

// The eof test makes the whole string count, so "12s" is refused, and empty text fails the read.
// Zero passes, so callers that need a positive value test for it themselves.
bool parseNumber(const std::string& text, double& value) {
  std::istringstream in(text);
  in >> value;
  return !in.fail() && in.eof() && std::isfinite(value) && value >= 0.0;
}

// A note name (letter, optional # or b, octave) as a frequency; A4 is 440 Hz.
bool noteFrequency(const std::string& note, double& hz) {
  static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return false;
  int semitone = kSemitones[note[0] - 'A'];
  size_t at = 1;
  if (note[at] == '#')
    ++semitone, ++at;
  else if (note[at] == 'b')
    --semitone, ++at;
  // Exactly one octave digit must end the name. The length is tested first, so a bare "C#" is
  // refused before its missing octave is looked at.
  if (at + 1 != note.size() || note[at] < '0' || note[at] > '8') return false;
  // MIDI numbering, where octave 4 starts at 60: A4 gives 12 * 5 + 9 = 69, hence 440 Hz, and Bb3
  // gives 12 * 4 + 11 - 1 = 58.
  const int midi = 12 * (note[at] - '0' + 1) + semitone;
  hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

// Adds `seconds` of a sine (gliding from `from` to `to` Hz) at `level` from `start`.
void addSine(std::vector<float>& out, size_t start, double seconds, double from, double to, float level) {
  // The fraction of a sample is dropped. The tune branch of synthesiseSound computes its count the
  // same way, so the range it fades afterwards is the one written here.
  const size_t count = static_cast<size_t>(seconds * kRate);
  if (out.size() < start + count) out.resize(start + count, 0.0f);
  double phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const double hz = from + (to - from) * static_cast<double>(i) / static_cast<double>(count);
    out[start + i] += level * static_cast<float>(std::sin(phase));
    // The phase is accumulated rather than computed from i, so a changing frequency bends the wave
    // without a jump.
    phase += 2.0 * std::numbers::pi * hz / kRate;
  }
}

// A decaying sine added from sample `start` for `count` samples: level
// falls by `decay` (a factor a second) and the pitch holds; the phase turns
// as a rotating phasor, without a sine a sample.
void addDecayingSine(std::vector<float>& out, size_t start, size_t count, double hz, double level, double decay) {
  const double step = 2.0 * std::numbers::pi * hz / kRate;
  const double c = std::cos(step), s = std::sin(step);
  // The per-sample factor whose 44,100th power is `decay`.
  const double fall = std::pow(decay, 1.0 / kRate);
  double re = 1.0, im = 0.0;
  // Unlike addSine this never grows the buffer: a note running past the end is cut there, and the
  // release below is measured from that cut. A start beyond the buffer writes nothing.
  const size_t end = std::min(out.size(), start + count);
  // The last 5 ms fall to nothing, so that the note ends without a click.
  const size_t edge = std::min<size_t>(kRate / 200, end - std::min(end, start));
  for (size_t i = start; i < end; ++i) {
    const double release = end - i < edge ? static_cast<double>(end - i) / static_cast<double>(edge) : 1.0;
    out[i] += static_cast<float>(level * release * im);
    // One rotation by `step`: im is the sine and re the cosine. The old re is needed for both
    // results, so the new one waits in nextRe.
    const double nextRe = re * c - im * s;
    im = re * s + im * c;
    re = nextRe;
    level *= fall;
  }
}

void fadeEdges(std::vector<float>& samples, size_t start, size_t count) {
  // At most 220 samples a side, and never more than half the range, so the two fades cannot
  // overlap. An empty range gives an edge of 0 and skips the loop, so nothing is divided by zero.
  const size_t edge = std::min<size_t>(kRate / 200, count / 2);
  for (size_t i = 0; i < edge; ++i) {
    const float scale = static_cast<float>(i) / static_cast<float>(edge);
    samples[start + i] *= scale;
    samples[start + count - 1 - i] *= scale;
  }
}

bool fail(std::string& message, const std::string& recipe, const char* why) {
  message = "sound recipe \"" + recipe + "\": " + why;
  return false;
}

}  // namespace

// Splits the recipe on white space and takes the first word as the kind. The kinds with a fixed
// word count have their trailing length checked together, while a tune checks its running total
// note by note. On failure `samples` may already hold the earlier notes of a tune, so use it only
// when the result is true.
bool synthesiseSound(const std::string& recipe, std::vector<float>& samples, std::string& message) {
  std::istringstream in(recipe);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  samples.clear();
  if (words.empty()) return fail(message, recipe, "empty");
  const std::string& kind = words[0];
  double seconds = 0.0;
  if (kind == "tone" || kind == "sweep" || kind == "chord" || kind == "pluck" || kind == "noise") {
    const size_t expected = kind == "sweep" ? 4 : kind == "noise" ? 2 : 3;
    if (words.size() != expected || !parseNumber(words.back(), seconds) || seconds <= 0.0 || seconds > kMaxSeconds)
      return fail(message, recipe, "bad arguments");
  }
  if (kind == "tone" || kind == "sweep") {
    double from = 0.0, to = 0.0;
    // A tone reads its single frequency twice, which makes it a sweep that stays in place.
    if (!parseNumber(words[1], from) || !parseNumber(words[kind == "sweep" ? 2 : 1], to))
      return fail(message, recipe, "bad frequency");
    addSine(samples, 0, seconds, from, to, kLevel);
  } else if (kind == "chord" || kind == "pluck") {
    std::vector<double> tones;
    std::istringstream list(words[1]);
    for (std::string part; std::getline(list, part, '+');) {
      double hz = 0.0;
      if (!parseNumber(part, hz)) return fail(message, recipe, "bad frequency");
      tones.push_back(hz);
    }
    if (tones.empty()) return fail(message, recipe, "no tones");
    // The tones share the level, so even when all their peaks coincide the sum stays at kLevel:
    // four tones get 0.125 each.
    const float level = kLevel / static_cast<float>(tones.size());
    if (kind == "chord") {
      for (double hz : tones) addSine(samples, 0, seconds, hz, hz, level);
    } else {
      // Struck, then dying away: a thousandth of the strike by the end.
      const size_t count = static_cast<size_t>(seconds * kRate);
      samples.assign(count, 0.0f);
      // addDecayingSine wants a factor a second, so the thousandth is spread over the length: for
      // 0.5 s it is 0.001 squared, a millionth a second, which is a thousandth after half a
      // second.
      for (double hz : tones) addDecayingSine(samples, 0, count, hz, level, std::pow(1e-3, 1.0 / seconds));
    }
  } else if (kind == "noise") {
    samples.resize(static_cast<size_t>(seconds * kRate));
    uint32_t state = 0x12345678u;  // a fixed xorshift sequence
    for (float& sample : samples) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      // Dividing by 2^31 and subtracting 1 maps the 32-bit state onto -1 to 1 before scaling.
      sample = kLevel * (static_cast<float>(state) / 2147483648.0f - 1.0f);
    }
  } else if (kind == "tune") {
    double bpm = 0.0;
    if (words.size() < 3 || !parseNumber(words[1], bpm) || bpm < 20.0 || bpm > 400.0)
      return fail(message, recipe, "bad tempo");
    size_t at = 0;
    double total = 0.0;
    for (size_t i = 2; i < words.size(); ++i) {
      const size_t colon = words[i].find(':');
      double beats = 0.0, hz = 0.0;
      if (colon == std::string::npos || !parseNumber(words[i].substr(colon + 1), beats) || beats <= 0.0)
        return fail(message, recipe, "bad note length");
      const std::string note = words[i].substr(0, colon);
      const double noteSeconds = beats * 60.0 / bpm;
      total += noteSeconds;
      if (total > kMaxSeconds) return fail(message, recipe, "too long");
      // At 120 bpm one beat is 0.5 s, or 22,050 samples.
      const size_t count = static_cast<size_t>(noteSeconds * kRate);
      if (note != "R") {
        if (!noteFrequency(note, hz)) return fail(message, recipe, "bad note");
        addSine(samples, at, noteSeconds, hz, hz, kLevel);
        fadeEdges(samples, at, count);
      }
      at += count;
      // Gives a rest its silence; after a note the buffer already has this size.
      samples.resize(at, 0.0f);
    }
    // Returns before the common fade below, since each note has had its own.
    return true;
  } else {
    return fail(message, recipe, "unknown kind");
  }
  fadeEdges(samples, 0, samples.size());
  return true;
}

namespace {

// A kick: a sine falling from 110 to 45 Hz over its 0.15 s.
void addKick(std::vector<float>& out, size_t start, double level) {
  const size_t count = static_cast<size_t>(0.15 * kRate);
  // Rates of e^-30 and e^-18 a second: after 0.15 s the glide of 65 Hz has shrunk to about 0.7 Hz
  // and the level to about 7%.
  const double glideFall = std::exp(-30.0 / kRate), levelFall = std::exp(-18.0 / kRate);
  double phase = 0.0, glide = 65.0;
  for (size_t i = 0; i < count && start + i < out.size(); ++i) {
    out[start + i] += static_cast<float>(level * std::sin(phase));
    phase += 2.0 * std::numbers::pi * (45.0 + glide) / kRate;
    glide *= glideFall;
    level *= levelFall;
  }
}

// A burst of the fixed noise sequence falling by `decay` a second.
void addNoise(std::vector<float>& out, size_t start, double seconds, double level, double decay, uint32_t& state) {
  const size_t count = static_cast<size_t>(seconds * kRate);
  const double fall = std::pow(decay, 1.0 / kRate);
  for (size_t i = 0; i < count && start + i < out.size(); ++i) {
    // The state belongs to the caller, so successive bursts in a beat continue one sequence
    // instead of repeating the same noise.
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    out[start + i] += static_cast<float>(level * (static_cast<double>(state) / 2147483648.0 - 1.0));
    level *= fall;
  }
}

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

}  // namespace

// Mixes the beats one by one into a buffer sized beforehand. Positions in the buffer count from b,
// while harmony, rhythm and noise follow the song's beat, firstBeat + b, so a section starting on
// a cycle boundary matches the start of the song.
std::vector<float> synthesiseBacking(int bpm, int meter, int firstBeat, int beats, int key) {
  // The chords' roots above the key and whether each is minor: I V vi IV.
  static const int kRoots[4] = {0, 7, 9, 5};
  static const bool kMinor[4] = {false, false, true, false};
  // The melody's chord tone on each beat (0 root, 1 third, 2 fifth, 3 the
  // octave), by meter.
  static const int kTones4[4] = {0, 1, 2, 1};
  static const int kTones3[3] = {0, 2, 1};
  // The loudest the voices add up to is about 0.85.
  constexpr double kGain = 0.55;
  const double beatSeconds = 60.0 / bpm;
  std::vector<float> samples(static_cast<size_t>(std::llround(beats * beatSeconds * kRate)), 0.0f);
  for (int b = 0; b < beats; ++b) {
    // Rounded from the beat number each time, so errors do not pile up. At 130 bpm a beat is
    // 20,353.85 samples: beats 1 and 2 start at 20,354 and 40,708, and the truncated length of
    // 20,353 ends each note by the next beat.
    const size_t at = static_cast<size_t>(std::llround(b * beatSeconds * kRate));
    const size_t half = static_cast<size_t>(std::llround((b + 0.5) * beatSeconds * kRate));
    const size_t length = static_cast<size_t>(beatSeconds * kRate);
    const int song = firstBeat + b;
    const int measure = song / meter, beat = song % meter;
    const int chord = measure % 4;
    const int root = key + kRoots[chord];
    const int third = kMinor[chord] ? 3 : 4;
    // The noise of a beat starts from the beat's place in the chords' cycle.
    uint32_t noise = 0x2468ACE1u + static_cast<uint32_t>(song % (4 * meter)) * 0x9E3779B9u;
    // Drums.
    if (beat == 0 || (meter == 4 && beat == 2))
      addKick(samples, at, kGain * (beat == 0 ? 0.45 : 0.32));
    else
      addNoise(samples, at, 0.12, kGain * 0.16, 1e-6, noise);
    addNoise(samples, at, 0.03, kGain * 0.05, 1e-9, noise);
    addNoise(samples, half, 0.03, kGain * 0.04, 1e-9, noise);
    // Bass: the root, two octaves below middle C, over the whole beat.
    addDecayingSine(samples, at, length, midiHz(36 + root % 12), kGain * 0.22, 0.05);
    // Melody: a chord tone in the octave above middle C, and in odd
    // measures a step up on the half beat after the first beat.
    const int tone = (meter == 4 ? kTones4 : kTones3)[beat];
    // Semitones above the root. In C, beat 1 of the third measure is the minor third of A: 72 + 9
    // + 3 = 84. The root is taken modulo 12 so that high keys wrap instead of climbing.
    const int offsets[4] = {0, third, 7, 12};
    addDecayingSine(samples, at, length, midiHz(72 + root % 12 + offsets[tone]), kGain * 0.13, 0.02);
    if (measure % 2 == 1 && beat == 0)
      addDecayingSine(samples, half, length / 2, midiHz(72 + root % 12 + 2), kGain * 0.09, 0.02);
  }
  // On a measure's first beat kick, hat, bass and melody peak at 0.45 + 0.05 + 0.22 + 0.13 = 0.85,
  // or about 0.47 after kGain, so the clamp is only a backstop.
  for (float& sample : samples) sample = std::clamp(sample, -kLevel, kLevel);
  return samples;
}

namespace {

// The CRC of an Ogg page (polynomial 0x04C11DB7, not reflected, from 0).
uint32_t oggCrc(const uint8_t* bytes, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint32_t>(bytes[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// Appends the Ogg pages of `stream` (one whole logical stream, as
// encodeVorbis writes it) to `out` under serial number `serial`.
void appendWithSerial(std::vector<uint8_t>& out, const std::vector<uint8_t>& stream, uint32_t serial) {
  for (size_t at = 0; at + 27 <= stream.size();) {
    // An Ogg page is a 27-byte header whose last byte counts the segments, a table of their sizes,
    // then the body. Three segments of 255, 255 and 10 make 27 + 3 + 520 = 550 bytes.
    size_t size = 27 + stream[at + 26];
    for (size_t i = 0; i < stream[at + 26]; ++i) size += stream[at + 27 + i];
    const size_t page = out.size();
    out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
               stream.begin() + static_cast<std::ptrdiff_t>(at + size));
    for (int i = 0; i < 4; ++i) {
      // The serial sits at bytes 14 to 17 and the checksum at 22 to 25, both little-endian. The
      // checksum covers the whole page with its own field zero, so it must be cleared and then
      // computed after the serial is in place.
      out[page + 14 + i] = static_cast<uint8_t>(serial >> (8 * i));
      out[page + 22 + i] = 0;
    }
    const uint32_t crc = oggCrc(&out[page], size);
    for (int i = 0; i < 4; ++i) out[page + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    at += size;
  }
}

}  // namespace

std::vector<uint8_t> encodeBacking(int bpm, int meter, int beats, int key, int serial) {
  // The track repeats every four measures: that cycle is encoded once and
  // chained as often as it fits, then the beats left over.
  const int cycle = 4 * meter;
  // 40 beats in 4/4 give two cycles of 16 and 8 beats left over, under serials base, base + 1 and
  // base + 2. With no beats the result is empty.
  const int cycles = beats / cycle, rest = beats % cycle;
  std::vector<uint8_t> out;
  const auto base = static_cast<uint32_t>(serial) << 16;
  if (cycles > 0) {
    // The serial given here is a placeholder that appendWithSerial replaces; each link of a chain
    // needs its own.
    const std::vector<uint8_t> link = encodeVorbis(synthesiseBacking(bpm, meter, 0, cycle, key), serial);
    for (int i = 0; i < cycles; ++i) appendWithSerial(out, link, base + static_cast<uint32_t>(i));
  }
  if (rest > 0) {
    std::vector<float> tail = synthesiseBacking(bpm, meter, cycles * cycle, rest, key);
    fadeEdges(tail, 0, tail.size());
    appendWithSerial(out, encodeVorbis(tail, serial), base + static_cast<uint32_t>(cycles));
  }
  return out;
}

std::vector<uint8_t> encodeVorbis(const std::vector<float>& samples, int serial, int rate) {
  std::vector<uint8_t> bytes;
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, 1, rate, 0.3f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);
  ogg_page page;
  ogg_packet packet;
  const auto append = [&bytes](const ogg_page& p) {
    bytes.insert(bytes.end(), p.header, p.header + p.header_len);
    bytes.insert(bytes.end(), p.body, p.body + p.body_len);
  };
  // The three header packets must come first, and the flush after them closes their page so that
  // audio starts on a fresh one.
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  while (ogg_stream_flush(&stream, &page) != 0) append(page);

  constexpr size_t kChunk = 4096;
  // Runs once past the last sample, so a zero count is still reported to the encoder; without it
  // the final blocks and the end-of-stream mark would not come out. Empty input goes straight to
  // that step.
  for (size_t at = 0;; at += kChunk) {
    const size_t count = at < samples.size() ? std::min(kChunk, samples.size() - at) : 0;
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      std::copy(samples.begin() + static_cast<std::ptrdiff_t>(at),
                samples.begin() + static_cast<std::ptrdiff_t>(at + count), buffer[0]);
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));  // 0: the end of the sound
    bool ended = false;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          append(page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    if (count == 0 || ended) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) append(page);
  // Released in the reverse order of setup, because the block and the analysis state refer to the
  // structures initialised before them.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return bytes;
}

bool parseSoundTable(const std::string& text, std::vector<SoundRow>& rows, std::string& message) {
  rows.clear();
  std::istringstream in(text);
  std::set<std::pair<std::string, int>> ids;
  bool header = true;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counts skipped lines too, so messages give the line's place in the text.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::istringstream fields(line);
    SoundRow row;
    std::string id;
    // The last field is read to the end of the line, so a recipe may contain spaces.
    if (!std::getline(fields, id, '\t') || !std::getline(fields, row.archive, '\t') ||
        !std::getline(fields, row.name, '\t') || !std::getline(fields, row.recipe) || row.name.empty() ||
        row.recipe.empty()) {
      message = "sound table line " + std::to_string(number) + ": expected id, archive, name and recipe";
      return false;
    }
    double value = 0.0;
    if (!parseNumber(id, value) || value != std::floor(value) || value > 65535.0) {
      message = "sound table line " + std::to_string(number) + ": bad id \"" + id + "\"";
      return false;
    }
    row.id = static_cast<int>(value);
    if (row.archive != "data" && row.archive != "sound") {
      message = "sound table line " + std::to_string(number) + ": unknown archive \"" + row.archive + "\"";
      return false;
    }
    // The key is the archive and id together, so the same id may appear once in each archive.
    if (!ids.insert({row.archive, row.id}).second) {
      message = "sound table line " + std::to_string(number) + ": id " + id + " repeated";
      return false;
    }
    rows.push_back(std::move(row));
  }
  return true;
}

bool makeSound(const SoundRow& row, std::vector<uint8_t>& bytes, std::string& message) {
  std::vector<float> samples;
  // On failure `bytes` keeps its former contents.
  if (!synthesiseSound(row.recipe, samples, message)) return false;
  bytes = encodeVorbis(samples, row.id);
  return true;
}

}  // namespace discgen
