// The credits against the singer and each other: entries follow their
// targets, the singer pushes them, overlapping entries are separated, and a
// swing hits texts and pictures.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/app/CPadState.h"
#include "game/app/GameTextChars.h"
#include "game/app/sound/CSoundManager.h"
#include "game/staffroll/CKruStaffrollChara.h"
#include "game/staffroll/CStaffRollScene.h"
#include "game/ui/CSpriteManager.h"

namespace staffroll {
namespace {

// The follow step is a tenth of the scroll speed per frame, not per second: speed 150 with factor
// 1 gives 15 pixels a frame.
constexpr float kFollowFactor = 0.1f;
constexpr float kCharacterWidth = 100.0f;
constexpr float kCharacterHeight = 100.0f;
constexpr float kHitBoxWidth = 50.0f;
constexpr float kNoHitFacing = 5.0f;
constexpr int32_t kHitSound = 149;
constexpr int32_t kPictureHitsToFall = 3;
constexpr float kPictureShake = 0.3f;

// Compares kinds by order, so the text and picture kinds have to be numbered no higher than
// kEntryPicture, and the command kinds above it.
bool IsSolid(const tagStaffEntry& e) { return e.active && !e.done && e.kind <= kEntryPicture; }
bool IsText(const tagStaffEntry& e) { return e.kind == kEntryTextHold || e.kind == kEntryText; }

// Shared edges count here but not in Overlaps: spans 0-10 and 10-20 touch without overlapping.
// Entries placed edge to edge are thus settled for the separation, yet not clear of each other.
bool Touches(const StaffRect& a, const StaffRect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}
bool OverlapsX(const StaffRect& a, const StaffRect& b) { return a.x < b.x + b.width && b.x < a.x + a.width; }
bool OverlapsY(const StaffRect& a, const StaffRect& b) { return a.y < b.y + b.height && b.y < a.y + a.height; }
bool Overlaps(const StaffRect& a, const StaffRect& b) { return OverlapsX(a, b) && OverlapsY(a, b); }

// Distance between two spans, 0 when they meet: 0-10 and 15-20 give 5.
float AxisGap(float a, float aSize, float b, float bSize) {
  if (a + aSize < b) return b - (a + aSize);
  if (b + bSize < a) return a - (b + bSize);
  return 0.0f;
}

float Gap(const StaffRect& r, const StaffRect& character) {
  return AxisGap(r.x, r.width, character.x, character.width) + AxisGap(r.y, r.height, character.y, character.height);
}

// Cannot pass the goal: from 0 to 40 in steps of 15 it gives 15, 30, 40.
float Step(float from, float to, float d) { return from + std::clamp(to - from, -d, d); }

}  // namespace

void CStaffRollScene::UpdateCharacterRect() {
  // Kept before the new projection, because pushes and separation judge sides by last frame's
  // rectangle.
  previousCharacterRect = characterRect;
  CKruStaffrollChara* singer = StaffRollSinger();
  if (singer == nullptr) return;
  const Gap::Math::igVec3f& p = singer->GetPosition();
  const Gap::Math::igVec2f screen = ui::GetSpriteManager().WorldToScreen(p.x, p.y, p.z);
  // The projected position is the middle of the bottom edge: a point at (240, 200) gives x 190 to
  // 290 and y 100 to 200.
  characterRect = {screen.x - kCharacterWidth * 0.5f, screen.y - kCharacterHeight, kCharacterWidth, kCharacterHeight};
}

// The order matters: entries follow their targets, the singer pushes them, overlaps among them are
// separated, and the swing is tested last against the final positions.
void CStaffRollScene::UpdateCollisions() {
  UpdateCharacterRect();

  for (int32_t i = firstActive; i <= lastActive; ++i) {
    tagStaffEntry& e = entries[i];
    if (!IsSolid(e)) continue;
    // Saved before any move, since the later stages read from it which side an entry came from.
    e.previous = e.shown;
    const float d = scrollSpeed * e.speedFactor * kFollowFactor;
    if (std::fabs(e.target.x - e.shown.x) <= d && std::fabs(e.target.y - e.shown.y) <= d) {
      e.shown.x = e.target.x;
      e.shown.y = e.target.y;
    } else {
      e.shown.x = Step(e.shown.x, e.target.x, d);
      e.shown.y = Step(e.shown.y, e.target.y, d);
    }
  }

  const StaffRect& c = characterRect;
  const StaffRect& pc = previousCharacterRect;
  for (int32_t i = firstActive; i <= lastActive; ++i) {
    tagStaffEntry& e = entries[i];
    e.pushed = 0;
    e.collided = 0;
    if (!IsSolid(e) || !Overlaps(e.shown, c)) continue;
    const StaffRect& p = e.previous;
    // The entry leaves on the side where it lay last frame, vertical sides first. Equality counts
    // as apart because an entry pushed last frame sits exactly on the singer's edge.
    if (p.y >= pc.y + pc.height) {
      e.shown.y = c.y + c.height;
    } else if (p.y + p.height <= pc.y) {
      e.shown.y = c.y - e.shown.height;
    } else if (p.x >= pc.x + pc.width) {
      e.shown.x = c.x + c.width;
    } else if (p.x + p.width <= pc.x) {
      e.shown.x = c.x - e.shown.width;
    } else if (e.shown.x + e.shown.width * 0.5f >= c.x + c.width * 0.5f) {
      // Already inside last frame: out on the side of its centre.
      e.shown.x = c.x + c.width;
    } else {
      e.shown.x = c.x - e.shown.width;
    }
    // Marks the entry as held by the singer, so that separation prefers to move its neighbour.
    e.pushed = 1;
  }

  SeparateEntries();

  if (GetPadState()->IsPressed(kPadSquare)) {
    spinning = 0;
    spinAngle = 0.0f;
    SetMotion(kStaffAttackMotion, true);
    // Tests all solid entries, so one swing can hit several.
    for (int32_t i = firstActive; i <= lastActive; ++i)
      if (IsSolid(entries[i])) PunchEntry(i);
  }
}

// An entry pushed by the singer stays and the free one gives way. For two alike, the gap to the
// singer, the way back to last frame's place and earlier collisions decide.
int32_t CStaffRollScene::ChooseEntryToMove(int32_t j, int32_t l, bool* restore) const {
  const tagStaffEntry& a = entries[j];
  const tagStaffEntry& b = entries[l];
  if (restore != nullptr) *restore = false;
  if (!a.pushed && b.pushed) return j;
  if (a.pushed && !b.pushed) return l;
  // Measured to last frame's rectangle, because entries just pushed lie against the current one
  // and would both have a gap of about 0 to it.
  const float gapA = Gap(a.shown, previousCharacterRect);
  const float gapB = Gap(b.shown, previousCharacterRect);
  if (a.pushed && b.pushed) {
    if (gapA != gapB) return gapA > gapB ? j : l;
    if (!a.collided) return j;
    return b.collided ? -1 : l;
  }
  // With neither or both pushed settled above, an entry whose previous place is clear of the other
  // simply goes back there; j is tried first.
  if (!Touches(a.previous, b.shown)) {
    if (restore != nullptr) *restore = true;
    return j;
  }
  if (!Touches(a.shown, b.previous)) {
    if (restore != nullptr) *restore = true;
    return l;
  }
  // An entry not yet moved or met this frame is preferred, which spreads the moves over the
  // entries.
  if (!a.collided) return j;
  if (!b.collided) return l;
  if (gapA == gapB) return -1;
  return gapA > gapB ? j : l;
}

// Each separation restarts the scan, since the moved entry may now overlap one already checked. It
// ends when no overlap is left, when a pair comes up again, or at 40 pairs, the size of the
// record.
int32_t CStaffRollScene::SeparateEntries() {
  separatedCount = 0;
  bool again = true;
  while (again && separatedCount < kStaffMaxSeparations) {
    again = false;
    for (int32_t j = firstActive; j <= lastActive && !again; ++j) {
      if (!IsSolid(entries[j])) continue;
      for (int32_t l = j + 1; l <= lastActive && !again; ++l) {
        tagStaffEntry& a = entries[j];
        tagStaffEntry& b = entries[l];
        if (!IsSolid(b) || !Overlaps(a.shown, b.shown)) continue;
        // A repeated pair means the moves are not settling, so the remaining overlaps wait for the
        // next frame.
        for (int32_t k = 0; k < separatedCount; ++k)
          if (separated[k][0] == j && separated[k][1] == l) return separatedCount;
        bool restore = false;
        const int32_t m = ChooseEntryToMove(j, l, &restore);
        // With -1 neither moves, but the pair is still recorded, so meeting it again ends the
        // loop.
        if (m >= 0) {
          tagStaffEntry& moved = entries[m];
          const tagStaffEntry& other = entries[m == j ? l : j];
          // The axis on which the two were apart last frame is the one they met on. Entries 50
          // wide, previously at x 0 and 60 and now at 5 and 40, resolve along x: moving the second
          // edge to edge puts it at 55.
          const bool resolveX = !OverlapsX(a.previous, b.previous);
          const bool resolveY = !OverlapsY(a.previous, b.previous);
          if (restore) {
            if (resolveX) moved.shown.x = moved.previous.x;
            if (resolveY) moved.shown.y = moved.previous.y;
          } else {
            if (resolveX)
              moved.shown.x = moved.previous.x < other.previous.x ? other.shown.x - moved.shown.width
                                                                  : other.shown.x + other.shown.width;
            if (resolveY)
              moved.shown.y = moved.previous.y < other.previous.y ? other.shown.y - moved.shown.height
                                                                  : other.shown.y + other.shown.height;
          }
          if (!resolveX && !resolveY) {
            // Overlapping already last frame: apart along x, by centres.
            moved.shown.x = moved.shown.x + moved.shown.width * 0.5f < other.shown.x + other.shown.width * 0.5f
                                ? other.shown.x - moved.shown.width
                                : other.shown.x + other.shown.width;
          }
          // Passing the mark on makes the next neighbour in a chain give way, instead of this
          // entry being moved back toward the singer.
          if (other.pushed) moved.pushed = 1;
        }
        a.collided = 1;
        b.collided = 1;
        separated[separatedCount][0] = j;
        separated[separatedCount][1] = l;
        ++separatedCount;
        again = true;
      }
    }
  }
  return separatedCount;
}

void CStaffRollScene::PunchEntry(int32_t index) {
  tagStaffEntry& e = entries[index];
  // Facing within 5 of zero counts as neither left nor right, so the swing hits nothing.
  if (facing >= -kNoHitFacing && facing <= kNoHitFacing) return;
  const StaffRect& c = characterRect;
  // A box 50 wide beside the body: with the singer at x 190 to 290 it covers 290 to 340 on one
  // side and 140 to 190 on the other.
  const StaffRect hit = {facing > kNoHitFacing ? c.x + c.width : c.x - kHitBoxWidth, c.y, kHitBoxWidth, c.height};

  if (!IsText(e)) {
    // Pictures are tested along x only, so their height on the screen does not matter.
    if (!OverlapsX(e.shown, hit)) return;
    GetSoundManager().PlaySe(kHitSound, 0);
    ++e.hits;
    e.shake = kPictureShake;
    // The third hit finishes the entry and hands its sprite to the debris. RunKind skips done
    // entries, so it no longer changes that sprite's visibility.
    if (e.hits >= kPictureHitsToFall) {
      e.shake = 0.0f;
      e.done = 1;
      e.active = 0;
      if (e.parameter >= 0 && e.parameter < kStaffPictureCount)
        AddPictureDebris(e.parameter + kStaffEndPicture, e.shown.x, e.shown.y);
    }
    return;
  }

  if (!Overlaps(e.shown, hit)) return;
  const int32_t length = static_cast<int32_t>(strnlen(e.text, kStaffTextBytes - 1));
  // The width of one byte: a two-byte character takes a full glyph, a single-byte one half.
  const float half = kStaffGlyphWidth * 0.5f * e.scale;
  // The hit characters: bytes [first, last) and the x of the first.
  int32_t first = -1, last = -1;
  float firstX = 0.0f;
  float x = e.shown.x;
  for (int32_t i = 0; i < length;) {
    // A lone last byte counts as a single-byte character, so the index cannot run past the length.
    const int32_t bytes = ui::IsSingleByteChar(static_cast<uint8_t>(e.text[i])) || i + 1 >= length ? 1 : 2;
    if (x >= hit.x && x < hit.x + hit.width) {
      if (first < 0) {
        first = i;
        firstX = x;
      }
      // Character positions rise steadily, so the hit ones are neighbours and one byte range holds
      // them all.
      last = i + bytes;
    }
    x += half * static_cast<float>(bytes);
    i += bytes;
  }
  // The box can overlap the text without holding any character's left edge; that is no hit.
  if (first < 0) return;
  GetSoundManager().PlaySe(kHitSound, 0);
  const float partWidth = half * static_cast<float>(last - first);
  if (first == 0 && last == length) {
    AddTextDebris(e.text, length, e.shown.x, e.shown.y);
    e.done = 1;
    e.active = 0;
  } else if (last == length) {
    AddTextDebris(e.text + first, length - first, e.shown.x + e.shown.width - partWidth, e.shown.y);
    std::memset(e.text + first, 0, static_cast<size_t>(kStaffTextBytes - first));
    // All four rectangles shrink together, so the collisions see the shorter text from now on.
    for (StaffRect* r : {&e.home, &e.target, &e.shown, &e.previous}) r->width -= partWidth;
  } else if (first == 0) {
    AddTextDebris(e.text, last, e.shown.x, e.shown.y);
    // The extra byte carries the terminator along: cutting 3 of 10 bytes moves 8.
    std::memmove(e.text, e.text + last, static_cast<size_t>(length - last + 1));
    for (StaffRect* r : {&e.home, &e.target, &e.shown, &e.previous}) {
      // The home x has to shift too, since RunKind derives the target from it each frame;
      // otherwise the remaining text would slide left into the gap.
      r->x += partWidth;
      r->width -= partWidth;
    }
  } else {
    AddTextDebris(e.text + first, last - first, firstX, e.shown.y);
  }
}

}  // namespace staffroll
