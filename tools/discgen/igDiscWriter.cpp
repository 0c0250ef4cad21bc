#include "tools/discgen/igDiscWriter.h"

#include <filesystem>
#include <fstream>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igSceneInfo.h"
#include "tools/discgen/igDiscCharacter.h"
#include "tools/discgen/igDiscGeneratedScene.h"
#include "tools/discgen/igDiscReferenceScene.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::igbgen {
// The one definition for every program that links the generator.
IG_DEFINE_META(igIGBSinkFile, igFile)
}  // namespace Gap::Core::igbgen

namespace Gap::Sg::discgen {

std::string writeInfoBytes(Core::igInfo* info, int* written) {
  *written = 0;
  Core::igIGBFile* directory = Core::igIGBFile::instantiateFromPool(nullptr);
  if (!directory || !info) {
    Core::igObject::releaseIfSet(directory);
    return {};
  }
  directory->addInfo(info);
  std::string bytes = Core::igbgen::writeDirectoryBytes(directory, false, written);
  directory->release();
  return bytes;
}

bool writeInfoFile(Core::igInfo* info, const std::string& path, std::string& message) {
  int written = 0;
  const std::string bytes = writeInfoBytes(info, &written);
  if (written <= 0 || bytes.empty()) {
    message = "the IGB writer failed for " + path;
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    message = "cannot write " + path;
    return false;
  }
  return true;
}

bool writeSceneFolder(const std::string& folder, std::vector<std::string>& written, std::string& message) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    message = "cannot make " + folder + ": " + error.message();
    return false;
  }
  igSceneInfo* scenes[] = {buildReferenceScene(), buildGeneratedScene(1000, 300)};
  static_assert(std::size(scenes) == std::size(kSceneFiles));
  bool ok = true;
  for (std::size_t i = 0; i < std::size(scenes); ++i) {
    const std::string path = (std::filesystem::path(folder) / kSceneFiles[i]).string();
    if (!scenes[i]) {
      message = std::string("no scene for ") + kSceneFiles[i];
      ok = false;
    } else if (ok && writeInfoFile(scenes[i], path, message)) {
      written.push_back(path);
    } else {
      ok = false;
    }
    Core::igObject::releaseIfSet(scenes[i]);
  }
  if (!ok) return false;
  igAnimationDatabase* character = buildCharacter();
  const std::string path = (std::filesystem::path(folder) / kCharacterFile).string();
  if (!character) {
    message = std::string("no character for ") + kCharacterFile;
    return false;
  }
  ok = writeInfoFile(character, path, message);
  character->release();
  if (ok) written.push_back(path);
  return ok;
}

}  // namespace Gap::Sg::discgen
