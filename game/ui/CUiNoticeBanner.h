// The notice banner: a strip at the bottom edge of the screen that slides up
// with a row of up to eleven pre-drawn message pictures (ids 2 to 89) laid
// out left to right. A scene resets it, adds the ids it wants, starts it and
// slides it in; refilled while shown, the old row cross-fades into the new
// one during the slide; a row too wide for the screen scrolls as a marquee.
// All its sprites are on UI layer 10 (sets 25 and 27 in set slots 2 and 3),
// message id k on handle k, the two frame styles on handles 0 and 1.
// Before Init every operation does nothing (or answers 0). Main thread only.
#pragma once

#include <cstdint>

namespace ui {

inline constexpr int32_t kBannerLayer = 10;
inline constexpr int32_t kBannerRowSize = 11;
inline constexpr int32_t kFirstBannerMessage = 2;
inline constexpr int32_t kLastBannerMessage = 89;
// Seconds of a slide; each row fades over half of it.
inline constexpr float kBannerSlideTime = 0.3f;
inline constexpr float kBannerFadeTime = 0.15f;

enum BannerState : int32_t {
  kBannerReady = 1,
  kBannerSlidingIn = 2,
  kBannerShown = 3,
  kBannerSlidingOut = 4,
  kBannerHidden = 5,
};

class CUiNoticeBanner {
 public:
  // Blocking: loads set 25 into set slot 2 and set 27 into set slot 3 of
  // the layer, pumping the file system and the loader, creates both frames
  // hidden and placed as Start places them; state ready. 1 (at once when
  // initialised already).
  int32_t Init();
  // The current row becomes the previous one (the previous row's sprites
  // the current row does not reuse are deleted first); the current row
  // empties, the marquee stops, alpha 255. A slide-out still running ends
  // first, so the banner is then hidden.
  void Reset();
  // Appends a message id of 2 to 89 (its sprite created hidden): 1, or 0
  // for an id out of range or a full row (nothing changes).
  int32_t Add(int32_t id);
  // Both frames at the bottom edge, hidden; the current row laid out and
  // shown; the style kept (1 chooses frame 1, any other frame 0); ready.
  void Start(int32_t style);
  // Starts the slide-in: 1, 0 before Init. A current row equal to the
  // previous one (same ids in the same order) is shown at once, without
  // the cross-fade.
  int32_t SlideIn();
  // Starts the slide-out: 1, 0 before Init.
  int32_t SlideOut();
  // A slide running now jumps to its end.
  void FinishSlide();
  bool IsSliding() const;
  // Once a frame: the marquee, then the slide.
  void Update(float dt);

  bool IsInitialised() const { return initialised_ != 0; }
  int32_t GetState() const { return state_; }
  int32_t GetStep() const { return step_; }
  float GetTime() const { return time_; }
  float GetRowX() const { return rowX_; }
  int32_t GetCount() const { return currentCount_; }
  int32_t GetAlpha() const { return alpha_; }
  bool IsMarquee() const { return marquee_ != 0; }
  int32_t GetMarqueeFrames() const { return marqueeFrames_; }
  // The handle of the frame the style chooses.
  int32_t GetFrameHandle() const { return style_ == 1 ? 1 : 0; }
  // Sum over the current row of (message width + 12).
  float RowWidth() const { return RowWidth(current_, currentCount_); }

 private:
  float RowWidth(const int32_t* row, int32_t count) const;
  // Puts the row's messages on the chosen frame's bottom line, from
  // rowX + 32 on, in the alpha.
  void LayoutRow(const int32_t* row, int32_t count, int32_t alpha) const;
  // Shows the chosen frame and hides the other.
  void ChooseFrame() const;
  // Deletes the sprites of the previous row the current row does not hold.
  void DeleteUnusedPrevious();
  bool SameRows() const;
  // The chosen frame's slide from yFrom to yTo begins in the state.
  void BeginSlide(int32_t state, float yFrom, float yTo);
  void SlideStep(float dt);
  void EndSlide();
  void MarqueeStep(float dt);

  uint8_t initialised_ = 0;
  int32_t current_[kBannerRowSize] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t currentCount_ = 0;
  int32_t previous_[kBannerRowSize] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t previousCount_ = 0;
  uint8_t flag_ = 0;
  int32_t style_ = 0;
  int32_t state_ = 0;
  int32_t step_ = -1;
  float time_ = 0.0f;
  float frameX_ = 0.0f;
  float rowX_ = 0.0f;
  float yFrom_ = 0.0f;
  float yTo_ = 0.0f;
  int32_t alpha_ = 255;
  uint8_t marquee_ = 0;
  float marqueeTime_ = 0.0f;
  int32_t marqueeFrames_ = 0;
};

// The program-wide notice banner.
CUiNoticeBanner& GetNoticeBanner();

}  // namespace ui
