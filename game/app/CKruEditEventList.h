// The event list of an edit: every placed event is one record of script
// instructions (TIME 1, the slot, then the event's instruction; singer
// events add op 37 with the singer first), kept packed in a stream in
// slot-then-kind order, at most one record per kind and slot. Occupancy
// planes answer "is there an event of kind k at slot s" without a scan.
// The list is the first part of the edit's chart area (a file format), and
// the 600 text lines follow it. Fixed arrays only; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/igVec3f.h"

inline constexpr int32_t kEditEventKinds = 26;
inline constexpr int32_t kEditStreamWords = 30225;
inline constexpr int32_t kEditPlaneSlots = 4800;
inline constexpr int32_t kEditTextLines = 600;
inline constexpr int32_t kEditTextLineBytes = 41;
// The last free words of the stream, kept for the bonus-section markers.
inline constexpr int32_t kEditReserveWords = 50;
// A note is stored this many slots before its hit slot (its entry slot).
inline constexpr int32_t kEditNoteLead = 8;
// The packed "no preset" of a camera or move record's first word.
inline constexpr uint32_t kEditNoPreset = 65535;

enum EditEventKind : int32_t {
  kEventStageSet = 0,
  kEventCamera = 3,
  kEventNote = 5,
  kEventText = 6,
  kEventStageEffect = 22,
  kEventBonusMarker = 23,
};

class CKruEditEventList {
 public:
  // A camera setting: eye, target, up.
  struct CameraKey {
    Gap::Math::igVec3f eye;
    Gap::Math::igVec3f target;
    Gap::Math::igVec3f up;
  };

  // Empty: every free word, every plane word 0, every stream word -1. The
  // text lines are the chart's to clear.
  void Reset();
  // Empty, then the default record of every kind but 5, 6 and 23 at slot
  // 0; with two singers their moves start at x -3 and +3, else at 0.
  void ResetWithDefaults(bool twoSingers);
  // The default record of one kind at slot 0 (none for 5, 6 and 23: 0).
  int32_t PutDefault(int32_t kind, bool twoSingers);
  int32_t HasEvent(int32_t slot, int32_t kind) const;
  int32_t HasAnyInPlane(int32_t slot, int32_t kind) const;
  // Words of a kind's record; 0 for no kind.
  static int32_t KindLength(int32_t kind);
  // The kind of a record from its op word, singer word and second op; -1.
  static int32_t KindOf(int32_t op, int32_t singer, int32_t secondOp);
  // The plane of a kind (0, 1 or 2).
  static int32_t PlaneOf(int32_t kind);
  // The singer a singer kind is for (0 the pair's first kind, 1 its
  // second); -1 for a kind that is no singer event.
  static int32_t SingerOfKind(int32_t kind);
  // The kind of `kind`'s singer pair for `singer` (0 the first, any other
  // the second); -1 for a kind that is no singer event.
  static int32_t SingerPairKind(int32_t kind, int32_t singer);
  // Word index of the record of `kind` at `slot` (a note by its hit slot),
  // or -1; on -1 `insertAt` (when given) gets where such a record belongs,
  // if the walk stopped inside the records.
  int32_t Find(int32_t slot, int32_t kind, int32_t* insertAt = nullptr) const;
  // Stores a record of `length` words (from the TIME instruction on); one of
  // the kind at the slot is replaced. 0 when refused: a new record needs
  // length free words beyond the reserve, bonus markers apart.
  int32_t Put(int32_t slot, int32_t kind, int32_t length, const int32_t* words);
  int32_t Remove(int32_t kind, int32_t slot);
  // Removes every record of the flagged kinds (one flag a kind) in one walk
  // of the stream: Remove would move the stream's tail once for every
  // record. The records kept stay in order; words after the last record
  // the walk can read move down behind them, as Remove moves them. Answers
  // the records removed.
  int32_t RemoveKinds(const uint8_t (&kinds)[kEditEventKinds]);
  int32_t FindLastAtOrBefore(int32_t slot, int32_t kind) const;
  int32_t FindLastRecordAtOrBefore(int32_t slot, int32_t kind, int32_t* time) const;
  int32_t LastTimeAtOrBefore(int32_t slot, int32_t kind) const;
  int32_t EndOfRecordsAtOrBefore(int32_t slot, int32_t* time) const;

  // Writers: the singer argument picks the pair's kind (0 the first).
  int32_t PutStageSet(int32_t stageSlot, int32_t slot);
  int32_t PutSingerEnabled(int32_t singer, int32_t on, int32_t slot);
  int32_t PutMotion(int32_t singer, int32_t motionSlot, int32_t blend, int32_t slot, float speed, float start);
  int32_t PutCamera(int32_t duration, const CameraKey& start, const CameraKey& end, int32_t preset, int32_t slot,
                    float easePoint, float easeStrength);
  int32_t PutExpression(int32_t singer, int32_t preset, int32_t slot);
  int32_t PutNote(int32_t type, int32_t holdLength, int32_t hitSlot, float x, float y, float angle);
  int32_t PutTextEvent(int32_t line, int32_t span, int32_t slot);
  int32_t PutMouthShape(int32_t singer, int32_t shape, int32_t slot);
  int32_t PutMove(int32_t singer, int32_t duration, const Gap::Math::igVec3f& from, const Gap::Math::igVec3f& to,
                  int32_t preset, int32_t slot, float startAngle, float endAngle);
  int32_t PutShown(int32_t singer, int32_t shown, int32_t slot);
  int32_t PutAutoFace(int32_t singer, int32_t value, int32_t slot);
  int32_t PutEyePreset(int32_t singer, int32_t preset, int32_t span, int32_t slot);
  int32_t PutHandItem(int32_t singer, int32_t itemSlot, int32_t slot);
  int32_t PutStageEffect(int32_t effectSlot, int32_t slot, float speed);
  int32_t PutBonusMarker(int32_t value, int32_t slot);
  int32_t PutModelAttach(int32_t singer, int32_t attached, int32_t slot);

  // Readers of the record exactly at a slot: 1 when read, else 0 with the
  // outputs untouched (GetNote sets the type to 12).
  int32_t GetNote(int32_t* type, float* x, float* y, float* angle, int32_t* holdLength, int32_t hitSlot) const;
  int32_t GetCamera(int32_t* duration, CameraKey* start, CameraKey* end, float* easePoint, float* easeStrength,
                    int32_t* preset, int32_t slot) const;
  int32_t GetTextEvent(int32_t* line, int32_t* span, int32_t slot) const;
  int32_t GetStageSet(int32_t* stageSlot, int32_t slot) const;
  int32_t GetSingerEnabled(int32_t singer, uint8_t* on, int32_t slot) const;
  int32_t GetMotion(int32_t singer, int32_t* motionSlot, float* speed, uint8_t* blend, float* start,
                    int32_t slot) const;
  int32_t GetExpression(int32_t singer, int32_t* preset, int32_t slot) const;
  int32_t GetMouthShape(int32_t singer, int32_t* shape, int32_t slot) const;
  int32_t GetMove(int32_t singer, int32_t* duration, Gap::Math::igVec3f* from, Gap::Math::igVec3f* to,
                  float* startAngle, float* endAngle, int32_t* preset, int32_t slot) const;
  int32_t GetShown(int32_t singer, uint8_t* shown, int32_t slot) const;
  int32_t GetAutoFace(int32_t singer, int32_t* value, int32_t slot) const;
  int32_t GetEyePreset(int32_t singer, int32_t* preset, int32_t* span, int32_t slot) const;
  int32_t GetHandItem(int32_t singer, int32_t* itemSlot, int32_t slot) const;
  int32_t GetStageEffect(int32_t* effectSlot, float* speed, int32_t slot) const;
  int32_t GetModelAttach(int32_t singer, uint8_t* attached, int32_t slot) const;
  // The latest-form readers: the record in effect at the slot (the latest
  // at or before it); some also give the slot it was found at.
  int32_t GetLastTextEvent(int32_t* line, int32_t* span, int32_t slot, int32_t* foundSlot) const;
  int32_t GetLastCamera(int32_t* duration, CameraKey* start, CameraKey* end, float* easePoint, float* easeStrength,
                        int32_t* preset, int32_t slot, int32_t* foundSlot) const;
  int32_t GetLastNote(int32_t* type, float* x, float* y, float* angle, int32_t* holdLength, int32_t slot,
                      int32_t* foundSlot) const;
  int32_t GetLastStageSet(int32_t* stageSlot, int32_t slot) const;
  int32_t GetLastSingerEnabled(int32_t singer, uint8_t* on, int32_t slot) const;
  int32_t GetLastMotion(int32_t singer, int32_t* motionSlot, float* speed, uint8_t* blend, float* start,
                        int32_t slot) const;
  int32_t GetLastExpression(int32_t singer, int32_t* preset, int32_t slot) const;
  int32_t GetLastMouthShape(int32_t singer, int32_t* shape, int32_t slot) const;
  int32_t GetLastMove(int32_t singer, int32_t* duration, Gap::Math::igVec3f* from, Gap::Math::igVec3f* to,
                      float* startAngle, float* endAngle, int32_t* preset, int32_t slot, int32_t* foundSlot) const;
  int32_t GetLastShown(int32_t singer, uint8_t* shown, int32_t slot) const;
  int32_t GetLastAutoFace(int32_t singer, int32_t* value, int32_t slot) const;
  int32_t GetLastEyePreset(int32_t singer, int32_t* preset, int32_t* span, int32_t slot, int32_t* foundSlot) const;
  int32_t GetLastHandItem(int32_t singer, int32_t* itemSlot, int32_t slot) const;
  int32_t GetLastStageEffect(int32_t* effectSlot, float* speed, int32_t slot) const;
  int32_t GetLastModelAttach(int32_t singer, uint8_t* attached, int32_t slot) const;

  // The words of the record of `kind` at `slot`, null when none.
  const int32_t* RecordAt(int32_t slot, int32_t kind) const;
  // The stream and its bookkeeping, in the chart's byte order.
  int32_t freeWords;
  uint32_t planes[3][kEditPlaneSlots];
  int32_t zeroWord;
  int32_t stream[kEditStreamWords];
  // Text lines: id n while line n is used, else -1; zero-terminated text.
  int32_t textIds[kEditTextLines];
  char texts[kEditTextLines][kEditTextLineBytes];
  int32_t textColours[kEditTextLines];
  uint8_t textFlags[kEditTextLines];
};
static_assert(offsetof(CKruEditEventList, planes) == 4, "the planes");
static_assert(offsetof(CKruEditEventList, zeroWord) == 57604, "the word before the stream");
static_assert(offsetof(CKruEditEventList, stream) == 57608, "the event stream");
static_assert(offsetof(CKruEditEventList, textIds) == 178508, "the text-line ids");
static_assert(offsetof(CKruEditEventList, texts) == 180908, "the text lines");
static_assert(offsetof(CKruEditEventList, textColours) == 205508, "the text colours");
static_assert(offsetof(CKruEditEventList, textFlags) == 207908, "the text flags");
static_assert(sizeof(CKruEditEventList) == 208508, "the event list ends where the tempo list starts");
