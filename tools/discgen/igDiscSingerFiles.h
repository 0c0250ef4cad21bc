// The singer's files of the generated disc (igDiscSinger.h,
// igDiscSingerMotions.h, igDiscSingerModels.h), each one IGB file holding
// one info, so that every file loads on its own.
#pragma once

#include <string>
#include <vector>

#include "tools/discgen/igDiscSinger.h"
#include "tools/discgen/igDiscSingerMotions.h"
#include "tools/discgen/igDiscStage.h"

namespace Gap::Sg::discgen {

// The singer's files on the disc, in the order they are written.
struct SingerFileName {
  int id;
  const char* name;
};
inline constexpr SingerFileName kSingerFiles[] = {
    {kSingerBodyFile, "chara0157.igb"},          {kSingerHeadFile, "head0564.igb"},
    {kSingerMotionFile, "motion1656.igb"},       {kSingerFaceMotionFiles[0], "face1657.igb"},
    {kSingerFaceMotionFiles[1], "face1658.igb"}, {kSingerFaceMotionFiles[2], "face1659.igb"},
    {kSingerHeadFallbackFile, "face2334.igb"},
};

// Appends every singer file by id; false with a message when one cannot
// be made. Registers the classes it writes.
bool writeSingerFiles(std::vector<DiscSceneFile>& files, std::string& message);

}  // namespace Gap::Sg::discgen
