// The console's folder: lists a folder of the current device. Also keeps
// the process-wide device state of the console's files: whether a disc is
// in the drive, and the device (with its path prefix) that every device
// file and folder path is taken from.
#pragma once

#include "engine/core/io/igFolder.h"

namespace Gap::Core {

class igPSPFolder : public igFolder {
  IG_DECLARE_META(igPSPFolder)

 public:
  // Device kinds: what the drive held when the core started.
  enum DeviceKind : int { kDeviceHost = 0, kDeviceDisc = 1, kDeviceUnknown = 2 };
  // The device table's size; entry 0 re-selects the current device.
  static constexpr int kDeviceCount = 5;

  igPSPFolder() = default;

  int listFiles(igStringRefList*& names) override;
  int listFolders(igStringRefList*& names) override;
  int listAll(igStringRefList*& names) override;

  // The names of the entries whose mode shares a bit with the mask (0x2000
  // regular files, 0x1000 folders), in the device's order; null when the
  // folder cannot be opened.
  igStringRefList* list(int mask);

  // --- Device state -------------------------------------------------------------
  // While the kind is unknown: disc when the drive reports a medium, else host.
  static void checkMedium();
  // With a disc: activates the drive, waits until it is ready and selects
  // the game's folder on the disc (device 2), answering the wait's result.
  // Otherwise selects "host0:" (device 3) and answers the device kind.
  static int activateUmd();
  // Makes device `index` (1 to 4) current; 0 keeps the current device.
  // Other indices are ignored.
  static void setDevice(int index);
  static int getDeviceKind();
  // For a start-up that knows better than the drive (and for tests).
  static void setDeviceKind(int kind);
  static int getDevice();
  // The current device's prefix ("disc0:/PSP_GAME/USRDIR/", "host0:", ...).
  static const char* getDevicePrefix();
};

static_assert(sizeof(igPSPFolder) == 12, "igFolder and no fields of its own");

}  // namespace Gap::Core
