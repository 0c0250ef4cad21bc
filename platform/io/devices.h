// The file devices of the console and the host directories behind them.
//
// "disc0:", "ms0:" and "host0:" each map to one host directory, by default
// "disc0", "ms0" and "host0" under the process's working directory at the
// first use of a device (the process's own working directory is never
// changed, nor read again). A start-up may map them elsewhere before it
// opens files.
//
// The disc is in the drive while "disc0:"'s directory exists, unless a
// start-up or test says otherwise with setDiscInserted.
#pragma once

#include <string>

namespace platform::io {

// Maps a device ("ms0:"; case does not matter) to a host directory, which
// need not exist yet (its device then finds no files). A relative directory
// is taken from the process's working directory now. False for a device
// that is not one of the three.
bool setDeviceRoot(const char* device, const char* hostDirectory);
// The host directory of a device, or "" for an unknown device.
std::string getDeviceRoot(const char* device);
// Maps all three devices to directories of their own names under `base`.
void setDeviceRootsUnder(const char* base);

// Puts the disc in (true) or takes it out (false); without a call, the disc
// is in while disc0:'s directory exists. While the disc is out, disc0: files
// answer SCE_ERROR_ERRNO_ENODEV and the drive is not ready.
void setDiscInserted(bool inserted);
bool isDiscInserted();

// Forgets every open descriptor (closing the host files), the current
// directory and the drive's state; the device roots stay. For tests.
void resetFileSystem();

}  // namespace platform::io
