// The room task that runs one room script (a child of the room base): it
// loads the script file, runs
// its start block (the characters' loads and set-up, one command a frame
// with the loader polled between), then each frame the body's commands
// until one ends the frame or a wait holds it. A room left with its state
// kept stores the script's byte position and wait and the scene it made;
// the next visit restores them after the start block has run again.
//
// Bytes are untrusted: a command without a handler is skipped by its
// length; a length below 1 or past the end finishes the script; operands
// cut off by the end read as 0; a command whose character, hand-item model,
// theme model, sound or condition record is out of range is skipped.
#pragma once

#include <cstdint>

#include "game/room/core/IVRTask.h"
#include "game/room/script/RoomScriptCommands.h"
#include "game/room/support/CVRScriptBuffer.h"

namespace LumisongRoom {

class IVRScriptRoom;
class CKruVRScript;

// The script's part of the kept room state.
struct tagVRScriptKept {
  int32_t position;  // cursor - start
  float wait;
  float positions[2][3];
  float rotations[2][3];
  int8_t motions[2];
};

// The header ReadCommand reads.
struct tagVRScriptCommand {
  int16_t length;
  int8_t code;
};

// What every command handler receives.
struct tagVRScriptContext {
  CKruVRScript* script;
  CVRScriptBuffer* buffer;
  IVRScriptRoom* room;
};

// A command's handler: 1 goes on in this frame, 0 ends the frame.
using VRScriptHandler = int32_t (*)(tagVRScriptContext& context, const ScriptValue* operands);

// The handlers of codes 0 to 58 (0 and 1 have none).
const VRScriptHandler* GetScriptHandlers();

class CKruVRScript : public IVRTask {
 public:
  enum StartBlockMode : int32_t { kLoading = 0, kSkipping = 1 };

  // The script task's kind (its delete flag set: the tree deletes it).
  CKruVRScript(int32_t fileId, IVRScriptRoom* room) : IVRTask(kTaskScript), buffer_(fileId), room_(room) {}

  // Staged, once a frame: 0 until the file is loaded, the start block has
  // run (restoring a kept state after it) and the characters are scaled.
  int32_t Init() override;
  // One frame; always 1.
  int32_t Update() override;
  // Undoes what the script left on the room.
  void Exit() override;
  // Writes the script's part of the kept room state; 0.
  int32_t StoreState() override;
  void RestoreState();

  // No wait left and the cursor at the end.
  bool IsFinished() const { return wait_ == 0.0f && buffer_.IsAtEnd(); }
  bool IsWaiting() const { return wait_ != 0.0f; }
  float GetWait() const { return wait_; }
  // Commands set the wait through this: a negative wait (or not a number)
  // would never count down, so it is 0.
  void SetWait(float seconds) { wait_ = seconds > 0.0f ? seconds : 0.0f; }
  int32_t GetFileId() const { return buffer_.GetFileId(); }
  CVRScriptBuffer& GetBuffer() { return buffer_; }
  int32_t GetRunState() const { return runState_; }

  // The start block's steps: 1 once it has run (or there is none).
  int32_t RunStartBlock(StartBlockMode mode);
  // The next command's header; false, the cursor at the end, when fewer
  // than three bytes are left or its length is below 1 or runs past the end.
  bool ReadCommand(tagVRScriptCommand& command);
  // Runs a command whose header was read: its handler's result; 1 for a
  // code without a handler (skipped by its length) or a command skipped
  // for an operand out of range.
  int32_t Dispatch(const tagVRScriptCommand& command);

 private:
  void UpdateWait();

  CVRScriptBuffer buffer_;
  int32_t runState_ = 0;
  int32_t startBlockStep_ = 0;
  int32_t initStep_ = 0;
  IVRScriptRoom* room_;
  float wait_ = 0.0f;
};

}  // namespace LumisongRoom
