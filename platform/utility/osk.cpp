/*
 * Answers a text-entry request without a user. Start checks the caller's record, keeps a pointer
 * to it and loads an update countdown; updates run the countdown down inside the shared lifecycle,
 * and the last one writes the outcome into the record. One process-wide object holds the preset,
 * record pointer and lifecycle, with a mutex around starting, updating, presetting and resetting.
 */
#include "platform/utility/osk.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/utility/utility_lifecycle.h"

namespace platform::utility {
namespace {

struct Preset {
  std::string text;
  bool accepted = true;
  int updates = 1;
};

struct Keyboard {
  UtilityLifecycle lifecycle;
  std::mutex mutex;
  std::optional<Preset> preset;
  SceUtilityOskParams* params = nullptr;
  int updatesLeft = 0;
};

Keyboard& keyboard() {
  static auto* instance = new Keyboard;
  return *instance;
}

// Writes the answer into the record. Keyboard mutex held.
void answer(Keyboard& k) {
  SceUtilityOskData& field = *k.params->data;
  // No preset counts as accepted, with the text unchanged.
  const bool accepted = !k.preset || k.preset->accepted;
  k.params->base.result = accepted ? 0 : PSP_UTILITY_OSK_CANCELLED;
  if (!accepted) {
    field.result = PSP_UTILITY_OSK_RESULT_CANCELLED;
    return;
  }
  if (!k.preset) {
    field.result = PSP_UTILITY_OSK_RESULT_UNCHANGED;
    return;
  }
  field.result = PSP_UTILITY_OSK_RESULT_CHANGED;
  // The results are already set here, so a field without an output buffer still reports a change.
  if (!field.outtext || field.outtextlength <= 0) return;
  // Room for the limit's characters and the terminator, within the buffer.
  const int units = std::min(field.outtextlength, std::max(field.outtextlimit, 0) + 1);
  // Units are 16-bit, hence the doubling to bytes: a length of 32 and a limit of 10 give 11 units,
  // 22 bytes.
  sceCccUTF8toUTF16(field.outtext, static_cast<SceSize>(units) * 2,
                    reinterpret_cast<const SceCccUTF8*>(k.preset->text.c_str()));
}

}  // namespace

void setOskAnswer(const std::string& text, bool accepted, int updates) {
  Keyboard& k = keyboard();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.preset = Preset{text, accepted, std::max(updates, 1)};
}

void resetOsk() {
  Keyboard& k = keyboard();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.preset.reset();
  k.params = nullptr;
  k.lifecycle.reset();
}

}  // namespace platform::utility

using platform::utility::keyboard;

int sceUtilityOskInitStart(SceUtilityOskParams* params) {
  if (!params || params->base.size != sizeof(SceUtilityOskParams) || params->datacount < 1 || !params->data)
    return SCE_UTILITY_ERROR_INVALID_PARAM;
  auto& k = keyboard();
  std::lock_guard<std::mutex> lock(k.mutex);
  if (const int error = k.lifecycle.start()) return error;
  k.params = params;
  // Taken at start, so a preset changed during a run alters its answer but not its countdown.
  k.updatesLeft = k.preset ? k.preset->updates : 1;
  return 0;
}

int sceUtilityOskGetStatus() { return keyboard().lifecycle.status(); }

int sceUtilityOskUpdate(int) {
  auto& k = keyboard();
  std::lock_guard<std::mutex> lock(k.mutex);
  return k.lifecycle.update([&] {
    if (--k.updatesLeft > 0) return false;
    platform::utility::answer(k);
    return true;
  });
}

int sceUtilityOskShutdownStart() { return keyboard().lifecycle.shutdown(); }
