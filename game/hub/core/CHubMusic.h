// The hub's background music: a change fades the current music out, waits
// until nothing plays, then starts a built-in song's music, a song-table
// entry's, one of the three hub tracks or a user MP3 file. Main thread only.
#pragma once

#include <cstdint>

namespace MyRoom {

// What to play.
enum HubMusicKind : int32_t {
  kHubMusicSong = 0,       // a built-in song's music
  kHubMusicSongTable = 1,  // a song-table entry's music
  kHubMusicTrack = 2,      // a hub track, 0 to 2
  kHubMusicMp3 = 3,        // a user MP3 file of a music-browser folder
};
inline constexpr int32_t kHubTrackCount = 3;
// The hub tracks of the menu and of the song lists.
inline constexpr int32_t kHubTrackMenu = 0;
inline constexpr int32_t kHubTrackSongs = 1;
// The streams of hub tracks 0 to 2.
inline constexpr int32_t kHubTrackMusic[kHubTrackCount] = {60, 58, 60};

// `seconds`, or 1 s when negative.
float DefaultFadeTime(float seconds);

// One start of hub music as CHubMusic hands it out.
struct HubMusicStart {
  int32_t kind;
  int32_t id;
  int32_t entry;
  uint8_t customStart;  // start1..start4 instead of the plain fade-in
  float fadeTime;
  float start1, start2, start3, start4;
};

// The sound side the controller drives; the program's is the sound
// manager (HubMusicOutput).
class IHubMusicOutput {
 public:
  virtual ~IHubMusicOutput() = default;
  // Fades the music out over `seconds` (stop 1: stop at the end).
  virtual void FadeOut(int32_t stop, float seconds) = 0;
  // No music plays and the MP3 player is idle.
  virtual bool IsIdle() = 0;
  // Starts the music; false when it cannot (no such music, the player
  // refused).
  virtual bool Start(const HubMusicStart& start) = 0;
};
// The sound manager's side.
IHubMusicOutput& GetHubMusicOutput();
// The music stream a start of a built-in song (kind 0), a game-song table
// entry (1) or a hub track (2) plays; -1 when it names none.
int32_t GetHubMusicStream(const HubMusicStart& start);

class CHubMusic {
 public:
  using Handler = bool (CHubMusic::*)();

  // `output` null: the program's.
  explicit CHubMusic(IHubMusicOutput* output = nullptr);

  // Play (kind 2, track, no custom start).
  bool PlayTrack(int32_t track, float fadeTime);
  // Stores the request (an unset fade time takes this one's; start3 and
  // start4 2.0 when negative), fades out, and waits; with a fade of 0 it
  // starts at once. True unless that start was refused.
  bool Play(int32_t kind, int32_t id, int32_t entry, bool customStart, float fadeTime, float start1 = 0.0f,
            float start2 = 0.0f, float start3 = -1.0f, float start4 = -1.0f);
  // The output's fade-out over DefaultFadeTime (seconds).
  void FadeOut(int32_t stop, float seconds);
  // Starts once the output is idle; whether it started.
  bool WaitAndStart();
  // Starts the stored request and clears it; whether the fade time was not
  // 0 (false also when the output refused).
  bool Start();
  // Runs the handler while set.
  void Update();
  // No handler, kind, id and entry 0, fade unset, no custom start.
  void Clear();

  bool IsWaiting() const { return handler != nullptr; }

  Handler handler = nullptr;
  int32_t kind = 0;
  int32_t id = 0;
  int32_t entry = 0;
  float fadeTime = -1.0f;
  uint8_t customStart = 0;
  float start1 = 0.0f;
  float start2 = 0.0f;
  float start3 = -1.0f;
  float start4 = -1.0f;

 private:
  IHubMusicOutput* output_;
};

}  // namespace MyRoom
