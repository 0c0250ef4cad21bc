// The event clipboard every edit screen copies into and pastes from: eight
// records in the edit record, one per slot of a measure. A record keeps,
// for every kind but the bonus markers, a filled byte and the values the
// event list's reader gave. Run-time state, never saved. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/igVec3f.h"
#include "game/app/CKruEditEventList.h"

class CKruEditData;

inline constexpr int32_t kEditClipboardRecords = 8;

struct EditClipboardRecord {
  using CameraKey = CKruEditEventList::CameraKey;
  // The edit the record copies from and pastes into; set when emptied.
  CKruEditData* edit;
  struct {
    uint8_t filled;
    int32_t stageSlot;
  } stageSet;
  struct {
    uint8_t filled;
    int32_t duration;
    CameraKey start;
    CameraKey end;
    float easePoint;
    float easeStrength;
    int32_t preset;
  } camera;
  struct {
    uint8_t filled;
    int32_t effectSlot;
    float speed;
  } stageEffect;
  struct {
    uint8_t filled;
    int32_t type;
    float x;
    float y;
    float angle;
    int32_t holdLength;
  } note;
  struct {
    uint8_t filled;
    int32_t line;
    char text[kEditTextLineBytes];
    int32_t span;
    int32_t colour;
  } text;
  // The singer kinds, singer 0 then singer 1.
  struct {
    uint8_t filled;
    uint8_t on;
  } enabled[2];
  struct {
    uint8_t filled;
    int32_t motionSlot;
    float speed;
    uint8_t blend;
    float start;
  } motion[2];
  struct {
    uint8_t filled;
    int32_t preset;
  } expression[2];
  struct {
    uint8_t filled;
    int32_t shape;
  } mouthShape[2];
  struct {
    uint8_t filled;
    int32_t duration;
    Gap::Math::igVec3f from;
    Gap::Math::igVec3f to;
    float startAngle;
    float endAngle;
    int32_t preset;
  } move[2];
  struct {
    uint8_t filled;
    uint8_t shown;
  } shown[2];
  struct {
    uint8_t filled;
    int32_t value;
  } autoFace[2];
  struct {
    uint8_t filled;
    int32_t preset;
    int32_t span;
  } eyePreset[2];
  struct {
    uint8_t filled;
    int32_t itemSlot;
  } handItem[2];
  struct {
    uint8_t filled;
    uint8_t attached;
  } extraModel[2];
};

// Empties one record (every filled byte and value 0) and ties it to `edit`.
void ClearClipboardRecord(EditClipboardRecord* record, CKruEditData* edit);
// Empties all eight records of `records`.
void ClearClipboard(EditClipboardRecord* records, CKruEditData* edit);
// Copies the event of `kind` at (measure, slot in measure) into the record,
// the text and colour of a text line's entry with it. Only a kind that is
// there is copied: without one the record stays as it was, so an event of
// another kind of the same plane never marks the kind filled with stale
// values. Bonus markers are never copied.
void CopyEventToClipboard(EditClipboardRecord* record, int32_t kind, int32_t measure, int32_t slotInMeasure);
// Puts the kept event of `kind` at (measure, slot in measure); true when put.
// A note needs an absolute slot of 8 or more and is hit there; a motion at
// measure 0, slot 0 does not blend; a text line takes a new line entry with
// flag 0. The cursor is (measure, slot) during the call, then restored.
bool PasteEventFromClipboard(EditClipboardRecord* record, int32_t kind, int32_t measure, int32_t slotInMeasure);
// Puts the kept singer event of `kind` (its singer's values) as the event
// of `singer`; the motion keeps its blend flag. False for kinds that are no
// singer event and for a kind not kept.
bool PasteSingerEventAs(EditClipboardRecord* record, int32_t kind, int32_t measure, int32_t slotInMeasure,
                        int32_t singer);
