#include "tests/game/play/ChartExpectation.h"

#include <algorithm>
#include <cmath>

#include "game/play/PvScript.h"

namespace play::testing {
namespace {

// A note instruction's words after the opcode.
constexpr int32_t kNoteKindWord = 0;
constexpr int32_t kNoteHoldWord = 1;
constexpr int32_t kNoteEndMarkerWord = 2;
constexpr int32_t kNoteFlyWord = 9;
constexpr int32_t kHoldKinds = 8;
constexpr int32_t kNoteKinds = 12;

// The scoring rules, typed from the game's description.
constexpr int32_t kPerfectScore = 500;
constexpr int32_t kBonusPerfectScore = 2 * kPerfectScore;
constexpr int32_t kPerfectGauge = 1;
constexpr int32_t kMissGauge = -10;
constexpr int32_t kGaugeStart = 127;
constexpr int32_t kGaugeTop = 255;
constexpr float kHoldTick = 0.06f;
constexpr int32_t kHoldTickStep = 10;
// A note that nobody pressed leaves the judge this far past its due time.
constexpr double kPassSeconds = 0.13;
constexpr int32_t kPoints[4][6] = {{50, 200, 1000, 1500, 2500, 3000},
                                   {50, 300, 1500, 2500, 3500, 5000},
                                   {50, 400, 2500, 3500, 6000, 12000},
                                   {50, 500, 3500, 5500, 7500, 20000}};

int32_t ComboTerm(int32_t combo) { return 50 * std::min(combo / 10, 5); }

int32_t BonusReward(int32_t percent) {
  if (percent == 100) return 50000;
  if (percent >= 90) return 40000;
  if (percent >= 85) return 15000;
  if (percent >= 80) return 10000;
  return 0;
}

int32_t Points(int32_t difficulty, int32_t rank, int32_t level) {
  if (difficulty < 0 || difficulty > 3 || rank < 0 || rank > 5) return 0;
  const double p = kPoints[difficulty][rank];
  return static_cast<int32_t>(p + p * (0.1 * level - static_cast<double>(0.1f)));
}

// The first frame whose script clock has reached `seconds`.
int32_t FrameReaching(double seconds, const ChartTiming& timing) {
  const auto ns = static_cast<int64_t>(std::llround(seconds * 1e9));
  return static_cast<int32_t>((ns + timing.frameNs - 1) / timing.frameNs);
}

// The frame nearest a music time.
int32_t NearestFrame(double seconds, const ChartTiming& timing) {
  return static_cast<int32_t>(std::floor(seconds / timing.frameSeconds + 0.5));
}

void ReadNotes(const std::vector<int32_t>& words, int32_t difficulty, const ChartTiming& timing,
               ChartExpectation& out) {
  double time = 0.0;
  double fly = 1.0;
  bool endMarkers = false;
  const auto count = static_cast<int32_t>(words.size());
  for (int32_t at = 0; at < count;) {
    const int32_t op = words[at];
    if (!IsPvOpcode(op) || op == kOpEnd || op == kOpFinish) break;
    const int32_t params = PvParamCount(op, true);
    if (at + 1 + params > count) break;
    const int32_t* p = words.data() + at + 1;
    if (op == kOpTime) {
      time = p[0] * 0.00001;
      endMarkers = false;
    } else if (op == kOpTempo && p[0] > 0) {
      fly = 60.0 / p[0] * (p[1] + 1);
    } else if (op == kOpNote) {
      const int32_t instruction = out.noteInstructions++;
      const int32_t kind = p[kNoteKindWord];
      if (kind >= 0 && kind < kNoteKinds) {
        if (p[kNoteEndMarkerWord] == 1) endMarkers = true;
        if (p[kNoteFlyWord] > 0) fly = p[kNoteFlyWord] * 0.001;
        const double hold = kind >= kHoldKinds && p[kNoteHoldWord] > 0 ? p[kNoteHoldWord] * 0.00001 : 0.0;
        out.notes.push_back({instruction, kind, time + fly, hold, endMarkers});
        if (!endMarkers) ++out.pressedNotes;
        if (!endMarkers && kind >= kHoldKinds) ++out.holds;
      }
    } else if (op == kOpBonusSection && p[0] == difficulty) {
      if (p[1] == kBonusStart) out.bonusStartFrame = FrameReaching(time, timing);
      if (p[1] == kBonusEnd) out.bonusEndFrame = FrameReaching(time, timing);
    }
    at += 1 + params;
  }
}

class Tally {
 public:
  explicit Tally(const ChartExpectation& chart) : chart_(chart) {}

  bool InBonus(int32_t frame) const {
    return chart_.bonusStartFrame >= 0 && frame >= chart_.bonusStartFrame &&
           (chart_.bonusEndFrame < 0 || frame < chart_.bonusEndFrame);
  }

  // A grade-0 judgement at `frame`: combo, score and gauge.
  void Perfect(int32_t frame, PerfectRun& run) {
    ++combo_;
    const int32_t term = ComboTerm(combo_);
    run.comboBonus += term;
    if (InBonus(frame)) {
      run.score += kBonusPerfectScore + term;
      ++run.bonusNotes;
    } else {
      run.score += kPerfectScore + term;
      run.gauge = std::min(run.gauge + kPerfectGauge, kGaugeTop);
    }
    ++run.judgements;
  }

 private:
  const ChartExpectation& chart_;
  int32_t combo_ = 0;
};

void ExpectPerfect(ChartExpectation& chart, int32_t difficulty, int32_t level, const ChartTiming& timing) {
  PerfectRun& run = chart.perfect;
  run.gauge = kGaugeStart;
  Tally tally(chart);
  for (const ChartNote& note : chart.notes) {
    if (note.endMarker) continue;
    const int32_t press = NearestFrame(note.due, timing);
    tally.Perfect(press, run);
    if (note.kind < kHoldKinds) continue;
    // The hold runs from its press frame up to the frame before its
    // release; its tick timer starts at 0 and ticks every 0.06 s.
    const int32_t release = std::max(press + 1, NearestFrame(note.due + note.holdSeconds, timing));
    float timer = 0.0f;
    int32_t pending = 0;
    for (int32_t frame = press; frame < release; ++frame) {
      timer += timing.frameSeconds;
      while (timer >= kHoldTick) {
        timer -= kHoldTick;
        if (tally.InBonus(frame) && pending == 0) pending = 2 * kPerfectScore;
        pending += kHoldTickStep;
      }
    }
    tally.Perfect(release, run);
    // In a bonus section the pending bonus began at twice the grade's
    // score, of which the released note already counted once.
    if (tally.InBonus(release) && pending != 0) pending -= kPerfectScore;
    run.score += pending;
    run.holdBonus += pending;
  }
  if (chart.bonusStartFrame >= 0 && chart.bonusEndFrame >= 0) {
    run.bonusReward = BonusReward(run.bonusNotes > 0 ? 100 : 0);
    run.score += run.bonusReward;
  }
  // Every judgement a grade 0: rank 5 when the combo spans the note count
  // (every note instruction), else by the share of hits.
  const int32_t notes = chart.noteInstructions;
  const float hits = static_cast<float>(run.judgements);
  if (run.judgements == notes) {
    run.rank = 5;
  } else {
    run.rank = hits >= 0.97f * notes ? 4 : hits >= 0.95f * notes ? 3 : hits >= 0.85f * notes ? 2 : 1;
  }
  run.points = Points(difficulty, run.rank, level);
}

void ExpectAllMiss(ChartExpectation& chart, int32_t difficulty, int32_t level, const ChartTiming& timing) {
  MissRun& run = chart.allMiss;
  run.gauge = kGaugeStart;
  Tally tally(chart);
  for (size_t index = 0; index < chart.notes.size(); ++index) {
    const ChartNote& note = chart.notes[index];
    if (note.endMarker) continue;
    const bool bonus = tally.InBonus(FrameReaching(note.due + kPassSeconds, timing));
    // A missed hold costs its tail too: a second miss, counted only while
    // the gauge stays above 0.
    const int32_t penalties = note.kind >= kHoldKinds ? 2 : 1;
    for (int32_t penalty = 0; penalty < penalties; ++penalty) {
      if (!bonus) run.gauge += kMissGauge;
      if (penalty == 0 || run.gauge > 0) ++run.misses;
    }
    run.gaugeTrail.push_back(run.gauge);
    if (run.gauge <= 0) {
      run.failingNote = static_cast<int32_t>(index);
      break;
    }
  }
  run.rank = run.failingNote >= 0 ? 0 : 1;
  run.points = Points(difficulty, run.rank, level);
}

}  // namespace

ChartExpectation ExpectChart(const std::vector<int32_t>& words, int32_t difficulty, int32_t level,
                             const ChartTiming& timing) {
  ChartExpectation chart;
  ReadNotes(words, difficulty, timing, chart);
  ExpectPerfect(chart, difficulty, level, timing);
  ExpectAllMiss(chart, difficulty, level, timing);
  return chart;
}

}  // namespace play::testing
