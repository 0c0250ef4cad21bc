// The stream player (AIXP): one track, the Vorbis sound of a content id of
// a stream volume's archive.
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/kernel/time.h"
#include "platform/kit/cri_adx.h"
#include "platform/kit/cri_adx_state.h"
#include "platform/kit/cri_adx_voice.h"

struct AixpPlayer {
  platform::kit::KitVoice voice;
  float startSeconds = 0.0f;
};

AIXP AIXP_Create(int32_t maxTracks, int32_t maxChannels, void* work, int32_t workSize) {
  if (!platform::kit::kitAudio().streamsReady || maxTracks < 1 || maxTracks > AIXP_MAX_TRACKS || maxChannels < 1 ||
      maxChannels > ADXT_MAX_CHANNELS || work == nullptr || workSize < AIXP_WORK_SIZE)
    return nullptr;
  return new AixpPlayer;
}

void AIXP_Destroy(AIXP player) { delete player; }

void AIXP_SetStartTime(AIXP player, float seconds) {
  if (player != nullptr) player->startSeconds = seconds > 0.0f ? seconds : 0.0f;
}

void criFsAdx_AixpStartId(AIXP player, const char* volume, int32_t id, int32_t offset) {
  if (player == nullptr) return;
  auto& state = platform::kit::kitAudio();
  const std::string name = volume != nullptr ? volume : state.defaultVolume;
  const uint16_t content = static_cast<uint16_t>(id);
  player->voice.label = name + ":ID=" + std::to_string(content);
  const int64_t startFrame = std::llround(static_cast<double>(player->startSeconds) * platform::audio::kSampleRate);
  std::vector<uint8_t> bytes;
  const auto found = state.volumes.find(name);
  const bool read = offset == 0 && found != state.volumes.end() && state.contentReader &&
                    state.contentReader(found->second, content, bytes);
  // An empty sound is refused by the decoder, so a failed read fails the start.
  if (!read) bytes.clear();
  player->voice.start(std::move(bytes), startFrame);
}

int32_t AIXP_GetStat(AIXP player) {
  // By phase: idle, preparing, sounding, ended, failed.
  static constexpr int32_t kStates[] = {AIXP_STAT_STOP, AIXP_STAT_PREP, AIXP_STAT_PLAYING, AIXP_STAT_PLAYEND,
                                        AIXP_STAT_ERROR};
  return player != nullptr ? player->voice.state(kStates) : AIXP_STAT_STOP;
}

void AIXP_Stop(AIXP player) {
  if (player != nullptr) player->voice.stop();
}

void AIXP_Pause(AIXP player, int32_t on) {
  if (player != nullptr) player->voice.setPaused(on != 0);
}

int32_t AIXP_GetStatPause(AIXP player) { return player != nullptr ? player->voice.pausedState() : 0; }

void AIXP_SetOutVol(AIXP player, int32_t volume) {
  if (player != nullptr) player->voice.setOutVolume(volume);
}

void AIXP_SetTrVol(AIXP player, int32_t track, int32_t volume) {
  if (player != nullptr && track >= 0 && track < AIXP_MAX_TRACKS) player->voice.setTrackVolume(volume);
}

void AIXP_GetTime(AIXP player, int32_t* count, int32_t* unit) {
  // On the manual clock of a headless run nothing is heard: the position
  // is the one on the program's clock, so that the script follows the
  // music without rounding.
  if (platform::kernel::isManualClock()) {
    const int64_t microseconds = player != nullptr ? player->voice.clockPosition() : 0;
    if (count != nullptr) *count = static_cast<int32_t>(microseconds);
    if (unit != nullptr) *unit = 1000000;
    return;
  }
  const int64_t frames = player != nullptr ? player->voice.position() : 0;
  if (count != nullptr) *count = static_cast<int32_t>(frames);
  if (unit != nullptr) *unit = platform::audio::kSampleRate;
}
