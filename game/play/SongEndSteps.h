// The states of the play scene's song-end sequence and the fades it shares
// between its files.
#pragma once

#include <cstdint>

namespace play {

enum SongEndState : int32_t {
  kEndFadeOut = 0,
  kEndSetUp = 1,
  kEndFadeIn = 2,
  kEndSlideIn = 3,
  kEndMusic = 4,
  kEndFlashOut = 5,
  kEndFlashIn = 6,
  kEndBanner = 7,
  kEndBannerHide = 8,
  kEndSoloFadeIn = 9,
  kEndResultScreen = 10,
  kEndCheckNextSong = 11,
  kEndCheckSongRewards = 18,
  kEndNoticesOpen = 19,
  kEndNoticesFirst = 20,
  kEndNoticesPage = 21,
  kEndNoticesNext = 22,
  kEndNoticesClose = 23,
  kEndMenuEnable = 24,
  kEndMenuLocked = 25,
  kEndMenu = 26,
  kEndMenuChosen = 27,
  kEndHelpOpen = 28,
  kEndHelpClosing = 29,
  kEndHelpFadeIn = 30,
  kEndHelpDone = 31,
  kEndViewFade = 32,
  kEndViewCard = 33,
  kEndViewCardEntry = 34,
  kEndViewCardChoice = 35,
  kEndViewLeave = 36,
  kEndTheaterLeave = 37,
  kEndPreviewFade = 38,
  kEndPreviewLeave = 39,
};

// Result menu choices of play types up to 5, and of edit play.
inline constexpr int32_t kChoiceCondition = 0;
inline constexpr int32_t kChoiceRetry = 1;
inline constexpr int32_t kChoiceNext = 2;
inline constexpr int32_t kEditChoiceRetry = 0;
inline constexpr int32_t kEditChoiceQuit = 1;

}  // namespace play
