/*
 * Builds a fixed-layout edit record from a line-based text description. Each keyword has an action
 * in one table: settings are written to the record at once, while events wait in maps, one per
 * stream, keyed by slot. Once every line is read, WriteStreams lays the maps end to end in the
 * event area and notes where each stream starts and how long it is. Events may therefore come in
 * any slot order, but tempo and signature lines must come in rising measure order. A failed build
 * leaves the record partly filled.
 */
#include "tools/kr1edit/Kr1EditText.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "game/app/GameTextConversion.h"
#include "game/app/Kr1EditRecord.h"
#include "tools/discgen/DescriptionLines.h"

namespace koru2::kr1edit {
namespace {

using Rec = Kr1EditRecord;

// The predecessor's script operations the streams use: the stage set is
// two (a stage reset, then the stage slot + 1).
constexpr int32_t kOpTime = 1;
constexpr int32_t kOpStageReset = 15;
constexpr int32_t kOpStage = 14;
constexpr int32_t kOpSinger = 29;
constexpr int32_t kOpMotion = 27;
constexpr int32_t kOpCamera = 31;
constexpr int32_t kOpFace = 30;
constexpr int32_t kOpNote = 6;
constexpr int32_t kNoteParameters = 7;
// Stays inside a signed 32-bit word, whose largest value is 2147483647.
constexpr int32_t kWordLimit = 2000000000;

using koru2::description::Words;

// The description being read: the settings go straight into the record,
// the events wait in their streams (by slot) until the end.
struct Builder {
  Rec& record;
  // A map sorts its events by slot, and WriteStreams relies on that order.
  std::map<int32_t, std::vector<int32_t>> streams[Rec::kStreams];
  // Change points written so far, which is also the index the next one takes.
  int32_t tempos = 0;
  int32_t signatures = 0;

  // An event's operation words at `slot` of stream k; false for a second
  // event there.
  bool Event(int32_t k, int32_t slot, std::vector<int32_t> words) {
    // emplace keeps the first event at a slot and reports false for a second, which fails the
    // line.
    return streams[k].emplace(slot, std::move(words)).second;
  }
  // Appends a change point to two parallel arrays of kMeasures words: the measures at `offset`,
  // the values right behind them. The third point (count 2) puts its measure at offset + 8 and its
  // value at offset + 4 * kMeasures + 8.
  bool Change(int32_t offset, int32_t& count, int32_t measure, int32_t value) {
    if (count >= Rec::kMeasures) return false;
    // Measures must rise strictly: after measure 8, another 8 or a 5 fails and 9 passes.
    if (count > 0 && measure <= record.Word(offset + 4 * (count - 1))) return false;
    record.SetWord(offset + 4 * count, measure);
    record.SetWord(offset + 4 * Rec::kMeasures + 4 * count, value);
    ++count;
    // A -1 follows the last measure, and the next change point overwrites it. A full list gets
    // none, because that word would already be the first value.
    if (count < Rec::kMeasures) record.SetWord(offset + 4 * count, -1);
    return true;
  }
};

// Converts the text to the game's encoding and back, and accepts it only if the result equals the
// input. A character that does not survive the trip thus fails the line instead of being stored
// altered. Empty text fails too.
bool Text(Words& w, Rec& record, int32_t offset, int32_t lengthOffset) {
  const std::string utf8 = w.Rest();
  char game[256] = {};
  ui::Utf8ToGameText(game, Rec::kTextBytes, utf8.c_str());
  char back[1024] = {};
  ui::GameTextToUtf8(back, sizeof back, game);
  const size_t length = std::strlen(game);
  if (utf8.empty() || utf8 != back || length > static_cast<size_t>(Rec::kTextBytes)) return false;
  // Clears the whole field so that nothing of a longer earlier text stays behind a shorter one.
  // Text of exactly kTextBytes leaves no zero byte at the end, so readers need the length word.
  std::memset(record.bytes + offset, 0, Rec::kTextBytes);
  std::memcpy(record.bytes + offset, game, length);
  record.SetWord(lengthOffset, static_cast<int32_t>(length));
  return true;
}

bool Slot(Words& w, int32_t& slot) { return w.Int(slot, 0, Rec::kSlots - 1); }

using LineAction = std::function<bool(Words&, Builder&)>;

// The table is built on the first call and shared afterwards. An action checks all its words, and
// that none are left over, before it changes the record or a stream, so a rejected line leaves no
// trace of itself.
const std::map<std::string, LineAction>& Actions() {
  static const std::map<std::string, LineAction> actions{
      {"length",
       [](Words& w, Builder& b) {
         int32_t m = 0;
         // kMeasures itself is allowed here because this is a count; lines that name a measure
         // stop at kMeasures - 1.
         if (!w.Int(m, 0, Rec::kMeasures) || !w.Done()) return false;
         b.record.SetWord(Rec::kSongLength, m);
         return true;
       }},
      {"module",
       [](Words& w, Builder& b) {
         int32_t index = 0;
         if (!w.Int(index, 0, 255) || !w.Done()) return false;
         b.record.SetWord(Rec::kModule, index);
         return true;
       }},
      {"stage-slot",
       [](Words& w, Builder& b) {
         int32_t i = 0, id = 0;
         if (!w.Int(i, 0, Rec::kStageSlots - 1) || !w.Int(id, -1, 999) || !w.Done()) return false;
         b.record.SetWord(Rec::kStageSlotIds + 4 * i, id);
         return true;
       }},
      {"motion-slot",
       [](Words& w, Builder& b) {
         int32_t i = 0, id = 0;
         // An id of -1 empties the slot, the same value the defaults give every motion slot but
         // the first.
         if (!w.Int(i, 0, Rec::kMotionSlots - 1) || !w.Int(id, -1, 999) || !w.Done()) return false;
         b.record.SetWord(Rec::kMotionSlotIds + 4 * i, id);
         return true;
       }},
      {"hit-sound",
       [](Words& w, Builder& b) {
         int32_t set = 0;
         if (!w.Int(set, 0, 42) || !w.Done()) return false;
         b.record.SetWord(Rec::kHitSoundSet, set);
         return true;
       }},
      {"title", [](Words& w, Builder& b) { return Text(w, b.record, Rec::kTitle, Rec::kTitleLength); }},
      {"subtitle", [](Words& w, Builder& b) { return Text(w, b.record, Rec::kSubtitle, Rec::kSubtitleLength); }},
      {"music-offset",
       [](Words& w, Builder& b) {
         float seconds = 0;
         if (!w.Float(seconds) || !w.Done()) return false;
         // Stores the float's four bytes as they are, with no conversion to an integer.
         std::memcpy(b.record.bytes + Rec::kMusicOffset, &seconds, 4);
         return true;
       }},
      {"tempo",
       [](Words& w, Builder& b) {
         int32_t m = 0, bpm = 0;
         return w.Int(m, 0, Rec::kMeasures - 1) && w.Int(bpm, 1, 999) && w.Done() &&
                b.Change(Rec::kTempoMeasures, b.tempos, m, bpm);
       }},
      {"signature",
       [](Words& w, Builder& b) {
         int32_t m = 0, index = 0;
         return w.Int(m, 0, Rec::kMeasures - 1) && w.Int(index, 0, 3) && w.Done() &&
                b.Change(Rec::kSignatureMeasures, b.signatures, m, index);
       }},
      {"mark",
       [](Words& w, Builder& b) {
         int32_t m = 0, colour = 0;
         if (!w.Int(m, 0, Rec::kMeasures - 1) || !w.Int(colour, 0, 6) || !w.Done()) return false;
         // Marks take one byte a measure, so the measure is added to the offset without the factor
         // 4 used for words.
         b.record.bytes[Rec::kMeasureFlags + m] = static_cast<uint8_t>(colour);
         return true;
       }},
      {"stage",
       [](Words& w, Builder& b) {
         int32_t slot = 0, stageSlot = 0;
         // Both operations go in as one event, so they share a single TIME record. Stage slot 3
         // becomes the words 15, -1, 14, 4.
         return Slot(w, slot) && w.Int(stageSlot, 0, Rec::kStageSlots - 1) && w.Done() &&
                b.Event(Rec::kStageSets, slot, {kOpStageReset, -1, kOpStage, stageSlot + 1});
       }},
      {"singer",
       [](Words& w, Builder& b) {
         int32_t slot = 0, on = 0;
         return Slot(w, slot) && w.Int(on, 0, 1) && w.Done() && b.Event(Rec::kSingerOn, slot, {kOpSinger, on});
       }},
      {"motion",
       [](Words& w, Builder& b) {
         int32_t slot = 0, motion = 0, speed = 0;
         return Slot(w, slot) && w.Int(motion, 0, Rec::kMotionSlots - 1) && w.Int(speed, 0, kWordLimit) && w.Done() &&
                b.Event(Rec::kMotions, slot, {kOpMotion, motion, speed});
       }},
      {"camera",
       [](Words& w, Builder& b) {
         int32_t slot = 0;
         std::vector<int32_t> words{kOpCamera};
         if (!Slot(w, slot)) return false;
         // The duration, nine values for the start key and nine for the end key make 19, so the
         // event is 20 words with its opcode.
         for (int32_t i = 0; i < 19; ++i) {
           int32_t value = 0;
           if (!w.Int(value, -kWordLimit, kWordLimit)) return false;
           words.push_back(value);
         }
         return w.Done() && b.Event(Rec::kCameras, slot, std::move(words));
       }},
      {"face",
       [](Words& w, Builder& b) {
         int32_t slot = 0, expression = 0, mouth = 0;
         return Slot(w, slot) && w.Int(expression, 0, 14) && w.Int(mouth, 0, 7) && w.Done() &&
                b.Event(Rec::kFaces, slot, {kOpFace, expression, mouth});
       }},
      {"note",
       [](Words& w, Builder& b) {
         int32_t slot = 0, type = 0, x = 0, y = 0, angle = 0;
         if (!Slot(w, slot) || !w.Int(type, 0, 11) || !w.Int(x, -kWordLimit, kWordLimit) ||
             !w.Int(y, -kWordLimit, kWordLimit) || !w.Int(angle, -kWordLimit, kWordLimit) || !w.Done())
           return false;
         std::vector<int32_t> words{kOpNote, type, x, y, angle};
         // The line gives four of the seven parameters and the rest are filled with 0: a note of
         // type 3 becomes 6, 3, x, y, angle, 0, 0, 0.
         words.resize(1 + kNoteParameters, 0);
         return b.Event(Rec::kNotes, slot, std::move(words));
       }},
  };
  return actions;
}

// The streams one after another from the event area's first word.
bool WriteStreams(Builder& b, std::string& message) {
  // Counts words, not bytes, and runs on through all streams, so each one begins where the
  // previous one ended.
  int32_t next = 0;
  for (int32_t k = 0; k < Rec::kStreams; ++k) {
    const int32_t start = next;
    for (const auto& [slot, words] : b.streams[k]) {
      // The 2 stands for the TIME opcode and its slot: a note needs 2 + 8 = 10 words. The test
      // comes before the event's first write, so no word lands beyond the area.
      if (next + 2 + static_cast<int32_t>(words.size()) > Rec::kEventWords) {
        message = "the events do not fit the predecessor's event area";
        return false;
      }
      b.record.SetWord(4 * next++, kOpTime);
      b.record.SetWord(4 * next++, slot);
      for (const int32_t word : words) b.record.SetWord(4 * next++, word);
    }
    // Start and length are in words, and the length includes the TIME records: two notes beginning
    // at word 6 give start 6 and length 20. An empty stream gets length 0 and the same start as
    // the stream after it.
    b.record.SetWord(Rec::kStreamStarts + 4 * k, start);
    b.record.SetWord(Rec::kStreamLengths + 4 * k, next - start);
  }
  return true;
}

}  // namespace

// The order matters: defaults first, then the lines that override them, then the streams, which
// can only be placed once every event is known.
bool BuildKr1EditFromText(const std::string& text, Kr1EditRecord& record, std::string& message) {
  record.Reset();
  for (int32_t k = 0; k < Rec::kStreams; ++k) record.SetWord(Rec::kStreamPointers + 4 * k, 0);
  // The defaults leave the last seven motion slots 0; a file names them.
  for (int32_t i = 1; i < Rec::kMotionSlots; ++i) record.SetWord(Rec::kMotionSlotIds + 4 * i, -1);
  Builder builder{record, {}, 0, 0};
  if (!koru2::description::ReadLines(text, Actions(), builder,
                                     "a value is missing, malformed or out of range, or repeats its slot", message))
    return false;
  return WriteStreams(builder, message);
}

}  // namespace koru2::kr1edit
