// The stage viewer on the generated disc, headless, run twice: the frames its
// timeline names show the picture stage, the 3D stage with props and 20
// pooled effects under the animated camera, the text lines, the dim overlay,
// a fade and the message dialog, as reviewed; both runs give the same files.
#include "tests/whole_program.h"

namespace {

using koru2::testing::GoldenFrame;

// Frames of a run: past the message dialog's frame.
constexpr const char* kFrames = "185";

// The vertical blanks after which the timeline's named frames are shown
// (the viewer prints them as it runs): two blanks a frame after the loads.
const GoldenFrame kGoldens[] = {
    {134, "picture_stage.png"}, {194, "stage_props_effects.png"}, {214, "text.png"}, {244, "dim_overlay.png"},
    {284, "fade.png"},          {344, "message_dialog.png"},
};

class StageViewerTest : public koru2::testing::WholeProgramTest {};

TEST_F(StageViewerTest, TwoRunsShowTheReviewedFrames) {
  const std::string first = run(KORU2_VIEWER_PROGRAM, "first", kFrames, kGoldens);
  const std::string second = run(KORU2_VIEWER_PROGRAM, "second", kFrames, kGoldens);
  expectReviewedFrames(first, second, "tests/tools/viewer/fixtures", kGoldens);
}

}  // namespace
