/*
 * Holds one pending music request and starts it once the output is idle. Play stores the request,
 * begins the fade-out and sets the handler; Update runs the handler until Start hands the request
 * over and clears it. A newer Play replaces the waiting music, so only the last one asked for
 * starts.
 */
#include "game/hub/core/CHubMusic.h"

namespace MyRoom {

namespace {

// The fade of a custom start given negative.
constexpr float kDefaultStartFade = 2.0f;

}  // namespace

float DefaultFadeTime(float seconds) { return seconds < 0.0f ? 1.0f : seconds; }

CHubMusic::CHubMusic(IHubMusicOutput* output) : output_(output != nullptr ? output : &GetHubMusicOutput()) {}

bool CHubMusic::PlayTrack(int32_t track, float fadeTime) { return Play(kHubMusicTrack, track, 0, false, fadeTime); }

bool CHubMusic::Play(int32_t newKind, int32_t newId, int32_t newEntry, bool custom, float newFadeTime, float s1,
                     float s2, float s3, float s4) {
  kind = newKind;
  id = newId;
  entry = newEntry;
  // If a 2 s change is still waiting, a 0.5 s one fades out over 0.5 s but starts with the stored
  // 2 s.
  const float fade = DefaultFadeTime(newFadeTime);
  // A change still waiting keeps the fade it was asked with.
  if (fadeTime < 0.0f) fadeTime = fade;
  customStart = custom ? 1 : 0;
  start1 = s1;
  start2 = s2;
  start3 = s3 < 0.0f ? kDefaultStartFade : s3;
  start4 = s4 < 0.0f ? kDefaultStartFade : s4;
  FadeOut(1, fade);
  // Set before the immediate start, since Start clears it; set afterwards it would wait on an
  // emptied request.
  handler = &CHubMusic::WaitAndStart;
  if (fade == 0.0f) return Start();
  return true;
}

void CHubMusic::FadeOut(int32_t stop, float seconds) { output_->FadeOut(stop, DefaultFadeTime(seconds)); }

bool CHubMusic::WaitAndStart() {
  if (!output_->IsIdle()) return false;
  Start();
  return true;
}

bool CHubMusic::Start() {
  const HubMusicStart request{kind, id, entry, customStart, fadeTime, start1, start2, start3, start4};
  const bool started = output_->Start(request);
  // Read before Clear, which resets the fade time to -1 and would make this true.
  const bool faded = fadeTime != 0.0f;
  Clear();
  return started && faded;
}

void CHubMusic::Update() {
  if (handler != nullptr) (this->*handler)();
}

void CHubMusic::Clear() {
  handler = nullptr;
  kind = 0;
  id = 0;
  entry = 0;
  // Negative means unset; a 0 here would be kept by the next Play as its fade.
  fadeTime = -1.0f;
  customStart = 0;
  start1 = 0.0f;
  start2 = 0.0f;
  start3 = -1.0f;
  start4 = -1.0f;
}

}  // namespace MyRoom
