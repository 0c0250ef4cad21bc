/*
 * Packs a folder through two archives registered with the file context: a device archive that
 * reaches the host's files, and a packed archive that writes its output through it. The file names
 * are collected and sorted first, then each file is read whole into memory and handed to
 * igPackFile. A failure stops the loop, but the teardown at the end still runs.
 */
#include "tools/packer/igPackFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/io/igPackedArchive.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"
#include "engine/core/object/igMetaObject.h"
#include "platform/io/devices.h"
#include "tools/packer/igArchiveSetup.h"
#include "tools/packer/igPacker.h"

namespace Gap::Core {

namespace {

namespace fs = std::filesystem;

// The folder's regular files, relative and in name order.
bool listFolder(const fs::path& folder, std::vector<std::string>& names, std::string& message) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file()) names.push_back(fs::relative(it->path(), folder).generic_string());
  // A failed step also ends the loop above, so the error is looked at only here.
  if (error) {
    message = "cannot read " + folder.string() + ": " + error.message();
    return false;
  }
  // Directory iteration has no fixed order; sorting gives the same storing order on each run.
  std::sort(names.begin(), names.end());
  return true;
}

// The caller owns the returned reference and must release it; the scheduler holds another. Null
// when the instance cannot be made or the scheduler name is taken.
template <class T>
T* makeArchive(const char* scheduler) {
  auto* archive = static_cast<T*>(igMetaObject::createInstance(T::getClassMeta(), nullptr));
  if (archive && !igRegisterArchiveScheduler(igFileContext::getFileContext(), scheduler, archive)) {
    archive->release();
    return nullptr;
  }
  return archive;
}

}  // namespace

bool igPackFolder(const char* folder, const char* archivePath, std::vector<std::string>& stored, std::string& message) {
  std::error_code error;
  const fs::path source = fs::canonical(folder, error);
  if (error) {
    message = std::string("no folder ") + folder;
    return false;
  }
  // Must be absolute, because "host0:" is mapped to the root and not to the working directory.
  const fs::path output = fs::absolute(archivePath);
  std::vector<std::string> names;
  if (!listFolder(source, names, message)) return false;
  igFileContext* context = igFileContext::getFileContext();
  if (!context) {
    message = "the engine core is not running";
    return false;
  }
  // The new archive file is written over: nothing of an older one stays.
  fs::remove(output, error);
  platform::io::setDeviceRoot("host0:", "/");
  igPSPFolder::setDeviceKind(igPSPFolder::kDeviceHost);

  // Schedulers stay registered: each packing names its own.
  static int packings = 0;
  ++packings;
  // A name already registered would make makeArchive return null, so the second call in a process
  // uses packer.host2 and packer.pack2.
  const std::string hostName = "packer.host" + std::to_string(packings);
  const std::string packName = "packer.pack" + std::to_string(packings);
  auto* device = makeArchive<igSynchronousDeviceArchive>(hostName.c_str());
  auto* packed = makeArchive<igPackedArchive>(packName.c_str());
  bool ok = device && packed;
  if (ok) {
    // Files are indexed when opened, not the whole host at activation.
    device->_buildFileIndices = false;
    // Names the device archive's scheduler as the place the packed archive writes to; this link
    // has to be set before activation.
    packed->_target.adopt(igInternShared(hostName.c_str()));
    packed->_archiveFilename.adopt(igInternShared(output.string().c_str()));
    packed->_newArchive = true;
    // The device comes first, since the packed archive works through it.
    ok = device->activate() && packed->activate();
    if (!ok) message = "cannot create " + output.string();
  }
  for (size_t i = 0; ok && i < names.size(); ++i) {
    std::ifstream in(source / names[i], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has failbit set without eofbit and stops the packing here.
    // An empty file passes and is handed on with size 0.
    if (!in.good() && !in.eof()) {
      message = "cannot read " + (source / names[i]).string();
      ok = false;
    } else if (!igPackFile(context, packName.c_str(), names[i].c_str(), bytes.data(), bytes.size())) {
      message = "cannot store " + names[i] + " (an archive stays below 2 GiB)";
      ok = false;
    } else {
      stored.push_back(names[i]);
    }
  }
  // Taken down in reverse order, so the device is still active while the packed archive closes.
  // Either may have failed to activate, hence the separate tests.
  if (packed) {
    if (packed->_activated) packed->deactivate();
    packed->release();
  }
  if (device) {
    if (device->_activated) device->deactivate();
    device->release();
  }
  return ok;
}

}  // namespace Gap::Core
