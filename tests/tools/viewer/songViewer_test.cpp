// The song viewer (the stage viewer with --song) on the generated disc,
// headless, run twice with the pad script of fixtures/song00_d0.pad: the
// frames it names show a hit effect, the camera change of song 0's script,
// notes flying with waves and trails, the singer singing and a hold note
// draining into its target, as reviewed; both runs give the same files.
#include "tests/whole_program.h"

namespace {

using koru2::testing::GoldenFrame;

// Frames of a run: past the hold at 14.6 s of script time.
constexpr const char* kFrames = "545";

// The vertical blanks after which the named script times are shown (the
// viewer prints them as it runs): the play starts on the mode's 100th
// call, two blanks a frame.
const GoldenFrame kGoldens[] = {
    {810, "song_hit_effect.png"},      {930, "song_camera_change.png"},  {1014, "song_notes_waves_trails.png"},
    {1056, "song_singer_singing.png"}, {1080, "song_hold_draining.png"},
};

class SongViewerTest : public koru2::testing::WholeProgramTest {};

TEST_F(SongViewerTest, TwoRunsShowTheReviewedFrames) {
  const std::vector<std::string> song = {"--song", "--pad",
                                         koru2SourcePath("tests/tools/viewer/fixtures/song00_d0.pad").string()};
  const std::string first = run(KORU2_VIEWER_PROGRAM, "first", kFrames, kGoldens, song);
  const std::string second = run(KORU2_VIEWER_PROGRAM, "second", kFrames, kGoldens, song);
  expectReviewedFrames(first, second, "tests/tools/viewer/fixtures", kGoldens);
}

}  // namespace
