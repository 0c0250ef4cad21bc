/*
 * Names a room script's content and source by its id, and makes its bytes by reading that source
 * and passing the text to the assembler.
 */
#include "tools/discgen/KruRoomScripts.h"

#include <cstdio>

#include "tools/discgen/KruHostFile.h"
#include "tools/roomscript/RoomScriptText.h"

namespace koru2::discgen {

std::string roomScriptFileName(int id) {
  char name[32];
  std::snprintf(name, sizeof name, "room%04d.bin", id);
  return name;
}

std::string roomScriptSourceName(int id) {
  char name[32];
  std::snprintf(name, sizeof name, "room/room%04d.rs", id);
  return name;
}

bool writeRoomScriptBytes(const std::string& dataDir, int id, std::string& bytes, std::string& message) {
  const std::string source = roomScriptSourceName(id);
  std::string text;
  if (!readHostFile(dataDir + "/" + source, text, message)) return false;
  // The source name goes in without dataDir, such as room/room0216.rs.
  return koru2::roomscript::AssembleRoomScript(text, source, bytes, message);
}

}  // namespace koru2::discgen
