// The generated disc's sounds: simple synthesised tones, chords, noise
// bursts and a short tune, described one a line in data/sounds.tsv and
// encoded as Ogg Vorbis (44.1 kHz mono). The same description gives the
// same bytes on every run: the synthesis has no randomness of its own and
// every stream has a fixed serial number.
//
// A recipe is one of:
//   tone HZ SECONDS            a sine tone
//   sweep HZ HZ SECONDS        a sine gliding from one pitch to the other
//   chord HZ+HZ[+HZ...] SECONDS
//   noise SECONDS              a burst of white noise (fixed sequence)
//   tune BPM NOTE:BEATS ...    notes like C5, F#4, Bb3, or R for a rest
// Every sound fades in and out over 5 ms so that it starts and ends without
// a click; the level stays at or below 0.5 of full scale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace discgen {

struct SoundRow {
  int id = 0;
  // "data" (the data archive) or "sound" (the sound archive, for streams).
  std::string archive;
  std::string name;
  std::string recipe;
};

// The rows of a sound table: a header line, then
// "id<TAB>archive<TAB>name<TAB>recipe"; empty lines and lines starting with
// '#' are skipped. False with a message naming the line for a malformed row,
// an unknown archive or an id repeated within one archive.
bool parseSoundTable(const std::string& text, std::vector<SoundRow>& rows, std::string& message);

// The samples of a recipe at 44.1 kHz. False with a message for a recipe
// that does not parse or is longer than 60 seconds.
bool synthesiseSound(const std::string& recipe, std::vector<float>& samples, std::string& message);

// The samples as an Ogg Vorbis file (mono, `rate` samples a second, 44.1 kHz
// unless given) whose stream has serial number `serial`.
std::vector<uint8_t> encodeVorbis(const std::vector<float>& samples, int serial, int rate = 44100);

// synthesiseSound then encodeVorbis with the row's id as the serial number.
bool makeSound(const SoundRow& row, std::vector<uint8_t>& bytes, std::string& message);

}  // namespace discgen
