// The confirmation window: a one-column window for a question or a message.
// The owner fills its lines (FillList runs right after the list exists)
// and calls the current step once a frame until it answers 1; the window
// then has closed and been deleted, and the result is the player's answer.
#pragma once

#include <cstdint>

namespace ui {
class CUiListMenu;
}

namespace Window {

class CWindowCheck {
 public:
  // Kinds.
  enum Kind : int32_t {
    kQuestionWithHints = 0,
    kQuestion = 1,
    kMessage = 2,
  };
  // Results.
  static constexpr int32_t kResultCancel = 0;
  static constexpr int32_t kResultDecide = 1;

  using Step = int32_t (CWindowCheck::*)();

  CWindowCheck() = default;
  virtual ~CWindowCheck() = default;
  CWindowCheck(const CWindowCheck&) = delete;
  CWindowCheck& operator=(const CWindowCheck&) = delete;

  // Called right after the list exists; empty here, so the owner adds the
  // lines itself.
  virtual void FillList(ui::CUiListMenu* list);

  // Creates and shows the window (kind 1 a plain panel, kind 2 a message
  // panel, any other a panel with button hints), dims the UI and gives the
  // list. Null when the UI context refused the window: then nothing is
  // focused, dimmed or filled and no step is set.
  ui::CUiListMenu* Open(int32_t id, int32_t kind, float width, float height, float x, float y);

  // The current step once a frame: 1 once the window is gone (also when no
  // window was opened), else 0.
  int32_t Run();
  Step GetStep() const { return step_; }
  int32_t GetResult() const { return result_; }
  int32_t GetKind() const { return kind_; }

  // The steps.
  int32_t RunInput();
  int32_t WaitOpened();
  int32_t Finish();

 private:
  int32_t id_ = 0;
  int32_t kind_ = 0;
  Step step_ = nullptr;
  int32_t result_ = 0;
};

}  // namespace Window
