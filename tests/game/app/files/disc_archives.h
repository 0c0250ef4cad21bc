// Puts archives where the file loader opens its three disc archives, inside
// a device sandbox.
#pragma once

#include <string>

#include "game/app/files/CKruFile.h"
#include "tests/platform/io/device_sandbox.h"

namespace files_test {

// The sandbox path of disc archive i (0 data, 1 script, 2 sound): the
// loader's own path with the device written as a folder.
inline std::string discArchivePath(int i) {
  const std::string path = File::CKruFile::kDiscArchivePaths[i];
  return "disc0/" + path.substr(path.find(":/") + 2);
}

inline void putDiscArchives(const io_test::DeviceSandbox& devices, const std::string& data, const std::string& script,
                            const std::string& sound) {
  devices.put(discArchivePath(0), data);
  devices.put(discArchivePath(1), script);
  devices.put(discArchivePath(2), sound);
}

// The same archive under all three names, so that a test's file is found
// whichever archive the code under test reads it from.
inline void putDiscArchives(const io_test::DeviceSandbox& devices, const std::string& bytes) {
  putDiscArchives(devices, bytes, bytes, bytes);
}

}  // namespace files_test
