// The unlock notices after the result tally: one window of the notice
// lines, paged ten lines a column when there are more.
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/play/SongEndSteps.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace play {
namespace {

constexpr int32_t kNoticeWindow = 0;
constexpr int32_t kPageLines = 10;
constexpr int32_t kCloseSound = 3;

bool Pressed(int32_t button) {
  const CPadState* pad = GetPadState();
  return pad != nullptr && pad->IsPressed(button);
}

void HideNoticeWindow() {
  ui::CUiContext::HideWindow(kNoticeWindow);
  GetSoundManager().PlaySe(kCloseSound, 0);
}

}  // namespace

// Opens the notice window, pages through it and ends in kEndMenuEnable. With several pages the
// states alternate between kEndNoticesPage, which shows a column, and kEndNoticesNext, which waits
// for the button.
void CPlayScene::RunNotices(float frameTime) {
  using ui::CUiContext;
  const int32_t state = resultState_;
  // The result screen goes on behind the window while it opens and closes.
  if (hud_ != nullptr && (state == kEndNoticesOpen || state == kEndNoticesFirst || state == kEndNoticesClose)) {
    hud_->UpdateResultScreen(false, frameTime);
  }
  const bool animating = CUiContext::IsWindowAnimating(kNoticeWindow);
  switch (state) {
    case kEndNoticesOpen: {
      float width = 0.0f;
      BuildNoticeLines(&width);
      const int32_t last = noticeLineCount_ - 1;
      // With no lines, no window is created and the screen is not dimmed, so the closing state is
      // skipped too.
      if (last < 0) {
        resultState_ = kEndMenuEnable;
        return;
      }
      const bool onePage = noticeLineCount_ <= kPageLines;
      // Dividing the last index rounds correctly at full pages: 20 lines give 19 / 10 + 1 = 2
      // pages, and 23 lines give 22 / 10 + 1 = 3.
      noticePages_ = onePage ? 1 : last / kPageLines + 1;
      noticePage_ = 1;
      const float rows = static_cast<float>(onePage ? noticeLineCount_ : kPageLines);
      CUiContext::CreateSizedWindow(kNoticeWindow, noticePages_, ui::kWindowPanel, 0, -1.0f, -1.0f, width, rows);
      for (int32_t page = 0; page < noticePages_; ++page) {
        ui::CUiListMenu* list = CUiContext::GetWindowList(kNoticeWindow, page);
        if (list == nullptr) continue;
        list->SetStyleFlag(1);
        // Page 2 of 23 lines takes 20 to 22; the test against last ends a partly filled page.
        for (int32_t line = page * kPageLines; line <= last && line < (page + 1) * kPageLines; ++line) {
          list->AddItem(noticeLines_[line], line);
        }
      }
      CUiContext::SetWindowColumn(kNoticeWindow, 0);
      CUiContext::ShowWindow(kNoticeWindow);
      CUiContext::SetDimmed(1);
      resultState_ = kEndNoticesFirst;
      return;
    }
    case kEndNoticesFirst:
      if (animating) return;
      // A single page closes on either button, while several pages advance on circle alone.
      if (noticePages_ == 1) {
        if (Pressed(kPadCircle) || Pressed(kPadCross)) {
          HideNoticeWindow();
          resultState_ = kEndNoticesClose;
        }
      } else if (Pressed(kPadCircle)) {
        HideNoticeWindow();
        resultState_ = kEndNoticesPage;
      }
      return;
    case kEndNoticesPage:
      if (animating) return;
      // noticePage_ counts the pages shown so far, which is also the zero-based column of the next
      // one. With three pages, column 1 is shown and the count becomes 2, then column 2 and 3; the
      // count then equals noticePages_ and the window closes.
      CUiContext::SetWindowColumn(kNoticeWindow, noticePage_);
      CUiContext::ShowWindow(kNoticeWindow);
      ++noticePage_;
      resultState_ = kEndNoticesNext;
      return;
    case kEndNoticesNext:
      if (animating || !Pressed(kPadCircle)) return;
      HideNoticeWindow();
      if (noticePage_ == noticePages_) {
        noticePage_ = 1;
        noticePages_ = 0;
        resultState_ = kEndNoticesClose;
      } else {
        resultState_ = kEndNoticesPage;
      }
      return;
    default:  // kEndNoticesClose
      // Deletion waits for the hide animation, and the dimming goes with the window.
      if (animating) return;
      CUiContext::DeleteWindow(kNoticeWindow);
      CUiContext::SetDimmed(0);
      resultState_ = kEndMenuEnable;
      return;
  }
}

}  // namespace play
