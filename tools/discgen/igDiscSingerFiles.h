// The singer's files of the generated disc (igDiscSinger.h,
// igDiscSingerMotions.h, igDiscSingerModels.h), each one IGB file holding
// one info, so that every file loads on its own.
#pragma once

#include <string>
#include <vector>

#include "tools/discgen/igDiscSinger.h"
#include "tools/discgen/igDiscSingerModels.h"
#include "tools/discgen/igDiscSingerMotions.h"
#include "tools/discgen/igDiscStage.h"

namespace Gap::Sg::discgen {

// The singer's files on the disc, in the order they are written.
struct SingerFileName {
  int id;
  const char* name;
};
inline constexpr SingerFileName kSingerFiles[] = {
    {kSingerBodyFile, "chara0157.igb"},           {kSingerHeadFile, "head0564.igb"},
    {kSingerShadowFile, "shadow0697.igb"},        {kSingerEyeTargetFile, "eyetarget2211.igb"},
    {kCameraGuideFile, "guide1355.igb"},          {kSingerMotionSets[0], "motion1656.igb"},
    {singerFaceMotionFile(0, 0), "face1657.igb"}, {singerFaceMotionFile(0, 1), "face1658.igb"},
    {singerFaceMotionFile(0, 2), "face1659.igb"}, {kSingerMotionSets[1], "motion1660.igb"},
    {singerFaceMotionFile(1, 0), "face1661.igb"}, {singerFaceMotionFile(1, 1), "face1662.igb"},
    {singerFaceMotionFile(1, 2), "face1663.igb"}, {kSingerHeadFallbackFile, "face2334.igb"},
};

// Appends every singer file by id; false with a message when one cannot
// be made. Registers the classes it writes.
bool writeSingerFiles(std::vector<DiscSceneFile>& files, std::string& message);

}  // namespace Gap::Sg::discgen
