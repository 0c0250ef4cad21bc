// The room mode as the room's benchmarks and fuzz harnesses run it: the
// program headless on a disc generated from data/, booted, its mode record
// handed to the room mode for singer 0, the room set up and running. The
// script archive can be replaced by the room's own files with some of them
// swapped for other bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "game/app/CGameData.h"
#include "game/app/ModeSlots.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/files/CKruFile.h"
#include "game/hub/scenes/InstallScene.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomMode.h"
#include "platform/ctrl/ctrl.h"
#include "tools/bench/discProgram.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruRoomScripts.h"

namespace roomprogram {

// Frames the boot and a room's set-up may take.
constexpr int32_t kMostStartFrames = 4000;

struct RoomProgram {
  std::string discRoot;
  // The room's script files as generated, by id.
  std::map<int32_t, std::string> scripts;
  ModeRecord* record = nullptr;
};

inline RoomProgram& Program() {
  static RoomProgram program;
  return program;
}

inline LumisongRoom::CKruVRBase* Base() {
  return LumisongRoom::CVRRoom::PeekInstance() != nullptr ? LumisongRoom::GetRoomBase() : nullptr;
}

// The room set up, its base running its script (notices may be open).
inline bool RoomRunning() {
  const ModeRecord* record = Program().record;
  const LumisongRoom::CKruVRBase* base = Base();
  return record != nullptr && record->function == &LumisongRoom::RoomMode && record->phase == kModeRun &&
         base != nullptr && base->step >= LumisongRoom::CKruVRBase::kNotices;
}

// The boot's record, once it holds the install scene, handed to the room
// mode for singer 0 with a fresh save.
inline bool RoomTakesOverFromBoot() {
  for (int32_t slot = 0; slot < kModeSlotCount; ++slot) {
    ModeRecord& record = GetModeSlots()[slot];
    if (!record.active || record.function != &InstallScene) continue;
    CKruSaveData& save = GetGameData().GetSaveData();
    save = CKruSaveData{};
    save.SetDefaults();
    save.StampRoomVisit();
    GetGameData().SetRoomCharacter(0);
    record.function = &LumisongRoom::RoomMode;
    record.phase = kModeEnter;
    record.step = 0;
    Program().record = &record;
    return true;
  }
  return false;
}

// The room's script files with `swapped` in place of theirs, as the script
// archive, the loader bound to it anew.
inline bool PutScripts(const std::map<int32_t, std::string>& swapped) {
  RoomProgram& program = Program();
  discgen::KruArchiveWriter writer;
  for (int32_t id = koru2::discgen::kRoomScriptFirstId; id <= koru2::discgen::kRoomScriptLastId; ++id) {
    const auto own = swapped.find(id);
    const auto generated = program.scripts.find(id);
    if (own == swapped.end() && generated == program.scripts.end()) continue;
    const std::string& bytes = own != swapped.end() ? own->second : generated->second;
    if (!writer.add(static_cast<uint16_t>(id), koru2::discgen::roomScriptFileName(id), bytes)) return false;
  }
  const std::string path = File::CKruFile::kDiscArchivePaths[1];
  if (!writer.write(program.discRoot + "/" + path.substr(path.find(":/") + 2))) return false;
  File::CKruFile* loader = File::CKruFile::GetInstance();
  loader->UnbindAll();
  return loader->BindArchives() == 1;
}

// Room script file `id` as generated; empty when data/room has none.
inline std::string GeneratedScript(int32_t id) {
  std::string bytes, message;
  koru2::discgen::writeRoomScriptBytes(KORU2_DATA_DIR, id, bytes, message);
  return bytes;
}

// Started once: the program booted and the room running on the generated
// room scripts; without `drawFrames` the frames run their display lists
// but the rasteriser draws no pixel. False (with a message) when any of it
// fails.
inline bool StartRoom(const char* harness, bool drawFrames) {
  RoomProgram& program = Program();
  if (!startProgramOnGeneratedDisc(harness, KORU2_DATA_DIR, &program.discRoot, drawFrames)) return false;
  for (int32_t id = koru2::discgen::kRoomScriptFirstId; id <= koru2::discgen::kRoomScriptLastId; ++id) {
    std::string bytes = GeneratedScript(id);
    if (!bytes.empty()) program.scripts[id] = std::move(bytes);
  }
  ActivateDisc();
  if (!PutScripts({}) || !runDrawnFramesUntil(&RoomTakesOverFromBoot, kMostStartFrames, PSP_CTRL_CIRCLE) ||
      !runDrawnFramesUntil(&RoomRunning, kMostStartFrames)) {
    std::fprintf(stderr, "%s: the room did not come up\n", harness);
    return false;
  }
  return true;
}

// Leaves the room and sets it up again (the room mode is its own
// successor): true once it runs, within the set-up's frames.
inline bool ReenterRoom() {
  ModeRecord* record = Program().record;
  if (record->function == &LumisongRoom::RoomMode && record->phase == kModeRun) {
    LumisongRoom::SetRoomSuccessor(&LumisongRoom::RoomMode);
    record->phase = kModeLeave;
  } else {
    record->function = &LumisongRoom::RoomMode;
    record->active = 1;
    record->phase = kModeEnter;
    record->step = 0;
  }
  runDrawnFrameHolding();
  return runDrawnFramesUntil(&RoomRunning, kMostStartFrames);
}

}  // namespace roomprogram
