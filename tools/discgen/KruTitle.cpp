/*
 * Appends the title's scene files and then its folder's sprite sets to the caller's list.
 */
#include "tools/discgen/KruTitle.h"

#include <utility>

#include "tools/discgen/KruTitleScenes.h"

namespace koru2::discgen {

bool WriteTitleContents(const std::string& dataDir, std::vector<HubContent>& out, std::string& message) {
  std::vector<Gap::Sg::discgen::DiscSceneFile> scenes;
  // A failure here leaves the list untouched; a later one leaves the scenes in it.
  if (!Gap::Sg::discgen::writeTitleSceneFiles(scenes, message)) return false;
  for (Gap::Sg::discgen::DiscSceneFile& scene : scenes) out.push_back({scene.id, scene.name, std::move(scene.bytes)});
  return WriteFolderSpriteSets(dataDir + "/title", out, message);
}

}  // namespace koru2::discgen
