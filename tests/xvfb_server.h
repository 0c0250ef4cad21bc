// A virtual X server for the tests of a program at a window: Xvfb on a
// display number it picks itself, one screen the size of koru2's window
// (960 x 544) with a black root, whose pixels Xvfb keeps in a file the test
// can read. scripts/deps.sh installs it (the xvfb package).
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class XvfbServer {
 public:
  static constexpr const char* kProgram = "/usr/bin/Xvfb";
  static constexpr int kWidth = 960;
  static constexpr int kHeight = 544;

  static bool installed() { return access(kProgram, X_OK) == 0; }

  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer() { stop(); }

  // Starts the server with its screen file in `folder`; false when it does
  // not come up (its messages go to `folder`/xvfb.txt).
  bool start(const std::string& folder) {
    _screenFile = folder + "/Xvfb_screen0";
    int ready[2];
    if (pipe(ready) != 0) return false;
    _pid = fork();
    if (_pid == 0) {
      close(ready[0]);
      const std::string log = folder + "/xvfb.txt";
      if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(127);
      const std::string fd = std::to_string(ready[1]);
      const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
      execl(kProgram, kProgram, "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-fbdir", folder.c_str(),
            "-br", "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (_pid > 0 && poll(&wait, 1, 60000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) {
      stop();
      return false;
    }
    _display = ":" + number;
    return true;
  }

  // The DISPLAY value of the server.
  const std::string& display() const { return _display; }

  // True when the screen shows a picture: pixels of two colours other than
  // black (a new window alone is of one colour).
  bool showsPicture() const {
    std::ifstream in(_screenFile, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t size = static_cast<size_t>(kWidth) * kHeight * 4;
    if (bytes.size() < size) return false;
    const uint32_t* pixels = reinterpret_cast<const uint32_t*>(bytes.data() + bytes.size() - size);
    uint32_t first = 0;
    for (size_t i = 0; i < size / 4; ++i) {
      const uint32_t colour = pixels[i] & 0xFFFFFFu;
      if (colour == 0 || colour == first) continue;
      if (first != 0) return true;
      first = colour;
    }
    return false;
  }

  // Ends the server, as when a display goes away under its programs.
  void stop() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
    _pid = -1;
  }

 private:
  pid_t _pid = -1;
  std::string _display;
  std::string _screenFile;
};
