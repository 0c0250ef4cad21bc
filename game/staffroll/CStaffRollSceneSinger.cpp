// The staff-roll singer: the player's control (walk, run, jumps, turns),
// the motion choice and the face table.
#include <algorithm>
#include <cstring>

#include "game/app/CPadState.h"
#include "game/app/Random.h"
#include "game/app/sound/CSoundManager.h"
#include "game/staffroll/CKruStaffrollChara.h"
#include "game/staffroll/CStaffRollScene.h"

namespace staffroll {
namespace {

constexpr int32_t kJumpSound = 147;
// A jump's phase runs from -1 to 1, so at 4 a second a jump from the ground lasts half a second
// and peaks halfway, kJumpHeight above its base.
constexpr float kJumpRate = 4.0f;
constexpr float kJumpHeight = 2.0f;
constexpr float kWrapRight = 2.5f;
constexpr float kWrapLeft = -16.0f;
// Equal to kWrapRight - kWrapLeft (2.5 + 16), so a wrap keeps the overshoot: x 2.6 becomes -15.9.
// Change the three together.
constexpr float kWrapDistance = 18.5f;
constexpr float kWalkSpeed = 0.13f;
constexpr float kRunSpeed = 0.4f;
constexpr float kWalkStep = 0.04f;
constexpr float kWalkTurnStep = 0.12f;
constexpr float kRunStep = 0.08f;
constexpr float kRunTurnStep = 0.16f;
constexpr float kStopSpeed = 0.01f;
constexpr float kSpinRate = 1080.0f;
constexpr float kTurnStep = 20.0f;
constexpr float kStageCentre = 6.75f;
constexpr float kAttackHold = 0.3f;

// Face, brow, right hand, left hand, by motion index.
constexpr uint8_t kFaceRows[kStaffFaceRows][4] = {
    {0, 1, 0, 1}, {2, 1, 0, 0}, {2, 1, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {2, 1, 0, 1},
    {2, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 0, 0}, {0, 1, 0, 1}, {2, 1, 0, 0}, {0, 1, 0, 0}, {2, 1, 1, 1},
};

// Yaw for walking in a direction, corrected by the distance from the middle of the stage at x
// -6.75. Going right it is 40 in the middle, 67.75 at the left edge and 12.25 at the right edge.
float FacingTarget(float direction, float x) { return direction * 40.0f - 3.0f * (x + kStageCentre); }

}  // namespace

void CStaffRollScene::InitFaceTable() { std::memcpy(faceTable, kFaceRows, sizeof(faceTable)); }

// Row n of the face table goes with the singer's motion n + 1; an index outside the table is
// ignored. InitFaceTable must have run first, which Load sees to before the roll starts.
void CStaffRollScene::SetMotion(int32_t n, bool forced) {
  if (n < 0 || n >= kStaffFaceRows) return;
  if (CKruStaffrollChara* singer = StaffRollSinger()) {
    singer->ChangeMotion(n + 1, 0, forced, false, -1.0f);
    singer->SelectPartFrame(0, faceTable[n][0]);
    singer->SelectPartFrame(1, faceTable[n][1]);
    // Part 2 takes column 3 and part 3 column 2, the reverse of the table's order.
    singer->SelectPartFrame(2, faceTable[n][3]);
    singer->SelectPartFrame(3, faceTable[n][2]);
  }
  motionIndex = n;
  motionTime = 0.0f;
}

// Moves facing at most kTurnStep a call and stops exactly on the target: 40 to -40 takes four
// calls. During a spin facing is frozen.
void CStaffRollScene::Turn(float target) {
  if (spinning) return;
  facing = target > facing ? std::min(facing + kTurnStep, target) : std::max(facing - kTurnStep, target);
}

void CStaffRollScene::UpdateControl(ModeRecord& record) {
  const CPadState& pad = *GetPadState();
  const float dt = record.frameTime;
  const bool cross = pad.IsPressed(kPadCross);

  // 1. Jumps.
  if (jumpCount == 0) {
    if (cross) {
      height = 0.0f;
      jumpCount = 1;
      jumpPhase = -1.0f;
      jumpBase = 0.0f;
      jumpState = kStaffFirstJump;
      GetSoundManager().PlaySe(kJumpSound, 0);
    } else {
      jumpState = kStaffOnGround;
      spinning = 0;
      spinAngle = 0.0f;
    }
  } else {
    // A further jump starts a new arc from the current height, so one made at height 2 peaks at 4.
    if (cross && jumpCount < maxJumps) {
      ++jumpCount;
      jumpPhase = -1.0f;
      jumpBase = height;
      jumpState = kStaffFurtherJump;
      GetSoundManager().PlaySe(kJumpSound, 0);
      // Makes the stored choice differ from jumpState, so UpdateMotion picks a new jump motion
      // even when the previous jump was also a further one.
      if (motionIndex == kStaffAttackMotion) chosenJumpState = kStaffOnGround;
    }
    jumpPhase += kJumpRate * dt;
    // A parabola over the phase: from the ground with dt 0.125 the phase goes from -1 to -0.5 and
    // the height to 1.5. Falling to 0 or below ends the jump.
    height = jumpBase + kJumpHeight - kJumpHeight * jumpPhase * jumpPhase;
    if (height <= 0.0f) {
      height = 0.0f;
      jumpCount = 0;
    }
  }

  const bool right = pad.IsHeld(kPadRight);
  const bool left = pad.IsHeld(kPadLeft);
  const bool run = pad.IsHeld(kPadL);

  // 2. Wrap.
  if (singerX > kWrapRight || singerX < kWrapLeft) {
    singerX += singerX > kWrapRight ? -kWrapDistance : kWrapDistance;
    // The target yaw depends on x, so a wrap shifts it by 55.5. Facing is set at once here, as
    // Turn would need several frames to catch up.
    if (right) {
      facing = FacingTarget(1.0f, singerX);
    } else if (left) {
      facing = FacingTarget(-1.0f, singerX);
    }
  }

  // 3. Speed, mirrored for both directions.
  const bool onGround = jumpCount == 0;
  // Each pass sees speed along its own direction as positive. Reversing from 0.4 on the ground
  // with left and run held, the right pass halves it to 0.2, then the left pass sees -0.2 and adds
  // 0.16, leaving velocity 0.04.
  for (const float direction : {1.0f, -1.0f}) {
    const bool held = direction > 0.0f ? right : left;
    float v = direction * velocity;  // along this direction
    if (held) {
      Turn(FacingTarget(direction, singerX));
      if (run) {
        movementState = kStaffRun;
        v = std::min(v + (v < 0.0f ? kRunTurnStep : kRunStep), kRunSpeed);
      } else {
        movementState = kStaffWalk;
        if (v < kWalkSpeed) {
          v = std::min(v + (v < 0.0f ? kWalkTurnStep : kWalkStep), kWalkSpeed);
        } else if (onGround) {
          v = std::max(v * 0.5f, kWalkSpeed);
        } else {
          v = std::min(v, kRunSpeed);
        }
      }
    } else if (onGround && v > 0.0f) {
      v *= 0.5f;
      if (v < kStopSpeed) {
        v = 0.0f;
        movementState = kStaffIdle;
      }
    }
    velocity = direction * v;
  }

  // 4. Move.
  singerX += velocity;

  // 5. Spin and yaw.
  if (spinning) spinAngle += kSpinRate * dt;
  if (CKruStaffrollChara* singer = StaffRollSinger()) {
    singer->SetPosition(singerX, height, singerZ);
    singer->SetAngleY(facing + spinAngle);
  }
}

void CStaffRollScene::UpdateMotion() {
  CRandom& random = GetRandom();
  auto chooseMovement = [&] {
    int32_t n = 0;
    switch (movementState) {
      case kStaffWalk:
        n = ui::RandomRange(random, 0, 1) == 0 ? 10 : 7;
        break;
      case kStaffRun:
        n = ui::RandomRange(random, 0, 1) == 0 ? 12 : 8;
        break;
      default:
        n = ui::RandomRange(random, 0, 5);
        break;
    }
    SetMotion(n, false);
    chosenMovementState = movementState;
  };
  // Motions are drawn at random, so one is chosen only when a state differs from the last one
  // acted on; otherwise it would change every frame. Movement changes made in the air wait until
  // the landing changes jumpState.
  if (jumpState != chosenJumpState) {
    chosenJumpState = jumpState;
    if (jumpState == kStaffFurtherJump) {
      SetMotion(ui::RandomRange(random, 0, 1) == 0 ? 11 : 9, true);
      spinning = 1;
      spinAngle = 0.0f;
    } else {
      chooseMovement();
    }
  } else if (jumpCount == 0) {
    if (movementState != chosenMovementState) {
      chooseMovement();
    } else if (motionIndex == kStaffAttackMotion && motionTime >= kAttackHold) {
      chooseMovement();
    }
  }
  motionTime += frameTime;
}

}  // namespace staffroll
