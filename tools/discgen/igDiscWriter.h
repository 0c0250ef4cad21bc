// Scenes written as IGB files by the engine's own writer: into memory, into
// a host file, and the generator's whole set into a folder.
#pragma once

#include <string>
#include <vector>

namespace Gap::Core {
class igInfo;
}
namespace Gap::Sg {
class igSceneInfo;
}

namespace Gap::Sg::discgen {

// The bytes of an IGB file whose directory holds the info (and all it
// references); `written` gets the writer's result (0 or less on failure).
std::string writeInfoBytes(Core::igInfo* info, int* written);

// Writes the info's file to the host path; false with a message when the
// writer or the host file fails.
bool writeInfoFile(Core::igInfo* info, const std::string& path, std::string& message);

// The generator's scene files, by file name: "reference.igb" (the reference
// scene) and "generated.igb" (1,000 nodes, 300 geometries).
inline const char* const kSceneFiles[] = {"reference.igb", "generated.igb"};

// The test character's files: the character (igDiscCharacter.h), its
// motions (igDiscMotion.h), which name the character's skeleton, and a prop
// scene whose transform follows the "bend" track of "upper", each reaching
// into the file before it as its external directory.
inline constexpr const char* kCharacterFiles[] = {"testactor.igb", "testmotion.igb", "testprop.igb"};
inline constexpr int kCharacterFileCount = 3;

// The three files' bytes, in that order; false with a message when one
// cannot be made.
bool writeCharacterBytes(std::string (&bytes)[kCharacterFileCount], std::string& message);

// Builds and writes every scene file and the character's files into the folder (made when missing),
// appending the paths written. Needs the engine core and the scene-graph
// library started.
bool writeSceneFolder(const std::string& folder, std::vector<std::string>& written, std::string& message);

}  // namespace Gap::Sg::discgen
