// The kit's audio set-up, its server step, the error callback and the
// stream volumes.
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "platform/audio/output.h"
#include "platform/kit/cri_adx.h"
#include "platform/kit/cri_adx_state.h"
#include "platform/kit/cri_adx_voice.h"

namespace platform::kit {

KitAudioState& kitAudio() {
  static KitAudioState state;
  return state;
}

void reportError(const std::string& message) {
  const KitAudioState& state = kitAudio();
  if (state.errorCallback == nullptr) return;
  char text[512];
  std::snprintf(text, sizeof text, "%s", message.c_str());
  state.errorCallback(state.errorObject, text);
}

void setContentReader(ContentReader reader) { kitAudio().contentReader = std::move(reader); }

}  // namespace platform::kit

using platform::kit::kitAudio;

void ADXPSP_SetupFileSystem(const ADXPSP_SPRMFS* record) {
  if (record != nullptr && record->rootDirectory != nullptr) kitAudio().rootDirectory = record->rootDirectory;
}

// The kit's threads are the host mixer's: nothing to set up.
void ADXPSP_SetupThread(const void*) {}

void criFsAdx_Initialize(const CRIFSADX_CONFIG* record) {
  if (record != nullptr && record->root != nullptr) kitAudio().bridgeRoot = record->root;
}

void ADXT_Init() { kitAudio().effectsReady = true; }
void AIXP_Init() { kitAudio().streamsReady = true; }

void ADXT_SetCbErr(ADXT_ERRFN callback, void* object) {
  kitAudio().errorCallback = callback;
  kitAudio().errorObject = object;
}

// Headless, the blanks gone by are rendered first, with the players as they
// were: a sound started in the frame after blank n sounds from blank n on.
void ADXT_ExecServer() {
  platform::audio::serviceOutput();
  platform::kit::serveVoices();
}

namespace {

bool validVolumeName(const char* name) {
  return name != nullptr && name[0] != '\0' && std::char_traits<char>::length(name) <= platform::kit::kMaxVolumeName;
}

}  // namespace

int32_t criFsAdx_AddVolume(const char* name, void* binder) {
  if (!validVolumeName(name)) return -1;
  return kitAudio().volumes.emplace(name, binder).second ? 0 : -1;
}

int32_t criFsAdx_RemoveVolume(const char* name) {
  if (!validVolumeName(name) || kitAudio().volumes.erase(name) == 0) return -1;
  if (kitAudio().defaultVolume == name) kitAudio().defaultVolume.clear();
  return 0;
}

int32_t criFsAdx_SetDefaultVolume(const char* name) {
  if (!validVolumeName(name) || kitAudio().volumes.count(name) == 0) return -1;
  kitAudio().defaultVolume = name;
  return 0;
}
