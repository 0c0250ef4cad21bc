// Effect players (ADXT): one complete Vorbis sound held in the caller's
// memory at a time.
#include "platform/kit/cri_adx.h"
#include "platform/kit/cri_adx_state.h"
#include "platform/kit/cri_adx_voice.h"

struct AdxtPlayer {
  platform::kit::KitVoice voice;
};

ADXT ADXT_Create(int32_t maxChannels, void* work, int32_t workSize) {
  // The work area is only checked for presence and size; the player itself is allocated on the
  // heap.
  if (!platform::kit::kitAudio().effectsReady || maxChannels < 1 || maxChannels > ADXT_MAX_CHANNELS ||
      work == nullptr || workSize < ADXT_WORK_SIZE)
    return nullptr;
  auto* player = new AdxtPlayer;
  player->voice.label = "adxt_StartMem2";
  return player;
}

void adxt_StartMem2(ADXT player, const void* data, int32_t size) {
  if (player == nullptr) return;
  // A negative size becomes 0, since casting -1 to size_t would give a huge length.
  player->voice.start(data, size > 0 ? static_cast<size_t>(size) : 0, 0);
}

// The voice's phase indexes the table: an ended sound is phase 3 and gives ADXT_STAT_PLAYEND, 5.
// ADXT_STAT_PREP and ADXT_STAT_DECEND are never returned.
int32_t adxt_GetStat(ADXT player) {
  // By phase: idle, preparing, sounding, ended, failed.
  static constexpr int32_t kStates[] = {ADXT_STAT_STOP, ADXT_STAT_DECINFO, ADXT_STAT_PLAYING, ADXT_STAT_PLAYEND,
                                        ADXT_STAT_ERROR};
  return player != nullptr ? player->voice.state(kStates) : ADXT_STAT_STOP;
}

void ADXT_Stop(ADXT player) {
  if (player != nullptr) player->voice.stop();
}

// Pausing leaves the phase alone, so adxt_GetStat still answers 3 for a sound paused while
// playing.
void ADXT_Pause(ADXT player, int32_t on) {
  if (player != nullptr) player->voice.setPaused(on != 0);
}

int32_t adxt_GetStatPause(ADXT player) { return player != nullptr ? player->voice.pausedState() : 0; }

void adxt_SetOutVol(ADXT player, int32_t volume) {
  if (player != nullptr) player->voice.setOutVolume(volume);
}
