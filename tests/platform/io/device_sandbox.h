// A fresh set of device folders for one test: "disc0", "ms0" and "host0"
// under a new temporary folder, with the file system's descriptors, current
// directory and drive state reset; all of it goes again at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/devices.h"

namespace io_test {

class DeviceSandbox {
 public:
  DeviceSandbox() {
    char pattern[] = "/tmp/koru2-devices-XXXXXX";
    _base = mkdtemp(pattern);
    for (const char* device : {"disc0:", "ms0:", "host0:"}) _savedRoots.push_back(platform::io::getDeviceRoot(device));
    std::filesystem::create_directories(_base + "/disc0/PSP_GAME/USRDIR");
    std::filesystem::create_directories(_base + "/ms0");
    std::filesystem::create_directories(_base + "/host0");
    // Outside every device: what no path may reach.
    std::filesystem::create_directories(_base + "/outside");
    platform::io::setDeviceRootsUnder(_base.c_str());
    platform::io::resetFileSystem();
  }
  ~DeviceSandbox() {
    platform::io::resetFileSystem();
    const char* devices[] = {"disc0:", "ms0:", "host0:"};
    for (int i = 0; i < 3; ++i) platform::io::setDeviceRoot(devices[i], _savedRoots[i].c_str());
    std::error_code ignored;
    std::filesystem::remove_all(_base, ignored);
  }
  DeviceSandbox(const DeviceSandbox&) = delete;
  DeviceSandbox& operator=(const DeviceSandbox&) = delete;

  // The host path of a name under the sandbox ("ms0/a.txt", "outside/x").
  std::string host(const std::string& relative) const { return _base + "/" + relative; }

  // Writes a host file (folders made as needed).
  void put(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = host(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::string read(const std::string& relative) const {
    std::ifstream in(host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string _base;
  std::vector<std::string> _savedRoots;
};

}  // namespace io_test
