// The sound-effect half of CSoundManager: the effect area, its slots and
// the four voices.
#include <cstring>

#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/app/sound/CSoundManager.h"

namespace {

// Runs the kit server and the loader until `done` holds.
template <typename Done>
void PumpUntil(File::CKruFile* loader, Done done) {
  while (!done()) {
    PumpFileSystem();
    loader->Pump();
  }
}

}  // namespace

int32_t CSoundManager::FindSlot(int32_t id) const {
  // -1 marks an empty slot, so searching for it would wrongly find one.
  if (id == -1) return -1;
  for (int32_t s = 0; s < kSlotCount; ++s) {
    if (_slots[s].id == id) return s;
  }
  return -1;
}

// Returns how many entries count, oldest start first; `_startTop` is the index of the last one, -1
// when none. Entries past the count name no voice.
int32_t CSoundManager::GetStartOrder(uint8_t (&order)[kVoiceCount]) const {
  for (int32_t i = 0; i < kVoiceCount; ++i) order[i] = _startOrder[i];
  return _startTop + 1;
}

// Answers 0 when loaded, 1 when the bank was there already, -4 without a free slot, -5 without
// room and -1 when the read fails.
int32_t CSoundManager::LoadSeBank(int32_t id) {
  if (FindSlot(id) >= 0) return 1;
  int32_t free = -1;
  for (int32_t s = 0; s < kSlotCount && free < 0; ++s) {
    if (_slots[s].id == -1) free = s;
  }
  if (free < 0) return -4;
  int32_t lastEnd = 0;
  int32_t lastOffset = -1;
  // The bank with the highest offset ends the used part. UnloadNow closes the gaps, so the room
  // after it is all the room there is.
  for (const SeSlot& slot : _slots) {
    if (slot.id != -1 && slot.offset > lastOffset) {
      lastOffset = slot.offset;
      lastEnd = slot.offset + slot.size;
    }
  }
  // Another read may be running: its data is not ours, so wait for it to end
  // before asking for this one.
  File::CKruFile* files = loader();
  PumpUntil(files, [files] { return files->IsIdle(); });
  if (files->RequestData(id) != 0) return -1;
  PumpUntil(files, [files] { return files->IsDone(); });
  if (!files->IsLoadOk() || files->GetSize() < 0 || !files->GetData() || !_seArea) return -1;
  const int32_t size = files->GetSize();
  // The bank has to be smaller than the room left, not equal to it: with an area of 1000 and 600
  // used, 399 bytes fit and 400 are refused.
  if (size >= _seAreaSize - lastEnd) return -5;
  _slots[free] = {id, lastEnd, size};
  std::memcpy(_seArea + lastEnd, files->GetData(), static_cast<size_t>(size));
  return 0;
}

bool CSoundManager::InStartOrder(int32_t voice) const {
  for (int32_t i = 0; i <= _startTop; ++i) {
    if (_startOrder[i] == voice) return true;
  }
  return false;
}

// Keeps the entries packed from 0 in order of start, which PlaySe relies on to find the oldest
// voice.
void CSoundManager::RemoveFromStartOrder(int32_t position) {
  for (int32_t i = position; i < _startTop; ++i) _startOrder[i] = _startOrder[i + 1];
  _startOrder[_startTop] = 255;
  --_startTop;
}

void CSoundManager::UnloadNow(int32_t slot) {
  // Runs from the top down, because removing an entry shifts the later ones, already visited, into
  // its place. Voices of this bank must stop before their data is overwritten below.
  for (int32_t i = _startTop; i >= 0; --i) {
    const int32_t v = _startOrder[i];
    if (_voiceSlot[v] != slot) continue;
    ADXT_Stop(_voices->players[v]);
    ADXT_Pause(_voices->players[v], 0);
    _voiceSlot[v] = -1;
    _voiceLoop[v] = 0;
    _voicePaused[v] = 0;
    _voiceArming[v] = 0;
    RemoveFromStartOrder(i);
  }
  const SeSlot gone = _slots[slot];
  const int32_t tail = _seAreaSize - gone.offset - gone.size;
  // Closes the gap. With banks at 0, 100 and 150 and sizes 100, 50 and 70, unloading the middle
  // one moves the last to offset 100, and its slot is corrected below.
  std::memmove(_seArea + gone.offset, _seArea + gone.offset + gone.size, static_cast<size_t>(tail));
  std::memset(_seArea + _seAreaSize - gone.size, 0, static_cast<size_t>(gone.size));
  for (SeSlot& other : _slots) {
    if (other.id != -1 && other.offset > gone.offset) other.offset -= gone.size;
  }
  _slots[slot] = {-1, 0, 0};
}

int32_t CSoundManager::UnloadSeBank(int32_t id, int32_t deferred) {
  const int32_t slot = FindSlot(id);
  if (slot < 0) return 2;
  // A full queue cannot hold the id; unloading at once is the safe answer.
  if (deferred == 1 && !AreSeVoicesIdle() && _deferredTop < kDeferredCount - 1) {
    _deferred[++_deferredTop] = id;
    return 0;
  }
  UnloadNow(slot);
  return 0;
}

void CSoundManager::StartVoice(int32_t voice, int32_t slot) {
  adxt_StartMem2(_voices->players[voice], _seArea + _slots[slot].offset, _slots[slot].size);
}

int32_t CSoundManager::PlaySe(int32_t id, int32_t loop, int32_t* outVoice) {
  if (id == -1) return 0;
  const int32_t slot = FindSlot(id);
  if (slot < 0 || !_voices) return 2;
  // A voice of this bank that is held in pause, as UpdateArming leaves it, only needs releasing;
  // the effect then sounds without a new start.
  for (int32_t i = 0; i <= _startTop; ++i) {
    const int32_t v = _startOrder[i];
    if (_voiceSlot[v] == slot && _voicePaused[v]) {
      ADXT_Pause(_voices->players[v], 0);
      _voicePaused[v] = 0;
      if (outVoice) *outVoice = v;
      return 0;
    }
  }
  int32_t voice;
  // Fewer voices are listed than exist, so the search for the lowest free number always ends.
  if (_startTop < kVoiceCount - 1) {
    voice = 0;
    while (InStartOrder(voice)) ++voice;
    _startOrder[++_startTop] = static_cast<uint8_t>(voice);
  } else {
    // With all four taken, the voice started longest ago is reused and becomes the newest: order
    // 2, 0, 1, 3 turns into 0, 1, 3, 2 and voice 2 plays.
    voice = _startOrder[0];
    for (int32_t i = 0; i < kVoiceCount - 1; ++i) _startOrder[i] = _startOrder[i + 1];
    _startOrder[kVoiceCount - 1] = static_cast<uint8_t>(voice);
    // A pause left on the player would hold back the new effect as well.
    if (adxt_GetStatPause(_voices->players[voice])) {
      ADXT_Stop(_voices->players[voice]);
      ADXT_Pause(_voices->players[voice], 0);
    }
    _voicePaused[voice] = 0;
    _voiceArming[voice] = 0;
  }
  _voiceSlot[voice] = slot;
  _voiceLoop[voice] = loop != 0 ? 1 : 0;
  StartVoice(voice, slot);
  if (outVoice) *outVoice = voice;
  return 0;
}

int32_t CSoundManager::StopAllSe() {
  if (_voices) {
    for (ADXT player : _voices->players) ADXT_Stop(player);
  }
  for (uint8_t& entry : _startOrder) entry = 255;
  _startTop = -1;
  return 0;
}

int32_t CSoundManager::ArmSe(int32_t id) {
  if (id == -1) return 0;
  if (FindSlot(id) < 0) return 2;
  // Empties the start order, so that UpdateArming can claim every voice for this bank.
  StopAllSe();
  _armedMode = 1;
  _armedId = id;
  return 0;
}

void CSoundManager::DisarmSe() { _armedMode = 0; }

bool CSoundManager::IsVoiceIdle(int32_t voice) const {
  if (!(_enabledKinds & kBgmKindStream) || !_voices) return true;
  const int32_t status = adxt_GetStat(_voices->players[voice]);
  // A paused voice counts as idle, so voices held ready by arming do not put off the deferred
  // unloads.
  return status < ADXT_STAT_DECINFO || status > ADXT_STAT_DECEND || _voicePaused[voice] != 0;
}

int32_t CSoundManager::AreSeVoicesIdle() const {
  for (int32_t v = 0; v < kVoiceCount; ++v) {
    if (!IsVoiceIdle(v)) return 0;
  }
  return 1;
}

// Arming takes two passes. Voices outside the start order are started in pause for the armed bank;
// on a later call, once the player reports playable data, they become paused voices that PlaySe
// can release.
void CSoundManager::UpdateArming() {
  if (!_voices) return;
  for (int32_t v = 0; v < kVoiceCount; ++v) {
    const int32_t status = adxt_GetStat(_voices->players[v]);
    if (_voiceArming[v] && (status == ADXT_STAT_PLAYING || status == ADXT_STAT_DECEND)) {
      _voiceArming[v] = 0;
      _voicePaused[v] = 1;
    }
  }
  const int32_t slot = _armedMode ? FindSlot(_armedId) : -1;
  if (slot < 0) return;
  for (int32_t v = 0; v < kVoiceCount; ++v) {
    if (InStartOrder(v)) continue;
    _startOrder[++_startTop] = static_cast<uint8_t>(v);
    _voiceSlot[v] = slot;
    _voiceArming[v] = 1;
    // Paused before the start, so that nothing is heard until PlaySe lifts it.
    ADXT_Pause(_voices->players[v], 1);
    StartVoice(v, slot);
  }
}

void CSoundManager::UpdateVoiceEnds() {
  if (!_voices) return;
  for (int32_t v = 0; v < kVoiceCount; ++v) {
    if (adxt_GetStat(_voices->players[v]) != ADXT_STAT_PLAYEND) continue;
    // A looping effect is started again from its bank and keeps its place in the start order.
    if (_voiceLoop[v] && _voiceSlot[v] >= 0) {
      StartVoice(v, _voiceSlot[v]);
      continue;
    }
    for (int32_t i = _startTop; i >= 0; --i) {
      if (_startOrder[i] == v) RemoveFromStartOrder(i);
    }
    _voicePaused[v] = 0;
    _voiceArming[v] = 0;
    _voiceSlot[v] = -1;
    ADXT_Stop(_voices->players[v]);
  }
  // Banks move when one is unloaded, so the queued ids wait until no voice is sounding. An id that
  // is no longer loaded is just dropped.
  if (!AreSeVoicesIdle()) return;
  for (; _deferredTop >= 0; --_deferredTop) {
    const int32_t slot = FindSlot(_deferred[_deferredTop]);
    if (slot >= 0) UnloadNow(slot);
  }
}
