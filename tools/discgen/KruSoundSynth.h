// The generated disc's sounds: simple synthesised tones, chords, plucks, noise
// bursts and a short tune, described one a line in data/sounds.tsv, and the
// songs' backing tracks (made from data/scripts/charts.tsv), all
// encoded as Ogg Vorbis (44.1 kHz mono). The same description gives the
// same bytes on every run: the synthesis has no randomness of its own and
// every stream has a fixed serial number.
//
// A recipe is one of:
//   tone HZ SECONDS            a sine tone
//   sweep HZ HZ SECONDS        a sine gliding from one pitch to the other
//   chord HZ+HZ[+HZ...] SECONDS
//   pluck HZ[+HZ...] SECONDS   sines struck together and dying away over
//                              the length (the play's hit sounds)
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

// Beats [firstBeat, firstBeat + beats) of a song's backing track at `bpm`,
// `meter` beats a measure (3 or 4), in the major key `key` semitones above
// C; beat b starts at sample round(b x 60 / bpm x 44,100) of the returned
// ones. Every beat has a drum (a kick on the first beat of the measure, and
// on the third of four; a snare on the others; a closed hat on each half
// beat), a bass note on the chord's root and a melody note of the chord,
// each ending within its beat; the chords go I, V, vi, IV, a measure each,
// so the track repeats every four measures. At or below 0.5 of full scale.
// The same arguments give the same samples.
std::vector<float> synthesiseBacking(int bpm, int meter, int firstBeat, int beats, int key);

// The backing track of `beats` beats as Ogg Vorbis: the four-measure cycle
// encoded once and chained (a logical stream a copy, serial numbers
// serial x 65,536 + n) as often as it fits, then the beats left over, faded
// out at the end. It decodes to the beats' samples, the cycle's length
// rounded to whole samples.
std::vector<uint8_t> encodeBacking(int bpm, int meter, int beats, int key, int serial);

// synthesiseSound then encodeVorbis with the row's id as the serial number.
bool makeSound(const SoundRow& row, std::vector<uint8_t>& bytes, std::string& message);

}  // namespace discgen
