// An edit of the predecessor title made into this game's edit: its
// settings word by word, then its six event streams slot by slot through
// the edit's own writers. The predecessor had one singer, 200 measures and
// 1,600 slots; the file's words are trusted for nothing: a value the edit
// cannot hold is mapped to its default or the event dropped, and the
// chart's check runs over the result.
#include <cstring>
#include <iterator>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/CKruEditData.h"
#include "game/app/Kr1EditRecord.h"
#include "game/app/save/CKr1SystemRecord.h"

namespace {

using Rec = Kr1EditRecord;

constexpr int32_t kHitSoundSets = 43;
// Stage ids from here were the predecessor's own: the first slot holding
// one gets this stage, the others are emptied.
constexpr int32_t kFirstForeignStage = 32;
constexpr int32_t kSubstituteStage = 81;
constexpr int32_t kExpressionUnknown = 21;
constexpr int32_t kMouthUnknown = 8;
constexpr int32_t kNoteTypes = 12;
constexpr int32_t kNoPreset = 65535;
constexpr int32_t kEmpty = -1;
// Thousandths read as floats go back to thousandths in the event list:
// kept where that stays inside a word.
constexpr int32_t kThousandthsLimit = 2000000000;

// Expressions 13 and 14 are presets 21 and 22 here; 0 to 12 stay.
int32_t MapExpression(int32_t expression) {
  if (expression >= 0 && expression <= 12) return expression;
  if (expression == 13) return 21;
  if (expression == 14) return 22;
  return kExpressionUnknown;
}

int32_t MapMouth(int32_t mouth) {
  constexpr int32_t kShapes[] = {0, 1, 2, 3, 4, 5, 8, 0};
  return mouth >= 0 && mouth < static_cast<int32_t>(std::size(kShapes)) ? kShapes[mouth] : kMouthUnknown;
}

float FromThousandths(int32_t value) {
  if (value > kThousandthsLimit) value = kThousandthsLimit;
  if (value < -kThousandthsLimit) value = -kThousandthsLimit;
  return static_cast<float>(value) * 0.001f;
}

// The record after the TIME of slot s in one stream, read word by word
// (positions counted from the TIME word). The cursor of each stream only
// moves on: the first TIME at or after a slot is never before the one for
// an earlier slot.
class StreamReader {
 public:
  StreamReader(const Rec& record, int32_t k) : record_(record), k_(k) {}
  // Whether slot s holds a record: a known operation after its TIME, whole
  // inside the stream, and the stream reaching word `lastWord`.
  bool At(int32_t s, int32_t lastWord) {
    at_ = Kr1FindSlot(record_, k_, s, at_);
    if (!Kr1IsAtSlot(record_, k_, at_, s)) return false;
    int32_t op = 0, last = 0;
    if (!Kr1ReadWord(record_, k_, at_, 2, &op)) return false;
    const int32_t parameters = Kr1ParameterCount(op);
    return parameters >= 0 && Kr1ReadWord(record_, k_, at_, 2 + parameters, &last) &&
           Kr1ReadWord(record_, k_, at_, lastWord, &last);
  }
  // Word n of the record found last (inside the stream: At checked it).
  int32_t Word(int32_t n) const {
    int32_t value = 0;
    Kr1ReadWord(record_, k_, at_, n, &value);
    return value;
  }

 private:
  const Rec& record_;
  int32_t k_;
  int32_t at_ = 0;
};

CKruEditData::CameraKey ReadKey(const StreamReader& reader, int32_t first) {
  float v[9];
  for (int32_t i = 0; i < 9; ++i) v[i] = FromThousandths(reader.Word(first + i));
  return {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}};
}

// Copies the 200 start measures and values of a predecessor change list
// into the first 200 entries of a list of this game.
void CopyChangeList(const Rec& record, int32_t measures, int32_t values, int32_t* list) {
  for (int32_t i = 0; i < Rec::kMeasures; ++i) {
    list[i] = record.Word(measures + 4 * i);
    list[kEditMeasures + i] = record.Word(values + 4 * i);
  }
}

}  // namespace

int32_t CKruEditData::ImportKr1Edit(const Kr1EditRecord& record) {
  ClearChart();
  EditChart& chart = chart_;
  CopyChangeList(record, Rec::kTempoMeasures, Rec::kTempoValues, chart.tempos);
  CopyChangeList(record, Rec::kSignatureMeasures, Rec::kSignatureValues, chart.signatures);
  const int32_t length = record.Word(Rec::kSongLength);
  chart.songLength = length == 0 ? 1 : length;
  chart.modules[0] = PredecessorModule(record.Word(Rec::kModule));

  int32_t* stages = chart.slots + kEditStageSlotFirst;
  int32_t* motions = chart.slots + kEditMotionSlotFirst;
  for (int32_t i = 0; i < Rec::kStageSlots; ++i) {
    const int32_t id = record.Word(Rec::kStageSlotIds + 4 * i);
    stages[i] = id < 0 ? kEmpty : id;
  }
  for (int32_t i = 0; i < Rec::kMotionSlots; ++i) {
    const int32_t id = record.Word(Rec::kMotionSlotIds + 4 * i);
    motions[i] = id >= 0 && id < stage::kBuiltInMotionCount ? id : kEmpty;
  }
  if (motions[0] == kEmpty) motions[0] = 0;  // motion slot 0 is always filled
  const int32_t hitSounds = record.Word(Rec::kHitSoundSet);
  chart.slots[kEditHitSoundSetEntry] = hitSounds >= 0 && hitSounds < kHitSoundSets ? hitSounds : 0;
  std::memcpy(chart.subtitle, record.bytes + Rec::kSubtitle, Rec::kTextBytes);
  chart.subtitleLength = record.Word(Rec::kSubtitleLength);
  std::memcpy(chart.title, record.bytes + Rec::kTitle, Rec::kTextBytes);
  chart.titleLength = record.Word(Rec::kTitleLength);
  std::memcpy(&chart.preroll, record.bytes + Rec::kMusicOffset, sizeof chart.preroll);
  for (int32_t m = 0; m < Rec::kMeasures; ++m) {
    std::memset(chart.measureFlags[m], 0, sizeof chart.measureFlags[m]);
    chart.measureFlags[m][0] = record.bytes[Rec::kMeasureFlags + m];
  }

  int32_t substitute = kEmpty;
  for (int32_t i = 0; i < Rec::kStageSlots; ++i) {
    if (stages[i] < kFirstForeignStage) continue;
    if (substitute == kEmpty) {
      stages[i] = kSubstituteStage;
      substitute = i;
    } else {
      stages[i] = kEmpty;
    }
  }

  chart.events.ResetWithDefaults(false);
  StreamReader stageSets(record, Rec::kStageSets);
  StreamReader singerOn(record, Rec::kSingerOn);
  StreamReader motionSets(record, Rec::kMotions);
  StreamReader cameras(record, Rec::kCameras);
  StreamReader faces(record, Rec::kFaces);
  StreamReader notes(record, Rec::kNotes);
  for (int32_t s = 0; s < Rec::kSlots; ++s) {
    if (stageSets.At(s, 5)) {
      // Word 5 is the stage slot + 1.
      const int32_t value = stageSets.Word(5);
      if (value >= 1 && value <= Rec::kStageSlots) {
        int32_t t = value - 1;
        if (substitute != kEmpty && stages[t] == kEmpty) t = substitute;
        PutStageSet(t, s);
      }
    }
    if (singerOn.At(s, 3)) PutSingerEnabled(0, singerOn.Word(3) == 1 ? 1 : 0, s);
    if (motionSets.At(s, 4)) {
      const int32_t slot = motionSets.Word(3);
      if (slot >= 0 && slot < Rec::kMotionSlots)
        PutSingerMotion(0, slot, 0, s, FromThousandths(motionSets.Word(4)), 0.0f);
    }
    if (cameras.At(s, 21)) {
      int32_t duration = cameras.Word(3);
      if (duration < 0) duration = 0;
      if (duration > kEditPlaneSlots) duration = kEditPlaneSlots;
      PutCamera(duration, ReadKey(cameras, 4), ReadKey(cameras, 13), kNoPreset, s, 0.0f, 1.0f);
    }
    if (faces.At(s, 4)) {
      PutExpression(0, MapExpression(faces.Word(3)), s);
      PutMouthShape(0, MapMouth(faces.Word(4)), s);
    }
    if (s >= kEditNoteLead && notes.At(s, 6)) {
      const int32_t type = notes.Word(3);
      if (type >= 0 && type < kNoteTypes)
        PutNote(type, 0, s, FromThousandths(notes.Word(4)), FromThousandths(notes.Word(5)),
                FromThousandths(notes.Word(6)));
    }
  }

  const Gap::Math::igVec3f origin{0.0f, 0.0f, 0.0f};
  for (int32_t singer = 0; singer < 2; ++singer) PutSingerMove(singer, 0, origin, origin, kNoPreset, -1, 0.0f, 0.0f);
  slotTidier_.CompactStageSlots(*this);
  slotTidier_.CompactMotionSlots(*this);
  return ValidateChart();
}
