#include "tools/discgen/KruImagePng.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/gfx/image/igImage.h"
#include "platform/io/devices.h"

namespace koru2::discgen {

// The writer saves through a device path: a scratch folder is mapped as
// host0: for the length of the save.
bool EncodeImagePng(Gap::Gfx::igImage* image, std::string& bytes, std::string& message) {
  char pattern[] = "/tmp/koru2-png-XXXXXX";
  if (!mkdtemp(pattern)) {
    message = "cannot make a scratch folder";
    return false;
  }
  const std::string saved = platform::io::getDeviceRoot("host0:");
  platform::io::setDeviceRoot("host0:", pattern);
  const bool written = image->savePng("host0:/texture.png");
  platform::io::setDeviceRoot("host0:", saved.c_str());
  std::ifstream in(std::string(pattern) + "/texture.png", std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  if (!written || bytes.empty()) {
    message = "the PNG writer failed";
    return false;
  }
  return true;
}

}  // namespace koru2::discgen
