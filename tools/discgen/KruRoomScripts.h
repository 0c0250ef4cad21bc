// The room mode's files of the script archive, assembled from their text
// form in data/room/ (tools/roomscript/RoomScriptText.h): content
// "room<id>.bin" from data/room/room<id>.rs, for the ids the room reads:
// 205 the room data file, 206 the start-up script, 216-231 the idle
// scripts, 232-299 the event scripts.
#pragma once

#include <string>

namespace koru2::discgen {

inline constexpr int kRoomScriptFirstId = 205;
inline constexpr int kRoomScriptLastId = 299;

constexpr bool isRoomScriptId(int id) { return id >= kRoomScriptFirstId && id <= kRoomScriptLastId; }

// "room0216.bin" and its source "room/room0216.rs" (under the data folder).
std::string roomScriptFileName(int id);
std::string roomScriptSourceName(int id);

// The bytes of room script file `id` assembled from its source under
// `dataDir`; false with "<source>:<line>: <reason>" when it cannot be read
// or assembled.
bool writeRoomScriptBytes(const std::string& dataDir, int id, std::string& bytes, std::string& message);

}  // namespace koru2::discgen
