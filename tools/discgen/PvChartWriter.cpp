/*
 * Turns a song's chart row into the text of a playable script for one difficulty. The notes are
 * planned first, because the header states their number. Separate passes then add the opening, the
 * phrases, the lyrics, the bonus section and the notes to a shared timeline that sorts lines by
 * time. Positions are counted in half beats from the song's start and become seconds when a line
 * is added. Choices that look varied are arithmetic on measure, phrase and note numbers, so the
 * same row gives the same text.
 */
#include "tools/discgen/PvChartWriter.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace koru2::discgen {
namespace {

constexpr const char* kDifficultyNames[4] = {"easy", "normal", "hard", "extreme"};
constexpr const char* kFaceNames[4] = {"triangle", "circle", "cross", "square"};
constexpr const char* kDirectionNames[4] = {"up", "right", "down", "left"};
constexpr int kFlightBeats = 4;
constexpr int kPhraseMeasures = 4;
// Two empty measures leave room for the first note's flight: in 4/4 it is due at half beat 16 and
// added at 8, in 3/4 due at 12 and added at 4.
constexpr int kFirstMeasure = 2;
constexpr int kOutroMeasures = 2;
constexpr int kLyricLines = 14;
constexpr int kExpressions[5] = {0, 2, 3, 4, 7};
constexpr int kWaves[4] = {2, 1, -1, 2};
constexpr int kRows[3] = {70, 130, 190};

// One note of the chart, in half beats from the song's start.
struct PlannedNote {
  int halfBeat;
  int kind;           // 0-3 single, 4-7 double, 8-11 hold
  int holdHalfBeats;  // holds only
};

// The script's lines by time, in 10-microsecond units as the compiler
// stores it, in the order written at each time.
class ScriptLines {
 public:
  explicit ScriptLines(double beatSeconds) : beatSeconds_(beatSeconds) {}
  void At(int halfBeats, const std::string& line) {
    // Rounding to whole units makes lines of the same half beat share a key. At 120 beats a minute
    // half beat 16 is 4 s, stored as 400000. The map sorts the times, so the passes need not run
    // in time order.
    lines_[std::llround(halfBeats * beatSeconds_ * 0.5 * 100000.0)].push_back(line);
  }
  std::string Text() const {
    std::string text;
    char time[40];
    for (const auto& [units, lines] : lines_) {
      // The fraction is padded to five digits: 412500 prints as 4.12500. Times must not be
      // negative, or both parts would carry a sign.
      std::snprintf(time, sizeof(time), "\ntime %lld.%05lld\n", units / 100000, units % 100000);
      text += time;
      for (const std::string& line : lines) text += line + "\n";
    }
    return text;
  }

 private:
  double beatSeconds_;
  std::map<long long, std::vector<std::string>> lines_;
};

template <typename... Args>
std::string Format(const char* format, Args... args) {
  // A result longer than 199 characters is cut.
  char line[200];
  std::snprintf(line, sizeof(line), format, args...);
  return line;
}

// The notes of one difficulty in time order.
std::vector<PlannedNote> PlanNotes(const SongChart& chart, int difficulty) {
  std::vector<PlannedNote> notes;
  // Whole measures only, less the outro: 128 beats in 4/4 are 32 measures, so notes fill measures
  // 2 to 29.
  const int last = chart.beats / chart.meter - kOutroMeasures;
  for (int m = kFirstMeasure; m < last; ++m) {
    const int inPhrase = (m - kFirstMeasure) % kPhraseMeasures;
    const int start = 2 * m * chart.meter;
    if (inPhrase == 2) {
      // A hold over all but the measure's last beat: the next note comes a
      // beat after its release.
      notes.push_back({start, 8 + (m / kPhraseMeasures) % 4, 2 * (chart.meter - 1)});
      continue;
    }
    for (int beat = 0; beat < chart.meter; ++beat) {
      // Easy keeps beats 0 and 2 in 4/4, but just the first beat in 3/4 and in a phrase's last
      // measure.
      if (difficulty == 0 && (beat % 2 != 0 || (chart.meter == 3 && beat > 0) || (inPhrase == 3 && beat > 0))) continue;
      // Normal rests on the last beat of each phrase.
      if (difficulty == 1 && inPhrase == 3 && beat == chart.meter - 1) continue;
      const bool twoButtons = beat == 0 && (inPhrase == 1 || (difficulty == 3 && inPhrase == 3));
      // A double takes each pair in turn, phrase by phrase.
      const int button = twoButtons ? (m / kPhraseMeasures + inPhrase) % 4
                                    : (m * 3 + beat + (beat == 1 ? m : 0) + m / kPhraseMeasures) % 4;
      notes.push_back({start + 2 * beat, (twoButtons ? 4 : 0) + button, 0});
      // Hold measures never get here, so on hard the even measures left are the first of each
      // phrase. Extreme adds a half beat after beat 1, and in 4/4 after beat 3 too unless the
      // phrase ends there.
      const bool halfBeat = (difficulty == 2 && m % 2 == 0 && beat == 1) ||
                            (difficulty == 3 && (beat == 1 || (chart.meter == 4 && beat == 3 && inPhrase != 3)));
      // The extra note takes the button two places on, such as square after circle, so it never
      // repeats the note before it. Pushing it straight after its beat keeps the list in time
      // order.
      if (halfBeat) notes.push_back({start + 2 * beat + 1, (button + 2) % 4, 0});
    }
  }
  return notes;
}

// The remainder picks the pair and the range picks the form: 1 is "circle", 5 "right+circle" and 9
// "hold right/circle".
std::string NoteName(int kind) {
  const int pair = kind % 4;
  if (kind >= 8) return std::string("hold ") + kDirectionNames[pair] + "/" + kFaceNames[pair];
  if (kind >= 4) return std::string(kDirectionNames[pair]) + "+" + kFaceNames[pair];
  return kFaceNames[pair];
}

void AddOpening(ScriptLines& script, const SongChart& chart) {
  const bool duet = chart.singers == 2;
  script.At(0, "# Opening: the 3D stage, the song camera, the singers");
  for (const char* line : {"stage 1", "camera_animation 0 1"}) script.At(0, line);
  for (int s = 0; s < chart.singers; ++s) {
    script.At(0, Format("singer_visible %d 1", s));
    script.At(0, Format("singer_shadow %d 1", s));
    script.At(0, Format("singer_position %d %s 0 0", s, !duet ? "0" : s == 0 ? "-3.2" : "3.2"));
    script.At(0, Format("singer_angle %d %d", s, !duet ? 0 : s == 0 ? 10 : -10));
    script.At(0, Format("singer_motion %d 0 0", s));
    script.At(0, Format("expression %d 0", s));
    script.At(0, Format("eyes %d 1 1", s));
    script.At(0, Format("blink %d 0 0.15", s));
  }
  for (const char* line : {"hands 0 0", "hands 1 0"}) script.At(0, line);
  script.At(0, Format("tempo %d %d", chart.bpm, kFlightBeats - 1));
  // Comes after the set-up because lines of one time keep the order they were added in.
  script.At(0, "music_start");
}

// Each phrase's camera cut, motions and expressions; the picture stage of
// every fourth phrase is hidden at the next.
void AddPhrases(ScriptLines& script, const SongChart& chart, int last) {
  int phrase = 0;
  for (int m = kFirstMeasure; m <= last; m += kPhraseMeasures, ++phrase) {
    const int at = 2 * m * chart.meter;
    if (phrase % 4 == 0 && phrase > 0) {
      script.At(at, "picture_hide 0");
      script.At(at, "stage 1");
    }
    // A phrase that does not fit whole before `last` becomes the outro. With last = 30 phrases
    // start at 2, 6 and so on to 26, and the outro at 30; with last = 28 the outro starts at 26.
    if (m + kPhraseMeasures > last) {
      // The outro: back to the opening's motion and face.
      if (phrase % 4 == 3) {
        script.At(at, "picture_hide 0");
        script.At(at, "stage 1");
      }
      for (int s = 0; s < chart.singers; ++s) {
        script.At(at, Format("singer_motion %d 0 20", s));
        script.At(at, Format("expression %d 0", s));
      }
      script.At(at, "camera_animation 0 1");
      return;
    }
    switch (phrase % 4) {
      case 0:
      case 2:
        // The opening has already started this camera for phrase 0.
        if (phrase > 0) script.At(at, "camera_animation 0 1");
        break;
      case 1:
        script.At(at, "# a fixed camera");
        // One singer gets two views in turn: phrases 1 and 9 use the first, phrase 5 the second.
        script.At(at, chart.singers == 2 ? "fixed_camera 0 8 20 0 4 0"
                      : phrase % 8 == 1  ? "fixed_camera 6 7.2 16 0 4.8 0"
                                         : "fixed_camera -8 6 18 0 4 0");
        break;
      case 3:
        script.At(at, "# the picture stage fades in");
        script.At(at, "stage 2");
        script.At(at, "picture_fade_in 2 0.5");
        break;
    }
    for (int s = 0; s < chart.singers; ++s) {
      // The second singer is two motions ahead, so a duet never shares one: phrase 0 gives 1 and
      // 3.
      const int motion = (phrase + 1 + 2 * s) % 5;
      script.At(at, Format("motion_anchor %d %d", s, motion));
      script.At(at, Format("singer_motion %d %d 10", s, motion));
      script.At(at, Format("expression %d %d", s, kExpressions[(phrase + 1 + s) % 5]));
      script.At(at, Format("look_at_camera %d %d 0.5", s, phrase % 2));
      script.At(at, Format("face_part %d 0 %d", s, phrase % 2));
      script.At(at, Format("eye_shape %d %d 0.5 0.5", s, phrase % 3));
    }
  }
}

void AddLyrics(ScriptLines& script, const SongChart& chart, int last) {
  int line = 0;
  for (int m = kFirstMeasure; m < last; m += 2, ++line) {
    const int at = 2 * m * chart.meter;
    // Lines are numbered from 1 and start again after 14; number 0 is kept for the call after the
    // loop. In a duet the mouth lines alternate between the singers.
    script.At(at, Format("lyric %d", line % kLyricLines + 1));
    script.At(at, Format("mouth %d 1 0 0.2", line % chart.singers));
  }
  script.At(2 * last * chart.meter, "lyric 0");
}

// The bonus section: the phrase three fifths of the way through the notes.
void AddBonus(ScriptLines& script, const SongChart& chart, int difficulty, int last) {
  const int phrases = (last - kFirstMeasure) / kPhraseMeasures;
  // The division comes before the last multiplication, so the section starts on a phrase boundary.
  // With last = 30 there are 7 phrases, 7 * 3 / 5 is 4, and the section starts at measure 18.
  const int first = kFirstMeasure + phrases * 3 / 5 * kPhraseMeasures;
  const int start = 2 * first * chart.meter;
  const int end = start + 2 * kPhraseMeasures * chart.meter;
  script.At(start, Format("# bonus section of difficulty %d, an effect behind the singer", difficulty));
  script.At(start, Format("bonus_section %d 1", difficulty));
  script.At(start, "effect -1 1 0 4 -4 1");
  script.At(end, Format("bonus_section %d 3", difficulty));
  script.At(end, "effect_hide 1");
}

void AddNotes(ScriptLines& script, const std::vector<PlannedNote>& notes, double beatSeconds) {
  const double fly = kFlightBeats * beatSeconds;
  for (size_t i = 0; i < notes.size(); ++i) {
    const PlannedNote& note = notes[i];
    // Notes run through six columns, x = 80 to 400, then move to the next of three rows, so places
    // repeat after 18 notes.
    const int x = 80 + 64 * static_cast<int>(i % 6);
    const int y = kRows[(i / 6) % 3];
    // The cast comes before the subtraction because i is unsigned; angles run from -180 to 135 in
    // steps of 45.
    const int angle = static_cast<int>(i * 45 % 360) - 180;
    const int wave = kWaves[i % 4];
    const double hold = note.holdHalfBeats * beatSeconds * 0.5;
    // Twice the flight's beats, as positions are half beats.
    const int at = note.halfBeat - 2 * kFlightBeats;
    const double due = note.halfBeat * beatSeconds * 0.5;
    std::string comment = "  # " + NoteName(note.kind);
    if (note.kind >= 8) comment += Format(", held %.3f s, due %.3f", hold, due);
    script.At(at,
              Format("note %d %.5f 0 %d %d %d %d 240 0.5 %.5f 0", note.kind, hold, x, y, angle, wave, fly) + comment);
    // The end is a second note at the same place with the same flight, added later by the hold's
    // length so that it falls due at the release. In 4/4 a hold due at half beat 32 is added at
    // 24; its end is added at 30 and due at 38.
    if (note.kind >= 8)
      script.At(at + note.holdHalfBeats,
                Format("note %d 0 1 %d %d %d %d 240 0.5 %.5f 0  # end of the hold", note.kind, x, y, angle, wave, fly));
  }
}

}  // namespace

std::string WriteChartScript(const SongChart& chart, int difficulty) {
  // The tempo and the meter are divisors and must not be zero; the difficulty must be 0 to 3 to
  // index the names.
  const double beatSeconds = 60.0 / chart.bpm;
  const int last = chart.beats / chart.meter - kOutroMeasures;
  const std::vector<PlannedNote> notes = PlanNotes(chart, difficulty);
  int holds = 0;
  for (const PlannedNote& note : notes) holds += note.kind >= 8 ? 1 : 0;

  std::string text = Format("# %s (%s), difficulty %d (%s): %s, %d beats a minute in %d/4.\n", chart.title.c_str(),
                            chart.name.c_str(), difficulty, kDifficultyNames[difficulty],
                            chart.singers == 2 ? "two singers" : "one singer", chart.bpm, chart.meter);
  text += Format("# %d notes and %d hold ends; %.1f s. Each note is due on a beat or a half beat\n",
                 static_cast<int>(notes.size()), holds, chart.Seconds());
  text += Format("# of the backing track and is added %d beats (its flight) before.\n", kFlightBeats);
  text += "# Written by tools/discgen/PvChartWriter from this chart's row of charts.tsv: edit\n";
  text += "# the row or the writer, then KORU2_UPDATE_CHARTS=1 discgen_tests rewrites the file.\n";

  ScriptLines script(beatSeconds);
  // The order of these calls decides the order of lines that share a time: at a phrase's start its
  // camera and motions precede the lyric, and notes come last.
  AddOpening(script, chart);
  AddPhrases(script, chart, last);
  AddLyrics(script, chart, last);
  AddBonus(script, chart, difficulty, last);
  AddNotes(script, notes, beatSeconds);
  script.At(2 * chart.beats, "# the song ends");
  script.At(2 * chart.beats, "finish");
  script.At(2 * chart.beats, "end");
  return text + script.Text();
}

}  // namespace koru2::discgen
