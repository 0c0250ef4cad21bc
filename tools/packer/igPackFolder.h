// Packs every regular file under a host folder into a new packed archive
// file, through the engine's own packed archive over a synchronous device
// archive on "host0:". The Core must be running; "host0:" is mapped to the
// host's root folder, so that both paths may lie anywhere.
#pragma once

#include <string>
#include <vector>

namespace Gap::Core {

// The names stored (relative to the folder, '/' between folders, in name
// order), or none with `message` saying why when the folder cannot be read
// or a file cannot be stored. An archive file already there is replaced.
bool igPackFolder(const char* folder, const char* archivePath, std::vector<std::string>& stored, std::string& message);

}  // namespace Gap::Core
