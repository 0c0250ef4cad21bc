/*
 * Checks the disc in two stages: a missing medium fails at once, whereas unbound archives are
 * gathered first, so that one message covers them together.
 */
#include "game/app/main/DiscCheck.h"

#include "game/app/files/CKruFile.h"
#include "platform/io/devices.h"
#include "platform/io/umd.h"
#include "platform/kit/cri_fs.h"

namespace {

// Written by a failing check only; a later success leaves the old message in place.
std::string gDiscFault;

// The file name of a disc path: short enough for the message dialog's box.
std::string FileName(const char* path) {
  const std::string text = path;
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text comes back.
  return text.substr(text.rfind('/') + 1);
}

}  // namespace

bool CheckDisc() {
  const std::string folder = platform::io::getDeviceRoot("disc0:");
  if (!sceUmdCheckMedium()) {
    gDiscFault = "no disc: the disc's folder " + folder + " does not exist (--disc DIR names it)";
    return false;
  }
  std::string lines;
  for (int32_t i = 0; i < 3; ++i) {
    const File::ArchiveRecord* record = GetKruFile().GetArchive(i);
    if (record && record->bound) continue;
    const char* path = File::CKruFile::kDiscArchivePaths[i];
    std::string reason = platform::kit::archiveFault(path);
    // Keeps the line from ending after the file name when archiveFault has no reason to give.
    if (reason.empty()) reason = "cannot be bound";
    lines += "\n" + FileName(path) + " " + reason;
  }
  if (lines.empty()) return true;
  gDiscFault = "the disc in " + folder + " cannot be read:" + lines;
  return false;
}

const std::string& GetDiscFault() { return gDiscFault; }
