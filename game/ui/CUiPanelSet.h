// The full-screen background panels: twelve sprite sets on UI layer 9, one
// panel shown at a time, some with a seven-digit points counter on top.
// A panel number outside 0 to 11, and any operation on a panel that is not
// loaded, changes nothing and answers 0. Main thread only.
#pragma once

#include <cstdint>

namespace ui {

inline constexpr int32_t kPanelCount = 12;
inline constexpr int32_t kPanelLayer = 9;

// A panel's state.
enum PanelState : int32_t {
  kPanelUnloaded = -1,
  kPanelLoading = 0,
  kPanelLoaded = 1,
  kPanelSliding = 2,
  kPanelShown = 3,
  kPanelSnapping = 4,
  kPanelSnapped = 5,
};

struct UiPanelEntry {
  uint8_t loaded = 0;
  int32_t state = kPanelUnloaded;
  // -1 idle, 0 started, 1 running, 255 finishing.
  int32_t step = -1;
  float time = 0.0f;
};

// The set number each panel loads into layer 9 set slot n.
int32_t PanelSetNumber(int32_t panel);
// Whether the points counter is shown over the panel.
bool PanelShowsPoints(int32_t panel);

class CUiPanelSet {
 public:
  // Polled: starts or continues loading the panel's set; 1 once loaded.
  int32_t Load(int32_t panel);
  // Hides the panel and frees its set.
  void Unload(int32_t panel);
  // Hides every panel, then creates and shows the panel's two sprites at
  // (0, 0); the panel becomes the current one. 0 when not loaded.
  int32_t Show(int32_t panel);
  // Deletes the panel's two sprites and the points digits; no current panel.
  void Hide(int32_t panel);
  void HideAll();
  // The panel slides down into place from where its sprites are (80 px a
  // second); answers whether it was loaded.
  int32_t StartSlide(int32_t panel);
  // Per frame: the slide and snap steps, then the points counter over the
  // current panel.
  void Update(float dt);
  // Shows `value` as seven digits (leading zeros) when it differs from the
  // value shown; the digit sprites are rebuilt then.
  void ShowPoints(uint32_t value);
  // Removes the digit sprites; the next ShowPoints rebuilds them.
  void RemovePoints();

  // Fields, in order.
  int32_t current = -1;
  UiPanelEntry panels[kPanelCount];
  // -1: no digits shown.
  int32_t shownPoints = -1;

 private:
  void Slide(int32_t panel, float dt);
  void Snap(int32_t panel);
  static void PlaceSprites(int32_t panel, float y);
};

// The program-wide panels.
CUiPanelSet& GetWidgetPanels();

}  // namespace ui
