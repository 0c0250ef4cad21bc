/*
 * Slides a row of message sprites and its frame in and out at the bottom of the screen, holding
 * the current row and the one it replaces. After Init, a caller uses Reset, Add for each id, Start
 * and SlideIn; Update then moves the frame, and the rows follow it until EndSlide settles them. A
 * message id is also its sprite handle, so an id in both rows is one sprite and whichever row is
 * laid out last decides its place and alpha. The step is -1 with no slide, 0 for a fresh one, 1
 * while it runs and 255 when the next Update is to end it.
 */
#include "game/ui/CUiNoticeBanner.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/ui/CUiContext.h"

namespace ui {

namespace {

// Where entry k of the banner's sprites (handle k) takes its picture: the
// set slot (2 holds set 25, 3 set 27) and the frame. Entries 0 and 1 are
// the frames of styles 0 and 1; entries 2 to 89 the messages of those ids.
struct BannerPicture {
  int8_t slot;
  int8_t frame;
};
// The position in the table is the handle, so an entry put in or taken out shifts the pictures of
// all later ids. The frames do not simply follow the ids: message 25 is frame 24 of slot 2, 26 is
// frame 32 of slot 3, and 27 returns to slot 2 with frame 25.
constexpr BannerPicture kPictures[] = {
    {2, 0},  {3, 27},  // frames
    {2, 1},  {2, 2},  {2, 3},  {2, 4},  {2, 5},  {2, 6},  {2, 7},  {2, 8},  {2, 9},  {2, 10}, {2, 11}, {2, 12}, {2, 13},
    {2, 14}, {2, 15}, {2, 16}, {2, 17}, {2, 18}, {2, 19}, {2, 20}, {2, 21}, {2, 22}, {2, 23}, {2, 24}, {3, 32},  // 26
    {2, 25}, {2, 26}, {2, 27}, {2, 28}, {2, 29}, {2, 30}, {2, 31}, {2, 32}, {2, 33}, {2, 34}, {2, 35}, {2, 36}, {3, 28},
    {3, 29},  // 39, 40
    {2, 37}, {2, 38}, {2, 39}, {2, 40}, {2, 41}, {2, 42}, {2, 43}, {2, 44}, {2, 45}, {2, 46}, {2, 47}, {2, 48}, {2, 49},
    {2, 50}, {3, 0},  {3, 1},  {3, 2},  {3, 3},  {3, 4},  {3, 5},  {3, 30}, {3, 6},  {3, 7},  {3, 8},  {3, 9},  {3, 35},
    {3, 38}, {3, 10}, {3, 34}, {3, 37}, {3, 11}, {3, 12}, {3, 13}, {3, 14}, {3, 15}, {3, 16}, {3, 17}, {3, 18}, {3, 19},
    {3, 33}, {3, 36}, {3, 20}, {3, 21}, {3, 22}, {3, 23}, {3, 24}, {3, 31}, {3, 25}, {3, 26},
};
static_assert(std::size(kPictures) == kLastBannerMessage + 1, "one entry a handle, 0 to 89");

constexpr int32_t kFirstSetSlot = 2;
constexpr int32_t kFirstSet = 25;
constexpr int32_t kSecondSetSlot = 3;
constexpr int32_t kSecondSet = 27;
constexpr int32_t kTopLeft = 1;
// The frames' template place: x 0, y 254 (the top of a shown frame).
constexpr float kFrameX = 0.0f;
constexpr float kFrameY = 254.0f;
constexpr float kFrameDepth = 2.001f;
constexpr float kMessageDepth = 2.0f;
constexpr float kScreenWidth = 480.0f;
constexpr float kScreenHeight = 272.0f;
// Messages start 32 px into the row and keep 12 px apart; they sit 2 px
// above the frame's bottom edge.
constexpr float kRowIndent = 32.0f;
constexpr float kMessageGap = 12.0f;
constexpr float kBottomMargin = 2.0f;
// The row's start never lies further left than this.
constexpr float kLeftmostRowX = -20.0f;
constexpr float kMarqueeStep = 2.0f;

// The handle indexes the picture table unchecked; Add has tested the range before it gets here.
void CreateHidden(int32_t handle, float x, float y, float depth) {
  const BannerPicture& picture = kPictures[handle];
  CUiContext::CreateHandleSprite(kBannerLayer, picture.slot, handle, picture.frame, kTopLeft, x, y, depth);
  CUiContext::ShowHandleSprite(kBannerLayer, handle, 0);
}

// Returns only once the set is loaded, pumping between tries so that the load can move on.
void LoadBlocking(int32_t slot, int32_t set) {
  while (!CUiContext::LoadLayerSet(kBannerLayer, slot, set)) {
    PumpFileSystem();
    File::CKruFile::GetInstance()->Pump();
  }
}

// Both frames hidden at the bottom edge of the screen.
void PlaceFramesBelow() {
  for (int32_t frame = 0; frame < 2; ++frame) {
    CUiContext::SetHandlePosition(kBannerLayer, frame, kFrameX,
                                  kScreenHeight - CUiContext::GetHandleHeight(kBannerLayer, frame));
    CUiContext::ShowHandleSprite(kBannerLayer, frame, 0);
  }
}

// The clamp lets callers pass fractions outside 0 to 1 for a fade not yet begun or already over:
// 0.5 gives 127, -0.5 gives 0 and 1.5 gives 255.
int32_t FadeAlpha(float fraction) { return std::clamp(static_cast<int32_t>(fraction * 255.0f), 0, 255); }

bool Holds(const int32_t* row, int32_t count, int32_t id) { return std::find(row, row + count, id) != row + count; }

}  // namespace

int32_t CUiNoticeBanner::Init() {
  if (initialised_) return 1;
  LoadBlocking(kFirstSetSlot, kFirstSet);
  LoadBlocking(kSecondSetSlot, kSecondSet);
  CreateHidden(0, kFrameX, kFrameY, kFrameDepth);
  CreateHidden(1, kFrameX, kFrameY, kFrameDepth);
  // Needs both sprites to exist, since it places them by their heights.
  PlaceFramesBelow();
  initialised_ = 1;
  state_ = kBannerReady;
  return 1;
}

// A running slide-out is ended before the rows change, because EndSlide hides the current row.
// Sprites are deleted before the copy overwrites the list that names them: with previous 5, 9 and
// current 9, 12, sprite 5 is deleted and 9, 12 become the previous row.
void CUiNoticeBanner::Reset() {
  if (!initialised_) return;
  if (state_ == kBannerSlidingOut) EndSlide();
  DeleteUnusedPrevious();
  std::copy(std::begin(current_), std::end(current_), previous_);
  previousCount_ = currentCount_;
  std::fill(std::begin(current_), std::end(current_), -1);
  currentCount_ = 0;
  marquee_ = 0;
  flag_ = 0;
  alpha_ = 255;
}

int32_t CUiNoticeBanner::Add(int32_t id) {
  if (!initialised_ || id < kFirstBannerMessage || id > kLastBannerMessage || currentCount_ >= kBannerRowSize) return 0;
  current_[currentCount_++] = id;
  // An id carried over from the previous row keeps its existing sprite.
  if (CUiContext::FindHandleSprite(kBannerLayer, id) < 0) CreateHidden(id, 0.0f, 0.0f, kMessageDepth);
  return 1;
}

void CUiNoticeBanner::Start(int32_t style) {
  if (!initialised_) return;
  PlaceFramesBelow();
  // The new style need not be stored yet: PlaceFramesBelow has put the bottom of both frames at
  // 272, so the messages' line is 270 with either.
  LayoutRow(current_, currentCount_, alpha_);
  for (int32_t i = 0; i < currentCount_; ++i) CUiContext::ShowHandleSprite(kBannerLayer, current_[i], 1);
  style_ = style;
  state_ = kBannerReady;
}

int32_t CUiNoticeBanner::SlideIn() {
  if (!initialised_) return 0;
  LayoutRow(previous_, previousCount_, 255);
  // Sets the row against the right edge. Messages 100 and 60 wide make a row of 184, so it starts
  // at 480 - 216 = 264 and the first message at 296. A row of 600 would start at -152 and is held
  // at -20, its first message at 12.
  rowX_ = std::max(kScreenWidth - (RowWidth() + kRowIndent), kLeftmostRowX);
  BeginSlide(kBannerSlidingIn, kScreenHeight, kFrameY);
  // The same notices are on screen already.
  if (SameRows()) EndSlide();
  return 1;
}

int32_t CUiNoticeBanner::SlideOut() {
  if (!initialised_) return 0;
  BeginSlide(kBannerSlidingOut, kFrameY, kScreenHeight);
  return 1;
}

void CUiNoticeBanner::BeginSlide(int32_t state, float yFrom, float yTo) {
  ChooseFrame();
  // The slide changes only y, so the frame's x is kept to be set again at each step.
  frameX_ = CUiContext::GetHandleX(kBannerLayer, GetFrameHandle());
  yFrom_ = yFrom;
  yTo_ = yTo;
  state_ = state;
  step_ = 0;
  time_ = 0.0f;
}

void CUiNoticeBanner::FinishSlide() {
  if (IsSliding()) EndSlide();
}

bool CUiNoticeBanner::IsSliding() const {
  return initialised_ && (state_ == kBannerSlidingIn || state_ == kBannerSlidingOut);
}

// The two do not both act in one call, as the marquee runs only in the shown state. After a slide
// ends, it first moves on the next call.
void CUiNoticeBanner::Update(float dt) {
  if (!initialised_) return;
  MarqueeStep(dt);
  if (state_ == kBannerSlidingIn || state_ == kBannerSlidingOut) SlideStep(dt);
}

// The gap after the last message is counted too; an empty row gives 0.
float CUiNoticeBanner::RowWidth(const int32_t* row, int32_t count) const {
  float width = 0.0f;
  for (int32_t i = 0; i < count; ++i) width += CUiContext::GetHandleWidth(kBannerLayer, row[i]) + kMessageGap;
  return width;
}

void CUiNoticeBanner::LayoutRow(const int32_t* row, int32_t count, int32_t alpha) const {
  const int32_t frame = GetFrameHandle();
  // Read from the frame's present position, so the frame must be moved before its rows are laid
  // out. A frame 18 high at y 254 gives 270, and a message 14 high then sits at 256.
  const float bottom =
      CUiContext::GetHandleY(kBannerLayer, frame) + CUiContext::GetHandleHeight(kBannerLayer, frame) - kBottomMargin;
  float x = rowX_ + kRowIndent;
  for (int32_t i = 0; i < count; ++i) {
    CUiContext::SetHandlePosition(kBannerLayer, row[i], x, bottom - CUiContext::GetHandleHeight(kBannerLayer, row[i]));
    CUiContext::SetHandleColor(kBannerLayer, row[i], 255, 255, 255, alpha);
    x += CUiContext::GetHandleWidth(kBannerLayer, row[i]) + kMessageGap;
  }
}

void CUiNoticeBanner::ChooseFrame() const {
  const int32_t frame = GetFrameHandle();
  CUiContext::ShowHandleSprite(kBannerLayer, frame, 1);
  CUiContext::ShowHandleSprite(kBannerLayer, 1 - frame, 0);
}

void CUiNoticeBanner::DeleteUnusedPrevious() {
  for (int32_t i = 0; i < previousCount_; ++i) {
    if (!Holds(current_, currentCount_, previous_[i])) CUiContext::DeleteHandleSprite(kBannerLayer, previous_[i]);
  }
}

bool CUiNoticeBanner::SameRows() const {
  return currentCount_ == previousCount_ && std::equal(current_, current_ + currentCount_, previous_);
}

void CUiNoticeBanner::SlideStep(float dt) {
  // The last step has already drawn the end position; the state changes one call later.
  if (step_ == 255) {
    EndSlide();
    return;
  }
  // Capped so that a long frame cannot carry the frame sprite past its goal.
  time_ = std::min(time_ + dt, kBannerSlideTime);
  if (step_ == 0) {
    step_ = 1;
    if (state_ == kBannerSlidingIn) DeleteUnusedPrevious();
  }
  const float left = (kBannerSlideTime - time_) / kBannerSlideTime;
  // The cube of the time left makes the slide start fast and settle gently. Halfway, at 0.15 s,
  // 0.5 cubed is 0.125, so a slide-in from 272 to 254 is already at 256.25.
  CUiContext::SetHandlePosition(kBannerLayer, GetFrameHandle(), frameX_, yTo_ - (yTo_ - yFrom_) * left * left * left);
  if (state_ == kBannerSlidingIn) {
    LayoutRow(previous_, previousCount_, FadeAlpha((kBannerFadeTime - time_) / kBannerFadeTime));
    // Negative, and so clamped to 0, until the previous row's fade is over: the current row fades
    // in during the second half only.
    alpha_ = FadeAlpha((time_ - kBannerFadeTime) / kBannerFadeTime);
  } else {
    alpha_ = FadeAlpha((kBannerFadeTime - time_) / kBannerFadeTime);
  }
  LayoutRow(current_, currentCount_, alpha_);
  if (time_ >= kBannerSlideTime) step_ = 255;
}

// Also reached without any step, from SlideIn, FinishSlide or Reset, so it sets the final alphas
// and visibility itself.
void CUiNoticeBanner::EndSlide() {
  const int32_t frame = GetFrameHandle();
  if (state_ == kBannerSlidingIn) {
    CUiContext::SetHandlePosition(kBannerLayer, frame, frameX_, yTo_);
    LayoutRow(previous_, previousCount_, 0);
    alpha_ = 255;
    // Laid out after the previous row, so that a sprite in both rows ends at full alpha, not 0.
    LayoutRow(current_, currentCount_, alpha_);
    // The same sum SlideIn clamps: the marquee starts only for a row wider than 468, which the
    // clamp has moved.
    if (kScreenWidth - (RowWidth() + kRowIndent) < kLeftmostRowX) {
      marquee_ = 1;
      marqueeTime_ = 0.0f;
      marqueeFrames_ = 0;
    }
    state_ = kBannerShown;
  } else {
    LayoutRow(previous_, previousCount_, 0);
    alpha_ = 0;
    LayoutRow(current_, currentCount_, alpha_);
    CUiContext::ShowHandleSprite(kBannerLayer, frame, 0);
    for (int32_t i = 0; i < currentCount_; ++i) CUiContext::ShowHandleSprite(kBannerLayer, current_[i], 0);
    DeleteUnusedPrevious();
    state_ = kBannerHidden;
  }
  step_ = -1;
  time_ = 0.0f;
  frameX_ = rowX_;
  yFrom_ = yTo_;
}

// Each place is worked out afresh from the row's start and the frame count, so the speed is 2 px a
// call whatever dt is.
void CUiNoticeBanner::MarqueeStep(float dt) {
  if (state_ != kBannerShown || currentCount_ == 0 || !marquee_) return;
  marqueeTime_ += dt;
  ++marqueeFrames_;
  float widest = 0.0f;
  for (int32_t i = 0; i < currentCount_; ++i)
    widest = std::max(widest, CUiContext::GetHandleWidth(kBannerLayer, current_[i]));
  const float width = RowWidth();
  float x = rowX_ + kRowIndent;
  for (int32_t i = 0; i < currentCount_; ++i) {
    const int32_t id = current_[i];
    // A message jumps right only when it is further left than the widest picture's width, so none
    // vanishes while in view. With a row of 600, a widest of 100 and x 12, call 57 gives -102,
    // which becomes 598.
    float shifted = x - kMarqueeStep * static_cast<float>(marqueeFrames_);
    while (shifted < -widest) shifted += width + widest;
    CUiContext::SetHandlePosition(kBannerLayer, id, shifted, CUiContext::GetHandleY(kBannerLayer, id));
    x += CUiContext::GetHandleWidth(kBannerLayer, id) + kMessageGap;
  }
}

CUiNoticeBanner& GetNoticeBanner() {
  static CUiNoticeBanner banner;
  return banner;
}

}  // namespace ui
