// Opens or closes a hub state's focused UI window together with its
// thumbnail: the window opens, then the thumbnail fades in; closing fades
// the thumbnail out, then closes the window. Main thread only.
#pragma once

#include <cstdint>

struct ModeRecord;

namespace MyRoom {

class CThumbnail;

class CHubTransition {
 public:
  // Steps of Update.
  enum Step : int32_t {
    kShowWindow = 0,
    kWaitWindowShown = 1,
    kFadeIn = 2,
    kWaitFadeIn = 3,
    kOpened = 4,
    kFadeOut = 5,
    kWaitFadeOut = 6,
    kWaitWindowHidden = 8,
    kClosed = 9,
  };

  // Opening from step 0 (with `thumbnailOnly` from 2), closing from 5.
  // `thumbnail` may be null.
  void Start(bool opening, CThumbnail* thumbnail, bool thumbnailOnly);
  // One frame; true once done (and in every call after).
  bool Update(const ModeRecord& mode);
  // Started neither opening nor thumbnail-only.
  bool IsClosing() const { return opening == 0 && thumbnailOnly == 0; }

  // One frame of a state's transition handler: what it goes on to once
  // Update is done. A question the state left pending (cleared here) comes
  // first, then what follows the window's close, else the state's idle
  // handler.
  enum Outcome : int32_t { kRunning, kAsk, kWindowClosed, kIdle };
  Outcome Finish(const ModeRecord& mode, uint8_t& askPending);

  int32_t step = kOpened;
  uint8_t opening = 0;
  CThumbnail* thumbnail = nullptr;
  uint8_t thumbnailOnly = 0;
};

}  // namespace MyRoom
