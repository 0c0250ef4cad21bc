// What a captured frame of a song shows of its 3D stage: the stretches of
// a song script during which the 3D stage is shown through the song camera
// or a fixed camera, times to capture in each, and a frame's measure of the
// stage and the singer in the picture between the HUD's top and bottom
// bars.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/play/PvScript.h"
#include "platform/ge/raster/frame_image.h"

namespace play::test {

// A stretch of script time (seconds) with the 3D stage (slot 1) shown
// through the song camera (camera animation of source 0) or a fixed
// camera.
struct CameraStretch {
  double from;
  double to;
  bool songCamera;
};

// The script's stretches, walked from word 0 to its end (opcode 0 or 32,
// or a word that is not an opcode).
inline std::vector<CameraStretch> StageCameraStretches(const std::vector<int32_t>& words) {
  constexpr int32_t kSongCameraSource = 0;
  enum Camera { kNone, kSong, kFixed };
  std::vector<CameraStretch> stretches;
  double time = 0.0, since = 0.0;
  int32_t stage = 0;
  Camera camera = kNone;
  auto close = [&] {
    if (stage == 1 && camera != kNone && time > since) stretches.push_back({since, time, camera == kSong});
    since = time;
  };
  const int32_t count = static_cast<int32_t>(words.size());
  for (int32_t i = 0; i < count && IsPvOpcode(words[i]);) {
    const int32_t op = words[i];
    const int32_t params = PvParamCount(op, true);
    if (op == kOpEnd || op == kOpFinish || i + params >= count) break;
    const int32_t* p = &words[i + 1];
    if (op == kOpTime) {
      time = static_cast<double>(p[0]) * static_cast<double>(kScriptTimeUnitNs) / 1e9;
    } else if (op == kOpStage && p[0] != stage) {
      close();
      stage = p[0];
    } else if (op == kOpFixedCamera || op == kOpCameraAnimation) {
      const Camera next = op == kOpFixedCamera ? kFixed : p[0] == kSongCameraSource ? kSong : kNone;
      if (next != camera) {
        close();
        camera = next;
      }
    }
    i += 1 + params;
  }
  close();
  return stretches;
}

// Times to look at in a stretch: clear of its cuts by `margin`, its start,
// its middle when it is long, and its end.
inline std::vector<double> StretchSamples(const CameraStretch& stretch, double margin) {
  const double length = stretch.to - stretch.from;
  if (length < 2 * margin) return {};
  std::vector<double> times = {stretch.from + margin};
  if (length > 6 * margin) times.push_back((stretch.from + stretch.to) / 2);
  times.push_back(stretch.to - margin);
  return times;
}

// The picture between the HUD's bars (rows kStageTop to kStageBottom of a
// 480 x 272 frame): the share of its pixels that are not the black behind
// the stage, and how many pixels have the singer's dress colours (pink,
// under any of the stage's lights).
inline constexpr int kStageTop = 30;
inline constexpr int kStageBottom = 210;
struct StageMeasure {
  bool read = false;
  double shown = 0.0;
  int singerPixels = 0;
};

inline StageMeasure MeasureStage(const std::string& png) {
  StageMeasure measure;
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  if (!platform::ge::readRgbPng(png.c_str(), rgb, width, height) || height < kStageBottom) return measure;
  measure.read = true;
  int shown = 0;
  for (int y = kStageTop; y < kStageBottom; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* c = &rgb[3 * (static_cast<size_t>(y) * width + x)];
      const int r = c[0], g = c[1], b = c[2];
      if (r > 24 || g > 24 || b > 24) ++shown;
      if (r > 120 && r > g + 70 && b > g + 20 && r > b + 30) ++measure.singerPixels;
    }
  }
  measure.shown = static_cast<double>(shown) / ((kStageBottom - kStageTop) * width);
  return measure;
}

}  // namespace play::test
