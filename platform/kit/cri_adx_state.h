// The kit audio's process-wide settings, kept by the set-up calls and read
// by the players (main thread only).
#pragma once

#include <map>
#include <string>

#include "platform/kit/cri_adx.h"
#include "platform/kit/cri_fs.h"

namespace platform::kit {

// Longest volume name accepted.
constexpr size_t kMaxVolumeName = 31;

struct KitAudioState {
  std::string rootDirectory;
  std::string bridgeRoot;
  bool effectsReady = false;
  bool streamsReady = false;
  ADXT_ERRFN errorCallback = nullptr;
  void* errorObject = nullptr;
  std::map<std::string, void*> volumes;
  std::string defaultVolume;
  ContentReader contentReader = &readBoundContent;
};

KitAudioState& kitAudio();

}  // namespace platform::kit
