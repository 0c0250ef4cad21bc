/*
 * Turns scenes and animation databases into IGB bytes and writes them to disk. writeInfoBytes puts
 * one info into a directory of its own, and writeInfoFile saves the result. writeCharacterBytes
 * makes the character's files in one go, because each is built from and refers to the one before.
 * writeSceneFolder uses both to fill a folder and lists the paths it wrote.
 */
#include "tools/discgen/igDiscWriter.h"

#include <filesystem>
#include <fstream>

#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSkeleton.h"
#include "tools/discgen/igDiscCharacter.h"
#include "tools/discgen/igDiscGeneratedScene.h"
#include "tools/discgen/igDiscMotion.h"
#include "tools/discgen/igDiscReferenceScene.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::igbgen {
// The one definition for every program that links the generator.
IG_DEFINE_META(igIGBSinkFile, igFile)
}  // namespace Gap::Core::igbgen

namespace Gap::Sg::discgen {

namespace {

bool writeHostFile(const std::string& path, const std::string& bytes, std::string& message) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream in a failed state, so this one test covers opening,
  // writing and flushing.
  if (out.flush()) return true;
  message = "cannot write " + path;
  return false;
}

// The character database's skeleton, or null.
igSkeleton* firstSkeleton(Core::igInfo* character) {
  // The cast is unchecked, so the info must be an animation database; null passes through it and
  // is caught below. The skeleton returned still belongs to the database.
  auto* database = static_cast<igAnimationDatabase*>(character);
  if (!database || database->_skeletonList->getCount() == 0) return nullptr;
  return static_cast<igSkeleton*>(database->_skeletonList->get(0));
}

}  // namespace

// The caller keeps its own reference to the info and releases it later. `written` is set to 0
// before anything else, so it must not be null.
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
  return writeHostFile(path, bytes, message);
}

bool writeCharacterBytes(std::string (&bytes)[kCharacterFileCount], std::string& message) {
  Core::igIGBFile* files[kCharacterFileCount] = {};
  Core::igInfo* infos[kCharacterFileCount] = {};
  bool ok = true;
  // The order is fixed by what each step needs: the motions take the character's skeleton, and the
  // prop takes the motions' database. Earlier directories stay alive because later ones refer to
  // them.
  for (int i = 0; i < kCharacterFileCount && ok; ++i) {
    files[i] = Core::igIGBFile::instantiateFromPool(nullptr);
    if (!files[i]) break;
    files[i]->setName(kCharacterFiles[i]);
    // What the file refers to of the one before is written as a reference
    // by name into it.
    if (i > 0) files[i]->_externalDirectoryList->append(files[i - 1]);
    if (i == 0) infos[i] = buildCharacter();
    if (i == 1) infos[i] = buildMotions(firstSkeleton(infos[0]));
    if (i == 2) infos[i] = buildProp(static_cast<igAnimationDatabase*>(infos[1]));
    if (!infos[i]) {
      message = std::string("no content for ") + kCharacterFiles[i];
      ok = false;
      break;
    }
    files[i]->addInfo(infos[i]);
    int written = 0;
    bytes[i] = Core::igbgen::writeDirectoryBytes(files[i], false, &written);
    if (written <= 0 || bytes[i].empty()) {
      message = std::string("the IGB writer failed for ") + kCharacterFiles[i];
      ok = false;
    }
  }
  // The break for a missing directory leaves ok true. It also ends the loop, so the last directory
  // is still null, and that is what shows the failure here.
  if (ok && !files[kCharacterFileCount - 1]) {
    message = "no directory for the character's files";
    ok = false;
  }
  // Later files hold the earlier ones: let go from the last.
  for (int i = kCharacterFileCount - 1; i >= 0; --i) {
    Core::igObject::releaseIfSet(infos[i]);
    Core::igObject::releaseIfSet(files[i]);
  }
  return ok;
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
  // Both scenes exist before the loop starts, so it runs to the end even after a failure: nothing
  // more is written, but each scene is still released.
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
  // All the character's bytes are made before the first is saved, so a failed build leaves none of
  // these files behind. Scenes saved earlier stay on disk and in `written`.
  std::string bytes[kCharacterFileCount];
  if (!writeCharacterBytes(bytes, message)) return false;
  for (int i = 0; i < kCharacterFileCount; ++i) {
    const std::string path = (std::filesystem::path(folder) / kCharacterFiles[i]).string();
    if (!writeHostFile(path, bytes[i], message)) return false;
    written.push_back(path);
  }
  return ok;
}

}  // namespace Gap::Sg::discgen
