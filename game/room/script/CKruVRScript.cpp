/*
 * Runs a room script as a small interpreter over a byte buffer. Init advances one stage per call:
 * it attaches the loader, runs the start block, restores a kept state if the room asks for it,
 * then scales the characters and lets the body run. Update counts the wait down and passes headers
 * from ReadCommand to Dispatch until a handler returns 0. The buffer's cursor and wait_ form the
 * script's resume point, which StoreState saves and RestoreState puts back.
 */
#include "game/room/script/CKruVRScript.h"

#include <cstdio>
#include <cstring>

#include "game/app/RunFrame.h"
#include "game/room/script/IVRScriptRoom.h"

namespace LumisongRoom {

namespace {

enum InitStep : int32_t { kInitLoader = 0, kInitStartBlock = 1, kInitRestore = 2, kInitScale = 3 };
enum StartBlockStep : int32_t { kBlockLoad = 0, kBlockFirst = 1, kBlockNext = 2, kBlockPollLoader = 3 };

// Loading commands that the skip mode passes over: a room that comes back
// without Init has its models already.
bool IsLoadingCommand(int8_t code) { return code == 2 || code == 3 || code == 4; }

}  // namespace

int32_t CKruVRScript::Init() {
  switch (initStep_) {
    case kInitLoader:
      room_->AttachLoader();
      initStep_ = kInitStartBlock;
      return 0;
    case kInitStartBlock:
      if (RunStartBlock(kLoading) == 0) return 0;
      initStep_ = kInitRestore;
      return 0;
    case kInitRestore:
      // Comes after the start block, whose commands could otherwise overwrite the restored poses
      // and move the cursor on from the kept position.
      if (room_->IsKeepRoomState()) RestoreState();
      initStep_ = kInitScale;
      return 0;
    default:
      room_->ScaleCharacters();
      initialized = 1;
      runState_ = 1;
      // Rewinds the block's steps, so a later RunStartBlock begins at the load step again.
      startBlockStep_ = kBlockLoad;
      return 1;
  }
}

int32_t CKruVRScript::RunStartBlock(StartBlockMode mode) {
  tagVRScriptCommand command{};
  switch (startBlockStep_) {
    case kBlockLoad:
      if (buffer_.Load() == 0) return 0;
      startBlockStep_ = kBlockFirst;
      [[fallthrough]];
    case kBlockFirst:
      if (!ReadCommand(command)) return 1;
      if (command.code != kScriptStartBlock) {
        // The header just read belongs to the body here, so the cursor goes back for Update to run
        // that command.
        buffer_.Seek(0, CVRScriptBuffer::kFromStart);
        return 1;
      }
      startBlockStep_ = kBlockNext;
      [[fallthrough]];
    case kBlockNext:
      if (!IsWaiting() && buffer_.IsAtEnd()) return 1;
      if (!ReadCommand(command) || command.code == kScriptEndBlock) return 1;
      if (mode == kSkipping && IsLoadingCommand(command.code)) {
        // The length counts the code byte but not its own two bytes: with length 5 the header took
        // the code, and 4 operand bytes remain.
        buffer_.Seek(command.length - 1, CVRScriptBuffer::kFromCursor);
        return 0;
      }
      Dispatch(command);
      startBlockStep_ = kBlockPollLoader;
      [[fallthrough]];
    default:
      // A loading command holds the block until its load has finished.
      if (room_->UpdateLoader() == 0) startBlockStep_ = kBlockNext;
      return 0;
  }
}

bool CKruVRScript::ReadCommand(tagVRScriptCommand& command) {
  uint8_t header[kScriptHeaderBytes] = {};
  if (buffer_.GetRemaining() < kScriptHeaderBytes) {
    buffer_.Seek(0, CVRScriptBuffer::kFromEnd);
    return false;
  }
  buffer_.Read(header, kScriptHeaderBytes);
  // Low byte first: bytes 5, 0, 2 give length 5 and code 2. A high byte of 128 or more makes the
  // length negative, which the test below rejects.
  command.length = static_cast<int16_t>(header[0] | header[1] << 8);
  command.code = static_cast<int8_t>(header[2]);
  if (command.length < 1 || command.length - 1 > buffer_.GetRemaining()) {
    buffer_.Seek(0, CVRScriptBuffer::kFromEnd);
    return false;
  }
  return true;
}

int32_t CKruVRScript::Dispatch(const tagVRScriptCommand& command) {
  // The code is signed, so bytes from 128 up are negative and need the lower bound as well.
  const VRScriptHandler handler =
      command.code >= 0 && command.code < kScriptCodeCount ? GetScriptHandlers()[command.code] : nullptr;
  if (handler == nullptr) {
    buffer_.Seek(command.length - 1, CVRScriptBuffer::kFromCursor);
    return 1;
  }
  // Handlers read exactly their operands; the next command starts there.
  const std::string_view signature = FindScriptCommand(command.code)->signature;
  ScriptValue operands[kScriptMaxOperands] = {};
  const int32_t width =
      DecodeScriptOperands(signature, buffer_.GetCursor(), static_cast<size_t>(buffer_.GetRemaining()), operands);
  buffer_.Seek(width, CVRScriptBuffer::kFromCursor);
  // Tested after the seek, so a rejected command is already passed and the frame goes on with the
  // next one.
  if (FindOperandOutOfRange(signature, operands) >= 0) return 1;
  tagVRScriptContext context{this, &buffer_, room_};
  return handler(context, operands);
}

void CKruVRScript::UpdateWait() {
  if (wait_ > 0.0f) {
    wait_ -= room_->GetFrameTime();
    // Lands on exactly 0, the value IsWaiting and IsFinished compare with. With 0.01 s left and a
    // 0.02 s frame, the wait would otherwise stay at -0.01 and hold the script.
    if (wait_ < 0.0f) wait_ = 0.0f;
  }
}

int32_t CKruVRScript::Update() {
  if (runState_ == 0) {
    if (RunStartBlock(kSkipping) == 1) runState_ = 1;
    return 1;
  }
  UpdateWait();
  if (IsWaiting()) return 1;
  tagVRScriptCommand command{};
  while (!buffer_.IsAtEnd()) {
    if (!ReadCommand(command) || Dispatch(command) == 0) break;
  }
  return 1;
}

void CKruVRScript::Exit() { room_->ResetAfterScript(); }

int32_t CKruVRScript::StoreState() {
  tagVRScriptKept& kept = room_->GetKeptScript();
  kept.position = buffer_.GetPosition();
  kept.wait = wait_;
  // Whole-program runs check that a room left and visited again resumes here.
  std::printf("koru2: the room script stops at byte %d at frame %u\n", static_cast<int>(kept.position), GetRunFrame());
  for (int32_t c = 0; c < 2; ++c) {
    VRVector position{}, rotation{};
    room_->GetPose(c, position, rotation);
    std::memcpy(kept.positions[c], &position, sizeof position);
    std::memcpy(kept.rotations[c], &rotation, sizeof rotation);
    kept.motions[c] = static_cast<int8_t>(room_->GetCurrentMotion(c));
  }
  room_->StoreView();
  return 0;
}

void CKruVRScript::RestoreState() {
  const tagVRScriptKept& kept = room_->GetKeptScript();
  for (int32_t c = 0; c < 2; ++c) {
    VRVector position{}, rotation{};
    // Called to learn whether the character exists; the pose it fills is overwritten with the kept
    // one.
    if (!room_->GetPose(c, position, rotation)) continue;
    std::memcpy(&position, kept.positions[c], sizeof position);
    std::memcpy(&rotation, kept.rotations[c], sizeof rotation);
    room_->SetPosition(c, position);
    room_->SetRotation(c, rotation);
    room_->ChangeMotion(c, kept.motions[c]);
  }
  SetWait(kept.wait);
  // Replaces the position the start block left, so body commands that ran before the room was left
  // are not repeated.
  buffer_.Seek(kept.position, CVRScriptBuffer::kFromStart);
  std::printf("koru2: the room script resumes at byte %d at frame %u\n", static_cast<int>(kept.position),
              GetRunFrame());
  room_->RestoreView();
}

}  // namespace LumisongRoom
