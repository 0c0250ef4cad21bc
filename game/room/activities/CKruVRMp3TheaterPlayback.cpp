// State 8 of the MP3 theater: the playing list's pieces one after another
// as the room's music, with the transport bar, while the room runs behind
// it. Entering fades in from white once the first piece started; leaving
// (CROSS, or a piece that cannot be started) fades out to white, and the
// next state change sets the theater's view again.
#include <cstdio>
#include <cstring>

#include "game/app/CPadState.h"
#include "game/app/GameSongTable.h"
#include "game/app/Random.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/CKruVRMp3Theater.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/support/RoomSpriteGroup.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiNoticeBanner.h"

namespace LumisongRoom {
namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kButtonX = 75.0f;
constexpr float kButtonStep = 56.0f;
constexpr float kButtonY = 226.0f;
constexpr int32_t kCursorAlpha = 255;
constexpr int32_t kOtherAlpha = 127;
// Frames of the buttons that change: repeat one on and off, pause on and
// off, play ready and busy.
constexpr int32_t kRepeatOneOnFrame = 20;
constexpr int32_t kRepeatOneOffFrame = 2;
constexpr int32_t kPausedFrame = 6;
constexpr int32_t kPauseFrame = 5;
constexpr int32_t kPlayReadyFrame = 7;
constexpr int32_t kPlayBusyFrame = 8;
// The now-playing line ends near the same right edge whatever its length.
constexpr int32_t kLineRight = 65;
constexpr int32_t kLineY = 210;
constexpr int32_t kLineChars = 50;
constexpr int32_t kRepeatIcon = 2;
constexpr int32_t kShuffleIcon = 3;

void FillPlaybackBanner(bool eventScript) {
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.Reset();
  banner.Start(0);
  if (eventScript) {
    for (int32_t id : {44, 2, 11}) banner.Add(id);
  } else {
    for (int32_t id : {52, 44, 2, 11, 68}) banner.Add(id);
  }
  banner.SlideIn();
  banner.FinishSlide();
}

// Both directions set the start alpha first and then fade white to the opposite one: in goes from
// 255 to 0, out from 0 to 255.
void FadeScreen(bool in) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetFadeColor(255, 255, 255, in ? 255 : 0);
  sprites.StartFade(255, 255, 255, in ? 0 : 255, kFadeSeconds);
}

// The room's characters and theme stop (or go on) while an event script
// runs, keeping their blend state.
void HoldEventAnimation(bool hold) {
  // Callers need no check of their own: without an event script the call changes nothing.
  if (!IsEventScriptRunning()) return;
  FreezeRoomAnimation(hold);
  HoldRoomAnimationTimes();
}

}  // namespace

void CKruVRMp3Theater::StopPlayback() {
  transport.stopped = 1;
  transport.paused = 0;
  EnableDlcSoundChecker(false);
  selector.StopPreview();
}

void CKruVRMp3Theater::SetPaused(bool paused) {
  transport.paused = paused ? 1 : 0;
  EnableDlcSoundChecker(!paused);
  GetSoundManager().PauseBgm(paused ? 1 : 0);
}

// Returns 1 once the piece has been started, 2 when it cannot be, and 0 while it needs more
// frames; the caller then has to call again with the same index. Only extra songs, whose ids begin
// at kExtraSongBase, can give 0 or 2. Files and built-in songs are settled in one call.
int32_t CKruVRMp3Theater::StartTrack(int32_t index) {
  transport.stopped = 0;
  transport.paused = 0;
  CSoundManager& sound = GetSoundManager();
  const int32_t id = playing.GetEntryId(index);
  if (playing.IsEntryFile(index)) {
    nowPlayingSong = id;
    selector.StopPreview();
    EnableDlcSoundChecker(false);
    // The file: "ms0:" + the entry's path + ".mp3".
    browser.SetPathFromText(".mp3", playing.GetEntryText(index), 0);
    sound.PlayBgm(kBgmKindMp3, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f);
    return 1;
  }
  if (id >= CMusicSelector::kExtraSongBase) {
    // Runs once per extra song although the call is repeated each frame: the room is suspended and
    // its event animation held until PlayExtraSong gives something other than 0. Clearing
    // extraStep afterwards lets the next extra song prepare anew.
    if (extraStep == 0) {
      SetRoomBaseSuspended(true);
      HoldEventAnimation(true);
      selector.StopPreview();
      EnableDlcSoundChecker(true);
      extraStep = 1;
    }
    const int32_t played = selector.PlayExtraSong(id);
    if (played == 0) return 0;
    extraStep = 0;
    // The room stays suspended and held here; both callers react to 2 by closing this state and
    // asking for the message state.
    if (played == 2) return 2;
    SetRoomBaseSuspended(false);
    nowPlayingSong = id;
    HoldEventAnimation(false);
    return 1;
  }
  nowPlayingSong = id;
  selector.StopPreview();
  EnableDlcSoundChecker(false);
  const stage::GameSongRow* row = GetGameSongEntry(id);
  if (row != nullptr) sound.PlayBgm(kBgmKindStream, row->soundId, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f);
  return 1;
}

// Only sets the leaving in motion. subStep becomes kClosing, so UpdatePlayback runs no more
// playback from the next frame on, and a caller in the middle of a frame has to look at subStep
// before it goes on.
void CKruVRMp3Theater::LeavePlayback(int32_t next, int32_t number) {
  StopPlayback();
  RestartRoomMusic();
  SetRoomBaseSuspended(true);
  CKruVRBase* base = GetRoomBase();
  if (base != nullptr) base->GetEffectSlots().HideAll();
  HoldEventAnimation(true);
  cameraPending = 1;
  FadeScreen(false);
  messageNumber = number;
  nextState = next;
  subStep = kClosing;
}

// While opening, playStartStep goes 0, 1, 2: wait for the last fade and set up, ask StartTrack
// until it settles, then draw until the fade from white has ended. Only then does subStep become
// kRunning, where a frame handles input, advances the list and starts a requested piece, in that
// order.
void CKruVRMp3Theater::UpdatePlayback() {
  CKruVRBase* base = GetRoomBase();
  if (roomBusyNotice != 0) {
    FillPlaybackBanner(roomBusyNotice == 2);
    roomBusyNotice = 0;
  }
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (subStep == kOpening) {
    if (playStartStep == 0) {
      if (sprites.IsFading()) return;
      if (base != nullptr) base->ShowCharacters(true);
      FillPlaybackBanner(IsEventScriptRunning());
      transport.cursor = kButtonPlay;
      // Repeat and shuffle are not reset here: they carry over from before, and their status icons
      // are added below when the list had already been started.
      transport.restart = transport.stopped = transport.paused = transport.repeatOne = 0;
      transport.count = playing.GetCount();
      streamFailed = 0;
      if (listStarted != 0 && base != nullptr) {
        if (transport.repeat != 0) base->statusIcons.Add(kRepeatIcon, kRepeatMark);
        if (transport.shuffle != 0) base->statusIcons.Add(kShuffleIcon, kShuffleMark);
      }
      ShowPlayerSprites(true);
      GetSoundManager().EnableBgmKinds(kBgmKindMp3);
      playStartStep = 1;
    }
    if (playStartStep == 1) {
      const int32_t started = StartTrack(transport.index);
      if (started == 0) return;
      if (started == 2) {
        RestartRoomMusic();
        if (base != nullptr) base->ShowCharacters(false);
        ShowPlayerSprites(false);
        FadeScreen(true);
        playStartStep = 0;
        messageNumber = kMessageCannotPlay;
        nextState = kStateMessage;
        subStep = kClosing;
        return;
      }
      DrawPlayer(true);
      FadeScreen(true);
      playStartStep = 2;
      return;
    }
    DrawPlayer(true);
    if (sprites.IsFading()) return;
    SetRoomBaseSuspended(false);
    if (base != nullptr) base->GetEffectSlots().ShowAllAgain(GetRoomTime());
    HoldEventAnimation(false);
    playStartStep = 0;
    subStep = kRunning;
    return;
  }
  if (subStep != kRunning) return;
  bool refresh = false;
  // The flag is raised in every busy frame, so the first frame after the busy time stops playback
  // once and redraws the buttons. Input and advancing are skipped meanwhile.
  if (IsDlcSoundBusy()) {
    streamFailed = 1;
  } else {
    if (streamFailed != 0) {
      streamFailed = 0;
      StopPlayback();
      refresh = true;
    }
    // With a start still pending, as when an extra song returned 0, input and advancing wait, so
    // that transport.index cannot change under the repeated StartTrack calls.
    if (transport.restart == 0) {
      const int32_t input = HandlePlayerInput();
      // CROSS may have called LeavePlayback; going on would advance the list after the leaving had
      // begun.
      if (subStep != kRunning) return;
      const int32_t advanced = AdvanceTrack();
      refresh = refresh || input != 0 || advanced != 0;
    }
    // Tested again because the input or the advance may just have asked for a start, which is then
    // tried in this same frame.
    if (transport.restart != 0) {
      const int32_t started = StartTrack(transport.index);
      if (started == 2) {
        LeavePlayback(kStateMessage, kMessageCannotPlay);
      } else if (started == 1) {
        transport.restart = 0;
        refresh = true;
      }
    }
  }
  DrawPlayer(refresh);
}

// Looks at one button per frame, in the order CIRCLE, CROSS, left, right. The transport functions
// report a sound and an effect, which this method carries out. A non-zero result makes
// UpdatePlayback refresh the sprites.
int32_t CKruVRMp3Theater::HandlePlayerInput() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return 0;
  CSoundManager& sound = GetSoundManager();
  TransportOutcome outcome{-1, 0, TransportEffect::kNone};
  if (pad->IsPressed(kPadCircle)) {
    const bool mp3 = playing.IsEntryFile(transport.index);
    // The played time must come from the kind that carries the piece: files run as MP3, while
    // built-in and extra songs are asked as a stream.
    const float played = sound.GetBgmTime(mp3 ? kBgmKindMp3 : kBgmKindStream);
    outcome = PressTransportButton(transport, played, sound.IsBgmReady() != 0);
  } else if (pad->IsPressed(kPadCross)) {
    sound.PlaySe(kTransportSoundStop, 0);
    LeavePlayback(kStateTopMenu, messageNumber);
    return 1;
  } else if (pad->IsRepeated(kPadLeft)) {
    outcome = MoveTransportCursor(transport, -1);
  } else if (pad->IsRepeated(kPadRight)) {
    outcome = MoveTransportCursor(transport, 1);
  }
  if (outcome.sound >= 0) sound.PlaySe(outcome.sound, 0);
  switch (outcome.effect) {
    case TransportEffect::kStop:
      StopPlayback();
      break;
    case TransportEffect::kPause:
      SetPaused(true);
      break;
    case TransportEffect::kResume:
      SetPaused(false);
      break;
    default:
      break;
  }
  return outcome.result;
}

int32_t CKruVRMp3Theater::AdvanceTrack() {
  const AdvanceOutcome outcome = AdvanceTransport(transport, GetSoundManager().IsBgmReady() != 0);
  // The display names are made again after the shuffle, since DrawPlayer fetches them by list
  // index.
  if (outcome.reshuffle) {
    playing.Shuffle(GetRandom());
    MakeDisplayNames(playing, 0);
  }
  return outcome.result;
}

void CKruVRMp3Theater::DrawPlayer(bool refresh) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (refresh) {
    sprites.SetPosition(kRoomSpriteGroup, kCursorSprite, kButtonX + kButtonStep * static_cast<float>(transport.cursor),
                        kButtonY);
    for (int32_t i = 0; i < kTransportButtons; ++i) {
      const int32_t alpha = i == transport.cursor ? kCursorAlpha : kOtherAlpha;
      sprites.SetColor(kRoomSpriteGroup, kFirstButtonSprite + i, 255, 255, 255, alpha);
    }
    sprites.SetFrame(kRoomSpriteGroup, kFirstButtonSprite + kButtonRepeatOne, 0,
                     transport.repeatOne != 0 ? kRepeatOneOnFrame : kRepeatOneOffFrame);
    sprites.SetFrame(kRoomSpriteGroup, kFirstButtonSprite + kButtonPause, 0,
                     transport.paused != 0 ? kPausedFrame : kPauseFrame);
    sprites.SetFrame(kRoomSpriteGroup, kFirstButtonSprite + kButtonPlay, 0,
                     GetSoundManager().IsBgmReady() != 0 ? kPlayReadyFrame : kPlayBusyFrame);
  }
  if (playerShown == 0) return;
  const char* text = GetEntryText(playing, 0, transport.index);
  char nowPlaying[kDisplayNameBytes + 16];
  // The index is counted from 0 and shown from 1: index 0 of 12 prints as " 1/12". A text too long
  // for the buffer is cut, still ended by a zero.
  std::snprintf(nowPlaying, sizeof nowPlaying, "%2d/%2d%s%s", static_cast<int>(transport.index + 1),
                static_cast<int>(playing.GetCount()), GetRoomText(kTextMp3Separator), text);
  // An extra-content name may be longer than a file's display name.
  const int32_t length = static_cast<int32_t>(strnlen(text, kLineChars));
  // Each character short of 50 moves the start 3 units right: a length of 50 gives 65, one of 20
  // gives 155. Because strnlen stops at 50, x never falls below 65.
  const int32_t x = kLineRight + 3 * (kLineChars - length);
  ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 1.0f);
  // Passing the line through %s keeps a percent sign in a title from being read as a format. The
  // white copy is printed second so that it lies over the black one.
  ScreenPrintf(x + 1, kLineY + 1, "%s", nowPlaying);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ScreenPrintf(x, kLineY, "%s", nowPlaying);
}

}  // namespace LumisongRoom
