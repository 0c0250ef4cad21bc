// The generated memory stick's extra content: packages (KruDlcPackage.h)
// written from the readable files of data/extra/, and broken packages for
// the tests of the game's failure paths.
//
// data/extra/D<nnn>.txt is music track nnn (category "D"): lines
// "name<TAB>text" (at most 36 bytes of printable ASCII), "value2<TAB>number"
// (an edit takes it as the song's length in measures) and
// "music<TAB>recipe" (KruSoundSynth.h), and, for a song an edit can use
// with its own tempo map, both "tempos<TAB>pairs" and
// "signatures<TAB>pairs": 1 to 10 pairs of a start measure (0 first,
// ascending, below 600) and a tempo (BPM) or a signature index (0 to 3);
// '#' lines and empty lines are skipped. Its package: the check "D\n<n>",
// the name, value 2, the item header, the music as one Ogg Vorbis stream
// (group 0), and with the maps the tempo text (group 1) and the signature
// text (group 2), each 10 pairs one cell a line, unused pairs starting at
// measure -1.
#pragma once

#include <string>
#include <vector>

#include "tools/discgen/KruDlcPackage.h"

namespace discgen {

struct ExtraTrack {
  int number = 0;
  std::string name;
  std::string value2;      // a decimal number, as written
  std::string music;       // a sound recipe
  std::string tempos;      // pairs of start measure and BPM, as written; empty: none
  std::string signatures;  // pairs of start measure and signature index
};

// A track file's fields. False with a message naming the line for an
// unknown or repeated field, a missing one, a name too long or not
// printable ASCII, or a value that is not a number.
bool parseExtraTrack(const std::string& text, ExtraTrack& track, std::string& message);

// The entries of a track's package (the music synthesised and encoded).
bool makeExtraTrackEntries(const ExtraTrack& track, std::vector<DlcEntry>& entries, std::string& message);

// Every package of data/extra/ of `dataDir` under the memory-stick root
// `msRoot`. False with a message naming the file that cannot be read,
// parsed or written.
bool writeExtraContent(const std::string& msRoot, const std::string& dataDir, std::string& message);

// How a broken package fails.
enum class DlcBreak {
  kWrongCheck,       // the check names the next category's letter
  kShortHeader,      // a header of 3 groups in 3 bytes
  kOversizedHeader,  // a header of 21 groups
};

// Item `number` of `category` (1 to 11: a category with a header) broken
// as `kind`, otherwise well formed: name "broken", values "1", one file.
bool writeBrokenDlcPackage(const std::string& msRoot, int category, int number, DlcBreak kind, std::string& message);

}  // namespace discgen
