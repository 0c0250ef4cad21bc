// The recording's lane: segments of one slot each scroll from right to left
// through the hit line, and every recorded press flies along on a lane
// segment as a mark.
#include <cmath>

#include "game/app/CKruEditData.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"

namespace {

using Records = CKruEditSession::RecordMark[CKruEditSession::kRecordLanes];

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kFirstMark = 32;
constexpr int32_t kFirstSegment = 52;
constexpr int32_t kLanes = CKruEditSession::kRecordLanes;
// A segment is one slot wide; the lane runs from 460 in to 20 out, through
// the hit line at 240. A record right of the hit line's reach still flies
// in its slot.
constexpr float kSlotPixels = 48.0f;
constexpr float kLaneEntry = 460.0f;
constexpr float kLaneExit = 20.0f;
constexpr float kLaneY = 160.0f;
constexpr float kHitLineX = 240.0f;
constexpr float kBusyX = 264.0f;
constexpr float kGridOffset = 14.0f;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

// One slot of 30 / BPM seconds covers 48 pixels: 1.6 x BPM a second.
float Speed(int32_t tempo) { return static_cast<float>(tempo) * 384.0f / 240.0f; }

// Back on the slot grid when a new slot has begun, less the part of the
// slot already played.
float Snap(float x, int32_t tempo, float intoSlot) {
  return kSlotPixels * std::trunc(x / kSlotPixels) - static_cast<float>(tempo) / 240.0f * intoSlot + kGridOffset;
}

// The first free record, placed at slot `a` on the active lane nearest the
// hit line (the next lane when another record holds that one).
int32_t TakeRecord(Records& records, const CKruEditSession& session, int32_t a) {
  int32_t free = -1;
  for (int32_t i = 0; i < kLanes && free < 0; ++i) {
    if (records[i].lane == -1) free = i;
  }
  if (free < 0) return -1;
  int32_t lane = -1;
  float nearest = 0.0f;
  for (int32_t i = 0; i < kLanes; ++i) {
    if (session.laneActive[i] == 0) continue;
    const float distance = std::fabs(session.laneX[i] - kHitLineX);
    if (lane < 0 || distance < nearest) {
      lane = i;
      nearest = distance;
    }
  }
  // Before the lane's first segment has shown: the one about to enter.
  if (lane < 0) lane = session.laneNext;
  for (const CKruEditSession::RecordMark& record : records) {
    if (record.lane == lane) {
      lane = (lane + 1) % kLanes;
      break;
    }
  }
  CKruEditSession::RecordMark& record = records[free];
  record.lane = lane;
  record.sprite = kFirstMark + free;
  record.slot = a;
  record.x = session.laneX[lane];
  return free;
}

}  // namespace

bool CKruEditSession::RecordsBlockSlot(const RecordMark (&records)[kRecordLanes], int32_t a) {
  for (const RecordMark& record : records) {
    if (record.lane != -1 && (record.slot >= a || record.x >= kBusyX)) return true;
  }
  return false;
}

int32_t CKruEditSession::FindFreeNoteRecord(int32_t a) { return TakeRecord(noteRecords, *this, a); }

int32_t CKruEditSession::FindFreeMarkRecord(int32_t a) { return TakeRecord(markRecords, *this, a); }

void CKruEditSession::UpdateLane(int32_t tempo, float musicTime, float frameTimeNow, int32_t a) {
  if (lanePending == 0) {
    Sprites().SetVisible(kGroup, kFirstSegment + laneNext, 1);
    laneActive[laneNext] = 1;
    lanePending = 1;
  }
  const bool snap = a != laneLastSlot;
  const float intoSlot = musicTime - edit->SlotToSeconds(a);
  for (int32_t lane = 0; lane < kLanes; ++lane) {
    if (laneActive[lane] == 0) continue;
    laneX[lane] = snap ? Snap(laneX[lane], tempo, intoSlot) : laneX[lane] - frameTimeNow * Speed(tempo);
  }
  if (snap) laneLastSlot = a;
  if (laneX[laneNext] + kSlotPixels <= kLaneEntry) {
    lanePending = 0;
    const float x = laneX[laneNext] + kSlotPixels;
    laneNext = (laneNext + 1) % kLanes;
    laneX[laneNext] = x;
  }
  for (int32_t lane = 0; lane < kLanes; ++lane) {
    const int32_t id = kFirstSegment + lane;
    if (laneActive[lane] != 0 && laneX[lane] <= kLaneExit) {
      laneActive[lane] = 0;
      Sprites().SetVisible(kGroup, id, 0);
    }
    Sprites().SetPosition(kGroup, id, laneX[lane], kLaneY);
  }
}

void CKruEditSession::MoveNoteMarks(int32_t tempo, float musicTime, float frameTimeNow, int32_t a) {
  MoveRecordMarks(noteRecords, kNoRecordType, tempo, musicTime, frameTimeNow, a);
}

void CKruEditSession::MoveColourMarks(int32_t tempo, float musicTime, float frameTimeNow, int32_t a) {
  MoveRecordMarks(markRecords, 0, tempo, musicTime, frameTimeNow, a);
}

void CKruEditSession::MoveRecordMarks(RecordMark (&records)[kRecordLanes], int32_t freeType, int32_t tempo,
                                      float musicTime, float frameTimeNow, int32_t a) {
  const bool snap = a != recordLastSlot;
  const float intoSlot = musicTime - edit->SlotToSeconds(a);
  for (RecordMark& record : records) {
    if (record.lane == -1) continue;
    record.x = snap ? Snap(record.x, tempo, intoSlot) : record.x - frameTimeNow * Speed(tempo);
    if (record.x <= kLaneExit) {
      Sprites().SetVisible(kGroup, record.sprite, 0);
      record = RecordMark{};
      record.type = freeType;
      continue;
    }
    Sprites().SetPosition(kGroup, record.sprite, record.x, kLaneY);
  }
  if (snap) recordLastSlot = a;
}
